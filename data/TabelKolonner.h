#pragma once

#include "data/CTabelDefinition.h"
#include "data/CTabelUpgrade.h"
#include "data/KolonneRoller.h"
#include "data/TabelSkriv.h"

#include "platform/DateTime.h"
#include "platform/db/CDaoRecordset.h"
#include "platform/db/CDaoTableDef.h"

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>
#include <vector>

/// A table's columns declared once, as data: each names its field as created and upgraded,
/// the record member it is read into, written from and compared by, and what it is in the
/// lists built from its table's columns (see KolonneRoller.h).
namespace tabelkolonner
{

/// The record member of a column. Empty for a column whose value the table class reads
/// and writes itself (a value that is derived, or packed from several members); Read,
/// Write and Equal skip it.
template <class R>
using Member = std::variant<std::monostate, std::string R::*, int R::*, long R::*, double R::*,
                            bool R::*, platform::CDateTime R::*, std::uint8_t R::*>;

template <class M>
constexpr bool kIsEmpty = std::is_same_v<M, std::monostate>;

template <class R>
struct Kolonne
{
    CTabelUpgrade::Field field;
    Member<R> member;
    Roller<R> roller = {};
};

/// The column of that name, or nullptr.
template <class R>
const Kolonne<R>* Find(std::span<const Kolonne<R>> kolonner, std::string_view name)
{
    for (const Kolonne<R>& k : kolonner)
        if (name == k.field.name)
            return &k;
    return nullptr;
}

/// The declared size of a text column: the most characters it holds; 0 for a column of
/// another type (a memo holds any length).
inline long TekstLaengde(const CTabelUpgrade::Field& field)
{
    return field.type == platform::db::dbText ? field.size : 0;
}

/// TekstLaengde of the column of that name; 0 when there is none.
template <class R>
long TekstLaengde(std::span<const Kolonne<R>> kolonner, std::string_view name)
{
    const Kolonne<R>* kolonne = Find(kolonner, name);
    return kolonne == nullptr ? 0 : TekstLaengde(kolonne->field);
}

/// Fields of the common column types, with the attributes the tables create them with.
constexpr CTabelUpgrade::Field AutoId(const char* name = "id")
{
    return {name, platform::db::dbLong, 4,
            platform::db::dbFixedField | platform::db::dbAutoIncrField};
}
constexpr CTabelUpgrade::Field Long(const char* name)
{
    return {name, platform::db::dbLong, 4, platform::db::dbFixedField};
}
constexpr CTabelUpgrade::Field Byte(const char* name)
{
    return {name, platform::db::dbByte, 1, platform::db::dbFixedField};
}
constexpr CTabelUpgrade::Field Integer(const char* name)
{
    return {name, platform::db::dbInteger, 2, platform::db::dbFixedField};
}
constexpr CTabelUpgrade::Field Text(const char* name, long size)
{
    return {name, platform::db::dbText, size, platform::db::dbVariableField};
}
constexpr CTabelUpgrade::Field Memo(const char* name)
{
    return {name, platform::db::dbMemo, 0, platform::db::dbVariableField};
}
constexpr CTabelUpgrade::Field Date(const char* name)
{
    return {name, platform::db::dbDate, 8, platform::db::dbFixedField};
}
constexpr CTabelUpgrade::Field YesNo(const char* name)
{
    return {name, platform::db::dbBoolean, 1, platform::db::dbFixedField};
}
constexpr CTabelUpgrade::Field Double(const char* name)
{
    return {name, platform::db::dbDouble, 8, platform::db::dbFixedField};
}

/// The fields of the columns, in order, for creating or upgrading the table.
template <class R>
std::vector<CTabelUpgrade::Field> Fields(std::span<const Kolonne<R>> kolonner)
{
    std::vector<CTabelUpgrade::Field> fields;
    fields.reserve(kolonner.size());
    for (const Kolonne<R>& k : kolonner)
        fields.push_back(k.field);
    return fields;
}

/// Adds the columns to a new table definition in order, ordinals from 0.
template <class R>
void AddFields(CTabelDefinition& definition, std::span<const Kolonne<R>> kolonner)
{
    tabelskriv::AddFields(definition, Fields(kolonner));
}

/// An int as the column holds it: the engine's Integer is 16 bits and its Byte 8 bits
/// without sign, so a wider value wraps as it would there.
inline int AsStored(int value, short type)
{
    if (type == platform::db::dbInteger)
        return static_cast<std::int16_t>(value);
    if (type == platform::db::dbByte)
        return static_cast<std::uint8_t>(value);
    return value;
}

/// The stored value as the member holds it. A NULL reads as empty, 0 or false.
inline void ReadValue(std::string& member, const platform::db::CVariant& value, short)
{
    member = value.AsText();
}
inline void ReadValue(int& member, const platform::db::CVariant& value, short type)
{
    member = AsStored(static_cast<int>(value.AsLong()), type);
}
inline void ReadValue(std::uint8_t& member, const platform::db::CVariant& value, short)
{
    member = static_cast<std::uint8_t>(value.AsLong());
}
inline void ReadValue(long& member, const platform::db::CVariant& value, short)
{
    member = value.AsLong();
}
inline void ReadValue(double& member, const platform::db::CVariant& value, short)
{
    member = value.AsDouble();
}
inline void ReadValue(bool& member, const platform::db::CVariant& value, short)
{
    member = value.AsBool();
}
inline void ReadValue(platform::CDateTime& member, const platform::db::CVariant& value, short)
{
    member = value.AsDate();
}

/// The recordset's field of each column (-1 when it has none), looked up by name once for
/// each set of columns a statement gives.
template <class R>
const std::vector<int>& Fields(const platform::db::CDaoRecordset& rs,
                               std::span<const Kolonne<R>> kolonner)
{
    struct Kept
    {
        std::uint64_t serial;
        const Kolonne<R>* kolonner;
        std::size_t count;
        std::vector<int> fields;
    };
    static thread_local std::vector<Kept> kept;
    const std::uint64_t serial = rs.GetOpenSerial();
    for (const Kept& k : kept)
        if (k.serial == serial && k.kolonner == kolonner.data() && k.count == kolonner.size())
            return k.fields;
    constexpr std::size_t kKept = 16;
    if (kept.size() >= kKept)
        kept.erase(kept.begin());
    Kept made{serial, kolonner.data(), kolonner.size(), {}};
    for (const Kolonne<R>& k : kolonner)
        made.fields.push_back(rs.FindField(k.field.name));
    kept.push_back(std::move(made));
    return kept.back().fields;
}

/// Copies the columns of the recordset's current row into the record (D may derive from
/// R).
template <class R, class D>
void Read(D& record, const platform::db::CDaoRecordset& rs, std::span<const Kolonne<R>> kolonner)
{
    const std::vector<int>& fields = Fields(rs, kolonner);
    for (std::size_t i = 0; i < kolonner.size(); ++i)
    {
        const Kolonne<R>& k = kolonner[i];
        std::visit(
            [&](auto member) {
                if constexpr (!kIsEmpty<decltype(member)>)
                {
                    // A missing field throws as a lookup by name does.
                    if (fields[i] < 0)
                        ReadValue(record.*member, rs.GetFieldValue(k.field.name), k.field.type);
                    else
                        ReadValue(record.*member, rs.FieldValueRef(fields[i]), k.field.type);
                }
            },
            k.member);
    }
}

/// Sets every column but an auto-numbered one on the row being added or edited; with foer
/// (the row as read before the change) only the columns whose member differs from it, so
/// that a stored value the record holds only as read (made to fit on the way in) is left
/// as stored.
template <class R, class D>
void Write(const D& record, platform::db::CDaoRecordset& rs,
           std::span<const Kolonne<R>> kolonner, const D* foer = nullptr)
{
    const std::vector<int>& fields = Fields(rs, kolonner);
    for (std::size_t i = 0; i < kolonner.size(); ++i)
    {
        const Kolonne<R>& k = kolonner[i];
        if (k.field.attributes & platform::db::dbAutoIncrField)
            continue;
        if (foer != nullptr
            && std::visit(
                [&](auto member) {
                    if constexpr (kIsEmpty<decltype(member)>)
                        return true;
                    else
                        return record.*member == foer->*member;
                },
                k.member))
            continue;
        const auto set = [&](const platform::db::CVariant& value) {
            if (fields[i] < 0)
                rs.SetFieldValue(k.field.name, value);
            else
                rs.SetFieldValue(fields[i], value);
        };
        std::visit(
            [&](auto member) {
                if constexpr (kIsEmpty<decltype(member)>)
                    return;
                else if constexpr (std::is_same_v<std::remove_cvref_t<decltype(record.*member)>,
                                                  int>
                                   || std::is_same_v<std::remove_cvref_t<decltype(record.*member)>,
                                                     std::uint8_t>)
                    set(AsStored(record.*member, k.field.type));
                else
                    set(record.*member);
            },
            k.member);
    }
}

/// True when the two records agree in every column that names a member.
template <class R, class D>
bool Equal(const D& a, const D& b, std::span<const Kolonne<R>> kolonner)
{
    for (const Kolonne<R>& k : kolonner)
    {
        const bool same = std::visit(
            [&](auto member) {
                if constexpr (kIsEmpty<decltype(member)>)
                    return true;
                else
                    return a.*member == b.*member;
            },
            k.member);
        if (!same)
            return false;
    }
    return true;
}

} // namespace tabelkolonner
