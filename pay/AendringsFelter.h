#pragma once

#include "pay/CAendringsliste.h"

#include "data/CMedarbejderData.h"
#include "data/CMedarbejdereExtraData.h"

#include <span>
#include <string>
#include <variant>

/// One side of a comparison: the pay row and its period's extra row.
struct CAendringsliste::Kilde
{
    const CMedarbejderData& m;
    const CMedarbejdereExtraData& extra;
    /// The extra row was read (not only filled from the pay row).
    bool extraLaest = false;
};

/// The compared fields of two pay rows: caption, kind and how the value is read.
namespace aendringsfelter
{

enum class Art
{
    Dato,
    Tekst,
    Flag,
    Kode,
    Beloeb
};

using Vaerdi = std::variant<platform::CDateTime, std::string, bool, int, double>;
using Laeser = Vaerdi (*)(const CAendringsliste::Kilde& kilde);

struct Felt
{
    const char* caption;
    Art art;
    Laeser laes;
    /// Compared only when both extra rows were read.
    bool kraeverExtra = false;
};

/// Every compared field in order; the tax-card check comes after the first kSkattekortEfter.
std::span<const Felt> Felter();
inline constexpr int kSkattekortEfter = 53;

} // namespace aendringsfelter
