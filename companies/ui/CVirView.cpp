/*
 * Shows the companies as a sortable list and runs commands on the marked one, and adds or imports
 * further ones. Each row carries its database id as item data, and m_viste keeps the row as it was
 * read under the same id; GetSelectedFirma joins the two, so that deleting and archiving act on
 * what the user saw. When the answer is IkkeSomVist, the list is read again. Opening, deleting,
 * archiving and importing first have other views closed and stop if that is refused. Printing and
 * the status line work from the texts in the list.
 */
#include "companies/ui/CVirView.h"

#include "data/CLoenDoc.h"
#include "data/CSettings.h"
#include "data/CSettingsExtraTabel.h"
#include "data/CSettingsStore.h"
#include "data/Numre.h"
#include "data/ui/CChildFrame.h"
#include "data/ui/CDialogRegistry.h"
#include "data/ui/ISwitchboard.h"
#include "data/ui/CViewRegistry.h"
#include "data/ui/CommandIds.h"
#include "data/ui/GemFilDialog.h"
#include "companies/CDosImport.h"
#include "companies/CFirmaData.h"
#include "companies/CVirksomhedsdataTabel.h"
#include "data/ui/ListeKolonner.h"
#include "platform/MessageHook.h"
#include "platform/Text.h"
#include "print/CUdskriftIndstilling.h"
#include "print/ui/CUdskriftPrintout.h"

#include <algorithm>
#include <cstdlib>
#include <utility>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/dirdlg.h>
#include <wx/utils.h>
#include <wx/listctrl.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

namespace ui = platform::ui;

namespace
{

// The registration runs as the initialiser of this constant, so the view is known under number 1
// once the statics of the file are initialised.
const bool kRegistered = RegisterView<CVirView>(1);

wxString W(const std::string& s)
{
    return wxString::FromUTF8(s);
}

} // namespace

// Creates the controls but reads no companies; the list is filled in OnInitialUpdate. The address
// of the context's settings is kept, so they must outlive the view.
CVirView::CVirView(wxWindow* parent, CLoenDoc& doc, const SkaermKontekst& kontekst)
    : CView(parent, doc, kontekst), m_db(kontekst.db), m_settings(&kontekst.settings),
      m_firmaer(kontekst.db)
{
    (void)kRegistered;
    CreateControls();
}

