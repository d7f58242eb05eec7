#pragma once

#include "platform/DateTime.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace platform::db
{

/// The kind of value a CVariant holds.
enum class VarType
{
    Null,
    Bool,
    Long,
    Double,
    Date,
    Text
};

/// A field or parameter value, as DAO's variant: null, yes/no, whole number, double,
/// date (day number) or UTF-8 text. Conversions between kinds are lenient, as the
/// framework's were: a null reads as 0, "" or false.
class CVariant
{
public:
    /// Null.
    CVariant() = default;
    CVariant(bool value) : m_type(VarType::Bool), m_long(value ? -1 : 0) {}
    CVariant(int value) : m_type(VarType::Long), m_long(value) {}
    CVariant(long value) : m_type(VarType::Long), m_long(value) {}
    CVariant(long long value) : m_type(VarType::Long), m_long(value) {}
    CVariant(double value) : m_type(VarType::Double), m_double(value) {}
    /// A date; an invalid or null CDateTime gives a null variant.
    CVariant(const CDateTime& value);
    CVariant(const char* value) : m_type(VarType::Text), m_text(value ? value : "") {}
    CVariant(std::string value) : m_type(VarType::Text), m_text(std::move(value)) {}
    CVariant(std::string_view value) : m_type(VarType::Text), m_text(value) {}

    static CVariant Null() { return {}; }
    /// A date from its stored day number.
    static CVariant Date(double dayNumber);

    VarType GetType() const { return m_type; }
    bool IsNull() const { return m_type == VarType::Null; }

    /// Non-zero numbers and texts that read as non-zero numbers are true.
    bool AsBool() const;
    /// Whole number; doubles are truncated toward zero, texts read like atol.
    long AsLong() const;
    double AsDouble() const;
    /// Texts as they are, numbers in "C" form ("12", "1.5"), dates as day numbers.
    std::string AsText() const;
    /// AsText() into an existing string, reusing its storage.
    void AsText(std::string& out) const;
    /// A date; numbers are day numbers; null gives 0 (the database's "no date").
    CDateTime AsDate() const;

    /// Same kind and same value (texts compared exactly).
    bool operator==(const CVariant& other) const;

private:
    VarType m_type = VarType::Null;
    std::int64_t m_long = 0;
    double m_double = 0.0;
    std::string m_text;
};

/// Values bound to the "?" of a statement, in order.
using Params = std::vector<CVariant>;

} // namespace platform::db
