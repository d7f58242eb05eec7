/*
 * Shows and edits the period's eIndkomst details on one page of the data sheet. LoadFromRecord has
 * m_regler turn the records into the texts and flags of m_loaded and puts these in the controls;
 * GetFelter lays the controls' current values over m_loaded, and SaveToRecord hands the result
 * back to m_regler. m_loaded therefore stays in use after loading, for the editable flag and the
 * holiday mode. The ATP hours are not kept by the page but asked of the host when needed, and a
 * production-unit number typed here can be passed on to the statistics page.
 */
#include "employees/ui/CeIndkomst.h"

#include "data/ui/WxText.h"
#include "data/CMedarbejderData.h"
#include "data/ui/CFeltKontrol.h"
#include "employees/ui/IDataSheetHost.h"

#include <wx/checkbox.h>
#include <wx/combobox.h>
#include <wx/radiobut.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

namespace
{

std::string Text(const wxTextCtrl* edit)
{
    return edit->GetValue().utf8_string();
}

} // namespace

CeIndkomst::CeIndkomst(wxWindow* parent, IDataSheetHost* host, const DataArkKontekst& kontekst)
    : CDataSheetPage(parent, host, kontekst)
{
    // A virtual call made in the base constructor would not reach this class's BuildControls, so
    // the building is started here. With deferBuild the control pointers stay null until Build is
    // run later.
    if (!kontekst.deferBuild)
        Build();
}

void CeIndkomst::BuildControls()
{
    // The controls must exist first, since BindHandlers uses their pointers.
    CreateControls();
    BindHandlers();
}

void CeIndkomst::CreateControls()
{
    const auto border = wxSizerFlags().Border(wxALL, FromDIP(4));
    auto* top = new wxBoxSizer(wxVERTICAL);

    auto* timer = new wxStaticBoxSizer(wxVERTICAL, this,
                                       U("Løntimer - skal udfyldes, også for funktionærer"));
    // The controls of a group are children of its static box, not of the page. The variable is
    // pointed at the next box before the workplace controls are created.
    wxWindow* box = timer->GetStaticBox();
    m_ingenForhold = new wxCheckBox(box, ID_INGEN_FORHOLD, U("Ingen forhold mellem løn og timer"));
    timer->Add(m_ingenForhold, border);
    timer->Add(new wxStaticText(box, wxID_ANY, U("Løntimer i perioden")), border);
    auto* grid = new wxFlexGridSizer(2, FromDIP(wxSize(8, 4)));
    m_atpSomLoentimer = new wxRadioButton(box, ID_ATP_SOM_LOENTIMER,
                                          U("Brug ATP timer som løntimer"), wxDefaultPosition,
                                          wxDefaultSize, wxRB_GROUP);
    // Read-only because the figure comes from the host; LoadFromRecord and OnSetActive fill it in.
    m_atpTimer = new CTekstFelt(box, ID_ATP_TIMER, CeIndkomstRegler::TimerArt(), wxEmptyString,
                                wxDefaultPosition, wxDefaultSize, wxTE_READONLY);
    m_angivSelv = new wxRadioButton(box, ID_ANGIV_SELV, U("Angiv selv løntimer"));
    m_egneTimer = new CTekstFelt(box, ID_EGNE_TIMER, CeIndkomstRegler::TimerArt());
    grid->Add(m_atpSomLoentimer);
    grid->Add(m_atpTimer);
    grid->Add(m_angivSelv);
    grid->Add(m_egneTimer);
    grid->Add(new wxStaticText(box, wxID_ANY, U("Barselsfond (talkode)")));
    m_barsel = new wxComboBox(box, ID_BARSEL);
    m_barsel->Append(U(CeIndkomstRegler::kIngenBarsel));
    m_barsel->Append(U(CeIndkomstRegler::kLovbaseret));
    grid->Add(m_barsel, wxSizerFlags().Expand());
    timer->Add(grid, border);
    top->Add(timer, wxSizerFlags(border).Expand());

    auto* sted = new wxStaticBoxSizer(wxVERTICAL, this, U("Arbejdssted"));
    box = sted->GetStaticBox();
    auto* info = new wxStaticText(box, wxID_ANY,
                                  U("Produktionsenhedsnummeret herunder skal kun angives hvis "
                                    "virksomheden har flere registrerede produktionsenheder."));
    info->Wrap(FromDIP(520));
    sted->Add(info, border);
    auto* pnr = new wxBoxSizer(wxHORIZONTAL);
    pnr->Add(new wxStaticText(box, wxID_ANY, U("Produktionsenhedsnummer")),
             wxSizerFlags().CenterVertical());
    m_pnummer = new CTekstFelt(box, ID_PNUMMER, CeIndkomstRegler::PNummerArt());
    m_pnummer->SetMaxLength(10);
    pnr->Add(m_pnummer, wxSizerFlags().Border(wxLEFT, FromDIP(8)));
    sted->Add(pnr, border);
    m_arbejdssted = new wxCheckBox(
        box, ID_ARBEJDSSTED,
        U("Arbejdssted ej lig virksomhedens registreringsadresse (=Nej til automatisk "
          "beregning af befordringsfradrag)"));
    sted->Add(m_arbejdssted, border);
    top->Add(sted, wxSizerFlags(border).Expand());

    auto* ferie = new wxStaticBoxSizer(wxVERTICAL, this, wxEmptyString);
    // Created without texts, because the wording and the kind of value depend on the period;
    // LoadFromRecord sets them or hides the whole group.
    m_ferieGruppe = ferie->GetStaticBox();
    m_ferieGruppe->SetId(ID_FERIE_GRUPPE);
    m_ferieTekst1 = new wxStaticText(m_ferieGruppe, ID_FERIE_TEKST1, wxEmptyString);
    m_ferieTekst2 = new wxStaticText(m_ferieGruppe, ID_FERIE_TEKST2, wxEmptyString);
    m_ferieFelt = new wxStaticText(m_ferieGruppe, ID_FERIE_FELT, wxEmptyString);
    m_ferieVaerdi = new CTekstFelt(m_ferieGruppe, ID_FERIE_VAERDI, CeIndkomstRegler::FerieArt(0));
    ferie->Add(m_ferieTekst1, border);
    ferie->Add(m_ferieTekst2, border);
    auto* felt = new wxBoxSizer(wxHORIZONTAL);
    felt->Add(m_ferieFelt, wxSizerFlags().CenterVertical());
    felt->Add(m_ferieVaerdi, wxSizerFlags().Border(wxLEFT, FromDIP(8)));
    ferie->Add(felt, border);
    top->Add(ferie, wxSizerFlags(border).Expand());
    SetSizer(top);
}

