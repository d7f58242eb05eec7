/*
 * Asks for a holiday pay arrangement, a year and, for FerieKonto, a quarter, and prints or
 * previews the report for them. On opening, the arrangement is taken from the document or the
 * company, and choosing one enables or disables the quarter buttons. Print() goes through
 * Collect(), which turns the controls into arguments for m_rapport, and the drawing callback then
 * draws from that same object.
 */
#include "holiday/ui/CFerieView.h"

#include "data/CLoenDoc.h"
#include "data/CSettings.h"
#include "data/ui/ISwitchboard.h"
#include "data/ui/CViewRegistry.h"
#include "data/ui/WxText.h"
#include "companies/CFirmaData.h"
#include "companies/CVirksomhedsdataTabel.h"
#include "print/CUdskriftIndstilling.h"
#include "print/ui/CUdskriftPrintout.h"

#include "platform/Clock.h"
#include "platform/MessageHook.h"

#include <wx/button.h>
#include <wx/radiobut.h>
#include <wx/sizer.h>
#include <wx/spinctrl.h>
#include <wx/stattext.h>

namespace
{
const bool kRegistered = RegisterView<CFerieView>(8);
} // namespace

CFerieView::CFerieView(wxWindow* parent, CLoenDoc& doc, const SkaermKontekst& kontekst)
    : CView(parent, doc, kontekst), m_db(kontekst.db), m_settings(&kontekst.settings),
      m_rapport(kontekst.db)
{
    (void)kRegistered;
    auto* main = new wxBoxSizer(wxVERTICAL);
    main->Add(new wxStaticText(this, wxID_ANY, "Feriepenge ordning:"));
    auto* ordning = new wxBoxSizer(wxHORIZONTAL);
    auto* konto = new wxRadioButton(this, ID_FERIEKONTO, "&FerieKonto", wxDefaultPosition,
                                    wxDefaultSize, wxRB_GROUP);
    konto->Bind(wxEVT_RADIOBUTTON, [this](wxCommandEvent&) { OnFerieKonto(); });
    auto* egen = new wxRadioButton(this, ID_EGEN, "E&gen feriekort ordning");
    egen->Bind(wxEVT_RADIOBUTTON, [this](wxCommandEvent&) { OnEgenFeriekort(); });
    ordning->Add(konto, wxSizerFlags().Border(wxRIGHT, FromDIP(10)));
    ordning->Add(egen);
    main->Add(ordning, wxSizerFlags().Border(wxBOTTOM, FromDIP(8)));
    main->Add(new wxStaticText(this, wxID_ANY, "Kvartal"));
    auto* kvartaler = new wxBoxSizer(wxHORIZONTAL);
    const char* labels[] = {"1. &kvartal", "2. kv&artal", "3. kva&rtal", "4. kvar&tal"};
    // The first button starts a new wxRB_GROUP; without it the quarters could join the arrangement
    // buttons above, and choosing a quarter would clear the arrangement. The ids are counted up
    // from ID_KVARTAL_1, so the four must be consecutive.
    for (int i = 0; i < 4; ++i)
        kvartaler->Add(new wxRadioButton(this, ID_KVARTAL_1 + i, labels[i], wxDefaultPosition,
                                         wxDefaultSize, i == 0 ? wxRB_GROUP : 0),
                       wxSizerFlags().Border(wxRIGHT, FromDIP(8)));
    main->Add(kvartaler, wxSizerFlags().Border(wxBOTTOM, FromDIP(8)));
    auto* aarRow = new wxBoxSizer(wxHORIZONTAL);
    aarRow->Add(new wxStaticText(this, wxID_ANY, U("&År")),
                wxSizerFlags().CenterVertical().Border(wxRIGHT, FromDIP(6)));
    m_aar = new wxSpinCtrl(this, ID_AAR, wxString(), wxDefaultPosition, wxDefaultSize,
                           wxSP_ARROW_KEYS, 1900, 2200, platform::clock::Today().GetYear());
    aarRow->Add(m_aar);
    main->Add(aarRow, wxSizerFlags().Border(wxBOTTOM, FromDIP(8)));
    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    const std::tuple<int, const char*, std::function<void()>> knapper[] = {
        {ID_UDSKRIV, "&Udskriv", [this] { Print(false); }},
        {ID_VIS, "&Vis udskrift", [this] { Print(true); }},
        {ID_LUK, "&Luk vinduet", [this] { CloseFrame(); }}};
    for (const auto& [id, label, handler] : knapper)
    {
        auto* button = new wxButton(this, id, U(label));
        button->Bind(wxEVT_BUTTON, [h = handler](wxCommandEvent&) { h(); });
        buttons->Add(button, wxSizerFlags().Border(wxRIGHT, FromDIP(6)));
    }
    main->Add(buttons, wxSizerFlags().Border(wxBOTTOM, FromDIP(8)));
    auto* note = new wxStaticText(
        this, wxID_ANY,
        U("Bemærk at opgørelsen følger optjeningsperioden og ikke nødvendigvis er lig forfaldne "
          "feriepenge pr. kvartal.\nDan et bogføringsbilag for et helt kvartal, for at se "
          "forfaldne netto-feriepenge."));
    main->Add(note);
    auto* outer = new wxBoxSizer(wxVERTICAL);
    outer->Add(main, wxSizerFlags(1).Expand().Border(wxALL, FromDIP(10)));
    SetSizer(outer);
}

