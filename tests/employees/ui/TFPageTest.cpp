/*
 * Runs the additions and deductions page, the counter page and their dialogs against real tables.
 * The usual path is to write rows straight to a table, load them into a page with LoadFromRecord,
 * drive the controls or call the handlers, and then compare the edited line, the list and the
 * stored rows. Rows must be written before the load, and each message must be expected before the
 * call that shows it. Several tests make a statement fail or let a second connection write, to
 * check that screen and table still agree afterwards.
 */
#include "ui/WxTesting.h"

#include "employees/ui/SheetFixture.h"

#include "data/CMedarbejderData.h"
#include "data/CMedarbejdereExtraData.h"
#include "employees/CSkattekortTabel.h"
#include "employees/CTFLinjeListe.h"
#include "employees/CTaelTabel.h"
#include "employees/CTaellevaerkTabel.h"
#include "employees/CTillaegFradragTabel.h"
#include "employees/ui/CSkattekort.h"
#include "employees/CTFTekstListe.h"
#include "employees/CTfStockTabel.h"
#include "employees/ui/CForuddefTFDlg.h"
#include "employees/ui/CGenbrugTFDlg.h"
#include "employees/ui/CTFDlg.h"
#include "employees/ui/CTaellevaerk.h"
#include "employees/ui/CTaellevaerkDefDlg.h"

#include "platform/db/Aendring.h"
#include "platform/db/StepFailure.h"

#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/listbox.h>
#include <wx/listctrl.h>
#include <wx/radiobut.h>
#include <wx/textctrl.h>

#include <sqlite3.h>

#include <memory>

namespace
{

using platform::CDateTime;
constexpr const char* kSe = "12345678";
constexpr const char* kCpr = "0101801235";

// m_record is filled in memory and handed to the pages; SetUp writes no row for it. Its company,
// employee and end date are what the line and counter rows are looked up by, so rows written by a
// test must use the same values.
class TFPageTest : public SheetFixture
{
protected:
    void SetUp() override
    {
        SheetFixture::SetUp();
        MakeSheet(false);
        // The page belongs to the sheet, so it can be fetched only after MakeSheet and is not
        // deleted here.
        m_page = m_sheet->GetTF();
        m_record.se_nr = kSe;
        m_record.cpr_nr = kCpr;
        m_record.nyeste = true;
        m_record.startdato = CDateTime(2024, 3, 1);
        m_record.slutdato = CDateTime(2024, 3, 31);
        m_record.dispdato = CDateTime(2024, 3, 28);
        m_record.indkomsttype = 0;
    }

    // Writes a line to the table without going through the page, so the page shows it only after
    // the next LoadFromRecord. The period is that of m_record, otherwise the load would not find
    // the line.
    void Store(int kode, const std::string& text)
    {
        CTillaegFradragData line;
        line.InitForPeriod(kSe, kCpr, m_record.startdato, m_record.slutdato, false, false, false,
                           false, false);
        line.kode = kode;
        line.text = text;
        ASSERT_TRUE(CTillaegFradragTabel(m_app.GetDatabase()).WriteRow(line, true));
    }

    wxTextCtrl* Edit(int id) { return dynamic_cast<wxTextCtrl*>(m_page->FindWindow(id)); }
    wxCheckBox* Box(int id) { return dynamic_cast<wxCheckBox*>(m_page->FindWindow(id)); }
    wxListBox* Liste() { return dynamic_cast<wxListBox*>(m_page->FindWindow(CTFDlg::ID_LISTE)); }
    // Setting a value in code does not move the focus, so the event is sent by hand to run what
    // the page does when the user leaves the field, such as working out the amount.
    void Leave(int id)
    {
        wxFocusEvent lost(wxEVT_KILL_FOCUS, id);
        lost.SetEventObject(Edit(id));
        Edit(id)->GetEventHandler()->ProcessEvent(lost);
    }
    // wxCheckBox::SetValue sends no event. The box is therefore turned first and the event sent
    // afterwards with the new state, in the order a real click gives.
    void Click(int id)
    {
        wxCheckBox* box = Box(id);
        box->SetValue(!box->GetValue());
        wxCommandEvent event(wxEVT_CHECKBOX, id);
        event.SetEventObject(box);
        event.SetInt(box->GetValue());
        box->GetEventHandler()->ProcessEvent(event);
    }

