// The payslip's taxes and contributions, and its payout with the notes after it:
// sections 3 and 4 of a payslip.

#include "data/CSettings.h"
#include "data/CMedarbejderData.h"
#include "data/Datoer.h"
#include "payslips/LoensedelLayout.h"
#include "print/PensionBeloeb.h"
#include "statistics/Godtgoerelse.h"

#include <cmath>
#include <functional>

namespace text = platform::text;
using loensedel::DagEnhed;

namespace
{

/// The free-choice and SH money moved to pension this period.
double FvTilPension(const CMedarbejderData& m)
{
    return m.fv_til_pens_periode + m.fv_saldo_til_pens_beloeb;
}

// The SH counterpart of FvTilPension: the period's own transfer plus what was moved from the saved
// balance.
double ShTilPension(const CMedarbejderData& m)
{
    return m.sh_til_pens_periode + m.sh_saldo_til_pens_beloeb;
}

} // namespace

// Goes from gross pay to tax: ATP and own pension come off, A-indkomst follows, then
// contributions, the tax base and A-skat, and last the free lines after tax. It leaves
// skattepligtigGodtg in the layout for Udbetaling, which must run later.
void CLoensedelUdskrift::SkatOgBidrag(Layout& l)
{
    const CMedarbejderData& m = l.m;
    // The sickness part is included in m.atp and has its own line, so it is taken out here: 99,00
    // in total with 5,40 for 10 sick hours prints 93,60 and 5,40.
    if (m.atp - m.sygeatp != 0)
        l.Line("ATP\t-\t" + l.A(m.atp - m.sygeatp));
    if (m.sygeatp != 0)
        l.Line(text::Format("Særligt ATP for %s timer (kr. 0,54 pr. time)\t-\t%s",
                            l.N(m.sygeatp_timer).c_str(), l.A(m.sygeatp).c_str()));
    if (m.bestyr != 0)
        l.Line("Bestyrelseshonorar\t+\t" + l.A(m.bestyr));

    // Listed in print order, not by number; the number is what GetPensionBeloeb looks up.
    const struct
    {
        int ordning;
        double egen;
        const char* tekst;
    } pensioner[] = {
        {1, m.kapital_egen, l.aar <= 2012 ? "Kapitalpension" : "Pensionsordning"},
        {3, m.pens_egen, "Anden pensionsordning"},
        {2, m.amp_egen, "Arbejdsmarkedspension (AMP)"},
    };
    for (const auto& p : pensioner)
    {
        // Money moved from the free-choice and SH accounts is not the own contribution.
        const double v = p.egen - pension::GetPensionBeloeb(m, p.ordning);
        // Differences up to 0,02 are treated as rounding left over from the subtraction: 500,00
        // own with 499,99 moved prints nothing. pensionFlag later changes the caption of the
        // contribution line.
        if (std::fabs(v) > 0.02)
        {
            l.Line(text::Format("%s\t-\t%s", p.tekst, l.A(v).c_str()));
            l.pensionFlag = true;
        }
    }

    // Each line shows its own taxable part; together they are the period's taxable part.
    if (m.jubigrat != 0 || m.fratraed_godtg != 0)
        l.skattepligtigGodtg = godtgoerelse::GetSkattepligtigeGodtgoerelser(m);
    // Only the taxable part belongs above A-indkomst; Udbetaling adds the rest. Of 20.000 with
    // 12.000 taxable, 12.000 is printed here and 8.000 there.
    if (m.jubigrat != 0)
        l.Line("Jubilæumsgratiale\t+\t" + l.A(l.skattepligtigGodtg.jubigrat));
    if (m.fratraed_godtg != 0)
        l.Line("Fratrædelsesgodtgørelse\t+\t" + l.A(l.skattepligtigGodtg.fratraed));

    l.SumRule();
    l.Line("A-indkomst\t\t" + l.A(m.a_indkomst));
    // Also true when a contribution was calculated for someone not liable. It governs both the
    // contribution line and the subtotal after it.
    const bool ambi = m.PaysAmbi() || m.ambi > 0;
    if (ambi)
    {
        // Names what was deducted before the contribution. Pension takes precedence, and ATP is
        // mentioned when no pension line was printed.
        const char* fradrag = l.pensionFlag ? " - pension" : m.atp > 0 ? " - ATP" : "";
        l.Line(text::Format("Arbejdsmarkedsbidrag (%s%% af bruttoløn%s)\t-\t%s",
                            l.A(l.k.settings->amb_pct).c_str(), fradrag, l.A(m.ambi).c_str()));
    }
    // The SH blocks in Loenlinjer already show their own share, so it is subtracted to avoid
    // printing it twice: 300 in total with 50 and 20 there leaves 230.
    const double sp = m.mp - m.sh_ubeskat_mp - m.sh_beskat_mp;
    if (sp != 0)
        l.Line("Særlig pensionsopsparing (1,00%)\t-\t" + l.A(sp));
    if (m.mpsyg != 0)
        l.Line("Særlig pensionsopsparing af sygedagpenge\t-\t" + l.A(m.mpsyg));
    const double spIalt = sp + m.mpsyg;
    // With 30.000 in income, 2.400 in contribution and 230 in SP, this is 27.370. It is also the
    // first figure of the tax base line, even when the subtotal is not printed.
    const double efterBidrag = m.a_indkomst - m.ambi - spIalt;
    if (ambi)
    {
        l.SumRule();
        if (spIalt != 0)
            l.Line("A-indkomst efter fradrag af AM- og SP-bidrag\t\t" + l.A(efterBidrag));
        else
            l.Line("A-indkomst efter fradrag af AM-bidrag\t\t" + l.A(m.a_indkomst - m.ambi));
    }

    if (m.PaysASkat() || m.a_skat > 0)
    {
        std::string prefix;
        std::string linje;
        // The calculation is spelled out only when there is an allowance. The base itself is the
        // stored traekgrundlag, not the result of this subtraction.
        if (m.grundfradrag != 0)
        {
            prefix = text::Format("Trækgrundlag      %s - %s =  ", l.A(efterBidrag).c_str(),
                                  l.N(m.grundfradrag).c_str());
            linje = prefix + l.N(m.traekgrundlag);
        }
        else
        {
            prefix = "Trækgrundlag                              ";
            linje = prefix + l.N(m.traekgrundlag);
        }
        // The text is measured with and without the last number, so the rule lies under the number
        // alone. A change to the prefix has to go into both strings, or the rule ends up in the
        // wrong place.
        const int x1 = l.u.GetTextWidth(prefix);
        const int x2 = l.u.GetTextWidth(linje);
        l.Line(linje);
        l.u.PrintRuleBetween(l.page, l.toOutput, x1, x2, true);
        // Whole per cent, halves up (37,5 % shows 38 %, 38,5 % 39 %), not printf's rounding
        // to even.
        const double procent = std::floor(m.traekprocent + 0.5);
        if (m.hoejtraekpct == 0)
        {
            l.Line(text::Format("A-skat                  (%3.0f%% af %s)\t-\t%s", procent,
                                l.N(m.traekgrundlag).c_str(), l.A(m.a_skat).c_str()));
        }
        else
        {
            // Splits the stored tax into an ordinary and a raised part. At 37 % of 20.005 the
            // ordinary tax is 7.401,85, rounded up to 7.402; with a stored tax of 9.403, the
            // second line shows 2.001. The unrounded percentage is used here, though the text
            // shows whole per cent.
            const double normal = std::ceil(m.traekprocent * m.traekgrundlag * 0.01);
            l.RateColumns();
            l.Line(text::Format("A-skat\t(%3.0f%% af %s)\t-\t%s", procent,
                                l.N(m.traekgrundlag).c_str(), l.A(normal).c_str()));
            l.Line(text::Format("A-skat med forhøjet trækprocent\t( %d%% af %s)\t-\t%s",
                                m.hoejtraekpct, l.N(m.traekgrundlag).c_str(),
                                l.A(m.a_skat - normal).c_str()));
        }
    }

    // Continues from the cursor where Loenlinjer stopped; these lines are added and deducted after
    // tax.
    while (l.HasLine(3))
        TfLinje(l, l.linjer[l.naesteLinje++], "+");
    while (l.HasLine(4))
        TfLinje(l, l.linjer[l.naesteLinje++], "-");
}

