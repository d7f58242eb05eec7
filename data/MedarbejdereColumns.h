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

/// Whether a column is in one of the lists built from the pay record. Every column says it
/// for every list; a column that says nothing is a fault the column test finds.
enum class Optagelse
{
    Uoplyst,
    /// In the list, as the role says.
    Med,
    /// Left out of the list on purpose.
    Udenfor,
    /// A packed column: the list takes the members it holds, each in its own entry.
    Pakket,
    /// The list writes the column itself, by its name (a value made of more than the
    /// member, or elements around it).
    Egen
};

/// How a compared value is shown in the change list.
enum class AendringsArt
{
    Dato,
    Tekst,
    Flag,
    Kode,
    Beloeb
};

/// How the change list reads the column's value.
enum class AendringsVisning
{
    Vaerdi,
    /// A flag shown the other way round.
    Modsat,
    /// An empty country code is Denmark.
    Land
};

/// The column's place in the change list: the row's number (from 0), caption and kind.
struct AendringsRolle
{
    Optagelse optagelse = Optagelse::Uoplyst;
    int plads = -1;
    const char* caption = nullptr;
    AendringsArt art = AendringsArt::Tekst;
    AendringsVisning visning = AendringsVisning::Vaerdi;
};

/// The column's element in the web export; the kind of value follows the member. A
/// year-to-date column is preceded by the running sum it was rolled from (tilDato).
struct WebRolle
{
    Optagelse optagelse = Optagelse::Uoplyst;
    const char* navn = nullptr;
    double D::*tilDato = nullptr;
};

/// The fields of the user-defined printout that show the column: the sum over the chosen
/// rows and the last row's value (-1 for none).
struct KatalogRolle
{
    Optagelse optagelse = Optagelse::Uoplyst;
    int sumFelt = -1;
    int felt = -1;
};

/// What becomes of the column when a pay period is rolled over into the next.
enum class Overfoersel
{
    Uoplyst,
    /// Kept as it is (the new period's calculation sets what it computes).
    Beholdes,
    /// Cleared.
    Nulstilles,
    /// Takes the running sum, which then adds the period's amount (sum, beloeb).
    Summeres,
    /// Set by the roll-over by a rule of its own, found by the column's name.
    Egen,
    /// Set by the step that starts or closes the period, around the roll-over.
    Periodetrin
};

struct OverfoerRolle
{
    Overfoersel regel = Overfoersel::Uoplyst;
    double D::*sum = nullptr;
    double D::*beloeb = nullptr;
};

/// What a column is in each list built from the pay record.
struct Roller
{
    AendringsRolle aendring;
    WebRolle web;
    KatalogRolle katalog;
    OverfoerRolle overfoer;
};

/// One column of "Medarbejdere".
struct Column
{
    const char* name;
    FieldType type;
    int size;
    FieldAttribute attribute;
    Member member;
    Roller roller;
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
