// The payslip's holiday pay, holiday ledger and year-to-date block: sections 5 and 6.

#include "data/CSettings.h"
#include "companies/CFirmaData.h"
#include "data/CMedarbejderData.h"
#include "data/CMedarbejdereExtraData.h"
#include "employees/CFerieAar.h"
#include "holiday/CFerieSaldo.h"
#include "payslips/LoensedelLayout.h"
#include "platform/db/CDaoException.h"

#include <algorithm>
#include <cmath>

namespace text = platform::text;
using platform::CDateTime;


// Prints the period's holiday pay, an optional holiday ledger and the year-to-date block. Holiday
// pay comes first, and the ledger follows when ferieregnskab_paa_loenafr is set for the employee.
// AaretTilDato is a separate step: it gathers its items in a list, counts them to ask for a page
// break, prints them in column pairs and hands over to AaretsTaellere for the counters. The
// methods write through one Layout, whose tab stops carry over between lines. A ledger that cannot
// be computed in full marks the layout ufuldstaendig, and printing goes on.
void CLoensedelUdskrift::Ferie(Layout& l)
{
    Feriepenge(l);
    if (l.m.ferieregnskab_paa_loenafr)
        Ferieregnskab(l);
}

// Prints stored amounts, from gross through deductions to net. A gross of 0 leaves the whole block
// out, including its rule.
void CLoensedelUdskrift::Feriepenge(Layout& l)
{
    const CMedarbejderData& m = l.m;
    if (m.feriepenge == 0)
        return;
    // A missing l.extra counts as no own scheme. With an own scheme, periods ending on or after 1
    // September 2019 get the gross line alone; earlier ones get the full breakdown.
    const bool egenOrdning = l.extra != nullptr && l.extra->feriepengeUdbetaler == "egen"
                             && m.slutdato >= CDateTime(2019, 9, 1);
    l.Rule();
    if (egenOrdning)
    {
        l.Line("Feriepenge for perioden (brutto / ubeskattet)\t" + l.A(m.feriepenge));
        return;
    }
    l.Line("Feriepenge\t" + l.A(m.feriepenge));
    // A booked amount is shown even for an employee who is not liable, so the step from gross to
    // net stays visible. The A-skat line below works the same way.
    if (m.PaysAmbi() || m.bogf_ambi_ferie > 0)
        l.Line(text::Format(" - Arbejdsmarkedsbidrag (%s%%)\t%s",
                            l.N(l.k.settings->amb_pct).c_str(), l.A(m.bogf_ambi_ferie).c_str()));
    if (m.mpf != 0)
        l.Line(" - særlig pensionsopsparing (1,00%)\t" + l.A(m.mpf));
    if (m.PaysASkat() || m.bogf_ferie_a_skat > 0)
    {
        if (m.ferie_grundfradrag > 0)
            l.Line(text::Format(" - A-skat  (fradrag: %s)\t%s", l.N(m.ferie_grundfradrag).c_str(),
                                l.A(m.bogf_ferie_a_skat).c_str()));
        else
            l.Line(" - A-skat\t" + l.A(m.bogf_ferie_a_skat));
    }
    // The freeze year of the change of the holiday act: the net pay is saved in the fund.
    const bool indefrosset =
        m.slutdato >= CDateTime(2019, 9, 1) && m.slutdato < CDateTime(2020, 9, 1);
    // The freeze year is tested first and overrides feriekort: a period ending 31 August 2020 gets
    // the Feriemidler text, one ending 1 September 2020 goes by feriekort again.
    const char* netto = indefrosset ? "Feriepenge netto (opspares i Lønmodtagernes Feriemidler)"
                        : m.feriekort ? "Feriepenge netto (afregnes via feriekort)"
                                      : "Feriepenge netto (afregnes via FerieKonto)";
    l.Line(text::Format("%s\t%s", netto, l.A(m.bogf_ferie).c_str()));
}

