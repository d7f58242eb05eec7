#include "statistics/ui/CKompetenceView.h"

#include "app/CSettings.h"
#include "app/CSettingsExtraTabel.h"
#include "app/ui/CLoenApp.h"
#include "app/ui/CViewRegistry.h"
#include "app/ui/WxText.h"
#include "companies/CVirksomhedsdataTabel.h"
#include "data/CBeloebFormat.h"
#include "data/CVaerktoej.h"
#include "print/CUdskriftIndstilling.h"
#include "print/ui/CUdskriftPrintout.h"

#include "platform/Clock.h"
#include "platform/MessageHook.h"
#include "platform/shell/Shell.h"

#include <algorithm>
#include <wx/button.h>
#include <wx/choice.h>
#include <wx/dcmemory.h>
#include <wx/hyperlink.h>
#include <wx/imaglist.h>
#include <wx/listctrl.h>
#include <wx/sizer.h>
#include <wx/spinbutt.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

namespace
{

const bool kRegistered = RegisterView<CKompetenceView>(23);

/// A 16-pixel mark: a green check (included) or a red division sign (excluded).
wxBitmap Maerke(bool inkluderet)
{
    wxBitmap bmp(16, 16);
    wxMemoryDC dc(bmp);
    dc.SetBackground(*wxWHITE_BRUSH);
    dc.Clear();
    if (inkluderet)
    {
        dc.SetPen(wxPen(wxColour(0, 150, 0), 3));
        dc.DrawLine(3, 8, 7, 12);
        dc.DrawLine(7, 12, 13, 3);
    }
    else
    {
        dc.SetPen(wxPen(wxColour(200, 0, 0), 2));
        dc.SetBrush(wxBrush(wxColour(200, 0, 0)));
        dc.DrawLine(3, 8, 13, 8);
        dc.DrawCircle(8, 4, 1);
        dc.DrawCircle(8, 12, 1);
    }
    dc.SelectObject(wxNullBitmap);
    return bmp;
}

/// The portal's host name, for the printout's title.
std::string Vaert(const std::string& adresse)
{
    std::string v = adresse;
    if (const auto p = v.find("://"); p != std::string::npos)
        v = v.substr(p + 3);
    return v.substr(0, v.find('/'));
}

} // namespace

CKompetenceView::CKompetenceView(wxWindow* parent, CLoenDoc& doc)
    : CKompetenceView(parent, doc, CLoenApp::Get().GetDatabase(), &CLoenApp::Get().GetSettings())
{
}

