/*
 * Lays out two yearly wage statements line by line on the report writer: the company's, with ten
 * totals, and one employee's, with numbered rubrics. The figures come from the caller and are only
 * formatted, apart from a few sums and differences made while printing the employee's. Tab stops
 * are state in the writer: each SetTabStops governs the lines after it until the next one, so a
 * line moved across such a call gets other columns. Both functions pass the caller's page counter
 * on to their prints and end by releasing the fonts.
 */
#include "taxreport/Loenoplysningssedler.h"

#include "taxreport/CAarsopgoerelse.h"

#include "companies/CFirmaData.h"
#include "data/CBeloebFormat.h"
#include "data/Numre.h"
#include "print/CUdskrift.h"
#include "statistics/Godtgoerelse.h"

#include "platform/Text.h"

#include <cmath>

using platform::CDateTime;
namespace text = platform::text;

namespace loenoplysning
{
namespace
{
std::string Kr(double x)
{
    CBeloebFormat format;
    return format.FormatNoDecimals(x);
}

std::string Telefon(const std::string& telefon)
{
    return numre::FormatSeNrIf8(telefon);
}

// An empty date is held as 0, so it and an invalid date are ruled out before the year is compared;
// neither counts as falling in the year.
bool IAaret(const CDateTime& d, int aar)
{
    return d.GetOleDate() != 0.0 && d.IsValid() && d.GetYear() == aar;
}
} // namespace

// totaler must be in the order of kTekster and CAarsopgoerelse::kFelter, since one index picks the
// text, the rubric number and the amount of a line.
void UdskrivS73(CUdskrift& u, int& page, int toOutput, const CFirmaData& firma, int aar,
                const std::array<double, 10>& totaler, int antal)
{
    const int w = u.GetPrintableWidth();
    u.SetTabStops(0, nullptr);
    u.PrintLine(text::Format("ANGIVELSE AF LØN M.V. FOR %d\t03.039", aar), page, toOutput);
    u.PrintHalfRule(page, toOutput);
    u.PrintLine("75     CVR-/SE-nummer:  " + numre::FormatSeNr(firma.se_nr), page, toOutput);
    u.LineFeed(1, page);
    u.PrintLine("Forbeholdt SKAT", page, toOutput);
    const int t1 = w / 5;
    const int t2 = w * 2 / 5;
    u.SetTabStops({t1, t2});
    u.LineFeed(0.5, page);
    u.PrintLine("Modtaget\tKonverteringsdato\t", page, toOutput);
    u.LineFeed(1, page);
    // Two rules at one height, under the two labels.
    const int y = u.GetY();
    u.PrintRuleBetween(page, toOutput, 0, t1 - 20, true);
    u.SetY(y);
    u.PrintRuleBetween(page, toOutput, t1, t2 - 20, true);
    u.LineFeed(1, page);
    u.SetTabStops(0, nullptr);
    u.PrintLine(firma.navn, page, toOutput);
    u.PrintLine(firma.adresse1, page, toOutput);
    if (!firma.adresse2.empty())
        u.PrintLine(firma.adresse2, page, toOutput);
    u.PrintLine(firma.postnr_by, page, toOutput);
    u.LineFeed(0.5, page);
    u.PrintHalfRule(page, toOutput);
    // The stop is set back from the right edge by the width of the right-hand heading, and the
    // phone number on the next line uses the same stop to stand under it.
    u.SetTabStops({w - u.GetTextWidth("Telefonnummer   Regnskabsår ")});
    u.PrintLine("Virksomheden:  Driftsform\tTelefonnummer   Regnskabsår", page, toOutput);
    u.PrintLine("\t" + Telefon(firma.telefon), page, toOutput);
    u.PrintHalfRule(page, toOutput);
    u.SetTabStops({w / 5, w / 2, w * 4 / 5});
    u.PrintLine("Ophørsdato\tOphørsdato A-indkomst\tOphørsdato AM-bidrag\tOphørsårsag", page,
                toOutput);
    u.PrintLine("og årsag:", page, toOutput);
    u.PrintHalfRule(page, toOutput);
    u.SetTabStops({w - u.GetTextWidth("Rubrik-1.123.345.789,55")});
    u.PrintLine("\tRubrik\tHele kroner", page, toOutput);
    u.SetTabStops({w - u.GetTextWidth("76   -1.123.345.789,55")});
    static const char* const kTekster[] = {
        "A-indkomst før skattetræk",
        "A-skat",
        "AM-bidrag",
        "A-skattepligtige personalegoder",
        "B-indkomst, der skal betales AM-bidrag af",
        "B-indkomst, der ikke skal betales AM-bidrag af",
        "ATP-bidrag",
        "Skattefri rejse- og befordringsgodtgørelse m.m.",
        "Personalegoder, der ikke er trukket A-skat af",
        "Jubilæumsgratiale m.m."};
    for (std::size_t i = 0; i < 10; ++i)
        u.PrintLine(text::Format("%s\t%d\t", kTekster[i], CAarsopgoerelse::kFelter[i]) +
                        Kr(totaler[i]),
                    page, toOutput);
    u.PrintHalfRule(page, toOutput);
    u.LineFeed(1, page);
    u.PrintLine(text::Format("Antal oplysningssedler: %d", antal), page, toOutput);
    u.LineFeed(1, page);
    u.PrintLine("Dato og underskrift", page, toOutput);
    u.ReleaseFonts();
}

void DrawS74(CUdskrift& u, int& page, int toOutput, const CMedarbejderData& m,
             const CFirmaData& firma, int aar)
{
    using R = CAarsopgoerelse;
    const int w = u.GetPrintableWidth();
    auto linje = [&](const std::string& s) { u.PrintLine(s, page, toOutput); };
    // The dot count is given by hand for each label and nothing measures the result, so a changed
    // label needs a new count to keep its line the same length. An empty vaerdi leaves the rubric
    // as label and dots.
    auto leder = [&](const std::string& ord, int punkter, const std::string& vaerdi) {
        linje(ord + std::string(static_cast<std::size_t>(punkter), '.') + vaerdi);
    };
    auto regel = [&] { u.PrintHalfRule(page, toOutput); };
    auto beloeb = [](double x) { return "\t\t" + Kr(R::R(x)); };
    const int kolonne = u.GetTextWidth("15  ");
    const int hoejre = w - u.GetTextWidth("     123.456.789,55");

    u.SetTabStops(0, nullptr);
    linje(text::Format("OPLYSNINGSSEDDEL OM LØN M.V. FOR %d\t03.040", aar));
    regel();
    linje("Indkomstmodtageren:");
    u.SetTabStops({w * 15 / 100, w * 15 / 100 + 40});
    leder("01  CPR-nr", 30, "\t\t" + numre::FormatCprNr(m.cpr_nr));
    leder("03  Navn", 32, "\t\t" + m.navn);
    leder("04  Adresse", 29, "\t\t" + m.adresse1);
    if (!m.adresse2.empty())
        linje("\t\t" + m.adresse2);
    if (m.udland)
        linje("05  Landekode/postnr./postdistrikt... " + m.landkode + " " + m.postnr_by);
    else
        linje("05  Postnr./postdistrikt... " + m.postnr_by);
    regel();
    leder("02  Arbejdsstedkode", 35, "");
    u.SetTabStops(0, nullptr);
    std::string l06 =
        "06  Den oplysningspligtiges CVR-/SE-nr... " + numre::FormatSeNr(firma.se_nr);
    if (!firma.telefon.empty())
        l06 += "\tTlf.  " + Telefon(firma.telefon);
    linje(l06);
    linje("     " + firma.navn);
    linje("     " + firma.adresse1);
    if (!firma.adresse2.empty())
        linje("     " + firma.adresse2);
    linje("     " + firma.postnr_by);
    regel();
    linje("Ansættelsesperiode (kun en af rubrikkerne 7-10 udfyldes)");
    u.SetTabStops({kolonne});
    // A missing hire date counts as hired before the year, a missing leaving date as still
    // employed after it. For 2023, someone hired in 2019 without a leaving date gets the X in 07;
    // someone hired on 1 January 2023 does not, as 2023 < 2023 is false, and gets 01/01 to 31/12
    // in 08.
    const bool ansatFoer = m.ansatdato.GetOleDate() == 0.0 || m.ansatdato.GetYear() < aar;
    const bool ophoerEfter = m.ophoerdato.GetOleDate() == 0.0 || m.ophoerdato.GetYear() > aar;
    leder("07\tHele året (1/1 - 31/12) (sæt X)", 37,
          ansatFoer && ophoerEfter ? "\t[ X]" : "\t[  ]");
    // If 07 has its X, both of these are false, so 07 and 08 are never both filled. One date in
    // the year is enough, and the open end falls back to 1/1 or 31/12: hired on 15 March and still
    // employed gives 15/03 to 31/12.
    const bool ansat = IAaret(m.ansatdato, aar);
    const bool ophoer = IAaret(m.ophoerdato, aar);
    if (ansat || ophoer)
        leder("08\tEn sammenhængende periode", 12,
              text::Format(" fra     %02d / %02d     til     %02d / %02d",
                           ansat ? m.ansatdato.GetDay() : 1, ansat ? m.ansatdato.GetMonth() : 1,
                           ophoer ? m.ophoerdato.GetDay() : 31,
                           ophoer ? m.ophoerdato.GetMonth() : 12));
    else
        leder("08\tEn sammenhængende periode", 12, " fra        /        til        /");
    linje("09\tFlere perioder. Ansat pr. 30/11? (sæt X)\tJa..[  ]          10  Nej..[  ]");
    leder("11\tArbejdssted ej lig virksomhedens registreringsadresse (sæt X) ", 7,
          m.barbejdvaek ? "\t[ X]" : "\t[  ]");
    regel();
    linje("A-indkomst");
    u.SetTabStops({kolonne, hoejre});
    leder("13\tA-indkomst, hvoraf der skal betales AM-bidrag", 130,
          beloeb(godtgoerelse::GetAIndkomstTilDatoExclGodtgoerelse(m) - m.ejambi_til_dato));
    // mpsyg_til_dato is taken out of this rubric and added to the ATP amount in rubric 46; when it
    // is not 0 it also sets the code in rubric 68.
    leder("14\tA-indkomst, hvoraf der ikke skal betales AM-bidrag", 125,
          beloeb(m.ejambi_til_dato - m.mpsyg_til_dato));
    regel();
    linje("Indeholdte beløb");
    leder("15\tA-skat ", 168, beloeb(m.a_skat_til_dato));
    leder("16\tAM-bidrag på 8 pct", 157, beloeb(m.ambi_til_dato));
    regel();
    linje("Personalegoder, der er A-indkomst");
    leder("19\tVærdi af bil til rådighed ", 150, beloeb(m.fribil_til_dato));
    leder("21\tVærdi af fri kost og logi ", 150, beloeb(m.kostlogi_til_dato));
    leder("22\tIndskud til svensk pensionsselskab/institut (bruttobeløb)", 119, "");
    leder("23\tAM-bidrag på 8 pct af indskud indberettet i rubrik 22", 123, "");
    regel();
    linje("Andre ydelser mv., hvor der ikke er indeholdt A-skat");
    leder("36\tB-indkomst, hvoraf AM-bidrag skal betales", 135, beloeb(m.b_indkomst_til_dato));
    // A zero here leaves the rubric empty, whereas the other amounts are formatted also when they
    // are 0.
    leder("38\tB-indkomst, hvoraf AM-bidrag ikke skal betales", 130,
          m.b_indk_ejam_til_dato != 0 ? beloeb(m.b_indk_ejam_til_dato) : std::string());
    leder("39\tHædersgaver ydet som engangsbeløb fra offentlige fonde", 122, "");
    leder("40\tNaturalieydelse (Arten anføres i rubrik 67) sæt X", 127, "\t\t[  ]");
    // Rates 0 to 3 become the letters A to D, so 2 prints C; the range test keeps other values
    // from turning into arbitrary characters and leaves them blank.
    const std::string atpSats =
        m.atpsats >= 0 && m.atpsats <= 3 ? std::string(1, static_cast<char>('A' + m.atpsats)) : "";
    leder("45\tATP-satser (Blank, A, B, C eller D)", 144, "\t\t" + atpSats);
    // This amount is rounded up to whole kroner and does not pass through R::R. With atp_til_dato
    // 94.65 and mpsyg_til_dato 0, three times gives 283.95 and prints as 284. RoundBeloeb comes
    // before ceil, which would lift even a tiny floating-point excess to the next krone.
    leder("46\tATP-bidrag i alt", 160,
          "\t\t" + Kr(std::ceil(RoundBeloeb(m.atp_til_dato * 3 + m.mpsyg_til_dato))));
    leder("48\tSkattefri rejse- og befordringsgodtgørelse", 134, beloeb(m.koersel_til_dato));
    regel();
    linje("Personalegoder, der ikke er A-indkomst");
    leder("50\tVærdi af fri helårsbolig", 152, "");
    leder("51\tVærdi af fri sommerbolig i Danmark", 142, "");
    leder("52\tVærdi af fri lystbåd", 156, "");
    leder("53\tVærdi af fri TV-licens", 154, "");
    leder("54\tVærdi af fri telefon", 156, beloeb(m.fritlf_til_dato));
    // The middle stop holds the tick-box hint of the three rubrics below and is measured from the
    // longest of their labels, so the hints line up.
    u.SetTabStops({kolonne, u.GetTextWidth("63  Frikort offentlig befordring     "), hoejre});
    leder("60\tPersonalelån\t(sæt kryds)", 146, "\t\t[  ]");
    leder("62\tFri sommerbolig i udlandet\t(sæt kryds)", 137, "\t\t[  ]");
    leder("63\tFrikort offentlig befordring\t(sæt kryds)", 135, "\t\t[  ]");
    regel();
    linje("Supplerende oplysninger");
    u.SetTabStops({kolonne, hoejre});
    leder("66\tAnsattes årlige andel vedr. pc-ordning", 138, "");
    leder("83\tSødage", 170, "");
    leder("67\tYderligere oplysninger", 5, "");
    // Either amount being different from 0, also a negative one, is enough for the code.
    leder("68\tKode", 172, m.mpsyg_til_dato != 0 || m.dagpenge != 0 ? "\t\t03" : "");
    regel();
    linje("Engangsindkomst");
    leder("69\tJubilæumsgratiale / Fratrædelsesgodtgørelse", 133,
          beloeb(m.jubigrat_til_dato + m.fratraed_godtg_til_dato));
    leder("70\tHeraf indbetalt til pensionsordning", 141, "");
    leder("71\tHeraf tingsgaver", 160, "");
    u.ReleaseFonts();
}
} // namespace loenoplysning
