/*
 * Shows and edits the pay figures of one period. LoadFromRecord lets m_regler turn the record into
 * a LoenFelter, keeps it in m_loaded and spreads it over the controls; GetFelter lays the
 * controls' values over a copy of it, and SaveToRecord hands that to m_regler for writing. The
 * controls must be created and bound before a load, as most are looked up by id. The flags
 * foer2010 and fra2012 in m_loaded decide which benefit fields are in use, and the handlers ask
 * them each time they run. The holiday supplement is a separate run that stores the page first and
 * then adds a line to the period.
 */
#include "employees/ui/CLoenDlg.h"

#include "data/Blik.h"
#include "data/CLoenDatabase.h"
#include "data/ui/WxText.h"
#include "data/CMedarbejderData.h"
#include "data/CMedarbejdereTabel.h"
#include "data/ui/CFeltKontrol.h"
#include "employees/CTillaegFradragData.h"
#include "employees/CTillaegFradragTabel.h"
#include "employees/ui/CFriTelefonDlg.h"
#include "data/Programfejl.h"
#include "employees/ui/FerieHandlinger.h"
#include "employees/ui/IDataSheetHost.h"
#include "data/CSettings.h"
#include "platform/MessageHook.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/radiobut.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

using R = CLoenRegler;

namespace
{

std::string Text(const wxTextCtrl* edit)
{
    return edit->GetValue().utf8_string();
}

/// The amount edits that are always there (the year decides about 1412, 1413 and 1046).
constexpr int kFasteBeloeb[] = {R::ID_FAST_LON, R::ID_ANTAL_TIMER, R::ID_TIME_SATS, R::ID_AKKORD,
                                R::ID_A_CONTO, R::ID_FRADRAG_A_CONTO, R::ID_B_INDKOMST,
                                R::ID_B_UDEN_AM, R::ID_SAERLIG, R::ID_KOSTLOGI, R::ID_BESTYR,
                                R::ID_KILOMETER, R::ID_REJSE, R::ID_JUBIGRAT, R::ID_FRATRAED,
                                R::ID_FRIBIL, R::ID_EUKM};

} // namespace

CLoenDlg::CLoenDlg(wxWindow* parent, IDataSheetHost* host, const DataArkKontekst& kontekst)
    : CDataSheetPage(parent, host, kontekst)
{
    // Without a database m_tabel stays empty, and LoadFromRecord then passes a null table to
    // m_regler.Load.
    if (kontekst.database != nullptr)
        m_tabel = std::make_unique<CMedarbejdereTabel>(kontekst.database);
    // Build is started here and not in the base constructor, where a virtual call would not reach
    // this class's overrides. With deferBuild set there are no controls yet, so the page must be
    // built before it is loaded or read.
    if (!kontekst.deferBuild)
        Build();
}

void CLoenDlg::BuildControls()
{
    // The order matters: BindHandlers finds the controls by id and would get null pointers for
    // controls not yet created.
    CreateControls();
    BindHandlers();
}

// Defined here because the header only forward-declares CMedarbejdereTabel, and the unique_ptr
// needs the complete type to delete it.
CLoenDlg::~CLoenDlg() = default;

wxTextCtrl* CLoenDlg::Edit(int id) const
{
    // The cast is unchecked and an unknown id gives null, so pass only ids of text fields that
    // CreateControls makes.
    return static_cast<wxTextCtrl*>(FindWindow(id));
}