// Null when the id is no radio button; the callers here do not check.
wxRadioButton* CFerieView::GetRadio(int id) const
{
    return dynamic_cast<wxRadioButton*>(FindWindow(id));
}

void CFerieView::OnInitialUpdate()
{
    CView::OnInitialUpdate();
    CFirmaData firma;
    // The document's mode is asked first, and the company is read only if that is not "Feriekort".
    // A company that cannot be read counts as FerieKonto.
    const bool egen = GetDocument().GetFerieMode() == "Feriekort" ||
                      (CVirksomhedsdataTabel(m_db).ReadBySeNr(m_seNr, &firma) && firma.feriekort);
    // SetValue() raises no radio event, so the matching handler is called by hand to set up the
    // quarter buttons.
    GetRadio(egen ? ID_EGEN : ID_FERIEKONTO)->SetValue(true);
    if (egen)
        OnEgenFeriekort();
    else
        OnFerieKonto();
}

std::string CFerieView::GetTitle()
{
    // The name is looked up once: with its fixed prefix the title is not empty afterwards.
    if (m_title.empty())
        m_title = "Feriepenge - " + CVirksomhedsdataTabel(m_db).GetVisningsnavn(m_seNr);
    return m_title;
}

void CFerieView::OnFerieKonto()
{
    // Whole division turns the month into 0 to 3: May gives (5 - 1) / 3 = 1, the second quarter.
    // Going back to FerieKonto picks the current quarter again, whatever was chosen before.
    const int kvartal = (platform::clock::Today().GetMonth() - 1) / 3;
    for (int i = 0; i < 4; ++i)
    {
        GetRadio(ID_KVARTAL_1 + i)->Enable(true);
        if (i == kvartal)
            GetRadio(ID_KVARTAL_1 + i)->SetValue(true);
    }
}

// A disabled button keeps its choice, but Collect() does not look at it in this arrangement.
void CFerieView::OnEgenFeriekort()
{
    // Own holiday cards report the whole year: the quarter plays no part.
    for (int i = 0; i < 4; ++i)
        GetRadio(ID_KVARTAL_1 + i)->Enable(false);
}

// False means that nothing was found for the period and the user has been told, so the caller only
// has to stop.
bool CFerieView::Collect()
{
    const bool egen = GetRadio(ID_EGEN)->GetValue();
    // Own holiday cards keep the 4. For FerieKonto the third button (i = 2) gives 3.
    int kvartal = 4;
    if (!egen)
        for (int i = 0; i < 4; ++i)
            if (GetRadio(ID_KVARTAL_1 + i)->GetValue())
                kvartal = i + 1;
    if (m_rapport.Collect(m_seNr, egen, m_aar->GetValue(), kvartal))
        return true;
    platform::ui::Message("Der er ikke optjent feriepenge i den angivne periode!",
                          platform::ui::Buttons::Ok, platform::ui::Icon::Information,
                          "Information");
    return false;
}

void CFerieView::Print(bool preview)
{
    // Collecting anew for each print or preview takes up a changed year or quarter; Draw() must
    // not run before it.
    if (!Collect())
        return;
    const UdskriftSettings settings =
        m_settings != nullptr ? MakeUdskriftSettings(*m_settings) : UdskriftSettings();
    const UdskriftDocument document = [this](CUdskrift& w, int& page, int toOutput) {
        m_rapport.Draw(w, page, toOutput);
    };
    PrintOrPreviewUdskrift(this, U("Feriepenge"), document, settings, false, preview);
}
