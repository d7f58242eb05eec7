// The utility object's pay sums and pay rules.

#include "data/CVaerktoej.h"

#include "data/CBeloebFormat.h"
#include "data/CMedarbejderData.h"
#include "data/CUdtryk.h"
#include "platform/Text.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>

namespace text = platform::text;
using platform::CDateTime;
using platform::CDateTimeSpan;

namespace
{

constexpr double kGodtgoerelseFradrag = 8000.0;

double TaxablePart(double godtgoerelse)
{
    return std::max(0.0, godtgoerelse - kGodtgoerelseFradrag);
}

double GodtgoerelseTilDato(const CMedarbejderData& m)
{
    return m.jubigrat_til_dato + m.fratraed_godtg_til_dato;
}

double GodtgoerelseSidstePeriode(const CMedarbejderData& m)
{
    return m.jubigrat_til_dato_sidste_periode + m.fratraed_godtg_til_dato_sidste_periode;
}

// The øre of an amount as digits, without sign; none for a negative or non-finite amount.
std::optional<std::string> OereDigits(double beloeb)
{
    if (!std::isfinite(beloeb))
        return std::nullopt;
    std::string s = text::Format("%.2f", beloeb);
    if (s[0] == '-')
    {
        // "-0.00" is no amount at all; anything else negative has no place in the field.
        if (s.find_first_of("123456789") != std::string::npos)
            return std::nullopt;
        s.erase(0, 1);
    }
    std::erase(s, '.');
    return s;
}

std::optional<std::string> FitOere(double beloeb, int width)
{
    std::optional<std::string> digits = OereDigits(beloeb);
    if (!digits || width < 0 || digits->size() > static_cast<std::size_t>(width))
        return std::nullopt;
    return text::PadLeft(*digits, static_cast<std::size_t>(width), '0');
}

// The name a folder or file is shown by: its last component.
std::optional<std::string> DisplayName(const std::string& path)
{
    std::error_code ec;
    if (!std::filesystem::exists(path, ec))
        return std::nullopt;
    std::string p = path;
    while (p.size() > 1 && p.back() == '/')
        p.pop_back();
    const std::size_t slash = p.rfind('/');
    return slash == std::string::npos ? p : p.substr(slash + 1);
}

} // namespace

bool CVaerktoej::TaellerTekstMatcher(const std::string& linjeTekst, int beting,
                                     const std::string& txt)
{
    const std::string line = text::ToLower(linjeTekst);
    const std::string wanted = text::ToLower(txt);
    if (beting == 0)
        return line.compare(0, wanted.size(), wanted) == 0;
    if (beting == 1)
        return line.find(wanted) != std::string::npos;
    return false;
}

double CVaerktoej::EvaluateFormel(const std::string& formel, const std::string& egetNavn,
                                  const std::vector<std::string>& navne,
                                  const std::vector<double>& vaerdier, bool* gyldig)
{
    if (gyldig)
        *gyldig = true;
    std::string f = text::ToLower(formel);
    const std::string own = "[" + text::ToLower(egetNavn) + "]";
    const std::size_t count = std::min(navne.size(), vaerdier.size());
    // Replace one token at a time and start again from the first name, until none of the
    // listed names (other than the counter's own) is left. Every round removes a '['.
    for (bool replaced = true; replaced;)
    {
        replaced = false;
        for (std::size_t i = 0; i < count && !replaced; ++i)
        {
            const std::string token = "[" + text::ToLower(navne[i]) + "]";
            const std::size_t at = f.find(token);
            if (token == own || at == std::string::npos)
                continue;
            f.replace(at, token.size(), text::Format("%.2f", vaerdier[i]));
            replaced = true;
        }
    }
    if (f.find_first_of("[]") != std::string::npos)
        return 0.0;
    std::replace(f.begin(), f.end(), ',', '.');
    CUdtryk udtryk;
    udtryk.SetUdtryk(f);
    udtryk.Reset();
    udtryk.Evaluate();
    if (gyldig)
        *gyldig = udtryk.IsValid();
    return RoundBeloeb(udtryk.GetValue());
}

