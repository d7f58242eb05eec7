#include "data/CBeloebFormat.h"

#include "platform/Tekstfelt.h"

#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>

double RoundBeloeb(double x)
{
    const double a = std::floor(x * 1000.0 + 0.5);
    const double b = std::floor(a * 0.1 + 0.5);
    return b * 0.01;
}

namespace
{

bool IsDigitAt(const std::string& s, long pos)
{
    return pos >= 0 && pos < static_cast<long>(s.size()) &&
           std::isdigit(static_cast<unsigned char>(s[static_cast<std::size_t>(pos)]));
}

// Steps 1 to 3: "%.2f" with ',' as decimal point, and "-0,00" shown as "0,00".
std::string PlainText(double x)
{
    // Sized for any double: the largest has 309 integer digits.
    char buf[400];
    std::snprintf(buf, sizeof buf, "%.2f", x);
    std::string s(buf);
    for (char& c : s)
        if (c == '.')
            c = ',';
    if (s == "-0,00")
        s = "0,00";
    return s;
}

// The øre of an amount as a field of width characters (its '+' included where it has
// one); none for a negative or non-finite amount, or one that needs more digits ("-0.00" is
// no amount at all): a payment is never negative.
std::optional<std::string> FitOere(double beloeb, int width, platform::text::Fortegn fortegn)
{
    if (width < 0)
        return std::nullopt;
    return platform::text::Talfelt(beloeb, static_cast<std::size_t>(width),
                                   {.decimaler = 2, .fortegn = fortegn});
}

// Locale-independent strtod for text with '.' as decimal point; stops at the first
// character that cannot continue a number, as atof does.
double CStrtod(const std::string& text)
{
    std::size_t i = 0;
    while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i])))
        ++i;
    std::string num;
    if (i < text.size() && (text[i] == '-' || text[i] == '+'))
        num += text[i++];
    bool digits = false;
    while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])))
    {
        num += text[i++];
        digits = true;
    }
    if (i < text.size() && text[i] == '.')
    {
        num += text[i++];
        while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])))
        {
            num += text[i++];
            digits = true;
        }
    }
    if (!digits)
        return 0.0;
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E'))
    {
        std::string exp = "e";
        std::size_t j = i + 1;
        if (j < text.size() && (text[j] == '-' || text[j] == '+'))
            exp += text[j++];
        bool expDigits = false;
        while (j < text.size() && std::isdigit(static_cast<unsigned char>(text[j])))
        {
            exp += text[j++];
            expDigits = true;
        }
        if (expDigits)
            num += exp;
    }
    // The program keeps LC_NUMERIC at "C", so strtod reads '.' here.
    return std::strtod(num.c_str(), nullptr);
}

} // namespace

std::string CBeloebFormat::Format(double x)
{
    std::string s = PlainText(x);
    // A dot before every group of three whole-kroner digits that has a digit before it.
    const std::size_t comma = s.find(',');
    if (comma != std::string::npos)
        for (long pos = static_cast<long>(comma) - 3; IsDigitAt(s, pos - 1); pos -= 3)
            s.insert(static_cast<std::size_t>(pos), ".");
    m_text = s;
    return s;
}

std::string CBeloebFormat::FormatNoZeroDecimals(double x)
{
    std::string s = Format(x);
    if (s.size() >= 3 && s.compare(s.size() - 3, 3, ",00") == 0)
        s.erase(s.size() - 3);
    return s;
}

std::string CBeloebFormat::FormatTrimDecimals(double x)
{
    std::string s = FormatNoZeroDecimals(x);
    if (s.find(',') != std::string::npos && !s.empty() && s.back() == '0')
        s.pop_back();
    return s;
}

std::string CBeloebFormat::FormatNoDecimals(double x)
{
    std::string s = Format(x);
    return s.size() >= 3 ? s.substr(0, s.size() - 3) : s;
}

std::string CBeloebFormat::FormatPlain(double x)
{
    m_text = PlainText(x);
    return m_text;
}

double CBeloebFormat::SafeAtof(const std::string& text) const
{
    return CStrtod(text);
}

double CBeloebFormat::Parse(const std::string& text) const
{
    // Text that is an amount by the strict reading (blanks as thousands separators
    // included) reads the same; other text the lenient way.
    if (const auto strict = TryParse(text))
        return *strict;
    std::string s;
    s.reserve(text.size());
    for (char c : text)
    {
        if (c == '.')
            continue;
        s += c == ',' ? '.' : c;
    }
    return SafeAtof(s);
}

