// The utility object's pay sums and pay rules.

#include "data/CVaerktoej.h"

#include "data/CSettings.h"
#include "data/CBeloebFormat.h"
#include "data/CMedarbejderData.h"
#include "data/CMedarbejdereExtraData.h"
#include "data/CUdtryk.h"
#include "employees/CTillaegFradragTabel.h"
#include "holiday/CFerieAar.h"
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
constexpr double kFeriedageMaaned = 2.08;
constexpr double kFeriedageDag = 0.07;
// The factor per holiday day, 0.048 as the pay rules have always held it: in single
// precision.
constexpr double kFaktorFeriedag = static_cast<double>(0.048f);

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

bool IsSet(const CDateTime& d)
{
    return d.GetOleDate() != 0.0;
}

// Holiday is earned for the days employed up to the end of the row's period: without a
// leaving date (or with a later one) the period's end bounds what the row has earned.
CDateTime OptjentTil(const CMedarbejderData& m)
{
    if (IsSet(m.slutdato) && (!IsSet(m.ophoerdato) || m.slutdato < m.ophoerdato))
        return m.slutdato;
    return m.ophoerdato;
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

int CVaerktoej::SumDageIMaaned(int fallback, int year, int month,
                               const std::vector<CDateTime>& startDatoer,
                               const std::vector<CDateTime>& slutDatoer,
                               const std::vector<int>& dage)
{
    if (startDatoer.size() != slutDatoer.size() || slutDatoer.size() != dage.size())
        return fallback;
    int sum = 0;
    bool anyInMonth = false;
    bool anyStated = false;
    for (std::size_t i = 0; i < slutDatoer.size(); ++i)
    {
        if (slutDatoer[i].GetYear() != year || slutDatoer[i].GetMonth() != month)
            continue;
        anyInMonth = true;
        if (dage[i] != -1)
        {
            anyStated = true;
            sum += dage[i];
        }
    }
    if (!anyInMonth)
        return 0;
    return anyStated ? sum : fallback;
}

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

double CVaerktoej::GetOptjenteFeriedageKvartal(const CMedarbejderData& m, bool ferieaar,
                                               int year, int kvartal,
                                               const std::vector<CDateTime>& start,
                                               const std::vector<CDateTime>& slut,
                                               const std::vector<int>& dage)
{
    if (ferieaar)
    {
        CDateTime first, last;
        CFerieAar::GetOptjeningsperiode(year, first, last);
        return GetOptjenteFeriedage(m, year, first, last, start, slut, dage);
    }
    double sum = 0.0;
    for (int month = 3 * kvartal - 2; month <= 3 * kvartal; ++month)
    {
        CDateTime first, last;
        GetMaanedGraenser(first, last, month, year);
        int d = GetAnsatDageIPeriode(m.ansatdato, OptjentTil(m), first, last);
        if (m.bangivdage)
            d = SumDageIMaaned(d, year, month, start, slut, dage);
        sum += d < last.GetDay() ? std::min(kFeriedageDag * d, kFeriedageMaaned)
                                 : kFeriedageMaaned;
    }
    return sum;
}

double CVaerktoej::GetOptjenteFeriedage(const CMedarbejderData& m, int ferieaar,
                                        const CDateTime& first, const CDateTime& last,
                                        const std::vector<CDateTime>& start,
                                        const std::vector<CDateTime>& slut,
                                        const std::vector<int>& dage)
{
    CDateTime aarFirst, aarLast;
    CFerieAar::GetOptjeningsperiode(ferieaar, aarFirst, aarLast);
    const CDateTime ansat = !IsSet(m.ansatdato) || m.ansatdato < first ? first : m.ansatdato;
    const CDateTime optjent = OptjentTil(m);
    const CDateTime ophoer = !IsSet(optjent) || optjent > last ? last : optjent;
    const int rangeFrom = first.GetYear() * 12 + first.GetMonth();
    const int rangeTo = last.GetYear() * 12 + last.GetMonth();

    double sum = 0.0;
    const int to = aarLast.GetYear() * 12 + aarLast.GetMonth();
    for (int ym = aarFirst.GetYear() * 12 + aarFirst.GetMonth(); ym <= to; ++ym)
    {
        // ym counts months as year * 12 + month, so December is a multiple of 12 plus 12.
        const int year = (ym - 1) / 12;
        const int month = (ym - 1) % 12 + 1;
        CDateTime monthFirst, monthLast;
        GetMaanedGraenser(monthFirst, monthLast, month, year);
        int d = GetAnsatDageIPeriode(ansat, ophoer, monthFirst, monthLast);
        if (m.bangivdage && ym >= rangeFrom && ym <= rangeTo)
            d = SumDageIMaaned(d, year, month, start, slut, dage);
        sum += d == monthLast.GetDay() ? kFeriedageMaaned
                                       : std::min(kFeriedageDag * d, kFeriedageMaaned);
    }
    return sum;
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

double CVaerktoej::GetDABarselBidrag(const CMedarbejderData& m, const CSettings& settings)
{
    const CDateTime disp = m.GetDispSlutDato();
    const bool foersteHalvaar2010 = disp.GetYear() == 2010 && disp.GetMonth() <= 6;
    const CSatsTabel* valgt = nullptr;
    if (!settings.satsRegister.Empty())
    {
        // Rates that took effect on 1 October 2010 were applied to the pay runs of the
        // first half of 2010 as well.
        const CDateTime oktober2010(2010, 10, 1);
        const DateretSats* sats = settings.satsRegister.Find(kSatsDaBarsel, m.slutdato);
        const DateretSats* senere = settings.satsRegister.Find(kSatsDaBarsel, oktober2010);
        if (foersteHalvaar2010 && senere != nullptr && senere->fra == oktober2010)
            sats = senere;
        if (sats != nullptr)
            valgt = &sats->satser;
    }
    if (valgt == nullptr)
    {
        bool current = settings.daBarsel_fra <= m.slutdato;
        if (settings.daBarsel_fra == CDateTime(2010, 10, 1) && foersteHalvaar2010)
            current = true;
        valgt = current ? &settings.daBarsel_satser : &settings.daBarsel_satser_gl;
    }
    const CSatsTabel& satser = *valgt;

    const double h = m.atp_aud_timer;
    auto band = [&](int first, double b1, double b2, double b3) {
        const int index = h >= b1 ? first : h >= b2 ? first + 1 : h >= b3 ? first + 2
                                                                            : first + 3;
        return satser[static_cast<std::size_t>(index)];
    };
    switch (m.afloen_periode)
    {
    case 0:
        return band(0, 117, 78, 39);
    case 1:
        return band(4, 54, 36, 18);
    case 2:
        return band(8, 27, 18, 9);
    case 3:
        return std::min(h * satser[12], satser[0]);
    default:
        return 0.0;
    }
}

double CVaerktoej::GetPeriodeFaktor(const CMedarbejderData& m)
{
    const long days = (m.slutdato - m.startdato).GetDays() + 1;
    if (days <= 9)
        return 4.333333333333333;
    if (days <= 19)
        return 2.1666666666666665;
    return 1.0;
}

double CVaerktoej::GetFeriepenge2019_20(const CMedarbejderData& m, double plus, double minus,
                                        double betalteFerieDage, const CSettings& settings)
{
    const CDateTime& slut = m.slutdato;
    if (!IsSet(slut) || slut < CDateTime(2019, 9, 1) || slut >= CDateTime(2020, 9, 1))
        return 0.0;
    const double t = RoundBeloeb(m.feriefridageAfholdSats * m.feriefridageAfholdDage);
    const double u = RoundBeloeb(m.feriefridageUdbetalSats * m.feriefridageUdbetalDage);
    const double e = RoundBeloeb(m.fast_lon + m.time_lon + m.akkord_lon + plus - minus +
                                 m.dagpenge + m.kostlogi + m.fribil + m.multimedie +
                                 m.sundhed + m.a_conto - m.fradrag_a_conto + t + u);
    const double fradrag =
        betalteFerieDage > 0 ? GetPeriodeFaktor(m) * e * betalteFerieDage * kFaktorFeriedag
                             : 0.0;
    const double grundlag = std::max(0.0, RoundBeloeb(e - fradrag));
    const double pct = m.egen_ferie_pct != 0.0 ? m.egen_ferie_pct : settings.feriepenge_pct;
    return RoundBeloeb(pct * 0.01 * grundlag);
}

double CVaerktoej::GetFeriepenge2019_20(const CMedarbejderData& m,
                                        const CMedarbejdereExtraData& extra,
                                        const CSettings& settings)
{
    const CDateTime& slut = m.slutdato;
    if (!IsSet(slut) || slut < CDateTime(2019, 9, 1) || slut >= CDateTime(2020, 9, 1))
        return 0.0;
    double plus = 0.0;
    double minus = 0.0;
    std::vector<CTillaegFradragData> lines;
    if (m_database)
        CTillaegFradragTabel(m_database).ReadPeriod(m.cpr_nr, m.se_nr, slut, lines);
    for (const CTillaegFradragData& line : lines)
    {
        if (!line.bFerieberettiget)
            continue;
        if (line.kode == 1)
            plus += RoundBeloeb(line.total);
        else if (line.kode == 2)
            minus += RoundBeloeb(line.total);
    }
    return GetFeriepenge2019_20(m, plus, minus, extra.betalteFerieDage, settings);
}

double CVaerktoej::GetLoenUnderFerie(const CMedarbejderData& m, double beloeb)
{
    if (beloeb <= 0.0)
        return 0.0;
    return RoundBeloeb(GetPeriodeFaktor(m) * m.ferie_lon * beloeb * kFaktorFeriedag);
}
