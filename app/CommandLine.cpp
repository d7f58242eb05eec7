/*
 * Reduces the argument text to a CommandLine by trimming and upper-casing it, cutting out the
 * switch and testing whether the rest as a whole is a number.
 */
#include "app/CommandLine.h"

#include "platform/Text.h"

#include <algorithm>
#include <cctype>

CommandLine ReadCommandLine(std::string_view arguments)
{
    CommandLine result;
    std::string line = platform::text::Trim(arguments);
    if (line.empty())
        return result;
    line = platform::text::ToUpper(line);
    static constexpr std::string_view kVersion = "/VERSION";
    if (const auto pos = line.find(kVersion); pos != std::string::npos)
    {
        // Only the first occurrence is taken out; a second one is then ignored.
        result.afterUpdate = true;
        line.erase(pos, kVersion.size());
        line = platform::text::Trim(line);
    }
    // "/version 12345678" leaves eight digits and sets seNr; "12345678 X" has ten characters and
    // is ignored.
    if (line.size() == 8 &&
        std::all_of(line.begin(), line.end(), [](unsigned char c) { return std::isdigit(c); }))
        result.seNr = line;
    return result;
}
