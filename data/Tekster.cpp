/*
 * Helpers that test, clean and cut plain strings; IsDigit sits under the digit functions, and
 * GetField relies on CountFields for its bounds.
 */
#include "data/Tekster.h"

#include "platform/Text.h"
#include "platform/db/CVariant.h"

#include <algorithm>

namespace text = platform::text;

namespace tekster
{

namespace
{

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

} // namespace

bool IsDigits(const std::string& s)
{
    return std::all_of(s.begin(), s.end(), IsDigit);
}

void RemoveNonDigits(std::string& s)
{
    std::erase_if(s, [](char c) { return !IsDigit(c); });
}

void StripLeadingZeros(std::string& s)
{
    std::size_t n = 0;
    // Stops before the last character, so "007" gives "7", "000" gives "0" and an empty text is
    // left alone.
    while (n + 1 < s.size() && s[n] == '0')
        ++n;
    s.erase(0, n);
}

std::string VariantToString(const platform::db::CVariant& value)
{
    return value.IsNull() ? std::string() : value.AsText();
}

int CountFields(const std::string& s, char separator)
{
    return 1 + static_cast<int>(std::count(s.begin(), s.end(), separator));
}

std::string GetField(const std::string& s, char separator, int n)
{
    n = std::max(n, 0);
    // Past this check every find in the loop hits a separator; a miss would wrap npos + 1 to 0 and
    // restart at the first field.
    if (n >= CountFields(s, separator))
        return {};
    std::size_t start = 0;
    for (int i = 0; i < n; ++i)
        start = s.find(separator, start) + 1;
    const std::size_t end = s.find(separator, start);
    return s.substr(start, end == std::string::npos ? std::string::npos : end - start);
}

void SplitPostnrBy(const std::string& s, std::string& postnr, std::string& by)
{
    const std::string trimmed = text::TrimLeft(s);
    const std::size_t blank = trimmed.find(' ');
    // Without a blank even a pure number such as "2800" ends up in by, with postnr empty.
    if (blank != std::string::npos && IsDigits(trimmed.substr(0, blank)))
    {
        postnr = trimmed.substr(0, blank);
        by = text::TrimLeft(trimmed.substr(blank + 1));
        return;
    }
    postnr.clear();
    by = trimmed;
}

} // namespace tekster