void CVirView::CreateControls()
{
    m_startFirma =
        new wxCheckBox(this, ID_START_FIRMA, W("S&tart altid med den markerede virksomhed"));
    // Single selection lets the methods below take the first selected item as the marked company.
    m_liste = new wxListCtrl(this, ID_LISTE, wxDefaultPosition, FromDIP(wxSize(520, 300)),
                             wxLC_REPORT | wxLC_SINGLE_SEL);
    m_liste->AppendColumn(W("SE-nr"), wxLIST_FORMAT_LEFT, FromDIP(110));
    m_liste->AppendColumn(W("Navn"), wxLIST_FORMAT_LEFT, FromDIP(300));
    m_liste->AppendColumn(W("Medarbejdere"), wxLIST_FORMAT_LEFT, FromDIP(100));
    m_status = new wxStaticText(this, ID_STATUS, wxString());

    struct Knap
    {
        int id;
        const char* tekst;
        void (CVirView::*handler)();
    };
    // Print takes a bool and does not fit the handler type, so the two print buttons have a null
    // handler and are bound by id further down.
    const Knap knapper[] = {
        {ID_VAELG, "&Vælg", &CVirView::OnVaelg},
        {ID_NY, "&Ny", &CVirView::OnNy},
        {ID_SLET, "&Slet", &CVirView::OnSlet},
        {ID_IMPORT, "&Import", &CVirView::OnImport},
        {ID_UDSKRIV, "&Udskriv", nullptr},
        {ID_VIS_UDSKRIFT, "&Vis udskrift", nullptr},
        {ID_FLYT_TIL_ARKIV, "&Flyt til arkiv", &CVirView::OnFlytTilArkiv},
        {ID_GAA_TIL_ARKIV, "&Gå til arkiv...", &CVirView::OnGaaTilArkiv},
    };
    auto* knapSizer = new wxBoxSizer(wxVERTICAL);
    for (const auto& k : knapper)
    {
        auto* knap = new wxButton(this, k.id, W(k.tekst));
        knapSizer->Add(knap, wxSizerFlags().Expand().Border(wxBOTTOM, FromDIP(4)));
        if (k.handler != nullptr)
        {
            // The member pointer is copied, since the loop variable and the array are gone when
            // the button is pressed.
            knap->Bind(wxEVT_BUTTON, [this, h = k.handler](wxCommandEvent&) { (this->*h)(); });
        }
        if (k.id == ID_VAELG)
        {
            // Enter then presses Vælg, unless the focused control uses the key itself.
            knap->SetDefault();
        }
    }
    auto* web = new wxButton(this, ID_WEB_EKSPORT, W("Eksport til Mirvandtal Web-versionen..."));

    // Bound on the view by id: command events such as button clicks travel from the button up to
    // its parent.
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnWebEksport(); }, ID_WEB_EKSPORT);
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { Print(false); }, ID_UDSKRIV);
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { Print(true); }, ID_VIS_UDSKRIFT);
    m_startFirma->Bind(wxEVT_CHECKBOX, [this](wxCommandEvent&) { OnStartFirma(); });
    m_liste->Bind(wxEVT_LIST_ITEM_ACTIVATED, [this](wxListEvent&) { OnVaelg(); });
    m_liste->Bind(wxEVT_LIST_ITEM_SELECTED, [this](wxListEvent&) { OnSelectionChanged(); });
    m_liste->Bind(wxEVT_LIST_ITEM_DESELECTED, [this](wxListEvent&) { OnSelectionChanged(); });
    m_liste->Bind(wxEVT_LIST_COL_CLICK, [this](wxListEvent& e) { OnSort(e.GetColumn()); });
    // wxWidgets sends this event again and again in idle time, so the button follows the selection
    // without any method having to switch it.
    web->Bind(wxEVT_UPDATE_UI,
              [this](wxUpdateUIEvent& e) { e.Enable(!GetSelectedSeNr().empty()); });

    auto* midte = new wxBoxSizer(wxHORIZONTAL);
    auto* venstre = new wxBoxSizer(wxVERTICAL);
    venstre->Add(new wxStaticText(this, wxID_ANY, W("Vi&rksomheder")));
    venstre->Add(m_liste, wxSizerFlags(1).Expand());
    midte->Add(venstre, wxSizerFlags(1).Expand());
    midte->Add(knapSizer, wxSizerFlags().Border(wxLEFT, FromDIP(8)));

    auto* top = new wxBoxSizer(wxVERTICAL);
    top->Add(m_startFirma, wxSizerFlags().Border(wxALL, FromDIP(8)));
    top->Add(midte, wxSizerFlags(1).Expand().Border(wxLEFT | wxRIGHT, FromDIP(8)));
    top->Add(m_status, wxSizerFlags().Expand().Border(wxALL, FromDIP(8)));
    top->Add(web, wxSizerFlags().Border(wxLEFT | wxRIGHT | wxBOTTOM, FromDIP(8)));
    SetSizerAndFit(top);
}

// Clears the company flags, reads the stored sort column, fills the list and marks a row. The
// order matters: the sort column must be known before FillList reads the companies.
void CVirView::OnInitialUpdate()
{
    // The list shows no one company of its own: the base's company stays empty.
    Switchboard().SetRealCompany(false);
    // FillList raises these two flags but does not lower them, so both are cleared before it runs.
    Switchboard().SetPlaceholderCompany(false);
    // A stored column outside 0..2 is kept: it sorts by name, as column 1 does.
    std::string value;
    CSettingsExtraTabel extra(m_db);
    // A missing or empty value gives 1, the name. A stored "2" gives 2, and text without a leading
    // number becomes 0 through atoi.
    m_sortKolonne = extra.GetValue(CSettingsExtraTabel::kFirmaListeSortering, value)
                            && !value.empty()
                        ? std::atoi(value.c_str())
                        : 1;
    FillList();

    // Stays -1 when the list is empty or the document's company is not in it; then no row is
    // marked.
    long row = -1;
    const std::string& docSeNr = GetDocument().GetSeNr();
    if (!docSeNr.empty())
    {
        row = FindFirma(docSeNr, GetDocument().GetFirmaNavn());
    }
    else if (m_liste->GetItemCount() > 0)
    {
        row = 0;
    }
    if (row >= 0)
    {
        SelectRow(row);
    }
    // Called also when no row was marked, so that the check box is switched off for an empty list.
    FollowSelection();
    FollowTabShown();
}

