#include "ui/WxTesting.h"
#include "ui/Brugerhaendelser.h"

#include "../../app/ui/AppFixture.h"

#include "statistics/ui/CStatEditForm.h"
#include "statistics/ui/CStatistikListeDlg.h"
#include "statistics/CStatTabeller.h"

#include "data/ui/CDatoVaelger.h"

#include "data/CLoenDoc.h"
#include "data/CMedarbejderData.h"
#include "data/CMedarbejdereTabel.h"
#include "data/CSettingsExtraTabel.h"

#include "platform/Clock.h"
#include "platform/db/Aendring.h"
#include "platform/db/StepFailure.h"

#include <memory>

#include <sqlite3.h>

#include <wx/choice.h>
#include <wx/listbox.h>
#include <wx/textctrl.h>

using platform::CDateTime;

/// The runs dialog shown again lists the run and is closed.
template <>
class wxExpectModal<CStatistikListeDlg> : public wxExpectModalBase<CStatistikListeDlg>
{
protected:
    int OnInvoked(CStatistikListeDlg* dlg) const override
    {
        EXPECT_EQ(dlg->RunTexts(), std::vector<std::string>{"Struktur-statistik 2024"});
        return wxID_OK;
    }
};

namespace
{

class StatistikDialogerTest : public AppFixture
{
protected:
    void SetUp() override
    {
        AppFixture::SetUp();
        platform::clock::Set(CDateTime(2025, 3, 5));
        AddCompany(kSe, "Bager");
        m_app.GetActiveDoc()->SetSeNr(kSe);
        CMedarbejdereTabel tabel(m_app.GetDatabase());
        for (int month = 1; month <= 12; ++month)
        {
            CMedarbejderData m;
            m.se_nr = kSe;
            m.cpr_nr = "0101801235";
            m.navn = "Anna";
            m.nyeste = month == 12;
            m.startdato = CDateTime(2024, month, 1);
            m.slutdato = CDateTime(2024, month, CDateTime::DaysInMonth(2024, month));
            m.dispdato = m.slutdato;
            ASSERT_TRUE(tabel.Save(m, true));
        }
    }
    void TearDown() override
    {
        platform::clock::Reset();
        AppFixture::TearDown();
    }

    /// The runs dialog, whose Rediger opens the edit form.
    std::unique_ptr<CStatistikListeDlg> ListeDlg()
    {
        return std::make_unique<CStatistikListeDlg>(m_app.GetDatabase(), kSe, false,
                                                    [this](int statid) {
                                                        m_app.GetActiveDoc()->SetViewParameter(
                                                            statid);
                                                        m_app.CreateView(20);
                                                    });
    }

    /// A new run made in dlg and opened in the edit form.
    CStatEditForm* NyKoersel(CStatistikListeDlg& dlg)
    {
        dlg.OnNy();
        dlg.OnRediger();
        return dynamic_cast<CStatEditForm*>(m_app.IsViewOpen(20));
    }

    /// Retur on the form: the main menu comes back, and with it the runs dialog.
    void Retur(CStatEditForm* form)
    {
        wxTEST_DIALOG(
            {
                form->OnRetur();
                Pump();
            },
            wxExpectModal<CStatistikListeDlg>());
        Pump();
    }

    std::size_t StatrecRows()
    {
        return CStatrecTabel(m_app.GetDatabase()).ReadAll("select * from %s", {}).size();
    }

