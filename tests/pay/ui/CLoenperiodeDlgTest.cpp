/*
 * Exercises the pay period dialog against a test database holding one employee whose current row
 * covers January 2024. A test builds the CLoenperiode rules, hands them to the dialog, fills the
 * fields with TransferDataToWindow, and then edits and confirms. The outcome is read back from the
 * employee table, where the row count tells a new period from a moved one. Expected messages are
 * registered with m_messages before the step that raises them.
 */
#include "ui/WxTesting.h"
#include "data/ui/CDatoVaelger.h"
#include "app/Tabelregistrering.h"

#include "common/StandardSettings.h"
#include "data/CSettingsExtraTabel.h"
#include "data/ui/WxDato.h"
#include "data/CMedarbejderData.h"
#include "data/CMedarbejdereTabel.h"
#include "pay/CLoenperiode.h"
#include "common/DbTest.h"
#include "pay/LoenBeregningService.h"
#include "pay/ui/CLoenperiodeDlg.h"
#include "pay/CLoenVisning.h"

#include <wx/combo.h>
#include <wx/textctrl.h>

using platform::CDateTime;

namespace
{

const std::string kSeA = "11111111";
const std::string kCpr = "0101801235";

std::string Vis(const CDateTime& d)
{
    return d.Format("%d-%m-%Y");
}

class LoenperiodeDlgTest : public testsupport::StartetDbTest
{
protected:
    void SetUp() override
    {
        StartetDbTest::SetUp();
        // As at start-up: moving the period's dates walks the table register.
        app::RegistrerTabeller();
        pay::InstallLoenBeregning(m_settings);
        CMedarbejderData m;
        m.se_nr = kSeA;
        m.cpr_nr = kCpr;
        m.nyeste = true;
        m.navn = "Søren Ærø";
        m.foedsel = CDateTime(1980, 1, 1);
        m.fast_lon = 20000;
        m.antal_md_fradrag = 1;
        m.startdato = m_jan.start;
        m.slutdato = m_jan.slut;
        m.dispdato = m_jan.disp;
        ASSERT_TRUE(CMedarbejdereTabel(&m_db).Save(m, true));
    }
    // Counts rows over all employees and periods: 1 after SetUp, 2 once a next period has been
    // started.
    long Rows()
    {
        CMedarbejdereTabel tabel(&m_db);
        tabel.OpenSql(tabel.TableSql("select count(*) as n from %s"));
        const long n = tabel.Recordset().GetFieldValue("n").AsLong();
        tabel.Close();
        return n;
    }

    // FindWindow also searches nested children. The result is null when the id is absent or
    // belongs to another kind of control.
    static CDatoVaelger* Vaelger(wxWindow& dlg, int id)
    {
        return dynamic_cast<CDatoVaelger*>(dlg.FindWindow(id));
    }
    static wxTextCtrl* Tekst(wxWindow& dlg, int id)
    {
        return dynamic_cast<wxTextCtrl*>(dlg.FindWindow(id));
    }
    CMedarbejderData Current()
    {
        CMedarbejderData m;
        // EXPECT and not ASSERT, because a fatal assertion can only be used in a function
        // returning void.
        EXPECT_TRUE(CMedarbejdereTabel(&m_db).ReadCurrent(kSeA, kCpr, m));
        return m;
    }

