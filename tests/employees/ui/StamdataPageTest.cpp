/*
 * Works the property sheet as a user would and checks the records, the messages and what the host
 * is asked to do, mostly from the master-data page but also across the message, eIndkomst and pay
 * pages. Load puts m_record and m_extra on the pages, the tests change controls, and SavePages
 * writes back into the same two records; the database changes only when a test stores the record
 * itself. Choices set from code need their event sent by hand. Expected messages and dialogs must
 * be announced before the action that brings them up.
 */
#include "ui/WxTesting.h"

#include "employees/ui/SheetFixture.h"

#include "data/CSettingsExtraTabel.h"
#include "data/CMedarbejderData.h"
#include "data/CMedarbejdereExtraData.h"
#include "data/CMedarbejdereExtraTabel.h"
#include "data/CMedarbejdereTabel.h"
#include "data/ui/CDatoVaelger.h"
#include "data/ui/CFeltKontrol.h"
#include "employees/CLoenRegler.h"
#include "employees/ui/CBesked.h"
#include "employees/ui/CLoenDlg.h"
#include "employees/ui/CStamdata.h"
#include "employees/ui/CeIndkomst.h"
#include "employees/ui/FerieHandlinger.h"
#include "holiday/ui/CFerieDialoger.h"
#include "holiday/ui/CFerietillaegDlg.h"
#include "platform/Clock.h"

#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/combobox.h>
#include <wx/combo.h>
#include <wx/radiobut.h>
#include <wx/textctrl.h>

/// Answers the leaving-allowance introduction with one of its two buttons.
template <>
class wxExpectModal<CFratraedelseFerieDlg> : public wxExpectModalBase<CFratraedelseFerieDlg>
{
public:
    // The id becomes the dialog's result: wxID_OK acts as "Næste >>" and wxID_CANCEL as Afbryd.
    explicit wxExpectModal(int id) : m_id(id) {}

protected:
    int OnInvoked(CFratraedelseFerieDlg* dlg) const override
    {
        auto* naeste = dlg->FindWindow(wxID_OK);
        // Checked whichever button is answered. The null test comes first so that GetLabel is not
        // called on a missing button, and EXPECT is used because ASSERT cannot stand in a function
        // that returns a value.
        EXPECT_TRUE(naeste != nullptr && naeste->GetLabel().utf8_string() == "&Næste >>");
        return m_id;
    }

private:
    int m_id;
};

namespace
{

using platform::CDateTime;

class StamdataPageTest : public SheetFixture
{
protected:
    void SetUp() override
    {
        SheetFixture::SetUp();
        MakeSheet(false);
        m_record.se_nr = "12345678";
        m_record.cpr_nr = "0101801235";
        m_record.nyeste = true;
        m_record.startdato = CDateTime(2024, 3, 1);
        m_record.slutdato = CDateTime(2024, 3, 31);
        m_record.dispdato = CDateTime(2024, 3, 28);
        // Runs last, so the extra data is filled from a record that already has its numbers and
        // dates.
        m_extra.SetFromMedarbejder(m_record);
    }
    void TearDown() override
    {
        // The clock is set for the whole program, so a time fixed by one test would otherwise
        // carry over into the next.
        platform::clock::Reset();
        SheetFixture::TearDown();
    }

    // Gives null for a missing id or another control type, and callers use the result unchecked.
    template <class T>
    T* Ctrl(wxWindow* page, int id)
    {
        return dynamic_cast<T*>(page->FindWindow(id));
    }

    // The first flag opens the pay page for editing and the second the master-data page. Later
    // changes to m_record reach the pages only through another Load.
    void Load() { m_sheet->LoadPages(m_record, m_extra, {true, true}); }

