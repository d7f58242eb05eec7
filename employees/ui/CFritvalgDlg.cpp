/*
 * Edits an employee's free-choice savings and keeps the computed balances on the page in step with
 * what is typed. LoadFromRecord fills the controls, GetFelter reads them back, and SaveToRecord
 * stores them through m_regler. Recalculate hands over a separate calculation record, which
 * RefreshBalances computes on and the transfer dialog edits directly. Changes to the percentage,
 * hours or rate go to the host, while the amounts to tax, save or pay out are recomputed here. The
 * controls must be built before any of these methods is called.
 */
#include "employees/ui/CFritvalgDlg.h"

#include "data/CSettings.h"
#include "data/ui/WxText.h"
#include "data/CMedarbejderData.h"
#include "data/ui/CFeltKontrol.h"
#include "employees/ui/IDataSheetHost.h"
#include "data/MedarbejderServices.h"
#include "employees/ui/COverfoerFritvalgDlg.h"

#include <wx/button.h>
#include <wx/checkbox.h>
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

CFritvalgDlg::CFritvalgDlg(wxWindow* parent, IDataSheetHost* host,
                           const DataArkKontekst& kontekst)
    : CDataSheetPage(parent, host, kontekst), m_settings(kontekst.settings)
{
    // The override of BuildControls can be reached from this constructor body but not yet from the
    // base class constructor. With deferBuild set, Build must be called later, before the page is
    // loaded.
    if (!kontekst.deferBuild)
        Build();
}

