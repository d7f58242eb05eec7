/*
 * Shows the holiday accounts of one employee at a time: a choice of employees, a list of years,
 * the entries of the chosen year and the buttons that act on them. The state lives in m_data, and
 * the controls only mirror it. A selection or a command goes to m_data first, then ShowState
 * redraws from it, and CloseIfAsked comes last. The view passes itself to m_data on construction,
 * and the dialog methods at the end report whether the user chose OK.
 */
#include "holiday/ui/CFerieDataView.h"

#include "holiday/CNedskrivFerie.h"
#include "holiday/ui/CFerieDialoger.h"

#include "data/CSettings.h"
#include "data/ui/ISwitchboard.h"
#include "data/ui/CViewRegistry.h"
#include "data/ui/WxText.h"
#include "companies/CVirksomhedsdataTabel.h"
#include "data/ui/ListeKolonner.h"
#include "print/CUdskriftIndstilling.h"
#include "print/ui/CUdskriftPrintout.h"

#include <wx/button.h>
#include <wx/choice.h>
#include <wx/listbox.h>
#include <wx/listctrl.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

namespace
{
const bool kRegistered = RegisterView<CFerieDataView>(13);
// The view number that DoClosePayView asks the switchboard to close.
constexpr int kPayView = 4;
} // namespace

// m_data receives the view before CreateControls has run, so no control exists yet while m_data is
// being constructed.
CFerieDataView::CFerieDataView(wxWindow* parent, CLoenDoc& doc, const SkaermKontekst& kontekst)
    : CView(parent, doc, kontekst), m_db(kontekst.db), m_settings(&kontekst.settings),
      m_data(kontekst.db, *this)
{
    (void)kRegistered;
    CreateControls();
}

CFerieDataView::~CFerieDataView() = default;

void CFerieDataView::CreateControls()
{
    auto* main = new wxBoxSizer(wxVERTICAL);
    auto* top = new wxBoxSizer(wxHORIZONTAL);
    auto* left = new wxBoxSizer(wxVERTICAL);
    left->Add(new wxStaticText(this, wxID_ANY, "Medarbejder"));
    m_medarbejdere = new wxChoice(this, ID_MEDARBEJDER, wxDefaultPosition,
                                  wxSize(FromDIP(320), -1));
    m_medarbejdere->Bind(wxEVT_CHOICE, [this](wxCommandEvent&) { OnSelectMedarbejder(); });
    left->Add(m_medarbejdere, wxSizerFlags().Border(wxBOTTOM, FromDIP(6)));
    left->Add(new wxStaticText(this, wxID_ANY, U("År")));
    m_aar = new wxListBox(this, ID_AAR, wxDefaultPosition, wxSize(FromDIP(120), FromDIP(120)));
    m_aar->Bind(wxEVT_LISTBOX, [this](wxCommandEvent&) { OnSelectAar(); });
    left->Add(m_aar);
    top->Add(left, wxSizerFlags().Border(wxRIGHT, FromDIP(10)));

    auto* buttons = new wxBoxSizer(wxVERTICAL);
    // Ties each button to the CFerieData member function it runs. A new command needs a row here
    // and, if it is to be switched on and off, one in the table of ShowState as well.
    const std::tuple<int, const char*, void (CFerieData::*)()> commands[] = {
        {ID_NYT_AAR, "&Nyt år", &CFerieData::OnNytAar},
        {ID_FJERN_AAR, "&Fjern år", &CFerieData::OnFjernAar},
        {ID_NEDSKRIV, "&Nedskriv ferie", &CFerieData::OnNedskrivFerie},
        {ID_SLET, "&Slet nedskrivning", &CFerieData::OnSletNedskrivning},
        {ID_REDIGER, "&Rediger nedskrivning", &CFerieData::OnRedigerNedskrivning}};
    for (const auto& [id, label, command] : commands)
    {
        auto* button = new wxButton(this, id, U(label));
        // The member pointer is copied into the handler, because the table is local and gone by
        // the time a button is pressed.
        button->Bind(wxEVT_BUTTON, [this, c = command](wxCommandEvent&) { Run(c); });
        buttons->Add(button, wxSizerFlags().Expand().Border(wxBOTTOM, FromDIP(4)));
    }
    // The two print buttons stay outside the table because they call Print on the view, not a
    // command on m_data.
    auto* vis = new wxButton(this, ID_VIS, U("&Vis restferiekort"));
    vis->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { Print(true); });
    buttons->Add(vis, wxSizerFlags().Expand().Border(wxBOTTOM, FromDIP(4)));
    auto* udskriv = new wxButton(this, ID_UDSKRIV, U("&Udskriv restferiekort"));
    udskriv->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { Print(false); });
    buttons->Add(udskriv, wxSizerFlags().Expand().Border(wxBOTTOM, FromDIP(4)));
    auto* luk = new wxButton(this, ID_LUK, U("&Luk vinduet"));
    luk->SetDefault();
    luk->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { CloseFrame(); });
    buttons->Add(luk, wxSizerFlags().Expand());
    top->Add(buttons);
    main->Add(top, wxSizerFlags().Border(wxALL, FromDIP(8)));

    m_liste = new wxListCtrl(this, ID_LISTE, wxDefaultPosition,
                             wxSize(FromDIP(660), FromDIP(200)),
                             wxLC_REPORT | wxLC_SINGLE_SEL);
    // The order fixes the column numbers 0 to 4 that ShowState fills, so a column moved here must
    // be moved there too.
    const std::tuple<const char*, int, wxListColumnFormat> columns[] = {
        {"Feriegodtgørelse", 120, wxLIST_FORMAT_RIGHT}, {"Beløbstype", 110, wxLIST_FORMAT_LEFT},
        {"Feriedage", 100, wxLIST_FORMAT_RIGHT},        {"Bemærkning", 200, wxLIST_FORMAT_LEFT},
        {"Tidsstempel", 110, wxLIST_FORMAT_RIGHT}};
    int column = 0;
    for (const auto& [heading, width, format] : columns)
        m_liste->InsertColumn(column++, U(heading), format, FromDIP(width));
    main->Add(m_liste, wxSizerFlags(1).Expand().Border(wxLEFT | wxRIGHT | wxBOTTOM, FromDIP(8)));
    SetSizer(main);
}

