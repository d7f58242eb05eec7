/*
 * Computes holiday pay, S&H and free choice for one pay period, together with the withholding that
 * their bookings and payouts go through. Compute must first have set the period dates and filled
 * the line sums and extra-holiday amounts in Beregning. Each of the three then takes a percentage
 * of the pay, clamps and rounds it, and has Withhold split what is to be taxed into contributions,
 * tax and a net amount. S&H and free choice also carry an untaxed and a taxed account forward from
 * the last period. The calls share one tax-free allowance through frikortBrugt, so their order
 * decides which amount uses it up.
 */
#include "pay/CLoenBeregnerIntern.h"

#include "data/CSettings.h"
#include "data/CBeloebFormat.h"
#include "data/Datoer.h"

#include <algorithm>
#include <cmath>

using platform::CDateTime;

namespace
{
/// From this period end holiday pay that the employer administers itself is booked
/// without withholding (the new holiday act).
CDateTime EgenUdenTilbageholdelse()
{
    return CDateTime(2019, 9, 1);
}
/// From this period end there is no holiday basic deduction.
CDateTime IngenFerieGrundfradrag()
{
    return CDateTime(2020, 9, 1);
}

/// Which parts of the pay a percentage (holiday pay, S&H) is computed of.
struct Grundlag
{
    // Callers fill these by position in a braced list, so a change of order here must be made in
    // ComputeFeriepenge and ComputeSh too.
    bool fast, time, akkord, fritelefon, sundhed, kostlogi, fribil;
};

/// Holiday pay and S&H: the pct share of the line basis and of the pay elements whose flags
/// are set. a_conto, the benefits and the extra holidays count only with some pay flag.
double Optjening(const CMedarbejderData& m, double pct, double linjer, const Grundlag& g,
                 double fridage)
{
    // The line basis counts even when no pay flag is set. It can be negative, since deductions
    // before tax are subtracted from it, so the callers clamp the result at zero and round it.
    double beloeb = pct * linjer;
    if (g.fast)
        beloeb = pct * m.fast_lon + beloeb;
    if (g.time)
        beloeb = pct * m.time_lon + beloeb;
    if (g.akkord)
        beloeb = pct * m.akkord_lon + beloeb;
    if (!g.fast && !g.time && !g.akkord)
        return beloeb;
    beloeb = pct * m.a_conto + beloeb;
    if (g.fritelefon)
        beloeb = pct * m.multimedie + beloeb;
    if (g.sundhed)
        beloeb = pct * m.sundhed + beloeb;
    if (g.kostlogi)
        beloeb = pct * m.kostlogi + beloeb;
    if (g.fribil)
        beloeb = pct * m.fribil + beloeb;
    if (m.feriefridageBeregnFerieShFv)
        beloeb = fridage * pct + beloeb;
    return beloeb;
}

/// What is left of an account after the period, less what is moved or paid out; the
/// amount asked to be taxed into savings is capped by it.
double BegraensTilBeskat(double saldo, double& tilBeskat)
{
    // With 500 left and 800 asked for, 500 is taxed and 0 stays. A negative balance is returned as
    // it is, with nothing taxed.
    if (saldo < 0.01)
        tilBeskat = 0;
    else if (tilBeskat > saldo)
        tilBeskat = saldo;
    return RoundBeloeb(saldo - tilBeskat);
}

/// The taxed savings after the period; a payout asked of them is capped by what they hold.
double BegraensUdbetaling(double sidste, double beskattet, double& tilUdbetaling)
{
    // With 1000 from last period, 200 added and 1500 asked for, the payout is cut to 1200 and 0
    // remains.
    const double saldo = sidste + beskattet;
    if (tilUdbetaling > saldo)
        tilUdbetaling = saldo;
    return saldo - tilUdbetaling;
}
} // namespace

