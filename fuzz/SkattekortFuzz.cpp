/*
 * Runs the tax card file reader once over the input bytes and discards its result.
 */
#include "taxreport/SkattekortFil.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    (void)skattekortfil::Laes(bytes);
    return 0;
}