void CLoensedelUdskrift::Ferieregnskab(Layout& l)
{
    // The calculator is given a pointer to this local copy, so the pointer has to be cleared again
    // before the method returns and the copy is gone.
    CMedarbejderData m = l.m;
    CFerieSaldoArray linjer;
    m_ferieSaldo->SetMedarbejder(&m);
    // A ledger with a line missing is not the balance: the payslip is incomplete.
    if (!m_ferieSaldo->ComputeSaldi(linjer))
        l.ufuldstaendig = true;
    m_ferieSaldo->SetMedarbejder(nullptr);

    // The earning year of the period's end date picks the layout below and, in the older layout,
    // tells this year's holiday from what is left of earlier years.
    const int aar = CFerieAar::GetOptjeningsaar(m.slutdato);
    // A line with money but no days counts as shown only when afloen_form is not 0, since linje
    // prints no amounts for form 0.
    const auto vises = [&](const CFerieSaldoLinje& f)
    { return f.dage > 0 || (f.godtg > 0 && m.afloen_form != 0); };
    // An empty ledger also ends here, because none_of is true for an empty range. The balances are
    // computed before this test, so a failure marks the payslip incomplete even when no ledger is
    // printed.
    if (m.afloen_form == 3 || std::none_of(linjer.begin(), linjer.end(), vises))
        return;
    // Days to one decimal, half up in one step: rounding to øre first would carry 12,346
    // up to 12,4.
    const auto dage = [&](double d) { return l.T(std::floor(d * 10 + 0.5 + 1e-9) / 10); };
    const int pairTab = l.u.GetColumnPairTab();
    const int amountTab = static_cast<int>(0.65 * l.u.GetPrintableWidth());
    // Prints one ledger row, with the amount in a second column unless afloen_form is 0. The extra
    // tab stop is set for that row and then taken away, so the next line finds the single stop of
    // the block again.
    const auto linje = [&](const std::string& tekst, const std::string& beloeb)
    {
        if (m.afloen_form == 0)
        {
            l.Line(tekst);
            return;
        }
        l.u.SetTabStops({pairTab, amountTab});
        l.Line(tekst + "\t" + beloeb);
        l.u.SetTabStops({pairTab});
    };
    const auto optjent = [&](const CFerieSaldoLinje& f, const std::string& tekst)
    { linje(tekst, l.A(f.godtg)); };

    if (CFerieAar::IsNyFerielovAar(aar))
    {
        // The older of two years is left out once its holiday is used up.
        const std::size_t foerste = linjer.size() == 2 && linjer[0].saldo_dage <= 0 ? 1 : 0;
        // Rows needed: two for a year whose balance differs from the days earned, otherwise one.
        // With 25 earned and 10 left in one year and 8 of 8 in the other, that is 2 + 1 = 3, and
        // room for 6 is asked for.
        double behov = 0;
        for (std::size_t i = foerste; i < linjer.size(); ++i)
            behov += linjer[i].saldo_dage != linjer[i].dage ? 2 : 1;
        if (!l.u.CheckPageBreak(l.page, behov + 3))
            l.Rule();
        l.Line("Ferieregnskab");
        l.u.BeginColumnPairs();
        l.u.SetTabStops({pairTab});
        // Runs backwards so the newest year is printed first. The test compares before it
        // decrements, so the body sees size - 1 down to foerste and the unsigned index is not used
        // after passing zero.
        for (std::size_t i = linjer.size(); i-- > foerste;)
        {
            const CFerieSaldoLinje& f = linjer[i];
            if (vises(f))
                optjent(f, text::Format("\tFerie optjent i %s%s\t%s dage",
                                        CFerieAar::FormatAar(f.aar).c_str(),
                                        f.brutto ? " (brutto)" : "", dage(f.dage).c_str()));
            // The remaining days get their own row when they differ from the earned days, whether
            // or not the earned row was shown. The amount column stays blank unless the line is
            // gross.
            if (f.saldo_dage != f.dage)
                linje(text::Format("\tRestferie i %s\t%s dage",
                                   CFerieAar::FormatAfholdelsesperiode(f.aar).c_str(),
                                   dage(f.saldo_dage).c_str()),
                      f.brutto ? l.A(f.saldo_godtg) : std::string());
        }
        return;
    }

    // Counts every ledger line, including those vises will skip, so the room asked for may be more
    // than is used.
    if (!l.u.CheckPageBreak(l.page, static_cast<double>(linjer.size()) + 3))
        l.Rule();
    l.Line("Ferieregnskab");
    l.u.BeginColumnPairs();
    l.u.SetTabStops({pairTab});
    for (const CFerieSaldoLinje& f : linjer)
    {
        if (!vises(f))
            continue;
        const char* brutto = f.brutto ? " (brutto)" : "";
        // The year 9999 marks the frozen holiday and must be caught before FormatAar, which would
        // treat it as a calendar year.
        if (f.aar == 9999)
            optjent(f, text::Format("\tIndefrosset ferie optjent i 2019/20%s\t%s dage", brutto,
                                    dage(f.dage).c_str()));
        else
            optjent(f, text::Format("\t%s optjent i %s%s\t%s dage",
                                    f.aar == aar ? "Ferie" : "Restferie",
                                    CFerieAar::FormatAar(f.aar).c_str(), brutto,
                                    dage(f.dage).c_str()));
    }
}