void CFritvalgDlg::BuildControls()
{
    const auto border = wxSizerFlags().Border(wxALL, FromDIP(3));
    auto* top = new wxBoxSizer(wxVERTICAL);
    // The savings percentage, the hours and the amounts.
    const auto art = [](int id)
    {
        // An id not named here becomes an amount field, so a new percentage, count or text row
        // must be added to this choice.
        return id == ID_PCT          ? CFeltArt::Procent()
               : id == ID_TIMER      ? CFeltArt::Antal(-999999.99, 999999.99)
               : id == ID_KONSEKVENS ? CFeltArt::Tekst()
                                     : CFeltArt::Beloeb();
    };
    auto addRow = [&](wxWindow* box, wxFlexGridSizer* grid, const char* label, int id,
                      long style = 0) {
        grid->Add(new wxStaticText(box, wxID_ANY, U(label)), wxSizerFlags().CenterVertical());
        auto* edit = new CTekstFelt(box, id, art(id), wxEmptyString, wxDefaultPosition,
                                    wxDefaultSize, style);
        grid->Add(edit, wxSizerFlags().Expand());
        return edit;
    };

    auto* optjening = new wxStaticBoxSizer(wxVERTICAL, this, U("Optjening"));
    wxWindow* box = optjening->GetStaticBox();
    auto* grid = new wxFlexGridSizer(2, FromDIP(wxSize(8, 2)));
    addRow(box, grid,
           "Opsparingsprocent (%). Procent af ferieberettiget løn, der udgør optjeningen",
           ID_PCT);
    optjening->Add(grid, border);
    auto* timeTekst = new wxStaticText(box, wxID_ANY,
                                       U("Nogle overenskomster giver opsparing på "
                                         "fritvalgskontoen ud fra antal præsterede arbejdstimer. "
                                         "I så fald kan de næste to linier benyttes:"));
    timeTekst->Wrap(FromDIP(560));
    optjening->Add(timeTekst, border);
    grid = new wxFlexGridSizer(2, FromDIP(wxSize(8, 2)));
    addRow(box, grid, "Præsterede arbejdstimer", ID_TIMER);
    grid->AddSpacer(0);
    m_atpTimer = new wxCheckBox(box, ID_ATPTIMER,
                                U("Overfør ATP-timer som præsterede arbejdstimer"));
    grid->Add(m_atpTimer);
    addRow(box, grid, "Sats pr. arbejdstime", ID_SATS);
    optjening->Add(grid, border);
    top->Add(optjening, wxSizerFlags(border).Expand());

    auto* pension = new wxStaticBoxSizer(wxVERTICAL, this, U("Pensionsberegning"));
    box = pension->GetStaticBox();
    // wxRB_GROUP starts the pair; m_egne is created next without it and so excludes m_generelt.
    m_generelt = new wxRadioButton(
        box, ID_GENERELT,
        U("Benyt generelle indstillinger for pensionsberegning af fritvalgsoptjening"),
        wxDefaultPosition, wxDefaultSize, wxRB_GROUP);
    pension->Add(m_generelt, border);
    auto* egne = new wxBoxSizer(wxHORIZONTAL);
    m_egne = new wxRadioButton(box, ID_EGNE, U("Individuel indstilling:"));
    egne->Add(m_egne, wxSizerFlags().CenterVertical());
    m_beregnPens = new wxCheckBox(box, ID_BEREGN_PENS,
                                  U("beregn pension af fritvalgsoptjening"));
    egne->Add(m_beregnPens, wxSizerFlags().CenterVertical().Border(wxLEFT, FromDIP(8)));
    pension->Add(egne, border);
    grid = new wxFlexGridSizer(2, FromDIP(wxSize(8, 2)));
    addRow(box, grid, "Konsekvens af ovenstående indstillinger", ID_KONSEKVENS, wxTE_READONLY)
        ->SetMinSize(FromDIP(wxSize(360, -1)));
    pension->Add(grid, border);
    top->Add(pension, wxSizerFlags(border).Expand());

    grid = new wxFlexGridSizer(2, FromDIP(wxSize(8, 2)));
    addRow(this, grid, "Fritvalgskontoen (ubeskattet)", ID_SALDO, wxTE_READONLY);
    grid->AddSpacer(0);
    m_overfoer = new wxButton(this, ID_OVERFOER, U("Overfør til pension..."));
    grid->Add(m_overfoer);
    addRow(this, grid, "Beskat og udbetal fra fritvalgskontoen", ID_TIL_BESKAT);
    addRow(this, grid, "Beskat og opspar fra fritvalgskontoen", ID_TIL_OPSPARING);
    addRow(this, grid, "Beskattet fritvalgsoptjening", ID_BESKAT_SALDO, wxTE_READONLY);
    addRow(this, grid, "Beskattet fritvalgsoptjening til udbetaling", ID_BESKAT_UDBETALING);
    top->Add(grid, border);
    m_fv2opsp = new wxCheckBox(this, ID_FV2OPSP,
                               U("Overfør altid 'Fritvalgskontoen (ubeskattet)' til 'Beskat og "
                                 "opspar fra fritvalgskontoen'"));
    top->Add(m_fv2opsp, border);
    SetSizer(top);

    // Only fields the user can type in are bound; the balances and the consequence text are
    // read-only.
    for (int id : {ID_TIL_BESKAT, ID_TIL_OPSPARING, ID_BESKAT_UDBETALING, ID_PCT, ID_TIMER,
                   ID_SATS})
        BindChange(Edit(id));
    auto lost = [this](int id, auto action) { BindLeave(Edit(id), action); };
    // The id is captured by value, since the action runs long after the loop variable is gone.
    for (int id : {ID_PCT, ID_TIMER, ID_SATS})
        lost(id, [this, id] {
            // The text is reformatted before the host refreshes, because GetFelter reads the
            // field's text as it stands.
            SetTextQuiet(Edit(id), m_regler.Reformat(Text(Edit(id))));
            if (IsLoaded() && Host() != nullptr)
                Host()->RefreshPages();
        });
    // These amounts affect only this page's balances, so they are recomputed here without asking
    // the host to refresh.
    for (int id : {ID_TIL_BESKAT, ID_TIL_OPSPARING, ID_BESKAT_UDBETALING})
        lost(id, [this] { RefreshBalances(); });
    m_atpTimer->Bind(wxEVT_CHECKBOX, [this](wxCommandEvent&) {
        WarnAfterDispositionDate();
        // Hours taken from ATP are not typed by hand, so the field is open only while the box is
        // unticked.
        Edit(ID_TIMER)->Enable(!m_atpTimer->GetValue());
        if (IsLoaded() && Host() != nullptr)
            Host()->RefreshPages();
    });
    m_generelt->Bind(wxEVT_RADIOBUTTON, [this](wxCommandEvent&) {
        WarnAfterDispositionDate();
        ShowKonsekvens();
        m_beregnPens->Disable();
    });
    // Shared by the radio button and the pension box: both leave the individual setting chosen, so
    // the box stays enabled and the consequence text is renewed.
    auto egneValgt = [this](wxCommandEvent&) {
        WarnAfterDispositionDate();
        ShowKonsekvens();
        m_beregnPens->Enable();
    };
    m_egne->Bind(wxEVT_RADIOBUTTON, egneValgt);
    m_beregnPens->Bind(wxEVT_CHECKBOX, egneValgt);
    m_fv2opsp->Bind(wxEVT_CHECKBOX, [this](wxCommandEvent&) {
        WarnAfterDispositionDate();
        OnFv2Opsp();
    });
    m_overfoer->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) {
        WarnAfterDispositionDate();
        OnOverfoer();
    });
}

