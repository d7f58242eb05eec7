/*
 * Moves the free-choice account between the employee record and the page's fields. Load formats
 * the record's members and Save parses them back. ShowComputed refreshes just the balances and
 * amounts, so it can run on a calculated record without disturbing the accrual fields. TakeChoices
 * puts the three amounts and fv2opsp into a record, with negatives cut to 0; Save hands the same
 * texts to ParseInto without that cut.
 */
#include "employees/CFritvalgRegler.h"

#include "data/CMedarbejderData.h"

std::string CFritvalgRegler::KonsekvensTekst(bool egneSettings, bool beregnPens, bool generelt)
{
    // beregnPens has no effect while egneSettings is off: a ticked box with generelt false still
    // gives the "IKKE" text.
    const bool beregnes = egneSettings ? beregnPens : generelt;
    return beregnes ? "Der beregnes pension af optjening på fritvalgslønkonto"
                    : "Der beregnes IKKE pension af optjening på fritvalgslønkonto";
}

std::string CFritvalgRegler::Reformat(const std::string& text)
{
    m_format.SetText(text);
    return m_format.Reformat();
}

FritvalgFelter CFritvalgRegler::Load(const CMedarbejderData& r, bool editable, bool generelt)
{
    FritvalgFelter f;
    f.editable = editable;
    f.pct = m_format.Format(r.fritvalg_pct);
    f.timer = m_format.Format(r.fritvalg_timer);
    f.sats = m_format.Format(r.fritvalg_sats);
    f.atpTimer = r.fritvalg_atptimer;
    f.egneSettings = r.fritvalg_pens_egne_settings;
    f.beregnPens = r.fritvalg_beregn_pens;
    // The general setting has no field of its own in FritvalgFelter, so a new text needs it passed
    // in again.
    f.konsekvens = KonsekvensTekst(f.egneSettings, f.beregnPens, generelt);
    f.fv2opsp = r.fv2opsp;
    ShowComputed(r, f);
    return f;
}

void CFritvalgRegler::ShowComputed(const CMedarbejderData& r, FritvalgFelter& f)
{
    // The balances are the record's computed members (row reader and calculation).
    f.saldo = m_format.Format(r.fv_til_dato);
    f.beskatSaldo = m_format.Format(r.fv_beskat_til_dato);
    f.tilBeskat = m_format.Format(r.fv_ubeskat_til_beskat);
    f.tilOpsparing = m_format.Format(r.fv_til_beskat);
    f.beskatTilUdbetaling = m_format.Format(r.fv_beskat_til_udbetaling);
}

void CFritvalgRegler::TakeChoices(const FritvalgFelter& f, CMedarbejderData& r)
{
    auto positive = [&](const std::string& text) {
        const double x = m_format.Parse(text);
        return x < 0.0 ? 0.0 : x;
    };
    r.fv_ubeskat_til_beskat = positive(f.tilBeskat);
    r.fv_til_beskat = positive(f.tilOpsparing);
    r.fv_beskat_til_udbetaling = positive(f.beskatTilUdbetaling);
    r.fv2opsp = f.fv2opsp;
}

void CFritvalgRegler::Save(const FritvalgFelter& f, CMedarbejderData& r)
{
    m_format.ParseInto(f.pct, r.fritvalg_pct);
    r.fritvalg_atptimer = f.atpTimer;
    // With the ATP choice on, f.timer is not read. The hours come from the record itself, so
    // atp_aud_timer must be up to date before Save runs.
    if (f.atpTimer)
        r.fritvalg_timer = r.atp_aud_timer;
    else
        m_format.ParseInto(f.timer, r.fritvalg_timer);
    m_format.ParseInto(f.sats, r.fritvalg_sats);
    r.fritvalg_pens_egne_settings = f.egneSettings;
    r.fritvalg_beregn_pens = f.beregnPens;
    m_format.ParseInto(f.tilBeskat, r.fv_ubeskat_til_beskat);
    r.fv2opsp = f.fv2opsp;
    m_format.ParseInto(f.tilOpsparing, r.fv_til_beskat);
    m_format.ParseInto(f.beskatTilUdbetaling, r.fv_beskat_til_udbetaling);
}

// Save and TakeChoices leave these three members alone, so the transfer choice has to be carried
// over separately.
void CFritvalgRegler::CopyTransfer(const CMedarbejderData& from, CMedarbejderData& to)
{
    to.fv_til_pens_ordning = from.fv_til_pens_ordning;
    to.fv_til_pens_pct = from.fv_til_pens_pct;
    to.fv_saldo_til_pens_beloeb = from.fv_saldo_til_pens_beloeb;
}
