/*
 * Cuts the input at newlines and parses each piece as a postcode line in both encodings, then as a
 * leading integer.
 */
#include "companies/CPostnrData.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    // Line by line, as the start-up reads "postnr.txt", in both of its encodings.
    std::size_t start = 0;
    // With <= an empty input, or the empty piece after a final newline, is parsed too; start then
    // becomes size + 1 and the loop ends.
    while (start <= bytes.size())
    {
        std::size_t end = bytes.find('\n', start);
        if (end == std::string_view::npos)
            end = bytes.size();
        const std::string_view line = bytes.substr(start, end - start);
        for (bool utf8 : {false, true})
            if (const auto row = postnr::ParseLine(line, utf8))
                (void)postnr::FixedTown(row->postnr);
        (void)postnr::LeadingInt(line);
        start = end + 1;
    }
    return 0;
}