    CMedarbejderData m_record;
    CMedarbejdereExtraData m_extra;
};

TEST_F(StamdataPageTest, EveryPageWarnsOnEachEditAfterDispositionDateButNeverWhileFilling)
{
    // One day after the disposition date of 28 March, so every edit from here on is late.
    platform::clock::Set(CDateTime(2024, 3, 29, 9, 0, 0));
    m_app.GetSettings().bAdvarEfterDisp = true;
    m_record.navn = "Anna";
    m_record.besked = "Hej";
    m_record.dispdato = CDateTime(2024, 3, 28);
    m_app.GetCore().UnsavedChanges() = false;
    Load();
    // Filling sets text in many controls, and the flag still being false shows that none of it was
    // taken for an edit.
    EXPECT_FALSE(m_app.GetCore().UnsavedChanges());

    struct Edit
    {
        wxWindow* page;
        int id;
    };
    const Edit edits[] = {
        {m_sheet->GetStamdata(), CStamdata::ID_NAVN},
        {m_sheet->GetStamdata(), CStamdata::ID_REGNR},
        {m_sheet->GetBesked(), CBesked::ID_BESKED},
        {m_sheet->GetEIndkomst(), CeIndkomst::ID_PNUMMER},
        {m_sheet->GetEIndkomst(), CeIndkomst::ID_EGNE_TIMER},
    };
    for (const Edit& edit : edits)
    {
        SCOPED_TRACE(edit.id);
        // Cleared each turn, so the flag checked below was raised by this field and not by an
        // earlier one.
        m_app.GetCore().UnsavedChanges() = false;
        // Announced twice because the warning comes for each of the two edits, not once for the
        // field.
        m_messages.Expect("Den valgte ændring foretages efter periodens dispositionsdato!");
        m_messages.Expect("Den valgte ændring foretages efter periodens dispositionsdato!");
        Ctrl<wxTextCtrl>(edit.page, edit.id)->AppendText("1");
        Ctrl<wxTextCtrl>(edit.page, edit.id)->AppendText("2");
        EXPECT_TRUE(m_messages.AllShown());
        EXPECT_TRUE(m_app.GetCore().UnsavedChanges());
    }

    // Setting off: the edit counts, but nobody is warned.
    m_app.GetSettings().bAdvarEfterDisp = false;
    // The count is kept because the absence of a message can only be seen by comparing before and
    // after.
    const std::size_t shown = m_messages.Shown().size();
    Ctrl<wxTextCtrl>(m_sheet->GetStamdata(), CStamdata::ID_NAVN)->AppendText("3");
    EXPECT_EQ(m_messages.Shown().size(), shown);

    // A number from the statistics page arrives without the change step.
    m_app.GetSettings().bAdvarEfterDisp = true;
    m_app.GetCore().UnsavedChanges() = false;
    // The warning is on again and the clock is still late, yet no message comes. The number does
    // count as an unsaved change.
    m_sheet->GetEIndkomst()->SetPNummer("1000000001");
    EXPECT_EQ(m_sheet->GetEIndkomst()->GetPNummer(), "1000000001");
    EXPECT_TRUE(m_app.GetCore().UnsavedChanges());
    EXPECT_EQ(m_messages.Shown().size(), shown);
}

TEST_F(StamdataPageTest, CountryTinMailPasswordAndPostCodeOnThePage)
{
    m_record.landkode = "SE";
    m_extra.tin = "SE-99";
    Load();
    CStamdata* page = m_sheet->GetStamdata();
    auto* tin = Ctrl<wxTextCtrl>(page, CStamdata::ID_TIN);
    EXPECT_TRUE(tin->IsShown());
    EXPECT_TRUE(tin->IsEnabled());

    auto* land = Ctrl<wxComboBox>(page, CStamdata::ID_LAND);
    land->SetSelection(m_app.GetLandeListe().FindKode("DK"));
    wxCommandEvent choose(wxEVT_COMBOBOX, CStamdata::ID_LAND);
    // SetSelection sends no event of its own, so the page would not notice the new country without
    // this.
    land->GetEventHandler()->ProcessEvent(choose);
    EXPECT_FALSE(tin->IsShown());

    auto* format = Ctrl<wxChoice>(page, CStamdata::ID_MAILFORMAT);
    auto* kodeord = Ctrl<wxChoice>(page, CStamdata::ID_KODEORD);
    EXPECT_FALSE(kodeord->IsShown());
    // The fourth entry, index 3, brings up the password choice and is stored as mail format 4, one
    // higher than its index.
    format->SetSelection(3);
    wxCommandEvent chooseFormat(wxEVT_CHOICE, CStamdata::ID_MAILFORMAT);
    format->GetEventHandler()->ProcessEvent(chooseFormat);
    EXPECT_TRUE(kodeord->IsShown());
    // No event is needed here, since the choice is read when the page is saved. Entry 1 is stored
    // as "CPRNR6".
    kodeord->SetSelection(1);

    // Typing a known post code fills the town; an unknown one leaves it.
    auto* by = Ctrl<wxTextCtrl>(page, CStamdata::ID_BY);
    // Unlike a choice, SetValue on a text field does send its change event, so the town is looked
    // up at once.
    Ctrl<wxTextCtrl>(page, CStamdata::ID_POSTNR)->SetValue("8000");
    EXPECT_EQ(by->GetValue().utf8_string(), "Aarhus C");
    Ctrl<wxTextCtrl>(page, CStamdata::ID_POSTNR)->SetValue("0001");
    EXPECT_EQ(by->GetValue().utf8_string(), "Aarhus C");
    // Put back to the known code, because post code and town are saved together as one text.
    Ctrl<wxTextCtrl>(page, CStamdata::ID_POSTNR)->SetValue("8000");

    m_sheet->SavePages(m_record, m_extra);
    EXPECT_EQ(m_record.landkode, "DK");
    EXPECT_EQ(m_extra.mailFormat, 4);
    EXPECT_EQ(m_extra.mailKodeord, "CPRNR6");
    EXPECT_EQ(m_record.postnr_by, "8000 Aarhus C");
}

TEST_F(StamdataPageTest, TypedMasterDataIsStoredAndTheHostHearsOfNameAndNumber)
{
    CMedarbejdereTabel tabel(m_app.GetDatabase());
    // Stored and read back before loading, so the page starts from the record as the table holds
    // it.
    ASSERT_TRUE(tabel.Save(m_record, true));
    ASSERT_TRUE(tabel.ReadCurrent(m_record.se_nr, m_record.cpr_nr, m_record));
    Load();
    CStamdata* page = m_sheet->GetStamdata();
    auto* navn = Ctrl<wxTextCtrl>(page, CStamdata::ID_NAVN);
    auto* nr = Ctrl<wxTextCtrl>(page, CStamdata::ID_MEDARBNR);
    navn->SetValue(wxString::FromUTF8("Søren Ærø"));
    Ctrl<wxTextCtrl>(page, CStamdata::ID_ADRESSE1)->SetValue(wxString::FromUTF8("Åvej 1"));
    nr->SetValue("42");
    // The host is told when the field is left. One event serves both fields, as each handler is
    // called directly.
    wxFocusEvent lost(wxEVT_KILL_FOCUS);
    navn->GetEventHandler()->ProcessEvent(lost);
    nr->GetEventHandler()->ProcessEvent(lost);
    // The whole list is compared, so a second report of the same name would fail as well.
    EXPECT_EQ(m_host.names, std::vector<std::string>{"Søren Ærø"});
    EXPECT_EQ(m_host.numbers, std::vector<std::string>{"42"});

    // SavePages fills only the record; the Save that follows takes it to the table, and reading
    // into a fresh record proves it arrived.
    m_sheet->SavePages(m_record, m_extra);
    ASSERT_TRUE(tabel.Save(m_record, false));
    CMedarbejderData stored;
    ASSERT_TRUE(tabel.ReadCurrent(m_record.se_nr, m_record.cpr_nr, stored));
    EXPECT_EQ(stored.navn, "Søren Ærø");
    EXPECT_EQ(stored.adresse1, "Åvej 1");
    EXPECT_EQ(stored.medarbnr, "42");
}

TEST_F(StamdataPageTest, ControlCharactersAndNonDigitAccountsAreRefusedOnThePage)
{
    m_record.navn = "Søren";
    m_record.reg_nr = "0007";
    m_record.bankkonti = "0000098765";
    Load();
    CStamdata* page = m_sheet->GetStamdata();
    // The escape ends at the I, which is no hex digit. A letter from A to F in that place would be
    // read as part of the character code.
    Ctrl<wxTextCtrl>(page, CStamdata::ID_NAVN)->SetValue(wxString::FromUTF8("Bo\x01Ib"));
    Ctrl<wxTextCtrl>(page, CStamdata::ID_ADRESSE1)->SetValue(wxString::FromUTF8("Åvej 1"));
    // A tab is refused too, although it breaks no line.
    Ctrl<wxTextCtrl>(page, CStamdata::ID_ADRESSE2)->SetValue(wxString::FromUTF8("1.\ttv"));
    Ctrl<wxTextCtrl>(page, CStamdata::ID_KONTO)->SetValue("98,765");
    m_messages.Expect("Feltet \"Navn\" indeholder et linjeskift eller et andet styretegn");
    // Each field is named by its own label.
    m_messages.Expect("Feltet \"Adresse 2\" indeholder et linjeskift eller et andet styretegn");
    m_messages.Expect("Kontonummeret må højst have 10 cifre og intet andet.");
    // Each field is judged on its own: the refused name and account keep their loaded values,
    // while the valid first address line is stored in the same save.
    m_sheet->SavePages(m_record, m_extra);
    EXPECT_EQ(m_record.navn, "Søren");
    EXPECT_EQ(m_record.bankkonti, "0000098765");
    EXPECT_EQ(m_record.adresse1, "Åvej 1");
    EXPECT_TRUE(m_messages.AllShown());
}

TEST_F(StamdataPageTest, EIndkomstPageHidesTheWorkplaceBoxFromNovember2020)
{
    m_record.dispdato = CDateTime(2020, 12, 15);
    m_record.slutdato = CDateTime(2020, 12, 31);
    m_record.barbejdvaek = true;
    m_host.atpTimer = 160.33;
    Load();
    CeIndkomst* page = m_sheet->GetEIndkomst();
    EXPECT_FALSE(Ctrl<wxCheckBox>(page, CeIndkomst::ID_ARBEJDSSTED)->IsShown());
    EXPECT_FALSE(Ctrl<wxTextCtrl>(page, CeIndkomst::ID_FERIE_VAERDI)->IsShown());
    m_sheet->SetActivePage(CDataPropertySheet::kEIndkomst);
    // The hours come from the host, not the record, and are shown with a decimal comma.
    EXPECT_EQ(Ctrl<wxTextCtrl>(page, CeIndkomst::ID_ATP_TIMER)->GetValue(), "160,33");

    // Changed behind the page after loading. The save writes true back, so the hidden box still
    // carries the value it was loaded with.
    m_record.barbejdvaek = false;
    m_sheet->SavePages(m_record, m_extra);
    EXPECT_TRUE(m_record.barbejdvaek);
}

TEST_F(StamdataPageTest, LeavingAllowanceNeedsALeavingDateFirst)
{
    // Form 0 is salaried and enables the button. No leaving date is set, so the click ends in the
    // message before the host is asked to store.
    m_record.afloen_form = 0;
    Load();
    wxWindow* button = m_sheet->GetStamdata()->FindWindow(CStamdata::ID_FRATRAEDELSE);
    EXPECT_TRUE(button->IsEnabled());
    m_messages.Expect("Udfyld først ophørsdatoen for den fratrædende funktionær.");
    wxCommandEvent click(wxEVT_BUTTON, CStamdata::ID_FRATRAEDELSE);
    button->GetEventHandler()->ProcessEvent(click);
    EXPECT_TRUE(m_messages.AllShown());
    EXPECT_EQ(m_host.saves, 0);

    // Hourly pay disables the button. The pointer is still good, because Load refills the same
    // page.
    m_record.afloen_form = 1;
    Load();
    EXPECT_FALSE(button->IsEnabled());
}

TEST_F(StamdataPageTest, ResignationIntroductionGoesOnOnlyWithNext)
{
    m_record.afloen_form = 0;
    // With a leaving date in place the click gets past the check and reaches the introduction.
    m_record.ophoerdato = CDateTime(2024, 3, 31);
    Load();
    wxWindow* button = m_sheet->GetStamdata()->FindWindow(CStamdata::ID_FRATRAEDELSE);
    wxCommandEvent click(wxEVT_BUTTON, CStamdata::ID_FRATRAEDELSE);

    // Afbryd ends it there: nothing is stored and no calculation dialog follows.
    wxTEST_DIALOG(button->GetEventHandler()->ProcessEvent(click),
                  wxExpectModal<CFratraedelseFerieDlg>(wxID_CANCEL));
    EXPECT_EQ(m_host.saves, 0);

    // "Næste >>" stores the sheet and goes on to the holiday-allowance dialog.
    wxTEST_DIALOG(button->GetEventHandler()->ProcessEvent(click),
                  wxExpectModal<CFratraedelseFerieDlg>(wxID_OK),
                  wxExpectDismissableModal<CFerietillaegDlg>(wxID_CANCEL));
    // The host's count runs through the whole test: 0 after Afbryd, 1 after this store, and 3
    // after the two below.
    EXPECT_EQ(m_host.saves, 1);

    // A store that does not go through (refused or failed, told by the view) stops it
    // there: the run never takes values the user was told were not stored.
    for (const lagring::Udfald udfald : {lagring::Udfald::Afvist, lagring::Udfald::Fejlet})
    {
        m_host.gemt = udfald;
        // Only the introduction is announced, so a calculation dialog after a failed store would
        // fail the test.
        wxTEST_DIALOG(button->GetEventHandler()->ProcessEvent(click),
                      wxExpectModal<CFratraedelseFerieDlg>(wxID_OK));
    }
    // The host counts the call before it returns its outcome, so the refused and the failed store
    // are both included.
    EXPECT_EQ(m_host.saves, 3);
}

TEST_F(StamdataPageTest, AResignationStepThatIsNotInstalledStopsTheProgramNamingIt)
{
    m_record.afloen_form = 0;
    m_record.ophoerdato = CDateTime(2024, 3, 31);
    Load();
    wxWindow* button = m_sheet->GetStamdata()->FindWindow(CStamdata::ID_FRATRAEDELSE);
    wxCommandEvent click(wxEVT_BUTTON, CStamdata::ID_FRATRAEDELSE);

    // Without the introduction installed the button must not pass for a cancelled one.
    feriehandlinger::Handlinger& handlinger = feriehandlinger::Installed();
    // Installed gives a reference to the shared set of steps, so the intro has to be put back or
    // later tests would run without it.
    const auto intro = handlinger.intro;
    handlinger.intro = nullptr;
    // The click runs in a child process. This process lives on with the step still removed, which
    // is why it is restored afterwards.
    EXPECT_DEATH(button->GetEventHandler()->ProcessEvent(click),
                 "Programfejl: ikke installeret: feriehandlinger::intro");
    handlinger.intro = intro;
    EXPECT_EQ(m_host.saves, 0);
}

} // namespace

