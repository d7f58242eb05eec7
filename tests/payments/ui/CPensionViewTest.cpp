/*
 * Opens the pension list as view 7, picks its month in the modal period dialog and exports the
 * list to a file, answering each dialog from code. The expectations given to wxTEST_DIALOG must
 * stand in the order the dialogs open: first the export form, then the file dialog. The clock is
 * set to 10 April 2024 because the period dialog starts on the current month. A last test works
 * the export form alone, without showing it modally.
 */
#include "payments/ui/PensionExpect.h"

#include "app/ui/AppFixture.h"
#include "data/CMedarbejderData.h"
#include "data/CMedarbejdereTabel.h"
#include "employees/ui/CPeriodeUdvalgDlg.h"
#include "payments/ui/CPensionEksportDlg.h"
#include "payments/ui/CPensionView.h"

#include "platform/Clock.h"

#include <fstream>
#include <functional>
#include <wx/choice.h>
#include <wx/filedlg.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

using platform::CDateTime;

namespace
{

class PensionViewTest : public AppFixture
{
protected:
    void SetUp() override
    {
        AppFixture::SetUp();
        platform::clock::Set(CDateTime(2024, 4, 10, 9, 0, 0));
        m_app.GetSettings().bOpgoerPaaEnDato = false;
    }
    void TearDown() override
    {
        // The clock is shared by the whole process, so a set time left behind would reach the
        // tests that follow.
        platform::clock::Reset();
        AppFixture::TearDown();
    }
};

TEST_F(PensionViewTest, OpenedForMarchExportsPensionDanmark)
{
    AddCompany("12345678", "Bageren");
    CMedarbejderData r;
    r.se_nr = "12345678";
    r.cpr_nr = "0101801234";
    r.navn = "Søren";
    r.startdato = CDateTime(2024, 3, 1);
    r.slutdato = CDateTime(2024, 3, 31);
    r.dispdato = CDateTime(2024, 3, 28);
    r.brugdisp = true;
    r.nyeste = true;
    r.amp = 800;
    r.amp_indberet_format = 1;
    ASSERT_TRUE(CMedarbejdereTabel(m_app.GetDatabase()).Save(r, true));

    m_app.GetActiveDoc()->SetSeNr("12345678");
    // Dialog 114 opens on this month (April by the clock); March is chosen.
    auto marts = [](CPeriodeUdvalgDlg& dlg) {
        // The choice counts from 0, so 2 is March; April, where the dialog opens, is 3.
        dynamic_cast<wxChoice*>(dlg.FindWindow(CPeriodeUdvalgDlg::ID_MAANED))->SetSelection(2);
    };
    wxTEST_DIALOG(m_app.OpenView(7), wxExpectModal<CPeriodeUdvalgDlg>(wxID_OK, marts));
    auto* view = dynamic_cast<CPensionView*>(m_app.IsViewOpen(7));
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->GetTitle(), "Pension - 12 34 56 78   Bageren");
    EXPECT_EQ(view->GetPeriode()->GetLabel().utf8_string(),
              "Pensionslisten er baseret på lønafregninger i marts 2024");
    EXPECT_EQ(view->GetFormat()->GetSelection(), 0);

    const auto path = m_folder.File("PSS00000.csv");
    m_messages.Expect("Filen til PensionDanmark er dannet.");
    wxTEST_DIALOG(view->OnExport(), wxExpectModal<CPensionEksportDlg>(wxID_OK),
                  wxExpectModal<wxFileDialog>(path.string()));
    // Binary mode keeps the bytes as written, which the comparison below relies on.
    std::ifstream in(path, std::ios::binary);
    const std::string fil(std::istreambuf_iterator<char>(in), {});
    // The file holds ø as the single byte F8, not as UTF-8. The escape ends there because the r
    // after it is no hex digit. Dates are written as year, month, day, and 800 becomes "800,00".
    EXPECT_NE(fil.find("\"0101801234\";\"S\xF8ren\";\"20240301\";\"20240331\";\"800,00\""),
              std::string::npos)
        << fil;
}

TEST_F(PensionViewTest, CancellingTheFirstSelectionClosesTheView)
{
    AddCompany("12345678", "Bageren");
    m_app.GetActiveDoc()->SetSeNr("12345678");
    wxTEST_DIALOG(m_app.OpenView(7), wxExpectModal<CPeriodeUdvalgDlg>(wxID_CANCEL));
    // Runs queued events, so a close that waits in the queue has taken effect before the view is
    // looked up.
    Pump();
    EXPECT_EQ(m_app.IsViewOpen(7), nullptr);
}

} // namespace

TEST(PensionEksportDlgTest, FormsAndWhatOkKeeps)
{
    std::string kundenr = "123";
    std::string ovkode = "77";
    // The form works on the caller's strings: after the transfer from the window, kundenr itself
    // has changed from "123" to "99999". The last argument chooses the form.
    CPensionEksportDlg ip(kundenr, ovkode, 2);
    ip.TransferDataToWindow();
    EXPECT_EQ(ip.GetTitle().utf8_string(), "Industriens Pension");
    EXPECT_EQ(ip.Kundenr()->GetValue().utf8_string(), "99999");
    ASSERT_TRUE(ip.TransferDataFromWindow());
    EXPECT_EQ(kundenr, "99999");

    CPensionEksportDlg pd(kundenr, ovkode, 3);
    pd.TransferDataToWindow();
    // Form 3 has no use for the customer number and hides it, but shows the ovkode it was given.
    EXPECT_FALSE(pd.Kundenr()->IsShown());
    EXPECT_EQ(pd.Ovkode()->GetValue().utf8_string(), "77");
}