    CTFDlg* m_page = nullptr;
    CMedarbejderData m_record;
};

TEST_F(TFPageTest, FlagBoxesFollowTheKindAndSickPayLocksTheLabourMarketBox)
{
    Store(1, "Løn");
    Store(3, "Efter");
    m_page->LoadFromRecord(m_record, true);
    ASSERT_EQ(Liste()->GetCount(), 2u);
    EXPECT_EQ(Liste()->GetString(0).utf8_string(), "Tillæg før skat:\tLøn");
    EXPECT_TRUE(Box(CTFDlg::ID_AMBI)->IsShown());
    EXPECT_TRUE(Box(CTFDlg::ID_AMBI)->IsEnabled());
    // Sick pay has to act on the box and on the line: the labour market box is disabled and
    // unticked, and bAmbi in the edited line is false too, so that the stored line agrees with the
    // screen.
    Click(CTFDlg::ID_SYGEDAGP);
    EXPECT_FALSE(Box(CTFDlg::ID_AMBI)->IsEnabled());
    EXPECT_FALSE(Box(CTFDlg::ID_AMBI)->GetValue());
    EXPECT_FALSE(m_page->GetEdited().bAmbi);

    m_page->SelectLine(1);
    // The line now selected has kode 3, for which all eight boxes are hidden; for the kode 1 line
    // before it the labour market box was shown.
    for (int id : {CTFDlg::ID_PENS, CTFDlg::ID_AMBI, CTFDlg::ID_SH, CTFDlg::ID_FERIE,
                   CTFDlg::ID_FRITVALG, CTFDlg::ID_SYGEDAGP, CTFDlg::ID_ATP,
                   CTFDlg::ID_FERIEBERETTIGET})
        EXPECT_FALSE(Box(id)->IsShown()) << id;
    // The first line's edits were written back when the selection moved.
    EXPECT_TRUE(m_page->GetListe()->GetAt(0).bSygedagp);

    // A changed text loses the colon of its entry.
    Edit(CTFDlg::ID_TEKST)->SetValue("Efter skat");
    EXPECT_EQ(Liste()->GetString(1).utf8_string(), "Tillæg efter skat\tEfter skat");
}

TEST_F(TFPageTest, AddInsertsAfterTheLastLineOfTheKindAndDeleteSelectsTheNewLast)
{
    Store(1, "a");
    Store(2, "b");
    Store(2, "c");
    Store(3, "d");
    m_page->LoadFromRecord(m_record, true);
    m_page->SelectLine(1);
    // The selected line "b" has kode 2, and the lines of that kind stand at 1 and 2. The new line
    // therefore goes in at 3 and pushes "d" to 4. It starts as a copy of the selected line, which
    // is why entry 3 also reads "b".
    m_page->OnAdd();
    EXPECT_EQ(m_page->GetSelectedIndex(), 3);
    ASSERT_EQ(Liste()->GetCount(), 5u);
    EXPECT_EQ(Liste()->GetString(3).utf8_string(), "Fradrag før skat\tb");
    // A negative id marks a line that has no row in the table yet; a stored line has a positive
    // one.
    EXPECT_EQ(m_page->GetListe()->GetAt(3).id, -2);

    // Index 4 is the last of five lines, so after the deletion the selection falls back to 3, the
    // new last line.
    m_page->SelectLine(4);
    m_page->OnDelete();
    EXPECT_EQ(m_page->GetSelectedIndex(), 3);
    m_page->OnDeleteAll();
    EXPECT_EQ(m_page->GetSelectedIndex(), -1);
    EXPECT_EQ(Liste()->GetCount(), 0u);
    // With no line left to copy from, a new line gets kode 1 with the pension and labour market
    // flags set.
    m_page->OnAdd();
    EXPECT_EQ(m_page->GetEdited().kode, 1);
    EXPECT_TRUE(m_page->GetEdited().bPens);
    EXPECT_TRUE(m_page->GetEdited().bAmbi);
}

TEST_F(TFPageTest, ALineAndATaxCardMadeOnTheSheetAreStored)
{
    // All the pages are loaded, not just this one, because the test also makes a tax card on its
    // own page.
    m_sheet->LoadPages(m_record, CMedarbejdereExtraData(), {true, true});
    m_page->OnAdd();
    Edit(CTFDlg::ID_TEKST)->SetValue(wxString::FromUTF8("Weekendtillæg"));
    Edit(CTFDlg::ID_ANTAL)->SetValue("8");
    Leave(CTFDlg::ID_ANTAL);
    Edit(CTFDlg::ID_SATS)->SetValue("125");
    Leave(CTFDlg::ID_SATS);
    // 8 × 125 = 1000, shown in Danish format. Both fields have been left by now, which the amount
    // depends on.
    EXPECT_EQ(Edit(CTFDlg::ID_BELOEB)->GetValue(), "1.000,00");
    // The callback answers in place of the date dialog, with true for accepted. It must be set
    // before OnNewCard, which asks for the date.
    m_sheet->GetSkattekort()->SetDatoDialog([](CDateTime& dato, const CDateTime&) {
        dato = CDateTime(2024, 1, 1);
        return true;
    });
    m_sheet->GetSkattekort()->OnNewCard();
    EXPECT_TRUE(*Kontekst().unsavedChanges);
    EXPECT_EQ(m_sheet->GetAtpTimer(), 0.0);

    // The order matters: the line being edited goes into the list first, SaveLines then writes the
    // list, and SavePages stores the rest, including the tax card. SavePages changes the record it
    // is given, so it gets a copy and m_record keeps its values.
    EXPECT_TRUE(m_page->CommitEditedLine());
    ASSERT_TRUE(m_page->SaveLines());
    CMedarbejderData saved = m_record;
    CMedarbejdereExtraData extra;
    m_sheet->SavePages(saved, extra);

    std::vector<CTillaegFradragData> lines;
    ASSERT_TRUE(
        CTillaegFradragTabel(m_app.GetDatabase()).ReadPeriod(kCpr, kSe, m_record.slutdato, lines));
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].text, "Weekendtillæg");
    EXPECT_EQ(lines[0].kode, 1);
    EXPECT_EQ(lines[0].total, 1000.0);
    CSkattekortData card;
    EXPECT_TRUE(CSkattekortTabel(m_app.GetDatabase())
                    .FindByDate(kSe, kCpr, CDateTime(2024, 1, 1), card));
    EXPECT_EQ(saved.skattekorttype, -1);
    // After the store the line in the list has taken over the id of its row, so a later store can
    // update that row instead of adding another.
    EXPECT_GT(m_page->GetListe()->GetAt(0).id, 0);
}

