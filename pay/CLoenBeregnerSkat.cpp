#include "pay/CLoenBeregnerIntern.h"
#include "statistics/Godtgoerelse.h"

#include "data/CSettings.h"
#include "data/CBeloebFormat.h"

#include <cmath>

using platform::CDateTime;

namespace
{
/// The Great Prayer Day supplement in percent, as the single-precision constant it has
/// always been calculated with.
const double kStoreBededagSats = static_cast<double>(0.0045f);
/// The mileage allowance changes rate after this many kilometres in the year.
constexpr double kKmGraense = 20000.0;

/// One pension scheme's members in the record.
struct Pensionsordning
{
    double& egen;
    double& firma;
    double egenPct, egetBeloeb, firmaPct, firmaBeloeb;
};

/// The own part of a pension and, unless asked not to, the company part.
void BeregnOrdning(const Pensionsordning& o, double grundlag, bool medFirma)
{
    o.egen = RoundBeloeb(o.egenPct * 0.01 * grundlag + o.egetBeloeb);
    if (!medFirma)
        return;
    const double gammel = o.firma;
    double ny = 0;
    const CBeloebFormat format;
    // The multiple is the nearest whole number, not the quotient cut: 1,23 / 0,41 is
    // 2,999... in doubles, and a cut would make the same shares a multiple or not by how
    // the percentages were last stored.
    const double gange =
        o.firmaPct != 0.0 && o.egenPct != 0.0 ? std::round(o.firmaPct / o.egenPct) : 0.0;
    if (gange >= 1.0 && format.IsEqual(gange * o.egenPct, o.firmaPct))
        // A company share that is a whole multiple of the own share is that multiple of
        // the rounded own part, so that the payslip's amounts agree.
        ny = RoundBeloeb(RoundBeloeb(o.egenPct * 0.01 * grundlag) * gange + o.firmaBeloeb);
    else
        ny = RoundBeloeb(o.firmaPct * 0.01 * grundlag + o.firmaBeloeb);
    // A change of one øre or less keeps the stored amount, which may have been agreed.
    // The small margin keeps a difference of exactly one øre within the rule.
    o.firma = std::fabs(ny - gammel) <= 0.01 + 1e-7 ? RoundBeloeb(gammel) : ny;
}

/// Adds the free-choice and S&H amounts moved to a pension of that scheme to its own part.
void Overfoer(const CMedarbejderData& m, int ordning, double fv, double sh, double& egen)
{
    if (m.fv_til_pens_ordning == ordning && fv != 0.0)
        egen += fv;
    if (m.sh_til_pens_ordning == ordning && sh != 0.0)
        egen += sh;
    egen = RoundBeloeb(egen);
}
} // namespace

void CLoenBeregner::ComputePension(Beregning& b) const
{
    CMedarbejderData& m = b.m;
    double grundlag = m.ferie_lon - m.dagpenge + m.sh;
    if (b.firma.pensionAfFerie)
        grundlag += m.feriepenge;
    const bool afFritvalg = m.fritvalg_pens_egne_settings ? m.fritvalg_beregn_pens
                                                          : m_settings.bPensAfFritvalg;
    if (afFritvalg)
        grundlag += m.fv;
    const struct
    {
        bool med;
        double beloeb;
    } goder[] = {{m.pension_af_fritelefon, m.multimedie},
                 {m.pension_af_sundhed, m.sundhed},
                 {m.pension_af_kostlogi, m.kostlogi},
                 {m.pension_af_fribil, m.fribil}};
    for (const auto& gode : goder)
        if (!gode.med && gode.beloeb > 0)
            grundlag -= gode.beloeb;
    grundlag -= b.linjer.ejPens;
    if (grundlag < 0)
        grundlag = 0;

    BeregnOrdning({m.kapital_egen, m.kapital_firma, m.kapital_egen_pct, m.kapital_eget_beloeb,
                   m.kapital_firma_pct, m.kapital_firma_beloeb},
                  grundlag, true);
    BeregnOrdning({m.amp_egen, m.amp_firma, m.amp_egen_pct, m.amp_eget_beloeb, m.amp_firma_pct,
                   m.amp_firma_beloeb},
                  grundlag, !m.bampplusegen);
    if (m.bampplusegen)
    {
        // The pension is calculated of the pay plus the pension itself, so that the own
        // contribution comes on top of the agreed pay.
        const double q = m.amp_egen_pct * 0.01;
        const double g = (q * grundlag + m.amp_eget_beloeb) / (1 - q);
        m.amp_egen = RoundBeloeb((g + grundlag) * m.amp_egen_pct * 0.01 + m.amp_eget_beloeb);
        m.amp_firma = RoundBeloeb((g + grundlag) * m.amp_firma_pct * 0.01 + m.amp_firma_beloeb);
    }
    BeregnOrdning({m.pens_egen, m.pens_firma, m.pens_egen_pct, m.pens_eget_beloeb,
                   m.pens_firma_pct, m.pens_firma_beloeb},
                  grundlag, true);
}