double CLoenBeregner::ApplyFrikort(Beregning& b, double beloeb) const
{
    CMedarbejderData& m = b.m;
    const double frikort = m.frikort_rest_sidste_periode;
    if (frikort == 0.0)
    {
        m.frikort_rest = 0;
        return beloeb;
    }
    // What is left is the opening allowance less what earlier calls in this calculation used. With
    // 1000 at the start, a first amount of 600 is untaxed and leaves 400; a second of 700 then has
    // 300 taxed and leaves 0.
    const double rest = frikort - b.frikortBrugt;
    if (rest >= beloeb)
    {
        m.frikort_rest = rest - beloeb;
        b.frikortBrugt += beloeb;
        return 0.0;
    }
    m.frikort_rest = 0;
    b.frikortBrugt += rest;
    return beloeb - rest;
}

double CLoenBeregner::Withhold(Beregning& b, double beloeb, bool medSp, bool grupperingA,
                               double& ambi, double& sp, double& skat,
                               std::optional<double> fradrag) const
{
    const CMedarbejderData& m = b.m;
    // Cleared first, so that a contribution or tax that does not apply comes back as zero and not
    // as a figure from an earlier calculation.
    ambi = 0;
    sp = 0;
    skat = 0;
    if (m.PaysAmbi())
        ambi = loenberegning::HalfUp(m_settings.amb_pct * 0.01 * beloeb);
    // SP needs all three: a caller that asks for it, a period on the SP side of the end date, and
    // mp_beret on the record, which Compute reads but does not set.
    if (medSp && b.spPeriode && m.mp_beret != 0)
        sp = loenberegning::HalfUp(beloeb * 0.01);
    if (m.PaysASkat())
    {
        // Contributions come off before tax. At 8 percent AM with SP, 1005 gives 80 and 10,
        // leaving 915; without deduction or allowance that is rounded down to 910, and 40 percent
        // tax is 364, so 551 is paid.
        double grundlag = beloeb - ambi - sp;
        // The deduction is taken before the tax-free allowance, which is therefore spent only on
        // what remains. The floor at zero keeps a large deduction from giving a negative base.
        if (fradrag)
            grundlag = std::max(0.0, grundlag - *fradrag);
        const double skattepligtig = loenberegning::SkatteGrundlag(ApplyFrikort(b, grundlag));
        const double pct = m.hoejtraekpct + m.traekprocent;
        // The two groupings differ in the last krone; each member keeps its own.
        skat = grupperingA ? std::ceil((skattepligtig * pct) * 0.01)
                           : std::ceil(skattepligtig * (pct * 0.01));
    }
    return beloeb - ambi - sp - skat;
}

void CLoenBeregner::ComputeFerieGrundfradrag(CMedarbejderData& m) const
{
    if (m_periodeSlut >= IngenFerieGrundfradrag())
    {
        m.ferie_grundfradrag = 0;
        return;
    }
    // The period is the one set by the latest Compute, so the record passed in must belong to it.
    const int ansat =
        datoer::GetAnsatDageIPeriode(m.ansatdato, m.ophoerdato, m_periodeStart, m_periodeSlut);
    // Both end days count: 1 to 30 June is 30 days.
    const long dage = (m_periodeSlut - m_periodeStart).GetDays() + 1;
    double fradrag = 0;
    // Days stated by the user go first, then a period only partly employed, then a full one.
    // Employed 17 of 30 days gives two whole weeks, 1.5 times the daily deduction, and under 7
    // days gives none; a full period of 30 days gives 3.25 times.
    if (m.bangivdage && m.dageferiefradrag)
        fradrag = m.iangivdage >= 20 ? m.dag_fradrag * 3.25
                                     : (m.iangivdage / 7) * m.dag_fradrag * 0.75;
    else if (ansat != dage)
        fradrag = (ansat / 7) * m.dag_fradrag * 0.75;
    else if (ansat >= 20)
        fradrag = m.dag_fradrag * 3.25;
    else if (ansat >= 10)
        fradrag = m.dag_fradrag * 1.5;
    else
        fradrag = m.dag_fradrag * 0.75;
    m.ferie_grundfradrag = RoundBeloeb(fradrag);
}

