// One pay period through the program's windows: a company made in the company dialog, an
// employee made in the employee list, the pay view starting, filling, closing the period
// and saving the payslip as PDF; then the stored rows and the PDF's text.

#include "ui/WxTesting.h"

#include "data/CSettingsExtraTabel.h"
#include "app/ui/AppFixture.h"
#include "data/ui/CommandIds.h"
#include "companies/ui/CVirView.h"
#include "companies/ui/FirmaDlgExpect.h"
#include "data/CMedarbejderData.h"
#include "data/CMedarbejdereTabel.h"
#include "employees/CLoenRegler.h"
#include "employees/ui/AnsatKommandoer.h"
#include "employees/ui/CAnsatView.h"
#include "employees/ui/CDataPropertySheet.h"
#include "employees/ui/CLoenDlg.h"
#include "employees/ui/CprDlgExpect.h"
#include "pay/ui/CDataView.h"
#include "pay/ui/CLoenperiodeDlg.h"

#include "common/TestSupport.h"
#include "platform/Clock.h"

#include <wx/combobox.h>
#include <wx/listctrl.h>
#include <wx/textctrl.h>

#include <filesystem>

using platform::CDateTime;
using platform::ui::Answer;

/// Dialog 108: the proposed period taken with OK.
template <>
class wxExpectModal<CLoenperiodeDlg> : public wxExpectModalBase<CLoenperiodeDlg>
{
protected:
    int OnInvoked(CLoenperiodeDlg* dlg) const override
    {
        dlg->TransferDataToWindow();
        return dlg->TransferDataFromWindow() ? wxID_OK : wxID_CANCEL;
    }
};

