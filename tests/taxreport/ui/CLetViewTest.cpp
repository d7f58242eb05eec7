/*
 * Exercises the report view and its dialogs against a test database and a fixed clock. The fixture
 * stores one company and selects it in the document; a test adds whatever companies, employees or
 * reports it needs beyond that. Views come from MakeView, which sets the mode first, and are then
 * driven by direct calls or by hand-sent control events. Results are read from the controls, from
 * the database tables and from the files written. Several views may be alive in one test, so a
 * later view shows what an earlier one stored.
 */
#include "ui/WxTesting.h"
#include "common/AleneSkaerm.h"

#include "data/CLoenDoc.h"
#include "data/CSettings.h"
#include "common/DbTest.h"
#include "companies/CVirksomhedsdataTabel.h"
#include "data/CSettingsExtraTabel.h"
#include "data/CMedarbejdereTabel.h"
#include "employees/CSkattekortTabel.h"
#include "employees/ui/CImporterSkattekortDlg.h"
#include "taxreport/CLetloenTabeller.h"
#include "taxreport/ui/CLetDialoger.h"
#include "taxreport/ui/CLetView.h"
#include "data/ui/CDatoVaelger.h"
#include "data/ui/CFeltKontrol.h"

#include "platform/Clock.h"
#include "platform/FileIo.h"

#include <wx/app.h>
#include <wx/choice.h>
#include <wx/frame.h>
#include <wx/listbox.h>
#include <wx/listctrl.h>
#include <wx/radiobut.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

using platform::CDateTime;

namespace
{
// Dialog 187: moves the first card's date past the employee's period and takes it; the
// conflict shown before and after the move is kept.
class ExpectKortDato : public wxExpectModalBase<CImporterSkattekortDlg>
{
public:
    ExpectKortDato(std::string dato, std::vector<std::string>& konflikt)
        : m_dato(std::move(dato)), m_konflikt(konflikt)
    {
    }

protected:
    // Runs in place of the user while the dialog is open. It adds two entries to the caller's
    // vector: column 6 of the first card before the date is changed, then the same cell
    // afterwards. The caller can therefore compare index 0 with index 1 once the dialog has
    // closed.
    int OnInvoked(CImporterSkattekortDlg* dlg) const override
    {
        wxListCtrl* liste = dlg->GetListe();
        m_konflikt.push_back(liste->GetItemText(0, 6).utf8_string());
        // The cast result is used at once, so ID_DATOFELT has to be a wxTextCtrl in the dialog.
        dynamic_cast<wxTextCtrl*>(dlg->FindWindow(CImporterSkattekortDlg::ID_DATOFELT))
            ->SetValue(wxString::FromUTF8(m_dato));
        dlg->OnDatoChanged();
        m_konflikt.push_back(liste->GetItemText(0, 6).utf8_string());
        // Becomes the result of the modal call, as if the user had pressed OK, so the import goes
        // on with the moved date.
        return wxID_OK;
    }

private:
    std::string m_dato;
    // A reference, because OnInvoked is const and the result must reach the test; the vector has
    // to outlive this object.
    std::vector<std::string>& m_konflikt;
};

class LetViewTest : public testsupport::StartetDbTest
{
protected:
    void SetUp() override
    {
        StartetDbTest::SetUp();
        // The time of day matters as well as the date: reports are listed by their time stamp, and
        // the first test compares datosend with exactly this value.
        platform::clock::Set(CDateTime(2026, 12, 14, 10, 0, 0));
        CVirksomhedsdataTabel firmaer(&m_db);
        CFirmaData firma;
        firma.se_nr = "12345678";
        firma.navn = "Bager";
        EXPECT_EQ(firmaer.Write(firma, true), 1);
        m_doc.SetSeNr("12345678");
        m_frame = new wxFrame(nullptr, wxID_ANY, "test");
    }
    void TearDown() override
    {
        m_frame->Destroy();
        wxTheApp->ProcessPendingEvents();
        platform::clock::Reset();
        DbTest::TearDown();
    }
    // Builds a view in the given mode; in these tests 2 is eIndkomst and 1 is LetLøn. The mode
    // goes into the shared document before the view is created and initialised. The frame owns the
    // view, so callers don't delete it, and an earlier view stays usable after a new one is made.
    CLetView* MakeView(int mode)
    {
        m_doc.SetViewParameter(mode);
        auto* view = new CLetView(m_frame, m_doc, m_alene.Kontekst());
        view->OnInitialUpdate();
        return view;
    }