// Prints what is added and deducted after tax, then the payout and the notes below it. The taxable
// parts of the two gratuities must have been set by SkatOgBidrag, since their tax-free rest is
// worked out from them.
void CLoensedelUdskrift::Udbetaling(Layout& l)
{
    const CMedarbejderData& m = l.m;
    const CSettings& s = *l.k.settings;
    l.AmountColumn();
    // Apart from the balance carried from last period, these are benefits that Loenlinjer added to
    // the pay; here they leave the cash amount again.
    const std::pair<std::string, double> fradrag[] = {
        {"Til udligning fra sidste lønperiode", m.negativ_lqn},
        {"Kost og logi", m.kostlogi},
        {"Værdi af fri bil", m.fribil},
        {"Værdi af " + l.godeOrd, m.multimedie},
        {"Sundhedsforsikring", m.sundhed},
    };
    for (const auto& [tekst, beloeb] : fradrag)
        if (beloeb != 0)
            l.Line(tekst + "\t-\t" + l.A(beloeb));
    if (m.b_indkomst != 0 || m.b_indk_ejam != 0)
        l.Line("B-indkomst\t+\t" + l.A(m.b_indkomst + m.b_indk_ejam));
    if (m.saerlig_indkomst != 0)
        l.Line("Særlig indkomst\t+\t" + l.A(m.saerlig_indkomst));

    // The period's end date decides the rate: before satser_fra the old one applies, from that day
    // on the new one.
    const double cykelSats = m.slutdato < s.satser_fra ? s.sats_EU_gl : s.sats_EU;
    // m.koersel covers both kinds of driving, so the bicycle part is worked out and subtracted
    // from the car line. 100 km at 0,60 is 60,00; with 1.000,00 in total, the car line shows
    // 940,00.
    const double cykel = RoundBeloeb(cykelSats * m.eukm);
    if (m.kilometer != 0)
        l.Line(text::Format("Kørselsgodtgørelse for %s kilometer\t+\t%s",
                            l.N(m.kilometer).c_str(), l.A(m.koersel - cykel).c_str()));
    if (m.eukm != 0)
        l.Line(text::Format("Kørselsgodtg. for %s km på cykel, EU-knallert\t+\t%s",
                            l.N(m.eukm).c_str(), l.A(cykel).c_str()));
    const std::pair<const char*, double> godtgoerelser[] = {
        {"Anden skattefri godtgørelse", m.rejse},
        {"SH-godtgørelse til udbetaling", m.sh_ubeskat_til_udbetaling},
        {"Tidligere beskattet SH-godtgørelse til udbetaling", m.sh_beskat_til_udbetaling},
        {"Fritvalg-optjening til udbetaling", m.fv_ubeskat_til_udbetaling},
        {"Beskattet Fritvalg-optjening til udbetaling", m.fv_beskat_til_udbetaling},
    };
    for (const auto& [tekst, beloeb] : godtgoerelser)
        if (beloeb != 0)
            l.Line(text::Format("%s\t+\t%s", tekst, l.A(beloeb).c_str()));
    if (m.lonindhold != 0)
    {
        // Rebuilt just for the text in the brackets: pay after contributions and tax, plus net
        // holiday pay and released savings, less two benefits. The percentage and the withheld
        // amount are printed as stored.
        const double grundlag = m.a_indkomst - m.ambi - (m.mp - m.sh_ubeskat_mp - m.sh_beskat_mp)
                                - m.mpsyg - m.a_skat + m.bogf_ferie
                                + m.fv_ubeskat_til_udbetaling + m.sh_beskat_til_udbetaling
                                + m.fv_beskat_til_udbetaling + m.sh_ubeskat_til_udbetaling
                                - m.kostlogi - m.fribil;
        l.Line(text::Format("Lønindeholdelse (%s%% af %s)\t-\t%s", l.N(m.lonindhold_pct).c_str(),
                            l.A(grundlag).c_str(), l.A(m.lonindhold).c_str()));
    }
    // Nothing is printed when the whole gratuity is taxable, as the rest is then 0.
    if (m.jubigrat != 0 && l.skattepligtigGodtg.jubigrat < m.jubigrat)
        l.Line("Skattefrit jubilæumsgratiale\t+\t"
               + l.A(m.jubigrat - l.skattepligtigGodtg.jubigrat));
    if (m.fratraed_godtg != 0 && l.skattepligtigGodtg.fratraed < m.fratraed_godtg)
        l.Line("Skattefri fratrædelsesgodtgørelse\t+\t"
               + l.A(m.fratraed_godtg - l.skattepligtigGodtg.fratraed));

    l.NoTabs();
    l.SumRule();
    // Stays as it is for a payout of 0 or below, so the payslip still ends in a payout line.
    std::string udbetaling = "Til udbetaling\t0,00";
    if (m.udbetaling > 0)
    {
        const std::string dato = m.dispdato.Format("%#d/%#m");
        const std::string ugedag = datoer::GetUgedagNavn(m.dispdato);
        // An account number with no digit from 1 to 9, whether empty or only zeros, counts as no
        // account, and the text then names just the day.
        if (m.bankkonti.find_first_of("123456789") == std::string::npos)
            udbetaling = text::Format("Til udbetaling %s %s\t%s", ugedag.c_str(), dato.c_str(),
                                      l.A(m.udbetaling).c_str());
        else
            udbetaling = text::Format("Til disposition på konto %s %s %s %s\t%s",
                                      text::PadLeft(m.reg_nr, 4).c_str(),
                                      text::PadLeft(m.bankkonti, 10).c_str(), ugedag.c_str(),
                                      dato.c_str(), l.A(m.udbetaling).c_str());
    }
    else if (m.udbetaling < 0)
    {
        // A negative result is shown, then carried forward with its sign turned: -250,00 is
        // followed by 250,00 transferred to the next period and a payout of 0,00.
        l.Line("\t" + l.A(m.udbetaling));
        l.Line("Fradrag efter skat overført til næste lønperiode\t" + l.A(-m.udbetaling));
        l.SumRule();
    }
    l.Line(udbetaling);
    l.SumRule();
    l.u.LineFeed(1.0, l.page);

    // SkatOgBidrag leaves money moved from savings out of the own contribution, so the transfer is
    // told here instead.
    if (FvTilPension(m) > 0)
        l.Line("FritValg overført til pension (egen del)\t" + l.A(FvTilPension(m)));
    if (ShTilPension(m) > 0)
        l.Line("SH overført til pension (egen del)\t" + l.A(ShTilPension(m)));
    // The pension totals name the institution when the employee's flag is on and a name exists;
    // otherwise the plain caption is used. The next two totals follow the same rule.
    if (m.amp != 0)
        l.Line(m.vis_ampnavn && !m.amp_bank.empty()
                   ? text::Format("Samlet arbejdsmarkedspension (AMP) - %s\t%s",
                                  m.amp_bank.c_str(), l.A(m.amp).c_str())
                   : "Samlet arbejdsmarkedspension (AMP)\t" + l.A(m.amp));
    if (m.kapitalpension != 0)
    {
        const char* ord = l.aar <= 2012 ? "kapitalpension" : "pension";
        l.Line(m.vis_kapitalnavn && !m.kapital_bank.empty()
                   ? text::Format("Samlet %s - %s\t%s", ord, m.kapital_bank.c_str(),
                                  l.A(m.kapitalpension).c_str())
                   : text::Format("Samlet %s\t%s", ord, l.A(m.kapitalpension).c_str()));
    }
    if (m.pens != 0)
        l.Line(m.vis_andennavn && !m.pens_bank.empty()
                   ? text::Format("Anden pension, samlet - %s\t%s", m.pens_bank.c_str(),
                                  l.A(m.pens).c_str())
                   : "Anden pension, samlet\t" + l.A(m.pens));
    // Printed when the card had something left last period and the remainder has changed since.
    if (m.frikort_rest_sidste_periode != 0 && m.frikort_rest_sidste_periode != m.frikort_rest)
        l.Line(text::Format("Frikort nedreguleret fra %s til %s",
                            l.A(m.frikort_rest_sidste_periode).c_str(),
                            l.A(m.frikort_rest).c_str()));
    if (m.off_rest_sidste_periode != 0 && m.nedskriv_offrest && l.aar <= 2008)
        l.Line("Offentlig restance nedreguleret til " + l.A(m.off_rest));
    if (m.jubigrat != 0)
        l.Line("Jubilæumsgratiale\t" + l.A(m.jubigrat));
    if (m.fratraed_godtg != 0)
        l.Line("Fratrædelsesgodtgørelse\t" + l.A(m.fratraed_godtg));

    // Two freely chosen fields, each with its own caption. A number the switch does not know skips
    // the entry, as continue applies to the loop.
    for (const auto& [felt, tekst] : {std::pair{m.gode1felt, &m.gode1text},
                                      std::pair{m.gode2felt, &m.gode2text}})
    {
        double beloeb = 0;
        switch (felt)
        {
        case 50: beloeb = m.felt50; break;
        case 51: beloeb = m.felt51; break;
        case 52: beloeb = m.felt52; break;
        case 53: beloeb = m.felt53; break;
        case 55: beloeb = m.felt55; break;
        default: continue;
        }
        const std::string linje = *tekst + "\t" + l.A(beloeb);
        // Tested on the formatted text, so an amount that is not 0 but prints as 0,00 is left out
        // as well.
        if (!linje.ends_with("\t0,00"))
            l.Line(linje);
    }

    // Days with a rate were printed with their amount in Loenlinjer; here come those with rate 0,
    // as days alone.
    if (m.feriefridagePrAar != 0)
    {
        if (m.feriefridageAfholdDage > 0 && m.feriefridageAfholdSats == 0)
            l.Line(text::Format("Afholdte feriefridage i denne periode\t%s %s",
                                l.T(m.feriefridageAfholdDage).c_str(),
                                DagEnhed(m.feriefridageAfholdDage)));
        if (m.feriefridageUdbetalDage > 0 && m.feriefridageUdbetalSats == 0)
            l.Line(text::Format("Udbetalte feriefridage i denne periode\t%s %s",
                                l.T(m.feriefridageUdbetalDage).c_str(),
                                DagEnhed(m.feriefridageUdbetalDage)));
        const double dage = m.GetFeriefridageNySaldoDage();
        const double beloeb = m.GetFeriefridageNySaldoBeloeb();
        const std::string linje =
            text::Format("Feriefridage til gode (%s dage pr. år)\t%s %s",
                         l.T(m.feriefridagePrAar).c_str(), l.T(dage).c_str(), DagEnhed(dage));
        // The amount column is dropped when neither the old nor the new balance holds money, that
        // is, when the scheme is kept in days only.
        if (beloeb == 0 && m.feriefridageSaldoBeloeb == 0)
        {
            l.Line(linje);
        }
        else
        {
            l.u.SetTabStops({static_cast<int>(0.5 * l.u.GetPrintableWidth())});
            l.Line(linje + "\t" + l.A(beloeb));
            // Removes the middle stop again, so the counters below start from the default columns.
            l.NoTabs();
        }
    }
    PeriodensTaellere(l);
}