void CeIndkomst::BindHandlers()
{
    // The two hour choices and the "Ingen forhold" box are not in this list: they get the handler
    // below, which also has to update what is enabled.
    for (wxWindow* control : std::initializer_list<wxWindow*>{
             m_egneTimer, m_pnummer, m_ferieVaerdi, m_arbejdssted, m_barsel})
        BindChange(control);
    auto hours = [this](wxCommandEvent&) {
        WarnAfterDispositionDate();
        EnableHours();
    };
    m_atpSomLoentimer->Bind(wxEVT_RADIOBUTTON, hours);
    m_angivSelv->Bind(wxEVT_RADIOBUTTON, hours);
    m_ingenForhold->Bind(wxEVT_CHECKBOX, hours);

    BindLeave(m_egneTimer,
              [this]
              {
                  // An empty result means there is nothing to rewrite, and the typed text stays.
                  // The quiet setter keeps the reformatting from counting as an edit of its own.
                  if (const auto timer = m_regler.ReformatTimer(Text(m_egneTimer)))
                      SetTextQuiet(m_egneTimer, *timer);
              });
    BindLeave(m_ferieVaerdi,
              [this]
              {
                  // The holiday mode found at load decides how the text is read, just as it
                  // decided the field's kind.
                  if (const auto vaerdi =
                          m_regler.ReformatBeloeb(m_loaded.ferieMode, Text(m_ferieVaerdi)))
                      SetTextQuiet(m_ferieVaerdi, *vaerdi);
              });
    // Only a number that fits reaches the statistics page (the field refuses the rest).
    BindLeave(m_pnummer, [this] {
        // The date is checked for validity before its year is used. A disposition date in 2007
        // copies nothing, one in 2008 does; an emptied field is not copied, so the statistics page
        // keeps its number.
        const auto& dispdato = m_tilstand.GetDispdato();
        if (IsLoaded() && Host() != nullptr && dispdato.IsValid() &&
            dispdato.GetYear() >= 2008 && !m_pnummer->IsEmpty())
            Host()->CopyPNummerToStatistik(Text(m_pnummer));
    });
}

// Without a host the hours count as zero.
double CeIndkomst::AtpTimer() const
{
    return Host() != nullptr ? Host()->GetAtpTimer() : 0.0;
}

// The user's own hours can be typed only if the page is editable, "Ingen forhold" is not ticked
// and "Angiv selv" is chosen. Disabling a field leaves its text in place, so going back to a
// choice brings the earlier figure into use again.
void CeIndkomst::EnableHours()
{
    const bool free = m_loaded.editable && !m_ingenForhold->GetValue();
    m_atpSomLoentimer->Enable(free);
    m_angivSelv->Enable(free);
    m_egneTimer->Enable(free && m_angivSelv->GetValue());
}

