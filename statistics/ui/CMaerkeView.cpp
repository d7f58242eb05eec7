/*
 * Offers four lists of anniversaries and birthdays as radio buttons and prints or previews the
 * chosen one. The button's position is the list's enum value, and GetListe and SetListe convert
 * between the two. Print reads the choice, loads the rows and passes them to the shared print
 * function; nothing is loaded until then.
 */
#include "statistics/ui/CMaerkeView.h"

#include "data/ui/CViewRegistry.h"
#include "data/ui/WxText.h"
#include "companies/CVirksomhedsdataTabel.h"
#include "print/CUdskriftIndstilling.h"
#include "print/ui/CUdskriftPrintout.h"

#include <wx/button.h>
#include <wx/radiobut.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

namespace
{
// Makes the view available under number 10 when the program starts.
const bool kRegistered = RegisterView<CMaerkeView>(10);
} // namespace

CMaerkeView::CMaerkeView(wxWindow* parent, CLoenDoc& doc, const SkaermKontekst& kontekst)
    : CView(parent, doc, kontekst), m_db(kontekst.db)
{
    (void)kRegistered;
    const int gap = FromDIP(6);
    auto* main = new wxBoxSizer(wxVERTICAL);
    main->Add(new wxStaticText(this, wxID_ANY, U("Mærkedage")), wxSizerFlags().Border(wxALL, gap));
    auto* midt = new wxBoxSizer(wxHORIZONTAL);
    auto* radios = new wxBoxSizer(wxVERTICAL);
    // The order must match the values of maerkedage::Liste, because positions are cast straight to
    // that type.
    const char* tekster[] = {"&Anciennitetsliste", "&Jubilæer", "&Fødselsdage",
                             "&Runde fødselsdage"};
    for (int i = 0; i < 4; ++i)
    {
        // The ids are counted up from ID_ANCIENNITET, so the four must be consecutive. Only the
        // first button opens a group; the others join it, which makes them mutually exclusive.
        m_radio[i] = new wxRadioButton(this, ID_ANCIENNITET + i, U(tekster[i]), wxDefaultPosition,
                                       wxDefaultSize, i == 0 ? wxRB_GROUP : 0);
        radios->Add(m_radio[i], wxSizerFlags().Border(wxBOTTOM, gap));
    }
    m_radio[0]->SetValue(true);
    midt->Add(radios, wxSizerFlags(1));
    auto* knapper = new wxBoxSizer(wxVERTICAL);
    auto* luk = new wxButton(this, ID_LUK, U("&Luk vinduet"));
    auto* udskriv = new wxButton(this, ID_UDSKRIV, U("&Udskriv"));
    auto* vis = new wxButton(this, ID_VIS_UDSKRIFT, U("&Vis udskrift"));
    for (wxButton* b : {luk, udskriv, vis})
        knapper->Add(b, wxSizerFlags().Expand().Border(wxBOTTOM, gap));
    midt->Add(knapper, wxSizerFlags().Border(wxLEFT, 4 * gap));
    main->Add(midt, wxSizerFlags().Border(wxALL, gap));
    SetSizer(main);

    luk->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { CloseFrame(); });
    udskriv->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { Print(false); });
    vis->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { Print(true); });
}

std::string CMaerkeView::GetTitle()
{
    // The company name is fetched once, on the first call.
    if (m_title.empty())
        m_title = "Mærkedage - " + CVirksomhedsdataTabel(m_db).GetVisningsnavn(m_seNr);
    return m_title;
}

// Tests buttons 3, 2 and 1 and casts the position, so a set third button gives the value 2. If
// none of them is set, the seniority list is the answer, which also covers button 0.
maerkedage::Liste CMaerkeView::GetListe() const
{
    for (int i = 3; i > 0; --i)
        if (m_radio[i]->GetValue())
            return static_cast<maerkedage::Liste>(i);
    return maerkedage::kAnciennitet;
}

void CMaerkeView::SetListe(maerkedage::Liste liste)
{
    // Setting one button clears the rest of its group.
    m_radio[static_cast<int>(liste)]->SetValue(true);
}

void CMaerkeView::Print(bool preview)
{
    const maerkedage::Liste liste = GetListe();
    std::vector<CMaerkeRaekke> raekker;
    if (!maerkedage::Load(m_db, m_seNr, liste, raekker))
    {
        // The table has told the user; the view closes and prints nothing.
        CloseFrame();
        return;
    }
    // The rows are copied into the function, so each page is drawn from the same loaded data
    // without another read by the view. The database pointer must remain valid meanwhile.
    const UdskriftDocument document = [db = m_db, se = m_seNr, liste,
                                       raekker](CUdskrift& u, int& page, int toOutput) {
        maerkedage::Udskriv(u, page, toOutput, db, se, liste, raekker);
    };
    const UdskriftSettings settings = MakeUdskriftSettings(Kontekst().settings);
    PrintOrPreviewUdskrift(this, U("Mærkedage"), document, settings, false, preview);
}