// Brings the check box and m_markedSeNr in line with the list's selection, including the case
// where a refill left none.
void CVirView::FollowSelection()
{
    if (GetSelectedSeNr().empty())
    {
        m_startFirma->Disable();
        m_markedSeNr.clear();
    }
    else
    {
        OnSelectionChanged();
    }
}

// FillList marks the same company again if it still exists. When it is gone there is no selection,
// and the check box has to follow.
void CVirView::ReloadRows()
{
    FillList();
    FollowSelection();
}

std::string CVirView::ColumnText(long row, int column) const
{
    return m_liste->GetItemText(row, column).utf8_string();
}

// The column shows the number as formatted for reading, so the spaces are taken out: a shown "12
// 34 56 78" gives "12345678". Without a selection the result is empty.
std::string CVirView::GetSelectedSeNr() const
{
    const long row = m_liste->GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED);
    if (row < 0)
    {
        return {};
    }
    std::string se = ColumnText(row, 0);
    se.erase(std::remove(se.begin(), se.end(), ' '), se.end());
    return se;
}

// Takes the plain number and formats it first, because the column holds formatted text. A number
// of its own is enough to find a company, but new companies share the placeholder number, so there
// the name must match too, unless it is empty. Gives the first match or -1.
long CVirView::FindFirma(const std::string& seNr, const std::string& navn) const
{
    const std::string tekst = numre::FormatSeNr(seNr);
    for (long row = 0; row < m_liste->GetItemCount(); ++row)
        if (ColumnText(row, 0) == tekst
            && (seNr != kPlaceholderSeNr || navn.empty() || ColumnText(row, 1) == navn))
            return row;
    return -1;
}

// Needs both a marked number and a selected row: several methods clear m_markedSeNr before the
// list itself has changed.
std::string CVirView::GetMarkedNavn() const
{
    const long row = m_liste->GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED);
    return m_markedSeNr.empty() || row < 0 ? std::string() : ColumnText(row, 1);
}

// Compares with the shown text, so a number must be passed in its formatted form.
long CVirView::FindRow(const std::string& text) const
{
    for (long row = 0; row < m_liste->GetItemCount(); ++row)
    {
        if (ColumnText(row, 0) == text)
        {
            return row;
        }
    }
    return -1;
}

// The row must exist; callers test for -1 first. The other rows lose selection and focus before
// this one gets them, and the list then scrolls to it.
void CVirView::SelectRow(long row)
{
    for (long i = 0; i < m_liste->GetItemCount(); ++i)
    {
        if (i != row)
        {
            m_liste->SetItemState(i, 0, wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED);
        }
    }
    m_liste->SetItemState(row, wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED,
                          wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED);
    m_liste->EnsureVisible(row);
}

// Looks for the database id in the item data. Unlike a row index, the id still names the same
// company after a sort or a refill.
long CVirView::FindId(long long id) const
{
    for (long row = 0; row < m_liste->GetItemCount(); ++row)
        if (static_cast<long long>(m_liste->GetItemData(row)) == id)
            return row;
    return -1;
}

// Number, name and employee count come from the texts in the list, while vist and ansatte come
// from the row kept in m_viste. Nothing is returned without a selection or when no row is kept
// under its id.
std::optional<FirmaRaekke> CVirView::GetSelectedFirma() const
{
    const long row = m_liste->GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED);
    if (row < 0)
        return std::nullopt;
    const auto vist = m_viste.find(static_cast<long long>(m_liste->GetItemData(row)));
    if (vist == m_viste.end())
        return std::nullopt;
    return FirmaRaekke{GetSelectedSeNr(), ColumnText(row, 1),
                       std::atoi(ColumnText(row, 2).c_str()), vist->second.vist,
                       vist->second.ansatte};
}

