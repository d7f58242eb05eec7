/*
 * Reads a tax-card file of fixed-width records into cards. Laes checks the header line first and
 * returns at once if it does not fit. Each card line is then cut up by position, its digits, date
 * and number fields are tested, and it ends either among the cards or among the rejected with a
 * reason, so one bad line does not stop the rest.
 */
#include "taxreport/SkattekortFil.h"

#include "taxreport/CKvitteringLaeser.h"

#include "platform/Text.h"

#include <cstdlib>
#include <optional>

namespace skattekortfil
{
namespace
{
// Blanks and signs fail here, unlike in Tal, so a number or date part left blank in the file is
// rejected and not read as 0.
bool AllDigits(std::string_view s)
{
    if (s.empty())
        return false;
    for (char c : s)
        if (c < '0' || c > '9')
            return false;
    return true;
}

/// Leading blanks, an optional sign, digits and (with decimals) one '.' and digits; a
/// field of blanks reads as 0. None when anything else stands in the field.
std::optional<double> Tal(std::string_view field, bool decimals)
{
    const std::string trimmed = platform::text::Trim(field);
    if (trimmed.empty())
        return 0.0;
    std::size_t i = trimmed[0] == '+' || trimmed[0] == '-' ? 1 : 0;
    std::size_t digits = 0;
    bool point = false;
    for (; i < trimmed.size(); ++i)
    {
        const char c = trimmed[i];
        if (c >= '0' && c <= '9')
            ++digits;
        else if (c == '.' && decimals && !point)
            point = true;
        else
            return std::nullopt;
    }
    if (digits == 0)
        return std::nullopt;
    // strtod alone would take 12x as 12 and also accept exponents, so the loop above has to test
    // every character first.
    return std::strtod(trimmed.c_str(), nullptr);
}
} // namespace

Resultat Laes(std::string_view bytes)
{
    Resultat r;
    const auto lines = kvittering::SplitLinjer(bytes);
    if (lines.empty() || lines[0].size() != 128 || lines[0].substr(0, 4) != "0607")
        return r;
    // Set by the header alone: a file with a good header and no card lines is valid with both
    // lists empty.
    r.gyldig = true;
    for (std::size_t n = 1; n < lines.size(); ++n)
    {
        // Lines of another kind or length are skipped without being listed as rejected. The
        // accepted lengths keep every substr below in range, the last field ending at 149 + 7 =
        // 156.
        const std::string_view l = lines[n];
        if (l.size() < 100 || l.substr(0, 4) != "0608" || (l.size() != 156 && l.size() != 159))
            continue;
        Afvist afvist{static_cast<int>(n + 1), platform::text::FromCp1252(l.substr(4, 10)), {}};
        const std::string_view cpr = l.substr(4, 10);
        const std::string_view se = l.substr(14, 8);
        const std::string_view aar = l.substr(30, 4);
        const std::string_view md = l.substr(34, 2);
        const std::string_view dag = l.substr(36, 2);
        CSkattekortData kort;
        // The first failing test gives the reason. SetDate both tests the date and fills
        // kort.dato, and it runs only once all three parts are known to be digits.
        if (!AllDigits(cpr))
            afvist.grund = "CPR-nummeret er ikke 10 cifre";
        else if (!AllDigits(se))
            afvist.grund = "SE-nummeret er ikke 8 cifre";
        else if (!AllDigits(aar) || !AllDigits(md) || !AllDigits(dag) ||
                 !kort.dato.SetDate(std::atoi(std::string(aar).c_str()),
                                    std::atoi(std::string(md).c_str()),
                                    std::atoi(std::string(dag).c_str())))
            afvist.grund = "datoen er ugyldig";
        const auto type = Tal(l.substr(46, 1), false);
        const auto traekpct = Tal(l.substr(51, 3), true);
        const auto frikort = Tal(l.substr(54, 9), true);
        const auto pr_dag = Tal(l.substr(63, 9), true);
        const auto uge = Tal(l.substr(72, 9), true);
        const auto _14dag = Tal(l.substr(81, 9), true);
        const auto pr_md = Tal(l.substr(90, 9), true);
        const auto lbnr = Tal(l.substr(149, 7), true);
        if (afvist.grund.empty() &&
            !(type && traekpct && frikort && pr_dag && uge && _14dag && pr_md && lbnr))
            afvist.grund = "et talfelt indeholder andet end tal";
        if (!afvist.grund.empty())
        {
            r.afviste.push_back(afvist);
            continue;
        }
        kort.cpr_nr = std::string(cpr);
        kort.se_nr = std::string(se);
        kort.type = static_cast<int>(*type);
        // A card of type 0 ("no card") withholds 55 %.
        kort.traekpct = kort.type == 0 ? 55.0 : *traekpct;
        kort.frikort = *frikort;
        kort.dag = *pr_dag;
        kort.uge = *uge;
        kort._14dag = *_14dag;
        kort.md = *pr_md;
        kort.lbnr = *lbnr;
        r.kort.push_back(kort);
    }
    return r;
}

} // namespace skattekortfil
