#pragma once

#include "data/CTabelUpgrade.h"

#include "platform/DateTime.h"
#include "platform/db/CDaoRecordset.h"
#include "platform/db/CDaoTableDef.h"

#include <span>
#include <string>
#include <variant>
#include <vector>

/// The columns of the holiday ledger tables, declared once: each names its field as
/// created and upgraded and the record member it is read into and written from.
namespace feriekolonner
{

template <class R>
using Member = std::variant<std::string R::*, int R::*, double R::*, bool R::*,
                            platform::CDateTime R::*>;

template <class R>
struct Kolonne
{
    CTabelUpgrade::Field field;
    Member<R> member;
};

/// The fields of the columns, in order, for creating the table.
template <class R>
std::vector<CTabelUpgrade::Field> Fields(std::span<const Kolonne<R>> kolonner)
{
    std::vector<CTabelUpgrade::Field> fields;
    for (const Kolonne<R>& k : kolonner)
        fields.push_back(k.field);
    return fields;
}

/// Copies the columns of the recordset's current row into the record (D may derive from
/// R). A NULL reads as empty, 0 or false.
template <class R, class D>
void Read(D& record, const platform::db::CDaoRecordset& rs, std::span<const Kolonne<R>> kolonner)
{
    for (const Kolonne<R>& k : kolonner)
    {
        const platform::db::CVariant value = rs.GetFieldValue(k.field.name);
        std::visit(
            [&](auto member) {
                using T = std::remove_reference_t<decltype(record.*member)>;
                if constexpr (std::is_same_v<T, std::string>)
                    record.*member = value.AsText();
                else if constexpr (std::is_same_v<T, int>)
                    record.*member = static_cast<int>(value.AsLong());
                else if constexpr (std::is_same_v<T, double>)
                    record.*member = value.AsDouble();
                else if constexpr (std::is_same_v<T, bool>)
                    record.*member = !value.IsNull() && value.AsBool();
                else
                    record.*member = value.AsDate();
            },
            k.member);
    }
}

/// Sets every column but an auto-numbered one on the row being added or edited.
template <class R, class D>
void Write(const D& record, platform::db::CDaoRecordset& rs,
           std::span<const Kolonne<R>> kolonner)
{
    for (const Kolonne<R>& k : kolonner)
    {
        if (k.field.attributes & platform::db::dbAutoIncrField)
            continue;
        std::visit([&](auto member) { rs.SetFieldValue(k.field.name, record.*member); },
                   k.member);
    }
}

} // namespace feriekolonner
