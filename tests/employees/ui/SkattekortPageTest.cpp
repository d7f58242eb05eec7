/*
 * Drives the tax-card page and its two dialogs on a started application and checks what reaches
 * the period record and the stored cards. A page test loads m_record, sets text in the controls,
 * simulates leaving a field where that matters, and then saves into a copy, so m_record stays the
 * state that was loaded. The dialog tests leave the page alone and need only the application's
 * database and main frame. A message has to be announced with Expect before the call that shows
 * it.
 */
#include "ui/WxTesting.h"

#include "employees/ui/SheetFixture.h"

#include "data/CSettingsExtraTabel.h"
#include "data/CMedarbejderData.h"
#include "data/CMedarbejdereTabel.h"
#include "employees/CSkattekortTabel.h"
#include "employees/ui/CImporterSkattekortDlg.h"
#include "employees/ui/CNytSkattekortDlg.h"
#include "employees/ui/CSkattekort.h"
#include "employees/ui/CStamdata.h"
#include "data/ui/CFeltKontrol.h"
#include "common/TestSupport.h"
#include "data/CLoenDatabase.h"
#include "platform/db/Aendring.h"
#include "platform/db/CDaoDatabase.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/listctrl.h>
#include <wx/textctrl.h>

namespace
{

using platform::CDateTime;
// The record and the cards must share this pair, because FindByDate looks a card up by both
// numbers and its date.
constexpr const char* kSe = "12345678";
constexpr const char* kCpr = "0101801235";

class SkattekortPageTest : public SheetFixture
{
protected:
    void SetUp() override
    {
        // The base must run first: MakeSheet hangs its frame on m_frame and takes the database
        // from m_app.
        SheetFixture::SetUp();
        MakeSheet(false);
        m_page = m_sheet->GetSkattekort();
        m_record.se_nr = kSe;
        m_record.cpr_nr = kCpr;
        m_record.startdato = CDateTime(2024, 3, 1);
        m_record.slutdato = CDateTime(2024, 3, 31);
        m_record.dispdato = CDateTime(2024, 3, 28);
        m_record.traekprocent = 38;
        // No test expects 4800 back, so a save that left the record untouched would show up as
        // this amount.
        m_record.md_fradrag = 4800;
        m_record.antal_md_fradrag = 1;
    }

    // Gives null when the id is missing or belongs to another kind of control. Callers use the
    // result at once, so a wrong id crashes the test instead of failing an expectation.
    wxTextCtrl* Edit(int id) { return dynamic_cast<wxTextCtrl*>(m_page->FindWindow(id)); }
    wxChoice* Combo()
    {
        return dynamic_cast<wxChoice*>(m_page->FindWindow(CSkattekort::ID_ANVEND_FRA));
    }
    wxWindow* Window(int id) { return m_page->FindWindow(id); }
    // Sends the focus loss straight to the field's handler, so the page reacts before this returns
    // and no real focus is needed. The event object is set by hand because an event built here
    // carries none.
    void LeaveField(int id)
    {
        wxFocusEvent lost(wxEVT_KILL_FOCUS, id);
        lost.SetEventObject(Edit(id));
        Edit(id)->GetEventHandler()->ProcessEvent(lost);
    }

