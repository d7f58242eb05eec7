#pragma once

#include "data/CMedarbejderData.h"
#include "data/TabelKolonner.h"

#include <array>
#include <cstddef>
#include <string_view>

namespace medarbejdere
{

constexpr std::size_t kColumnCount = 247;
/// Columns from this position on were added by later table versions and may be NULL.
constexpr std::size_t kFirstLaterColumn = 166;

/// The columns of "Medarbejdere" in table order, each with its roles in the lists built
/// from the pay record. A packed column (the flag sets, fv_til_pens, sh_til_pens,
/// sammensat_felt1) names no member: its stored value is encoded from several. The pension
/// company columns name their display text; the stored text holds the company code too.
extern const std::array<tabelkolonner::Kolonne<CMedarbejderData>, kColumnCount> kColumns;

/// The column with this name, or nullptr.
const tabelkolonner::Kolonne<CMedarbejderData>* FindColumn(std::string_view name);

/// Packed: the stored text or number is encoded from more than the named member.
bool IsPacked(const tabelkolonner::Kolonne<CMedarbejderData>& column);

} // namespace medarbejdere
