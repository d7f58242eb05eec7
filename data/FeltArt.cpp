/*
 * Checks what is typed in a screen's fields and turns it into numbers or dates. A factory method
 * builds the field's kind with its range and decimals; Kontroller then gives the Danish message
 * for a text that does not fit, while Tal and LaesDato give the value. Kontroller asks those same
 * readers first and reads a number a second time just to choose the message, so an accepted number
 * can also be read. Numbers from files go through TalAfvisning and then Afrundet instead.
 */
#include "data/FeltArt.h"

#include "data/CBeloebFormat.h"
#include "data/Datoer.h"
#include "data/Tekster.h"
#include "platform/DateTime.h"
#include "platform/Text.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace
{

using platform::text::Format;

bool Ciffer(char c)
{
    return c >= '0' && c <= '9';
}

std::string Tal(double x, int decimaler)
{
    CBeloebFormat format;
    return decimaler == 0 ? format.FormatNoDecimals(x) : format.FormatNoZeroDecimals(x);
}

/// The runs of digits of a typed date, when the text is nothing else: one run (ddmmyy,
/// ddmmyyyy) or three, each pair parted by one '-', '.' or '/'. Text after the year and a
/// date without a year are no date here, whatever a lenient reader makes of them.
bool DatoForm(const std::string& text)
{
    // Keeps the lengths of the runs, not their values: "1/2-2026" gives 1, 1 and 4 and passes,
    // "010226" gives 6 and passes, and "1-2" gives 1 and 1 and is refused. Whether the day exists
    // in the month is left to ParseDato.
    std::vector<std::size_t> runs;
    std::size_t i = 0;
    while (i < text.size())
    {
        std::size_t n = 0;
        while (i + n < text.size() && Ciffer(text[i + n]))
            ++n;
        if (n == 0)
            return false;
        runs.push_back(n);
        i += n;
        if (i == text.size())
            break;
        if (text[i] != '-' && text[i] != '.' && text[i] != '/')
            return false;
        ++i;
        if (i == text.size())
            return false;
    }
    if (runs.size() == 1)
        return runs[0] == 6 || runs[0] == 8;
    return runs.size() == 3 && runs[0] <= 2 && runs[1] <= 2 && (runs[2] == 2 || runs[2] == 4);
}

bool KunCifre(const std::string& text, std::size_t min, std::size_t max)
{
    return text.size() >= min && text.size() <= max && tekster::IsDigits(text);
}

} // namespace

CFeltArt CFeltArt::Tekst(std::string paakraevet)
{
    CFeltArt art(Slags::Tekst);
    art.m_paakraevet = std::move(paakraevet);
    return art;
}

CFeltArt CFeltArt::Linjer()
{
    CFeltArt art(Slags::Tekst);
    art.m_linjer = true;
    return art;
}

std::string CFeltArt::StyretegnTekst(const std::string& navn)
{
    return Format("Feltet \"%s\" indeholder et linjeskift eller et andet styretegn, som ikke "
                  "kan bruges.",
                  navn.c_str());
}

CFeltArt CFeltArt::Beloeb(double min, double max)
{
    return CFeltArt(Slags::Beloeb, min, max, 2);
}

CFeltArt CFeltArt::Kroner(double min, double max)
{
    return CFeltArt(Slags::Beloeb, min, max, 0);
}

CFeltArt CFeltArt::Procent(double min, double max, bool hele)
{
    return CFeltArt(Slags::Procent, min, max, hele ? 0 : 2);
}

CFeltArt CFeltArt::Heltal(long min, long max)
{
    return CFeltArt(Slags::Heltal, static_cast<double>(min), static_cast<double>(max), 0);
}

CFeltArt CFeltArt::Antal(double min, double max, int decimaler)
{
    return CFeltArt(Slags::Antal, min, max, decimaler);
}

CFeltArt CFeltArt::Dato()
{
    return CFeltArt(Slags::Dato);
}

CFeltArt CFeltArt::Cpr()
{
    return CFeltArt(Slags::Cpr);
}

