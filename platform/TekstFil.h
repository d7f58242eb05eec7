#pragma once

#include <string>
#include <string_view>

namespace platform::text
{

/// The code page a text file is read in when it is not UTF-8.
enum class TegnTabel
{
    Windows1252,
    /// The DOS code page (850).
    Dos
};

/// The text of a file that is read in (an import, a reference list) as UTF-8: a file
/// whose bytes are valid UTF-8 is taken as it is, without a leading byte-order mark; any
/// other is read in the code page given. One decision for the whole file, never per line.
std::string LaesTekstFil(std::string_view bytes, TegnTabel ellers);

} // namespace platform::text
