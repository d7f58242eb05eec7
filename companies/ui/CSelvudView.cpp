/*
 * Lets the user keep named printouts of one company, each a set of ticked fields, and print,
 * preview, export or save them as PDF. m_ids runs parallel to the entries of the choice control,
 * and m_currentId tells which one is shown: -1 for none, kIkkeGemt (0) for a first printout not
 * stored yet, otherwise its id in the table. Selecting, adding, renaming and each output start
 * with SaveFieldSelection, which writes the difference between the ticks and m_storedCaptions. The
 * outputs then take their choices from BuildValg. The sheet with the ticks exists from
 * OnInitialUpdate on.
 */
#include "companies/ui/CSelvudView.h"

#include "data/SkriveFejl.h"
#include "data/CLoenDoc.h"
#include "data/CSettings.h"
#include "data/CSettingsExtraTabel.h"
#include "data/ui/ISwitchboard.h"
#include "data/ui/CFeltKontrol.h"
#include "data/ui/CViewRegistry.h"
#include "data/ui/GemFilDialog.h"
#include "data/ui/WxText.h"
#include "companies/CVirksomhedsdataTabel.h"
#include "data/CMedarbejdereTabel.h"
#include "platform/MessageHook.h"
#include "platform/Text.h"
#include "print/CPdfIndstillinger.h"
#include "companies/CSelvudRapport.h"
#include "print/CUdskriftIndstilling.h"
#include "print/ui/CSelvudSider.h"
#include "print/ui/CUdskriftNavnDlg.h"
#include "print/ui/CUdskriftPrintout.h"

#include <algorithm>
#include <memory>
#include <wx/button.h>
#include <wx/choice.h>
#include <wx/filedlg.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

namespace ui = platform::ui;

namespace
{

// The registration runs as the initialiser of this constant, so the view is known under number 17
// once the statics of the file are initialised.
const bool kRegistered = RegisterView<CSelvudView>(17);

constexpr const char* kPdfFejl =
    "PDF'en kunne ikke gemmes. Enten er der ikke valgt nogen felter under fanebladet Data, "
    "eller også er der problemer med filnavnet.";

/// The name of the first printout of a company that has none.
constexpr const char* kFoersteNavn = "Udskrift 1";

} // namespace

// Makes just the choice and its buttons; the sheet needs the company and waits for
// OnInitialUpdate. The view keeps the address of the context's settings, which must therefore
// outlive it. The body names kRegistered so that the constant counts as used.
CSelvudView::CSelvudView(wxWindow* parent, CLoenDoc& doc, const SkaermKontekst& kontekst)
    : CView(parent, doc, kontekst), m_db(kontekst.db), m_settings(&kontekst.settings),
      m_udskriftTabel(kontekst.db), m_felterTabel(kontekst.db)
{
    (void)kRegistered;
    CreateControls();
}

void CSelvudView::CreateControls()
{
    auto* top = new wxBoxSizer(wxHORIZONTAL);
    top->Add(new wxStaticText(this, wxID_ANY, U("Udskrift")),
             wxSizerFlags().CenterVertical().Border(wxRIGHT, FromDIP(6)));
    m_udskrifter = new wxChoice(this, ID_UDSKRIFT, wxDefaultPosition, wxSize(FromDIP(260), -1));
    m_udskrifter->Bind(wxEVT_CHOICE, [this](wxCommandEvent&) { OnSelectPrintout(); });
    top->Add(m_udskrifter, wxSizerFlags().Border(wxRIGHT, FromDIP(6)));
    // Each entry holds id, label and member function, so that one loop creates and binds the
    // buttons alike.
    const std::tuple<int, const char*, void (CSelvudView::*)()> buttons[] = {
        {ID_NY, "&Ny...", &CSelvudView::OnNew},
        {ID_OMDOEB, "&Omdøb...", &CSelvudView::OnRename},
        {ID_SLET, "&Slet", &CSelvudView::OnDelete}};
    for (const auto& [id, label, handler] : buttons)
    {
        auto* button = new wxButton(this, id, U(label));
        // The member pointer is copied into the lambda, because the array it comes from is gone
        // when the button is pressed.
        button->Bind(wxEVT_BUTTON, [this, h = handler](wxCommandEvent&) { (this->*h)(); });
        top->Add(button, wxSizerFlags().Border(wxRIGHT, FromDIP(4)));
        // Slet is remembered because it is switched on and off with the number of printouts.
        if (id == ID_SLET)
            m_slet = button;
    }
    auto* main = new wxBoxSizer(wxVERTICAL);
    main->Add(top, wxSizerFlags().Border(wxALL, FromDIP(8)));
    SetSizer(main);
}

