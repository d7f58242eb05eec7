/*
 * Lists the employees of one year and prints totals for those selected. LoadEmployees fills the
 * list box and m_cprNumre side by side, and the selection is turned into CPR numbers through their
 * common index. The year that counts is m_aar, the one last loaded, and Print uses it so that the
 * paper matches the list on the screen.
 */
#include "statistics/ui/CStatView.h"

#include "data/Numre.h"
#include "data/ui/CViewRegistry.h"
#include "data/ui/WxText.h"
#include "companies/CVirksomhedsdataTabel.h"
#include "print/CUdskriftIndstilling.h"
#include "print/ui/CUdskriftPrintout.h"
#include "statistics/CAarstotal.h"

#include "platform/Clock.h"

#include <wx/button.h>
#include <wx/listbox.h>
#include <wx/sizer.h>
#include <wx/spinctrl.h>
#include <wx/stattext.h>

namespace
{
const bool kRegistered = RegisterView<CStatView>(15);
} // namespace

CStatView::CStatView(wxWindow* parent, CLoenDoc& doc, const SkaermKontekst& kontekst)
    : CView(parent, doc, kontekst), m_db(kontekst.db)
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
    m_aarFelt = new wxSpinCtrl(this, ID_AAR, wxString(), wxDefaultPosition,
                               wxDefaultSize, wxSP_ARROW_KEYS, 1900, 2200, 2000);
    aar->Add(m_aarFelt);
    main->Add(aar, wxSizerFlags().Border(wxLEFT | wxRIGHT, gap));
    main->Add(new wxStaticText(this, wxID_ANY, U("&Medarbejdere")),
              wxSizerFlags().Border(wxLEFT | wxRIGHT | wxTOP, gap));
    auto* midt = new wxBoxSizer(wxHORIZONTAL);
    // Multiple selection is what OnSelectAll and SelectedCprNumre build on.
    m_liste = new wxListBox(this, ID_LISTE, wxDefaultPosition, wxSize(FromDIP(360), FromDIP(300)),
                            0, nullptr, wxLB_MULTIPLE);
    midt->Add(m_liste, wxSizerFlags(1).Expand());
    auto* knapper = new wxBoxSizer(wxVERTICAL);
    auto* alle = new wxButton(this, ID_VAELG_ALLE, U("&Vælg / fravælg alle"));
    auto* udskriv = new wxButton(this, ID_UDSKRIV, U("&Udskriv"));
    auto* vis = new wxButton(this, ID_VIS_UDSKRIFT, U("&Vis udskrift"));
    auto* luk = new wxButton(this, ID_LUK, U("&Luk vinduet"));
    for (wxButton* b : {alle, udskriv, vis, luk})
        knapper->Add(b, wxSizerFlags().Expand().Border(wxBOTTOM, gap));
    midt->Add(knapper, wxSizerFlags().Border(wxLEFT, gap));
    main->Add(midt, wxSizerFlags(1).Expand().Border(wxALL, gap));
    SetSizer(main);

    luk->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { CloseFrame(); });
    alle->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnSelectAll(); });
    udskriv->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { Print(false); });
    vis->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { Print(true); });
    m_aarFelt->Bind(wxEVT_SPINCTRL, [this](wxSpinEvent& e) { LoadEmployees(e.GetPosition()); });
    // Catches a year that was typed but has not led to a load. The comparison avoids a needless
    // reload, which would throw away the user's selection.
    m_aarFelt->Bind(wxEVT_KILL_FOCUS, [this](wxFocusEvent& e) {
        if (m_aarFelt->GetValue() != m_aar)
            LoadEmployees(-1);
        e.Skip();
    });
}

void CStatView::OnInitialUpdate()
{
    CView::OnInitialUpdate();
    const int aar = platform::clock::Now().GetYear();
    m_aarFelt->SetValue(aar);
    LoadEmployees(aar);
}

// Built at the first call and kept, so the company name is looked up once for each view.
std::string CStatView::GetTitle()
{
    if (m_title.empty())
        m_title = "Årstotal pr. medarbejder - " +
                  CVirksomhedsdataTabel(m_db).GetVisningsnavn(m_seNr);
    return m_title;
}

// List entry i and m_cprNumre[i] must be the same employee, so both are cleared and filled
// together. Sorting the list box would break this. The first employee is selected, so a print has
// something to work on at once.
void CStatView::LoadEmployees(int aar)
{
    m_aar = aar == -1 ? m_aarFelt->GetValue() : aar;
    m_liste->Clear();
    m_cprNumre.clear();
    for (const aarstotal::Medarbejder& m : aarstotal::Medarbejdere(m_db, m_seNr, m_aar))
    {
        m_liste->Append(U(numre::FormatCprNr(m.cprNr) + "  " + m.navn));
        m_cprNumre.push_back(m.cprNr);
    }
    if (!m_cprNumre.empty())
        m_liste->SetSelection(0);
}

// Works as a switch: with 3 of 5 selected all 5 become selected, and the next call clears them
// all. The state is read before the loop, as the loop changes it. An empty list passes through
// untouched.
void CStatView::OnSelectAll()
{
    wxArrayInt valgte;
    const bool alle = static_cast<unsigned>(m_liste->GetSelections(valgte)) == m_liste->GetCount();
    for (unsigned i = 0; i < m_liste->GetCount(); ++i)
    {
        if (alle)
            m_liste->Deselect(static_cast<int>(i));
        else
            m_liste->SetSelection(static_cast<int>(i));
    }
}

std::vector<std::string> CStatView::SelectedCprNumre() const
{
    std::vector<std::string> cpr;
    for (std::size_t i = 0; i < m_cprNumre.size(); ++i)
        if (m_liste->IsSelected(static_cast<int>(i)))
            cpr.push_back(m_cprNumre[i]);
    return cpr;
}

void CStatView::Print(bool preview)
{
    const std::vector<std::string> cpr = SelectedCprNumre();
    if (cpr.empty())
        return;
    // The year, company and CPR numbers are captured by value, so the pages do not change if the
    // selection or the year does. The database is captured as a pointer and must outlive the
    // document.
    const UdskriftDocument document = [db = m_db, se = m_seNr, aar = m_aar,
                                       cpr](CUdskrift& u, int& page, int toOutput) {
        aarstotal::Udskriv(u, page, toOutput, db, se, aar, cpr);
    };
    const UdskriftSettings settings = MakeUdskriftSettings(Kontekst().settings);
    PrintOrPreviewUdskrift(this, U("Årstotal pr. medarbejder"), document, settings, true,
                           preview);
}
