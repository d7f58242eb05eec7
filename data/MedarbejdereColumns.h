#pragma once

#include "data/CMedarbejderData.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <variant>

namespace medarbejdere
{

/// Field types of the columns, numbered as the engine numbers them.
enum class FieldType
{
    Boolean = 1,
    Byte = 2,
    Integer = 3,
    Long = 4,
    Double = 7,
    Date = 8,
    Text = 10,
    Memo = 12
};

/// Field attribute given when the column is created.
enum class FieldAttribute
{
    Fixed = 1,
    Variable = 2
};

using D = CMedarbejderData;

/// The record member a column is read into and written from. Empty for the packed columns
/// whose values are several members (the flag sets, fv_til_pens, sh_til_pens,
/// sammensat_felt1); the pension company columns name their display text.
using Member = std::variant<std::monostate, std::string D::*, platform::CDateTime D::*,
    bool D::*, int D::*, std::uint8_t D::*, double D::*>;

/// One column of "Medarbejdere".
struct Column
{
    const char* name;
    FieldType type;
    int size;
    FieldAttribute attribute;
    Member member;
    /// Packed: the stored text or number is encoded from more than the named member.
    bool IsPacked() const;
};

constexpr std::size_t kColumnCount = 247;
/// Columns from this position on were added by later table versions and may be NULL.
constexpr std::size_t kFirstLaterColumn = 166;

/// The columns of "Medarbejdere" in table order.
extern const std::array<Column, kColumnCount> kColumns;

/// The column with this name, or nullptr.
const Column* FindColumn(const std::string& name);

} // namespace medarbejdere