TEST_F(TFPageTest, TheCounterPageSeesTheLineWhileItIsEdited)
{
    CTaellevaerkData d;
    d.se_nr = kSe;
    d.navn = "Lørdagstimer";
    d.type = 1;
    d.tfkode = 1;
    d.beting = 0;
    d.felt = 0;
    // The text is shorter than the line's "Lørdagstimer" and in lower case, and the line is
    // counted all the same.
    d.txt = "lørdag";
    d.plus = true;
    ASSERT_TRUE(CTaellevaerkTabel(m_app.GetDatabase()).WriteRow(d, true));
    m_sheet->LoadPages(m_record, CMedarbejdereExtraData(), {true, true});
    m_page->OnAdd();
    Edit(CTFDlg::ID_TEKST)->SetValue(wxString::FromUTF8("Lørdagstimer"));
    Edit(CTFDlg::ID_ANTAL)->SetValue("8");
    CTaellevaerk* taeller = m_sheet->GetTaellevaerk();
    // No field has been left and nothing committed or saved, so the 8 can only come from the line
    // still being edited. The counter page picks it up when it becomes active.
    taeller->OnSetActive();
    auto* periode = dynamic_cast<wxTextCtrl*>(taeller->FindWindow(CTaellevaerk::ID_PERIODE));
    EXPECT_EQ(periode->GetValue(), "8,00");
    EXPECT_TRUE(periode->IsShown());
}

class TaellevaerkDefDlgTest : public AppFixture
{
protected:
    // Returns a running count rather than an id read back from the table. It equals the id of the
    // row only while Define makes every insert in the test and the ids start at 1 without gaps.
    // Both payslip texts start out equal to the name, which the renaming test builds on.
    int Define(const std::string& navn, int type)
    {
        CTaellevaerkData d;
        d.se_nr = kSe;
        d.navn = navn;
        d.type = type;
        d.tfkode = 1;
        d.udper = d.udialt = true;
        d.udpertxt = d.udialttxt = navn;
        CTaellevaerkTabel tabel(m_app.GetDatabase());
        EXPECT_TRUE(tabel.WriteRow(d, true));
        return tabel.GetLoenDatabase() ? static_cast<int>(++m_count) : 0;
    }
    // Reads the row afresh from the table, so a test sees what was stored and not what the dialog
    // holds. A failed read is reported with the id, and the test goes on with default values.
    CTaellevaerkData Read(int id)
    {
        CTaellevaerkData d;
        EXPECT_TRUE(CTaellevaerkTabel(m_app.GetDatabase()).ReadById(id, d)) << id;
        return d;
    }
    long m_count = 0;
};