// Keeps the number's name in m_paakraevet, the field that holds the message of a required text.
// ErPaakraevet also tests for Slags::Tekst, so the name does not make the number required.
CFeltArt CFeltArt::SeCvr(std::string nummer)
{
    CFeltArt art(Slags::SeCvr);
    art.m_paakraevet = std::move(nummer);
    return art;
}

// The length is tested before the digits, so "12a" is told that it is too short, not that it holds
// a letter. Empty text counts as too short as well, so a caller that allows it must return before
// the call, as Kontroller does.
std::optional<std::string> CFeltArt::SeCvrFejl(const std::string& nummer,
                                               const std::string& cifre)
{
    const auto laengde = platform::text::Length(cifre);
    if (laengde < 8)
        return nummer + "-nummeret er for kort. Det skal være på 8 tegn.";
    if (laengde > 8)
        return nummer + "-nummeret er for langt. Det skal være på 8 tegn.";
    if (!tekster::IsDigits(cifre))
        return nummer + "-nummeret er ugyldigt. Det indeholder andre tegn end tal.";
    return std::nullopt;
}

CFeltArt CFeltArt::PNummer()
{
    return CFeltArt(Slags::PNummer);
}

CFeltArt CFeltArt::Cifre(int hoejst)
{
    CFeltArt art(Slags::Cifre);
    art.m_max = hoejst;
    return art;
}

std::optional<platform::CDateTime> CFeltArt::LaesDato(const std::string& raw)
{
    const std::string text = platform::text::Trim(raw);
    platform::CDateTime dato;
    // The stricter form test comes first, because ParseDato takes "1-2" as a date in the current
    // year. "31.04.20" passes the form and is refused by ParseDato.
    if (!DatoForm(text) || !datoer::ParseDato(text, dato))
        return std::nullopt;
    return dato;
}

// Reads by kind, then applies the range and the whole-number rule to the number kinds alike. A
// blank whole number is read as 0 before the range test, so a field from 1 to 12 gives nothing for
// blank text.
std::optional<double> CFeltArt::Tal(const std::string& raw) const
{
    const std::string text = platform::text::Trim(raw);
    std::optional<double> tal;
    switch (m_slags)
    {
    case Slags::Beloeb:
    case Slags::Procent:
    case Slags::Antal:
        tal = CBeloebFormat().TryParse(text, DecimalGraense());
        break;
    case Slags::Heltal:
    {
        // A leading '-' is left out of the digit test and the count. At most 12 digits are taken,
        // which a double holds exactly; a lone "-" has no digits and gives nothing.
        const std::size_t start = !text.empty() && text[0] == '-' ? 1 : 0;
        if (text.empty())
            tal = 0.0;
        else if (text.size() > start && text.size() - start <= 12 &&
                 tekster::IsDigits(text.substr(start)))
            tal = std::strtod(text.c_str(), nullptr);
        break;
    }
    default:
        return std::nullopt;
    }
    if (!tal || *tal < m_min || *tal > m_max)
        return std::nullopt;
    // A whole-number field would store a fraction cut off without a word.
    if (m_decimaler == 0 && *tal != std::floor(*tal))
        return std::nullopt;
    return tal;
}

double CFeltArt::Afrundet(double value) const
{
    // Two decimals round as every amount of the program does.
    if (m_decimaler == CBeloebFormat::kTastedeDecimaler)
        return RoundBeloeb(value);
    // Here a half goes upwards, towards plus infinity: at 0 decimals 2.5 gives 3 and -2.5 gives
    // -2.
    const double faktor = std::pow(10.0, m_decimaler);
    return std::floor(value * faktor + 0.5) / faktor;
}

