/*
 * Tests the pay page: which benefit fields a year shows, how amounts are parsed and stored, the
 * benefit dialog, and the holiday supplement line written to the database. The fixture keeps one
 * record, m_record, which LoadYear loads into the page and the tests save back into, so values
 * carry over from step to step. The dialog is answered by an expectation class that runs a
 * function of the test and then returns a chosen button. Amounts typed in a field take effect when
 * it loses focus.
 */
#include "ui/WxTesting.h"

#include "employees/ui/CFriTelefonDlg.h"

#include <functional>

/// Lets the test work the benefit dialog, then presses the button it names.
template <>
class wxExpectModal<CFriTelefonDlg> : public wxExpectModalBase<CFriTelefonDlg>
{
public:
    // The function does the user's work inside the dialog, and button is the result that the code
    // opening it will see.
    wxExpectModal(std::function<void(CFriTelefonDlg&)> work, int button)
        : m_work(std::move(work)), m_button(button)
    {
    }

protected:
    int OnInvoked(CFriTelefonDlg* dlg) const override
    {
        // The dialog is never really shown under a modal expectation, so the transfers that
        // opening and OK would bring are made here. Any button other than wxID_OK skips the second
        // one, just as a cancel would.
        dlg->TransferDataToWindow();
        m_work(*dlg);
        if (m_button == wxID_OK)
            dlg->TransferDataFromWindow();
        return m_button;
    }

private:
    std::function<void(CFriTelefonDlg&)> m_work;
    int m_button;
};

#include "employees/ui/SheetFixture.h"

#include "data/CMedarbejderData.h"
#include "data/CMedarbejdereExtraData.h"
#include "data/CMedarbejdereTabel.h"
#include "data/MedarbejderPacking.h"
#include "platform/db/Aendring.h"
#include "employees/CLoenRegler.h"
#include "employees/CTillaegFradragData.h"
#include "employees/CTillaegFradragTabel.h"
#include "employees/ui/CLoenDlg.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/textctrl.h>

namespace
{

using platform::CDateTime;
using R = CLoenRegler;

class LoenPageTest : public SheetFixture
{
protected:
    void SetUp() override
    {
        SheetFixture::SetUp();
        MakeSheet(false);
        m_page = m_sheet->GetLoen();
        m_record.se_nr = "12345678";
        m_record.cpr_nr = "0101801235";
        // Set to false so that the tests steer the page by the end date alone; LoadYear moves only
        // that date.
        m_record.brugdisp = false;
    }

    // Changes m_record itself, so the new end date also holds in later saves and database calls.
    // Loading again drops whatever was typed but not saved.
    void LoadYear(int year, bool editable = true)
    {
        m_record.slutdato = CDateTime(year, 12, 31);
        m_page->LoadFromRecord(m_record, editable);
    }

    wxTextCtrl* Edit(int id) { return dynamic_cast<wxTextCtrl*>(m_page->FindWindow(id)); }
    wxChoice* PeriodeType()
    {
        return dynamic_cast<wxChoice*>(m_page->FindWindow(CLoenDlg::ID_PERIODETYPE));
    }
    // A selection made by code is silent, so the event follows to make the page write the amount
    // for that entry.
    void Choose(int entry)
    {
        PeriodeType()->SetSelection(entry);
        wxCommandEvent event(wxEVT_CHOICE, CLoenDlg::ID_PERIODETYPE);
        PeriodeType()->GetEventHandler()->ProcessEvent(event);
    }
    void Click(int id)
    {
        wxCommandEvent event(wxEVT_BUTTON, id);
        m_page->FindWindow(id)->GetEventHandler()->ProcessEvent(event);
    }