void CLoenBeregner::ComputeStoreBededag(Beregning& b) const
{
    CMedarbejderData& m = b.m;
    m.stBedBeloeb = 0;
    if (m.afloen_form == 0 && b.extra.storeBededag > 0)
    {
        double grundlag = RoundBeloeb(m.fv + m.amp_firma + m.pens_firma + m.time_lon +
                                      m.fast_lon + b.linjer.fast + m.akkord_lon +
                                      m.kapital_firma);
        if (b.extra.storeBededag == 1 && m_periodeSlut.GetYear() >= 2024)
            m.stBedBeloeb = RoundBeloeb(grundlag * kStoreBededagSats);
        else if (b.extra.storeBededag == 2 && m.slutdato.GetOleDate() != 0.0 &&
                 m.slutdato.GetYear() >= 2024 &&
                 (m.slutdato.GetMonth() == 5 || m.slutdato.GetMonth() == 8))
        {
            // Paid twice a year for the months since the last payment.
            grundlag = RoundBeloeb(grundlag + b.extra.stBedGrundlag);
            m.stBedBeloeb = RoundBeloeb(grundlag * kStoreBededagSats);
        }
        if (m.stBedBeloeb < 0)
            m.stBedBeloeb = 0;
    }
    m.ferie_lon = RoundBeloeb(m.ferie_lon + m.stBedBeloeb);
}

void CLoenBeregner::ComputeSkat(Beregning& b) const
{
    CMedarbejderData& m = b.m;
    b.godtg = m.fratraed_godtg + m.jubigrat;
    b.godtgSkattepligtig = godtgoerelse::GetSkattepligtigGodtgoerelse(m);

    m.ambi = 0;
    m.ejambi = 0;
    b.ambiGrundlag = 0;
    if (m.PaysAmbi())
    {
        m.ejambi = m.dagpenge + b.linjer.ejAmbi;
        b.ambiGrundlag = m.bestyr + m.ferie_lon - m.dagpenge - m.atp + b.godtgSkattepligtig -
                         b.linjer.ejAmbi - (m.kapital_egen + m.pens_egen + m.amp_egen);
        if (b.ambiGrundlag < 0)
            b.ambiGrundlag = 0;
        m.ambi = loenberegning::HalfUp(m_settings.amb_pct * 0.01 * b.ambiGrundlag);
    }
    // Without AM contribution there is no AM base, and no SP contribution of the pay.
    m.mp = b.spPeriode && m.mp_beret != 0 ? loenberegning::HalfUp(b.ambiGrundlag * 0.01) : 0;

    m.a_indkomst = RoundBeloeb(m.ferie_lon - m.atp + (b.godtgSkattepligtig + m.bestyr) -
                               m.kapital_egen - m.amp_egen - m.pens_egen);
    m.grundfradrag = RoundBeloeb(
        m.antal_dag_fradrag * m.dag_fradrag + m.antal_uge_fradrag * m.uge_fradrag +
        m.antal_14dage_fradrag * m._14dage_fradrag + m.antal_md_fradrag * m.md_fradrag);
    m.traekgrundlag = m.a_indkomst - m.ambi - m.mp - m.mpsyg - m.grundfradrag;
    if (m.traekgrundlag < 0)
        m.traekgrundlag = 0;
    m.a_skat = 0;
    if (m.PaysASkat())
    {
        m.traekgrundlag = loenberegning::SkatteGrundlag(ApplyFrikort(b, m.traekgrundlag));
        const double pct = m.hoejtraekpct + m.traekprocent;
        m.a_skat = std::ceil((m.traekgrundlag * pct) * 0.01);
    }
}

