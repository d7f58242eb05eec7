#pragma once

#include "pay/CAendringsliste.h"

#include "data/CMedarbejderData.h"
#include "data/CMedarbejdereExtraData.h"
#include "data/MedarbejdereColumns.h"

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

using Art = tabelkolonner::AendringsArt;

using Vaerdi = std::variant<platform::CDateTime, std::string, bool, int, double>;
using Laeser = Vaerdi (*)(const CAendringsliste::Kilde& kilde);

/// A compared field: a column of the pay row that says its place, or one of the list's own
/// (a member packed into a column, a value of the extra row).
struct Felt
{
    const char* caption;
    Art art;
    /// The list's own fields read by this; a column's field reads the column's member.
    Laeser laes = nullptr;
    /// Compared only when both extra rows were read.
    bool kraeverExtra = false;
    const tabelkolonner::Kolonne<CMedarbejderData>* kolonne = nullptr;

    Vaerdi Laes(const CAendringsliste::Kilde& kilde) const;
};

/// Every compared field in order, the columns' and the list's own by their places; the tax-card check comes after the first kSkattekortEfter.
std::span<const Felt> Felter();
inline constexpr int kSkattekortEfter = 53;

} // namespace aendringsfelter