TEST_F(TaellevaerkDefDlgTest, RenamingCarriesThePayslipTextsAndUnchangedStoresNothing)
{
    const int id = Define("Timer", 0);
    {
        CTaellevaerkDefDlg dlg(id, kSe, false, true, m_app.GetDatabase(), m_frame);
        // Nothing was changed, so OK ends with the cancel code, and the caller can tell that there
        // is nothing to reload.
        dlg.OnOK();
        EXPECT_EQ(dlg.GetReturnCode(), wxID_CANCEL);
    }
    CTaellevaerkDefDlg dlg(id, kSe, false, true, m_app.GetDatabase(), m_frame);
    auto* udialt = dynamic_cast<wxTextCtrl*>(dlg.FindWindow(CTaellevaerkDefDlg::ID_UDIALTTXT));
    // The two texts must part before the renaming. This one no longer equals the old name "Timer"
    // and is kept as the user's own, while udpertxt still equals it and follows to "Overtid".
    // ChangeValue sends no text event; SetValue on the name field does, as typing would.
    udialt->ChangeValue("Egen tekst");
    dynamic_cast<wxTextCtrl*>(dlg.FindWindow(CTaellevaerkDefDlg::ID_NAVN))->SetValue("Overtid");
    dlg.OnOK();
    EXPECT_EQ(dlg.GetReturnCode(), wxID_OK);
    const CTaellevaerkData d = Read(id);
    EXPECT_EQ(d.navn, "Overtid");
    EXPECT_EQ(d.udpertxt, "Overtid");
    EXPECT_EQ(d.udialttxt, "Egen tekst");
}

TEST_F(TaellevaerkDefDlgTest, ADefinitionThatCouldNotBeReadIsNotStoredOver)
{
    const int id = Define("Timer", 0);
    m_messages.Expect("Tabellen Taellevaerk kunne ikke læses. Disken med databasen meldte en fejl.");
    // Held by pointer because the dialog is built inside the block with the planned failure but
    // used after it.
    std::unique_ptr<CTaellevaerkDefDlg> dlg;
    {
        // The failure lasts for this block only. It hits the read in the constructor and is gone
        // by the time OnOK runs, so the dialog itself has to remember the failed read and refuse;
        // no database error would stop the write.
        platform::db::CPlannedStepFailure fejl({"Taellevaerk where id", "", SQLITE_IOERR, 1, 1});
        dlg = std::make_unique<CTaellevaerkDefDlg>(id, kSe, false, true, m_app.GetDatabase(),
                                                   m_frame);
    }
    EXPECT_TRUE(m_messages.AllShown());
    // The fields shown empty, and a name typed, would replace the whole definition.
    dynamic_cast<wxTextCtrl*>(dlg->FindWindow(CTaellevaerkDefDlg::ID_NAVN))->SetValue("Overtid");
    m_messages.Expect("Tælleværket kunne ikke læses og er ikke gemt.");
    dlg->OnOK();
    EXPECT_TRUE(m_messages.AllShown());
    EXPECT_EQ(dlg->GetReturnCode(), wxID_CANCEL);
    const CTaellevaerkData d = Read(id);
    EXPECT_EQ(d.navn, "Timer");
    EXPECT_EQ(d.udpertxt, "Timer");
    EXPECT_EQ(d.tfkode, 1);
}

TEST_F(TaellevaerkDefDlgTest, FormulasInsertNamesAndRefuseWhatCannotBeRead)
{
    Define("a", 0);
    Define("b", 1);
    Define("c", 2);
    const int id = Define("Sum", 2);
    CTaellevaerkDefDlg dlg(id, kSe, false, true, m_app.GetDatabase(), m_frame);
    auto* taellere = dynamic_cast<wxChoice*>(dlg.FindWindow(CTaellevaerkDefDlg::ID_TAELLERE));
    // Four counters exist, but only "a" and "b", of types 0 and 1, are offered. "c" and the edited
    // "Sum" are both of type 2 and are left out.
    ASSERT_EQ(taellere->GetCount(), 2u);
    auto* udtryk = dynamic_cast<wxTextCtrl*>(dlg.FindWindow(CTaellevaerkDefDlg::ID_UDTRYK));
    udtryk->ChangeValue("");
    taellere->SetSelection(0);
    dlg.OnTaeller();
    taellere->SetSelection(1);
    dlg.OnTaeller();
    // Each name is put in brackets and separated from the text before it by a space, but no
    // operator is added. Two names side by side are therefore not a formula, and the dialog
    // refuses them until the plus is typed.
    EXPECT_EQ(udtryk->GetValue(), "[a] [b]");
    m_messages.Expect("Udtrykket kan ikke beregnes");
    EXPECT_FALSE(dlg.TransferDataFromWindow());
    EXPECT_TRUE(m_messages.AllShown());
    udtryk->ChangeValue("[a] + [b]");
    dlg.OnOK();
    EXPECT_EQ(dlg.GetReturnCode(), wxID_OK);
    EXPECT_EQ(Read(id).txt, "[a] + [b]");
}

} // namespace