std::optional<double> CBeloebFormat::TryParse(const std::string& text, int decimaler) const
{
    const auto blank = [](char c) { return c == ' ' || c == '\t'; };
    const auto digit = [](char c) { return c >= '0' && c <= '9'; };
    std::size_t begin = 0, end = text.size();
    while (begin < end && blank(text[begin]))
        ++begin;
    while (end > begin && blank(text[end - 1]))
        --end;
    if (begin == end)
        return 0.0;
    std::string plain;
    std::size_t i = begin;
    if (text[i] == '-')
        plain += text[i++];
    const std::size_t heltalStart = i;
    std::size_t heltal = 0;
    while (i < end && digit(text[i]))
        plain += text[i++], ++heltal;
    // A separator only after one to three digits and only before groups of exactly three;
    // one kind of separator in a number, and none after a leading 0 ("0.500" is no Danish
    // number). "4300.000" is no thousands either: the user meant another number.
    const char separator = i < end ? text[i] : '\0';
    if (heltal > 0 && (separator == '.' || separator == ' ') &&
        (heltal > 3 || text[heltalStart] == '0'))
        return std::nullopt;
    while (heltal > 0 && i < end && (text[i] == '.' || text[i] == ' '))
    {
        if (text[i] != separator)
            return std::nullopt;
        std::size_t n = 0;
        while (i + 1 + n < end && digit(text[i + 1 + n]))
            ++n;
        if (n != 3)
            return std::nullopt;
        plain.append(text, i + 1, 3);
        i += 4;
    }
    std::size_t decimalAntal = 0;
    if (i < end && text[i] == ',')
    {
        plain += '.';
        ++i;
        while (i < end && digit(text[i]))
            plain += text[i++], ++decimalAntal;
    }
    if (i != end || heltal + decimalAntal == 0)
        return std::nullopt;
    if (decimaler >= 0 && decimalAntal > static_cast<std::size_t>(decimaler))
        return std::nullopt;
    return SafeAtof(plain);
}

std::string CBeloebFormat::IkkeBeloebTekst(const std::string& text)
{
    return "\"" + text + "\" er ikke et beløb.\n\nSkriv beløbet som fx 1.234,50 (komma før "
           "decimalerne, højst to decimaler, punktum kun foran tre cifre).";
}

bool CBeloebFormat::ParseInto(const std::string& text, double& target) const
{
    const auto value = TryParse(text, kTastedeDecimaler);
    if (value)
        target = *value;
    return value.has_value();
}

double CBeloebFormat::ParseWhole(const std::string& text) const
{
    // An amount by the strict reading gives its own whole kroner ("4 300" is 4300).
    if (const auto strict = TryParse(text))
        return std::trunc(*strict);
    std::string s;
    for (char c : text)
        if (c != '.')
            s += c;
    if (const auto comma = s.find(','); comma != std::string::npos)
        s.erase(comma);
    return static_cast<double>(std::atol(s.c_str()));
}

std::string CBeloebFormat::Reformat()
{
    // Typed text: what is not an amount stays as typed (its field refuses it) rather than
    // becoming another number.
    const std::string input = m_text;
    const auto beloeb = TryParse(input);
    return beloeb ? Format(*beloeb) : input;
}

std::string CBeloebFormat::FormatImplied(const std::string& digits, std::size_t decimals)
{
    if (digits.size() <= decimals)
    {
        m_text = "0,00";
        return m_text;
    }
    std::string s = digits;
    s.insert(s.size() - decimals, ".");
    return Format(SafeAtof(s));
}

std::string CBeloebFormat::FormatImplied6(const std::string& digits)
{
    return FormatImplied(digits, 6);
}

std::string CBeloebFormat::FormatImplied2(const std::string& digits)
{
    return FormatImplied(digits, 2);
}

bool CBeloebFormat::IsEqual(double a, double b) const
{
    return std::fabs(a - b) <= 0.0099;
}

std::optional<std::string> CBeloebFormat::FormatOereFelt(double beloeb, int width)
{
    return FitOere(beloeb, width + 1, platform::text::Fortegn::Plus);
}

std::optional<std::string> CBeloebFormat::FormatOereDigits(double beloeb, int width)
{
    return FitOere(beloeb, width, platform::text::Fortegn::Ingen);
}