// Gives null when no child has the id or the child is not a button. ShowState uses the result
// directly, so each id it names must have been created in CreateControls.
wxButton* CFerieDataView::GetButton(int id) const
{
    return dynamic_cast<wxButton*>(FindWindow(id));
}

// When Load fails, ShowState is skipped and the controls stay empty, but CloseIfAsked still runs
// so that m_data can have the screen closed.
void CFerieDataView::OnInitialUpdate()
{
    CView::OnInitialUpdate();
    // Employees that could not be read have been told; the screen then closes.
    if (m_data.Load(m_seNr))
        ShowState();
    CloseIfAsked();
}

std::string CFerieDataView::GetTitle()
{
    if (m_title.empty())
        m_title = "Ferieregnskab - " + CVirksomhedsdataTabel(m_db).GetVisningsnavn(m_seNr);
    return m_title;
}

// Follows the same flag as the show button, and also requires a year, where 0 stands for none.
bool CFerieDataView::HasPrintout() const
{
    return m_data.GetAar() != 0 && m_data.GetKnapper().vis;
}

void CFerieDataView::OnSelectMedarbejder()
{
    m_data.SelectMedarbejder(m_medarbejdere->GetSelection());
    ShowState();
    CloseIfAsked();
}

// ShowState clears and refills the very list box that sent this event. That does not loop, since
// wxWidgets sends no selection event when the selection is set from code.
void CFerieDataView::OnSelectAar()
{
    m_data.SelectAar(m_aar->GetSelection());
    ShowState();
    CloseIfAsked();
}

// Common path for the command buttons. A command can change the years, the entries and the button
// states, so everything is redrawn afterwards instead of just the part it touched.
void CFerieDataView::Run(void (CFerieData::*command)())
{
    (m_data.*command)();
    ShowState();
    CloseIfAsked();
}

