#pragma once

class CMedarbejderData;

/// Jubilee gratuity and severance pay: together they are free of tax up to an allowance of
/// 8000 kr, and A-income is counted without the taxable part above it.
namespace godtgoerelse
{

/// A-income less the part of jubilee gratuity and severance pay above the allowance: to
/// date, in the period, and from the earlier payslip to the later one.
double GetAIndkomstTilDatoExclGodtgoerelse(const CMedarbejderData& m);
double GetAIndkomstExclGodtgoerelse(const CMedarbejderData& m);
double GetAIndkomstExclGodtgoerelseSiden(const CMedarbejderData& foer,
                                         const CMedarbejderData& senere);
/// The period's taxable part of jubilee gratuity and severance pay.
double GetSkattepligtigGodtgoerelse(const CMedarbejderData& m);

/// The taxable parts of this period's jubilee gratuity and severance pay, each on its own:
/// the tax-free part of the two (GetSkattepligtigGodtgoerelse) goes to the jubilee
/// gratuity first and what is left of it to the severance pay.
struct Godtgoerelser
{
    double jubigrat = 0.0;
    double fratraed = 0.0;
};
Godtgoerelser GetSkattepligtigeGodtgoerelser(const CMedarbejderData& m);

} // namespace godtgoerelse