    CSkattekort* m_page = nullptr;
    CMedarbejderData m_record;
};

TEST_F(SkattekortPageTest, WithoutCardsOnlyThePeriodShowsAndNyStoresACardAtOnce)
{
    m_page->LoadFromRecord(m_record, true);
    ASSERT_EQ(Combo()->GetCount(), 1u);
    EXPECT_EQ(Combo()->GetString(0).utf8_string(), "Kun perioden");
    EXPECT_FALSE(Window(CSkattekort::ID_SLET)->IsEnabled());
    EXPECT_FALSE(Window(CSkattekort::ID_LONINDHOLDKODE)->IsShown());
    EXPECT_FALSE(Window(CSkattekort::ID_DAGE_FERIEFRADRAG)->IsShown());

    // The leading space is there to show that leaving the field tidies the text, and that the
    // typing counts as a change to the tax card.
    Edit(CSkattekort::ID_TRAEKPCT)->SetValue(" 18");
    LeaveField(CSkattekort::ID_TRAEKPCT);
    EXPECT_EQ(Edit(CSkattekort::ID_TRAEKPCT)->GetValue(), "18");
    EXPECT_TRUE(m_page->IsTaxCardChanged());

    // Takes the place of the modal date dialog: the date goes back through the reference and true
    // means OK. With no card stored yet, the lower limit handed in is 01-01-1970.
    m_page->SetDatoDialog([](CDateTime& dato, const CDateTime& lower) {
        EXPECT_EQ(lower.Format("%d-%m-%Y"), "01-01-1970");
        dato = CDateTime(2024, 3, 1);
        return true;
    });
    m_page->OnNewCard();
    // The count stays at one because the new card's date replaces "Kun perioden" instead of
    // joining it.
    ASSERT_EQ(Combo()->GetCount(), 1u);
    EXPECT_EQ(Combo()->GetString(0).utf8_string(), "01-03-2024");
    EXPECT_TRUE(Window(CSkattekort::ID_SLET)->IsEnabled());
    CSkattekortData stored;
    // Looked up before any SaveToRecord, so the card can only have been written by OnNewCard
    // itself.
    ASSERT_TRUE(CSkattekortTabel(m_app.GetDatabase())
                    .FindByDate(kSe, kCpr, CDateTime(2024, 3, 1), stored));
    EXPECT_EQ(stored.type, -1);

    Edit(CSkattekort::ID_MD)->SetValue("5.000");
    CMedarbejderData saved = m_record;
    m_page->SaveToRecord(saved);
    EXPECT_EQ(saved.md_fradrag, 5000);
    // The copy came in with 38 and the field had held 18, so 0 shows that the new card starts with
    // its own percentage.
    EXPECT_EQ(saved.traekprocent, 0);
    EXPECT_EQ(saved.skattekorttype, -1);
    EXPECT_EQ(saved.grundfradrag, 5000);
}

TEST_F(SkattekortPageTest, DeductionsAreStoredAsTheAmountTheFieldAccepted)
{
    m_page->LoadFromRecord(m_record, true);
    // Spaces and dots group thousands and the comma starts the decimals, so "4.300,00" is a whole
    // 4300 and is accepted.
    const std::pair<const char*, double> typed[] = {
        {"4 300", 4300}, {"12 345", 12345}, {"1 000 000", 1000000}, {"4.300,00", 4300}};
    for (const auto& [text, kroner] : typed)
    {
        SCOPED_TRACE(text);
        Edit(CSkattekort::ID_MD)->SetValue(text);
        LeaveField(CSkattekort::ID_MD);
        // A fresh copy each turn starts at 4800, so the amount compared below must come from the
        // page.
        CMedarbejderData saved = m_record;
        m_page->SaveToRecord(saved);
        EXPECT_EQ(saved.md_fradrag, kroner);
        EXPECT_EQ(saved.grundfradrag, kroner);
    }
    // Øre are refused, never cut off without a word.
    testsupport::CScriptedMessages messages;
    messages.Expect("er ikke et helt tal");
    Edit(CSkattekort::ID_MD)->SetValue("4.300,50");
    EXPECT_FALSE(feltkontrol::KontrollerFelter(m_page));
    CMedarbejderData saved = m_record;
    m_page->SaveToRecord(saved);
    // 4300 is the amount last accepted, from "4.300,00" in the loop.
    EXPECT_EQ(saved.md_fradrag, 4300);
}

// A conflict needs both sides to have moved away from the loaded value. The monthly deduction was
// loaded as 4000, typed as 4500 and stored elsewhere as 4100, so the save is refused. The weekly
// one changed only elsewhere and is simply taken over.
TEST_F(SkattekortPageTest, AFieldChangedHereAndElsewhereIsRefusedKeepingTheTyping)
{
    CSkattekortData kort;
    kort.se_nr = kSe;
    kort.cpr_nr = kCpr;
    kort.dato = CDateTime(2024, 1, 1);
    kort.type = 2;
    kort.traekpct = 38;
    kort.md = 4000;
    {
        // The braces end this CAendring before the page loads the card.
        const platform::db::CAendring opsaetning("opsætning", platform::db::kUdenSkaerm);
        ASSERT_TRUE(CSkattekortTabel(m_app.GetDatabase()).WriteCard(kort, true));
    }
    // The period holds the card's values, as the pay view's last store left them.
    m_record.md_fradrag = 4000;
    m_page->LoadFromRecord(m_record, true);
    ASSERT_EQ(Edit(CSkattekort::ID_MD)->GetValue(), "4.000");
    // Another workstation stores the monthly and the weekly deduction of the card.
    {
        // A second connection to the same database changes the card behind the page's back. The
        // update has no where clause, so it reaches every row of the table.
        CLoenDatabase anden;
        anden.Open(m_app.GetDatabase()->GetName(), false, "");
        const platform::db::CAendring opsaetning("opsætning", platform::db::kUdenSkaerm);
        anden.GetDatabase().Execute("update Skattekort set md = 4100, uge = 900");
        anden.CloseAll();
    }
    Edit(CSkattekort::ID_MD)->SetValue("4.500");
    LeaveField(CSkattekort::ID_MD);
    m_messages.Expect("«Månedsfradrag» er ændret fra en anden arbejdsstation");
    CMedarbejderData saved = m_record;
    m_page->SaveToRecord(saved);
    EXPECT_TRUE(m_messages.AllShown());
    // The typing stays; the field the user left shows what the other stored.
    EXPECT_EQ(Edit(CSkattekort::ID_MD)->GetValue(), "4.500");
    EXPECT_EQ(Edit(CSkattekort::ID_UGE)->GetValue(), "900");
    // A store again writes the typing over the other's value and keeps the rest.
    saved = m_record;
    // The refused save has taken over the other's values as the new starting point. Nothing has
    // changed in the table since, so the same typing now goes through without a message.
    m_page->SaveToRecord(saved);
    EXPECT_EQ(saved.md_fradrag, 4500);
    EXPECT_EQ(saved.uge_fradrag, 900);
    CSkattekortData gemt;
    ASSERT_TRUE(CSkattekortTabel(m_app.GetDatabase()).FindByDate(kSe, kCpr, kort.dato, gemt));
    // The stored card ends up with both changes: 4500 from the typing here and 900 from the other
    // workstation.
    EXPECT_EQ(gemt.md, 4500);
    EXPECT_EQ(gemt.uge, 900);
}

TEST_F(SkattekortPageTest, MasterDataPeriodChangeSwitchesTheDeductionCounts)
{
    m_page->LoadFromRecord(m_record, true);
    Edit(CSkattekort::ID_UGE)->SetValue("1.000");
    // The third count is the weekly one. With one week at 1.000 and no months, the total becomes 1
    // x 1.000 and the monthly 4800 drops out.
    EXPECT_TRUE(m_page->SetFradragAntal({0, 0, 1, 0}));
    EXPECT_EQ(Edit(CSkattekort::ID_ANTAL_MD)->GetValue(), "0");
    EXPECT_EQ(Edit(CSkattekort::ID_ANTAL_UGE)->GetValue(), "1");
    EXPECT_EQ(Edit(CSkattekort::ID_GRUNDFRADRAG)->GetValue(), "1.000");
    // After a count has been typed by hand, the next proposed set is answered with false.
    Edit(CSkattekort::ID_ANTAL_DAG)->SetValue("2");
    EXPECT_FALSE(m_page->SetFradragAntal({1, 0, 0, 0}));
}

TEST_F(SkattekortPageTest, NewCardDialogRefusesDatesUpToTheNewestCard)
{
    CDateTime dato(2025, 1, 1);
    // Must be stored before the dialog is built, since the test types into the plain text field
    // and not a picker.
    CSettingsExtraTabel(m_app.GetDatabase()).SetValue(CSettingsExtraTabel::kNoDatePicker, "1");
    CNytSkattekortDlg dlg(dato, CDateTime(2024, 1, 1), m_app.GetDatabase(), m_frame);
    ASSERT_FALSE(dlg.UsesPicker());
    dlg.TransferDataToWindow();
    auto* felt = dynamic_cast<wxTextCtrl*>(dlg.FindWindow(CNytSkattekortDlg::ID_DATOFELT));
    EXPECT_EQ(felt->GetValue(), "01-01-2025");
    // The limit itself is refused: with the newest card on 01-01-2024, the first date accepted is
    // 02-01-2024.
    felt->SetValue("01-01-2024");
    m_messages.Expect("Datoen skal være nyere end det seneste skattekort!");
    EXPECT_FALSE(dlg.TransferDataFromWindow());
    felt->SetValue("x");
    m_messages.Expect("Fejl i dato");
    EXPECT_FALSE(dlg.TransferDataFromWindow());
    felt->SetValue("02-01-2024");
    EXPECT_TRUE(dlg.TransferDataFromWindow());
    // The accepted date arrives in the caller's variable, which the dialog was given at
    // construction.
    EXPECT_EQ(dato.Format("%d-%m-%Y"), "02-01-2024");
}

TEST_F(SkattekortPageTest, ReceivedCardsShowTheirConflictAndCanAllBeLeftOut)
{
    CMedarbejderData current;
    current.se_nr = kSe;
    current.cpr_nr = kCpr;
    current.navn = "Søren";
    current.brugdisp = false;
    current.nyeste = true;
    current.startdato = CDateTime(2024, 3, 1);
    current.slutdato = CDateTime(2024, 3, 31);
    // The dialog finds the name and the period for the first card through this employee. The
    // second card's number has no employee, so its conflict column stays empty.
    ASSERT_TRUE(CMedarbejdereTabel(m_app.GetDatabase()).Save(current, true));
    CSettingsExtraTabel(m_app.GetDatabase()).SetValue(CSettingsExtraTabel::kNoDatePicker, "1");

    CSkattekortData a;
    a.se_nr = kSe;
    a.cpr_nr = kCpr;
    a.dato = CDateTime(2024, 3, 1);
    a.type = 2;
    CSkattekortData b = a;
    b.cpr_nr = "0202802222";
    std::vector<CSkattekortData*> cards{&a, &b};
    std::vector<std::uint8_t> flags;
    // The flags go in empty and come out with one entry for each card, all set to 1.
    CImporterSkattekortDlg dlg(cards, flags, m_app.GetDatabase(), m_frame);
    wxListCtrl* liste = dlg.GetListe();
    ASSERT_EQ(liste->GetItemCount(), 2);
    EXPECT_EQ(liste->GetItemText(0, 2).utf8_string(), "Søren");
    EXPECT_EQ(liste->GetItemText(0, 6), "01/03 - 31/03");
    EXPECT_EQ(liste->GetItemText(1, 6), "");
    EXPECT_EQ(flags, (std::vector<std::uint8_t>{1, 1}));

    auto* felt = dynamic_cast<wxTextCtrl*>(dlg.FindWindow(CImporterSkattekortDlg::ID_DATOFELT));
    // The day after the period ends clears the conflict, while its last day, 31-03-2024, still
    // counts as inside.
    felt->SetValue("01-04-2024");
    dlg.OnDatoChanged();
    EXPECT_EQ(liste->GetItemText(0, 5), "01-04-2024");
    EXPECT_EQ(liste->GetItemText(0, 6), "");
    felt->SetValue("31-03-2024");
    dlg.OnDatoChanged();
    EXPECT_EQ(liste->GetItemText(0, 6), "01/03 - 31/03");
    felt->SetValue("nonsens");
    dlg.OnDatoChanged();
    // The dialog writes through the card pointers, and text that is no date leaves the last good
    // one in place.
    EXPECT_EQ(a.dato.Format("%d-%m-%Y"), "31-03-2024");

    // With all cards chosen this leaves every one out, and a second call chooses them all again.
    dlg.OnAlle();
    EXPECT_EQ(flags, (std::vector<std::uint8_t>{0, 0}));
    EXPECT_EQ(liste->GetItemText(1, 7), "Nej");
    dlg.OnAlle();
    EXPECT_EQ(flags, (std::vector<std::uint8_t>{1, 1}));

    // Without cards there is nothing to date, so the field is disabled and no flags are added.
    std::vector<CSkattekortData*> none;
    std::vector<std::uint8_t> noFlags;
    CImporterSkattekortDlg empty(none, noFlags, m_app.GetDatabase(), m_frame);
    EXPECT_FALSE(empty.FindWindow(CImporterSkattekortDlg::ID_DATOFELT)->IsEnabled());
    EXPECT_TRUE(noFlags.empty());
}

} // namespace
