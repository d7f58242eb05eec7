/*
 * Seal encrypts before encoding and swaps the padding last; Open undoes those steps in reverse
 * order, and Seal passes on a sealing failure.
 */
#include "data/SegletTekst.h"

#include "data/CBase64.h"
#include "platform/Secret.h"

namespace seglettekst
{

std::optional<std::string> Seal(std::string_view plain)
{
    const auto sealed = platform::secret::Seal(plain);
    if (!sealed)
        return std::nullopt;
    return CBase64::PaddingToMarker(CBase64().Encode(*sealed));
}

std::optional<std::string> Open(std::string_view stored)
{
    return platform::secret::Open(CBase64().Decode(CBase64::MarkerToPadding(stored)));
}

} // namespace seglettekst