// The items in poster are built first and printed later, because the page-break test needs their
// number before the heading goes out.
void CLoensedelUdskrift::AaretTilDato(Layout& l)
{
    const CMedarbejderData& m = l.m;
    const CSettings& s = *l.k.settings;
    // 1 always, 2 when the amount is not 0.
    auto vis = [](int valg, double beloeb) { return valg == 1 || (valg == 2 && beloeb != 0); };

    CDateTime first, last;
    CFerieAar::GetOptjeningsperiode(CFerieAar::GetOptjeningsaar(m.slutdato), first, last);
    // Days and months only, so 1 September to 31 August reads 1.9-31.8.
    const std::string periode = text::Format("%d.%d-%d.%d", first.GetDay(), first.GetMonth(),
                                             last.GetDay(), last.GetMonth());
    const double mpTilDato = m.mp_til_dato + m.mpf_til_dato;
    // The company's visaltidtimer shows the hours even when they are 0. Without it, the setting
    // counts only for afloen_form 1.
    const bool timer = l.k.firma->visaltidtimer
                       || (m.afloen_form == 1 && vis(s.iBundPkt_timer, m.timer_til_dato));

    double opsparing = 0;
    bool visOpsparing = false;
    if (m.feriefridageOpsparPct > 0 && m.feriefridagePrAar > 0)
    {
        // The employee's own percentage replaces the general one when it is not 0. The saving is
        // scaled from the holiday pay: 12.500 at 12,5 % with a saving of 2,5 % gives 12.500 * 2,5
        // / 12,5 = 2.500. Requiring pct > 0 also prevents a division by zero.
        const double pct = m.egen_ferie_pct != 0 ? m.egen_ferie_pct : s.feriepenge_pct;
        visOpsparing = pct > 0 && m.feriepenge_til_dato > 0;
        if (visOpsparing)
            opsparing = m.feriepenge_til_dato * m.feriefridageOpsparPct / pct;
    }

    struct Post
    {
        bool vis;
        std::string tekst;
    };
    // Only a shown item's amount is formatted.
    auto post = [&](bool v, const std::string& caption, double beloeb)
    { return Post{v, v ? caption + "\t" + l.A(beloeb) : std::string()}; };
    // The order here is the print order. ATP is tested on the stored amount but printed as three
    // times it. The SP items ignore the settings and appear when not 0, and the telephone item
    // gives way to multimedie from 2010. A period ending in 2024 labels the saving 2025/26.
    const std::vector<Post> poster = {
        post(vis(s.iBundPkt_atp, m.atp_til_dato), "ATP", 3 * m.atp_til_dato),
        post(vis(s.iBundPkt_ferie, m.feriepenge_til_dato), "Feriepenge før skat (" + periode + ")",
             m.feriepenge_til_dato),
        post(vis(s.iBundPkt_feriepes, m.feriepes_til_dato),
             "Optjente feriepenge (" + periode + ")", m.feriepes_til_dato),
        post(vis(s.iBundPkt_sh, m.sh_til_dato), "Ubeskattet SH", m.sh_til_dato),
        post(vis(s.iBundPkt_shbeskat, m.sh_beskat_til_dato), "Beskattet SH",
             m.sh_beskat_til_dato),
        post(vis(s.iBundPkt_fritvalg, m.fv_til_dato), "Ubeskattet Fritvalg", m.fv_til_dato),
        post(vis(s.iBundPkt_fritvalgbeskat, m.fv_beskat_til_dato), "Beskattet Fritvalg",
             m.fv_beskat_til_dato),
        post(vis(s.iBundPkt_kapital, m.kapitalpension_til_dato),
             l.aar <= 2012 ? "Kapitalpension" : "Pensionsordning", m.kapitalpension_til_dato),
        post(vis(s.iBundPkt_amp, m.amp_til_dato), "AMP (arb.mar.pens)", m.amp_til_dato),
        post(vis(s.iBundPkt_pens, m.pens_til_dato), "Anden pension", m.pens_til_dato),
        post(vis(s.iBundPkt_koersel, m.koersel_til_dato), "Skattefri godtgørelse",
             m.koersel_til_dato),
        post(vis(s.iBundPkt_km, m.kilometer_til_dato), "Kørte kilometer", m.kilometer_til_dato),
        post(timer, "Arbejdstimer", m.timer_til_dato),
        post(vis(s.iBundPkt_bindkomst, m.b_indk_ejam_til_dato + m.b_indkomst_til_dato),
             "B-indkomst", m.b_indk_ejam_til_dato + m.b_indkomst_til_dato),
        post(mpTilDato != 0, "SP-bidrag", mpTilDato),
        post(m.mpsyg_til_dato != 0, "SP af sygedagpenge", m.mpsyg_til_dato),
        post(vis(s.iBundPkt_saerlig, m.saerlig_indkomst_til_dato), "Særlig indkomst",
             m.saerlig_indkomst_til_dato),
        post(vis(s.iBundPkt_ejambi, m.ejambi_til_dato), "A-indkomst u/AMB-pligt",
             m.ejambi_til_dato),
        post(vis(s.iBundPkt_kostlogi, m.kostlogi_til_dato), "Kost og logi", m.kostlogi_til_dato),
        post(vis(s.iBundPkt_fribil, m.fribil_til_dato), "Værdi af fri bil", m.fribil_til_dato),
        post(l.aar <= 2009 && vis(s.iBundPkt_fritlf_multimedie, m.fritlf_til_dato),
             "Værdi af fri telefon", m.fritlf_til_dato),
        post(l.aar >= 2010 && vis(s.iBundPkt_fritlf_multimedie, m.multimedie_til_dato),
             "Værdi af " + l.godeOrd, m.multimedie_til_dato),
        post(vis(s.iBundPkt_tillaeg, m.tillaeg_efter_skat_til_dato), "Tillæg efter skat",
             m.tillaeg_efter_skat_til_dato),
        post(vis(s.iBundPkt_fradrag, m.fradrag_efter_skat_til_dato), "Fradrag efter skat",
             m.fradrag_efter_skat_til_dato),
        post(s.iBundPkt_fritlf_multimedie != 0 && m.sundhed_til_dato != 0, "Sundhedsforsikring",
             m.sundhed_til_dato),
        post(visOpsparing,
             text::Format("Feriefridage %.2d/%.2d", m.slutdato.GetYear() + 1,
                          (m.slutdato.GetYear() + 2) % 100),
             opsparing),
    };

    // The saving item counts for the page break whenever the account is in use.
    int antal = m.feriefridageOpsparPct > 0 && m.feriefridagePrAar > 0 && !visOpsparing ? 1 : 0;
    for (const Post& p : poster)
        antal += p.vis ? 1 : 0;
    // Two items share a row, so an odd count is rounded up: 7 items need 4 rows, and with the 4
    // added for the fixed part, room for 8 is requested.
    if (!l.u.CheckPageBreak(l.page, (antal + 1) / 2 + 4))
        l.Rule();
    l.Line("Året til dato");
    l.u.BeginColumnPairs();
    auto par = [&](const std::string& t) { l.u.PrintColumnPair(t, l.page, l.toOutput); };
    par("Løn\t" + l.A(m.ferie_lon_til_dato));
    par("A-indkomst\t" + l.A(m.a_indkomst_til_dato - m.mpsyg_til_dato));
    par("A-skat\t" + l.A(m.a_skat_til_dato));
    par("Arbejdsmarkedsbidrag\t" + l.A(m.ambi_til_dato));
    for (const Post& p : poster)
        if (p.vis)
            par(p.tekst);
    // Closes the pair columns before the counters, which are printed as ordinary lines.
    l.u.EndColumnPair(l.page);

    AaretsTaellere(l);

    // The to-date count is added to this period's count, so 5 earlier and 2 now reads 7. An amount
    // without a count also opens the block.
    const int n = m.ndagp + m.ndagp_til_dato;
    if (n + m.dagpenge != 0)
    {
        l.u.LineFeed(1.0, l.page);
        l.Line(text::Format("Der er udbetalt %d dagpengegodtgørelser i %d.", n,
                            m.slutdato.GetYear()));
        // Three wordings: no number when the period has an amount but no count, singular for 1,
        // and the number otherwise.
        if (m.ndagp == 0)
            l.Line(text::Format("I denne lønperiode er der udbetalt kr. %s i "
                                "dagpengegodtgørelse.",
                                l.A(m.dagpenge).c_str()));
        else if (m.ndagp == 1)
            l.Line(text::Format("I denne lønperiode er der udbetalt kr. %s i 1 "
                                "dagpengegodtgørelse.",
                                l.A(m.dagpenge).c_str()));
        else
            l.Line(text::Format("I denne lønperiode er der udbetalt kr. %s i %d "
                                "dagpengegodtgørelser.",
                                l.A(m.dagpenge).c_str(), m.ndagp));
    }

    if (!m.besked.empty())
    {
        l.u.LineFeed(1.0, l.page);
        l.u.SetTabStops({l.u.GetPrintableWidth()});
        l.Line(m.besked + "\t", true);
    }
}

// Prints the running total of counters flagged udialt that are attached to the employee at the
// period's end and have at least one value other than 0.
void CLoensedelUdskrift::AaretsTaellere(Layout& l)
{
    const CMedarbejderData& m = l.m;
    LoensedelTabeller& t = *l.k.tabeller;
    bool foerste = true;
    ForEachTaeller(l, [&](const CTaellevaerkData& def)
    {
        if (!def.udialt)
            return;
        CTaelData v;
        t.tael.FindValueForPeriod(def.id, l.k.seNr, m.cpr_nr, m.slutdato, v);
        if (!t.taeladm.IsAttachedAt(def.id, l.k.seNr, m.cpr_nr, m.slutdato)
            || (v.ialt == 0 && v.periode == 0 && v.opned == 0))
            return;
        // The gap and the tab reset wait for the first counter that is really printed, so a
        // payslip without counters gets no stray space.
        if (foerste)
        {
            l.u.LineFeed(0.3, l.page);
            l.NoTabs();
            foerste = false;
        }
        l.Line(def.udialttxt + "\t" + l.A(v.ialt));
    });
}