    static constexpr const char* kSe = "11111111";
};

TEST_F(StatistikDialogerTest, NewRunEditFormCorrectionAndReturn)
{
    CStatistikListeDlg dlg(m_app.GetDatabase(), kSe, false, [this](int statid) {
        m_app.GetActiveDoc()->SetViewParameter(statid);
        m_app.CreateView(20);
    });
    EXPECT_TRUE(dlg.RunTexts().empty());
    EXPECT_FALSE(dlg.Control(CStatistikListeDlg::ID_REDIGER)->IsEnabled());
    dlg.OnNy();
    EXPECT_EQ(dlg.RunTexts(), std::vector<std::string>{"Struktur-statistik 2024"});
    EXPECT_TRUE(dlg.Control(CStatistikListeDlg::ID_REDIGER)->IsEnabled());
    dlg.SetKonjunktur(true);
    EXPECT_EQ(dlg.RunTexts(), std::vector<std::string>{"Konjunktur-statistik 2024 1. kvartal"});
    dlg.SetKonjunktur(false);

    dlg.OnRediger();
    auto* form = dynamic_cast<CStatEditForm*>(m_app.IsViewOpen(20));
    ASSERT_NE(form, nullptr);
    auto* korrektion = static_cast<wxTextCtrl*>(form->Control(CStatEditForm::ID_KORREKTION));
    korrektion->ChangeValue("125,50");
    form->OnKillFocusKorrektion();
    EXPECT_EQ(static_cast<wxTextCtrl*>(form->Control(CStatEditForm::ID_IALT))->GetValue(),
              "125,50");
    static_cast<wxListBox*>(form->Control(CStatEditForm::ID_FELTER))->SetSelection(3);
    form->OnSelField();
    EXPECT_EQ(StatrecRows(), 1u);

    // The main menu comes back, and with it the runs dialog.
    Retur(form);
    EXPECT_EQ(m_app.IsViewOpen(20), nullptr);
    EXPECT_EQ(StatrecRows(), 1u);
}

TEST_F(StatistikDialogerTest, TypedDatesOfTheEditFormAreStoredOnlyWhenTheFieldTakesThem)
{
    CSettingsExtraTabel(m_app.GetDatabase()).SetValue(CSettingsExtraTabel::kNoDatePicker, "1");
    CStatistikListeDlg dlg(m_app.GetDatabase(), kSe, false, [this](int statid) {
        m_app.GetActiveDoc()->SetViewParameter(statid);
        m_app.CreateView(20);
    });
    dlg.OnNy();
    dlg.OnRediger();
    auto* form = dynamic_cast<CStatEditForm*>(m_app.IsViewOpen(20));
    ASSERT_NE(form, nullptr);
    auto* start = static_cast<wxTextCtrl*>(form->Control(CStatEditForm::ID_START_TEKST));
    ASSERT_TRUE(start->IsShown());
    const CDateTime foer = form->Edit()->Spell().start;
    for (const char* typed : {"1-2-126", "31-02-2024", "1-2", "1-1-0234", "01-02-24abc"})
    {
        SCOPED_TRACE(typed);
        start->ChangeValue(typed);
        (void)form->Store(lagring::Lukning::Tvungen);
        EXPECT_EQ(form->Edit()->Spell().start, foer);
    }
    start->ChangeValue("01-02-2024");
    (void)form->Store(lagring::Lukning::Tvungen);
    EXPECT_EQ(form->Edit()->Spell().start, CDateTime(2024, 2, 1));
    // A field left blank has no date.
    start->ChangeValue("");
    (void)form->Store(lagring::Lukning::Tvungen);
    EXPECT_EQ(form->Edit()->Spell().start.GetOleDate(), 0.0);
    Retur(form);
}

} // namespace