CKompetenceView::CKompetenceView(wxWindow* parent, CLoenDoc& doc, CLoenDatabase* db,
                                 CSettings* settings)
    : CView(parent, doc), m_db(db), m_settings(settings)
{
    (void)kRegistered;
    const int gap = FromDIP(6);
    auto* main = new wxBoxSizer(wxVERTICAL);
    auto* link = new wxBoxSizer(wxHORIZONTAL);
    link->Add(new wxStaticText(this, wxID_ANY,
                               U("Indberetning og betaling til kompetencefonde skal gøres "
                                 "manuelt på ")),
              wxSizerFlags().CenterVertical());
    m_portal = new wxHyperlinkCtrl(this, ID_PORTAL, kPortalStandard, kPortalStandard,
                                   wxDefaultPosition, wxDefaultSize, wxHL_ALIGN_LEFT);
    link->Add(m_portal, wxSizerFlags().CenterVertical());
    main->Add(link, wxSizerFlags().Border(wxALL, gap));
    main->Add(new wxStaticText(this, wxID_ANY,
                               U("Herunder kan beregningen af beløb foretages. Hvis der er tale "
                                 "om flere overenskomster, så udføres beregningen pr. "
                                 "overenskomst.")),
              wxSizerFlags().Border(wxLEFT | wxRIGHT, gap));

    auto* valg = new wxFlexGridSizer(4, FromDIP(wxSize(10, 2)));
    for (const char* label : {"År", "Halvår", "Fondsordning", "Overenskomst"})
        valg->Add(new wxStaticText(this, wxID_ANY, U(label)));
    auto* aar = new wxBoxSizer(wxHORIZONTAL);
    m_aarEdit = new wxTextCtrl(this, ID_AAR, wxEmptyString, wxDefaultPosition,
                               FromDIP(wxSize(60, -1)));
    m_aarEdit->SetMaxLength(4);
    aar->Add(m_aarEdit);
    m_spin = new wxSpinButton(this, ID_SPIN, wxDefaultPosition, wxDefaultSize, wxSP_VERTICAL);
    m_spin->SetRange(1900, 2200);
    aar->Add(m_spin);
    valg->Add(aar);
    m_halvaar = new wxChoice(this, ID_HALVAAR);
    m_halvaar->Append(U("1. halvår"));
    m_halvaar->Append(U("2. halvår"));
    valg->Add(m_halvaar);
    m_ordning = new wxChoice(this, ID_ORDNING);
    for (const std::string& o : CKompetence::Ordninger())
        m_ordning->Append(U(o));
    valg->Add(m_ordning);
    m_overenskomst = new wxChoice(this, ID_OVERENSKOMST, wxDefaultPosition,
                                  FromDIP(wxSize(420, -1)));
    valg->Add(m_overenskomst);
    main->Add(valg, wxSizerFlags().Border(wxALL, gap));
    auto* sats = new wxBoxSizer(wxHORIZONTAL);
    sats->Add(new wxStaticText(this, wxID_ANY, U("Sats")),
              wxSizerFlags().CenterVertical().Border(wxRIGHT, gap));
    m_sats = new wxTextCtrl(this, ID_SATS, wxEmptyString, wxDefaultPosition,
                            FromDIP(wxSize(640, -1)), wxTE_READONLY);
    sats->Add(m_sats);
    main->Add(sats, wxSizerFlags().Border(wxLEFT | wxRIGHT, gap));

    main->Add(new wxStaticText(this, wxID_ANY,
                               U("Medarbejdere, både ophørte og aktive, som fik løn i den "
                                 "periode, der er angivet ovenfor")),
              wxSizerFlags().Border(wxALL, gap));
    auto* midt = new wxBoxSizer(wxHORIZONTAL);
    m_liste = new wxListCtrl(this, ID_LISTE, wxDefaultPosition, FromDIP(wxSize(640, 260)),
                             wxLC_REPORT | wxLC_NO_SORT_HEADER);
    auto* billeder = new wxImageList(16, 16);
    billeder->Add(Maerke(true));
    billeder->Add(Maerke(false));
    m_liste->AssignImageList(billeder, wxIMAGE_LIST_SMALL);
    const std::pair<const char*, int> kKolonner[] = {
        {"CPR-nr.", 130}, {"Medarb.nr", 90}, {"Navn", 300}, {"Timer", 150}, {"Beløb", 150}};
    for (long i = 0; i < 5; ++i)
        m_liste->InsertColumn(i, U(kKolonner[i].first),
                              i < 3 ? wxLIST_FORMAT_LEFT : wxLIST_FORMAT_RIGHT,
                              FromDIP(kKolonner[i].second));
    midt->Add(m_liste, wxSizerFlags(1).Expand().Border(wxRIGHT, gap));
    auto* knapper = new wxBoxSizer(wxVERTICAL);
    knapper->Add(new wxButton(this, ID_INKLUDER, U("&Inkludér")),
                 wxSizerFlags().Expand().Border(wxBOTTOM, gap / 2));
    knapper->Add(new wxButton(this, ID_EKSKLUDER, U("&Ekskludér")),
                 wxSizerFlags().Expand().Border(wxBOTTOM, gap / 2));
    knapper->Add(new wxStaticText(this, wxID_ANY,
                                  U("Markér en eller flere medarbejdere i listen og tryk "
                                    "derefter Inkludér eller Ekskludér"),
                                  wxDefaultPosition, FromDIP(wxSize(160, -1))));
    midt->Add(knapper);
    main->Add(midt, wxSizerFlags(1).Expand().Border(wxLEFT | wxRIGHT, gap));

    auto* bund = new wxBoxSizer(wxHORIZONTAL);
    bund->Add(new wxButton(this, ID_BEREGN, U("&Beregn samlet beløb -->")),
              wxSizerFlags().Border(wxRIGHT, gap));
    bund->Add(new wxStaticText(this, wxID_ANY, U("Samlet beløb")),
              wxSizerFlags().CenterVertical().Border(wxRIGHT, gap));
    m_total = new wxTextCtrl(this, ID_TOTAL, wxEmptyString, wxDefaultPosition, wxDefaultSize,
                             wxTE_READONLY | wxTE_RIGHT);
    bund->Add(m_total, wxSizerFlags().Border(wxRIGHT, gap * 3));
    for (const auto& [id, label] : {std::pair{ID_VIS_UDSKRIFT, "&Vis udskrift"},
                                    std::pair{ID_UDSKRIV, "&Udskriv"},
                                    std::pair{ID_LUK, "&Luk vinduet"}})
        bund->Add(new wxButton(this, id, U(label)), wxSizerFlags().Border(wxRIGHT, gap / 2));
    main->Add(bund, wxSizerFlags().Border(wxALL, gap));
    main->Add(new wxStaticText(this, wxID_ANY,
                               U("Markér hvilke medarbejdere, der har overenskomsten, ved at "
                                 "trykke Inkludér og Ekskludér til højre for listen.\nUdskriv "
                                 "dokumentationen via Udskriv-knappen.")),
              wxSizerFlags().Border(wxLEFT | wxRIGHT | wxBOTTOM, gap));
    SetSizer(main);

    m_portal->Bind(wxEVT_HYPERLINK, [](wxHyperlinkEvent& e) {
        platform::shell::Open(e.GetURL().utf8_string());
    });
    m_spin->Bind(wxEVT_SPIN, &CKompetenceView::OnSpin, this);
    m_aarEdit->Bind(wxEVT_KILL_FOCUS, [this](wxFocusEvent& e) {
        long aar = 0;
        if (m_aarEdit->GetValue().ToLong(&aar) && aar >= 1900 && aar <= 2200)
            FillEmployees(static_cast<int>(aar));
        e.Skip();
    });
    m_halvaar->Bind(wxEVT_CHOICE, [this](wxCommandEvent&) { FillEmployees(m_aar); });
    m_ordning->Bind(wxEVT_CHOICE, [this](wxCommandEvent&) { FillOverenskomster(); });
    m_overenskomst->Bind(wxEVT_CHOICE, [this](wxCommandEvent&) { ShowSats(); });
    auto knap = [this](int id, auto action) {
        FindWindow(id)->Bind(wxEVT_BUTTON, [action](wxCommandEvent&) { action(); });
    };
    knap(ID_INKLUDER, [this] { SetInkluderet(true); });
    knap(ID_EKSKLUDER, [this] { SetInkluderet(false); });
    knap(ID_BEREGN, [this] { CalculateTotal(); });
    knap(ID_VIS_UDSKRIFT, [this] { Print(true); });
    knap(ID_UDSKRIV, [this] { Print(false); });
    knap(ID_LUK, [this] { CloseFrame(); });
}

