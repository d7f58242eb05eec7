/*
 * Holds one database value as a kind tag plus the storage that kind uses, and converts it
 * leniently to whatever type the caller asks for. Bool and Long share the integer member, Date and
 * Double share the double member, so each conversion treats those pairs alike. Equality is
 * stricter than the conversions, since it compares the kind first.
 */
#include "platform/db/CVariant.h"

#include "platform/Text.h"

#include <cmath>
#include <cstdlib>

namespace platform::db
{

CVariant::CVariant(const CDateTime& value)
{
    // An invalid date leaves the member defaults in place, which is a null variant.
    if (value.IsValid())
    {
        m_type = VarType::Date;
        m_double = value.GetOleDate();
    }
}

CVariant CVariant::Date(double dayNumber)
{
    CVariant v;
    v.m_type = VarType::Date;
    v.m_double = dayNumber;
    return v;
}

bool CVariant::AsBool() const
{
    switch (m_type)
    {
    case VarType::Null:
        return false;
    case VarType::Bool:
    case VarType::Long:
        return m_long != 0;
    case VarType::Double:
    case VarType::Date:
        return m_double != 0.0;
    case VarType::Text:
        // Text without a leading number reads as 0, so "abc" and "0.0" are both false, while "-1"
        // is true.
        return std::strtod(m_text.c_str(), nullptr) != 0.0;
    }
    return false;
}

long CVariant::AsLong() const
{
    switch (m_type)
    {
    case VarType::Null:
        return 0;
    case VarType::Bool:
    case VarType::Long:
        return static_cast<long>(m_long);
    case VarType::Double:
    case VarType::Date:
        // 2.9 gives 2 and -2.9 gives -2; a date loses its time of day.
        return static_cast<long>(std::trunc(m_double));
    case VarType::Text:
        return std::atol(m_text.c_str());
    }
    return 0;
}

double CVariant::AsDouble() const
{
    switch (m_type)
    {
    case VarType::Null:
        return 0.0;
    case VarType::Bool:
    case VarType::Long:
        return static_cast<double>(m_long);
    case VarType::Double:
    case VarType::Date:
        return m_double;
    case VarType::Text:
        return std::strtod(m_text.c_str(), nullptr);
    }
    return 0.0;
}

std::string CVariant::AsText() const
{
    switch (m_type)
    {
    case VarType::Null:
        return {};
    case VarType::Bool:
    case VarType::Long:
        // A true Bool is stored as -1, so it comes out as "-1".
        return text::Format("%lld", static_cast<long long>(m_long));
    case VarType::Double:
    case VarType::Date:
        // Fifteen significant digits hide binary rounding noise: 0.1 + 0.2 gives "0.3".
        return text::Format("%.15g", m_double);
    case VarType::Text:
        return m_text;
    }
    return {};
}

void CVariant::AsText(std::string& out) const
{
    if (m_type == VarType::Text)
        out.assign(m_text);
    else
        out = AsText();
}

CDateTime CVariant::AsDate() const
{
    return CDateTime(AsDouble());
}

bool CVariant::operator==(const CVariant& other) const
{
    // A Long 1 and a Double 1.0 are therefore unequal, though both read as 1.
    if (m_type != other.m_type)
        return false;
    switch (m_type)
    {
    case VarType::Null:
        return true;
    case VarType::Bool:
    case VarType::Long:
        return m_long == other.m_long;
    case VarType::Double:
    case VarType::Date:
        return m_double == other.m_double;
    case VarType::Text:
        return m_text == other.m_text;
    }
    return false;
}

} // namespace platform::db
