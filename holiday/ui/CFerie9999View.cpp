/*
 * Builds a screen of guidance text, a month choice and two buttons that put the gross holiday pay
 * on paper or in a preview. The constructor makes the controls, OnInitialUpdate sets the starting
 * month once the company is known to exist, and both buttons end in Print. Print has m_rapport
 * collect the figures for m_seNr and the chosen month, then hands over a callback that draws them.
 * The month travels as a plain list index all the way.
 */
#include "holiday/ui/CFerie9999View.h"
#include "data/ui/Udsat.h"

#include "data/CSettings.h"
#include "data/ui/ISwitchboard.h"
#include "data/ui/CViewRegistry.h"
#include "data/ui/WxText.h"
#include "companies/CVirksomhedsdataTabel.h"
#include "print/CUdskriftIndstilling.h"
#include "print/ui/CUdskriftPrintout.h"

#include "platform/Clock.h"

#include <wx/button.h>
#include <wx/choice.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

namespace
{
// Runs during static initialisation, so the view is registered under number 24 before main starts.
// The constructor mentions the constant only to keep it from counting as unused.
const bool kRegistered = RegisterView<CFerie9999View>(24);
} // namespace

CFerie9999View::CFerie9999View(wxWindow* parent, CLoenDoc& doc, const SkaermKontekst& kontekst)
    : CView(parent, doc, kontekst), m_db(kontekst.db), m_settings(&kontekst.settings),
      m_rapport(std::make_unique<CFerie9999Rapport>(kontekst.db, kontekst.settings))
{
    (void)kRegistered;
    auto* main = new wxBoxSizer(wxVERTICAL);
    // Each call adds its paragraph to main at once, so the order of the calls, with the close
    // button between them, is the order on screen.
    auto text = [&](const char* t) {
        auto* label = new wxStaticText(this, wxID_ANY, U(t));
        label->Wrap(FromDIP(520));
        main->Add(label, wxSizerFlags().Border(wxBOTTOM, FromDIP(6)));
    };
    text("Bruttoferiepenge for funktionærer / fastlønnede indberettes af Mirvandtal til "
         "eIndkomst / LetLøn for alle lønperioder, hvor slutdatoen ligger mellem 1. september "
         "2019 og 31. august 2020 (indefrysningsåret, også kaldet ferieår 9999).");
    auto* luk = new wxButton(this, ID_LUK, "Luk vindue");
    luk->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { CloseFrame(); });
    main->Add(luk, wxSizerFlags().Border(wxBOTTOM, FromDIP(6)));
    text("Herunder kan man lave udskrifter, der viser bruttoferiepenge pr. medarbejder pr. "
         "måned.");
    text("Udskriften burde passe med det, der indberettes til Skat. Men hvis man kommer til at "
         "ændre i en løn efter den er indberettet, så vil udskriften ikke passe med det "
         "indberettede.");
    text("Udskriften er derfor kun vejledende. Det er bedst at logge på TastSelv Erhverv hos "
         "Skat, vælge \"Afstemning af indberetninger\" under eIndkomst og få vist summen af "
         "felt 210: Bruttoferiepenge.");
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    row->Add(new wxStaticText(this, wxID_ANY, U("Måned")),
             wxSizerFlags().CenterVertical().Border(wxRIGHT, FromDIP(6)));
    m_maaned = new wxChoice(this, ID_MAANED);
    // The position in Maaneder is the value that MaanedIndex returns and Collect receives, so the
    // entries must be added in that order, with nothing before them.
    for (const std::string& maaned : CFerie9999Rapport::Maaneder())
        m_maaned->Append(U(maaned));
    row->Add(m_maaned, wxSizerFlags().Border(wxRIGHT, FromDIP(10)));
    auto* udskriv = new wxButton(this, ID_UDSKRIV, "&Udskriv");
    udskriv->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { Print(false); });
    auto* vis = new wxButton(this, ID_VIS, "&Vis udskrift");
    vis->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { Print(true); });
    row->Add(udskriv, wxSizerFlags().Border(wxRIGHT, FromDIP(6)));
    row->Add(vis);
    main->Add(row);
    auto* outer = new wxBoxSizer(wxVERTICAL);
    outer->Add(main, wxSizerFlags(1).Expand().Border(wxALL, FromDIP(10)));
    SetSizer(outer);
}

void CFerie9999View::OnInitialUpdate()
{
    CView::OnInitialUpdate();
    // Without the company there is nothing to report on: the close is passed to udsat::Kald and
    // the month is left unselected.
    if (m_settings == nullptr || m_settings->FindFirma(m_seNr) == nullptr)
    {
        udsat::Kald(this, [this] { CloseFrame(); });
        return;
    }
    m_maaned->SetSelection(CFerie9999Rapport::MaanedIndex(platform::clock::Today()));
}

std::string CFerie9999View::GetTitle()
{
    // The company name is looked up on the first call only, so m_seNr must be set by then. The
    // fixed text in front keeps the stored title from being empty.
    if (m_title.empty())
        m_title = "Fortsættende funktionærer i ferieår 9999 (1.9.2019 - 31.8.2020) - " +
                  CVirksomhedsdataTabel(m_db).GetVisningsnavn(m_seNr);
    return m_title;
}

void CFerie9999View::Print(bool preview)
{
    // Must come before the printing call, since the callback below only draws what m_rapport
    // already holds.
    m_rapport->Collect(m_seNr, m_maaned->GetSelection());
    const UdskriftSettings settings =
        m_settings != nullptr ? MakeUdskriftSettings(*m_settings) : UdskriftSettings();
    // Captures the view by pointer, so the view and its m_rapport must exist whenever the callback
    // runs.
    const UdskriftDocument document = [this](CUdskrift& w, int& page, int toOutput) {
        m_rapport->Draw(w, page, toOutput);
    };
    const wxString title = U("Bruttoferiepenge 2019/20");
    PrintOrPreviewUdskrift(this, title, document, settings, false, preview);
}
