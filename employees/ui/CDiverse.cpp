/*
 * Builds the data sheet page for benefit days, SH amounts and two staff benefits, and moves its
 * values between the controls and the employee record. A load turns the record into display values
 * through m_regler and keeps them in m_loaded; a save reads the controls over a copy of m_loaded
 * and lets m_regler write the record. In between, Recalculate lends the page a scratch record and
 * a calculator, and Refresh pushes the SH choices into that record, computes and shows the
 * results. The controls must be built before a load or a save.
 */
#include "employees/ui/CDiverse.h"

#include "data/ui/CFeltKontrol.h"
#include "employees/ui/COverfoerFritvalgDlg.h"

#include "data/ui/WxText.h"
#include "data/CMedarbejderData.h"
#include "employees/ui/IDataSheetHost.h"
#include "data/MedarbejderServices.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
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

// Indexed by benefit row, 0 or 1, so the loops can reach a row's text and amount fields with the
// same index as m_typer.
constexpr int kTekst[2] = {CDiverse::ID_GODE1_TEKST, CDiverse::ID_GODE2_TEKST};
constexpr int kBeloeb[2] = {CDiverse::ID_GODE1_BELOEB, CDiverse::ID_GODE2_BELOEB};

} // namespace

CDiverse::CDiverse(wxWindow* parent, IDataSheetHost* host, const DataArkKontekst& kontekst)
    : CDataSheetPage(parent, host, kontekst)
{
    // Virtual calls made from here reach this class's BuildControls, which they would not from the
    // base constructor. With deferBuild set, the control pointers stay null until the page is
    // built later.
    if (!kontekst.deferBuild)
        Build();
}