namespace
{

class TFDialogTest : public TFPageTest
{
};

TEST_F(TFDialogTest, ReuseDialogKeepsItsAgeFilterAndReturnsTheEmployeesLine)
{
    Store(1, "Weekend \"lør\"");
    // Another employee has a line with the same text in a later period. The list must show the
    // text once, and choosing it must give the id of the current employee's own line, not the
    // later one. The double quotes in the text also have to survive the lookup.
    CTillaegFradragData other;
    other.InitForPeriod(kSe, "0202802222", CDateTime(2024, 5, 1), CDateTime(2024, 5, 31), false,
                        false, false, false, false);
    other.text = "Weekend \"lør\"";
    ASSERT_TRUE(CTillaegFradragTabel(m_app.GetDatabase()).WriteRow(other, true));
    // The setting is used here as a position in the filter. 30 matches no entry, so nothing is
    // selected at first; position 5 is saved as 5 and selected again when the dialog is next
    // opened.
    m_app.GetSettings().iGenbrugMaaneder = 30;
    int saves = 0;
    int kode = 1;
    int id = -1;
    CTFTekstHistorik historik(m_app.GetDatabase());
    {
        CGenbrugTFDlg dlg(kode, id, kSe, kCpr, m_app.GetDatabase(), &m_app.GetSettings(),
                          historik, [&] { ++saves; }, m_frame);
        EXPECT_EQ(dlg.GetFilter()->GetSelection(), wxNOT_FOUND);
        ASSERT_EQ(dlg.GetListe()->GetCount(), 1u);
        dlg.GetFilter()->SetSelection(5);
        // Cancelling sets kode to -1, which tells the caller that no line was chosen. The filter
        // is still kept, and the callback that saves the settings runs once.
        dlg.OnCancel();
    }
    EXPECT_EQ(kode, -1);
    EXPECT_EQ(m_app.GetSettings().iGenbrugMaaneder, 5);
    EXPECT_EQ(saves, 1);

    // The cancelled dialog left -1 here, so the kind has to be set again before the next one
    // opens.
    kode = 1;
    CGenbrugTFDlg dlg(kode, id, kSe, kCpr, m_app.GetDatabase(), &m_app.GetSettings(), historik,
                      [&] { ++saves; }, m_frame);
    EXPECT_EQ(dlg.GetFilter()->GetSelection(), 5);
    dlg.GetFilter()->SetSelection(0);
    // SetSelection on a wxChoice sends no event, so the list is refilled by hand for the new
    // filter.
    dlg.FillList();
    dlg.GetListe()->SetSelection(0);
    dlg.OnOK();
    EXPECT_EQ(kode, 1);
    std::vector<CTillaegFradragData> own;
    ASSERT_TRUE(
        CTillaegFradragTabel(m_app.GetDatabase()).ReadPeriod(kCpr, kSe, m_record.slutdato, own));
    ASSERT_EQ(own.size(), 1u);
    EXPECT_EQ(id, own[0].id);

    // The page copies the line into the current period as a new line.
    m_page->LoadFromRecord(m_record, true);
    // The callback has no return value: the choice comes back through its two references, the kind
    // and the id of the line to copy.
    m_page->SetGenbrugDialog([&](int& k, int& i) {
        k = 1;
        i = own[0].id;
    });
    // The list goes from the one loaded line to two. The copy is selected and has a negative id,
    // so it will be stored as a new row and leave the line it came from alone.
    m_page->ReuseLine(1);
    EXPECT_EQ(m_page->GetListe()->GetCount(), 2);
    EXPECT_EQ(m_page->GetEdited().text, "Weekend \"lør\"");
    EXPECT_LT(m_page->GetEdited().id, 0);
}

TEST_F(TFDialogTest, PredefinedLinesAreAddedAtTheTopAndFoundByKey)
{
    {
        CForuddefTFDlg dlg(kSe, m_app.GetDatabase(), &m_app.GetSettings(), m_frame);
        // Unlike the page, this dialog stores a new line at once: its id is positive straight away
        // and is the same in the list and in the edited line.
        dlg.OnAdd();
        ASSERT_EQ(dlg.GetIds().size(), 1u);
        EXPECT_GT(dlg.GetIds()[0], 0);
        EXPECT_EQ(dlg.GetEdited().id, dlg.GetIds()[0]);
        dynamic_cast<wxTextCtrl*>(dlg.FindWindow(CForuddefTFDlg::ID_NOEGLE))->SetValue("wk");
        dynamic_cast<wxTextCtrl*>(dlg.FindWindow(CForuddefTFDlg::ID_TEKST))
            ->SetValue(wxString::FromUTF8("Weekendtillæg"));
        // The second line is put at the top and moves the first to row 1, where its key is now
        // shown.
        dlg.OnAdd();
        EXPECT_EQ(dlg.GetIds().size(), 2u);
        EXPECT_EQ(dlg.GetListe()->GetItemText(1, 0), "wk");
        dlg.CommitCurrent();
        m_messages.Expect("Slet tillægget", platform::ui::Answer::Yes);
        // The current line is the new one at the top. "wk" is left, and the lookup by key below
        // depends on that.
        dlg.OnDelete();
        EXPECT_EQ(dlg.GetIds().size(), 1u);
    }
    m_page->LoadFromRecord(m_record, true);
    dynamic_cast<wxTextCtrl*>(m_page->FindWindow(CTFDlg::ID_NOEGLE))->ChangeValue("wk");
    // ChangeValue sends no event, so the handler for leaving the key field is called directly. It
    // finds the predefined line by its key and adds a line made from it to the period.
    m_page->OnKeyLost();
    ASSERT_EQ(m_page->GetListe()->GetCount(), 1);
    EXPECT_EQ(m_page->GetEdited().text, "Weekendtillæg");
    EXPECT_TRUE(m_page->GetEdited().bPens);

    int chosen = -1;
    CVaelgForuddefTFDlg vaelg(kSe, chosen, m_app.GetDatabase(), &m_app.GetSettings(), m_frame);
    // No line has been picked in the dialog by the test, so chosen must keep its -1.
    vaelg.OnIndsaet();
    EXPECT_EQ(chosen, -1);
}

TEST_F(TFDialogTest, APredefinedLineThatCannotBeDeletedStaysInTheList)
{
    CForuddefTFDlg dlg(kSe, m_app.GetDatabase(), &m_app.GetSettings(), m_frame);
    dlg.OnAdd();
    ASSERT_EQ(dlg.GetIds().size(), 1u);
    // A copy is taken, so the comparison below is with the ids as they were before the attempt.
    const std::vector<int> ids = dlg.GetIds();
    dlg.CommitCurrent();
    {
        // Deletions from TF_Stock fail until the block ends. The user has already answered yes, so
        // the line may leave the list only when its row is really gone.
        testsupport::CFejlendeSql fejl(m_app.GetDatabase()->GetDatabase().Handle(),
                                       "delete from TF_Stock");
        m_messages.Expect("Slet tillægget", platform::ui::Answer::Yes);
        m_messages.Expect("Tabellen TF_Stock kunne ikke skrives");
        dlg.OnDelete();
    }
    // The ids, the visible list and the table are compared one by one, since the dialog could get
    // them out of step.
    EXPECT_EQ(dlg.GetIds(), ids);
    EXPECT_EQ(dlg.GetListe()->GetItemCount(), 1);
    EXPECT_EQ(CTfStockTabel(m_app.GetDatabase()).ReadForCompany(kSe).size(), 1u);

    // The failure is over and the line is still selected, so the same deletion can simply be tried
    // again.
    m_messages.Expect("Slet tillægget", platform::ui::Answer::Yes);
    dlg.OnDelete();
    EXPECT_TRUE(dlg.GetIds().empty());
    EXPECT_EQ(dlg.GetListe()->GetItemCount(), 0);
    EXPECT_TRUE(CTfStockTabel(m_app.GetDatabase()).ReadForCompany(kSe).empty());
    EXPECT_TRUE(m_messages.AllShown());
}

TEST_F(TFDialogTest, StoreBededagStoresAndReloadsWithoutAsking)
{
    // With this setting on, the user is normally asked before a store. The page must store without
    // the question here and leave the setting on afterwards, whether the store succeeds or fails.
    m_app.GetSettings().bSpoergGem = true;
    m_page->LoadFromRecord(m_record, true);
    // Answers in place of the dialog, with true for a line added. The check inside shows that the
    // period is not reloaded until the dialog has closed.
    m_page->SetStoreBededagDialog([this] {
        EXPECT_EQ(m_host.reloads, 0);
        return true;
    });
    m_messages.Expect("Der er oprettet et tillæg med Store bededag kompensation.");
    m_page->OnStoreBededag();
    // The first reload brings in the new line and computes the period with it, the single save
    // stores the result, and the second reload reads it back.
    EXPECT_EQ(m_host.reloads, 2);
    EXPECT_EQ(m_host.saves, 1);
    EXPECT_TRUE(m_app.GetSettings().bSpoergGem);

    // A store that fails (told by the view) leaves the period computed with the new line
    // shown, unstored, instead of reading back the row it could not store.
    m_host.gemt = lagring::Udfald::Fejlet;
    // The counts add up from call to call, and the callback expects no reloads when it runs, so
    // they start again from zero.
    m_host.reloads = 0;
    m_host.saves = 0;
    m_messages.Expect("Der er oprettet et tillæg med Store bededag kompensation.");
    m_page->OnStoreBededag();
    EXPECT_EQ(m_host.reloads, 1);
    EXPECT_EQ(m_host.saves, 1);
    EXPECT_TRUE(m_app.GetSettings().bSpoergGem);
}

} // namespace

