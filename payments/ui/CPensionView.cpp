/*
 * Lets the user choose pay runs for one company and then print, preview or export its pension
 * list. Opening the view asks for the choice first and closes the view if it is declined. The
 * choice is kept in m_liste, which describes the period, reads the rows, writes the pages and
 * makes the export file, while the view supplies buttons, dialogs and settings. The export reaches
 * its dialogs through the IDialoger interface.
 */
#include "payments/ui/CPensionView.h"
#include "data/ui/Udsat.h"

#include "data/CLoenDoc.h"
#include "data/CSettings.h"
#include "data/ui/ISwitchboard.h"
#include "data/ui/CViewRegistry.h"
#include "data/ui/GemFilDialog.h"
#include "data/ui/WxText.h"
#include "companies/CVirksomhedsdataTabel.h"
#include "employees/ui/CPeriodeUdvalgDlg.h"
#include "payments/ui/CPensionEksportDlg.h"
#include "print/CUdskriftIndstilling.h"
#include "print/ui/CUdskriftPrintout.h"

#include "platform/Clock.h"

#include <wx/button.h>
#include <wx/choice.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

namespace
{

// Makes the class known as view 7 when the program's static data is initialised.
const bool kRegistered = RegisterView<CPensionView>(7);

/// The export's questions, asked with the program's dialogs.
class CViewDialoger : public CPensionListe::IDialoger
{
public:
    explicit CViewDialoger(wxWindow* parent) : m_parent(parent) {}

    // The strings are passed on by reference, so after OK they hold what was typed. Any other way
    // out gives false.
    bool Eksport(int form, std::string& kundenr, std::string& ovkode) override
    {
        CPensionEksportDlg dlg(kundenr, ovkode, form, m_parent);
        return dlg.ShowModal() == wxID_OK;
    }

    std::optional<std::filesystem::path> Fil(const std::string& standardNavn) override
    {
        return AskSaveFile(m_parent, {.titel = "Gem pensionsfilen som",
                                         .forslag = standardNavn,
                                         .art = "pension"});
    }

private:
    wxWindow* m_parent;
};

} // namespace

// The list starts without company settings; OnInitialUpdate replaces it with one that has them.
CPensionView::CPensionView(wxWindow* parent, CLoenDoc& doc, const SkaermKontekst& kontekst)
    : CView(parent, doc, kontekst), m_db(kontekst.db), m_settings(&kontekst.settings),
      m_liste(kontekst.db, doc.GetSeNr(), nullptr)
{
    (void)kRegistered;
    const int gap = FromDIP(6);
    auto* main = new wxBoxSizer(wxVERTICAL);
    auto* knapper = new wxBoxSizer(wxHORIZONTAL);
    auto button = [&](int id, const char* label) {
        auto* b = new wxButton(this, id, U(label));
        knapper->Add(b, wxSizerFlags().Border(wxRIGHT, gap));
        return b;
    };
    button(ID_LUK, "&Luk vinduet")->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { CloseFrame(); });
    button(ID_VAELG_DATA, "< V&ælg data")->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) {
        OnSelectData();
    });
    button(ID_UDSKRIV, "&Udskriv")->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { Print(false); });
    button(ID_VIS_UDSKRIFT, "&Vis udskrift")->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) {
        Print(true);
    });
    main->Add(knapper, wxSizerFlags().Border(wxALL, gap));
    // The fixed width matters later: VaelgData wraps the period sentence to it.
    m_periode = new wxStaticText(this, ID_PERIODE, "DATAGRUNDLAG", wxDefaultPosition,
                                 FromDIP(wxSize(560, 60)));
    main->Add(m_periode, wxSizerFlags().Expand().Border(wxALL, gap));
    auto* eksport = new wxBoxSizer(wxHORIZONTAL);
    eksport->Add(new wxStaticText(this, wxID_ANY, U("Pensionsselskab (indberetningsformat)")),
                 wxSizerFlags().CenterVertical().Border(wxRIGHT, gap));
    m_format = new wxChoice(this, ID_FORMAT);
    eksport->Add(m_format, wxSizerFlags().Border(wxRIGHT, gap));
    auto* eksportKnap = new wxButton(this, ID_EKSPORT, U("&Eksporter fil..."));
    eksportKnap->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnExport(); });
    eksport->Add(eksportKnap);
    main->Add(eksport, wxSizerFlags().Border(wxALL, gap));
    SetSizer(main);
}

