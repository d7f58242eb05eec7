// The payslip's header and its pay lines: sections 1 and 2 of a payslip.

#include "data/CFirmaSettings.h"
#include "data/CLandeListe.h"
#include "data/CSettings.h"
#include "companies/CFirmaData.h"
#include "data/CMedarbejderData.h"
#include "data/Datoer.h"
#include "data/Numre.h"
#include "payslips/LoensedelLayout.h"

namespace text = platform::text;
using loensedel::DagEnhed;

// Prints the top of a payslip, from employer, address and period, and then the pay lines down to
// the gross pay. Hoved places the employee's address by the window position in the settings and
// leaves the employer out where a letterhead shows it. Loenlinjer prints savings released for
// taxation, fixed and hourly pay, benefits and the free addition and deduction lines, the last
// through TfLinje. Two things in the Layout tie the steps together: loenFlag tells whether an
// amount already stands above, which decides the plus sign, and naesteLinje is the cursor into the
// free lines that the tax section continues from.
void CLoensedelUdskrift::Hoved(Layout& l)
{
    const CMedarbejderData& m = l.m;
    const CFirmaData& firma = *l.k.firma;
    const CSettings& s = *l.k.settings;
    const int brevhoved = GetBrevhoved(l.k);

    // A letterhead is preprinted above the printable area.
    if (!l.tekst && brevhoved != 0)
        l.u.SetTopMargin(brevhoved);
    // These two calls take no page arguments, unlike PrintLine, so the page is compared here.
    if (l.toOutput == l.page)
    {
        l.u.PrintPayslipTitle();
        l.u.PrintFoldMark(s.iFoldestreg);
    }

    // Text output keeps these defaults. On paper the window position is converted from millimetres
    // and made relative to the margins, so a letterhead's top margin has to be set before this:
    // 1000 units down with a margin of 200 gives y = 800.
    int x = 1;
    int y = 0;
    if (!l.tekst)
    {
        x = l.u.MmToDeviceX(s.iXRude) - l.u.GetLeftMargin();
        y = l.u.MmToDeviceY(s.iYRude) - l.u.GetTopMargin();
    }

    // The letterhead carries the employer's name and address already.
    if (l.tekst || brevhoved == 0)
    {
        l.u.SetSingleLineSpacing();
        l.Line("SE-nr: " + numre::FormatSeNr(m.se_nr) + (l.tekst ? "\tLØNAFREGNING" : ""));
        l.Line(firma.navn);
        l.Line(firma.adresse1);
        if (!firma.adresse2.empty())
            l.Line(firma.adresse2);
        l.Line(firma.postnr_by);
        if (!firma.telefon.empty())
            l.Line("Tlf. " + numre::FormatSeNrIf8(firma.telefon));
    }

    l.u.SetNormalLineSpacing();
    // Moves to the window position however many employer lines were printed above, so the optional
    // lines there do not shift the address.
    l.u.SetY(y);
    auto adresse = [&](const std::string& t) { l.u.PrintLine(t, l.page, l.toOutput, x); };
    adresse(m.navn);
    adresse(m.adresse1);
    if (!m.adresse2.empty())
        adresse(m.adresse2);
    adresse(m.postnr_by);
    // The country is added for foreign addresses only. Without a country list, or with a code the
    // list does not have, the line is left out and the address still prints.
    if (!m.landkode.empty() && m.landkode != "DK" && m_lande != nullptr)
    {
        const int i = m_lande->FindKode(m.landkode);
        if (i >= 0)
            adresse(m_lande->GetLand(i).GetNavn());
    }
    l.u.LineFeed(4.0, l.page);

    if (!m.medarbnr.empty() && !m.stilling.empty())
        l.Line(text::Format("Medarb.nr: %s   Stilling: %s", m.medarbnr.c_str(),
                            m.stilling.c_str()));
    else if (!m.medarbnr.empty())
        l.Line("Medarb.nr: " + m.medarbnr);
    else if (!m.stilling.empty())
        l.Line("Stilling: " + m.stilling);
    // Department 0 is a real department; a negative number means none. Without company settings
    // the label is printed with no name.
    if (m.afdeling >= 0)
        l.Line("Afdeling: "
               + (l.k.firmaSettings ? l.k.firmaSettings->GetAfdelingNavn(m.afdeling) : ""));
    // The # in the date format drops leading zeros, so 1 March 2024 prints as 1/3 2024.
    l.Line(text::Format("CPR-nr %s\tLønperiode: %s %s - %s %s",
                        numre::FormatCprNr(m.cpr_nr).c_str(),
                        datoer::GetUgedagNavn(m.startdato).c_str(),
                        m.startdato.Format("%#d/%#m %Y").c_str(),
                        datoer::GetUgedagNavn(m.slutdato).c_str(),
                        m.slutdato.Format("%#d/%#m %Y").c_str()));
    l.Rule();
}