void CSelvudView::OnInitialUpdate()
{
    CView::OnInitialUpdate();
    m_firma = m_settings != nullptr ? m_settings->FindFirma(m_seNr) : nullptr;
    // Static, so that the fallback settings still exist after this method has returned.
    static const CSettings kDefaults;
    // The callbacks are given by position: print, preview, CSV, PDF. Swapping two of them would
    // compile and start the wrong output.
    const SelvudKnapper knapper{[this] { Print(false); }, [this] { Print(true); },
                                [this] { ExportCsv(); }, [this] { SaveAsPdf(); }};
    m_sheet = new CUdskrivPropertySheet(this, m_settings != nullptr ? *m_settings : kDefaults,
                                        m_db, m_firma, knapper);
    GetSizer()->Add(m_sheet, wxSizerFlags(1).Expand().Border(wxLEFT | wxRIGHT | wxBOTTOM,
                                                                FromDIP(8)));
    // The sheet is made once the company is known; the frame fits the grown view.
    Layout();
    if (GetParent() != nullptr)
        GetParent()->Layout();

    // With -1 as the current printout, the call of OnSelectPrintout below stores nothing and goes
    // straight to loading; a leftover id would have the ticks of the new sheet written to it.
    m_currentId = -1;
    m_udskrifter->Clear();
    m_ids.clear();
    for (const CEgenUdskriftData& row : m_udskriftTabel.ReadAll())
    {
        // Name and id are added in step, so that index i in the choice is index i in m_ids.
        m_udskrifter->Append(U(row.navn));
        m_ids.push_back(row.id);
    }
    if (m_ids.empty())
    {
        // A company without printouts is shown "Udskrift 1" with the settings' fields; it is
        // stored once the user changes or renames it, or adds another, so that opening and
        // closing the screen stores nothing.
        m_udskrifter->Append(U(kFoersteNavn));
        m_ids.push_back(kIkkeGemt);
    }
    if (!m_ids.empty())
    {
        // SetSelection sends no wxEVT_CHOICE, so the handler is called by hand.
        m_udskrifter->SetSelection(0);
        OnSelectPrintout();
    }
    // A single printout cannot be deleted, whether it is stored or not.
    m_slet->Enable(m_ids.size() > 1);
}

// Saves the row with id 0 and then reads the newest row of that name to learn the id it was given.
// Names may repeat: with two printouts called "Løn", the one just stored is the newest.
std::int32_t CSelvudView::StorePrintout(const std::string& navn)
{
    if (!m_udskriftTabel.Save({0, navn}, true))
        return -1;
    CEgenUdskriftData row;
    if (!m_udskriftTabel.ReadNewestByName(navn, row))
        return -1;
    return row.id;
}

// The choice and m_ids grow together, and not before the row is stored, so a failure leaves both
// as they were.
std::int32_t CSelvudView::AddPrintout(const std::string& navn)
{
    const std::int32_t id = StorePrintout(navn);
    if (id < 0)
        return -1;
    m_udskrifter->Append(U(navn));
    m_ids.push_back(id);
    return id;
}

// Turns the entry shown but not stored into a stored one. A printout that already has an id passes
// through with true, so callers need not test for it.
bool CSelvudView::StoreShownFirst(const std::string& navn)
{
    if (m_currentId != kIkkeGemt)
        return true;
    const std::int32_t id = StorePrintout(navn);
    if (id < 0)
        return false;
    // The printout is stored: what follows belongs to it, also when one of its fields
    // could not be stored (told); that field is stored with the next change.
    std::replace(m_ids.begin(), m_ids.end(), kIkkeGemt, id);
    // From here on a further call returns at the first test, so the same printout is not stored
    // twice.
    m_currentId = id;
    // Collects the captions that were really written. With three captions of which the second
    // fails, two remain in m_storedCaptions and the result is false, but the printout keeps its
    // new id.
    std::vector<std::string> gemte;
    for (const std::string& felt : m_storedCaptions)
        if (m_felterTabel.Save({0, id, felt}, true))
            gemte.push_back(felt);
    const bool alle = gemte.size() == m_storedCaptions.size();
    m_storedCaptions = std::move(gemte);
    return alle;
}

std::vector<std::string> CSelvudView::FirstFields() const
{
    return m_settings != nullptr ? m_settings->egenUdskriftFelter : std::vector<std::string>{};
}

// The name is read from the table at the first call and kept, so a company renamed later keeps its
// old name in this title.
std::string CSelvudView::GetTitle()
{
    if (m_title.empty())
    {
        CVirksomhedsdataTabel tabel(m_db);
        m_title = "Lav selv en udskrift - " + tabel.GetVisningsnavn(m_seNr);
    }
    return m_title;
}

