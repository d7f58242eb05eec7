#include "statistics/ui/CDABarselView.h"

#include "app/CLoenDoc.h"
#include "app/CSettings.h"
#include "app/ui/CDialogRegistry.h"
#include "app/ui/CLoenApp.h"
#include "app/ui/CViewRegistry.h"
#include "app/ui/CommandIds.h"
#include "app/ui/WxText.h"
#include "data/CVaerktoej.h"
#include "print/CUdskriftIndstilling.h"
#include "print/ui/CUdskriftPrintout.h"
#include "statistics/ui/CIndberetterSeNrDlg.h"

#include "platform/Clock.h"

#include <wx/button.h>
#include <wx/choice.h>
#include <wx/dirdlg.h>
#include <wx/listbox.h>
#include <wx/listctrl.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

namespace
{

const bool kRegistered = RegisterView<CDABarselView>(18);

} // namespace

CDABarselView::CDABarselView(wxWindow* parent, CLoenDoc& doc)
    : CDABarselView(parent, doc, CLoenApp::Get().GetDatabase(), &CLoenApp::Get().GetSettings())
{
}

CDABarselView::CDABarselView(wxWindow* parent, CLoenDoc& doc, CLoenDatabase* db,
                             CSettings* settings)
    : CView(parent, doc), m_db(db), m_settings(settings), m_data(db, *settings)
{
    (void)kRegistered;
    CreateControls();
}

