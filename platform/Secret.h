#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

/// Secrets the program must be able to read back (a mail server's password) are kept
/// encrypted with the installation's key, so that the database and its copies never
/// hold them readably. The key is a file of the program folder that only its owner may
/// read; it is made on first use.
namespace platform::secret
{

/// The key file's name in the program folder.
inline constexpr const char* kKeyFileName = "secret.key";

/// The sealed bytes (nonce, then authenticated cipher text); none when the key file
/// cannot be read or made.
std::optional<std::string> Seal(std::string_view plain);

/// The plain bytes; none when the key is missing or the bytes were not sealed with it.
std::optional<std::string> Open(std::string_view sealed);

/// A number below 1,000,000 derived from the text with the installation's key, the same
/// on every call, from which the text cannot be read back; none without a key.
std::optional<std::uint32_t> KeyedNumber(std::string_view text);

/// A fresh random password of 32 hexadecimal characters (128 bits); empty only when the
/// random source cannot be used.
std::string RandomPassword();

} // namespace platform::secret
