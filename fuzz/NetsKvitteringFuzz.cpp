// libFuzzer target: the explanation of a Nets receipt from arbitrary bytes.
#include "payments/NetsKvittering.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string text =
        ForklarNetsKvittering(std::string_view(reinterpret_cast<const char*>(data), size));
    // Every explanation is text for a window: never empty.
    if (text.empty())
        __builtin_trap();
    return 0;
}