namespace
{

class TaellevaerkPageTest : public TFPageTest
{
};

TEST_F(TaellevaerkPageTest, ButtonsFollowTheStateAndDeleteAsksWithTheCount)
{
    CTaellevaerkData d;
    d.se_nr = kSe;
    d.navn = "Timer";
    d.plus = true;
    ASSERT_TRUE(CTaellevaerkTabel(m_app.GetDatabase()).WriteRow(d, true));
    CTaellevaerk* page = m_sheet->GetTaellevaerk();
    // The second argument decides whether the counters can be changed: with false both Stop and
    // New are disabled, though the record is the same as in the next load.
    page->LoadFromRecord(m_record, false);
    EXPECT_FALSE(page->FindWindow(CTaellevaerk::ID_STOP)->IsEnabled());
    EXPECT_FALSE(page->FindWindow(CTaellevaerk::ID_NYT)->IsEnabled());

    page->LoadFromRecord(m_record, true);
    ASSERT_EQ(page->GetSelected(), 0);
    EXPECT_TRUE(page->FindWindow(CTaellevaerk::ID_STOP)->IsEnabled());
    EXPECT_FALSE(page->FindWindow(CTaellevaerk::ID_START)->IsEnabled());
    EXPECT_FALSE(page->FindWindow(CTaellevaerk::ID_PERIODE)->IsShown());
    auto* opned = dynamic_cast<wxTextCtrl*>(page->FindWindow(CTaellevaerk::ID_OPNED));
    opned->SetValue("2,5");
    // No value is stored for this period yet, so the status is just the adjustment: 2,5 typed is
    // shown as 2,50.
    page->StoreFields();
    EXPECT_EQ(dynamic_cast<wxTextCtrl*>(page->FindWindow(CTaellevaerk::ID_STATUS))->GetValue(),
              "2,50");
    // This store is what makes the counter used once, the number named in the question about
    // deletion further down.
    EXPECT_TRUE(page->SaveToRecord());
    // Stopping swaps the state of the buttons and also sets the adjustment back to zero.
    page->OnStop();
    EXPECT_TRUE(page->FindWindow(CTaellevaerk::ID_START)->IsEnabled());
    EXPECT_EQ(opned->GetValue(), "0,00");

    // Answering no must leave the counter in place. Only yes removes it, and with no counter left
    // the selection becomes -1.
    m_messages.Expect("Tælleværket er blevet brugt 1 gange", platform::ui::Answer::No);
    page->OnDelete();
    EXPECT_EQ(page->GetSide().GetCount(), 1);
    m_messages.Expect("Tælleværket er blevet brugt 1 gange", platform::ui::Answer::Yes);
    page->OnDelete();
    EXPECT_EQ(page->GetSide().GetCount(), 0);
    EXPECT_EQ(page->GetSelected(), -1);
}

TEST_F(TaellevaerkPageTest, ACounterThatCannotBeDeletedStaysInTheList)
{
    CTaellevaerkData d;
    d.se_nr = kSe;
    d.navn = "Timer";
    ASSERT_TRUE(CTaellevaerkTabel(m_app.GetDatabase()).WriteRow(d, true));
    CTaellevaerk* page = m_sheet->GetTaellevaerk();
    page->LoadFromRecord(m_record, true);
    ASSERT_EQ(page->GetSelected(), 0);
    {
        // As long as this object lives, the deletion fails after the user has said yes. Nothing
        // was saved for the counter, so the question counts 0 uses, and the error message follows
        // it.
        testsupport::CFejlendeSql fejl(m_app.GetDatabase()->GetDatabase().Handle(),
                                       "delete from Taellevaerk");
        m_messages.Expect("Tælleværket er blevet brugt 0 gange", platform::ui::Answer::Yes);
        m_messages.Expect("Tabellen Taellevaerk kunne ikke skrives");
        page->OnDelete();
    }
    // The page's own data, the list control and the table are checked separately; the counter must
    // still be in all three and still be selected.
    EXPECT_EQ(page->GetSide().GetCount(), 1);
    EXPECT_EQ(page->GetSelected(), 0);
    auto* liste = dynamic_cast<wxListCtrl*>(page->FindWindow(CTaellevaerk::ID_LISTE));
    ASSERT_NE(liste, nullptr);
    EXPECT_EQ(liste->GetItemCount(), 1);
    std::vector<CTaellevaerkData> defs;
    EXPECT_TRUE(CTaellevaerkTabel(m_app.GetDatabase()).ReadForCompany(kSe, defs));
    EXPECT_EQ(defs.size(), 1u);
    EXPECT_TRUE(m_messages.AllShown());
}

// A store refused for another workstation's change of the adjustment the user typed too
// keeps the typing on the page, shows what the other stored in the fields the user left, and
// the next store lays the typing over it.
TEST_F(TaellevaerkPageTest, ARefusedStoreKeepsTheTypingOnThePage)
{
    CTaellevaerkData d;
    d.se_nr = kSe;
    d.navn = "Timer";
    d.plus = true;
    d.udper = true;
    d.udpertxt = "Timer";
    CTaellevaerkTabel definitioner(m_app.GetDatabase());
    // InsertRow gives the id of the definition, which the value row needs in refid to belong to
    // it.
    const int id = definitioner.InsertRow(d);
    ASSERT_GT(id, 0);
    CTaelData vaerdi;
    vaerdi.refid = id;
    vaerdi.se_nr = kSe;
    vaerdi.cpr_nr = kCpr;
    vaerdi.slut = m_record.slutdato;
    vaerdi.opned = 3;
    vaerdi.ialt = 3;
    vaerdi.txt = "Timer";
    ASSERT_TRUE(CTaelTabel(m_app.GetDatabase()).WriteRow(vaerdi, true));
    CTaellevaerk* page = m_sheet->GetTaellevaerk();
    // The page must be loaded before the other connection writes, so that 3 is the value it knows
    // as stored. The user then types 5 and the other stores 7: both differ from 3, which makes it
    // a conflict.
    page->LoadFromRecord(m_record, true);
    ASSERT_EQ(page->GetSelected(), 0);
    const auto felt = [page](int feltId) {
        return dynamic_cast<wxTextCtrl*>(page->FindWindow(feltId))->GetValue().utf8_string();
    };
    dynamic_cast<wxTextCtrl*>(page->FindWindow(CTaellevaerk::ID_OPNED))->SetValue("5");
    {
        // Another workstation stores the adjustment and a comment meanwhile.
        CLoenDatabase anden;
        anden.Open(m_app.GetDatabase()->GetName(), false, "");
        const platform::db::CAendring andenStation("anden arbejdsstation",
                                                   platform::db::kUdenSkaerm);
        // The comment is changed too. The user has not touched that field, so it can be taken over
        // without a conflict.
        anden.GetDatabase().Execute("update Tael set opned = 7, ialt = 7, kommentar = 'Fra B'");
        anden.CloseAll();
    }
    m_messages.Expect("feltet «+/- op-/nedskrivning»: du har skrevet 5,00; gemt er nu 7,00");
    EXPECT_FALSE(page->SaveToRecord());
    EXPECT_TRUE(m_messages.AllShown());
    // The status follows the typed 5, not the stored 7, so the two fields agree while the store is
    // still pending.
    EXPECT_EQ(felt(CTaellevaerk::ID_OPNED), "5,00");
    EXPECT_EQ(felt(CTaellevaerk::ID_STATUS), "5,00");
    EXPECT_EQ(felt(CTaellevaerk::ID_KOMMENTAR), "Fra B");

    // The refused store has made the other's values known to the page, so nothing is in conflict
    // now. The typed 5 replaces 7, and the comment taken over is kept.
    EXPECT_TRUE(page->SaveToRecord());
    CTaelData gemt;
    ASSERT_EQ(CTaelTabel(m_app.GetDatabase())
                  .FindValueForPeriod(id, kSe, kCpr, m_record.slutdato, gemt),
              0);
    EXPECT_DOUBLE_EQ(gemt.opned, 5);
    EXPECT_EQ(gemt.kommentar, "Fra B");
}

} // namespace