void CPensionView::OnInitialUpdate()
{
    CView::OnInitialUpdate();
    // May be null, when there are no settings or none for this company, and is handed to the list
    // as it is.
    const CFirmaSettings* firma = m_settings != nullptr ? m_settings->FindFirma(m_seNr) : nullptr;
    m_liste = CPensionListe(m_db, m_seNr, firma);
    // The date column must be set before the selection dialog opens, since the dialog receives
    // this selection. With bOpgoerPaaEnDato it is kDispdato, otherwise kEfterAfloening.
    m_liste.udvaelgelse.dateColumn = m_settings != nullptr && m_settings->bOpgoerPaaEnDato
                                         ? CUdvaelgelse::kDispdato
                                         : CUdvaelgelse::kEfterAfloening;
    if (!VaelgData(false))
    {
        // The view never shows data without a choice of pay runs.
        udsat::Kald(this, [this] { CloseFrame(); });
        // Leaves the format list empty; OnExport then finds no selection and does nothing.
        return;
    }
    // Clearing first keeps the formats from being listed twice if the update runs again. Their
    // order must stay that of EksportFormater, because OnExport passes on the position.
    m_format->Clear();
    for (const std::string& f : CPensionListe::EksportFormater())
        m_format->Append(U(f));
    m_format->SetSelection(0);
    Layout();
}

// The argument preset is false for the first question and true when the user asks to choose again.
// Without settings there is no dialog and the result is false, as for a cancelled one.
bool CPensionView::VaelgData(bool preset)
{
    if (m_settings == nullptr)
        return false;
    CPeriodeUdvalgDlg dlg(m_seNr, m_liste.udvaelgelse, preset, "Pensionsliste", m_db,
                          *m_settings, this);
    if (dlg.ShowModal() != wxID_OK)
        return false;
    // The sentence is fetched after OK so that it describes the new choice; a cancelled dialog
    // leaves the old text.
    m_periode->SetLabel(U(m_liste.PeriodeTekst()));
    // Wrap puts line breaks into the current label, so it has to follow SetLabel.
    m_periode->Wrap(m_periode->GetSize().GetWidth());
    return true;
}

void CPensionView::OnSelectData()
{
    // The result is ignored on purpose of the flow: cancelling here keeps the view open, unlike
    // the first time.
    VaelgData(true);
}

std::string CPensionView::GetTitle()
{
    // Built at the first call and kept, so the company name is looked up once; an empty string
    // means not built yet.
    if (m_title.empty())
        m_title = "Pension - " + CVirksomhedsdataTabel(m_db).GetVisningsnavn(m_seNr);
    return m_title;
}

// Rows and yearly totals are both read before printing starts, and a failure of either ends the
// method with nothing printed.
void CPensionView::Print(bool preview)
{
    std::vector<CMedarbejderData> rows;
    if (!m_liste.LaesRaekker(rows))
        return;
    const std::optional<std::array<double, 3>> aar = m_liste.AarsTotaler();
    if (!aar)
        return;
    // The document function gets its own copies of list, rows and totals, so it depends neither on
    // this method's locals nor on a later change of selection in the view.
    const CPensionListe liste = m_liste;
    const UdskriftDocument document = [liste, rows, totaler = *aar](CUdskrift& u, int& page,
                                                                     int toOutput) {
        liste.Skriv(u, page, toOutput, rows, totaler);
    };
    const UdskriftSettings settings =
        m_settings != nullptr ? MakeUdskriftSettings(*m_settings) : UdskriftSettings{};
    PrintOrPreviewUdskrift(this, U("Pensionsliste"), document, settings, false, preview);
}

void CPensionView::OnExport()
{
    const int index = m_format->GetSelection();
    // No format is selected until OnInitialUpdate has filled the list.
    if (index == wxNOT_FOUND)
        return;
    CViewDialoger dialoger(this);
    m_liste.Eksporter(index, dialoger, platform::clock::Now());
}