void CDABarselView::CreateControls()
{
    const int gap = FromDIP(6);
    auto* main = new wxBoxSizer(wxVERTICAL);
    auto* top = new wxBoxSizer(wxHORIZONTAL);

    auto* venstre = new wxBoxSizer(wxVERTICAL);
    venstre->Add(new wxStaticText(this, wxID_ANY,
                                  U("Vælg virksomheder, der ønskes indberettet")));
    m_firmaer = new wxListBox(this, ID_FIRMAER, wxDefaultPosition, FromDIP(wxSize(300, 90)), 0,
                              nullptr, wxLB_MULTIPLE);
    venstre->Add(m_firmaer, wxSizerFlags().Expand().Border(wxBOTTOM, gap));
    top->Add(venstre, wxSizerFlags().Border(wxRIGHT, gap * 2));

    auto* midt = new wxBoxSizer(wxVERTICAL);
    midt->Add(new wxStaticText(this, wxID_ANY, U("Kvartal, der ønskes indberettet")));
    m_kvartal = new wxChoice(this, ID_KVARTAL);
    midt->Add(m_kvartal, wxSizerFlags().Expand().Border(wxBOTTOM, gap));
    midt->Add(new wxStaticText(this, wxID_ANY, U("Medtag medarbejdere")));
    m_alder = new wxChoice(this, ID_ALDER);
    m_alder->Append(U("Medtag kun medarbejdere mellem 18 og 67 år"));
    m_alder->Append(U("Medtag alle medarbejdere"));
    m_alder->SetSelection(0);
    midt->Add(m_alder, wxSizerFlags().Expand());
    midt->Add(new wxStaticText(this, wxID_ANY,
                               U("Ideen med DA-Barselsordningen er kun at medtage medarbejdere, "
                                 "der er mellem 18 og 67 år")),
              wxSizerFlags().Border(wxTOP, gap / 2));
    top->Add(midt, wxSizerFlags().Border(wxRIGHT, gap * 2));

    auto* knapper = new wxBoxSizer(wxVERTICAL);
    const std::pair<int, const char*> kKnapper[] = {{ID_UDSKRIV, "&Udskriv"},
                                                    {ID_VIS_UDSKRIFT, "&Vis udskrift"},
                                                    {ID_EKSPORT, "&Eksporter fil"},
                                                    {ID_SATSER, "&Satser..."},
                                                    {ID_LUK, "&Luk vinduet"}};
    for (const auto& [id, label] : kKnapper)
        knapper->Add(new wxButton(this, id, U(label)),
                     wxSizerFlags().Expand().Border(wxBOTTOM, gap / 2));
    top->Add(knapper);
    main->Add(top, wxSizerFlags().Border(wxALL, gap));

    main->Add(new wxStaticText(this, wxID_ANY, U("Barselsordning for den enkelte medarbejder")),
              wxSizerFlags().Border(wxLEFT, gap));
    m_liste = new wxListCtrl(this, ID_LISTE, wxDefaultPosition, FromDIP(wxSize(760, 260)),
                             wxLC_REPORT);
    const std::pair<const char*, int> kKolonner[] = {{"SE-nr", 100},   {"Virksomhed", 155},
                                                     {"CPR-nr", 120},  {"Medarb.nr", 100},
                                                     {"Navn", 180},    {"Barselsordning", 87}};
    for (std::size_t i = 0; i < 6; ++i)
        m_liste->InsertColumn(static_cast<long>(i), U(kKolonner[i].first), wxLIST_FORMAT_LEFT,
                              FromDIP(kKolonner[i].second));
    main->Add(m_liste, wxSizerFlags(1).Expand().Border(wxLEFT | wxRIGHT, gap));
    main->Add(new wxStaticText(this, wxID_ANY,
                               U("Hold <Ctrl>-tasten nede for at vælge flere medarbejdere")),
              wxSizerFlags().Border(wxLEFT, gap));

    auto* ordning = new wxBoxSizer(wxHORIZONTAL);
    ordning->Add(new wxButton(this, ID_VAELG_ALLE, U("Vælg/fravælg alle")),
                 wxSizerFlags().Border(wxRIGHT, gap * 2));
    ordning->Add(new wxStaticText(this, wxID_ANY,
                                  U("Markér en eller flere medarbejdere og angiv deres ordning "
                                    "med knapperne:")),
                 wxSizerFlags().CenterVertical().Border(wxRIGHT, gap));
    for (const auto& [id, label] : {std::pair{ID_INGEN, "Ikke tilmeldt"},
                                    std::pair{ID_OBLIGATORISK, "Obligatorisk"},
                                    std::pair{ID_FRIVILLIG, "Frivillig"}})
        ordning->Add(new wxButton(this, id, U(label)), wxSizerFlags().Border(wxRIGHT, gap / 2));
    main->Add(ordning, wxSizerFlags().Border(wxALL, gap));
    SetSizer(main);

    m_firmaer->Bind(wxEVT_LISTBOX, [this](wxCommandEvent&) { FillQuarters(); });
    m_kvartal->Bind(wxEVT_CHOICE, [this](wxCommandEvent&) { FillEmployees(); });
    m_alder->Bind(wxEVT_CHOICE, [this](wxCommandEvent&) { FillEmployees(); });
    m_liste->Bind(wxEVT_LIST_COL_CLICK, [this](wxListEvent& e) { SortBy(e.GetColumn()); });
    auto knap = [this](int id, auto action) {
        FindWindow(id)->Bind(wxEVT_BUTTON, [action](wxCommandEvent&) { action(); });
    };
    knap(ID_LUK, [this] { CloseFrame(); });
    knap(ID_UDSKRIV, [this] { Print(false); });
    knap(ID_VIS_UDSKRIFT, [this] { Print(true); });
    knap(ID_EKSPORT, [this] { WriteDabFile(); });
    knap(ID_VAELG_ALLE, [this] { OnSelectAll(); });
    knap(ID_INGEN, [this] { SetOrdning(0); });
    knap(ID_OBLIGATORISK, [this] { SetOrdning(1); });
    knap(ID_FRIVILLIG, [this] { SetOrdning(2); });
    knap(ID_SATSER, [this] {
        DialogCall call;
        call.atpMode = false;
        RunDialog(IDD_ATP_SATSER, call);
        FillEmployees();
    });
    // With no quarter chosen there is nothing to print or file.
    for (int id : {ID_UDSKRIV, ID_VIS_UDSKRIFT, ID_EKSPORT})
        FindWindow(id)->Bind(wxEVT_UPDATE_UI,
                             [this](wxUpdateUIEvent& e) { e.Enable(HarKvartal()); });
}

void CDABarselView::OnInitialUpdate()
{
    CView::OnInitialUpdate();
    m_data.LaesFirmaer(m_seNr);
    m_firmaer->Clear();
    for (std::size_t i = 0; i < m_data.Firmaer().size(); ++i)
    {
        const DABarselFirma& f = m_data.Firmaer()[i];
        m_firmaer->Append(U(CVaerktoej::FormatSeNr(f.seNr) + "  " + f.navn));
        if (f.valgt)
            m_firmaer->SetSelection(static_cast<int>(i));
    }
    m_sortKey = 0;
    FillQuarters();
    Layout();
}

void CDABarselView::FillQuarters()
{
    for (std::size_t i = 0; i < m_data.Firmaer().size(); ++i)
        m_data.Firmaer()[i].valgt = m_firmaer->IsSelected(static_cast<int>(i));
    m_data.LaesKvartaler();
    m_kvartal->Clear();
    for (const auto& [aar, k] : m_data.Kvartaler())
        m_kvartal->Append(wxString::Format("%d %d. kvartal", aar, k + 1));
    if (m_kvartal->GetCount() > 0)
        m_kvartal->SetSelection(0);
    FillEmployees();
}