// FindWindow searches nested children too, so fields inside the static boxes are found. The cast
// holds only for ids made by addRow, and the callers do not test for null, so the controls must
// exist.
wxTextCtrl* CFritvalgDlg::Edit(int id) const
{
    return static_cast<wxTextCtrl*>(FindWindow(id));
}

// Without settings the general choice counts as no pension of the accrual.
bool CFritvalgDlg::Generelt() const
{
    return m_settings != nullptr && m_settings->bPensAfFritvalg;
}

// The text depends on three inputs: individual or general setting, the pension box and the
// company-wide choice. It must be renewed whenever one of the first two changes.
void CFritvalgDlg::ShowKonsekvens()
{
    SetTextQuiet(Edit(ID_KONSEKVENS),
                 CFritvalgRegler::KonsekvensTekst(m_egne->GetValue(), m_beregnPens->GetValue(),
                                                  Generelt()));
}

// Fills the controls between BeginLoad and EndLoad, so that filling can be told apart from the
// user's own changes. ChangeValue is used because, unlike SetValue on a text control, it sends no
// text event.
void CFritvalgDlg::LoadFromRecord(const CMedarbejderData& record, bool editable)
{
    m_tilstand.BeginLoad(record.dispdato);
    // m_loaded is kept because GetFelter starts from it and OnOverfoer takes the editable state
    // from it.
    const FritvalgFelter f = m_loaded = m_regler.Load(record, editable, Generelt());
    Edit(ID_PCT)->ChangeValue(U(f.pct));
    Edit(ID_SATS)->ChangeValue(U(f.sats));
    Edit(ID_TIMER)->ChangeValue(U(f.timer));
    Edit(ID_BESKAT_UDBETALING)->ChangeValue(U(f.beskatTilUdbetaling));
    for (int id : {ID_PCT, ID_SATS, ID_BESKAT_UDBETALING})
        Edit(id)->Enable(editable);
    m_atpTimer->SetValue(f.atpTimer);
    m_atpTimer->Enable(editable);
    m_fv2opsp->SetValue(f.fv2opsp);
    m_fv2opsp->Enable(editable);
    // The hours are left out of the loop above because they depend on two conditions: an editable
    // record with ATP hours ticked still gets a closed field.
    Edit(ID_TIMER)->Enable(editable && !f.atpTimer);

    Edit(ID_KONSEKVENS)->ChangeValue(U(f.konsekvens));
    m_generelt->SetValue(!f.egneSettings);
    m_egne->SetValue(f.egneSettings);
    m_generelt->Enable(editable);
    m_egne->Enable(editable);
    m_beregnPens->SetValue(f.beregnPens);
    // The pension box belongs to the individual setting and stays closed under the general one,
    // even in an editable record.
    m_beregnPens->Enable(editable && f.egneSettings);

    Edit(ID_SALDO)->ChangeValue(U(f.saldo));
    Edit(ID_BESKAT_SALDO)->ChangeValue(U(f.beskatSaldo));
    Edit(ID_TIL_BESKAT)->ChangeValue(U(f.tilBeskat));
    Edit(ID_TIL_OPSPARING)->ChangeValue(U(f.tilOpsparing));
    // When everything always goes to savings, neither split amount may be typed.
    Edit(ID_TIL_BESKAT)->Enable(editable && !f.fv2opsp);
    Edit(ID_TIL_OPSPARING)->Enable(editable && !f.fv2opsp);
    // Also when read-only: the transfer dialog then shows its values without editing.
    m_overfoer->Enable(!f.fv2opsp);
    m_tilstand.EndLoad();
}

// Starts from the loaded fields and overwrites those the user can change. Balances and the
// consequence text therefore keep their loaded values here, not what the page shows after a
// computation.
FritvalgFelter CFritvalgDlg::GetFelter() const
{
    FritvalgFelter f = m_loaded;
    f.pct = Text(Edit(ID_PCT));
    f.timer = Text(Edit(ID_TIMER));
    f.sats = Text(Edit(ID_SATS));
    f.atpTimer = m_atpTimer->GetValue();
    f.egneSettings = m_egne->GetValue();
    f.beregnPens = m_beregnPens->GetValue();
    f.tilBeskat = Text(Edit(ID_TIL_BESKAT));
    f.tilOpsparing = Text(Edit(ID_TIL_OPSPARING));
    f.beskatTilUdbetaling = Text(Edit(ID_BESKAT_UDBETALING));
    f.fv2opsp = m_fv2opsp->GetValue();
    return f;
}

