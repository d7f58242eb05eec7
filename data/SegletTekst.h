#pragma once

#include <optional>
#include <string>
#include <string_view>

/// A secret kept in a text column: sealed with the installation key, then Base64 in the
/// stored form with the padding marker.
namespace seglettekst
{

/// The stored text of a secret; none when the key cannot be read or made.
std::optional<std::string> Seal(std::string_view plain);
/// The secret of a stored text; none when it was not sealed with this installation's key.
std::optional<std::string> Open(std::string_view stored);

} // namespace seglettekst