namespace
{

// One block of SH or Fritvalg savings being taxed: the taxable amount, what is taken off it, and
// where the rest goes. A tilBeskat of 0 skips the block.
struct ShFvBlok
{
    const char* overskrift;
    double tilBeskat;
    double ambi;
    const double* mp; // none: the block has no pension-contribution line
    double aSkat;
    const char* resultat;
    double beloeb;
};

// An unknown code gives an empty caption, so the fixed pay is still printed, without a name.
const char* AfloenPeriodeTekst(int periode)
{
    switch (periode)
    {
    case 0: return "Månedsløn";
    case 1: return "14 dages løn";
    case 2: return "Ugeløn";
    case 3: return "Løn for løsarbejde";
    default: return "";
    }
}

} // namespace

// Prints one free line with the sign the caller passes; the amount itself is not negated. Tab
// stops are left as the last line needed them, so callers set their own afterwards.
void CLoensedelUdskrift::TfLinje(Layout& l, const CTillaegFradragData& linje,
                                 const char* fortegn)
{
    // Quantity and rate are hidden only if the total tells enough: a flagged line of 3 á 50 with
    // total 150 shows 150, but 3 á 50 with total 0 is written out in full. With quantity, rate and
    // total all 0, the short form is used.
    const bool kunTotal = linje.bKunTotal && (linje.total != 0 || (linje.antal == 0
                                                                   && linje.sats == 0));
    if (kunTotal)
    {
        l.AmountColumn();
        l.Line(text::Format("%s\t%s\t%s", linje.text.c_str(), fortegn, l.A(linje.total).c_str()),
               true);
    }
    else
    {
        l.RateColumns();
        l.Line(text::Format("%s\t%s á %s\t%s\t%s", linje.text.c_str(), l.N(linje.antal).c_str(),
                            l.A(linje.sats).c_str(), fortegn, l.A(linje.total).c_str()),
               true);
    }
}