void CDiverse::BuildControls()
{
    const auto border = wxSizerFlags().Border(wxALL, FromDIP(3));
    auto* top = new wxBoxSizer(wxVERTICAL);
    auto* grid = new wxFlexGridSizer(2, FromDIP(wxSize(8, 2)));
    const CFeltArt antal = CDiverseRegler::AntalArt();
    const CFeltArt beloeb = CDiverseRegler::BeloebArt();
    // Adds one label and field pair to the two-column grid and hands the field back, so that a
    // caller can restrict it further. The label is created before its field, which lets the &
    // mnemonic in the label move the focus to that field.
    auto row = [&](const char* label, int id, const CFeltArt& art, long style = 0)
    {
        grid->Add(new wxStaticText(this, wxID_ANY, U(label)), wxSizerFlags().CenterVertical());
        auto* edit =
            new CTekstFelt(this, id, art, wxEmptyString, wxDefaultPosition, wxDefaultSize, style);
        grid->Add(edit, wxSizerFlags().Expand());
        return edit;
    };
    top->Add(new wxStaticText(this, wxID_ANY, U("Arbejdsgiverbetalte dagpenge (G-dage):")),
             border);
    row("Antal &dagpengegodtgørelser i perioden", ID_PERIODE_ANTAL, antal);
    row("Antal da&gpengegodtgørelser til dato", ID_TIL_DATO, antal);
    row("Dagpenge i denne periode", ID_DAGPENGE, beloeb);
    // Fills the label cell of this row, so that the rates text lands in the column of the fields.
    grid->AddSpacer(0);
    m_satser = new wxStaticText(this, ID_SATSER, wxEmptyString);
    grid->Add(m_satser);
    row("Tekst p&å lønafregningen", ID_DAGPTXT, CFeltArt::Tekst())->SetMaxLength(50);
    row("S&ygedagpenge (opret Tillæg før skat. Afkryds sygedagpenge)", ID_SYGEDAGPENGE, beloeb,
        wxTE_READONLY);
    top->Add(grid, border);

    auto* sh = new wxStaticBoxSizer(wxVERTICAL, this, U("SH (søgnehelligdags betaling) "));
    auto* shGrid = new wxFlexGridSizer(2, FromDIP(wxSize(8, 2)));
    // The controls of the group are children of the static box and not of the page. Edit still
    // finds them, because FindWindow searches nested children too.
    wxWindow* box = sh->GetStaticBox();
    auto shRow = [&](const char* label, int id, long style = 0) {
        shGrid->Add(new wxStaticText(box, wxID_ANY, U(label)), wxSizerFlags().CenterVertical());
        auto* edit =
            new CTekstFelt(box, id, beloeb, wxEmptyString, wxDefaultPosition, wxDefaultSize, style);
        shGrid->Add(edit);
    };
    shRow("Optjent SH til dato", ID_SH_SALDO, wxTE_READONLY);
    shGrid->AddSpacer(0);
    m_overfoer = new wxButton(box, ID_OVERFOER, U("Overfør til pension..."));
    shGrid->Add(m_overfoer);
    shRow("&Optjent SH til beskatning og udbetaling", ID_SH_TIL_BESKAT);
    shRow("Optjent SH til beskatning og opsparing", ID_SH_TIL_OPSPARING);
    shRow("Tidligere beskattet SH", ID_SH_BESKAT_SALDO, wxTE_READONLY);
    shRow("T&idligere beskattet SH til udbetaling", ID_SH_BESKAT_UDBETALING);
    sh->Add(shGrid, border);
    m_sh2opsp = new wxCheckBox(box, ID_SH2OPSP,
                               U("Overfør altid 'Optjent SH til dato' til 'Optjent SH til "
                                 "beskatning og opsparing'"));
    sh->Add(m_sh2opsp, border);
    top->Add(sh, wxSizerFlags(border).Expand());

    auto* goder = new wxFlexGridSizer(3, FromDIP(wxSize(8, 2)));
    top->Add(new wxStaticText(this, wxID_ANY, U("Personalegoder (AM-bidragsfri B-indkomst)")),
             border);
    for (const char* head : {"Type", "Tekst på lønafregning", "Beløb"})
        goder->Add(new wxStaticText(this, wxID_ANY, U(head)));
    const int typer[2] = {ID_GODE1_TYPE, ID_GODE2_TYPE};
    // The entries are appended in the order of GodeListe, so a selection is an index into that
    // list. The handler copies i, since it runs long after the loop has ended.
    for (int i = 0; i < 2; ++i)
    {
        m_typer[i] = new wxChoice(this, typer[i]);
        for (const std::string& entry : CDiverseRegler::GodeListe())
            m_typer[i]->Append(U(entry));
        goder->Add(m_typer[i]);
        auto* tekst = new CTekstFelt(this, kTekst[i], CFeltArt::Tekst());
        tekst->SetMaxLength(100);
        goder->Add(tekst, wxSizerFlags().Expand());
        goder->Add(new CTekstFelt(this, kBeloeb[i], beloeb));
        m_typer[i]->Bind(wxEVT_CHOICE, [this, i](wxCommandEvent&) {
            WarnAfterDispositionDate();
            OnGodeType(i);
        });
    }
    top->Add(goder, border);
    SetSizer(top);

    // These are the text fields the user can type in. The two balances and the sickness benefit
    // are read-only and filled by the page, so they are left out.
    for (int id : {ID_TIL_DATO, ID_DAGPENGE, ID_DAGPTXT, ID_SH_TIL_BESKAT, ID_SH_TIL_OPSPARING,
                   ID_SH_BESKAT_UDBETALING, ID_GODE1_BELOEB, ID_GODE1_TEKST, ID_GODE2_BELOEB,
                   ID_GODE2_TEKST, ID_PERIODE_ANTAL})
        BindChange(Edit(id));
    auto lost = [this](int id, auto action) {
        BindLeave(Edit(id), action);
    };
    // A text that gives no count falls back to the number held, and ShowCounts puts that number
    // back in the field. The total moves along: with 3 days before the period and 2 in it the
    // total is 5, and changing 2 to 4 makes it 7. The amount is suggested last, as it needs the
    // new count.
    lost(ID_PERIODE_ANTAL,
         [this]
         {
             m_periodeAntal =
                 CDiverseRegler::Antal(Text(Edit(ID_PERIODE_ANTAL))).value_or(m_periodeAntal);
             ShowCounts();
             SetTextQuiet(Edit(ID_DAGPENGE),
                          m_regler.DagpengeForslag(m_periodeAntal, Text(Edit(ID_DAGPENGE)),
                                                   m_tilstand.GetDispdato()));
         });
    // A typed total is taken as a correction of the days before the period. With 3 before and 2 in
    // the period, typing 7 makes the days before 5 and leaves the period at 2.
    lost(ID_TIL_DATO,
         [this]
         {
             const int total = CDiverseRegler::Antal(Text(Edit(ID_TIL_DATO)))
                                   .value_or(m_foerAntal + m_periodeAntal);
             if (total != m_foerAntal + m_periodeAntal)
                 m_foerAntal = total - m_periodeAntal;
             ShowCounts();
         });
    for (int id : {ID_DAGPENGE, ID_GODE1_BELOEB, ID_GODE2_BELOEB})
        lost(id,
             [this, id]
             {
                 // When Reformat returns nothing, the typed text is left standing.
                 if (const auto tekst = m_regler.Reformat(Text(Edit(id))))
                     SetTextQuiet(Edit(id), *tekst);
             });
    // These three amounts feed the calculation, so leaving one of them runs it again.
    for (int id : {ID_SH_TIL_BESKAT, ID_SH_TIL_OPSPARING, ID_SH_BESKAT_UDBETALING})
        lost(id, [this] { Refresh(); });
    m_overfoer->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) {
        WarnAfterDispositionDate();
        OnOverfoer();
    });
    m_sh2opsp->Bind(wxEVT_CHECKBOX, [this](wxCommandEvent&) {
        WarnAfterDispositionDate();
        OnSh2Opsp();
    });
}

