/*
 * Shows and edits the employee's account of extra holidays, driven by one table that ties each
 * control to a field of the record. Building, loading, reading and saving all loop over that
 * table, so a plain number is added by adding a row. Leaving an input tidies its text and, where
 * the table says so, works out the two new balances from what the fields show. These balances and
 * the checkbox are handled outside the table.
 */
#include "employees/ui/CFeriefridageDlg.h"

#include "data/ui/WxText.h"
#include "data/CMedarbejderData.h"
#include "data/ui/CFeltKontrol.h"
#include "data/ui/Ombrydning.h"

#include <wx/checkbox.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

namespace
{

// One row of the page. The member pointer lets the same loop move a value either way between a
// control and whichever record it is given.
struct Felt
{
    int id;
    const char* label;
    double CMedarbejderData::*member;
    /// Days, an amount or a percentage.
    CFeltArt art;
    /// The user edits it (else it only shows a value).
    bool input;
    /// Leaving it changes the new balances.
    bool saldo;
};

// Must stand above kFelter, since objects in one source file are initialised in the order they are
// written and the table copies this one.
const CFeltArt kDage = CFeltArt::Antal(-999999.99, 999999.99);

// The order here is the order on the page. The yearly number and the savings percentage are inputs
// that leave the new balances alone, so their last flag is false.
const Felt kFelter[] = {
    {CFeriefridageDlg::ID_PR_AAR, "Feriefridage pr. år. Tildeles ved nyt ferieår",
     &CMedarbejderData::feriefridagePrAar, kDage, true, false},
    {CFeriefridageDlg::ID_SALDO_DAGE, "Saldo (dage)", &CMedarbejderData::feriefridageSaldoDage,
     kDage, false, false},
    {CFeriefridageDlg::ID_SALDO_BELOEB, "Saldo (beløb)", &CMedarbejderData::feriefridageSaldoBeloeb,
     CFeltArt::Beloeb(), false, false},
    {CFeriefridageDlg::ID_OPSKRIV_DAGE, "Opskriv dage", &CMedarbejderData::feriefridageOpskrivDage,
     kDage, true, true},
    {CFeriefridageDlg::ID_OPSKRIV_BELOEB, "Opskriv beløb",
     &CMedarbejderData::feriefridageOpskrivBeloeb, CFeltArt::Beloeb(), true, true},
    {CFeriefridageDlg::ID_AFHOLD_DAGE, "Afhold dage", &CMedarbejderData::feriefridageAfholdDage,
     kDage, true, true},
    {CFeriefridageDlg::ID_AFHOLD_SATS, "Afhold, sats pr. dag",
     &CMedarbejderData::feriefridageAfholdSats, CFeltArt::Beloeb(), true, true},
    {CFeriefridageDlg::ID_UDBETAL_DAGE, "Udbetal ikke-afholdte dage",
     &CMedarbejderData::feriefridageUdbetalDage, kDage, true, true},
    {CFeriefridageDlg::ID_UDBETAL_SATS, "Udbetal dage, sats pr. dag",
     &CMedarbejderData::feriefridageUdbetalSats, CFeltArt::Beloeb(), true, true},
    {CFeriefridageDlg::ID_OPSPAR_PCT, "Opsparingsprocent", &CMedarbejderData::feriefridageOpsparPct,
     CFeltArt::Procent(), true, false},
};

} // namespace

CFeriefridageDlg::CFeriefridageDlg(wxWindow* parent, IDataSheetHost* host,
                                   const DataArkKontekst& kontekst)
    : CDataSheetPage(parent, host, kontekst)
{
    if (!kontekst.deferBuild)
        Build();
}