void CDABarselView::FillEmployees()
{
    const int valgt = m_kvartal->GetSelection();
    if (valgt == wxNOT_FOUND)
        m_data.LaesKvartaler(); // no quarter: no rows
    else
        m_data.VaelgKvartal(valgt, m_alder->GetSelection() == 0);
    FillList();
}

void CDABarselView::FillList()
{
    m_orden = m_data.Orden(m_sortKey);
    m_liste->DeleteAllItems();
    for (std::size_t pos = 0; pos < m_orden.size(); ++pos)
    {
        const CDABarselRaekke& r = m_data.Raekker()[m_orden[pos]];
        std::string firma;
        for (const DABarselFirma& f : m_data.Firmaer())
            if (f.seNr == r.seNr)
                firma = f.navn;
        const long item = m_liste->InsertItem(static_cast<long>(pos),
                                              U(CVaerktoej::FormatSeNr(r.seNr)));
        m_liste->SetItem(item, 1, U(firma));
        m_liste->SetItem(item, 2, U(CVaerktoej::FormatCprNr(r.cprNr)));
        m_liste->SetItem(item, 3, U(r.medarbNr));
        m_liste->SetItem(item, 4, U(r.navn));
        m_liste->SetItem(item, 5, U(CDABarsel::OrdningTekst(r.ordning)));
    }
}

void CDABarselView::SortBy(int column)
{
    m_sortKey = column - 2;
    if (m_sortKey >= 0 && m_sortKey <= 2)
        FillList();
}

void CDABarselView::OnSelectAll()
{
    const int antal = m_liste->GetItemCount();
    const bool alle = m_liste->GetSelectedItemCount() == antal;
    for (long i = 0; i < antal; ++i)
        m_liste->SetItemState(i, alle ? 0 : wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED,
                              wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED);
}

void CDABarselView::SetOrdning(int ordning)
{
    std::vector<std::size_t> raekker;
    for (long i = m_liste->GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED); i != -1;
         i = m_liste->GetNextItem(i, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED))
    {
        if (static_cast<std::size_t>(i) >= m_orden.size())
            break;
        raekker.push_back(m_orden[static_cast<std::size_t>(i)]);
        m_liste->SetItem(i, 5, U(CDABarsel::OrdningTekst(ordning)));
    }
    if (raekker.empty())
        return;
    // An open pay view could later store its older copy of the current row.
    if (wxTheApp != nullptr && CLoenApp::Get().IsViewOpen(4) != nullptr)
        CLoenApp::Get().CloseView(4);
    m_data.SaetOrdning(raekker, ordning);
}

bool CDABarselView::OnViewCommand(int id)
{
    if (id != wxID_PRINT && id != wxID_PREVIEW)
        return false;
    if (HarKvartal())
        Print(id == wxID_PREVIEW);
    return true;
}

void CDABarselView::Print(bool preview)
{
    if (!HarKvartal())
        return;
    m_data.TaelMedarbejdere();
    const CDABarsel data = m_data;
    const std::vector<std::size_t> orden = m_orden;
    const platform::CDateTime idag = platform::clock::Today();
    const UdskriftDocument document = [data, orden, idag](CUdskrift& u, int& page, int toOutput) {
        data.Skriv(u, page, toOutput, orden, idag);
    };
    const UdskriftSettings settings = MakeUdskriftSettings(*m_settings);
    if (preview)
        ShowUdskriftPreview(this, U("DA-Barsel"), document, settings, false);
    else
        PrintUdskrift(this, U("DA-Barsel"), document, settings, false);
}

void CDABarselView::WriteDabFile()
{
    if (!HarKvartal())
        return;
    m_data.TaelMedarbejdere();
    std::vector<DABarselFirma> valgte;
    for (const DABarselFirma& f : m_data.Firmaer())
        if (f.valgt)
            valgte.push_back(f);
    if (valgte.empty())
        return;
    std::string indberetter = valgte.front().seNr;
    if (valgte.size() > 1)
    {
        indberetter = m_seNr;
        CIndberetterSeNrDlg dlg(m_data.Firmaer(), m_seNr, indberetter, this);
        dlg.ShowModal();
    }
    std::optional<std::filesystem::path> mappe;
    if (m_mappeValg)
        mappe = m_mappeValg();
    else
    {
        wxDirDialog dlg(this,
                        U("Angiv den mappe hvor indberetningsfilen til DA-Barsel skal placeres "
                          "(f.eks. Dokumenter) ..."),
                        wxEmptyString, wxDD_DEFAULT_STYLE | wxDD_DIR_MUST_EXIST);
        if (dlg.ShowModal() == wxID_OK && !dlg.GetPath().empty())
            mappe = std::filesystem::path(dlg.GetPath().utf8_string());
    }
    if (!mappe)
        return;
    m_data.SkrivDabFil(*mappe, indberetter, platform::clock::Now());
}