void CLoenDlg::CreateControls()
{
    const auto border = wxSizerFlags().Border(wxALL, FromDIP(3));
    auto* top = new wxBoxSizer(wxVERTICAL);

    auto* pay = new wxFlexGridSizer(4, FromDIP(wxSize(8, 2)));
    // The grid fills cell by cell, four to a line. The spacers put the question above the checkbox
    // columns; a missing cell would shift everything after it.
    pay->AddSpacer(0);
    pay->AddSpacer(0);
    pay->Add(new wxStaticText(this, wxID_ANY, U("Beregn SH / feriepenge af beløbet ?")));
    pay->AddSpacer(0);
    // Adds one line of four cells. An shId of 0 means that the pay item has no checkboxes; ferieId
    // is then ignored and two spacers fill the line.
    auto payRow = [&](int editId, int shId, int ferieId) {
        pay->Add(new wxStaticText(this, wxID_ANY, U(R::Felt(editId).label)),
                 wxSizerFlags().CenterVertical());
        pay->Add(new CTekstFelt(this, editId, R::Felt(editId)));
        if (shId == 0)
        {
            pay->AddSpacer(0);
            pay->AddSpacer(0);
            return;
        }
        pay->Add(new wxCheckBox(this, shId, U("SH")));
        pay->Add(new wxCheckBox(this, ferieId, U("Fe&riepenge")));
    };
    payRow(R::ID_FAST_LON, R::ID_SH_FAST, R::ID_FERIE_FAST);
    payRow(R::ID_ANTAL_TIMER, 0, 0);
    payRow(R::ID_TIME_SATS, R::ID_SH_TIME, R::ID_FERIE_TIME);
    payRow(R::ID_AKKORD, R::ID_SH_AKKORD, R::ID_FERIE_AKKORD);
    top->Add(pay, border);

    auto* atp = new wxStaticBoxSizer(wxVERTICAL, this, U("ATP"));
    wxWindow* box = atp->GetStaticBox();
    auto* atpGrid = new wxFlexGridSizer(2, FromDIP(wxSize(8, 2)));
    // wxRB_GROUP starts the group, and the next radio button made joins it, so choosing one clears
    // the other.
    m_brugtimer = new wxRadioButton(box, ID_BRUGTIMER, U("Brug sammentalte ATP timer"),
                                    wxDefaultPosition, wxDefaultSize, wxRB_GROUP);
    m_atpSum = new CTekstFelt(box, ID_ATP_SUM, R::AtpTimerFelt());
    // Stays disabled: the field shows a computed sum, and GetFelter does not read it back.
    m_atpSum->Disable();
    m_angivTimer = new wxRadioButton(box, ID_ANGIV_TIMER,
                                     U("Angiv selv timer, ATP beregnes ud fra"));
    m_atpEgne = new CTekstFelt(box, ID_ATP_EGNE, R::AtpTimerFelt());
    atpGrid->Add(m_brugtimer);
    atpGrid->Add(m_atpSum);
    atpGrid->Add(m_angivTimer);
    atpGrid->Add(m_atpEgne);
    atpGrid->Add(new wxStaticText(box, wxID_ANY, U("ATP sats")));
    m_atpsats = new wxChoice(box, ID_ATPSATS);
    // The position in the list is the value kept as atpsats: "A (standard)" is 0 and "D" is 3.
    // Reordering the entries would change the meaning of stored choices.
    for (const char* sats : {"A (standard)", "B", "C", "D"})
        m_atpsats->Append(U(sats));
    atpGrid->Add(m_atpsats);
    atp->Add(atpGrid, border);
    m_atplivslang = new wxCheckBox(
        box, ID_ATPLIVSLANG, U("ATP Livslang Pension  (optjeningen stopper ved 65. år)"));
    atp->Add(m_atplivslang, border);
    top->Add(atp, border);

    auto* other = new wxFlexGridSizer(6, FromDIP(wxSize(8, 2)));
    // Adds three cells (label, field, and button or spacer), so two items share a line of the
    // six-column grid. The label is returned for callers that must hide it later.
    auto row = [&](int editId, int buttonId = 0) {
        auto* l = new wxStaticText(this, wxID_ANY, U(R::Felt(editId).label));
        other->Add(l, wxSizerFlags().CenterVertical());
        other->Add(new CTekstFelt(this, editId, R::Felt(editId)));
        if (buttonId != 0)
            other->Add(new wxButton(this, buttonId, "...", wxDefaultPosition, wxDefaultSize,
                                    wxBU_EXACTFIT));
        else
            other->AddSpacer(0);
        return l;
    };
    row(R::ID_A_CONTO);
    row(R::ID_FRADRAG_A_CONTO);
    row(R::ID_B_INDKOMST);
    row(R::ID_B_UDEN_AM);
    row(R::ID_SAERLIG);
    row(R::ID_BESTYR);
    row(R::ID_FRIBIL, ID_BEREGN_FRIBIL);
    row(R::ID_KOSTLOGI, ID_BEREGN_KOSTLOGI);
    m_sundhedLabel = row(R::ID_SUNDHED, ID_BEREGN_SUNDHED);
    m_sundhedLabel->SetId(ID_SUNDHED_LABEL);
    // The period choice sits under the label, not beside the amount: in one row the three
    // made the grid wider than the page at the main window's opening size.
    m_fritlfLabel = new wxStaticText(this, ID_FRITLF_LABEL, U("Værdi af fri telefon"));
    auto* fritlfTekst = new wxBoxSizer(wxVERTICAL);
    fritlfTekst->Add(m_fritlfLabel);
    other->Add(fritlfTekst, wxSizerFlags().CenterVertical());
    // The two benefit amounts share one cell because LoadFromRecord shows just one of them. With
    // the text column and the button this makes three cells, like the items added by row.
    auto* fritlf = new wxBoxSizer(wxHORIZONTAL);
    fritlf->Add(new CTekstFelt(this, R::ID_FRITLF, R::Felt(R::ID_FRITLF)));
    m_periodeType = new wxChoice(this, ID_PERIODETYPE);
    fritlfTekst->Add(m_periodeType, wxSizerFlags().Border(wxTOP, FromDIP(2)));
    fritlf->Add(new CTekstFelt(this, R::ID_MULTIMEDIE, R::Felt(R::ID_MULTIMEDIE)));
    other->Add(fritlf, wxSizerFlags().CenterVertical());
    other->Add(new wxButton(this, ID_BEREGN_FRITLF, "...", wxDefaultPosition, wxDefaultSize,
                            wxBU_EXACTFIT),
               wxSizerFlags().CenterVertical());
    row(R::ID_KILOMETER);
    row(R::ID_EUKM);
    row(R::ID_REJSE);
    row(R::ID_JUBIGRAT);
    row(R::ID_FRATRAED);
    top->Add(other, border);

    auto* tillaeg = new wxBoxSizer(wxHORIZONTAL);
    m_ferietillaeg = new wxButton(this, ID_FERIETILLAEG, U("Beregn ferietillæg..."));
    tillaeg->Add(m_ferietillaeg);
    tillaeg->Add(new wxStaticText(this, wxID_ANY,
                                  U("Benyt denne funktion når ferietillæg skal udbetales til "
                                    "funktionæren")),
                 wxSizerFlags().CenterVertical().Border(wxLEFT, FromDIP(8)));
    top->Add(tillaeg, border);
    // The buttons were made without keeping a pointer; these two are fetched because
    // LoadFromRecord shows or hides them.
    m_beregnSundhed = static_cast<wxButton*>(FindWindow(ID_BEREGN_SUNDHED));
    m_beregnFritlf = static_cast<wxButton*>(FindWindow(ID_BEREGN_FRITLF));
    SetSizer(top);
}

