/*
 * Shows the screen for reporting to DA-Barsel, where the user picks companies, a quarter and an
 * age filter, sets the scheme of employees, and prints or writes the file. The choices and
 * employee rows live in m_core; the controls display them and pass changes back. A change of
 * companies refills the quarters, which in turn refills the employee list, while a change of
 * quarter or age filter refills the list alone. Each list line carries its index into the core's
 * rows, so the list must be filled again whenever those rows are rebuilt.
 */
#include "statistics/ui/CDABarselView.h"

#include "data/CSettings.h"
#include "data/Numre.h"
#include "data/ui/CDialogRegistry.h"
#include "data/ui/CViewRegistry.h"
#include "data/ui/CommandIds.h"
#include "data/ui/WxText.h"
#include "companies/CVirksomhedsdataTabel.h"
#include "data/ui/ListeKolonner.h"
#include "print/CUdskriftIndstilling.h"
#include "print/ui/CUdskriftPrintout.h"
#include "statistics/ui/CIndberetterSeNrDlg.h"

#include "platform/Text.h"

#include <wx/button.h>
#include <wx/choice.h>
#include <wx/dirdlg.h>
#include <wx/listbox.h>
#include <wx/listctrl.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

namespace
{
// Registration happens as a side effect of static initialisation, so no other code here has to
// call it. The constructor mentions the constant only to count as a use of it.
const bool kRegistered = RegisterView<CDABarselView>(18);
// The view number SetOrdning closes before it stores a scheme.
constexpr int kPayDataView = 4;
} // namespace

// Only the controls are made here. They stay empty until OnInitialUpdate has loaded the companies.
CDABarselView::CDABarselView(wxWindow* parent, CLoenDoc& doc, const SkaermKontekst& kontekst)
    : CView(parent, doc, kontekst), m_db(kontekst.db), m_core(kontekst.db, kontekst.settings)
{
    (void)kRegistered;
    CreateControls();
}