namespace
{

TEST_F(StatistikDialogerTest, ARefusedDateThenReturKeepsTheFormSaysSoOnceAndStoresNothing)
{
    auto dlg = ListeDlg();
    CStatEditForm* form = NyKoersel(*dlg);
    ASSERT_NE(form, nullptr);
    auto* start = dynamic_cast<CDatoVaelger*>(form->Control(CStatEditForm::ID_START));
    ASSERT_NE(start, nullptr);
    const CDateTime foer = form->Edit()->Spell().start;
    const auto gemt = [this] {
        return CStatcprTabel(m_app.GetDatabase())
            .ReadAll("select * from %s", {})
            .front()
            .start.GetOleDate();
    };
    const double gemtFoer = gemt();

    // Retur at once, before the check the field queued as it was left has run: one
    // message, the form stays, nothing is stored.
    {
        testsupport::CScriptedMessages beskeder;
        beskeder.Expect("Startdato");
        SkrivDatoOgForlad(start, "1-1-0234");
        form->OnRetur();
        Pump();
        Pump();
        EXPECT_TRUE(beskeder.AllShown());
        EXPECT_EQ(beskeder.Shown().size(), 1u);
        ASSERT_EQ(m_app.IsViewOpen(20), form);
        EXPECT_EQ(form->Edit()->Spell().start, foer);
        EXPECT_EQ(gemt(), gemtFoer);
    }
    // The tab's close box does the same.
    {
        testsupport::CScriptedMessages beskeder;
        beskeder.Expect("Startdato");
        EXPECT_FALSE(m_app.CloseView(20));
        Pump();
        EXPECT_EQ(beskeder.Shown().size(), 1u);
        ASSERT_EQ(m_app.IsViewOpen(20), form);
        EXPECT_EQ(gemt(), gemtFoer);
    }
    // The form closes while its message is shown (the program ends): the message's end
    // reaches no field of it.
    {
        testsupport::CScriptedMessages beskeder;
        wxWindow* frame = form->GetParent();
        beskeder.Expect("Startdato", platform::ui::Answer::Ok, [frame] {
            frame->Close(true);
            PumpEvents();
        });
        form->OnRetur();
        Pump();
        EXPECT_TRUE(beskeder.AllShown());
        EXPECT_EQ(m_app.IsViewOpen(20), nullptr);
        EXPECT_EQ(gemt(), gemtFoer);
    }
}

TEST_F(StatistikDialogerTest, ACheckQueuedByALeftFieldNeverReachesAClosedForm)
{
    auto dlg = ListeDlg();
    CStatEditForm* form = NyKoersel(*dlg);
    ASSERT_NE(form, nullptr);
    testsupport::CScriptedMessages beskeder;
    SkrivDatoOgForlad(dynamic_cast<CDatoVaelger*>(form->Control(CStatEditForm::ID_START)),
                  "1-1-0234");
    // The program closes the tab before the queued check runs.
    form->GetParent()->Close(true);
    Pump();
    Pump();
    EXPECT_TRUE(beskeder.Shown().empty());
    EXPECT_EQ(m_app.IsViewOpen(20), nullptr);
}

// A store shows the run as stored: a remark another workstation stored while the run was
// shown shows after the store, and the next store, of another field, keeps it.
TEST_F(StatistikDialogerTest, AStoreShowsTheRunAsStoredAndTheNextKeepsWhatAnotherStored)
{
    CStatistikListeDlg dlg(m_app.GetDatabase(), kSe, false, [](int) {});
    dlg.OnNy();
    {
        CLoenDatabase anden;
        anden.Open(m_app.GetDatabase()->GetName(), false, "");
        const platform::db::CAendring aendring("den anden arbejdsstation",
                                               platform::db::kUdenSkaerm);
        anden.GetDatabase().Execute("update Statinfo set bemaerk = 'Fra B'");
        anden.CloseAll();
    }
    auto* modtager = static_cast<wxChoice*>(dlg.Control(CStatistikListeDlg::ID_MODTAGER));
    auto* bemaerk = static_cast<wxTextCtrl*>(dlg.Control(CStatistikListeDlg::ID_BEMAERK));
    const auto gemt = [&] { return CStatinfoTabel(m_app.GetDatabase()).ReadBySeNr(kSe).at(0); };
    // "Dan statistik" stores the run first; the file is then refused for want of data.
    modtager->SetSelection(2);
    m_messages.Expect("Anna mangler statistikoplysninger");
    dlg.OnDanStatistik();
    EXPECT_TRUE(m_messages.AllShown());
    EXPECT_EQ(bemaerk->GetValue().utf8_string(), "Fra B");
    EXPECT_EQ(gemt().modtager, 2);
    // Choosing the run again stores the next change over the run as the other stored it.
    modtager->SetSelection(3);
    dlg.SelectRun(0);
    EXPECT_EQ(gemt().modtager, 3);
    EXPECT_EQ(gemt().bemaerk, "Fra B");
}

TEST_F(StatistikDialogerTest, MissingStatisticsDataIsToldBeforeAnyFileNameIsAsked)
{
    CStatistikListeDlg dlg(m_app.GetDatabase(), kSe, false, [](int) {});
    dlg.OnNy();
    // Anna has no statistics page filled in: the run is refused before any save dialog
    // opens (one would wait for the user, and the test would not end).
    m_messages.Expect("Anna mangler statistikoplysninger");
    dlg.OnDanStatistik();
    EXPECT_TRUE(m_messages.AllShown());
}

} // namespace

