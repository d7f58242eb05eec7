#pragma once

#include "pay/CLoenBeregner.h"

#include "companies/CFirmaData.h"
#include "data/CMedarbejderData.h"
#include "data/CMedarbejdereExtraData.h"

#include <array>

/// The addition/deduction lines of the period summed into the bases of the calculation.
struct CLoenBeregner::Linjesummer
{
    /// Rounded totals by kind 1 to 4 (index 0 unused).
    std::array<double, 5> kode{};
    double ejAmbi = 0.0;
    double ferie = 0.0;
    double sh = 0.0;
    double fritvalg = 0.0;
    double ejPens = 0.0;
    double fast = 0.0;
};

/// The working values of one calculation.
struct CLoenBeregner::Beregning
{
    explicit Beregning(CMedarbejderData& record) : m(record) {}

    CMedarbejderData& m;
    Linjesummer linjer;
    CMedarbejdereExtraData extra;
    CFirmaData firma;
    bool spPeriode = false;
    bool egenUdbetaler = false;
    double frikortBrugt = 0.0;
    double fridageAfholdt = 0.0;
    double fridageUdbetalt = 0.0;
    /// The AM base of the pay (also the base of the SP contribution).
    double ambiGrundlag = 0.0;
    /// Gratuities of the period and their taxable part.
    double godtg = 0.0;
    double godtgSkattepligtig = 0.0;
};

namespace loenberegning
{
/// Half up to whole kroner.
double HalfUp(double x);
/// The tax base in tens: the whole tens of x, times 10.
double SkatteGrundlag(double x);
} // namespace loenberegning