// Appends the company and files it in m_viste under the id that also becomes the item data. FindId
// and GetSelectedFirma depend on these two being equal.
long CVirView::AddRow(const FirmaRaekke& firma)
{
    const long row =
        m_liste->InsertItem(m_liste->GetItemCount(), W(numre::FormatSeNr(firma.seNr)));
    m_liste->SetItem(row, 1, W(firma.navn));
    m_liste->SetItem(row, 2, W(std::to_string(firma.medarbejdere)));
    m_liste->SetItemData(row, static_cast<wxUIntPtr>(firma.vist.id));
    m_viste[firma.vist.id] = firma;
    return row;
}

// Rebuilds the rows from the shown texts for printing and the status line. They lack vist and
// ansatte, so they cannot stand in for GetSelectedFirma when something is to be deleted or
// archived.
std::vector<FirmaRaekke> CVirView::GetRows() const
{
    std::vector<FirmaRaekke> rows;
    for (long row = 0; row < m_liste->GetItemCount(); ++row)
    {
        std::string se = ColumnText(row, 0);
        se.erase(std::remove(se.begin(), se.end(), ' '), se.end());
        rows.push_back({se, ColumnText(row, 1), std::atoi(ColumnText(row, 2).c_str())});
    }
    return rows;
}

// Reads the companies anew in the current sort order and marks the one that was marked before, if
// it is still there.
void CVirView::FillList()
{
    const long valgt = m_liste->GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED);
    // The id has to be fetched before the rows are deleted; 0 is a filler that is not used, as the
    // test below looks at valgt.
    const long long valgtId =
        valgt < 0 ? 0 : static_cast<long long>(m_liste->GetItemData(valgt));
    m_liste->DeleteAllItems();
    // Emptied along with the list, so that no kept row remains for a company that is gone.
    m_viste.clear();
    for (const auto& r : m_firmaer.Hent(m_sortKolonne))
        AddRow(r);
    TilpasKolonner(*m_liste);
    if (m_firmaer.HasRealCompany())
    {
        Switchboard().SetRealCompany(true);
    }
    if (m_firmaer.HasPlaceholderCompany())
    {
        Switchboard().SetPlaceholderCompany(true);
    }
    // The company selected before, by its identity: never another under its number.
    if (valgt >= 0)
    {
        const long row = FindId(valgtId);
        if (row >= 0)
        {
            SelectRow(row);
        }
    }
    UpdateStatus();
}


void CVirView::OnSelectionChanged()
{
    m_startFirma->Enable();
    m_markedSeNr = GetSelectedSeNr();
    // SetValue sends no check box event, so moving through the list does not run OnStartFirma and
    // saves nothing.
    m_startFirma->SetValue(m_settings != nullptr && m_markedSeNr == m_settings->sStartSeNr);
}

void CVirView::OnStartFirma()
{
    if (m_settings == nullptr)
    {
        return;
    }
    // One number is held for the whole program: ticking replaces any earlier start company, and
    // unticking leaves none.
    m_settings->sStartSeNr = m_startFirma->GetValue() ? GetSelectedSeNr() : std::string();
    Switchboard().SaveSettings();
}

// Opens the main menu on the marked company. The list is read again first, and the row is then
// looked up by id, since its index may have changed.
void CVirView::OnVaelg()
{
    const long row = m_liste->GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED);
    if (row < 0)
    {
        return;
    }
    // Taken before the refill, because the text is needed to name the company if it has
    // disappeared.
    const std::string vist = ColumnText(row, 0) + "  " + ColumnText(row, 1);
    const long long id = static_cast<long long>(m_liste->GetItemData(row));
    // Another workstation may have deleted or archived the company since the list was
    // read: the main menu opens only on a company that still exists, known by its row
    // (new companies share one number), with its number and name as they are now.
    ReloadRows();
    const long nu = FindId(id);
    if (nu < 0)
    {
        FortaelFjernedeFirmaer({vist});
        return;
    }
    // If a view refuses to close, the document keeps the company it had.
    if (!Switchboard().CloseAllButCompanyList())
        return;
    std::string seNr = ColumnText(nu, 0);
    seNr.erase(std::remove(seNr.begin(), seNr.end(), ' '), seNr.end());
    // The document gets its number and name before view 2 is created, so that the new view finds
    // the chosen company there.
    GetDocument().SetSeNr(seNr);
    GetDocument().SetFirmaNavn(ColumnText(nu, 1));
    Switchboard().CreateView(2);
    // The list's own frame is closed last, after the new view has been asked for.
    if (CChildFrame* frame = OwnFrame())
    {
        frame->Close();
    }
}