namespace
{

/// Chooses item index of a list or choice the way a user's click does: the selection
/// moves, then the control sends its event.
void Vaelg(wxControlWithItems* control, int index, wxEventType type)
{
    control->SetSelection(index);
    wxCommandEvent event(type, control->GetId());
    event.SetEventObject(control);
    event.SetInt(index);
    control->GetEventHandler()->ProcessEvent(event);
}

TEST_F(StatistikDialogerTest, ACorrectionOrSpellDataThatCannotBeWrittenIsToldAndKeptAsTyped)
{
    auto dlg = ListeDlg();
    CStatEditForm* form = NyKoersel(*dlg);
    ASSERT_NE(form, nullptr);
    auto* felter = static_cast<wxListBox*>(form->Control(CStatEditForm::ID_FELTER));
    auto* korrektion = static_cast<wxTextCtrl*>(form->Control(CStatEditForm::ID_KORREKTION));
    auto* aflform = static_cast<wxChoice*>(form->Control(CStatEditForm::ID_AFLFORM));
    const std::string fuld = "\n\nDisken med databasen er fuld";

    // The disk is full as the correction is stored on leaving its field: told with the
    // cause, the field and the typed value stay, and no row is written.
    ASSERT_EQ(felter->GetSelection(), 0);
    korrektion->ChangeValue("125,50");
    LeaveField(korrektion);
    {
        platform::db::CPlannedStepFailure disk({"insert", "", SQLITE_FULL});
        m_messages.Expect(CStatEdit::kKorrektionIkkeGemt + fuld);
        Vaelg(felter, 3, wxEVT_LISTBOX);
        EXPECT_TRUE(m_messages.AllShown());
    }
    EXPECT_EQ(felter->GetSelection(), 0);
    EXPECT_EQ(korrektion->GetValue(), "125,50");
    EXPECT_EQ(StatrecRows(), 0u);
    // With room again the same move stores it.
    Vaelg(felter, 3, wxEVT_LISTBOX);
    EXPECT_EQ(felter->GetSelection(), 3);
    EXPECT_EQ(StatrecRows(), 1u);

    // The salary form is stored as the form closes; the disk is full: told, the form stays
    // with the choice shown, and the stored spell is as it was.
    const int gemtAflform = form->Edit()->Spell().aflform;
    const int valgt = aflform->GetSelection() == 0 ? 2 : 0;
    Vaelg(aflform, valgt, wxEVT_CHOICE);
    {
        platform::db::CPlannedStepFailure disk({"update", "", SQLITE_FULL});
        m_messages.Expect(CStatEdit::kSpellIkkeGemt + fuld);
        form->OnRetur();
        Pump();
        EXPECT_TRUE(m_messages.AllShown());
    }
    ASSERT_EQ(m_app.IsViewOpen(20), form);
    EXPECT_EQ(aflform->GetSelection(), valgt);
    EXPECT_EQ(CStatcprTabel(m_app.GetDatabase()).ReadAll("select * from %s", {}).front().aflform,
              gemtAflform);
    Retur(form);
    EXPECT_EQ(m_app.IsViewOpen(20), nullptr);
    EXPECT_EQ(CStatcprTabel(m_app.GetDatabase()).ReadAll("select * from %s", {}).front().aflform,
              CStatEdit::Aflformer()[valgt].first);
}

TEST_F(StatistikDialogerTest, ACorrectionAfterAFailedReadOfTheStoredOnesIsNotASecondRow)
{
    auto dlg = ListeDlg();
    CStatEditForm* form = NyKoersel(*dlg);
    ASSERT_NE(form, nullptr);
    auto* felter = static_cast<wxListBox*>(form->Control(CStatEditForm::ID_FELTER));
    auto* korrektion = static_cast<wxTextCtrl*>(form->Control(CStatEditForm::ID_KORREKTION));
    korrektion->ChangeValue("125,50");
    Vaelg(felter, 3, wxEVT_LISTBOX);
    ASSERT_EQ(StatrecRows(), 1u);

    // The stored corrections cannot be read as the spell is shown again, nor when the next
    // correction of the same field is stored: told, nothing is written.
    {
        platform::db::CPlannedStepFailure fejl({"from Statrec", "", SQLITE_IOERR});
        m_messages.Expect("Tabellen Statrec kunne ikke");
        form->OnSelEmployee();
        EXPECT_TRUE(m_messages.AllShown());
        Vaelg(felter, 0, wxEVT_LISTBOX);
        korrektion->ChangeValue("200,00");
        m_messages.Expect("Tabellen Statrec kunne ikke");
        m_messages.Expect(std::string(CStatEdit::kKorrektionIkkeGemt)
                          + "\n\nPeriodens gemte værdier kunne ikke læses fra databasen. "
                            "Disken med databasen meldte en fejl.");
        Vaelg(felter, 3, wxEVT_LISTBOX);
        EXPECT_TRUE(m_messages.AllShown());
        EXPECT_EQ(felter->GetSelection(), 0);
        EXPECT_EQ(korrektion->GetValue(), "200,00");
    }
    // Read again, the correction goes to the field's one row.
    Vaelg(felter, 3, wxEVT_LISTBOX);
    const std::vector<CStatrecData> rows =
        CStatrecTabel(m_app.GetDatabase()).ReadAll("select * from %s", {});
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_DOUBLE_EQ(rows.front().korr, 200.0);
}

} // namespace