namespace
{

const std::string kSe = "12345678";
const std::string kCpr = "0101801235";

class LoenGennemVinduerTest : public AppFixture
{
protected:
    void SetUp() override
    {
        AppFixture::SetUp();
        platform::clock::Set(CDateTime(2024, 3, 15, 9, 0, 0));
        m_app.GetCore().InstallServices();
    }
    void TearDown() override
    {
        platform::clock::Reset();
        AppFixture::TearDown();
    }
    void Type(wxWindow* parent, int id, const char* text)
    {
        auto* edit = dynamic_cast<wxTextCtrl*>(parent->FindWindow(id));
        ASSERT_NE(edit, nullptr) << id;
        edit->SetValue(wxString::FromUTF8(text));
    }
};

TEST_F(LoenGennemVinduerTest, CompanyEmployeePeriodAndPayslipAsPdf)
{
    // The company: a new one in the company list, its number and name typed in the dialog.
    m_app.OpenView(1);
    Pump();
    auto* firmaer = dynamic_cast<CVirView*>(m_app.IsViewOpen(1));
    ASSERT_NE(firmaer, nullptr);
    // "Ny" opens the company dialog at once; the test number fails the modulus-11 check and
    // is kept.
    m_messages.Expect("SE-nummeret 12345678 opfylder ikke modulus 11", Answer::Yes);
    wxTEST_DIALOG(firmaer->OnNy(), wxExpectModal<CFirmaOplysningerDlg>([this](auto& d) {
                      Type(&d, CFirmaOplysningerDlg::ID_SE_NR, "12 34 56 78");
                      Type(&d, CFirmaOplysningerDlg::ID_NAVN, "Bageriet");
                  }));
    Pump();
    ASSERT_NE(m_app.GetSettings().FindFirma(kSe), nullptr);
    firmaer->OnVaelg();
    Pump();
    ASSERT_EQ(m_app.GetActiveDoc()->GetSeNr(), kSe);

    // The employee: a new one in the employee list, chosen for the pay view.
    m_app.CreateView(3);
    auto* ansatte = dynamic_cast<CAnsatView*>(m_app.IsViewOpen(3));
    ASSERT_NE(ansatte, nullptr);
    wxTEST_DIALOG(ansatte->OnNewEmployee(), wxExpectModal<CCprNummerDlg>("01 01 80-1235"));
    wxListCtrl* liste = ansatte->GetList();
    ASSERT_EQ(liste->GetItemCount(), 1);
    liste->SetItemState(0, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
    ansatte->OnItemChanged();
    ansatte->OnChoose();
    Pump();
    auto* loen = dynamic_cast<CDataView*>(m_app.IsViewOpen(4));
    ASSERT_NE(loen, nullptr);

    // The period: started through dialog 108 on its proposal (March), the pay typed on the
    // pay page and stored, then the period closed.
    // 31 March 2024 is Easter Sunday: the proposal pays on the last bank day before it,
    // Wednesday the 27th, so nothing is asked.
    wxTEST_DIALOG(loen->OnStartNyLoenperiode(), wxExpectModal<CLoenperiodeDlg>());
    EXPECT_EQ(loen->GetPeriodChoice()->GetString(0).utf8_string(), "31-03-2024");
    Type(loen->GetSheet()->GetLoen(), CLoenRegler::ID_FAST_LON, "27.500,00");
    loen->SaveCurrent(false, false);
    m_messages.Expect("Der er blevet foretaget ændringer siden lønafregningen", Answer::Yes);
    // The new employee's full-time ATP hours are the pay hours the income report needs:
    // the change list has nothing to warn about, so the period closes without dialog 204.
    loen->OnAfslutGenaabenPeriode();
    EXPECT_EQ(loen->GetPeriodChoice()->GetString(0).utf8_string(), "Mellem perioder");

    CMedarbejderData booket;
    CMedarbejdereTabel tabel(m_app.GetDatabase());
    ASSERT_TRUE(tabel.ReadBySql(
        tabel.TableSql("select * from %s where cpr_nr = ? and se_nr = ? and nyeste = 0"),
        {kCpr, kSe}, booket));
    EXPECT_EQ(booket.slutdato, CDateTime(2024, 3, 31));
    EXPECT_DOUBLE_EQ(booket.fast_lon, 27500);
    EXPECT_GT(booket.udbetaling, 0.0);
    EXPECT_LT(booket.udbetaling, 27500.0);
    CMedarbejderData aktuel;
    ASSERT_TRUE(tabel.ReadCurrent(kSe, kCpr, aktuel));
    EXPECT_EQ(aktuel.slutdato.GetOleDate(), 0.0);
    EXPECT_EQ(booket.dispdato, CDateTime(2024, 3, 27));

    // The closed period's payslip saved as PDF: its text names the company, the employee
    // and the net pay that was booked.
    const auto mappe = m_folder.File("pdf");
    CSettingsExtraTabel(m_app.GetDatabase())
        .SetValue(CSettingsExtraTabel::kPdfPath, mappe.string());
    wxComboBox* perioder = loen->GetPeriodChoice();
    const int marts = perioder->FindString("31-03-2024");
    ASSERT_NE(marts, wxNOT_FOUND);
    perioder->SetSelection(marts);
    loen->SelectPeriode(marts);
    ASSERT_EQ(loen->GetRecord().slutdato, CDateTime(2024, 3, 31));
    loen->SetSkaerm({});
    loen->OnGemSomPdf();
    std::filesystem::path pdf;
    for (const auto& e : std::filesystem::recursive_directory_iterator(mappe))
        if (e.is_regular_file())
            pdf = e.path();
    ASSERT_FALSE(pdf.empty());
    const std::string tekst = testsupport::PdfToText(pdf, {}, true);
    EXPECT_NE(tekst.find("Bageriet"), std::string::npos);
    EXPECT_NE(tekst.find("01 01 80-1235"), std::string::npos);
    char netto[32];
    std::snprintf(netto, sizeof netto, "%.2f", booket.udbetaling);
    std::string dansk = netto;
    dansk[dansk.size() - 3] = ',';
    if (dansk.size() > 6)
        dansk.insert(dansk.size() - 6, ".");
    EXPECT_NE(tekst.find(dansk), std::string::npos) << dansk << "\n" << tekst;
}

} // namespace
