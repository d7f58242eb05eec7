/*
 * Works out A-income without the taxable part of jubilee gratuity and severance pay, and the
 * taxable part itself. The two payments share one allowance, so each calculation adds them
 * together before comparing with it. Taxable amounts for a span are found as the difference
 * between two to-date figures, which lets earlier payments use up the allowance first. The
 * functions only read the employee record and keep no state.
 */
#include "statistics/Godtgoerelse.h"

#include "data/CMedarbejderData.h"

#include <algorithm>

namespace godtgoerelse
{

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

} // namespace

double GetAIndkomstTilDatoExclGodtgoerelse(const CMedarbejderData& m)
{
    return m.a_indkomst_til_dato - TaxablePart(GodtgoerelseTilDato(m));
}

// The period's taxable part is the growth in the to-date taxable part. With 6000 paid before and
// 11000 now, 3000 - 0 = 3000 is taken off.
double GetAIndkomstExclGodtgoerelse(const CMedarbejderData& m)
{
    return m.a_indkomst - (TaxablePart(GodtgoerelseTilDato(m)) -
                           TaxablePart(GodtgoerelseSidstePeriode(m)));
}

// The baseline is foer's figures from its previous period, so foer's own period is counted in the
// span.
double GetAIndkomstExclGodtgoerelseSiden(const CMedarbejderData& foer,
                                         const CMedarbejderData& senere)
{
    return senere.a_indkomst_til_dato - foer.a_indkomst_til_dato_sidste_periode -
           (TaxablePart(GodtgoerelseTilDato(senere)) -
            TaxablePart(GodtgoerelseSidstePeriode(foer)));
}

double GetSkattepligtigGodtgoerelse(const CMedarbejderData& m)
{
    const double periode = m.jubigrat + m.fratraed_godtg;
    const double foer = GodtgoerelseSidstePeriode(m);
    if (periode == 0.0)
        return 0.0;
    // With the allowance already used up, the whole period is taxable; the formula below would tax
    // the earlier excess again. With 10000 before and 5000 now it would give 7000 instead of 5000.
    if (foer > kGodtgoerelseFradrag)
        return periode;
    return std::max(0.0, periode + foer - kGodtgoerelseFradrag);
}

Godtgoerelser GetSkattepligtigeGodtgoerelser(const CMedarbejderData& m)
{
    // With 6000 paid before, a gratuity of 1500 and severance pay of 3500, 3000 is taxable and
    // 2000 free: 1500 goes to the gratuity and 500 to the severance pay, which returns 0 and 3000.
    const double fri = m.jubigrat + m.fratraed_godtg - GetSkattepligtigGodtgoerelse(m);
    // The inner max keeps the upper bound from falling below 0 for a negative amount, as
    // std::clamp requires ordered bounds.
    const double friJubi = std::clamp(fri, 0.0, std::max(m.jubigrat, 0.0));
    const double friFratraed = std::clamp(fri - friJubi, 0.0, std::max(m.fratraed_godtg, 0.0));
    return {m.jubigrat - friJubi, m.fratraed_godtg - friFratraed};
}

} // namespace godtgoerelse