void CLoenDlg::BindHandlers()
{
    for (int id : kFasteBeloeb)
    {
        wxTextCtrl* edit = Edit(id);
        BindChange(edit);
        // The pointer and id are captured by value, since the handler runs long after the loop has
        // ended. Leaving the hours field also refreshes the ATP sum, which is computed from those
        // hours.
        BindLeave(edit, [this, edit, id] {
            CBeloebFormat format;
            format.SetText(Text(edit));
            SetTextQuiet(edit, format.Reformat());
            if (id == R::ID_ANTAL_TIMER)
                ShowSumAtpTimer();
        });
    }
    for (const auto& [id, member] : R::ValgFelter())
        BindChange(FindWindow(id));
    BindChange(m_atpEgne);
    BindChange(m_atpsats);
    BindChange(m_atplivslang);
    BindLeave(m_atpEgne, [this] {
        CBeloebFormat format;
        SetTextQuiet(m_atpEgne, format.FormatTrimDecimals(format.Parse(Text(m_atpEgne))));
    });

    // The year decides which of the benefit fields count as the user's edits.
    Edit(R::ID_FRITLF)->Bind(wxEVT_TEXT, [this](wxCommandEvent& event) {
        // m_loaded is read when the event fires, not when the handler is bound, so the same
        // binding serves whichever period is loaded later.
        if (m_loaded.foer2010)
            WarnAfterDispositionDate();
        event.Skip();
    });
    Edit(R::ID_MULTIMEDIE)->Bind(wxEVT_TEXT, [this](wxCommandEvent& event) {
        if (!m_loaded.foer2010)
            WarnAfterDispositionDate();
        event.Skip();
    });
    Edit(R::ID_SUNDHED)->Bind(wxEVT_TEXT, [this](wxCommandEvent& event) {
        if (m_loaded.fra2012)
            WarnAfterDispositionDate();
        event.Skip();
    });
    for (int id : {int(R::ID_FRITLF), int(R::ID_SUNDHED)})
    {
        wxTextCtrl* edit = Edit(id);
        BindLeave(edit, [this, edit, id] {
            // The amount is tidied only when the loaded period uses the field; otherwise its text
            // is left exactly as loaded.
            if ((id == R::ID_FRITLF && m_loaded.foer2010) ||
                (id == R::ID_SUNDHED && m_loaded.fra2012))
            {
                CBeloebFormat format;
                format.SetText(Text(edit));
                SetTextQuiet(edit, format.Reformat());
            }
        });
    }
    BindLeave(Edit(R::ID_MULTIMEDIE), [this] { OnMultimedieKillFocus(); });
    m_periodeType->Bind(wxEVT_CHOICE, [this](wxCommandEvent&) { OnPeriodeType(); });

    // Shared by both radio buttons. The user's own hours can be typed only when the page is
    // editable and that choice is marked; LoadFromRecord and ForeslaaTilLoenform keep the same
    // rule.
    auto hours = [this](wxCommandEvent&) {
        WarnAfterDispositionDate();
        m_atpEgne->Enable(m_loaded.editable && m_angivTimer->GetValue());
    };
    m_brugtimer->Bind(wxEVT_RADIOBUTTON, hours);
    m_angivTimer->Bind(wxEVT_RADIOBUTTON, hours);

    // The second number is the kind, from which OpenBenefitDialog computes its place in m_beregn,
    // so it must stay within 1 to 4.
    const std::pair<int, int> buttons[] = {{ID_BEREGN_FRITLF, 1},
                                           {ID_BEREGN_SUNDHED, 2},
                                           {ID_BEREGN_KOSTLOGI, 3},
                                           {ID_BEREGN_FRIBIL, 4}};
    // The kind is copied into a capture of its own: C++17 does not allow a structured binding to
    // be captured directly, and the handler outlives the array.
    for (const auto& [id, kind] : buttons)
        FindWindow(id)->Bind(wxEVT_BUTTON,
                             [this, kind = kind](wxCommandEvent&) { OpenBenefitDialog(kind); });
    m_ferietillaeg->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnFerietillaeg(); });
}

