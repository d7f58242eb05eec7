/*
 * Tests the bytes as UTF-8 first and converts from a code page only when that fails.
 */
#include "platform/TekstFil.h"

#include "platform/Text.h"

namespace platform::text
{

std::string LaesTekstFil(std::string_view bytes, TegnTabel ellers)
{
    constexpr std::string_view kBom = "\xEF\xBB\xBF";
    const std::string_view uden =
        bytes.substr(0, kBom.size()) == kBom ? bytes.substr(kBom.size()) : bytes;
    // Empty and pure ASCII input pass here, whatever `ellers` says.
    if (IsValidUtf8(uden))
        return std::string(uden);
    return ellers == TegnTabel::Dos ? FromDos(bytes) : FromCp1252(bytes);
}

} // namespace platform::text
