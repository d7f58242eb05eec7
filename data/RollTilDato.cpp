#include "data/RollTilDato.h"

#include "data/CMedarbejderData.h"
#include "platform/Text.h"

namespace
{

// The partner takes the sum as last computed; the sum then adds the period amount.
void Roll(double& partner, double& sum, double amount)
{
    partner = sum;
    sum = sum + amount;
}

} // namespace

void RollTilDato(CMedarbejderData& d)
{
    Roll(d.ferie_lon_til_dato_sidste_periode, d.ferie_lon_til_dato, d.ferie_lon);
    Roll(d.a_indkomst_til_dato_sidste_periode, d.a_indkomst_til_dato, d.a_indkomst);
    Roll(d.a_skat_til_dato_sidste_periode, d.a_skat_til_dato, d.a_skat);
    Roll(d.b_indkomst_til_dato_sidste_periode, d.b_indkomst_til_dato, d.b_indkomst);
    Roll(d.atp_til_dato_sidste_periode, d.atp_til_dato, d.atp);
    Roll(d.tillaeg_efter_skat_til_dato_sidste_periode, d.tillaeg_efter_skat_til_dato,
        d.tillaeg_efter_skat);
    Roll(d.koersel_til_dato_sidste_periode, d.koersel_til_dato, d.koersel + d.rejse);
    Roll(d.kilometer_til_dato_sidste_periode, d.kilometer_til_dato, d.kilometer);
    Roll(d.fradrag_efter_skat_til_dato_sidste_periode, d.fradrag_efter_skat_til_dato,
        d.fradrag_efter_skat);
    Roll(d.kapitalpension_til_dato_sidste_periode, d.kapitalpension_til_dato,
        d.kapitalpension);
    Roll(d.pens_til_dato_sidste_periode, d.pens_til_dato, d.pens);
    Roll(d.feriepenge_til_dato_sidste_periode, d.feriepenge_til_dato, d.feriepenge);
    Roll(d.jubigrat_til_dato_sidste_periode, d.jubigrat_til_dato, d.jubigrat);
    Roll(d.fratraed_godtg_til_dato_sidste_periode, d.fratraed_godtg_til_dato,
        d.fratraed_godtg);
    Roll(d.amp_til_dato_sidste_periode, d.amp_til_dato, d.amp);
    Roll(d.ambi_til_dato_sidste_periode, d.ambi_til_dato, d.ambi);
    Roll(d.saerlig_indkomst_til_dato_sidste_periode, d.saerlig_indkomst_til_dato,
        d.saerlig_indkomst);
    Roll(d.kostlogi_til_dato_sidste_periode, d.kostlogi_til_dato, d.kostlogi);
    Roll(d.bestyr_til_dato_sidste_periode, d.bestyr_til_dato, d.bestyr);
    Roll(d.timer_til_dato_sidste_periode, d.timer_til_dato, d.antal_timer);
    Roll(d.udbetaling_til_dato_sidste_periode, d.udbetaling_til_dato, d.udbetaling);
    Roll(d.ejambi_til_dato_sidste_periode, d.ejambi_til_dato, d.ejambi);
    Roll(d.feriepes_til_dato_sidste_periode, d.feriepes_til_dato, d.bogf_ferie);
    Roll(d.mp_til_dato_sidste_periode, d.mp_til_dato, d.mp);
    Roll(d.mpf_til_dato_sidste_periode, d.mpf_til_dato, d.mpf);
    Roll(d.mpsyg_til_dato_sidste_periode, d.mpsyg_til_dato, d.mpsyg);
    Roll(d.fribil_til_dato_sidste_periode, d.fribil_til_dato, d.fribil);
    Roll(d.lonindhold_til_dato_sidste_periode, d.lonindhold_til_dato, d.lonindhold);
    Roll(d.sh_til_dato_sidste_periode, d.sh_til_dato, d.sh);
    Roll(d.sh_beskat_til_dato_sidste_periode, d.sh_beskat_til_dato, d.sh_beskat);
    Roll(d.b_indk_ejam_til_dato_sidste_periode, d.b_indk_ejam_til_dato, d.b_indk_ejam);
    Roll(d.fritlf_til_dato_sidste_periode, d.fritlf_til_dato, d.fritlf);
    Roll(d.fv_til_dato_sidste_periode, d.fv_til_dato, d.fv);
    Roll(d.fv_beskat_til_dato_sidste_periode, d.fv_beskat_til_dato, d.fv_beskat);
    Roll(d.multimedie_til_dato_sidste_periode, d.multimedie_til_dato, d.multimedie);
    Roll(d.sundhed_til_dato_sidste_periode, d.sundhed_til_dato, d.sundhed);

    d.frikort_rest_sidste_periode = d.frikort_rest;
    d.ndagp_til_dato = d.ndagp_til_dato + d.ndagp;
    d.ndagp = 0;
    // A remainder of at most one øre is rounding left-over, not money still to withhold.
    d.off_rest_sidste_periode = d.off_rest <= 0.01 ? 0 : d.off_rest;

    d.dagpenge = 0;
    d.mpsyg_grund = 0;
    d.jubigrat = 0;
    d.fratraed_godtg = 0;
    d.kilometer = 0;
    d.rejse = 0;
    d.eukm = 0;
    d.ekstraferieindkomst = 0;

    // The old payslip text for two waiting days became the three-day text.
    if (platform::text::EqualsNoCase(d.dagptxt, "Dagpenge 1.+ 2. ledighedsdag"))
        d.dagptxt = "Dagpenge 1. - 3. ledighedsdag";

    // Both balances are computed from the period's old values before these are cleared.
    const double nySaldoDage = d.GetFeriefridageNySaldoDage();
    const double nySaldoBeloeb = d.GetFeriefridageNySaldoBeloeb();
    d.feriefridageSaldoDage = nySaldoDage;
    d.feriefridageSaldoBeloeb = nySaldoBeloeb;
    d.feriefridageOpskrivDage = 0;
    d.feriefridageOpskrivBeloeb = 0;
    d.feriefridageAfholdDage = 0;
    d.feriefridageUdbetalDage = 0;
}