wxTextCtrl* CDiverse::Edit(int id) const
{
    // The cast is unchecked and FindWindow returns null for an unknown id, so the id must belong
    // to a text field that BuildControls has created.
    return static_cast<wxTextCtrl*>(FindWindow(id));
}

// Writes both count fields from the two integers, so that they agree whatever was typed. The total
// is not stored; it is the sum of the two.
void CDiverse::ShowCounts()
{
    SetTextQuiet(Edit(ID_PERIODE_ANTAL), std::to_string(m_periodeAntal));
    SetTextQuiet(Edit(ID_TIL_DATO), std::to_string(m_foerAntal + m_periodeAntal));
}

void CDiverse::SetFelter(const DiverseFelter& f)
{
    const bool editable = f.editable;
    // Both counts must be set before ShowCounts, which reads them and not f.
    m_periodeAntal = f.periodeAntal;
    m_foerAntal = f.foerAntal;
    ShowCounts();
    Edit(ID_PERIODE_ANTAL)->Enable(editable);
    Edit(ID_TIL_DATO)->Enable(editable);
    m_satser->SetLabel(U(f.satser));
    // ChangeValue sends no text event, so filling the fields does not look like typing.
    Edit(ID_DAGPENGE)->ChangeValue(U(f.dagpenge));
    Edit(ID_DAGPENGE)->Enable(editable);
    Edit(ID_DAGPTXT)->ChangeValue(U(f.dagptxt));
    Edit(ID_DAGPTXT)->Enable(editable);
    Edit(ID_SYGEDAGPENGE)->ChangeValue(U(f.sygedagpenge));
    Edit(ID_SH_SALDO)->ChangeValue(U(f.shSaldo));
    Edit(ID_SH_BESKAT_SALDO)->ChangeValue(U(f.shBeskatSaldo));
    Edit(ID_SH_TIL_BESKAT)->ChangeValue(U(f.shTilBeskat));
    Edit(ID_SH_TIL_OPSPARING)->ChangeValue(U(f.shTilOpsparing));
    Edit(ID_SH_BESKAT_UDBETALING)->ChangeValue(U(f.shBeskatTilUdbetaling));
    // While the box is ticked, these two amounts are not the user's to set, so they need both an
    // editable page and an unticked box.
    Edit(ID_SH_TIL_BESKAT)->Enable(editable && !f.sh2opsp);
    Edit(ID_SH_TIL_OPSPARING)->Enable(editable && !f.sh2opsp);
    Edit(ID_SH_BESKAT_UDBETALING)->Enable(editable);
    m_sh2opsp->SetValue(f.sh2opsp);
    m_sh2opsp->Enable(editable);
    // The button does not depend on editable, because OnOverfoer passes that flag on to the
    // dialog.
    m_overfoer->Enable(!f.sh2opsp);
    for (int i = 0; i < 2; ++i)
    {
        const GodeRaekke& raekke = f.goder[static_cast<std::size_t>(i)];
        m_typer[i]->SetSelection(raekke.index);
        m_typer[i]->Enable(editable);
        Edit(kTekst[i])->ChangeValue(U(raekke.text));
        Edit(kBeloeb[i])->ChangeValue(U(raekke.beloeb));
        // Entry 0 means that no benefit is chosen, and its text and amount are then locked.
        Edit(kTekst[i])->Enable(editable && raekke.index != 0);
        Edit(kBeloeb[i])->Enable(editable && raekke.index != 0);
    }
}

