#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

/// One row of "Postnr": a post code, its town and a country number.
struct CPostnrData
{
    std::int32_t postnr = 0;
    std::int32_t land = 0;
    std::string by;
};

namespace postnr
{

/// Reads one line of "postnr.txt" (Windows-1252, or UTF-8 when utf8): code;"town";country.
/// Lines without the two semicolons in their places give nothing. The town comes back as
/// UTF-8.
std::optional<CPostnrData> ParseLine(std::string_view line, bool utf8 = false);

/// The Copenhagen and Frederiksberg codes 1000-1999 have fixed towns, never looked up.
std::optional<std::string> FixedTown(std::int32_t code);

/// The leading integer of a text the way atoi reads it (no digits give 0).
std::int32_t LeadingInt(std::string_view text);

} // namespace postnr