void CFritvalgDlg::SaveToRecord(CMedarbejderData& record)
{
    // Stored from the controls, so edits not yet followed by a recalculation are included.
    m_regler.Save(GetFelter(), record);
    // The transfer-to-pension choice lives in the calculation record the dialog edits.
    if (m_beregning != nullptr && m_beregning != &record)
        CFritvalgRegler::CopyTransfer(*m_beregning, record);
}

// Keeps the three pointers without owning them; they must stay valid until the next call replaces
// them. A null record turns off both RefreshBalances and the transfer dialog.
void CFritvalgDlg::Recalculate(CMedarbejderData* record, data::services::ILoenBeregning* beregner,
                               const std::vector<CTillaegFradragData>* linjer)
{
    m_beregning = record;
    m_beregner = beregner;
    m_linjer = linjer;
    RefreshBalances();
}

// Order matters: the choices on screen go to the calculation record first, then the calculator
// runs on it, and only then are the results shown. Without a calculator the amounts already in the
// record are shown.
void CFritvalgDlg::RefreshBalances()
{
    if (m_beregning == nullptr)
        return;
    // Marked as not loaded while the program itself writes the fields, and as loaded again once
    // all are written.
    m_tilstand.SetLoaded(false);
    FritvalgFelter f = GetFelter();
    m_regler.TakeChoices(f, *m_beregning);
    // What could not be read has been told; the page shows what was computed from the rest.
    if (m_beregner != nullptr)
        static_cast<void>(m_beregner->Compute(*m_beregning, m_linjer, nullptr));
    m_regler.ShowComputed(*m_beregning, f);
    Edit(ID_SALDO)->ChangeValue(U(f.saldo));
    Edit(ID_BESKAT_SALDO)->ChangeValue(U(f.beskatSaldo));
    Edit(ID_TIL_BESKAT)->ChangeValue(U(f.tilBeskat));
    Edit(ID_TIL_OPSPARING)->ChangeValue(U(f.tilOpsparing));
    Edit(ID_BESKAT_UDBETALING)->ChangeValue(U(f.beskatTilUdbetaling));
    // With ATP hours ticked the field follows the record just computed; otherwise the typed hours
    // are left alone.
    if (m_atpTimer->GetValue())
        Edit(ID_TIMER)->ChangeValue(U(m_regler.Format(m_beregning->atp_aud_timer)));
    m_tilstand.SetLoaded(true);
}

void CFritvalgDlg::OnFv2Opsp()
{
    // Recomputes only when the helper returns true; it is given the three amount fields and the
    // transfer button to adjust to the box.
    if (ApplyAlwaysToSavings(m_fv2opsp->GetValue(), Edit(ID_TIL_BESKAT), Edit(ID_TIL_OPSPARING),
                             Edit(ID_BESKAT_UDBETALING), m_overfoer))
        RefreshBalances();
}

void CFritvalgDlg::OnOverfoer()
{
    if (m_beregning == nullptr)
        return;
    // The dialog works on the calculation record itself; SaveToRecord later copies the transfer to
    // the employee's record.
    COverfoerFritvalgDlg dialog(*m_beregning, true, m_loaded.editable, this);
    if (dialog.ShowModal() == wxID_OK && IsLoaded() && Host() != nullptr)
        Host()->RefreshPages();
}

void CFritvalgDlg::OnSetActive()
{
    m_tilstand.SetLoaded(false);
    // The hours must be in the field before the host refreshes, since GetFelter reads them from
    // there.
    if (m_atpTimer->GetValue() && Host() != nullptr)
        SetTextQuiet(Edit(ID_TIMER), m_regler.FormatTimer(Host()->GetAtpTimer()));
    m_tilstand.SetLoaded(true);
    if (Host() != nullptr)
        Host()->RefreshPages();
}

// Only the editing flag e is used from redigering; the extra data plays no part on this page.
void CFritvalgDlg::LoadPage(const CMedarbejderData& record, const CMedarbejdereExtraData&,
                            const DataArkRedigering& redigering)
{
    LoadFromRecord(record, redigering.e);
}

void CFritvalgDlg::SavePage(CMedarbejderData& record, CMedarbejdereExtraData&)
{
    SaveToRecord(record);
}