double CLoenDlg::LinjeAtpTimer() const
{
    // Calling an empty std::function would throw, so the lines count as 0 hours until a source is
    // set.
    return m_linjeAtpTimer ? m_linjeAtpTimer() : 0.0;
}

void CLoenDlg::ShowSumAtpTimer()
{
    SetTextQuiet(m_atpSum, m_regler.SumAtpTimer(Text(Edit(R::ID_ANTAL_TIMER)), LinjeAtpTimer()));
}

double CLoenDlg::GetAtpTimer()
{
    // The first argument is true when the summed hours apply. Both the hourly hours and the
    // hand-typed hours are passed, and the rules choose between them.
    return m_regler.GetAtpTimer(!m_angivTimer->GetValue(), Text(Edit(R::ID_ANTAL_TIMER)),
                                Text(m_atpEgne), LinjeAtpTimer());
}

void CLoenDlg::OnSetActive()
{
    // The hours of the lines may have changed while another page was in front, so the sum is
    // computed again.
    ShowSumAtpTimer();
}

void CLoenDlg::OnPeriodeType()
{
    if (m_loaded.foer2010)
        return;
    const int type = m_periodeType->GetSelection();
    // Entries 1 to 3 (Måned, 14 dage, Uge) have an amount to fill in. Entry 0, the irregular
    // period, and -1 for no selection leave the typed amount alone.
    if (type < 1 || type > 3)
        return;
    WarnAfterDispositionDate();
    SetTextQuiet(Edit(R::ID_MULTIMEDIE), m_regler.BandTekst(type));
}