void CLoenBeregner::ComputeUdbetaling(Beregning& b) const
{
    CMedarbejderData& m = b.m;
    m.udbetaling = m.a_indkomst - m.ambi - m.mp - m.mpsyg - m.a_skat;
    m.mp = m.sh_beskat_mp + m.mp + m.sh_ubeskat_mp;

    // Wage garnishment by the tax authority was kept in pay up to 2008.
    if (m.HarLoenindeholdelse())
    {
        const double grundlag = m.fv_beskat_til_udbetaling + m.sh_ubeskat_til_udbetaling +
                                m.sh_beskat_til_udbetaling + m.fv_ubeskat_til_udbetaling +
                                m.bogf_ferie + m.udbetaling - m.kostlogi - m.fribil;
        if (grundlag > 0)
        {
            m.lonindhold = grundlag * (m.lonindhold_pct * 0.01);
            if (m.lonindhold != 0.0 && m.nedskriv_offrest)
            {
                if (m.lonindhold > m.off_rest_sidste_periode)
                {
                    m.lonindhold = m.off_rest_sidste_periode;
                    m.off_rest = 0;
                }
                else
                    m.off_rest = m.off_rest_sidste_periode - m.lonindhold;
            }
            else if (!m.nedskriv_offrest)
                m.off_rest = m.off_rest_sidste_periode;
            m.lonindhold = RoundBeloeb(m.lonindhold);
            m.udbetaling -= m.lonindhold;
        }
        else
            m.lonindhold = 0;
    }
    else
    {
        m.lonindhold_pct = 0;
        m.lonindhold = 0;
    }

    m.tillaeg_efter_skat = b.linjer.kode[3];
    m.fradrag_efter_skat = b.linjer.kode[4];
    m.udbetaling = m.udbetaling + m.tillaeg_efter_skat - m.fradrag_efter_skat - m.negativ_lqn;
    m.fradrag_efter_skat += m.negativ_lqn;
    // Benefits in kind are taxed as pay but not paid out.
    for (const double gode : {m.kostlogi, m.fribil, m.multimedie, m.sundhed})
    {
        m.udbetaling -= gode;
        m.fradrag_efter_skat += gode;
    }

    ComputeKoersel(m);
    m.udbetaling += m.koersel;

    const double foer = m.rejse + m.udbetaling;
    m.udbetaling = foer;
    m.udbetaling += m.b_indkomst;
    m.udbetaling += m.b_indk_ejam;
    if (b.godtg != 0.0)
        m.udbetaling += b.godtg - b.godtgSkattepligtig;
    m.udbetaling += m.saerlig_indkomst;
    // B-income, the tax-free part of gratuities and special income show as additions.
    m.tillaeg_efter_skat += m.udbetaling - foer;
    m.udbetaling += m.sh_beskat_til_udbetaling + m.sh_ubeskat_til_udbetaling +
                    m.fv_beskat_til_udbetaling + m.fv_ubeskat_til_udbetaling;
    m.udbetaling = RoundBeloeb(m.udbetaling);

    const double fvTilPension = m.fv_til_pens_periode + m.fv_saldo_til_pens_beloeb;
    const double shTilPension = m.sh_saldo_til_pens_beloeb + m.sh_til_pens_periode;
    Overfoer(m, 1, fvTilPension, shTilPension, m.kapital_egen);
    m.kapitalpension = m.kapital_egen + m.kapital_firma;
    Overfoer(m, 2, fvTilPension, shTilPension, m.amp_egen);
    m.amp = m.amp_egen + m.amp_firma;
    Overfoer(m, 3, fvTilPension, shTilPension, m.pens_egen);
    m.pens = m.pens_egen + m.pens_firma;
}

void CLoenBeregner::ComputeKoersel(CMedarbejderData& m) const
{
    const bool nye = m_periodeSlut >= m_settings.satser_fra;
    double foer = nye ? m_settings.sats_f_20 : m_settings.sats_f_20_gl;
    double efter = nye ? m_settings.sats_e_20 : m_settings.sats_e_20_gl;
    const double cykel = nye ? m_settings.sats_EU : m_settings.sats_EU_gl;
    if (m.egen_inden20k != 0.0)
        foer = m.egen_inden20k;
    if (m.egen_efter20k != 0.0)
        efter = m.egen_efter20k;

    m.koersel = 0;
    if (m.eukm < 0)
        m.eukm = 0;
    if (m.kilometer == 0.0 && m.eukm == 0.0)
        return;
    const double km = m.kilometer;
    const double tidligere = m.kilometer_til_dato_sidste_periode;
    if (km != 0.0)
    {
        if (km + tidligere <= kKmGraense)
            m.koersel = RoundBeloeb(foer * km);
        else if (tidligere <= kKmGraense)
            m.koersel = RoundBeloeb((kKmGraense - tidligere) * foer +
                                    (km + tidligere - kKmGraense) * efter);
        else
            m.koersel = RoundBeloeb(efter * km);
    }
    if (m.eukm != 0.0)
        m.koersel = RoundBeloeb(cykel * m.eukm + m.koersel);
}