bool CVaerktoej::GetUgeDatoer(int year, int n, CDateTime& mandag, CDateTime& soendag)
{
    const CDateTime jan1(year, 1, 1);
    if (!jan1.IsValid())
        return false;
    // Week 1 holds 1 January when that is a Monday to Thursday; otherwise the weeks are
    // counted from the first Monday and the days before it are week 0.
    const int dow = jan1.GetDayOfWeek(); // 1 = Sunday
    const int k = dow >= 2 && dow <= 5 ? 1 : 0;
    if (n < k)
        return false;
    const CDateTime jan2 = jan1 + CDateTimeSpan(1.0);
    const int toMonday = (9 - jan2.GetDayOfWeek()) % 7;
    const CDateTime firstMonday = jan2 + CDateTimeSpan(static_cast<double>(toMonday));
    const CDateTime monday = firstMonday + CDateTimeSpan(7.0 * (n - k - 1));
    // Week k holds 1 January and may begin in the year before; later weeks must begin
    // within the year.
    if (!monday.IsValid() || (n > k && monday.GetYear() != year))
        return false;
    mandag = monday;
    soendag = monday + CDateTimeSpan(6.0);
    return true;
}

std::optional<std::string> CVaerktoej::FormatOereFelt(double beloeb, int width)
{
    std::optional<std::string> field = FitOere(beloeb, width);
    if (field)
        *field += '+';
    return field;
}

std::optional<std::string> CVaerktoej::FormatOereDigits(double beloeb, int width)
{
    return FitOere(beloeb, width);
}

bool CVaerktoej::FilesDiffer(const std::string& path1, const std::string& path2)
{
    std::ifstream a(path1, std::ios::binary);
    std::ifstream b(path2, std::ios::binary);
    char bufA[8192];
    char bufB[8192];
    for (;;)
    {
        if (a.is_open())
            a.read(bufA, sizeof bufA);
        if (b.is_open())
            b.read(bufB, sizeof bufB);
        const std::streamsize na = a.is_open() ? a.gcount() : 0;
        const std::streamsize nb = b.is_open() ? b.gcount() : 0;
        if (na != nb || !std::equal(bufA, bufA + na, bufB))
            return true;
        if (na == 0)
            return false;
    }
}

std::string CVaerktoej::GetVisningsSti(const std::string& path, const std::string& tail)
{
    // From the end, each component is replaced by its display name as far as there is
    // one; a trailing '/' is dropped on the way.
    std::size_t slash = path.rfind('/');
    if (slash != std::string::npos && slash + 1 == path.size())
        slash = slash == 0 ? std::string::npos : path.rfind('/', slash - 1);
    if (slash == std::string::npos)
        return path + tail;
    const std::optional<std::string> name = DisplayName(path);
    if (!name)
        return path + tail;
    return GetVisningsSti(path.substr(0, slash), "/" + *name + tail);
}

double CVaerktoej::GetAIndkomstTilDatoExclGodtgoerelse(const CMedarbejderData& m)
{
    return m.a_indkomst_til_dato - TaxablePart(GodtgoerelseTilDato(m));
}

double CVaerktoej::GetAIndkomstExclGodtgoerelse(const CMedarbejderData& m)
{
    return m.a_indkomst - (TaxablePart(GodtgoerelseTilDato(m)) -
                           TaxablePart(GodtgoerelseSidstePeriode(m)));
}

double CVaerktoej::GetAIndkomstExclGodtgoerelseSiden(const CMedarbejderData& foer,
                                                     const CMedarbejderData& senere)
{
    return senere.a_indkomst_til_dato - foer.a_indkomst_til_dato_sidste_periode -
           (TaxablePart(GodtgoerelseTilDato(senere)) -
            TaxablePart(GodtgoerelseSidstePeriode(foer)));
}

double CVaerktoej::GetSkattepligtigGodtgoerelse(const CMedarbejderData& m)
{
    const double periode = m.jubigrat + m.fratraed_godtg;
    const double foer = GodtgoerelseSidstePeriode(m);
    if (periode == 0.0)
        return 0.0;
    if (foer > kGodtgoerelseFradrag)
        return periode;
    return std::max(0.0, periode + foer - kGodtgoerelseFradrag);
}

CVaerktoej::Godtgoerelser CVaerktoej::GetSkattepligtigeGodtgoerelser(const CMedarbejderData& m)
{
    const double fri = m.jubigrat + m.fratraed_godtg - GetSkattepligtigGodtgoerelse(m);
    const double friJubi = std::clamp(fri, 0.0, std::max(m.jubigrat, 0.0));
    const double friFratraed = std::clamp(fri - friJubi, 0.0, std::max(m.fratraed_godtg, 0.0));
    return {m.jubigrat - friJubi, m.fratraed_godtg - friFratraed};
}