void CDiverse::LoadFromRecord(const CMedarbejderData& record, bool editable)
{
    m_tilstand.BeginLoad(record.dispdato);
    // Kept because GetFelter starts from these values and OnOverfoer needs the editable flag.
    m_loaded = m_regler.Load(record, editable);
    SetFelter(m_loaded);
    m_tilstand.EndLoad();
}

DiverseFelter CDiverse::GetFelter() const
{
    // Starting from the loaded values keeps those that are not read from a control below, such as
    // the rates text, the balances and the editable flag.
    DiverseFelter f = m_loaded;
    // A count that does not fit keeps the one shown last (it was refused where typed).
    f.periodeAntal = CDiverseRegler::Antal(Text(Edit(ID_PERIODE_ANTAL))).value_or(m_periodeAntal);
    // The field holds the total, so the period is taken off: a total of 7 with 2 in the period
    // gives 5 before it. The period count must therefore be read first.
    f.foerAntal =
        CDiverseRegler::Antal(Text(Edit(ID_TIL_DATO))).value_or(m_foerAntal + m_periodeAntal) -
        f.periodeAntal;
    f.dagpenge = Text(Edit(ID_DAGPENGE));
    f.dagptxt = Text(Edit(ID_DAGPTXT));
    f.shTilBeskat = Text(Edit(ID_SH_TIL_BESKAT));
    f.shTilOpsparing = Text(Edit(ID_SH_TIL_OPSPARING));
    f.shBeskatTilUdbetaling = Text(Edit(ID_SH_BESKAT_UDBETALING));
    f.sh2opsp = m_sh2opsp->GetValue();
    for (int i = 0; i < 2; ++i)
    {
        GodeRaekke& raekke = f.goder[static_cast<std::size_t>(i)];
        raekke.index = m_typer[i]->GetSelection();
        raekke.text = Text(Edit(kTekst[i]));
        raekke.beloeb = Text(Edit(kBeloeb[i]));
    }
    return f;
}

void CDiverse::SaveToRecord(CMedarbejderData& record)
{
    m_regler.Save(GetFelter(), record);
    // The SH-to-pension choice lives in the calculation record the transfer dialog edits.
    if (m_beregning != nullptr)
    {
        record.sh_til_pens_ordning = m_beregning->sh_til_pens_ordning;
        record.sh_til_pens_pct = m_beregning->sh_til_pens_pct;
        record.sh_saldo_til_pens_beloeb = m_beregning->sh_saldo_til_pens_beloeb;
    }
}

// The pointers are kept and used again by later edits, so the objects must live until another call
// replaces them. With a null record, Refresh does nothing.
void CDiverse::Recalculate(CMedarbejderData* record, data::services::ILoenBeregning* beregner,
                           const std::vector<CTillaegFradragData>* linjer)
{
    m_beregning = record;
    m_beregner = beregner;
    m_linjer = linjer;
    Refresh();
}

