#include "statistics/ui/CMaerkeView.h"

#include "app/CSettings.h"
#include "app/ui/CLoenApp.h"
#include "app/ui/CViewRegistry.h"
#include "app/ui/WxText.h"
#include "companies/CVirksomhedsdataTabel.h"
#include "print/CUdskriftIndstilling.h"
#include "print/ui/CUdskriftPrintout.h"

#include "platform/Clock.h"

#include <wx/button.h>
#include <wx/radiobut.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

namespace
{

const bool kRegistered = RegisterView<CMaerkeView>(10);

} // namespace

CMaerkeView::CMaerkeView(wxWindow* parent, CLoenDoc& doc)
    : CMaerkeView(parent, doc, CLoenApp::Get().GetDatabase(), &CLoenApp::Get().GetSettings())
{
}

CMaerkeView::CMaerkeView(wxWindow* parent, CLoenDoc& doc, CLoenDatabase* db, CSettings* settings)
    : CView(parent, doc), m_db(db), m_settings(settings)
{
    (void)kRegistered;
    const int gap = FromDIP(6);
    auto* main = new wxBoxSizer(wxHORIZONTAL);
    auto* valg = new wxBoxSizer(wxVERTICAL);
    valg->Add(new wxStaticText(this, wxID_ANY, U("Mærkedage")), wxSizerFlags().Border(wxBOTTOM, gap));
    const std::pair<int, const char*> kRadios[4] = {{ID_ANCIENNITET, "&Anciennitetsliste"},
                                                    {ID_JUBILAEER, "&Jubilæer"},
                                                    {ID_FOEDSELSDAGE, "&Fødselsdage"},
                                                    {ID_RUNDE, "&Runde fødselsdage"}};
    for (std::size_t i = 0; i < 4; ++i)
    {
        m_radios[i] = new wxRadioButton(this, kRadios[i].first, U(kRadios[i].second),
                                        wxDefaultPosition, wxDefaultSize, i == 0 ? wxRB_GROUP : 0);
        valg->Add(m_radios[i], wxSizerFlags().Border(wxBOTTOM, gap / 2));
    }
    m_radios[0]->SetValue(true);
    main->Add(valg, wxSizerFlags().Border(wxALL, gap * 2));
    auto* knapper = new wxBoxSizer(wxVERTICAL);
    const std::pair<int, const char*> kKnapper[] = {
        {ID_LUK, "&Luk vinduet"}, {ID_UDSKRIV, "&Udskriv"}, {ID_VIS_UDSKRIFT, "&Vis udskrift"}};
    for (const auto& [id, label] : kKnapper)
        knapper->Add(new wxButton(this, id, U(label)),
                     wxSizerFlags().Expand().Border(wxBOTTOM, gap / 2));
    main->Add(knapper, wxSizerFlags().Border(wxALL, gap * 2));
    SetSizer(main);
    FindWindow(ID_LUK)->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { CloseFrame(); });
    FindWindow(ID_UDSKRIV)->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { Print(false); });
    FindWindow(ID_VIS_UDSKRIFT)->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { Print(true); });
}

std::string CMaerkeView::GetTitle()
{
    if (m_title.empty())
        m_title = "Mærkedage - " + CVirksomhedsdataTabel(m_db).GetVisningsnavn(m_seNr);
    return m_title;
}

bool CMaerkeView::OnViewCommand(int id)
{
    if (id != wxID_PRINT && id != wxID_PREVIEW)
        return false;
    Print(id == wxID_PREVIEW);
    return true;
}

MaerkeListe CMaerkeView::Valgt() const
{
    for (std::size_t i = 0; i < 4; ++i)
        if (m_radios[i]->GetValue())
            return static_cast<MaerkeListe>(i);
    return MaerkeListe::Anciennitet;
}

void CMaerkeView::Vaelg(MaerkeListe liste)
{
    m_radios[static_cast<std::size_t>(liste)]->SetValue(true);
}

bool CMaerkeView::Print(bool preview)
{
    const MaerkeListe liste = Valgt();
    CMaerkedage data(m_db, m_seNr);
    if (!data.Laes(liste))
    {
        CallAfter([this] { CloseFrame(); });
        return false;
    }
    const platform::CDateTime idag = platform::clock::Now();
    const UdskriftDocument document = [data, liste, idag](CUdskrift& u, int& page, int toOutput) {
        data.Skriv(u, page, toOutput, liste, idag);
    };
    const UdskriftSettings settings =
        m_settings != nullptr ? MakeUdskriftSettings(*m_settings) : UdskriftSettings{};
    if (preview)
        ShowUdskriftPreview(this, U("Mærkedage"), document, settings, false);
    else
        PrintUdskrift(this, U("Mærkedage"), document, settings, false);
    return true;
}
