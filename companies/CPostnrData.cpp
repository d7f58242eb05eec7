/*
 * Turns one line of a post code list into a row and supplies the towns that are fixed by code
 * range. ParseLine trims the line, cuts it at its first and last semicolon and reads both numbers
 * through LeadingInt, which reports no error but falls back to 0 or to the nearest int32 limit.
 * FixedTown takes no part in the parsing.
 */
#include "companies/CPostnrData.h"

#include "platform/Text.h"

#include <climits>

namespace postnr
{

namespace
{

bool IsSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f';
}

std::string_view TrimBytes(std::string_view s)
{
    while (!s.empty() && IsSpace(s.front()))
    {
        s.remove_prefix(1);
    }
    while (!s.empty() && IsSpace(s.back()))
    {
        s.remove_suffix(1);
    }
    return s;
}

} // namespace

std::int32_t LeadingInt(std::string_view text)
{
    std::size_t i = 0;
    while (i < text.size() && IsSpace(text[i]))
    {
        ++i;
    }
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-'))
    {
        negative = text[i] == '-';
        ++i;
    }
    long long value = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i)
    {
        value = value * 10 + (text[i] - '0');
        // Capping at INT_MAX + 1 after each digit keeps the next multiplication from overflowing
        // however long the text is, and the extra one still lets -2147483648 through.
        if (value > static_cast<long long>(INT_MAX) + 1)
        {
            value = static_cast<long long>(INT_MAX) + 1;
        }
    }
    if (negative)
    {
        value = -value;
    }
    if (value > INT_MAX)
    {
        value = INT_MAX;
    }
    return static_cast<std::int32_t>(value);
}

std::optional<CPostnrData> ParseLine(std::string_view line, bool utf8)
{
    line = TrimBytes(line);
    const auto a = line.find(';');
    const auto b = line.rfind(';');
    // In 8000;"Aarhus";1 a is 4 and b is 13, so the town is the 6 characters from position 6. With
    // b at a + 2 or less, the length b - a - 3 would wrap around.
    if (a == std::string_view::npos || a == 0 || b == 0 || a + 2 >= b)
    {
        return std::nullopt;
    }
    CPostnrData row;
    row.postnr = LeadingInt(line.substr(0, a));
    // The town stands between one enclosing character at each end, as a rule '"'.
    const std::string_view by = line.substr(a + 2, b - a - 3);
    row.by = utf8 ? std::string(by) : platform::text::FromCp1252(by);
    row.land = LeadingInt(line.substr(b + 1));
    return row;
}

std::optional<std::string> FixedTown(std::int32_t code)
{
    if (code >= 1000 && code <= 1499)
    {
        return "København K";
    }
    if (code >= 1500 && code <= 1799)
    {
        return "København V";
    }
    if (code >= 1800 && code <= 1999)
    {
        return "Frederiksberg C";
    }
    return std::nullopt;
}

} // namespace postnr