// Creates the company first and then opens the dialog on it, so cancelling means deleting a row
// that already exists.
void CVirView::OnNy()
{
    const auto ny = m_firmaer.NytFirma();
    if (!ny)
    {
        return;
    }
    // The row goes to the end whatever the sort column; the next FillList puts it in its place.
    const long row = AddRow(*ny);
    TilpasKolonner(*m_liste);
    SelectRow(row);
    m_startFirma->Enable();
    m_markedSeNr = kPlaceholderSeNr;
    Switchboard().SetPlaceholderCompany(true);
    // The new company's number, name and address are typed at once, in the company dialog
    // over the program's main window; Afbryd there takes the new company back.
    if (Switchboard().GetActiveDoc() != nullptr && IsDialogRegistered(IDD_FIRMA_OPLYSNINGER))
    {
        // Starts as Cancel, so that a dialog which reports no result is treated like Afbryd.
        int resultat = wxID_CANCEL;
        // The name goes along because the placeholder number alone does not tell new companies
        // apart.
        RunDialog(IDD_FIRMA_OPLYSNINGER, Kontekst(),
                  {.seNr = kPlaceholderSeNr, .resultat = &resultat, .navn = ny->navn});
        // Afbryd takes back the row this window made, as it made it, and nothing else.
        const FirmaUdfald taget =
            resultat != wxID_OK ? m_firmaer.Slet(*ny, m_settings) : FirmaUdfald::Fejlet;
        // Fejlet has two sources here: the dialog ended with OK and no deletion was tried, or the
        // deletion failed. In both cases the company still exists, and the last branch shows it as
        // it is stored.
        if (taget == FirmaUdfald::Gjort)
        {
            m_liste->DeleteItem(row);
            m_viste.erase(ny->vist.id);
            m_markedSeNr.clear();
            // The placeholder flag raised above may no longer hold now that the company is gone.
            Switchboard().RefreshCompanyFlags();
            if (GetSelectedSeNr().empty())
                m_startFirma->Disable();
        }
        else if (taget == FirmaUdfald::IkkeSomVist)
            ReloadRows();
        else
            ShowStoredName(row);
    }
    UpdateStatus();
}

// The new text can change the size of the label, so the view is laid out again.
void CVirView::UpdateStatus()
{
    m_status->SetLabel(W(CFirmaListe::StatusTekst(GetRows())));
    Layout();
}

// Refreshes one row in place, which keeps order and selection; after a changed name the row may
// stand out of sort order until the next refill.
void CVirView::ShowStoredName(long row)
{
    // The row as its dialog stored it, by its identity: what a command on it checks.
    const auto firma = m_firmaer.LaesIgen(static_cast<long long>(m_liste->GetItemData(row)));
    if (!firma)
        return;
    m_liste->SetItem(row, 0, W(numre::FormatSeNr(firma->seNr)));
    m_liste->SetItem(row, 1, W(firma->navn));
    m_liste->SetItem(row, 2, W(std::to_string(firma->medarbejdere)));
    // The kept row must follow the shown texts, since deleting and archiving pass it on; an
    // outdated one would no longer match what is stored.
    m_viste[firma->vist.id] = *firma;
    // m_markedSeNr belongs to the selected row, so refreshing another row must not change it.
    if (m_liste->GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED) == row)
        m_markedSeNr = firma->seNr;
}

