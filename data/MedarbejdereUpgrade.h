#pragma once

#include "data/CTabelUpgrade.h"

#include <cstddef>
#include <vector>

/// The column groups that later versions appended to "Medarbejdere", in the order of
/// their introduction.
namespace medarbejdere
{

/// A one-off fix-up owed to the rows that existed before a group was appended.
enum class FixUp
{
    None,
    PrintedFlag,
    DeductionFlags,
    HolidayCardFlag
};

struct ColumnGroup
{
    /// Column names in order; the first is the one whose absence marks the group new.
    std::vector<const char*> columns;
    FixUp fixUp = FixUp::None;
    /// A late single column: a failed append is told to the user.
    bool late = false;
};

/// The 32 groups: together the columns from position 166 on.
const std::vector<ColumnGroup>& UpgradeGroups();
/// The same groups with the columns' types and sizes.
const std::vector<CTabelUpgrade::Group>& UpgradeFieldGroups();

} // namespace medarbejdere