    CSettings m_settings;
    testsupport::CAleneSkaerm& m_alene = testsupport::CAleneSkaerm::Ny(&m_db, m_settings);
    CLoenDoc m_doc;
    wxFrame* m_frame = nullptr;
};
} // namespace

TEST_F(LetViewTest, NewReportForMarchMakesTheFileInTheModesFolder)
{
    CLetView* view = MakeView(2);
    EXPECT_EQ(view->GetTitle(), "eIndkomst - indberetning til Skat");
    EXPECT_EQ(view->GetFirmaLabel()->GetLabel().utf8_string(), "Virksomheder");

    view->OnNy();
    ASSERT_EQ(view->GetRapportBox()->GetCount(), 1u);
    EXPECT_EQ(view->GetFirmaLabel()->GetLabel().utf8_string(),
              "Virksomheder (dem med grønt V indberettes)");
    ASSERT_EQ(view->GetFirmaListe()->GetItemCount(), 1);
    // OnInkluder acts on the selected rows, so the company is selected first.
    view->GetFirmaListe()->SetItemState(0, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
    view->OnInkluder(true);
    view->GetAarEdit()->ChangeValue("2026");
    // The grey date fields follow the month as it is chosen.
    for (int month : {1, 2})
    {
        // SetSelection sends no event, so the choice event is sent by hand. Indexes start at 0: 1
        // is February and 2 is March. Passing through February shows that the end date grows back
        // to 31 and isn't left at the shorter month's last day.
        view->GetMaanedBox()->SetSelection(month);
        wxCommandEvent chosen(wxEVT_CHOICE, CLetView::ID_MAANED);
        chosen.SetEventObject(view->GetMaanedBox());
        view->GetMaanedBox()->ProcessWindowEvent(chosen);
    }
    auto* fra = dynamic_cast<CDatoVaelger*>(view->FindWindow(CLetView::ID_FRA));
    auto* til = dynamic_cast<CDatoVaelger*>(view->FindWindow(CLetView::ID_TIL));
    ASSERT_TRUE(fra && til);
    EXPECT_EQ(fra->GetText().utf8_string(), "01-03-2026");
    EXPECT_EQ(til->GetText().utf8_string(), "31-03-2026");

    m_messages.Expect("Filen er dannet og kan uploades på Skats hjemmeside!");
    view->OnDanFil();
    EXPECT_TRUE(m_messages.AllShown());
    const CLetloendataData& row = view->GetRegler().GetVist();
    EXPECT_EQ(row.start, CDateTime(2026, 3, 1));
    EXPECT_EQ(row.datosend, CDateTime(2026, 12, 14, 10, 0, 0));
    // The file is named after the report's own hovedident, which is why the shown row is fetched
    // before the path can be built.
    const auto path = m_folder.Path() / "eIndkomst" / (row.hovedident + ".txt");
    ASSERT_TRUE(std::filesystem::exists(path));
    // The message says where the file is.
    ASSERT_FALSE(m_messages.Shown().empty());
    EXPECT_NE(m_messages.Shown().back().find("Filen ligger her:\n" + path.string()),
              std::string::npos)
        << m_messages.Shown().back();
    EXPECT_NE(platform::file::ReadAll(path)->find("12345678 DKK"), std::string::npos);

    // Closing stores the shown newest report; a second view reads it back.
    view->GetMaanedBox()->SetSelection(3);
    (void)view->Store(lagring::Lukning::Tvungen);
    // The month was set to index 3 without an event, so the April start date read back here shows
    // that Store takes the month from the control itself.
    CLetView* again = MakeView(2);
    EXPECT_EQ(again->GetRegler().GetVist().start, CDateTime(2026, 4, 1));
    EXPECT_EQ(again->GetMaanedBox()->GetSelection(), 3);
    // LetLøn mode does not list it.
    EXPECT_EQ(MakeView(1)->GetRapportBox()->GetCount(), 0u);
}

TEST_F(LetViewTest, AmountsDialogTexts)
{
    CLetRegler::Beloeb beloeb;
    beloeb.nu.a_indkomst = 1234.5;
    beloeb.nu.feriedage = 2.08;
    {
        // With no saved amounts the right-hand texts are empty and the information text says that
        // no file exists yet. Index 0 shows a_indkomst and index 6 shows feriedage, both with a
        // decimal comma.
        CBeloebIndberetningDlg dlg(beloeb, m_frame);
        EXPECT_EQ(dlg.GetNu(0), "1.234,50");
        EXPECT_EQ(dlg.GetNu(6), "2,08");
        EXPECT_EQ(dlg.GetGemt(0), "");
        EXPECT_EQ(dlg.GetInfo().substr(0, 42), "Der er endnu ikke dannet nogen fil for den");
    }
    // Saved amounts are now present, equal to the current ones apart from datosend. The forskellig
    // flag is set by hand, as the dialog is given the finished comparison.
    beloeb.gemt = beloeb.nu;
    beloeb.gemt->datosend = CDateTime(2026, 12, 1, 9, 5, 7);
    beloeb.forskellig = true;
    CBeloebIndberetningDlg dlg(beloeb, m_frame);
    EXPECT_NE(dlg.GetInfo().find("dannet 01-12-2026 09:05:07.\r\nHvis filen allerede er sendt til "
                                 "eIndkomst"),
              std::string::npos);
    EXPECT_EQ(dlg.GetGemt(0), "1.234,50");
}

TEST_F(LetViewTest, ReceiptDialogFillsTheCopyFields)
{
    kvittering::Resultat r;
    r.laest = true;
    r.art = 2;
    r.titel = "Kvittering med beløb fra LetLøn / eIndkomst";
    r.linjer = {"Indberetningskvittering:"};
    r.ocr.push_back({"71", "000000000012345", "12345678", "-1.234,56", "11-2026", "10/12 2026"});
    r.oversprungne = 2;
    CLetKvitteringDlg dlg(r, &m_settings, m_frame);
    EXPECT_EQ(dlg.GetKopi(CLetKvitteringDlg::ID_IDENT), "000000000012345");
    // The copy text drops the thousands separator but keeps the sign and the decimal comma:
    // -1.234,56 becomes -1234,56. The identifier above keeps its leading zeros.
    EXPECT_EQ(dlg.GetKopi(CLetKvitteringDlg::ID_BELOEB), "-1234,56");
    // The skipped short lines are counted at the end of the list.
    EXPECT_EQ(dlg.GetLinjer()->GetString(1).utf8_string(),
              "2 linier var for korte og blev sprunget over.");
}

TEST_F(LetViewTest, TaxCardImportLetsTheUserMoveACardsDate)
{
    CMedarbejderData m;
    m.se_nr = "12345678";
    m.cpr_nr = "0101801235";
    m.navn = "Søren";
    m.nyeste = true;
    m.brugdisp = false;
    // The card in the file is dated 1 March, inside this period, so the dialog starts with a
    // conflict. Moving it to 1 April puts it after the last day and clears the conflict.
    m.startdato = CDateTime(2026, 3, 1);
    m.slutdato = CDateTime(2026, 3, 31);
    ASSERT_TRUE(CMedarbejdereTabel(&m_db).Save(m, true));
    CSettingsExtraTabel(&m_db).SetValue(CSettingsExtraTabel::kNoDatePicker, "1");
    // Skat's file: the header and one main card from 1 March.
    std::string kort = "0608" "0101801235" "12345678" + std::string(8, ' ') + "20260301";
    // The record has fixed columns, and each resize pads with spaces up to the next field's
    // offset. The first part is 38 characters long with the card's date at offset 30; the '2'
    // stands at offset 46, the amounts follow from 51, and the last field starts at 149. Changing
    // the width of one piece shifts what follows it up to the next resize.
    kort.resize(46, ' ');
    kort += '2';
    kort.resize(51, ' ');
    kort += " 38" "        0" "      100" "      500" "     1000" "     2000";
    kort.resize(149, ' ');
    kort += "0000005";
    const auto fil = m_folder.File("skattekort.txt");
    ASSERT_TRUE(platform::file::WriteAllReplacing(
        fil, "0607" + std::string(124, ' ') + "\r\n" + kort + "\r\n"));
    CLetView* view = MakeView(2);

    std::vector<std::string> konflikt;
    m_messages.Expect("Filen indeholdt 1 skattekort");
    wxTEST_DIALOG(view->ImportSkattekort(fil.string()), ExpectKortDato("01-04-2026", konflikt));
    EXPECT_EQ(konflikt, (std::vector<std::string>{"01/03 - 31/03", ""}));
    CSkattekortTabel tabel(&m_db);
    ASSERT_TRUE(tabel.OpenHistory("12345678", "0101801235"));
    CSkattekortData gemt;
    ASSERT_TRUE(tabel.ReadCurrent(gemt));
    EXPECT_EQ(gemt.dato, CDateTime(2026, 4, 1));
    // No further row means that the import stored one card, with the moved date, and not a second
    // one with the date from the file.
    EXPECT_FALSE(tabel.ReadNext(gemt));
    tabel.Close();
}

namespace
{
/// Clicks a radio button of the view the way the user does: the button is set, then told.
void Klik(wxWindow* view, int id)
{
    auto* radio = dynamic_cast<wxRadioButton*>(view->FindWindow(id));
    // A failed ASSERT leaves only this helper; the calling test carries on, and the id in the
    // message tells which button was missing.
    ASSERT_TRUE(radio) << id;
    radio->SetValue(true);
    wxCommandEvent clicked(wxEVT_RADIOBUTTON, id);
    clicked.SetEventObject(radio);
    clicked.SetInt(1);
    radio->ProcessWindowEvent(clicked);
}

// Selects an entry and then sends the choice event, because SetSelection alone does not tell the
// view that anything changed.
void Vaelg(wxChoice* box, int index)
{
    box->SetSelection(index);
    wxCommandEvent chosen(wxEVT_CHOICE, box->GetId());
    chosen.SetEventObject(box);
    chosen.SetInt(index);
    box->ProcessWindowEvent(chosen);
}

// The id must belong to a radio button in the view, as the result of the cast is used directly.
bool Radio(wxWindow* view, int id)
{
    return dynamic_cast<wxRadioButton*>(view->FindWindow(id))->GetValue();
}

// IsEnabled also takes the parents into account, so a control inside a disabled parent counts as
// out of use.
bool Aktiv(wxWindow* view, int id) { return view->FindWindow(id)->IsEnabled(); }

/// Each company row as "SE-nr. Navn" with "+" when it has the green V.
std::vector<std::string> Firmaer(wxListCtrl* liste)
{
    std::vector<std::string> rows;
    for (long i = 0; i < liste->GetItemCount(); ++i)
    {
        wxListItem item;
        item.SetId(i);
        item.SetMask(wxLIST_MASK_IMAGE);
        liste->GetItem(item);
        // Image 0 is the green V. An included baker therefore gives "+12 34 56 78 Bager", and any
        // other image gives a leading "-".
        rows.push_back((item.GetImage() == 0 ? "+" : "-") + liste->GetItemText(i, 0).utf8_string() +
                       " " + liste->GetItemText(i, 1).utf8_string());
    }
    return rows;
}
} // namespace

TEST_F(LetViewTest, TypeChoicesAndTheReversalBoxDecideWhatIsListedAndStored)
{
    // The second company is stored before the view is made, so that the company list has two rows
    // from the start.
    CVirksomhedsdataTabel firmaer(&m_db);
    CFirmaData cafe;
    cafe.se_nr = "87654321";
    cafe.navn = "Café";
    ASSERT_EQ(firmaer.Write(cafe, true), 1);

    // Three reports: the first covers both companies, the second and third only the baker.
    CLetView* view = MakeView(2);
    view->OnNy();
    view->OnVaelgAlle();
    view->OnInkluder(true);
    // The clock is moved an hour before each new report, so that the three get different time
    // stamps and can be told apart in the reversal box.
    platform::clock::Set(CDateTime(2026, 12, 14, 11, 0, 0));
    view->OnNy();
    // The baker is deselected first; otherwise OnInkluder(false) would take out both companies.
    view->GetFirmaListe()->SetItemState(0, 0, wxLIST_STATE_SELECTED);
    view->GetFirmaListe()->SetItemState(1, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
    view->OnInkluder(false);
    platform::clock::Set(CDateTime(2026, 12, 14, 12, 0, 0));
    // No companies are chosen for this report. The list checked below still has the baker in and
    // the café out, so a new report takes over the choice of the one before.
    view->OnNy();
    const std::vector<CLetloendataData> rapporter = CLetloendataTabel(&m_db).ReadMode(false);
    ASSERT_EQ(rapporter.size(), 3u);
    const int nyeste = rapporter[2].id;
    auto* tilbagefoert = dynamic_cast<wxChoice*>(view->FindWindow(CLetView::ID_TILBAGEFOERT));
    ASSERT_TRUE(tilbagefoert);
    // Reads the newest report from the database on every call, so the checks see what Store wrote
    // and not what a view holds in memory.
    auto gemt = [&] {
        CLetloendataData row;
        EXPECT_TRUE(CLetloendataTabel(&m_db).ReadById(nyeste, row));
        return row;
    };

    // A normal report: the reversal box lists the two older reports but is not in use.
    EXPECT_TRUE(Radio(view, CLetView::ID_NORMAL));
    EXPECT_TRUE(Aktiv(view, CLetView::ID_TILBAGEFOERSEL));
    ASSERT_EQ(tilbagefoert->GetCount(), 2u);
    EXPECT_EQ(tilbagefoert->GetString(0).utf8_string(), "14-12-2026 10:00:00");
    EXPECT_EQ(tilbagefoert->GetString(1).utf8_string(), "14-12-2026 11:00:00");
    EXPECT_FALSE(tilbagefoert->IsEnabled());
    EXPECT_EQ(Firmaer(view->GetFirmaListe()),
              (std::vector<std::string>{"+12 34 56 78 Bager", "-87 65 43 21 Café"}));

    // Reversal: the newest older report is proposed and its companies are listed.
    Klik(view, CLetView::ID_TILBAGEFOERSEL);
    EXPECT_TRUE(tilbagefoert->IsEnabled());
    // Index 1 is the report from 11:00, the later of the two older ones. It included only the
    // baker, hence the single row below.
    EXPECT_EQ(tilbagefoert->GetSelection(), 1);
    EXPECT_EQ(view->GetFirmaLabel()->GetLabel().utf8_string(),
              "Virksomheder (dem med grønt V tilbageføres)");
    EXPECT_EQ(Firmaer(view->GetFirmaListe()),
              (std::vector<std::string>{"+12 34 56 78 Bager"}));
    for (int id : {CLetView::ID_MAANED_RADIO, CLetView::ID_INTERVAL_RADIO, CLetView::ID_BELOEB,
                   CLetView::ID_VAELG_ALLE, CLetView::ID_MEDTAGNE, CLetView::ID_SKATTEKORT})
        EXPECT_FALSE(Aktiv(view, id)) << id;
    // Choosing the first report lists both of its companies; the café is taken back too.
    Vaelg(tilbagefoert, 0);
    EXPECT_EQ(Firmaer(view->GetFirmaListe()),
              (std::vector<std::string>{"+12 34 56 78 Bager", "-87 65 43 21 Café"}));
    view->GetFirmaListe()->SetItemState(1, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
    view->OnInkluder(true);
    (void)view->Store(lagring::Lukning::Tvungen);
    // The stored type follows the radio buttons: 0 is normal, 1 is reversal and 2 is a tax-card
    // request. For a reversal, refid holds the id of the report being reversed, here the first
    // one.
    EXPECT_EQ(gemt().type, 1);
    EXPECT_EQ(gemt().refid, rapporter[0].id);
    EXPECT_EQ(gemt().brugdato, -1);
    // Both companies are stored under the reversing report's own id, not only under the report it
    // refers to.
    EXPECT_EQ(CLetloenSEdataTabel(&m_db).ReadReport(nyeste).size(), 2u);

    // A new view shows the stored reversal as it was left.
    CLetView* igen = MakeView(2);
    auto* igenBox = dynamic_cast<wxChoice*>(igen->FindWindow(CLetView::ID_TILBAGEFOERT));
    EXPECT_TRUE(Radio(igen, CLetView::ID_TILBAGEFOERSEL));
    EXPECT_EQ(igenBox->GetSelection(), 0);
    EXPECT_EQ(Firmaer(igen->GetFirmaListe()),
              (std::vector<std::string>{"+12 34 56 78 Bager", "+87 65 43 21 Café"}));

    // Tax-card request: every company is listed, the reversal box is out of use.
    Klik(igen, CLetView::ID_SKATTEKORT_TYPE);
    EXPECT_EQ(igen->GetFirmaLabel()->GetLabel().utf8_string(),
              "Virksomheder (dem med grønt V får hentet skattekort)");
    EXPECT_FALSE(igenBox->IsEnabled());
    EXPECT_EQ(igenBox->GetSelection(), wxNOT_FOUND);
    EXPECT_EQ(igen->GetFirmaListe()->GetItemCount(), 2);
    EXPECT_TRUE(Aktiv(igen, CLetView::ID_VAELG_ALLE));
    EXPECT_FALSE(Aktiv(igen, CLetView::ID_MAANED_RADIO));
    (void)igen->Store(lagring::Lukning::Tvungen);
    EXPECT_EQ(gemt().type, 2);
    // Leaving the reversal type also clears the reference, so no link to the first report remains.
    EXPECT_EQ(gemt().refid, 0);

    // Back to normal: the period is in use again and the type is stored.
    Klik(igen, CLetView::ID_NORMAL);
    EXPECT_EQ(igen->GetFirmaLabel()->GetLabel().utf8_string(),
              "Virksomheder (dem med grønt V indberettes)");
    EXPECT_TRUE(Aktiv(igen, CLetView::ID_MAANED_RADIO));
    EXPECT_TRUE(Aktiv(igen, CLetView::ID_BELOEB));
    (void)igen->Store(lagring::Lukning::Tvungen);
    EXPECT_EQ(gemt().type, 0);

    // An older report shown: the reversal box lists only the reports before it.
    Vaelg(igen->GetRapportBox(), 1);
    ASSERT_EQ(igenBox->GetCount(), 1u);
    EXPECT_EQ(igenBox->GetString(0).utf8_string(), "14-12-2026 10:00:00");
    // The only report of a mode has nothing to reverse.
    CLetView* let = MakeView(1);
    // Each mode has its own reports: the three made in mode 2 do not count here, and this one has
    // no predecessor.
    let->OnNy();
    EXPECT_FALSE(Aktiv(let, CLetView::ID_TILBAGEFOERSEL));
}

TEST_F(LetViewTest, ARefusedDateOrYearNamesTheFieldsOwnLabel)
{
    CLetView* view = MakeView(2);
    const struct
    {
        int id;
        const char* tekst;
        const char* navn;
    } felter[] = {
        // The text after a radio button names the field it leads to; the year, whose line
        // starts with a month choice, has its own name.
        {CLetView::ID_FRA_EDIT, "31-02-2024", "Datoer fra og med"},
        {CLetView::ID_TIL_EDIT, "31-02-2024", "til og med"},
        {CLetView::ID_AAR, "12", "År"},
    };
    // February 2024 has 29 days, so the 31st is refused even in a leap year, and "12" is refused
    // as a year. The error text is read straight from the field, without leaving it or storing the
    // view.
    for (const auto& f : felter)
    {
        SCOPED_TRACE(f.navn);
        auto* felt = dynamic_cast<CTekstFelt*>(view->FindWindow(f.id));
        ASSERT_NE(felt, nullptr);
        felt->ChangeValue(wxString::FromUTF8(f.tekst));
        const std::string fejl = felt->Fejltekst();
        // rfind with position 0 matches only at the start, so the message has to begin with the
        // field's name, not merely contain it.
        EXPECT_EQ(fejl.rfind(f.navn, 0), 0u) << fejl;
        EXPECT_EQ(fejl.find("Indberetning"), std::string::npos) << fejl;
    }
}