// Asks, closes the company's views, deletes, and then brings list, settings and flags up to date.
void CVirView::OnSlet()
{
    const long row = m_liste->GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED);
    const std::optional<FirmaRaekke> firma = GetSelectedFirma();
    if (row < 0 || !firma)
    {
        return;
    }
    const std::string se = firma->seNr;
    const std::string navn = firma->navn;
    if (ui::Message(platform::text::Format("Slet virksomheden: %s %s?", se.c_str(), navn.c_str()),
                    ui::Buttons::YesNo, ui::Icon::Warning, "Advarsel!", ui::Default::No)
        != ui::Answer::Yes)
    {
        return;
    }
    // The views are closed before anything is deleted, so that none stays open on a company that
    // is gone; a refusal ends the command.
    if (!Switchboard().CloseCompanyViews(se, true))
        return;
    m_markedSeNr.clear();
    switch (m_firmaer.Slet(*firma, m_settings))
    {
    case FirmaUdfald::Fejlet:
        // Nothing was deleted; the cause has been told.
        return;
    case FirmaUdfald::IkkeSomVist:
        // Told: the list shows the companies as they now are.
        ReloadRows();
        return;
    case FirmaUdfald::Gjort: break;
    }
    // The row index still holds, because the list has not been refilled on this path.
    m_liste->DeleteItem(row);
    m_viste.erase(firma->vist.id);
    // Saves the settings just for a company with a number of its own; the placeholder number is
    // shared by new companies.
    if (se != kPlaceholderSeNr)
    {
        Switchboard().SaveSettings();
    }
    Switchboard().RefreshCompanyFlags();
    m_startFirma->SetValue(false);
    UpdateStatus();
    ui::Message(platform::text::Format("%s er slettet!", navn.c_str()), ui::Buttons::Ok,
                ui::Icon::Information, "Information");
}

// Works like OnSlet, but has all other views closed and not just those of the company concerned.
void CVirView::OnFlytTilArkiv()
{
    const long row = m_liste->GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED);
    const std::optional<FirmaRaekke> firma = GetSelectedFirma();
    if (row < 0 || !firma)
    {
        return;
    }
    const std::string navn = firma->navn;
    if (ui::Message(platform::text::Format("Overfør %s %s til arkiv?", ColumnText(row, 0).c_str(),
                                           navn.c_str()),
                    ui::Buttons::YesNo, ui::Icon::Warning, "Advarsel!")
        != ui::Answer::Yes)
    {
        return;
    }
    if (!Switchboard().CloseAllButCompanyList())
        return;
    switch (m_firmaer.Arkiver(*firma))
    {
    case FirmaUdfald::Fejlet: return;
    case FirmaUdfald::IkkeSomVist: ReloadRows(); return;
    case FirmaUdfald::Gjort:
        // List and m_viste lose the company together, as in AddRow they gained it together.
        m_liste->DeleteItem(row);
        m_viste.erase(firma->vist.id);
        UpdateStatus();
    }
}

void CVirView::OnImport()
{
    wxDirDialog valg(this, W("Vælg den mappe hvor Kestrup er placeret (eks. ~/KESTRUP) ..."),
                     wxEmptyString, wxDD_DEFAULT_STYLE | wxDD_DIR_MUST_EXIST);
    if (valg.ShowModal() != wxID_OK)
    {
        return;
    }
    ImportKestrup(valg.GetPath().utf8_string());
}

// Checks the folder, asks and closes the other views before the import starts, so that each of
// these can still stop it with nothing changed.
void CVirView::ImportKestrup(const std::string& mappe)
{
    if (!CDosImport::HasFirmaer(mappe))
    {
        ui::Message("Importen afbrydes da Kestrup ikke findes i det angivne katalog!");
        return;
    }
    if (ui::Message("Importer Kestrup ?", ui::Buttons::YesNoCancel, ui::Icon::Question)
        != ui::Answer::Yes)
    {
        return;
    }
    if (!Switchboard().CloseAllButCompanyList())
        return;
    bool ok = false;
    // The settings file is written once, when a company went in.
    CDosImport import(m_db, m_settings, [this] { Switchboard().SaveSettings(); });
    {
        // The inner block ends the busy cursor before any message is shown.
        wxBusyCursor vent;
        ok = import.Run(mappe);
    }
    if (!ok)
    {
        // A rate refused is named; a missing or short file has the short text.
        const std::string tekst = import.GetFejl().empty()
                                      ? std::string("Importen af Kestrup til DOS mislykkedes!")
                                      : import.GetAfslutning().tekst;
        ui::Message(tekst, ui::Buttons::Ok, ui::Icon::Error, "Fejl");
        return;
    }
    // The settings, in memory and on disk, hold the rates and the entries of the companies
    // that went in; a company that failed left its entry as it was.
    m_liste->DeleteAllItems();
    // The rows were deleted first, so FillList finds no earlier selection to restore. That is why
    // the check box is switched off afterwards.
    FillList();
    m_startFirma->Disable();
    // The closing text can report an error even though Run succeeded; icon and title follow its
    // fejl flag.
    const CDosImport::Afslutning afslutning = import.GetAfslutning();
    ui::Message(afslutning.tekst, ui::Buttons::Ok,
                afslutning.fejl ? ui::Icon::Error : ui::Icon::Information,
                afslutning.fejl ? "Fejl" : "Information");
    Switchboard().RefreshCompanyFlags();
}