// Stores the ticks of the printout being left and then loads the chosen one. The control has
// already moved to the new entry at this point, while m_currentId still names the old one.
void CSelvudView::OnSelectPrintout()
{
    // Ticked fields that could not be stored keep their printout chosen, as ticked.
    if (!SaveFieldSelection())
    {
        // Finds the entry of the printout that could not be stored and moves the control back to
        // it, so that list and ticks show the same printout again.
        const auto shown = std::find(m_ids.begin(), m_ids.end(), m_currentId);
        if (shown != m_ids.end())
            m_udskrifter->SetSelection(static_cast<int>(shown - m_ids.begin()));
        return;
    }
    m_storedCaptions.clear();
    const int selection = m_udskrifter->GetSelection();
    // Without a selection wxWidgets gives -1, which must be caught before the cast to an unsigned
    // index.
    if (selection < 0 || static_cast<std::size_t>(selection) >= m_ids.size())
    {
        m_currentId = -1;
        return;
    }
    m_currentId = m_ids[static_cast<std::size_t>(selection)];
    // Keeps the rows as they are shown now; OnDelete hands them to SletEgenUdskrift for
    // comparison. A printout not stored yet has no rows, so the list stays empty.
    m_vist = m_currentId == kIkkeGemt ? std::vector<platform::db::VistRaekke>{}
                                      : LaesVistEgenUdskrift(m_db, m_currentId);
    m_storedCaptions = m_currentId == kIkkeGemt ? FirstFields()
                                                : m_felterTabel.ReadFieldNames(m_currentId);
    if (m_sheet == nullptr)
        return;
    m_sheet->GetUdvaelg()->ApplySelection(m_storedCaptions);
    // The first printout, not stored, starts from the fields as the list names them, so
    // that only the user's change stores it.
    if (m_currentId == kIkkeGemt)
        m_storedCaptions = m_sheet->GetUdvaelg()->GetSelectedNames();
}

// Replaces the kept rows, the stored captions and the ticks together, so that the three agree
// again. Ticks that were not stored are lost here.
void CSelvudView::ShowStoredFields()
{
    m_vist = LaesVistEgenUdskrift(m_db, m_currentId);
    m_storedCaptions = m_felterTabel.ReadFieldNames(m_currentId);
    if (m_sheet != nullptr)
        m_sheet->GetUdvaelg()->ApplySelection(m_storedCaptions);
}

// Brings the table in line with the ticks in two passes, first deleting what is no longer ticked
// and then adding what is new. m_storedCaptions is adjusted after each successful write, so it
// matches the table also when a later write fails.
bool CSelvudView::SaveFieldSelection()
{
    // Turns away -1, where there is no printout to store to, but lets the unstored first one (0)
    // through.
    if (m_currentId < kIkkeGemt || m_sheet == nullptr)
        return true;
    const std::vector<std::string> selected = m_sheet->GetUdvaelg()->GetSelectedNames();
    auto contains = [](const std::vector<std::string>& list, const std::string& s) {
        return std::find(list.begin(), list.end(), s) != list.end();
    };
    // Compares without regard to order: stored {A, B} and ticked {B, A} count as the same, {A, C}
    // does not. Equal size plus one-way containment is enough as long as no name occurs twice in a
    // list.
    const bool same = selected.size() == m_storedCaptions.size() &&
                      std::all_of(selected.begin(), selected.end(), [&](const std::string& s) {
                          return contains(m_storedCaptions, s);
                      });
    if (same)
        return true;
    if (m_currentId == kIkkeGemt)
    {
        // The first printout is stored with the fields now ticked.
        m_storedCaptions.clear();
        // With the captions just cleared, this stores the printout alone. The loops below then
        // have nothing to delete and add each ticked field.
        if (!StoreShownFirst(kFoersteNavn))
            return false;
    }
    // The stored captions follow each write that went through, so that a failure (told by
    // the table, with its cause) is tried again with the next store and none is lost.
    for (const std::string& stored : std::vector<std::string>(m_storedCaptions))
    {
        if (contains(selected, stored))
            continue;
        if (!m_felterTabel.DeleteField(m_currentId, stored))
        {
            // A failed delete goes back to what the tables hold, whereas a failed save further
            // down leaves the ticks as they are for the next attempt.
            ShowStoredFields();
            return false;
        }
        // Erasing is possible here because the loop walks a copy of the list.
        std::erase(m_storedCaptions, stored);
    }
    // With {A, B} stored and {B, C} ticked, the loop above deletes A, this one saves C, and B is
    // not written at all.
    for (const std::string& caption : selected)
    {
        if (contains(m_storedCaptions, caption))
            continue;
        if (!m_felterTabel.Save({0, m_currentId, caption}, true))
            return false;
        m_storedCaptions.push_back(caption);
    }
    m_storedCaptions = selected;
    return true;
}