void CFeriefridageDlg::BuildControls()
{
    const auto border = wxSizerFlags().Border(wxALL, FromDIP(4));
    auto* top = new wxBoxSizer(wxVERTICAL);
    // Wraps the paragraph to a fixed width, so that a long text does not stretch the page.
    auto tekst = [&](const char* text) {
        auto* t = new wxStaticText(this, wxID_ANY, U(text));
        t->Wrap(FromDIP(560));
        top->Add(t, border);
    };
    tekst("I de fleste tilfælde benyttes kun venstre kolonne (dage), men for nogle timelønnede "
          "knyttes der et beløb til, som udbetales ved afholdelse af feriefridagene.");
    auto* grid = new wxFlexGridSizer(2, FromDIP(wxSize(8, 4)));
    auto add = [&](int id, const char* label, const CFeltArt& art, bool input)
    {
        grid->Add(new wxStaticText(this, wxID_ANY, U(label)), wxSizerFlags().CenterVertical());
        auto* edit = new CTekstFelt(this, id, art, wxEmptyString, wxDefaultPosition, wxDefaultSize,
                                    input ? 0 : wxTE_READONLY);
        grid->Add(edit);
        return edit;
    };
    for (const Felt& felt : kFelter)
    {
        wxTextCtrl* edit = add(felt.id, felt.label, felt.art, felt.input);
        // A read-only row needs no handlers, since the user cannot change it.
        if (!felt.input)
            continue;
        BindChange(edit);
        const bool saldo = felt.saldo;
        // The text is tidied before the balances are worked out, because ShowNySaldo reads the
        // fields and not the record. The handler copies the flag and the pointer, as it outlives
        // this loop.
        BindLeave(edit, [this, edit, saldo] {
            m_format.SetText(edit->GetValue().utf8_string());
            SetTextQuiet(edit, m_format.Reformat());
            if (saldo)
                ShowNySaldo();
        });
    }
    // These two are not in kFelter, so they are not read back or saved; they are results only.
    add(ID_NY_SALDO_DAGE, "Ny saldo (dage)", kDage, false);
    add(ID_NY_SALDO_BELOEB, "Ny saldo (beløb)", CFeltArt::Beloeb(), false);
    top->Add(grid, border);
    // Created without a label because Ombrudt takes the control itself to break the text.
    m_beregn = new wxCheckBox(this, ID_BEREGN, wxString());
    m_beregn->SetLabel(Ombrudt(
        *m_beregn,
        U("Beregn feriepenge, SH og FritValg af beløb, der udbetales ved afholdelse af "
          "feriefridage eller ved kompensation for ikke-afholdte feriefridage. Kun aktuelt hvis "
          "højre kolonne ovenfor benyttes."),
        FromDIP(560)));
    BindChange(m_beregn);
    top->Add(m_beregn, border);
    tekst("Opsparingsprocenten bruges kun i visse overenskomster, og kun for timelønnede. Den "
          "bruges til at beregne næste ferieårs feriefridagsbeløb. Procenten tages af "
          "feriepenge-grundlaget.");
    tekst("Nederst på lønafregningen, under Året til dato, vises hvor meget der er sparet op på "
          "feriefridags-kontoen. Dette bliver overført til 'Saldo (beløb)' ovenfor i den første "
          "lønperiode i det nye ferieår.");
    SetSizer(top);
}

wxTextCtrl* CFeriefridageDlg::Field(int id) const
{
    // The cast is unchecked, so the id must be that of a text field already built.
    return static_cast<wxTextCtrl*>(FindWindow(id));
}

// Reads the read-only balances too, since the new balances start from them. A text that gives no
// number is skipped, and the record keeps the value it came with.
void CFeriefridageDlg::ReadFields(CMedarbejderData& record) const
{
    for (const Felt& felt : kFelter)
        if (const auto tal = felt.art.Tal(Field(felt.id)->GetValue().utf8_string()))
            record.*felt.member = *tal;
}

void CFeriefridageDlg::LoadFromRecord(const CMedarbejderData& record, bool editable)
{
    m_tilstand.BeginLoad(record.dispdato);
    for (const Felt& felt : kFelter)
    {
        Field(felt.id)->ChangeValue(U(m_format.Format(record.*felt.member)));
        // Read-only rows are not touched, so they look the same whether or not the page may be
        // edited.
        if (felt.input)
            Field(felt.id)->Enable(editable);
    }
    m_beregn->SetValue(record.feriefridageBeregnFerieShFv);
    m_beregn->Enable(editable);
    // Has to come after the loop, as it computes from the texts just filled in, and before
    // EndLoad, so that its writes are still part of the load.
    ShowNySaldo();
    m_tilstand.EndLoad();
}

// Works on a temporary record, so the employee's record is not changed by looking at the result. A
// field that cannot be read counts with the value a new record has.
void CFeriefridageDlg::ShowNySaldo()
{
    CMedarbejderData konto;
    ReadFields(konto);
    SetTextQuiet(Field(ID_NY_SALDO_DAGE), m_format.Format(konto.GetFeriefridageNySaldoDage()));
    SetTextQuiet(Field(ID_NY_SALDO_BELOEB),
                 m_format.Format(konto.GetFeriefridageNySaldoBeloeb()));
}

void CFeriefridageDlg::SaveToRecord(CMedarbejderData& record)
{
    CMedarbejderData konto;
    ReadFields(konto);
    // Only inputs are copied. The old balances were read into konto as well, but what the page
    // shows of them is formatted text and must not replace the stored numbers.
    for (const Felt& felt : kFelter)
        if (felt.input)
            record.*felt.member = konto.*felt.member;
    // Saved separately, because the table can only point to numbers.
    record.feriefridageBeregnFerieShFv = m_beregn->GetValue();
}

// The extra record holds nothing for this page and is ignored, here and in SavePage.
void CFeriefridageDlg::LoadPage(const CMedarbejderData& record, const CMedarbejdereExtraData&,
                                const DataArkRedigering& redigering)
{
    LoadFromRecord(record, redigering.e);
}

void CFeriefridageDlg::SavePage(CMedarbejderData& record, CMedarbejdereExtraData&)
{
    SaveToRecord(record);
}