// The controls are children of this window, which deletes them, and SetSizer hands over the sizer
// tree. The fill methods use the member controls, so this must run before them.
void CDABarselView::CreateControls()
{
    const int gap = FromDIP(6);
    auto* main = new wxBoxSizer(wxVERTICAL);
    const auto label = [&](wxSizer* sizer, const char* text) {
        sizer->Add(new wxStaticText(this, wxID_ANY, U(text)), wxSizerFlags().Border(wxTOP, gap));
    };

    auto* top = new wxBoxSizer(wxHORIZONTAL);
    auto* venstre = new wxBoxSizer(wxVERTICAL);
    label(venstre, "Vælg virksomheder, der ønskes indberettet");
    // The list is not sorted by the control, so line i stays company i of m_core.Companies();
    // OnCompaniesChanged depends on that.
    m_firmaer = new wxListBox(this, ID_FIRMAER, wxDefaultPosition,
                              wxSize(FromDIP(360), FromDIP(110)), 0, nullptr, wxLB_MULTIPLE);
    venstre->Add(m_firmaer, wxSizerFlags(1).Expand());
    top->Add(venstre, wxSizerFlags(1).Expand().Border(wxRIGHT, gap));

    auto* midt = new wxBoxSizer(wxVERTICAL);
    label(midt, "Kvartal, der ønskes indberettet");
    m_kvartal = new wxChoice(this, ID_KVARTAL);
    midt->Add(m_kvartal, wxSizerFlags().Expand());
    label(midt, "Medtag medarbejdere");
    m_alder = new wxChoice(this, ID_ALDER);
    // The order of the entries matters: OnAgeFilterChanged takes index 1 as "all employees".
    // SetSelection sends no event, so the core is not told of the initial choice here.
    m_alder->Append(U("Medtag kun medarbejdere mellem 18 og 67 år"));
    m_alder->Append(U("Medtag alle medarbejdere"));
    m_alder->SetSelection(0);
    midt->Add(m_alder, wxSizerFlags().Expand());
    auto* ide = new wxStaticText(this, wxID_ANY,
                                 U("Ideen med DA-Barselsordningen er kun at medtage "
                                   "medarbejdere, der er mellem 18 og 67 år"));
    ide->Wrap(FromDIP(300));
    midt->Add(ide, wxSizerFlags().Border(wxTOP, gap));
    top->Add(midt, wxSizerFlags().Border(wxRIGHT, gap));

    auto* knapper = new wxBoxSizer(wxVERTICAL);
    auto* luk = new wxButton(this, ID_LUK, U("&Luk vinduet"));
    auto* udskriv = new wxButton(this, ID_UDSKRIV, U("&Udskriv"));
    auto* vis = new wxButton(this, ID_VIS_UDSKRIFT, U("&Vis udskrift"));
    auto* eksporter = new wxButton(this, ID_EKSPORTER, U("&Eksporter fil"));
    auto* satser = new wxButton(this, ID_SATSER, U("&Satser..."));
    for (wxButton* b : {luk, udskriv, vis, eksporter, satser})
        knapper->Add(b, wxSizerFlags().Expand().Border(wxBOTTOM, gap));
    top->Add(knapper);
    main->Add(top, wxSizerFlags().Expand().Border(wxALL, gap));

    auto* listeTekst = new wxBoxSizer(wxHORIZONTAL);
    listeTekst->Add(new wxStaticText(this, wxID_ANY,
                                     U("Barselsordning for den enkelte medarbejder")));
    listeTekst->AddStretchSpacer();
    listeTekst->Add(new wxStaticText(this, wxID_ANY,
                                     U("Hold <Ctrl>-tasten nede for at vælge flere medarbejdere")));
    main->Add(listeTekst, wxSizerFlags().Expand().Border(wxLEFT | wxRIGHT, gap));
    // Without wxLC_SINGLE_SEL the control allows several selected lines, which SetOrdning and
    // OnSelectAll need.
    m_liste = new wxListCtrl(this, ID_LISTE, wxDefaultPosition, wxSize(FromDIP(760), FromDIP(300)),
                             wxLC_REPORT);
    // Columns are addressed by position elsewhere: FillList writes 0 to 5, SetOrdning rewrites 5
    // and OnColumnClick sorts on 2 to 4. Moving or inserting a column means changing those too.
    const std::pair<const char*, int> kolonner[] = {{"SE-nr", 100}, {"Virksomhed", 155},
                                                    {"CPR-nr", 120}, {"Medarb.nr", 100},
                                                    {"Navn", 180}, {"Barselsordning", 87}};
    for (const auto& [tekst, bredde] : kolonner)
        m_liste->AppendColumn(U(tekst), wxLIST_FORMAT_LEFT, FromDIP(bredde));
    main->Add(m_liste, wxSizerFlags(1).Expand().Border(wxLEFT | wxRIGHT, gap));

    auto* ordning = new wxBoxSizer(wxHORIZONTAL);
    auto* alle = new wxButton(this, ID_VAELG_ALLE, U("Vælg/fravælg alle"));
    ordning->Add(alle, wxSizerFlags().Border(wxRIGHT, 3 * gap));
    ordning->Add(new wxStaticText(this, wxID_ANY,
                                  U("Markér en eller flere medarbejdere og angiv deres ordning "
                                    "med knapperne:")),
                 wxSizerFlags().CenterVertical().Border(wxRIGHT, gap));
    // The scheme number is the button's id less ID_IKKE_TILMELDT, so "Ikke tilmeldt" gives 0. The
    // distances between the three ids must therefore match the scheme numbers the core takes.
    const std::pair<int, const char*> ordninger[] = {
        {ID_IKKE_TILMELDT, "Ikke tilmeldt"}, {ID_OBLIGATORISK, "Obligatorisk"},
        {ID_FRIVILLIG, "Frivillig"}};
    for (const auto& [id, tekst] : ordninger)
    {
        auto* b = new wxButton(this, id, U(tekst));
        ordning->Add(b, wxSizerFlags().Border(wxRIGHT, gap));
        // The number is computed now and kept by value in the handler, as the loop variables are
        // gone when the button is clicked.
        b->Bind(wxEVT_BUTTON, [this, n = id - ID_IKKE_TILMELDT](wxCommandEvent&) { SetOrdning(n); });
    }
    main->Add(ordning, wxSizerFlags().Border(wxALL, gap));
    SetSizer(main);

    luk->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { CloseFrame(); });
    udskriv->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { Print(false); });
    vis->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { Print(true); });
    eksporter->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { WriteDabFile(); });
    satser->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnSatser(); });
    alle->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnSelectAll(); });
    // Without a chosen quarter there is no year or quarter to print or file.
    for (wxButton* b : {udskriv, vis, eksporter})
        b->Bind(wxEVT_UPDATE_UI, [this](wxUpdateUIEvent& e) { e.Enable(m_core.HasQuarter()); });
    // These events come from the user only; SetSelection in the fill methods does not send them,
    // so a refill does not call the handlers again.
    m_firmaer->Bind(wxEVT_LISTBOX, [this](wxCommandEvent&) { OnCompaniesChanged(); });
    m_kvartal->Bind(wxEVT_CHOICE, [this](wxCommandEvent&) { OnQuarterChanged(); });
    m_alder->Bind(wxEVT_CHOICE, [this](wxCommandEvent&) { OnAgeFilterChanged(); });
    m_liste->Bind(wxEVT_LIST_COL_CLICK, [this](wxListEvent& e) { OnColumnClick(e.GetColumn()); });
}