namespace
{

TEST_F(StamdataPageTest, AnImpossibleDateOrAnEmptyNameIsRefusedAndNothingIsLost)
{
    m_record.navn = "Anna";
    m_record.ansatdato = CDateTime(2020, 1, 15);
    Load();
    CStamdata* page = m_sheet->GetStamdata();
    auto* picker = Ctrl<CDatoVaelger>(page, CStamdata::ID_ANSAT_PICKER);
    // The typed text belongs to the combo inside the picker, its first child; the picker itself is
    // asked whether the date is valid.
    auto* combo = dynamic_cast<wxComboCtrl*>(picker->GetChildren()[0]);
    ASSERT_NE(combo, nullptr);
    combo->SetValue("31-02-2026");
    EXPECT_TRUE(picker->HarUgyldigDato());
    m_messages.Expect("Ansættelsesdato: \"31-02-2026\" er ikke en gyldig dato.");
    EXPECT_FALSE(feltkontrol::KontrollerFelter(page));
    EXPECT_TRUE(m_messages.AllShown());
    // Saving in spite of the refusal must keep the loaded date of 15 January 2020, neither
    // clearing it nor moving it to a nearby day.
    m_sheet->SavePages(m_record, m_extra);
    EXPECT_EQ(m_record.ansatdato, CDateTime(2020, 1, 15));

    // Day and month may be typed without leading zeros, and this date is stored even though the
    // name beside it is refused. A name of spaces alone counts as empty.
    combo->SetValue("1-3-2026");
    Ctrl<wxTextCtrl>(page, CStamdata::ID_NAVN)->SetValue("  ");
    m_messages.Expect("Medarbejderen skal have et navn.");
    EXPECT_FALSE(feltkontrol::KontrollerFelter(page));
    m_sheet->SavePages(m_record, m_extra);
    EXPECT_EQ(m_record.navn, "Anna");
    EXPECT_EQ(m_record.ansatdato, CDateTime(2026, 3, 1));
}

TEST_F(StamdataPageTest, APlainDateFieldKeepsTheStoredDateForTextThatIsNoDate)
{
    CSettingsExtraTabel(m_app.GetDatabase()).SetValue(CSettingsExtraTabel::kNoDatePicker, "1");
    // SetUp built the sheet before the setting was stored, so it is built again to get plain date
    // fields. The pointer is cleared so that TearDown cannot destroy the old frame twice if the
    // new one is never made.
    m_sheetFrame->Destroy();
    m_sheetFrame = nullptr;
    MakeSheet(false);
    m_record.navn = "Anna";
    m_record.ophoerdato = CDateTime(2026, 6, 30);
    Load();
    CStamdata* page = m_sheet->GetStamdata();
    auto* ophoer = Ctrl<wxTextCtrl>(page, CStamdata::ID_OPHOER_TEKST);
    ASSERT_TRUE(ophoer->IsShown());
    ophoer->SetValue("32-12-2026");
    m_messages.Expect("Ophørsdato: \"32-12-2026\" er ikke en gyldig dato.");
    EXPECT_FALSE(feltkontrol::KontrollerFelter(page));
    m_sheet->SavePages(m_record, m_extra);
    EXPECT_EQ(m_record.ophoerdato, CDateTime(2026, 6, 30));
    // An empty field is a real answer, unlike text that is no date: it clears the stored date,
    // which then reads as 0.0.
    ophoer->SetValue("");
    m_sheet->SavePages(m_record, m_extra);
    EXPECT_EQ(m_record.ophoerdato.GetOleDate(), 0.0);
}

TEST_F(StamdataPageTest, ThePayTypeProposesThePayPagesChoices)
{
    m_record.afloen_form = 0;
    m_record.afloen_periode = 0;
    m_record.atp_aud_timer = 160.33;
    Load();
    CStamdata* page = m_sheet->GetStamdata();
    // Selects and then sends the event, since the proposals for the pay page are made in the
    // handler.
    const auto choose = [&](int id, int entry) {
        Ctrl<wxChoice>(page, id)->SetSelection(entry);
        wxCommandEvent event(wxEVT_CHOICE, id);
        Ctrl<wxChoice>(page, id)->GetEventHandler()->ProcessEvent(event);
    };
    CLoenDlg* loen = m_sheet->GetLoen();
    // Hourly: holiday pay of the hours and ATP of the summed hours.
    choose(CStamdata::ID_AFLOEN_FORM, 1);
    EXPECT_TRUE(Ctrl<wxCheckBox>(loen, CLoenRegler::ID_FERIE_TIME)->GetValue());
    EXPECT_TRUE(Ctrl<wxRadioButton>(loen, CLoenDlg::ID_BRUGTIMER)->GetValue());
    // Salaried every fourteen days: the full-time hours of fourteen days.
    choose(CStamdata::ID_AFLOEN_FORM, 0);
    // Announced only now, because choosing the pay form shows no such message; changing the period
    // does.
    m_messages.Expect("Under Skattekort-fanebladet benyttes nu et 14-dages fradrag");
    choose(CStamdata::ID_AFLOEN_PERIODE, 1);
    EXPECT_FALSE(Ctrl<wxRadioButton>(loen, CLoenDlg::ID_BRUGTIMER)->GetValue());
    // Fourteen days come to 74 hours, two weeks of 37, in place of the 160.33 loaded.
    EXPECT_EQ(Ctrl<wxTextCtrl>(loen, CLoenDlg::ID_ATP_EGNE)->GetValue(), "74");
    m_sheet->SavePages(m_record, m_extra);
    EXPECT_DOUBLE_EQ(m_record.atp_aud_timer, 74);
    // Set by the hourly choice and still true after going back to salaried, so that step does not
    // withdraw it.
    EXPECT_TRUE(m_record.ferie_af_time);
}

TEST_F(StamdataPageTest, BeforeTheFirstPeriodThePayTypesChoicesAreStoredToo)
{
    // No period yet: the pay page cannot be edited, the master-data page can.
    m_record.afloen_form = 0;
    m_record.afloen_periode = 0;
    m_record.atp_aud_timer = 160.33;
    // The false locks the pay page, yet the choice made below on the master-data page must still
    // set its controls.
    m_sheet->LoadPages(m_record, m_extra, {false, true});
    CStamdata* page = m_sheet->GetStamdata();
    auto* form = Ctrl<wxChoice>(page, CStamdata::ID_AFLOEN_FORM);
    form->SetSelection(1);
    wxCommandEvent event(wxEVT_CHOICE, CStamdata::ID_AFLOEN_FORM);
    form->GetEventHandler()->ProcessEvent(event);
    CLoenDlg* loen = m_sheet->GetLoen();
    EXPECT_TRUE(Ctrl<wxRadioButton>(loen, CLoenDlg::ID_BRUGTIMER)->GetValue());
    EXPECT_FALSE(Ctrl<wxTextCtrl>(loen, CLoenDlg::ID_ATP_EGNE)->IsEnabled());
    // The locked pay page has to be saved as well, or the proposed hours and holiday choices would
    // show on screen without reaching the record.
    m_sheet->SavePages(m_record, m_extra);
    EXPECT_EQ(m_record.afloen_form, 1);
    EXPECT_TRUE(m_record.brugtimer);
    EXPECT_TRUE(m_record.ferie_af_time);
}

} // namespace
