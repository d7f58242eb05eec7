/*
 * Seals and opens strings with libsodium's secretbox and turns text into keyed numbers, all under
 * one key file in the program folder. Seal and KeyedNumber may create that file; Open only reads
 * it, as a fresh key could not open older data. Key starts libsodium and rereads the file on every
 * call, and a failure there reaches the caller as nullopt.
 */
#include "platform/Secret.h"

#include "platform/CUniqueFd.h"
#include "platform/FileIo.h"
#include "platform/ProgramFolder.h"

#include <cerrno>
#include <fcntl.h>
#include <sodium.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace platform::secret
{

namespace
{

constexpr std::size_t kKeySize = crypto_secretbox_KEYBYTES;

bool WriteWhole(int fd, const unsigned char* p, std::size_t n)
{
    while (n > 0)
    {
        const ssize_t w = ::write(fd, p, n);
        if (w < 0 && errno == EINTR)
            continue;
        if (w <= 0)
            return false;
        p += w;
        n -= static_cast<std::size_t>(w);
    }
    return true;
}

// A file of any other length counts as no key.
std::optional<std::string> ReadKey(const fs::path& path)
{
    auto key = file::ReadAll(path);
    if (!key || key->size() != kKeySize)
        return std::nullopt;
    return key;
}

/// Writes a fresh key under a temporary owner-only name and links it into place, so
/// that a key file is either complete or absent, and two copies of the program starting
/// at once end up with the same key.
std::optional<std::string> MakeKey(const fs::path& path)
{
    unsigned char key[kKeySize];
    randombytes_buf(key, sizeof key);
    std::string pattern;
    file::CUniqueFd fd(file::CreateTemporaryFor(path, pattern, 0600));
    if (!fd.IsOpen())
        return std::nullopt;
    bool ok = WriteWhole(fd.Get(), key, sizeof key) && ::fsync(fd.Get()) == 0;
    // Close stands first so that it runs even after a failed write.
    ok = fd.Close() && ok;
    // Unlike a rename, link never replaces an existing file. EEXIST means another copy was first,
    // and the ReadKey below then returns that copy's key instead of this one.
    if (ok && ::link(pattern.c_str(), path.c_str()) != 0 && errno != EEXIST)
        ok = false;
    ::unlink(pattern.c_str());
    sodium_memzero(key, sizeof key);
    return ok ? ReadKey(path) : std::nullopt;
}

bool Init()
{
    // sodium_init gives 1 when the library was already started, so only a negative result is a
    // failure.
    static const bool ok = sodium_init() >= 0;
    return ok;
}

std::optional<std::string> Key(bool create)
{
    if (!Init())
        return std::nullopt;
    const fs::path path = ProgramFile(kKeyFileName);
    auto key = ReadKey(path);
    // A key file that exists but cannot be used is left alone and gives nullopt: replacing it
    // would make everything sealed with it unreadable.
    if (!key && create && !fs::exists(path))
        key = MakeKey(path);
    return key;
}

const unsigned char* Bytes(std::string_view s)
{
    return reinterpret_cast<const unsigned char*>(s.data());
}

} // namespace

std::optional<std::string> Seal(std::string_view plain)
{
    const auto key = Key(true);
    if (!key)
        return std::nullopt;
    // Nonce (24 bytes), authentication tag (16), then the ciphertext: 10 bytes of text give 50.
    std::string out(crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES + plain.size(),
                    '\0');
    auto* nonce = reinterpret_cast<unsigned char*>(out.data());
    randombytes_buf(nonce, crypto_secretbox_NONCEBYTES);
    crypto_secretbox_easy(nonce + crypto_secretbox_NONCEBYTES, Bytes(plain), plain.size(),
                          nonce, Bytes(*key));
    return out;
}

std::optional<std::string> Open(std::string_view sealed)
{
    constexpr std::size_t kOverhead = crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES;
    // Exactly kOverhead bytes is valid: it is a sealed empty string.
    if (sealed.size() < kOverhead)
        return std::nullopt;
    const auto key = Key(false);
    if (!key)
        return std::nullopt;
    std::string plain(sealed.size() - kOverhead, '\0');
    const unsigned char* nonce = Bytes(sealed);
    // Fails when the data was altered or sealed under another key.
    if (crypto_secretbox_open_easy(reinterpret_cast<unsigned char*>(plain.data()),
                                   nonce + crypto_secretbox_NONCEBYTES,
                                   sealed.size() - crypto_secretbox_NONCEBYTES, nonce,
                                   Bytes(*key))
        != 0)
        return std::nullopt;
    return plain;
}

std::optional<std::uint32_t> KeyedNumber(std::string_view text)
{
    const auto key = Key(true);
    if (!key)
        return std::nullopt;
    // A domain prefix keeps these numbers apart from any other use of the key.
    const std::string input = std::string("mirvandtal-number:") + std::string(text);
    unsigned char hash[16];
    crypto_generichash(hash, sizeof hash, Bytes(input), input.size(), Bytes(*key),
                       key->size());
    // Reading the bytes in a fixed order gives the same number on any machine. The remainder is 0
    // to 999999 (1234567890 gives 567890), so different texts can share a number.
    std::uint64_t n = 0;
    for (int i = 0; i < 8; ++i)
        n = (n << 8) | hash[i];
    return static_cast<std::uint32_t>(n % 1000000u);
}

std::string RandomPassword()
{
    if (!Init())
        return {};
    unsigned char bytes[16];
    randombytes_buf(bytes, sizeof bytes);
    // 16 bytes become 32 hex digits and a closing zero.
    char hex[2 * sizeof bytes + 1];
    sodium_bin2hex(hex, sizeof hex, bytes, sizeof bytes);
    sodium_memzero(bytes, sizeof bytes);
    return hex;
}

} // namespace platform::secret