void CKompetenceView::OnInitialUpdate()
{
    CView::OnInitialUpdate();
    std::string portal;
    CSettingsExtraTabel extra(m_db);
    if (!extra.GetValue(kPortalNoegle, portal) || portal.empty())
        portal = kPortalStandard;
    m_portal->SetURL(U(portal));
    m_portal->SetLabel(U(portal));
    const platform::CDateTime idag = platform::clock::Today();
    // January to June opens on the 2nd half-year, July to December on the 1st (of this year).
    m_halvaar->SetSelection(idag.GetMonth() <= 6 ? 1 : 0);
    m_ordning->SetSelection(0);
    FillOverenskomster();
    m_halvaarVist = -1;
    FillEmployees(idag.GetYear());
    Layout();
}

std::string CKompetenceView::GetTitle()
{
    if (m_title.empty())
        m_title = "Kompetencefonde - " + CVirksomhedsdataTabel(m_db).GetVisningsnavn(m_seNr);
    return m_title;
}

std::string CKompetenceView::Text(int id) const
{
    const wxWindow* w = FindWindow(id);
    if (const auto* edit = wxDynamicCast(w, wxTextCtrl))
        return edit->GetValue().utf8_string();
    return w != nullptr ? w->GetLabel().utf8_string() : std::string();
}

void CKompetenceView::OnSpin(wxSpinEvent& event)
{
    long aar = 0;
    if (!m_aarEdit->GetValue().ToLong(&aar))
        aar = m_aar;
    FillEmployees(static_cast<int>(std::clamp(aar + (event.GetPosition() - m_aar), 1900L, 2200L)));
}

void CKompetenceView::FillEmployees(int aar)
{
    int halvaar = m_halvaar->GetSelection() + 1;
    if (halvaar != 1 && halvaar != 2)
        halvaar = 1;
    m_aarEdit->ChangeValue(wxString::Format("%d", aar));
    m_spin->SetValue(aar);
    if (aar == m_aar && halvaar == m_halvaarVist)
        return;
    m_aar = aar;
    m_halvaarVist = halvaar;
    m_medarbejdere = CKompetence(m_db, m_seNr).LaesMedarbejdere(aar, halvaar);
    // Every employee starts included.
    m_inkluderet.assign(m_medarbejdere.size(), true);
    m_liste->DeleteAllItems();
    for (std::size_t i = 0; i < m_medarbejdere.size(); ++i)
    {
        const CKompetenceMedarbejder& m = m_medarbejdere[i];
        const long item = m_liste->InsertItem(static_cast<long>(i),
                                              U(CVaerktoej::FormatCprNr(m.cprNr)), 0);
        m_liste->SetItem(item, 1, U(m.medarbNr));
        m_liste->SetItem(item, 2, U(m.navn));
    }
    ShowSats();
}