std::optional<std::string> CFeltArt::TalAfvisning(double value, double stoej) const
{
    // NaN must be stopped first: the comparisons below are false for it, so it would be taken as a
    // number that fits.
    if (!std::isfinite(value))
        return std::string("det er ikke et tal");
    // The distance to the rounded value is tested first, then the rounded value against the range.
    // With two decimals and stoej 0.000001, 2.2000000477 lies 0.0000000477 from 2.2 and is taken;
    // with stoej 0 it is refused.
    const double rund = Afrundet(value);
    if (std::fabs(value - rund) > stoej)
        return m_decimaler == 0 ? std::string("feltet tager kun hele tal")
                                : Format("feltet tager højst %d decimaler", m_decimaler);
    if (rund < m_min || rund > m_max)
        return Format("feltet tager kun tal mellem %s og %s", ::Tal(m_min, m_decimaler).c_str(),
                      ::Tal(m_max, m_decimaler).c_str());
    return std::nullopt;
}

// Builds the text from the absolute value and puts the sign on last, so that it does not disturb
// the grouping: -1234.5 becomes "1234.500000000", then "1234.5", then "1.234" with ",5", and at
// last "-1.234,5". Decimals beyond nine are rounded off.
std::string CFeltArt::TalTekst(double value)
{
    if (!std::isfinite(value) || std::fabs(value) >= 1e15)
    {
        std::string tekst = Format("%g", value);
        std::replace(tekst.begin(), tekst.end(), '.', ',');
        return tekst;
    }
    std::string tekst = Format("%.9f", std::fabs(value));
    // The point stops the trimming, so 100 keeps its own zeros: "100.000000000" becomes "100." and
    // then "100".
    tekst.erase(tekst.find_last_not_of('0') + 1);
    if (tekst.back() == '.')
        tekst.pop_back();
    const std::size_t punkt = std::min(tekst.find('.'), tekst.size());
    std::string hele = tekst.substr(0, punkt);
    // Works from the right, so an inserted '.' does not move the places still to come: "1234567"
    // gets one at 4, then one at 1, and becomes "1.234.567".
    for (std::size_t i = hele.size(); i > 3; i -= 3)
        hele.insert(i - 3, ".");
    const std::string decimaler = punkt < tekst.size() ? "," + tekst.substr(punkt + 1) : "";
    return (value < 0 ? "-" : "") + hele + decimaler;
}