void CLoensedelUdskrift::Loenlinjer(Layout& l)
{
    const CMedarbejderData& m = l.m;
    // Named copies, since the blocks below keep pointers to them; both live until the method ends.
    const double shMp = m.sh_ubeskat_mp;
    const double shBeskatMp = m.sh_beskat_mp;
    // In each pair, the first block is paid out with this payslip and the second stays saved as
    // taxed money.
    const ShFvBlok blokke[] = {
        {"Optjent SH til beskatning", m.sh_ubeskat_til_beskat, m.sh_ubeskat_ambi, &shMp,
         m.sh_ubeskat_a_skat, "Til udbetaling (se nedenfor)", m.sh_ubeskat_til_udbetaling},
        {"Optjent SH til beskatning", m.sh_til_beskat, m.sh_beskat_ambi, &shBeskatMp,
         m.sh_beskat_a_skat, "Opsparet beskattet SH-godtgørelse", m.sh_beskat},
        {"Optjent Fritvalg til beskatning", m.fv_ubeskat_til_beskat, m.fv_ubeskat_ambi, nullptr,
         m.fv_ubeskat_a_skat, "Til udbetaling (se nedenfor)", m.fv_ubeskat_til_udbetaling},
        {"Optjent Fritvalg til beskatning", m.fv_til_beskat, m.fv_beskat_ambi, nullptr,
         m.fv_beskat_a_skat, "Beskattet Fritvalg-optjening", m.fv_beskat},
    };
    for (const ShFvBlok& b : blokke)
    {
        if (b.tilBeskat == 0)
            continue;
        l.Line(text::Format("%s\t%s", b.overskrift, l.A(b.tilBeskat).c_str()));
        if (m.PaysAmbi() || b.ambi > 0)
            l.Line(" - Arbejdsmarkedsbidrag\t" + l.A(b.ambi));
        if (b.mp && *b.mp != 0)
            l.Line(" - særlig pensionsopsparing (1,00%)\t" + l.A(*b.mp));
        if (m.PaysASkat() || b.aSkat > 0)
            l.Line(" - A-skat\t" + l.A(b.aSkat));
        l.SumRule();
        l.Line(text::Format("%s\t%s", b.resultat, l.A(b.beloeb).c_str()));
        l.u.LineFeed(1.0, l.page);
    }

    if (m.fast_lon != 0)
    {
        l.Line(text::Format("%s\t%s", AfloenPeriodeTekst(m.afloen_periode),
                            l.A(m.fast_lon).c_str()));
        l.loenFlag = true;
    }
    // A single middle stop for the rows that show quantity and rate between caption and amount.
    l.u.SetTabStops({static_cast<int>(0.4 * l.u.GetPrintableWidth())});
    if (m.time_lon != 0)
    {
        l.Line(text::Format("Timeløn\t%s timer á %s\t%s", l.A(m.antal_timer).c_str(),
                            l.A(m.time_sats).c_str(), l.A(m.time_lon).c_str()));
        l.loenFlag = true;
    }
    struct Feriefridage
    {
        const char* tekst;
        double dage;
        double sats;
    };
    for (const Feriefridage& f :
         {Feriefridage{"Afholdte feriefridage", m.feriefridageAfholdDage, m.feriefridageAfholdSats},
          Feriefridage{"Ikke-afholdte feriefridage", m.feriefridageUdbetalDage,
                       m.feriefridageUdbetalSats}})
    {
        // Rounded before the test, so a product that rounds to 0 gives no line. Days with rate 0
        // are dropped here and reported without money by Udbetaling.
        const double beloeb = l.fmt.Rounded(f.dage * f.sats);
        if (beloeb != 0)
            l.Line(text::Format("%s\t%s %s á %s\t%s", f.tekst, l.T(f.dage).c_str(),
                                DagEnhed(f.dage), l.A(f.sats).c_str(), l.A(beloeb).c_str()));
    }
    l.NoTabs();
    if (m.akkord_lon != 0)
    {
        l.Line("Akkordløn\t" + l.A(m.akkord_lon));
        l.loenFlag = true;
    }
    l.AmountColumn();

    // A benefit or addition is the first amount of the pay until a pay line was printed.
    auto plusLinje = [&](const std::string& tekst, double beloeb)
    {
        l.Line(text::Format("%s\t%s\t%s", tekst.c_str(), l.loenFlag ? "+" : "",
                            l.A(beloeb).c_str()));
        l.loenFlag = true;
    };
    // The caption names pension as part of the basis when the employer pays into at least one of
    // the three schemes. The amount is stored, not computed here.
    if (m.stBedBeloeb > 0)
        plusLinje(m.kapital_firma > 0 || m.pens_firma > 0 || m.amp_firma > 0
                      ? "Store bededag kompensation (0,45% af løn og del af pension)"
                      : "Store bededag kompensation (0,45% af fast løn)",
                  m.stBedBeloeb);
    // The benefits are added so that they are taxed, and Udbetaling takes the same amounts off
    // again because they are not paid in cash: a car worth 4.000 is plus 4.000 here and minus
    // 4.000 there.
    const std::pair<std::string, double> goder[] = {
        {"Kost og logi", m.kostlogi},
        {"Værdi af fri bil", m.fribil},
        {"Værdi af " + l.godeOrd, m.multimedie},
        {"Sundhedsforsikring", m.sundhed},
        {"Udbetalt a-conto løn", m.a_conto},
    };
    for (const auto& [tekst, beloeb] : goder)
        if (beloeb != 0)
            plusLinje(tekst, beloeb);
    if (m.fradrag_a_conto != 0)
        l.Line("Fradrag af tidligere udbetalt a-conto løn\t-\t" + l.A(m.fradrag_a_conto));
    if (m.dagpenge != 0)
        plusLinje(m.dagptxt, m.dagpenge);

    // The cursor moves past each line as it is printed and is not reset. Additions must therefore
    // come before deductions, and SkatOgBidrag has to run after this method to pick up groups 3
    // and 4.
    while (l.HasLine(1))
    {
        TfLinje(l, l.linjer[l.naesteLinje++], l.loenFlag ? "+" : "");
        l.loenFlag = true;
    }
    while (l.HasLine(2))
        TfLinje(l, l.linjer[l.naesteLinje++], "-");

    l.SumRule();
    // TfLinje may have left the rate columns in place. The tax section starts without setting
    // stops and relies on these.
    l.AmountColumn();
    // The empty column between the two tabs is the sign column.
    l.Line("Løn\t\t" + l.A(m.ferie_lon));
}