// Stores the ticks of the shown printout, asks for a name, adds the printout and selects it.
void CSelvudView::OnNew()
{
    if (!SaveFieldSelection())
        return;
    // The dialog returns the typed name through this variable, which therefore has to be declared
    // before it.
    std::string navn;
    CUdskriftNavnDlg dlg(navn, this);
    if (dlg.ShowModal() != wxID_OK)
        return;
    // An untouched first printout must be stored before another is added: OnInitialUpdate offers
    // it just when the table is empty, so it would be missing the next time the screen opens.
    if (!StoreShownFirst(kFoersteNavn) || AddPrintout(navn) < 0)
        return;
    // AddPrintout appends, so the new entry is the last one: with three entries it has index 2.
    m_udskrifter->SetSelection(static_cast<int>(m_udskrifter->GetCount()) - 1);
    OnSelectPrintout();
    m_slet->Enable(m_udskrifter->GetCount() > 1);
}

void CSelvudView::OnRename()
{
    // The ticks are stored before m_currentId is tested, because storing can turn the unstored
    // first printout (0) into one with an id of its own, and the rest of the method chooses its
    // path by that id.
    if (!SaveFieldSelection() || m_currentId < kIkkeGemt)
        return;
    CEgenUdskriftData row{kIkkeGemt, kFoersteNavn};
    if (m_currentId != kIkkeGemt && !m_udskriftTabel.ReadById(m_currentId, row))
        return;
    // The row as it was before the dialog changed it; SkrivOver gets both to notice a change made
    // elsewhere in the meantime.
    const CEgenUdskriftData vist = row;
    CUdskriftNavnDlg dlg(row.navn, this);
    if (dlg.ShowModal() != wxID_OK)
        return;
    // The first printout, not yet stored, is stored under its new name.
    if (m_currentId == kIkkeGemt)
    {
        if (!StoreShownFirst(row.navn))
            return;
    }
    else
    {
        // Told by the table: a failed write, a printout deleted or renamed elsewhere.
        if (m_udskriftTabel.SkrivOver(vist, row) != Raekkeudfald::Gjort)
            return;
    }
    // Without a current printout, OnSelectPrintout skips the storing and loads the renamed
    // printout afresh, including the rows kept for deletion.
    m_currentId = -1;
    const int selection = m_udskrifter->GetSelection();
    if (selection >= 0)
    {
        m_udskrifter->SetString(static_cast<unsigned>(selection), U(row.navn));
        m_udskrifter->SetSelection(selection);
        OnSelectPrintout();
    }
}

void CSelvudView::OnDelete()
{
    // Real ids start at 1, so neither "none" (-1) nor the unstored first printout (0) can be
    // deleted.
    if (m_currentId < 1)
        return;
    // Read again so that the question shows the name the printout has now.
    CEgenUdskriftData row;
    if (!m_udskriftTabel.ReadById(m_currentId, row))
        return;
    if (ui::Message(platform::text::Format("Slet udskriften %s?", row.navn.c_str()),
                    ui::Buttons::YesNo, ui::Icon::Warning, "Advarsel!", ui::Default::No)
        != ui::Answer::Yes)
        return;
    // The printout leaves the list only once it is gone from the tables; refused as changed
    // elsewhere (told), it shows what is stored, so that the next "Slet" acts on that.
    if (!SletEgenUdskrift(m_udskriftTabel, m_felterTabel, m_currentId, m_vist))
    {
        ShowStoredFields();
        return;
    }
    // The id leaves m_ids and the entry leaves the control below; if one were missed, each later
    // entry would point to the wrong printout.
    m_ids.erase(std::remove(m_ids.begin(), m_ids.end(), m_currentId), m_ids.end());
    // Otherwise OnSelectPrintout would begin by storing the ticks under the id just deleted.
    m_currentId = -1;
    m_storedCaptions.clear();
    const int selection = m_udskrifter->GetSelection();
    if (selection >= 0)
        m_udskrifter->Delete(static_cast<unsigned>(selection));
    m_slet->Enable(m_udskrifter->GetCount() > 1);
    if (m_udskrifter->GetCount() > 0)
    {
        m_udskrifter->SetSelection(0);
        OnSelectPrintout();
    }
}