// Minimises the list's frame while the archive dialog runs and restores it afterwards. The
// companies are read again in between, because the dialog may have changed them.
void CVirView::OnGaaTilArkiv()
{
    CChildFrame* frame = OwnFrame();
    if (frame != nullptr)
    {
        frame->Iconize(true);
    }
    RunDialog(188, Kontekst());
    m_liste->DeleteAllItems();
    FillList();
    if (frame != nullptr)
    {
        frame->Iconize(false);
    }
}

// A column outside 0..2 becomes 1, the name; wxWidgets reports -1 for a click beside the columns.
// The choice is stored for the next opening, and FillList keeps the marked company by its id.
void CVirView::OnSort(int kolonne)
{
    m_sortKolonne = kolonne >= 0 && kolonne <= 2 ? kolonne : 1;
    CSettingsExtraTabel extra(m_db);
    extra.SetListSortering(CSettingsExtraTabel::kFirmaListeSortering, m_sortKolonne);
    FillList();
}

void CVirView::UpdateCompanyRow(const std::string& oldSeNr, const std::string& newSeNr)
{
    CVirksomhedsdataTabel tabel(m_db);
    CFirmaData firma;
    // Read under the new number, because the change has already been stored when this is called.
    if (!tabel.ReadBySeNr(newSeNr, &firma))
        return;
    // Under the placeholder number the row is found by its name, which the same change may
    // have altered: then it is the selected one, which the change was made on.
    long row = FindFirma(oldSeNr, firma.navn);
    const long valgt = m_liste->GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED);
    // Two new companies share the placeholder number, and the selected one is renamed from A to B.
    // No row is called B yet, so FindFirma gives -1, and the selected row is taken because it
    // shows the old number.
    if ((row < 0 || ColumnText(row, 1) != firma.navn) && valgt >= 0
        && ColumnText(valgt, 0) == numre::FormatSeNr(oldSeNr))
        row = valgt;
    if (row < 0)
        return;
    ShowStoredName(row);
}

void CVirView::OnCompanySeNrChanged(const std::string& oldSeNr, const std::string& newSeNr)
{
    UpdateCompanyRow(oldSeNr, newSeNr);
}

void CVirView::Print(bool preview)
{
    const UdskriftSettings udskrift =
        m_settings != nullptr ? MakeUdskriftSettings(*m_settings) : UdskriftSettings{};
    // The rows are copied into the function, so that each page is laid out from the list as it was
    // when printing began.
    const UdskriftDocument document = [rows = GetRows()](CUdskrift& u, int& page, int toOutput) {
        CFirmaListe::Udskriv(u, rows, page, toOutput);
    };
    PrintOrPreviewUdskrift(this, W("Virksomheder"), document, udskrift, false, preview);
}

namespace
{
// The function object is created at the first call, so it can be installed from the static
// initialiser of another file, whatever the order in which files are initialised.
CVirView::WebEksport& InstalledWebEksport()
{
    static CVirView::WebEksport eksport;
    return eksport;
}
} // namespace

// Returns true in each case, so that a call can initialise a constant. A later call replaces the
// earlier function.
bool CVirView::SetWebEksport(WebEksport eksport)
{
    InstalledWebEksport() = std::move(eksport);
    return true;
}

void CVirView::OnWebEksport()
{
    const std::string seNr = GetSelectedSeNr();
    const WebEksport& eksport = InstalledWebEksport();
    // Ends without a message when no company is marked, there are no settings or no export
    // function has been installed.
    if (seNr.empty() || m_settings == nullptr || !eksport)
        return;
    // The marked number goes into the suggested name, for instance "Webeksport 12345678.xml".
    // Without a chosen path nothing is exported.
    if (const auto path = AskSaveFile(
            this, {.titel = "Gem eksport til webversionen",
                   .forslag = "Webeksport " + seNr + ".xml",
                   .endelse = ".xml",
                   .filter = "XML fil (*.xml)|*.xml|Alle filer (*.*)|*.*"}))
        eksport(m_db, *m_settings, seNr, *path);
}