std::optional<std::string> CFeltArt::Kontroller(const std::string& navn,
                                                const std::string& raw) const
{
    const std::string text = platform::text::Trim(raw);
    const char* n = navn.c_str();
    const char* t = text.c_str();
    switch (m_slags)
    {
    case Slags::Tekst:
    {
        if (ErPaakraevet() && text.empty())
            return m_paakraevet;
        // The text as typed: a line break at either end is a control character too.
        std::string uden = raw;
        if (m_linjer)
            std::erase_if(uden, [](char c) { return c == '\n' || c == '\r'; });
        if (platform::text::ControlToBlank(uden) != uden)
            return StyretegnTekst(navn);
        return std::nullopt;
    }
    case Slags::Beloeb:
    case Slags::Procent:
    case Slags::Heltal:
    case Slags::Antal:
    {
        // Text that fits ends here. Below, the text is unreadable, a refused fraction or outside
        // the range, and the messages are chosen in that order.
        if (Tal(text))
            return std::nullopt;
        const std::string fra = ::Tal(m_min, m_decimaler);
        const std::string til = ::Tal(m_max, m_decimaler);
        const bool beloeb = m_slags == Slags::Beloeb;
        const bool procent = m_slags == Slags::Procent;
        // The text read as a number of the kind's own form, range aside.
        std::optional<double> laest;
        // Read again with a range of 12 digits, so that 13 in a field from 1 to 12 counts as read
        // and is told its range, while "abc" stays unread and is told that it is not a whole
        // number.
        if (m_slags == Slags::Heltal)
            laest = CFeltArt::Heltal(-999999999999L, 999999999999L).Tal(text);
        else
            laest = CBeloebFormat().TryParse(text, DecimalGraense());
        if (beloeb && !laest)
            return navn + ": " + CBeloebFormat::IkkeBeloebTekst(text);
        const std::string decimaler =
            m_decimaler > 0 ? Format(", højst %d decimaler", m_decimaler) : std::string();
        if (procent && m_decimaler != 0 && !laest)
            return Format("%s: \"%s\" er ikke en procentsats.\n\nSkriv procenten som fx 38 "
                          "eller 2,5 (komma før decimalerne%s).",
                          n, t, decimaler.c_str());
        if (m_slags == Slags::Antal && !laest)
            return Format("%s: \"%s\" er ikke et tal.\n\nSkriv tallet som fx 37 eller 7,5 (komma "
                          "før decimalerne%s).",
                          n, t, decimaler.c_str());
        // Only a whole-number kind refuses a fraction as such; a number of a kind with
        // decimals that lies outside is told its range.
        if (m_decimaler == 0 && (!laest || *laest != std::floor(*laest)))
            return Format("%s: \"%s\" er ikke et helt tal.\n\nSkriv kun cifre, fx 38.", n, t);
        if (beloeb)
            return Format("%s: %s kr. er uden for det tilladte.\n\nBeløbet skal ligge mellem "
                          "%s og %s.",
                          n, t, fra.c_str(), til.c_str());
        return Format("%s: %s%s er uden for det tilladte.\n\n%s skal ligge mellem %s og %s.", n, t,
                      procent ? " %" : "", procent ? "Procenten" : "Tallet", fra.c_str(),
                      til.c_str());
    }
    case Slags::Dato:
    {
        // LaesDato gives nothing for blank text, so blank is let through first.
        if (text.empty() || LaesDato(text))
            return std::nullopt;
        return Format("%s: \"%s\" er ikke en gyldig dato.\n\nSkriv datoen som dd-mm-åååå, fx "
                      "28-02-2026.",
                      n, t);
    }
    case Slags::Cpr:
    {
        // A dash is taken out when it follows the sixth character of an 11-character text; any
        // other dash stays and fails the digit test. "010180-1234" becomes "0101801234".
        const bool streg = text.size() == 11 && text[6] == '-';
        const std::string cifre = streg ? text.substr(0, 6) + text.substr(7) : text;
        if (text.empty() || KunCifre(cifre, 10, 10))
            return std::nullopt;
        return Format("%s: \"%s\" er ikke et CPR-nummer.\n\nSkriv de ti cifre, med eller uden "
                      "bindestreg, fx 010180-1234.",
                      n, t);
    }
    case Slags::SeCvr:
    {
        // Shown in groups ("12 34 56 78"); a required number is asked for where it is used.
        std::string cifre = text;
        cifre.erase(std::remove(cifre.begin(), cifre.end(), ' '), cifre.end());
        if (cifre.empty())
            return std::nullopt;
        return SeCvrFejl(m_paakraevet, cifre);
    }
    case Slags::PNummer:
        if (text.empty() || KunCifre(text, 10, 10))
            return std::nullopt;
        return Format("%s: \"%s\" er ikke et P-nummer.\n\nEt P-nummer "
                      "(produktionsenhedsnummer) har 10 cifre og intet andet.",
                      n, t);
    case Slags::Cifre:
        if (KunCifre(text, 0, static_cast<std::size_t>(m_max)))
            return std::nullopt;
        return Format("%s: \"%s\" kan ikke bruges.\n\nFeltet tager højst %d cifre og intet "
                      "andet.",
                      n, t, static_cast<int>(m_max));
    }
    return std::nullopt;
}

std::string SkaermFelt::Navn() const
{
    std::string tekst = label != nullptr ? label : "";
    if (tekst.starts_with("* "))
        tekst.erase(0, 2);
    // "&&" stands for one '&'; a single '&' only marks the key letter.
    std::string navn;
    for (std::size_t i = 0; i < tekst.size(); ++i)
    {
        if (tekst[i] == '&')
        {
            // The index steps past the second '&', so that one is not taken as a key mark: "L&øn
            // && mere" becomes "Løn & mere". A lone '&' is dropped, also as the last character.
            if (i + 1 < tekst.size() && tekst[i + 1] == '&')
                navn += tekst[++i];
            continue;
        }
        navn += tekst[i];
    }
    return navn;
}