void CFerieDataView::ShowState()
{
    // The employees are refilled only when their number differs from that in m_data, as on the
    // first call, when the choice is empty. With equal numbers the present entries are kept and
    // only the selection is set.
    if (static_cast<std::size_t>(m_medarbejdere->GetCount()) != m_data.Medarbejdere().size())
    {
        m_medarbejdere->Clear();
        for (const std::string& entry : m_data.Medarbejdere())
            m_medarbejdere->Append(U(entry));
    }
    m_medarbejdere->SetSelection(m_data.SelectedMedarbejder());

    // Rebuilt on each call in the order of AarListe, so a position in the box is the index that
    // SelectAar expects. A negative SelectedAar leaves no year marked.
    m_aar->Clear();
    for (int aar : m_data.AarListe())
        m_aar->Append(wxString::Format("%d", aar));
    if (m_data.SelectedAar() >= 0)
        m_aar->SetSelection(m_data.SelectedAar());

    m_liste->DeleteAllItems();
    long row = 0;
    for (const FerieListeRaekke& r : m_data.Raekker())
    {
        // InsertItem creates the row and fills column 0; the SetItem calls need the row to exist
        // already.
        m_liste->InsertItem(row, U(r.beloeb));
        m_liste->SetItem(row, 1, U(r.type));
        m_liste->SetItem(row, 2, U(r.dage));
        m_liste->SetItem(row, 3, U(r.memo));
        m_liste->SetItem(row, 4, U(r.tid));
        ++row;
    }
    TilpasKolonner(*m_liste);
    // Marks the last entry and scrolls to it. With three entries row ends at 3 and index 2 is
    // marked; with none the step is skipped, as the index would be -1. No handler here reads the
    // marked row.
    if (row > 0)
    {
        m_liste->SetItemState(row - 1, wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED,
                              wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED);
        m_liste->EnsureVisible(row - 1);
    }

    const CFerieData::Knapper& k = m_data.GetKnapper();
    // The close button is not in the table, so it stays usable whatever the state.
    const std::pair<int, bool> enabled[] = {
        {ID_NYT_AAR, k.nytAar}, {ID_FJERN_AAR, k.fjernAar}, {ID_NEDSKRIV, k.nedskriv},
        {ID_SLET, k.slet},      {ID_REDIGER, k.rediger},    {ID_VIS, k.vis},
        {ID_UDSKRIV, k.udskriv}};
    for (const auto& [id, on] : enabled)
        GetButton(id)->Enable(on);
    // These three captions come from m_data and replace the ones given in CreateControls from the
    // first ShowState on.
    GetButton(ID_REDIGER)->SetLabel(U(k.redigerTekst));
    GetButton(ID_VIS)->SetLabel(U(k.visTekst));
    GetButton(ID_UDSKRIV)->SetLabel(U(k.udskrivTekst));
}

// Callers run this as their last step, so they touch no control after CloseFrame.
void CFerieDataView::CloseIfAsked()
{
    if (m_data.ShouldClose())
        CloseFrame();
}

void CFerieDataView::Print(bool preview)
{
    const UdskriftSettings settings =
        m_settings != nullptr ? MakeUdskriftSettings(*m_settings) : UdskriftSettings();
    // Nothing is collected first, unlike a report with its own gathering step: the card is drawn
    // from what m_data holds when the callback runs, so the view must still exist then.
    const UdskriftDocument document = [this](CUdskrift& w, int& page, int toOutput) {
        m_data.DrawFeriekort(w, page, toOutput);
    };
    const wxString title = U("Ferieregnskab");
    PrintOrPreviewUdskrift(this, title, document, settings, false, preview);
}

// The dialog gets the address of the caller's variable, and true means that OK was chosen. On
// false the caller should not act on the year.
bool CFerieDataView::AskNytAar(int& aar)
{
    CNytOptjeningsaarDlg dlg(&aar, this);
    return dlg.ShowModal() == wxID_OK;
}

// The dialog is given the caller's own object, with no copy made here to fall back on if the user
// cancels.
bool CFerieDataView::EditOpgoerelse(CFerieopgoerelse& opgoerelse, const std::string& title)
{
    CFerieopgoerelseDlg dlg(opgoerelse, title, this);
    return dlg.ShowModal() == wxID_OK;
}

bool CFerieDataView::EditNedskrivning(CNedskrivFerie& nedskrivning)
{
    CNedskrivFerieDlg dlg(nedskrivning, this);
    return dlg.ShowModal() == wxID_OK;
}

// Passes on the switchboard's answer unchanged, so the caller can tell whether to go on.
bool CFerieDataView::DoClosePayView()
{
    return Switchboard().CloseView(kPayView);
}
