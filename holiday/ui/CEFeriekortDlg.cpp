/*
 * Shows one holiday card and lets the user change, refetch and store it. The card itself lives in
 * m_model, and the controls hold texts only: VisKort copies the card into them, and Gem parses the
 * two amount fields and hands the numbers back. The constructor builds the controls and then opens
 * the model, so the card is ready when TransferDataToWindow fills the fields.
 */
#include "holiday/ui/CEFeriekortDlg.h"

#include "data/ui/WxText.h"
#include "data/ui/CFeltKontrol.h"

#include <wx/button.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

CEFeriekortDlg::CEFeriekortDlg(CLoenDatabase* database, const CSettings& settings,
                               const std::string& cprNr, const std::string& seNr, int aar,
                               wxWindow* parent)
    : CStdDialog(parent, "eFeriekort"), m_model(database, settings, cprNr, seNr, aar)
{
    const int gap = FromDIP(6);
    auto* grid = new wxFlexGridSizer(2, gap, FromDIP(12));
    // Adds one label and field pair to the grid. The id also selects the kind of field: plain text
    // for the year, a number for the days and an amount otherwise.
    auto felt = [&](const char* label, int id, bool readOnly) {
        grid->Add(new wxStaticText(this, wxID_ANY, U(label)), wxSizerFlags().CenterVertical());
        auto* text = new CTekstFelt(this, id,
                                    id == ID_AAR         ? CFeltArt::Tekst()
                                    : id == ID_FERIEDAGE ? CFeltArt::Antal(-999999.99, 999999.99)
                                                         : CFeltArt::Beloeb(),
                                    wxString(), wxDefaultPosition, wxSize(FromDIP(120), -1),
                                    wxTE_RIGHT | (readOnly ? wxTE_READONLY : 0));
        grid->Add(text);
        return text;
    };
    m_aar = felt("Optjeningsår", ID_AAR, true);
    m_feriedage = felt("Feriedage ialt", ID_FERIEDAGE, false);
    m_netto = felt("Feriepenge netto", ID_NETTO, false);
    Body()->Add(grid);
    auto* hent = new wxButton(this, ID_HENT_DATA,
                              U("&Hent data fra Ferieregnskab og lønafregninger"));
    Body()->Add(hent, wxSizerFlags().Border(wxTOP, FromDIP(12)));
    auto* forklaring = new wxStaticText(
        this, wxID_ANY,
        U("Ved tryk på Hent data hentes relevante data for medarbejderen under "
          "Ferieregnskab og diverse lønafregninger"));
    forklaring->Wrap(FromDIP(360));
    Body()->Add(forklaring, wxSizerFlags().Border(wxTOP, gap));
    FinishLayout(wxOK | wxCANCEL, "&Gem og afslut");

    // The field pointer is captured by value because the handler outlives the loop. Skip lets the
    // control do its own work on losing the focus as well.
    for (wxTextCtrl* beloeb : {m_feriedage, m_netto})
        beloeb->Bind(wxEVT_KILL_FOCUS, [this, beloeb](wxFocusEvent& e) {
            Forlad(beloeb);
            e.Skip();
        });
    hent->Bind(wxEVT_BUTTON, &CEFeriekortDlg::OnHentData, this);
    // The event is not skipped, so the standard closing on OK does not run and a failed Gem leaves
    // the dialog open with what was typed.
    Bind(
        wxEVT_BUTTON,
        [this](wxCommandEvent&) {
            if (Gem())
                EndModal(wxID_OK);
        },
        wxID_OK);
    // The card is read, or computed and stored, before the dialog shows anything.
    m_model.Aabn();
}

bool CEFeriekortDlg::TransferDataToWindow()
{
    VisKort();
    return true;
}

void CEFeriekortDlg::VisKort()
{
    // The title is set on each display together with the fields, as fetching may have changed the
    // model.
    SetTitle(U(m_model.Titel()));
    m_aar->ChangeValue(wxString::Format("%d", m_model.Aar()));
    m_feriedage->ChangeValue(U(CEFeriekortRedigering::Vis(m_model.Kort().Feriedage_ialt)));
    m_netto->ChangeValue(U(CEFeriekortRedigering::Vis(m_model.Kort().Netto_feriepenge_beloeb)));
    // Editability is asked for again at each display. The year field is not touched, since it was
    // created read-only.
    const bool redigerbar = m_model.Redigerbar();
    m_feriedage->SetEditable(redigerbar);
    m_netto->SetEditable(redigerbar);
}

void CEFeriekortDlg::Forlad(wxTextCtrl* felt)
{
    // ChangeValue sends no text event, unlike SetValue, so the reformatting does not look like
    // typing.
    felt->ChangeValue(U(CEFeriekortRedigering::Omformater(felt->GetValue().utf8_string())));
}

void CEFeriekortDlg::OnHentData(wxCommandEvent&)
{
    // What was typed is lost only when the user agrees.
    if (m_model.HentData())
        VisKort();
}

bool CEFeriekortDlg::Gem()
{
    // The texts are parsed here as they stand, so storing does not depend on a field having lost
    // the focus first.
    return m_model.Gem(CEFeriekortRedigering::Laes(m_feriedage->GetValue().utf8_string()),
                       CEFeriekortRedigering::Laes(m_netto->GetValue().utf8_string()));
}