void CLoenDlg::OnMultimedieKillFocus()
{
    if (m_loaded.foer2010)
        return;
    CBeloebFormat format;
    format.SetText(Text(Edit(R::ID_MULTIMEDIE)));
    const std::string text = format.Reformat();
    SetTextQuiet(Edit(R::ID_MULTIMEDIE), text);
    // The reverse of OnPeriodeType: the amount decides the period choice, looked up with the
    // reformatted text rather than the text as typed. SetSelection sends no choice event, so
    // OnPeriodeType does not run and overwrite the amount.
    m_periodeType->SetSelection(m_regler.PeriodeTypeForText(text));
}

void CLoenDlg::OpenBenefitDialog(int kind)
{
    // A read-only page can still open the dialog to look at the choices, but that does not count
    // as an edit.
    if (m_loaded.editable)
        WarnAfterDispositionDate();
    // Each kind owns four neighbouring flags of the 16: kind 1 starts at 0, kind 3 at 8, and kind
    // 4 uses 12 to 15. The dialog gets their addresses, so what it writes is in m_beregn at once
    // and GetFelter passes it on at the next save.
    const std::size_t first = static_cast<std::size_t>(kind - 1) * 4;
    CFriTelefonDlg dialog(m_loaded.editable, kind,
                          {&m_beregn[first], &m_beregn[first + 1], &m_beregn[first + 2],
                           &m_beregn[first + 3]},
                          this);
    dialog.ShowModal();
}

void CLoenDlg::OnFerietillaeg()
{
    WarnAfterDispositionDate();
    IDataSheetHost* host = Host();
    // The run takes the period as stored: edits that stay unstored (told) stop it.
    if (host != nullptr)
    {
        if (host->SaveCurrent() != lagring::Udfald::Gemt)
            return;
        // RefreshPages also hands over the CalcContext, so StoreFerietillaeg works from the state
        // just stored.
        host->RefreshPages();
    }
    const feriehandlinger::Handlinger& handlinger = feriehandlinger::Installed();
    // An empty answer ends the run without adding a line; the period saved above stays saved.
    const auto periode = data::Installeret(handlinger.periode, "feriehandlinger::periode")(this);
    if (!periode)
        return;
    const auto tillaeg = data::Installeret(handlinger.tillaeg, "feriehandlinger::tillaeg")(
        true, m_regler.GetSeNr(), m_regler.GetCprNr(), *periode, this,
        m_tilstand.Kontekst().database);
    // The test for an empty tillaeg must come first, as the call after it reads the amounts. When
    // the line is not stored, the run ends before the reload and the success message.
    if (!tillaeg
        || !StoreFerietillaeg(tillaeg->grundlag, tillaeg->pct, periode->fraMd, periode->fraAar,
                              periode->tilMd, periode->tilAar))
        return;

    // The view re-reads, stores and re-reads the employee without asking.
    CSettings* settings = m_tilstand.Kontekst().settings;
    // The user's own choice is remembered and put back after the reload. Setting it to true
    // instead would switch the question on for users who had turned it off.
    const bool spoerg = settings != nullptr && settings->bSpoergGem;
    if (settings != nullptr)
        settings->bSpoergGem = false;
    if (host != nullptr)
        host->ReloadAndStore();
    if (settings != nullptr)
        settings->bSpoergGem = spoerg;
    platform::ui::Message(
        "Der er oprettet et tillæg. Det kan findes og ændres under Tillæg og fradrag-fanebladet.");
}