void CLoenBeregner::ComputeFeriepenge(Beregning& b) const
{
    CMedarbejderData& m = b.m;
    // A percentage of zero on the employee means that the one in the settings applies.
    const double pct =
        (m.egen_ferie_pct != 0.0 ? m.egen_ferie_pct : m_settings.feriepenge_pct) * 0.01;
    m.feriepenge = Optjening(m, pct, b.linjer.ferie,
                             {m.ferie_af_fast, m.ferie_af_time, m.ferie_af_akkord,
                              m.ferie_af_fritelefon, m.ferie_af_sundhed, m.ferie_af_kostlogi,
                              m.ferie_af_fribil},
                             b.fridageUdbetalt + b.fridageAfholdt);
    // A director earns no holiday pay.
    if (m.feriepenge < 0 || m.afloen_form == 3)
        m.feriepenge = 0;
    m.feriepenge = RoundBeloeb(m.feriepenge);

    // Cleared before the early return, so a period without holiday pay keeps no booking from an
    // earlier calculation.
    m.bogf_ferie = 0;
    m.bogf_ambi_ferie = 0;
    m.bogf_ferie_a_skat = 0;
    m.bogf_optj_ferie = 0;
    m.ferie_grundfradrag = 0;
    if (m.feriepenge == 0.0)
        return;
    // Only the gross amount is booked here; the net stays zero and no tax-free allowance is used.
    // A period ending 31 August 2019 still takes the other branch.
    if (b.egenUdbetaler && m_periodeSlut >= EgenUdenTilbageholdelse())
    {
        m.ferie_grundfradrag = 0;
        m.mpf = 0;
    }
    else
    {
        // Must run before Withhold, which is given the deduction it stores in the record.
        ComputeFerieGrundfradrag(m);
        m.bogf_ferie = Withhold(b, m.feriepenge, true, true, m.bogf_ambi_ferie, m.mpf,
                                m.bogf_ferie_a_skat, m.ferie_grundfradrag);
    }
    m.bogf_optj_ferie = m.feriepenge;
}

void CLoenBeregner::ComputeSh(Beregning& b) const
{
    CMedarbejderData& m = b.m;
    const double pct = (m.egen_sh_pct != 0.0 ? m.egen_sh_pct : m_settings.sh_pct) * 0.01;
    m.sh = Optjening(m, pct, b.linjer.sh,
                     {m.sh_af_fast, m.sh_af_time, m.sh_af_akkord, m.sh_af_fritelefon,
                      m.sh_af_sundhed, m.sh_af_kostlogi, m.sh_af_fribil},
                     b.fridageUdbetalt + b.fridageAfholdt);
    if (m.sh < 0)
        m.sh = 0;
    m.sh = RoundBeloeb(m.sh);

    // Outside this range the period's pension share stays at the zero Compute gave it.
    if (m.sh_til_pens_pct > 0 && m.sh_til_pens_pct <= 100)
        m.sh_til_pens_periode = RoundBeloeb(m.sh_til_pens_pct * 0.01 * m.sh);
    if (m.sh2opsp)
    {
        // The whole untaxed account is taxed into savings.
        m.sh_til_pens_periode = 0;
        // These inputs are cleared in the record itself, so switching sh2opsp off afterwards does
        // not bring them back.
        m.sh_til_pens_pct = 0;
        m.sh_saldo_til_pens_beloeb = 0;
        m.sh_ubeskat_til_beskat = 0;
        m.sh_til_beskat = m.sh_til_dato_sidste_periode + m.sh;
    }
    // With 1000 carried forward, 200 earned, 150 to pension and 300 to be paid out, 750 is
    // available for taxing into savings.
    const double saldo = (m.sh_til_dato_sidste_periode + m.sh) -
                         (m.sh_saldo_til_pens_beloeb + m.sh_til_pens_periode) -
                         m.sh_ubeskat_til_beskat;
    // Caps sh_til_beskat, so it has to come before that amount is withheld from below.
    m.sh_til_dato = BegraensTilBeskat(saldo, m.sh_til_beskat);

    // A payout not asked for this time leaves nothing of an earlier calculation behind.
    m.sh_ubeskat_til_udbetaling = 0;
    m.sh_beskat = 0;
    m.sh_ubeskat_ambi = m.sh_ubeskat_mp = m.sh_ubeskat_a_skat = 0;
    m.sh_beskat_ambi = m.sh_beskat_mp = m.sh_beskat_a_skat = 0;
    // The direct payout is taxed before the savings and so has first call on the remaining
    // tax-free allowance.
    if (m.sh_ubeskat_til_beskat != 0.0)
        m.sh_ubeskat_til_udbetaling =
            Withhold(b, m.sh_ubeskat_til_beskat, true, false, m.sh_ubeskat_ambi, m.sh_ubeskat_mp,
                     m.sh_ubeskat_a_skat);
    if (m.sh_til_beskat != 0.0)
        m.sh_beskat = Withhold(b, m.sh_til_beskat, true, false, m.sh_beskat_ambi, m.sh_beskat_mp,
                               m.sh_beskat_a_skat);

    // The cap needs the net amount just taxed in, which can be paid out in the same period.
    m.sh_beskat_til_dato = BegraensUdbetaling(m.sh_beskat_til_dato_sidste_periode, m.sh_beskat,
                                              m.sh_beskat_til_udbetaling);
}