void CKompetenceView::FillOverenskomster()
{
    const int kode = CKompetence::OrdningKode(m_ordning->GetSelection());
    m_overenskomst->Clear();
    for (const std::string& o : CKompetence::Overenskomster(kode))
        m_overenskomst->Append(U(o));
    if (kode == 9)
        m_overenskomst->SetSelection(0);
    ShowSats();
}

const CKompetenceSats* CKompetenceView::FindSats() const
{
    const int kode = CKompetence::OrdningKode(m_ordning->GetSelection());
    const int nr = kode == 9 || m_overenskomst->GetSelection() == wxNOT_FOUND
                       ? 0
                       : CKompetence::OverenskomstNr(
                             m_overenskomst->GetStringSelection().utf8_string());
    return CKompetence::Find(m_aar, m_halvaarVist, kode, nr);
}

void CKompetenceView::ShowSats()
{
    ClearResults();
    const CKompetenceSats* s = FindSats();
    m_sats->ChangeValue(s != nullptr
                            ? U(CKompetence::SatsTekst(m_aar, m_halvaarVist, s->sats))
                            : wxString());
}

void CKompetenceView::ClearResults()
{
    m_total->ChangeValue(wxEmptyString);
    m_resultater.clear();
    for (long i = 0; i < m_liste->GetItemCount(); ++i)
    {
        m_liste->SetItem(i, 3, wxEmptyString);
        m_liste->SetItem(i, 4, wxEmptyString);
    }
}

void CKompetenceView::SetInkluderet(bool inkluderet)
{
    for (long i = m_liste->GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED); i != -1;
         i = m_liste->GetNextItem(i, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED))
    {
        m_inkluderet[static_cast<std::size_t>(i)] = inkluderet;
        m_liste->SetItemImage(i, inkluderet ? 0 : 1);
    }
    ClearResults();
}

bool CKompetenceView::CalculateTotal()
{
    ClearResults();
    const CKompetenceSats* s = FindSats();
    if (s == nullptr)
    {
        platform::ui::Message("Der blev ikke fundet en sats. Vælg fondsordning og overenskomst.",
                              platform::ui::Buttons::Ok, platform::ui::Icon::Information,
                              "Sats ikke fundet");
        return false;
    }
    CBeloebFormat fmt;
    CKompetence kompetence(m_db, m_seNr);
    double total = 0.0;
    for (std::size_t i = 0; i < m_medarbejdere.size(); ++i)
    {
        if (!m_inkluderet[i])
            continue;
        const CKompetenceResultat r =
            kompetence.Beregn(m_medarbejdere[i].cprNr, m_aar, m_halvaarVist, s->sats);
        m_liste->SetItem(static_cast<long>(i), 3, U(CKompetence::TimerTekst(r.timer)));
        m_liste->SetItem(static_cast<long>(i), 4, U(fmt.Format(r.beloeb)));
        total += r.beloeb;
        m_resultater.push_back(r);
    }
    m_total->ChangeValue(U(fmt.Format(total)));
    return true;
}

void CKompetenceView::Print(bool preview)
{
    if (m_resultater.empty())
    {
        platform::ui::Message("Der blev ikke fundet beløb på nogen medarbejdere.\nTryk først "
                              "\"Beregn samlet beløb\" nederst i vinduet.",
                              platform::ui::Buttons::Ok, platform::ui::Icon::Information,
                              "Beregning mangler");
        return;
    }
    CKompetence::Udskrift d;
    d.portal = Vaert(m_portal->GetURL().utf8_string());
    d.aar = m_aar;
    d.halvaar = m_halvaarVist;
    d.ordning = m_ordning->GetStringSelection().utf8_string();
    d.overenskomst = m_overenskomst->GetStringSelection().utf8_string();
    d.sats = m_sats->GetValue().utf8_string();
    d.idag = platform::clock::Today();
    const CKompetence data(m_db, m_seNr);
    const std::vector<CKompetenceResultat> resultater = m_resultater;
    const UdskriftDocument document = [data, d, resultater](CUdskrift& u, int& page,
                                                            int toOutput) {
        data.Skriv(u, page, toOutput, d, resultater);
    };
    const UdskriftSettings settings =
        m_settings != nullptr ? MakeUdskriftSettings(*m_settings) : UdskriftSettings{};
    if (preview)
        ShowUdskriftPreview(this, U("Kompetencefonde"), document, settings, false);
    else
        PrintUdskrift(this, U("Kompetencefonde"), document, settings, false);
}