// The companies must be loaded first, since both fills read them from the core. FillQuarters ends
// by filling the employee list, so no separate call is needed.
void CDABarselView::OnInitialUpdate()
{
    CView::OnInitialUpdate();
    m_core.LoadCompanies(m_seNr);
    FillCompanies();
    FillQuarters();
}

bool CDABarselView::HasPrintout() const
{
    return m_core.HasQuarter();
}

// Clearing the list box also drops its selection, which is restored from the valgt flag of each
// company.
void CDABarselView::FillCompanies()
{
    m_firmaer->Clear();
    for (const CDABarsel::Firma& f : m_core.Companies())
    {
        const int i = m_firmaer->Append(U(numre::FormatSeNr(f.seNr) + "  " + f.navn));
        if (f.valgt)
            m_firmaer->SetSelection(i);
    }
}

// The quarter's index counts from 0, so index 0 is shown as "1. kvartal". Selecting in code raises
// no choice event, so the employee list is filled directly at the end.
void CDABarselView::FillQuarters()
{
    m_kvartal->Clear();
    for (const CDABarsel::Kvartal& k : m_core.Quarters())
        m_kvartal->Append(U(platform::text::Format("%d %d. kvartal", k.aar, k.index + 1)));
    m_kvartal->SetSelection(m_core.ChosenQuarter());
    FillList();
}

// Rebuilds every line in the order the core gives, which also drops the user's selection. If
// ListOrder starts with 2, the first line shows Rows()[2].
void CDABarselView::FillList()
{
    m_liste->DeleteAllItems();
    CVirksomhedsdataTabel tabel(m_db);
    std::string se;
    std::string navn;
    for (int i : m_core.ListOrder())
    {
        const CDABarselRaekke& r = m_core.Rows()[static_cast<std::size_t>(i)];
        // The company name is looked up only when the company differs from that of the line
        // before.
        if (r.seNr != se)
        {
            se = r.seNr;
            for (const CDABarsel::Firma& f : m_core.Companies())
                if (f.seNr == se)
                    navn = f.navn;
        }
        const long item = m_liste->InsertItem(m_liste->GetItemCount(),
                                              U(numre::FormatSeNr(r.seNr)));
        m_liste->SetItem(item, 1, U(navn));
        m_liste->SetItem(item, 2, U(numre::FormatCprNr(r.cprNr)));
        m_liste->SetItem(item, 3, U(r.medarbNr));
        m_liste->SetItem(item, 4, U(r.navn));
        m_liste->SetItem(item, 5, U(CDABarsel::OrdningTekst(r.ordning)));
        // Keeps the row index with the line, because after sorting the line's position no longer
        // tells which row it shows.
        m_liste->SetItemData(item, i);
    }
    TilpasKolonner(*m_liste);
}

// Hands over one flag per line, unselected ones included, so the core gets the complete selection
// and not just the line clicked.
void CDABarselView::OnCompaniesChanged()
{
    std::vector<bool> valgt;
    for (unsigned i = 0; i < m_firmaer->GetCount(); ++i)
        valgt.push_back(m_firmaer->IsSelected(static_cast<int>(i)));
    m_core.SelectCompanies(valgt);
    FillQuarters();
}

void CDABarselView::OnQuarterChanged()
{
    m_core.ChooseQuarter(m_kvartal->GetSelection());
    FillList();
}

// Anything but the second entry, no selection included, keeps the age limit on.
void CDABarselView::OnAgeFilterChanged()
{
    m_core.SetAgeFilter(m_alder->GetSelection() != 1);
    FillList();
}