void CLoenBeregner::ComputeFritvalg(Beregning& b) const
{
    CMedarbejderData& m = b.m;
    // There is no fallback to the settings here. A rate of 2 for 100 hours plus 4 percent of 20000
    // gives 200 + 800 = 1000.
    const double pct = m.fritvalg_pct * 0.01;
    // Fixed, hourly and piece pay always count towards free choice.
    m.fv = m.fritvalg_sats * m.fritvalg_timer +
           (m.a_conto + m.time_lon + m.fast_lon + b.linjer.fritvalg + m.akkord_lon) * pct;
    if (m.fv_af_fritelefon)
        m.fv = pct * m.multimedie + m.fv;
    if (m.fv_af_sundhed)
        m.fv = pct * m.sundhed + m.fv;
    if (m.fv_af_kostlogi)
        m.fv = pct * m.kostlogi + m.fv;
    if (m.fv_af_fribil)
        m.fv = pct * m.fribil + m.fv;
    if (m.feriefridageBeregnFerieShFv)
        m.fv = (b.fridageUdbetalt + b.fridageAfholdt) * pct + m.fv;
    if (m.fv < 0)
        m.fv = 0;
    m.fv = RoundBeloeb(m.fv);

    if (m.fv_til_pens_pct > 0 && m.fv_til_pens_pct <= 100)
        m.fv_til_pens_periode = RoundBeloeb(m.fv_til_pens_pct * 0.01 * m.fv);
    // Comes after the pension share so that it can cancel it: the whole untaxed account goes to
    // taxed savings.
    if (m.fv2opsp)
    {
        m.fv_til_beskat = m.fv_til_dato_sidste_periode + m.fv;
        m.fv_til_pens_pct = 0;
        m.fv_saldo_til_pens_beloeb = 0;
        m.fv_til_pens_periode = 0;
        m.fv_ubeskat_til_beskat = 0;
    }
    const double saldo = (m.fv + m.fv_til_dato_sidste_periode) -
                         (m.fv_til_pens_periode + m.fv_saldo_til_pens_beloeb) -
                         m.fv_ubeskat_til_beskat;
    m.fv_til_dato = BegraensTilBeskat(saldo, m.fv_til_beskat);

    m.fv_ubeskat_til_udbetaling = 0;
    m.fv_beskat = 0;
    m.fv_ubeskat_ambi = m.fv_ubeskat_a_skat = 0;
    m.fv_beskat_ambi = m.fv_beskat_a_skat = 0;
    // Free choice pays no SP; Withhold still needs somewhere to write its zero.
    double ingenSp = 0;
    if (m.fv_ubeskat_til_beskat != 0.0)
        m.fv_ubeskat_til_udbetaling = Withhold(b, m.fv_ubeskat_til_beskat, false, false,
                                               m.fv_ubeskat_ambi, ingenSp, m.fv_ubeskat_a_skat);
    if (m.fv_til_beskat != 0.0)
        m.fv_beskat = Withhold(b, m.fv_til_beskat, false, true, m.fv_beskat_ambi, ingenSp,
                               m.fv_beskat_a_skat);

    m.fv_beskat_til_dato = BegraensUdbetaling(m.fv_beskat_til_dato_sidste_periode, m.fv_beskat,
                                              m.fv_beskat_til_udbetaling);
}