// False means the read failed, and taellere may then hold just part of the company's counters.
bool CLoensedelUdskrift::ReadTaellere(LoensedelTabeller& t, const std::string& seNr,
                                      std::vector<CTaellevaerkData>& taellere)
{
    return t.taellevaerk.ReadForCompany(seNr, taellere);
}

// Calls f for each counter definition. A list supplied in l.k.taellere is used as it is; otherwise
// the company's list is read on the first call and kept in the layout, so the period and
// year-to-date blocks share one read.
void CLoensedelUdskrift::ForEachTaeller(Layout& l,
                                        const std::function<void(const CTaellevaerkData&)>& f)
{
    // The counters read before a failure are shown on a device; a PDF or text payslip is
    // then not made at all.
    if (l.k.taellere == nullptr && !l.taellereLaest)
    {
        // Set before the read, so a failed read is not tried again by the second block.
        l.taellereLaest = true;
        if (!ReadTaellere(*l.k.tabeller, l.k.seNr, l.taellere))
            l.ufuldstaendig = true;
    }
    for (const CTaellevaerkData& def : l.k.taellere != nullptr ? *l.k.taellere : l.taellere)
        f(def);
}

// Prints the period's value of counters flagged udper. A counter without a value for the period,
// or not attached at its end, is skipped, while a found value of 0 is printed.
void CLoensedelUdskrift::PeriodensTaellere(Layout& l)
{
    const CMedarbejderData& m = l.m;
    LoensedelTabeller& t = *l.k.tabeller;
    ForEachTaeller(l, [&](const CTaellevaerkData& def)
    {
        CTaelData v;
        if (!def.udper
            || t.tael.FindValueForPeriod(def.id, l.k.seNr, m.cpr_nr, m.slutdato, v) != 0
            || !t.taeladm.IsAttachedAt(def.id, l.k.seNr, m.cpr_nr, m.slutdato))
            return;
        // Normally the sum: 3 for the period and an adjustment of 10 gives 13. For type 1 without
        // plus, the period is taken from the adjustment, 10 - 3 = 7, or stands alone when there is
        // no adjustment.
        double vaerdi = v.periode + v.opned;
        if (def.type == 1 && !def.plus)
            vaerdi = v.opned != 0 ? v.opned - v.periode : v.periode;
        const int bredde = l.u.GetPrintableWidth();
        if (v.periode != 0 && v.opned != 0)
        {
            // The bracket shows how the value came about, with the sign carried by the words: 10
            // and -2 reads 10,00 less a write-down of 2,00, and then 8,00.
            const std::string suffix =
                v.opned > 0 ? text::Format(" (%s + opskrivning på %s)\t%s",
                                           l.A(v.periode).c_str(), l.A(v.opned).c_str(),
                                           l.A(vaerdi).c_str())
                            : text::Format(" (%s - nedskrivning på %s)\t%s",
                                           l.A(v.periode).c_str(), l.A(-v.opned).c_str(),
                                           l.A(vaerdi).c_str());
            // The caption has no fixed length. If caption and figures do not fit side by side, the
            // figures move to an indented line of their own instead of running over the caption.
            if (l.u.GetTextWidth(v.txt) + l.u.GetTextWidth(suffix) > bredde)
            {
                l.Line(v.txt);
                l.Line(std::string(16, ' ') + suffix);
            }
            else
            {
                l.Line(v.txt + suffix);
            }
        }
        else
        {
            const std::string suffix = l.A(vaerdi);
            // The same width test for the plain form; the leading tab keeps the amount in its
            // column on the second line.
            if (l.u.GetTextWidth(v.txt) + l.u.GetTextWidth(suffix) > bredde)
            {
                l.Line(v.txt);
                l.Line("\t" + suffix);
            }
            else
            {
                l.Line(v.txt + "\t" + suffix);
            }
        }
    });
}