// Gathers the choices on the sheet for one output. An empty result means that the output must not
// go on, either because the ticks could not be stored or because the period was refused.
std::optional<SelvudValg> CSelvudView::BuildValg()
{
    if (!SaveFieldSelection())
        return std::nullopt;
    SelvudValg valg;
    valg.seNr = m_seNr;
    // Before OnInitialUpdate there is no sheet, and the result carries the company number alone.
    if (m_sheet == nullptr)
        return valg;
    // The typed dates are checked before GetPeriode reads them, so that a refused date does not
    // reach the report.
    if (!feltkontrol::KontrollerFelter(m_sheet->GetPeriode()))
        return std::nullopt;
    valg.periode = m_sheet->GetPeriode()->GetPeriode();
    valg.periodeTekst = selvud::GetPeriodText(valg.periode);
    valg.afdelinger = m_sheet->GetAfdeling()->GetAfdelinger();
    valg.filter = m_sheet->GetAfdeling()->GetFilterIndex();
    valg.felter = m_sheet->GetUdvaelg()->GetSelectedIndexes();
    return valg;
}

void CSelvudView::Print(bool preview)
{
    const UdskriftSettings udskrift =
        m_settings != nullptr ? MakeUdskriftSettings(*m_settings) : UdskriftSettings();
    const auto valg = BuildValg();
    if (!valg)
        return;
    // One report for every pass: the rows are read once, each page only lays them out.
    auto rapport = std::make_shared<CSelvudRapport>(m_db, m_firma, *valg);
    // The function shares ownership of the report, so the report lives as long as any copy of the
    // function, also after this method has returned.
    const UdskriftDocument document = [rapport](CUdskrift& u, int& page, int toOutput) {
        rapport->Udskriv(u, page, toOutput);
    };
    const wxString title = U("Lav selv en udskrift");
    PrintOrPreviewUdskrift(this, title, document, udskrift, true, preview);
}

void CSelvudView::ExportCsv()
{
    // Without a chosen path the export ends here with no message.
    if (const auto path = AskSaveFile(this, {.titel = "Eksporter udskriften til fil",
                                             .forslag = "Udskrift.csv",
                                             .endelse = ".csv",
                                             .filter = "Komma-separeret fil (*.csv)|*.csv|Alle "
                                                       "filer (*.*)|*.*"}))
        ExportCsvTo(*path);
}

// Writes the shown printout to the path and tells the outcome: file made, data not readable, or
// file not writable. The read error is tested first, because the general text blames the file.
void CSelvudView::ExportCsvTo(const std::filesystem::path& path)
{
    const auto valg = BuildValg();
    if (!valg)
        return;
    CSelvudRapport rapport(m_db, m_firma, *valg);
    if (rapport.EksporterCsv(path))
        ui::Message("Filen er dannet!");
    else if (rapport.HarLaesefejl())
        ui::Warning(CMedarbejdereTabel::kLaesefejlIngenFil);
    else
        ui::Warning(skrivefejl::MedFilAarsag("Der opstod en fejl ved dannelse af filen!", path));
}

void CSelvudView::SaveAsPdf()
{
    if (const auto path = AskSaveFile(this, {.titel = "Gem udskriften som PDF",
                                       .forslag = "Udskrift.pdf",
                                       .endelse = ".pdf",
                                       .filter = "PDF fil (*.pdf)|*.pdf|Alle filer (*.*)|*.*"}))
        SaveAsPdfTo(*path);
}

void CSelvudView::SaveAsPdfTo(const std::filesystem::path& path)
{
    // Comes before the question about the paper, so that a refused period stops the output before
    // the user is asked anything more.
    const auto valg = BuildValg();
    if (!valg)
        return;
    // No and Cancel both give landscape; Cancel does not stop the output.
    const bool portrait =
        ui::Message("Skal papirretningen i PDF'en være stående format (portræt)? Ved Nej "
                    "vælges liggende format (landskab).",
                    ui::Buttons::YesNoCancel, ui::Icon::Question, "Papirretning") ==
        ui::Answer::Yes;
    CSelvudRapport rapport(m_db, m_firma, *valg);
    CSettingsExtraTabel extra(m_db);
    const UdskriftSettings udskrift =
        m_settings != nullptr ? MakeUdskriftSettings(*m_settings) : UdskriftSettings();
    if (rapport.GemPdf(path, portrait, udskrift, MakePdfSettings(extra)))
        ui::Message("PDF'en blev gemt.", ui::Buttons::Ok, ui::Icon::Information, "Gem som PDF");
    else
        ui::Message(skrivefejl::MedFilAarsag(kPdfFejl, path), ui::Buttons::Ok,
                    ui::Icon::Warning, "Gem som PDF");
}