    CLoenDlg* m_page = nullptr;
    CMedarbejderData m_record;
};

TEST_F(LoenPageTest, YearDecidesTheBenefitFieldsAndThePeriodTypeWritesTheValue)
{
    // For 2009 the separate phone and ATP fields are there and the period type is hidden; for 2011
    // the multimedia label takes over and the health field goes.
    LoadYear(2009);
    EXPECT_TRUE(Edit(R::ID_FRITLF)->IsShown());
    EXPECT_TRUE(m_page->FindWindow(CLoenDlg::ID_ATPLIVSLANG)->IsShown());
    EXPECT_FALSE(PeriodeType()->IsShown());

    LoadYear(2011);
    EXPECT_EQ(m_page->FindWindow(CLoenDlg::ID_FRITLF_LABEL)->GetLabel().utf8_string(),
              "Værdi af multimedie");
    EXPECT_FALSE(Edit(R::ID_SUNDHED)->IsShown());
    const std::pair<int, const char*> entries[] = {{1, "250,00"}, {2, "115,00"}, {3, "58,00"}};
    for (const auto& [entry, text] : entries)
    {
        // In 2011 each entry writes its own amount. The last round leaves 58,00 in the field,
        // which is the value the save below must store.
        Choose(entry);
        EXPECT_EQ(Edit(R::ID_MULTIMEDIE)->GetValue().utf8_string(), text);
    }
    m_sheet->SavePages(m_record, *std::make_unique<CMedarbejdereExtraData>());
    EXPECT_DOUBLE_EQ(m_record.multimedie, 58.0);
    EXPECT_DOUBLE_EQ(m_record.sundhed, 0.0);

    // Now the other way round: the amount decides the entry. In 2024 a loaded 266,67 selects entry
    // 1, and 123,08 typed in the field selects entry 2 once the field is left.
    m_record.multimedie = 266.67;
    LoadYear(2024);
    EXPECT_EQ(PeriodeType()->GetSelection(), 1);
    Edit(R::ID_MULTIMEDIE)->SetValue("123,08");
    wxFocusEvent lost(wxEVT_KILL_FOCUS);
    Edit(R::ID_MULTIMEDIE)->GetEventHandler()->ProcessEvent(lost);
    EXPECT_EQ(PeriodeType()->GetSelection(), 2);
}

TEST_F(LoenPageTest, FixedPayIsStoredAndTheSheetAnswersTheAtpHours)
{
    CMedarbejdereTabel tabel(m_app.GetDatabase());
    m_record.nyeste = true;
    m_record.slutdato = CDateTime(2024, 3, 31);
    // The row is first written without hours or pay. What ReadCurrent finds at the end must
    // therefore have come through the pages and the second save.
    ASSERT_TRUE(tabel.Save(m_record, true));
    m_record.antal_timer = 20.0;
    // Makes the period's 20 hours count as the ATP hours too, both in the sheet's answer and in
    // the stored row.
    m_record.brugtimer = true;
    m_sheet->LoadPages(m_record, CMedarbejdereExtraData(), {true, true});
    EXPECT_DOUBLE_EQ(m_sheet->GetAtpTimer(), 20.0);

    Edit(R::ID_FAST_LON)->SetValue("20.000,00");
    m_sheet->SavePages(m_record, *std::make_unique<CMedarbejdereExtraData>());
    ASSERT_TRUE(tabel.Save(m_record, false));
    CMedarbejderData stored;
    ASSERT_TRUE(tabel.ReadCurrent(m_record.se_nr, m_record.cpr_nr, stored));
    EXPECT_DOUBLE_EQ(stored.fast_lon, 20000.0);
    EXPECT_DOUBLE_EQ(stored.atp_aud_timer, 20.0);
}

TEST_F(LoenPageTest, TextThatIsNoAmountIsRefusedAndNothingIsStored)
{
    m_record.fast_lon = 20000;
    LoadYear(2024);
    wxTextCtrl* fast = Edit(R::ID_FAST_LON);
    // A letter inside the number is refused, and so is "15000.50", whose dot is followed by two
    // digits and so cannot separate thousands.
    for (const char* tekst : {"1a5000", "15x500", "15000.50"})
    {
        SCOPED_TRACE(tekst);
        fast->SetValue(tekst);
        m_messages.Expect(std::string("\"") + tekst + "\" er ikke et beløb.");
        wxFocusEvent lost(wxEVT_KILL_FOCUS, fast->GetId());
        lost.SetEventObject(fast);
        fast->GetEventHandler()->ProcessEvent(lost);
        // The message comes once the focus change is over.
        wxTheApp->ProcessPendingEvents();
        EXPECT_TRUE(m_messages.AllShown());
        // The wrong text stays in the field for the user to correct.
        EXPECT_EQ(fast->GetValue().utf8_string(), tekst);
        m_sheet->SavePages(m_record, *std::make_unique<CMedarbejdereExtraData>());
        // Saving skips the unreadable field, so the record keeps its 20000 and does not drop to
        // zero.
        EXPECT_DOUBLE_EQ(m_record.fast_lon, 20000);
    }
    // A blank or a dot before three digits is a thousands separator.
    fast->SetValue("15 000,50");
    wxFocusEvent lost(wxEVT_KILL_FOCUS, fast->GetId());
    lost.SetEventObject(fast);
    fast->GetEventHandler()->ProcessEvent(lost);
    wxTheApp->ProcessPendingEvents();
    EXPECT_EQ(fast->GetValue().utf8_string(), "15.000,50");
    m_sheet->SavePages(m_record, *std::make_unique<CMedarbejdereExtraData>());
    EXPECT_DOUBLE_EQ(m_record.fast_lon, 15000.5);
}

TEST_F(LoenPageTest, BenefitDialogWritesOnlyOnOkAndOnlyWhenEditable)
{
    LoadYear(2024);
    // "Gendan standard" then "Afbryd": the flags stay.
    m_record.ferie_af_fritelefon = false;
    LoadYear(2024);
    {
        // The click opens a modal dialog and returns only when it ends, so the expectation must be
        // in place around the click.
        wxTEST_DIALOG(Click(CLoenDlg::ID_BEREGN_FRITLF),
                      wxExpectModal<CFriTelefonDlg>(
                          [](CFriTelefonDlg& dlg) {
                              wxCommandEvent gendan(wxEVT_BUTTON, CFriTelefonDlg::ID_GENDAN);
                              dlg.FindWindow(CFriTelefonDlg::ID_GENDAN)
                                  ->GetEventHandler()
                                  ->ProcessEvent(gendan);
                              // Shows that the restore button really ticked the box. Without this,
                              // the unchanged flag after the cancel would prove nothing.
                              EXPECT_TRUE(dynamic_cast<wxCheckBox*>(
                                              dlg.FindWindow(CFriTelefonDlg::ID_FERIE))
                                              ->GetValue());
                          },
                          wxID_CANCEL));
    }
    m_page->SaveToRecord(m_record);
    EXPECT_FALSE(m_record.ferie_af_fritelefon);

    // Read-only: the choices are shown disabled and OK changes nothing.
    LoadYear(2024, false);
    {
        wxTEST_DIALOG(Click(CLoenDlg::ID_BEREGN_FRIBIL),
                      wxExpectModal<CFriTelefonDlg>(
                          [](CFriTelefonDlg& dlg) {
                              auto* pension = dynamic_cast<wxCheckBox*>(
                                  dlg.FindWindow(CFriTelefonDlg::ID_PENSION));
                              EXPECT_FALSE(pension->IsEnabled());
                              EXPECT_EQ(dlg.GetTitle().utf8_string(), "Værdi af fri bil");
                              // The box is cleared by code although it is disabled, and OK is
                              // returned, so only the dialog's own read-only rule can keep
                              // pension_af_fribil true.
                              pension->SetValue(false);
                          },
                          wxID_OK));
    }
    m_page->SaveToRecord(m_record);
    EXPECT_TRUE(m_record.pension_af_fribil);

    // Editable: unchecking holiday pay of free phone reaches the stored flag bits.
    m_record.ferie_af_fritelefon = true;
    LoadYear(2024);
    {
        wxTEST_DIALOG(Click(CLoenDlg::ID_BEREGN_FRITLF),
                      wxExpectModal<CFriTelefonDlg>(
                          [](CFriTelefonDlg& dlg) {
                              dynamic_cast<wxCheckBox*>(dlg.FindWindow(CFriTelefonDlg::ID_FERIE))
                                  ->SetValue(false);
                          },
                          wxID_OK));
    }
    m_page->SaveToRecord(m_record);
    EXPECT_FALSE(m_record.ferie_af_fritelefon);
    std::string error;
    // Checks the packed column as well as the flag, since several choices share that one number
    // and clearing one must leave the rest in place.
    const auto packed = PackColumns(m_record, error);
    ASSERT_TRUE(packed) << error;
    EXPECT_EQ(packed->fritlf_sundhed_beregn, 1);
}

TEST_F(LoenPageTest, HolidaySupplementAddsAnAmContributionLineToThePeriod)
{
    m_record.startdato = CDateTime(2024, 5, 1);
    LoadYear(2024);
    {
        // The period shown is the employee's current one.
        const platform::db::CAendring opsaetning("opsætning", platform::db::kUdenSkaerm);
        CMedarbejderData gemt = m_record;
        gemt.nyeste = true;
        ASSERT_TRUE(CMedarbejdereTabel(m_app.GetDatabase()).Save(gemt, true));
    }
    // One per cent of 100000 is the 1000 expected as the line's total, and the four last numbers
    // are the months and years in its text.
    ASSERT_TRUE(m_page->StoreFerietillaeg(100000.0, 1.0, 5, 2023, 4, 2024));
    // Not while another workstation has moved the period on: nothing is added, and told.
    {
        const platform::db::CAendring opsaetning("opsætning", platform::db::kUdenSkaerm);
        // Moves the period in the database only; the page still holds the period ending 31
        // December 2024 and has to notice the difference by itself.
        m_app.GetDatabase()->GetDatabase().Execute(
            "update Medarbejdere set startdato = ?, slutdato = ? where cpr_nr = ?",
            {CDateTime(2025, 1, 1), CDateTime(2025, 1, 31), m_record.cpr_nr});
    }
    m_messages.Expect("Lønperioden er ændret fra en anden arbejdsstation");
    // The same call as before, so the moved period is the only thing that can make it fail.
    EXPECT_FALSE(m_page->StoreFerietillaeg(100000.0, 1.0, 5, 2023, 4, 2024));
    EXPECT_TRUE(m_messages.AllShown());
    CTillaegFradragTabel tabel(m_app.GetDatabase());
    ASSERT_TRUE(tabel.OpenPeriod(m_record.cpr_nr, m_record.se_nr, m_record.slutdato));
    CTillaegFradragData line;
    ASSERT_TRUE(tabel.ReadCurrent(line));
    EXPECT_EQ(line.text, "Ferietillæg 05.2023 - 04.2024 (1,00% af 100.000,00)");
    EXPECT_DOUBLE_EQ(line.total, 1000.0);
    EXPECT_TRUE(line.bAmbi);
    EXPECT_FALSE(line.bFerie);
    // One line in the old period, from the first call; the refused one must not have left a
    // second.
    EXPECT_FALSE(tabel.ReadNext(line));
}

} // namespace