    testsupport::CStandardSettings m_settings;
    const Loenperiode m_jan = {CDateTime(2024, 1, 1), CDateTime(2024, 1, 31),
                               CDateTime(2024, 1, 31)};
};

TEST_F(LoenperiodeDlgTest, OkOnTheProposalStartsTheNextPeriodAndChangeDatesMovesIt)
{
    {
        // The last argument is true when starting the period after the given one, and false
        // further down, where the current period's own dates are changed.
        CLoenperiode regler(&m_db, m_settings, m_jan, kSeA, {kCpr}, true);
        CLoenperiodeDlg dlg(regler);
        dlg.TransferDataToWindow();
        EXPECT_EQ(Tekst(dlg, CLoenperiodeDlg::ID_MEDARBEJDER)->GetValue().utf8_string(),
                  "01 01 80-1235  Søren Ærø");
        EXPECT_EQ(Tekst(dlg, CLoenperiodeDlg::ID_NU_SLUT)->GetValue().utf8_string(),
                  "31-01-2024");
        // The proposal runs to the end of the next month, so 31 January leads to 29 February in
        // the leap year 2024.
        EXPECT_EQ(Vis(FromWx(Vaelger(dlg, CLoenperiodeDlg::ID_SLUT_VAELGER)->GetValue())),
                  "29-02-2024");
        // 29 February 2024 is a Thursday and a bank day: no question.
        ASSERT_TRUE(dlg.TransferDataFromWindow());
    }
    EXPECT_EQ(Vis(Current().slutdato), "29-02-2024");
    EXPECT_EQ(Rows(), 2);

    const Loenperiode feb = {CDateTime(2024, 2, 1), CDateTime(2024, 2, 29),
                             CDateTime(2024, 2, 29)};
    CLoenperiode regler(&m_db, m_settings, feb, kSeA, {kCpr}, false);
    // The periods as the pay view shows them: the dates are changed on that very row.
    VistePerioder viste;
    ASSERT_TRUE(CLoenVisning(&m_db, m_settings).Perioder(kSeA, kCpr, &viste));
    regler.SetViste(viste);
    CLoenperiodeDlg dlg(regler);
    dlg.TransferDataToWindow();
    EXPECT_EQ(dlg.GetTitle().utf8_string(), "Ændr nuværende periodes datoer");
    Vaelger(dlg, CLoenperiodeDlg::ID_SLUT_VAELGER)->SetValue(ToWx(CDateTime(2024, 2, 28)));
    ASSERT_TRUE(dlg.TransferDataFromWindow());
    EXPECT_EQ(Vis(Current().slutdato), "28-02-2024");
    // Still two rows: the end date moved from the 29th to the 28th on the February row, and no
    // third period was added.
    EXPECT_EQ(Rows(), 2);
}

TEST_F(LoenperiodeDlgTest, PlainDateFieldsFollowTheStartDateAndReportBadText)
{
    // Must be stored before the dialog is built, since it decides whether date pickers or plain
    // text fields are created.
    CSettingsExtraTabel(&m_db).SetValue(CSettingsExtraTabel::kNoDatePicker, "1");
    CLoenperiode regler(&m_db, m_settings, m_jan, kSeA, {kCpr}, true);
    CLoenperiodeDlg dlg(regler);
    dlg.TransferDataToWindow();
    EXPECT_EQ(dlg.FindWindow(CLoenperiodeDlg::ID_START_VAELGER), nullptr);
    wxTextCtrl* start = Tekst(dlg, CLoenperiodeDlg::ID_START_TEKST);
    EXPECT_EQ(start->GetValue().utf8_string(), "01-02-2024");

    // ChangeValue sends no text event, so the handler is called by hand. A start of 1 March moves
    // the end to 31 March.
    start->ChangeValue("01-03-2024");
    dlg.OnStartDateChanged();
    EXPECT_EQ(Tekst(dlg, CLoenperiodeDlg::ID_SLUT_TEKST)->GetValue().utf8_string(),
              "31-03-2024");

    // There is no month 13, so the transfer must fail and leave the January row alone.
    Tekst(dlg, CLoenperiodeDlg::ID_DISP_TEKST)->ChangeValue("31-13-2024");
    m_messages.Expect("Fejl i Dispositionsdato");
    EXPECT_FALSE(dlg.TransferDataFromWindow());
    EXPECT_EQ(Rows(), 1);
}

TEST_F(LoenperiodeDlgTest, OkRefusesAnImpossibleDateNamingTheField)
{
    CLoenperiode regler(&m_db, m_settings, m_jan, kSeA, {kCpr}, true);
    CLoenperiodeDlg dlg(regler);
    dlg.TransferDataToWindow();
    CDatoVaelger* slut = Vaelger(dlg, CLoenperiodeDlg::ID_SLUT_VAELGER);
    // The impossible text is put into the picker's inner combo control, because a date value could
    // not carry day 32.
    auto* combo = dynamic_cast<wxComboCtrl*>(slut->GetChildren()[0]);
    ASSERT_NE(combo, nullptr);
    combo->SetValue("32-12-2026");
    m_messages.Expect("Slutdato: \"32-12-2026\" er ikke en gyldig dato.");
    wxWindow* ok = dlg.FindWindow(wxID_OK);
    // A button event sent through the OK button's handler takes the route of a real click, instead
    // of calling the transfer directly.
    wxCommandEvent click(wxEVT_BUTTON, wxID_OK);
    click.SetEventObject(ok);
    ok->GetEventHandler()->ProcessEvent(click);
    EXPECT_TRUE(m_messages.AllShown());
    EXPECT_EQ(Rows(), 1);
}

} // namespace
