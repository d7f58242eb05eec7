#include "statistics/ui/CStatView.h"

#include "app/CSettings.h"
#include "app/ui/CLoenApp.h"
#include "app/ui/CViewRegistry.h"
#include "app/ui/WxText.h"
#include "companies/CVirksomhedsdataTabel.h"
#include "print/CUdskriftIndstilling.h"
#include "print/ui/CUdskriftPrintout.h"

#include "platform/Clock.h"

#include <algorithm>
#include <wx/button.h>
#include <wx/listbox.h>
#include <wx/sizer.h>
#include <wx/spinbutt.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

namespace
{

const bool kRegistered = RegisterView<CStatView>(15);

} // namespace

CStatView::CStatView(wxWindow* parent, CLoenDoc& doc)
    : CStatView(parent, doc, CLoenApp::Get().GetDatabase(), &CLoenApp::Get().GetSettings())
{
}

CStatView::CStatView(wxWindow* parent, CLoenDoc& doc, CLoenDatabase* db, CSettings* settings)
    : CView(parent, doc), m_db(db), m_settings(settings)
{
    (void)kRegistered;
    const int gap = FromDIP(6);
    auto* main = new wxBoxSizer(wxVERTICAL);
    main->Add(new wxStaticText(this, wxID_ANY,
                               U("Alle løndele inkl. tillæg og fradrag opsummeret igennem året "
                                 "udskrives herunder.")),
              wxSizerFlags().Border(wxALL, gap));
    auto* aar = new wxBoxSizer(wxHORIZONTAL);
    aar->Add(new wxStaticText(this, wxID_ANY, U("&År")),
             wxSizerFlags().CenterVertical().Border(wxRIGHT, gap));
    m_aarEdit = new wxTextCtrl(this, ID_AAR);
    m_aarEdit->SetMaxLength(4);
    aar->Add(m_aarEdit);
    m_spin = new wxSpinButton(this, ID_SPIN, wxDefaultPosition, wxDefaultSize, wxSP_VERTICAL);
    m_spin->SetRange(1900, 2200);
    aar->Add(m_spin);
    main->Add(aar, wxSizerFlags().Border(wxALL, gap));
    main->Add(new wxStaticText(this, wxID_ANY, U("&Medarbejdere")),
              wxSizerFlags().Border(wxLEFT, gap));
    auto* midt = new wxBoxSizer(wxHORIZONTAL);
    m_liste = new wxListBox(this, ID_MEDARBEJDERE, wxDefaultPosition, FromDIP(wxSize(360, 260)),
                            0, nullptr, wxLB_MULTIPLE);
    midt->Add(m_liste, wxSizerFlags(1).Expand().Border(wxALL, gap));
    auto* knapper = new wxBoxSizer(wxVERTICAL);
    const std::pair<int, const char*> kKnapper[] = {{ID_VAELG_ALLE, "&Vælg / fravælg alle"},
                                                    {ID_UDSKRIV, "&Udskriv"},
                                                    {ID_VIS_UDSKRIFT, "&Vis udskrift"},
                                                    {ID_LUK, "&Luk vinduet"}};
    for (const auto& [id, label] : kKnapper)
        knapper->Add(new wxButton(this, id, U(label)),
                     wxSizerFlags().Expand().Border(wxBOTTOM, gap / 2));
    midt->Add(knapper, wxSizerFlags().Border(wxALL, gap));
    main->Add(midt, wxSizerFlags(1).Expand());
    SetSizer(main);

    m_spin->Bind(wxEVT_SPIN, &CStatView::OnSpin, this);
    m_aarEdit->Bind(wxEVT_KILL_FOCUS, [this](wxFocusEvent& e) {
        OnYearEdited();
        e.Skip();
    });
    FindWindow(ID_LUK)->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { CloseFrame(); });
    FindWindow(ID_VAELG_ALLE)->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnSelectAll(); });
    FindWindow(ID_UDSKRIV)->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { Print(false); });
    FindWindow(ID_VIS_UDSKRIFT)->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { Print(true); });
}

void CStatView::OnInitialUpdate()
{
    CView::OnInitialUpdate();
    LoadEmployees(platform::clock::Today().GetYear());
    Layout();
}

std::string CStatView::GetTitle()
{
    if (m_title.empty())
        m_title = "Årstotal pr. medarbejder - " + CVirksomhedsdataTabel(m_db).GetVisningsnavn(m_seNr);
    return m_title;
}

bool CStatView::OnViewCommand(int id)
{
    if (id != wxID_PRINT && id != wxID_PREVIEW)
        return false;
    Print(id == wxID_PREVIEW);
    return true;
}

void CStatView::LoadEmployees(int aar)
{
    m_aar = aar;
    m_aarEdit->ChangeValue(wxString::Format("%d", aar));
    m_spin->SetValue(aar);
    m_medarbejdere = CAarsTotal(m_db, m_seNr).LaesMedarbejdere(aar);
    m_liste->Clear();
    for (const auto& [cpr, tekst] : m_medarbejdere)
        m_liste->Append(U(tekst));
    if (!m_medarbejdere.empty())
        m_liste->SetSelection(0);
}

void CStatView::OnYearEdited()
{
    long aar = 0;
    if (m_aarEdit->GetValue().ToLong(&aar) && aar >= 1900 && aar <= 2200 && aar != m_aar)
        LoadEmployees(static_cast<int>(aar));
}

void CStatView::OnSpin(wxSpinEvent& event)
{
    long aar = 0;
    if (!m_aarEdit->GetValue().ToLong(&aar))
        aar = m_aar;
    LoadEmployees(static_cast<int>(std::clamp(aar + (event.GetPosition() - m_aar), 1900L, 2200L)));
}

void CStatView::OnSelectAll()
{
    const unsigned antal = m_liste->GetCount();
    wxArrayInt valgte;
    const bool alle = m_liste->GetSelections(valgte) == static_cast<int>(antal);
    for (unsigned i = 0; i < antal; ++i)
    {
        if (alle)
            m_liste->Deselect(static_cast<int>(i));
        else
            m_liste->SetSelection(static_cast<int>(i));
    }
}

std::vector<std::string> CStatView::Valgte() const
{
    std::vector<std::string> cpr;
    for (std::size_t i = 0; i < m_medarbejdere.size(); ++i)
        if (m_liste->IsSelected(static_cast<int>(i)))
            cpr.push_back(m_medarbejdere[i].first);
    return cpr;
}

void CStatView::Print(bool preview)
{
    const std::vector<std::string> valgte = Valgte();
    if (valgte.empty())
        return;
    const CAarsTotal data(m_db, m_seNr);
    const int aar = m_aar;
    const UdskriftDocument document = [data, aar, valgte](CUdskrift& u, int& page, int toOutput) {
        data.Skriv(u, page, toOutput, aar, valgte);
    };
    const UdskriftSettings settings =
        m_settings != nullptr ? MakeUdskriftSettings(*m_settings) : UdskriftSettings{};
    if (preview)
        ShowUdskriftPreview(this, U("Årstotal pr. medarbejder"), document, settings, true);
    else
        PrintUdskrift(this, U("Årstotal pr. medarbejder"), document, settings, true);
}