void CeIndkomst::LoadFromRecord(const CMedarbejderData& record,
                                const CMedarbejdereExtraData& extra, bool editable)
{
    // BeginLoad and EndLoad enclose the filling of the controls, so new steps that set values
    // belong between them. The date given here is the one the leave step of the production-unit
    // field looks at.
    m_tilstand.BeginLoad(record.dispdato);
    m_loaded = m_regler.Load(record, extra, editable, AtpTimer());
    const EIndkomstFelter& f = m_loaded;
    m_ingenForhold->SetValue(f.ingenForhold);
    m_ingenForhold->Enable(editable);
    m_atpSomLoentimer->SetValue(!f.angivSelv);
    m_angivSelv->SetValue(f.angivSelv);
    m_atpTimer->ChangeValue(U(f.atpTimer));
    m_egneTimer->ChangeValue(U(f.egneTimer));
    // Must follow the setting of m_loaded, the box and the radio buttons, as it reads all of them.
    EnableHours();
    m_barsel->SetValue(U(f.barselskode));
    m_barsel->Enable(editable);
    m_pnummer->ChangeValue(U(f.pnummer));
    m_pnummer->Enable(editable);
    m_arbejdssted->Show(f.arbejdsstedShown);
    m_arbejdssted->Enable(f.arbejdsstedShown && editable);
    if (f.arbejdsstedShown)
        m_arbejdssted->SetValue(f.arbejdssted);

    const bool ferie = f.ferieMode != 0;
    m_ferieGruppe->SetLabel(U(f.gruppe));
    m_ferieTekst1->SetLabel(U(f.tekst1));
    m_ferieTekst2->SetLabel(U(f.tekst2));
    m_ferieFelt->SetLabel(U(f.feltTekst));
    // Wrapping puts line breaks into the label, and SetLabel replaces them, so it has to be
    // repeated after each new text.
    m_ferieTekst1->Wrap(FromDIP(520));
    m_ferieTekst2->Wrap(FromDIP(520));
    // The field's kind is set before its value, so that the text goes into a field already
    // prepared for this holiday mode.
    m_ferieVaerdi->SetArt(CeIndkomstRegler::FerieArt(f.ferieMode));
    m_ferieVaerdi->ChangeValue(U(f.ferieVaerdi));
    for (wxWindow* control : std::initializer_list<wxWindow*>{
             m_ferieGruppe, m_ferieTekst1, m_ferieTekst2, m_ferieFelt, m_ferieVaerdi})
        control->Show(ferie);
    m_ferieVaerdi->Enable(ferie && editable);
    // Showing or hiding the holiday group and the workplace box changes the room needed.
    Layout();
    m_tilstand.EndLoad();
}

// Begins with a copy of m_loaded so that values without an input control, such as ferieMode and
// arbejdsstedShown, reach Save together with the typed ones.
EIndkomstFelter CeIndkomst::GetFelter() const
{
    EIndkomstFelter f = m_loaded;
    f.ingenForhold = m_ingenForhold->GetValue();
    f.angivSelv = m_angivSelv->GetValue();
    f.egneTimer = Text(m_egneTimer);
    f.barselskode = m_barsel->GetValue().utf8_string();
    f.pnummer = Text(m_pnummer);
    f.arbejdssted = m_arbejdssted->GetValue();
    f.ferieVaerdi = Text(m_ferieVaerdi);
    return f;
}

void CeIndkomst::SaveToRecord(CMedarbejderData& record, CMedarbejdereExtraData& extra)
{
    // The host's ATP hours are asked for again here, so the save uses the present figure and not
    // the one from loading.
    m_regler.Save(GetFelter(), record, extra, AtpTimer());
}

std::string CeIndkomst::GetPNummer() const
{
    return Text(m_pnummer);
}

void CeIndkomst::SetPNummer(const std::string& pnummer)
{
    // An unchanged number ends here, without marking the page as unsaved.
    if (pnummer == GetPNummer())
        return;
    // The text is set quietly below, so the page has to be marked as unsaved explicitly.
    m_tilstand.MarkUnsaved();
    SetTextQuiet(m_pnummer, pnummer);
}

void CeIndkomst::SetFerieVaerdi(double beloeb)
{
    CBeloebFormat format;
    // Sets only the text; the amount reaches the record when GetFelter reads the field back at the
    // next save.
    m_ferieVaerdi->ChangeValue(U(format.Format(beloeb)));
}

void CeIndkomst::OnSetActive()
{
    // The hours may have changed while another page was in front, so they are fetched each time
    // this one is shown.
    SetTextQuiet(m_atpTimer, m_regler.FormatTimer(AtpTimer()));
}

void CeIndkomst::LoadPage(const CMedarbejderData& record, const CMedarbejdereExtraData& extra,
                          const DataArkRedigering& redigering)
{
    LoadFromRecord(record, extra, redigering.e);
}

void CeIndkomst::SavePage(CMedarbejderData& record, CMedarbejdereExtraData& extra)
{
    SaveToRecord(record, extra);
}