bool CLoenDlg::StoreFerietillaeg(double grundlag, double pct, int fraMd, int fraAar, int tilMd,
                                 int tilAar)
{
    // The line is built from the scratch record when the context has one, otherwise from what the
    // controls hold now. The scratch record is copied, so the key fields filled in below do not
    // reach the owner's record.
    CMedarbejderData periode;
    if (m_context.scratch != nullptr)
        periode = *m_context.scratch;
    else
        SaveToRecord(periode);
    // A record without a CPR number cannot tie the line to an employee and period, so the four
    // identifying fields are taken from m_regler, which knows the period last loaded.
    if (periode.cpr_nr.empty())
    {
        periode.cpr_nr = m_regler.GetCprNr();
        periode.se_nr = m_regler.GetSeNr();
        periode.startdato = m_regler.GetStartdato();
        periode.slutdato = m_regler.GetSlutdato();
    }
    const CTillaegFradragData line =
        CLoenRegler::FerietillaegLinje(periode, grundlag, pct, fraMd, fraAar, tilMd, tilAar);
    CTillaegFradragTabel own(m_tilstand.Kontekst().database);
    // The context's table is preferred; own serves only when the context has none.
    CTillaegFradragTabel& tabel = m_context.tabel != nullptr ? *m_context.tabel : own;
    // m_blik was read when the period was shown, not now. That lets a change made by another
    // workstation in the meantime come out as Borte, and the line is then not stored.
    switch (CLoenRegler::GemFerietillaeg(m_tilstand.Kontekst().database, m_blik, tabel, line))
    {
    case Raekkeudfald::Gjort:
        return true;
    case Raekkeudfald::Borte:
        platform::ui::Warning("Lønperioden er ændret fra en anden arbejdsstation, efter at den "
                              "blev vist. Ferietillægget er ikke gemt.");
        return false;
    case Raekkeudfald::Fejlet:
        break;
    }
    return false;
}

void CLoenDlg::LoadFromRecord(const CMedarbejderData& record, bool editable)
{
    // BeginLoad and EndLoad enclose the whole filling. An early return added between them would
    // leave the load open.
    m_tilstand.BeginLoad(record.dispdato);
    // The look the period shown is stored under: taken as it is shown.
    if (CLoenDatabase* database = m_tilstand.Kontekst().database)
        m_blik = blik::Laes(database->GetDatabase());
    // m_loaded is replaced before the controls are filled, so a handler that runs during the
    // filling sees the new period's flags and not the previous one's.
    m_loaded = m_regler.Load(record, editable, LinjeAtpTimer(), m_tabel.get());
    const LoenFelter& f = m_loaded;
    for (const auto& [id, text] : f.beloeb)
    {
        // ChangeValue sends no text event, unlike SetValue on a text control, so showing a record
        // is not taken for typing.
        Edit(id)->ChangeValue(U(text));
        Edit(id)->Enable(editable);
    }
    for (const auto& [id, value] : f.valg)
    {
        auto* box = static_cast<wxCheckBox*>(FindWindow(id));
        box->SetValue(value);
        box->Enable(editable);
    }
    m_brugtimer->SetValue(f.brugtimer);
    m_angivTimer->SetValue(!f.brugtimer);
    m_brugtimer->Enable(editable);
    m_angivTimer->Enable(editable);
    m_atpEgne->ChangeValue(U(f.egneAtpTimer));
    m_atpEgne->Enable(editable && !f.brugtimer);
    m_atpSum->ChangeValue(U(f.sumAtpTimer));
    m_atpsats->SetSelection(f.atpsats);
    m_atpsats->Enable(editable);
    m_ferietillaeg->Enable(editable);

    m_fritlfLabel->SetLabel(U(f.fritlfLabel));
    // With foer2010 the page shows the typed telephone amount and the ATP Livslang box; without
    // it, the period choice, the multimedia amount and the calculation button. Hidden fields are
    // also disabled.
    Edit(R::ID_FRITLF)->Show(f.foer2010);
    Edit(R::ID_FRITLF)->Enable(f.foer2010 && editable);
    m_atplivslang->Show(f.foer2010);
    m_atplivslang->SetValue(f.atplivslang);
    m_atplivslang->Enable(f.foer2010 && editable);
    m_periodeType->Show(!f.foer2010);
    Edit(R::ID_MULTIMEDIE)->Show(!f.foer2010);
    m_beregnFritlf->Show(!f.foer2010);
    // The entries are added at each load, so the list is emptied first or they would pile up.
    // Their order gives the numbers OnPeriodeType tests, from 0 for "Intet/skæv periode" to 3 for
    // "Uge".
    m_periodeType->Clear();
    for (const char* type : {"Intet/skæv periode", "Måned", "14 dage", "Uge"})
        m_periodeType->Append(U(type));
    m_periodeType->SetSelection(f.periodeType);
    m_periodeType->Enable(!f.foer2010 && editable);
    Edit(R::ID_MULTIMEDIE)->Enable(!f.foer2010 && editable);
    // The health benefit's label, field and button follow fra2012 together, so no part is left
    // standing alone.
    m_sundhedLabel->Show(f.fra2012);
    Edit(R::ID_SUNDHED)->Show(f.fra2012);
    Edit(R::ID_SUNDHED)->Enable(f.fra2012 && editable);
    m_beregnSundhed->Show(f.fra2012);
    // The flags get a working copy because the benefit dialogs write to m_beregn directly.
    m_beregn = f.beregn;
    // Showing and hiding controls does not move the others, so the sizers must be run again.
    Layout();
    m_tilstand.EndLoad();
}