void CDiverse::Refresh()
{
    if (m_beregning == nullptr)
        return;
    // The flag is off while the fields are rewritten and is then put back as it was. Setting it to
    // true instead would make a page count as loaded after a refresh that came before its first
    // load.
    const bool loaded = m_tilstand.IsLoaded();
    m_tilstand.SetLoaded(false);
    DiverseFelter f = GetFelter();
    // The choices must be in the scratch record before Compute runs, and the results are taken
    // from it afterwards. With no calculator, the amounts already in the record are shown.
    m_regler.TakeShChoices(f, *m_beregning);
    // What could not be read has been told; the page shows what was computed from the rest.
    if (m_beregner != nullptr)
        static_cast<void>(m_beregner->Compute(*m_beregning, m_linjer, nullptr));
    m_regler.ShowComputed(*m_beregning, f);
    // Only the SH amounts and the sickness benefit are written back; the counts and the benefit
    // rows stay as typed.
    Edit(ID_SH_SALDO)->ChangeValue(U(f.shSaldo));
    Edit(ID_SH_BESKAT_SALDO)->ChangeValue(U(f.shBeskatSaldo));
    Edit(ID_SH_TIL_BESKAT)->ChangeValue(U(f.shTilBeskat));
    Edit(ID_SH_TIL_OPSPARING)->ChangeValue(U(f.shTilOpsparing));
    Edit(ID_SH_BESKAT_UDBETALING)->ChangeValue(U(f.shBeskatTilUdbetaling));
    Edit(ID_SYGEDAGPENGE)->ChangeValue(U(f.sygedagpenge));
    m_tilstand.SetLoaded(loaded);
}

void CDiverse::OnOverfoer()
{
    if (m_beregning == nullptr)
        return;
    // The dialog works on the scratch record, so a choice made there reaches the employee record
    // first when SaveToRecord copies it. The pages are refreshed only after OK.
    COverfoerFritvalgDlg dialog(*m_beregning, false, m_loaded.editable, this);
    if (dialog.ShowModal() == wxID_OK && IsLoaded() && Host() != nullptr)
        Host()->RefreshPages();
}

void CDiverse::OnSh2Opsp()
{
    // The result decides whether the amounts are computed again, so a false leaves the scratch
    // record as it is.
    if (ApplyAlwaysToSavings(m_sh2opsp->GetValue(), Edit(ID_SH_TIL_BESKAT),
                             Edit(ID_SH_TIL_OPSPARING), Edit(ID_SH_BESKAT_UDBETALING),
                             m_overfoer))
        Refresh();
}

// Choosing a type replaces the text with the standard one but keeps an amount already there:
// 250,00 survives a change from type 1 to type 2. Going back to entry 0 clears the amount, so the
// next type chosen starts at 0,00.
void CDiverse::OnGodeType(int row)
{
    const int index = m_typer[row]->GetSelection();
    // No selection at all is -1 and is treated like entry 0.
    const bool valgt = index > 0;
    Edit(kTekst[row])->Enable(valgt);
    Edit(kBeloeb[row])->Enable(valgt);
    if (!valgt)
    {
        SetTextQuiet(Edit(kBeloeb[row]), "");
        return;
    }
    SetTextQuiet(Edit(kTekst[row]), CDiverseRegler::GodeStandardTekst(index));
    if (Edit(kBeloeb[row])->IsEmpty())
        SetTextQuiet(Edit(kBeloeb[row]), "0,00");
}

void CDiverse::OnSetActive()
{
    if (Host() != nullptr)
        Host()->RefreshPages();
}

// The page has no values in the extra record, so that parameter is ignored here and in SavePage.
void CDiverse::LoadPage(const CMedarbejderData& record, const CMedarbejdereExtraData&,
                        const DataArkRedigering& redigering)
{
    LoadFromRecord(record, redigering.e);
}

void CDiverse::SavePage(CMedarbejderData& record, CMedarbejdereExtraData&)
{
    SaveToRecord(record);
}
