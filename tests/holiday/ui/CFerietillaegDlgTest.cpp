/*
 * Tests the holiday-allowance dialog on an employee with one January 2022 period, and the small
 * period dialog on its own. Both dialogs get pointers to the caller's variables and deliver their
 * results through them, so the tests read those variables after the calls. January 2022 belongs to
 * accrual year 2021, so loading 2021 gives a basis and a list, while 2022 has nothing to compute
 * from.
 */
#include "ui/WxTesting.h"

#include "common/DbTest.h"
#include "data/CSettingsExtraTabel.h"
#include "data/CMedarbejderData.h"
#include "data/CMedarbejdereTabel.h"
#include "employees/CTillaegFradragTabel.h"
#include "holiday/ui/CFerietillaegDlg.h"

#include <wx/app.h>
#include <wx/frame.h>
#include <wx/listctrl.h>
#include <wx/textctrl.h>

using platform::CDateTime;

namespace
{

const std::string kSe = "12345678";
const std::string kCpr = "0101801235";

class FerietillaegDlgTest : public testsupport::StartetDbTest
{
protected:
    void SetUp() override
    {
        StartetDbTest::SetUp();
        CMedarbejdereTabel medarbejdere(&m_db);
        CMedarbejderData m;
        m.se_nr = kSe;
        m.cpr_nr = kCpr;
        m.navn = "Søren Ærø";
        m.nyeste = true;
        m.startdato = CDateTime(2022, 1, 1);
        m.slutdato = CDateTime(2022, 1, 15);
        m.dispdato = m.slutdato;
        m.ferie_lon = 20000;
        ASSERT_TRUE(medarbejdere.Save(m, true));
        CTillaegFradragTabel tillaeg(&m_db);
        // The two texts differ only in case and must be gathered into one list line: 500 + 500 is
        // shown as "1.000,00".
        for (const char* text : {"Kantine", "KANTINE"})
        {
            CTillaegFradragData line;
            line.kode = 2;
            line.se_nr = kSe;
            line.cpr_nr = kCpr;
            line.startdato = m.startdato;
            line.slutdato = m.slutdato;
            line.text = text;
            line.total = 500;
            ASSERT_TRUE(tillaeg.WriteRow(line, true));
        }
        CSettingsExtraTabel extra(&m_db);
        extra.SetValue(CSettingsExtraTabel::kNoDatePicker, "1");
        m_frame = new wxFrame(nullptr, wxID_ANY, "test");
    }
    void TearDown() override
    {
        m_frame->Destroy();
        wxTheApp->ProcessPendingEvents();
        DbTest::TearDown();
    }
    wxFrame* m_frame = nullptr;
};

TEST_F(FerietillaegDlgTest, AllowanceListsTheYearsLinesAndRefusesAClosedYear)
{
    double base = -1, procent = -1;
    int aar = 0;
    // The dialog keeps the addresses of these variables, so they are declared before it and
    // outlive it. The starting values of -1 cannot be mistaken for a result.
    CFerietillaegDlg dlg(false, kSe, kCpr, &base, &procent, &aar, 0, 0, 0, 0, m_frame, &m_db);
    EXPECT_EQ(dlg.GetTitle().utf8_string(), "Feriegodtgørelse for Søren Ærø");
    dlg.OnLoadAar(2021);
    ASSERT_EQ(dlg.GetListe()->GetItemCount(), 1);
    EXPECT_EQ(dlg.GetListe()->GetItemText(0, 2).utf8_string(), "1.000,00");
    EXPECT_EQ(dlg.GetListe()->GetItemText(0, 0).utf8_string(), "Fradrag før skat");
    EXPECT_EQ(dlg.GetText(CFerietillaegDlg::ID_GRUNDLAG)->GetValue().utf8_string(),
              "20.000,00");

    // OnInkluder works on the selected line, so a line is selected first. The basis grows from
    // 20000 to 21000, and 12.5 % of that is 2625.
    dlg.GetListe()->SetItemState(0, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
    dlg.OnInkluder(false);
    EXPECT_EQ(dlg.GetText(CFerietillaegDlg::ID_GRUNDLAG)->GetValue().utf8_string(),
              "21.000,00");
    EXPECT_EQ(dlg.GetText(CFerietillaegDlg::ID_TILLAEG)->GetValue().utf8_string(), "2.625,00");

    dlg.OnLoadAar(2022);
    m_messages.Expect("Der kan ikke beregnes feriegodtgørelse");
    dlg.OnOverfoer();
    EXPECT_TRUE(m_messages.AllShown());
    // Even though the transfer is refused, the caller's variables hold the loaded year and the
    // percentage.
    EXPECT_EQ(aar, 2022);
    EXPECT_EQ(procent, 12.5);
}

TEST_F(FerietillaegDlgTest, PeriodDialogChecksTheMonths)
{
    int fraAar = 0, fraMd = 0, tilAar = 0, tilMd = 0;
    CFerietillaegPeriodeDlg dlg(&fraAar, &fraMd, &tilAar, &tilMd, m_frame);
    // November 2020 to February 2021 is accepted: the months run forward and the years are
    // neighbours. March to February 2020 fails on order, and 2019 to 2021 fails because a whole
    // year lies between.
    dlg.SetPeriode(2020, 11, 2021, 2);
    EXPECT_TRUE(dlg.TransferDataFromWindow());
    EXPECT_EQ(fraMd, 11);
    EXPECT_EQ(tilAar, 2021);
    dlg.SetPeriode(2020, 3, 2020, 2);
    m_messages.Expect("Fra-tidspunkt skal ligge før Til-tidspunkt.");
    EXPECT_FALSE(dlg.TransferDataFromWindow());
    dlg.SetPeriode(2019, 1, 2021, 1);
    m_messages.Expect("Fra- og til-år skal være ens eller grænse op til hinanden.");
    EXPECT_FALSE(dlg.TransferDataFromWindow());
    EXPECT_TRUE(m_messages.AllShown());
}

} // namespace