// Starts from what the controls hold now, so unsaved typing is kept, and lets m_regler adjust it.
// Only the two holiday-pay boxes, the ATP source and the own ATP hours are written back; other
// changes to f would be lost. A negative pay type or period type means nothing is chosen and
// changes nothing.
void CLoenDlg::ForeslaaTilLoenform(int afloenForm, int afloenPeriode)
{
    // Also before the first period, when the page is read-only: the record is stored with
    // the choices the pay type needs.
    if (afloenForm < 0 || afloenPeriode < 0)
        return;
    LoenFelter f = GetFelter();
    m_regler.ForeslaaValg(f, afloenForm, afloenPeriode);
    for (int id : {int(R::ID_FERIE_TIME), int(R::ID_FERIE_AKKORD)})
        static_cast<wxCheckBox*>(FindWindow(id))->SetValue(f.valg[id]);
    m_brugtimer->SetValue(f.brugtimer);
    m_angivTimer->SetValue(!f.brugtimer);
    m_atpEgne->ChangeValue(U(f.egneAtpTimer));
    m_atpEgne->Enable(m_loaded.editable && !f.brugtimer);
    WarnAfterDispositionDate();
}

LoenFelter CLoenDlg::GetFelter() const
{
    // Starting from the loaded values keeps what the page has no input for, such as the year
    // flags. The keys in beloeb and valg decide which controls are read, whether or not they are
    // visible.
    LoenFelter f = m_loaded;
    for (auto& [id, text] : f.beloeb)
        text = Text(Edit(id));
    for (auto& [id, value] : f.valg)
        value = static_cast<wxCheckBox*>(FindWindow(id))->GetValue();
    f.brugtimer = m_brugtimer->GetValue();
    f.egneAtpTimer = Text(m_atpEgne);
    f.atpsats = m_atpsats->GetSelection();
    f.atplivslang = m_atplivslang->GetValue();
    f.periodeType = m_periodeType->GetSelection();
    // Comes from m_beregn, as these flags have no controls on the page itself.
    f.beregn = m_beregn;
    return f;
}

void CLoenDlg::SaveToRecord(CMedarbejderData& record)
{
    // The hours of the lines are fetched at the moment of saving, so lines changed since the load
    // are counted.
    m_regler.Save(GetFelter(), record, LinjeAtpTimer());
}

// The page uses nothing from the extra record, which is why that parameter has no name; SavePage
// likewise leaves it untouched.
void CLoenDlg::LoadPage(const CMedarbejderData& record, const CMedarbejdereExtraData&,
                        const DataArkRedigering& redigering)
{
    LoadFromRecord(record, redigering.e);
}

void CLoenDlg::SavePage(CMedarbejderData& record, CMedarbejdereExtraData&)
{
    SaveToRecord(record);
}