// Columns 2, 3 and 4 become sort keys 0, 1 and 2. Column 0 becomes -2 and column 5 becomes 3, both
// outside that range.
void CDABarselView::OnColumnClick(int column)
{
    // "CPR-nr", "Medarb.nr" and "Navn" sort at once; another column leaves no key.
    m_core.SetSortKey(column - 2);
    // After a click on another column the lines stay as they are until something else refills the
    // list.
    if (column >= 2 && column <= 4)
        FillList();
}

// Clears the selection only when every line is selected. With 9 of 10 selected, the first click
// selects all and the next clears all.
void CDABarselView::OnSelectAll()
{
    const bool alle = m_liste->GetSelectedItemCount() == m_liste->GetItemCount();
    for (long i = 0; i < m_liste->GetItemCount(); ++i)
        m_liste->SetItemState(i, alle ? 0 : wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED,
                              wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED);
}

// Stores one scheme for the selected employees. Line positions and row indexes are collected
// together before anything changes, so that items[k] and rows[k] still belong together when the
// lines are updated afterwards.
void CDABarselView::SetOrdning(int ordning)
{
    std::vector<long> items;
    std::vector<int> rows;
    for (long i = m_liste->GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED); i != -1;
         i = m_liste->GetNextItem(i, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED))
    {
        items.push_back(i);
        rows.push_back(static_cast<int>(m_liste->GetItemData(i)));
    }
    // Stopping here also spares an open pay view from being closed for nothing.
    if (rows.empty())
        return;
    // An open pay view holds the current rows and would later store an older scheme.
    if (!Switchboard().CloseView(kPayDataView))
        return;
    // The table has told the user of a row it could not store, or of one gone or changed
    // elsewhere: the list is read again and shows what is stored.
    if (!m_core.SetOrdning(rows, ordning))
    {
        // Reading the employees again rebuilds the rows, so the indexes collected above must not
        // be used after this.
        m_core.FillEmployees();
        FillList();
        return;
    }
    // Only the scheme column is rewritten, which keeps the selection for a further change. The
    // text comes from the core's row, not from the button pressed.
    for (std::size_t k = 0; k < items.size(); ++k)
        m_liste->SetItem(items[k], 5,
                         U(CDABarsel::OrdningTekst(
                             m_core.Rows()[static_cast<std::size_t>(rows[k])].ordning)));
}

// The employees are read again however the dialog was closed, as its result is not looked at.
void CDABarselView::OnSatser()
{
    RunDialog(IDD_ATP_SATSER, Kontekst(), {{}, false});
    m_core.FillEmployees();
    FillList();
}

// A single selected company reports for itself. With several, the dialog for the reporting SE
// number is shown first, starting from m_seNr. Cancelling the folder choice writes nothing.
void CDABarselView::WriteDabFile()
{
    // The buttons are enabled by update events, which may lag behind the core, so the condition is
    // tested again here; Print does the same.
    if (!m_core.HasQuarter())
        return;
    std::string reporter = m_core.FirstSelected();
    if (m_core.SelectedCount() > 1)
    {
        reporter = m_seNr;
        CIndberetterSeNrDlg dlg(m_db, m_seNr, reporter);
        dlg.ShowModal();
    }
    wxDirDialog valg(this,
                     U("Angiv den mappe hvor indberetningsfilen til DA-Barsel skal placeres "
                       "(f.eks. Dokumenter) ..."),
                     wxString(), wxDD_DEFAULT_STYLE | wxDD_DIR_MUST_EXIST);
    if (valg.ShowModal() != wxID_OK)
        return;
    m_core.WriteFile(std::filesystem::path(valg.GetPath().utf8_string()), reporter);
}

void CDABarselView::Print(bool preview)
{
    if (!m_core.HasQuarter())
        return;
    // The count must come before the document is made, since the lambda takes a copy of the core
    // and would otherwise carry the old counts.
    m_core.CountEmployees();
    // With its own copy, the document does not refer to this view's m_core, and later choices on
    // the screen do not change the copied state.
    const UdskriftDocument document = [core = m_core](CUdskrift& u, int& page, int toOutput) {
        core.Udskriv(u, page, toOutput);
    };
    const UdskriftSettings settings = MakeUdskriftSettings(Kontekst().settings);
    PrintOrPreviewUdskrift(this, U("DA-Barsel"), document, settings, false, preview);
}
