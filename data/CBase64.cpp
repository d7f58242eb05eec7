/*
 * Converts bytes to and from Base64 and builds on that a stored form for text values. Storing goes
 * from text through Windows-1252 bytes and Base64 to a form whose first letter tells the amount of
 * padding; reading takes the same steps backwards. Malformed Base64 raises no error: decoding
 * stops at the first character it cannot use and returns what came before. The codec holds no
 * state, so the static functions work on a temporary object.
 */
#include "data/CBase64.h"

#include "platform/Text.h"

#include <algorithm>

namespace
{

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

} // namespace

std::string CBase64::Encode(std::string_view bytes) const
{
    std::string out;
    // Rounds up to whole groups of four: 4 bytes need (4 + 2) / 3 * 4 = 8 characters.
    out.reserve((bytes.size() + 2) / 3 * 4);
    std::size_t i = 0;
    for (; i + 3 <= bytes.size(); i += 3)
    {
        const unsigned v = static_cast<unsigned char>(bytes[i]) << 16 |
                           static_cast<unsigned char>(bytes[i + 1]) << 8 |
                           static_cast<unsigned char>(bytes[i + 2]);
        out += kAlphabet[v >> 18 & 63];
        out += kAlphabet[v >> 12 & 63];
        out += kAlphabet[v >> 6 & 63];
        out += kAlphabet[v & 63];
    }
    const std::size_t rest = bytes.size() - i;
    if (rest > 0)
    {
        // The one or two left-over bytes sit at the top of the 24 bits, so the missing ones count
        // as zero: "M" gives "TQ==".
        unsigned v = static_cast<unsigned char>(bytes[i]) << 16;
        if (rest == 2)
            v |= static_cast<unsigned char>(bytes[i + 1]) << 8;
        out += kAlphabet[v >> 18 & 63];
        out += kAlphabet[v >> 12 & 63];
        out += rest == 2 ? kAlphabet[v >> 6 & 63] : '=';
        out += '=';
    }
    return out;
}

std::string CBase64::Decode(std::string_view text) const
{
    std::size_t n = 0;
    // Only alphabet characters may be counted here, because DecodeChar gives 0 for others, the
    // same value as for 'A'.
    while (n < text.size() && text[n] != '=' && IsBase64Char(text[n]))
        ++n;

    std::string out;
    out.reserve(n / 4 * 3 + 2);
    unsigned v = 0;
    int have = 0;
    for (std::size_t i = 0; i < n; ++i)
    {
        v = v << 6 | static_cast<unsigned>(DecodeChar(text[i]));
        if (++have == 4)
        {
            out += static_cast<char>(v >> 16 & 0xFF);
            out += static_cast<char>(v >> 8 & 0xFF);
            out += static_cast<char>(v & 0xFF);
            v = 0;
            have = 0;
        }
    }
    // A final group of 2 characters holds 1 byte, of 3 characters 2 bytes.
    if (have == 2)
        out += static_cast<char>(v >> 4 & 0xFF);
    else if (have == 3)
    {
        // Three characters carry 18 bits: two bytes and two spare low bits, which are dropped.
        out += static_cast<char>(v >> 10 & 0xFF);
        out += static_cast<char>(v >> 2 & 0xFF);
    }
    return out;
}

bool CBase64::IsBase64Char(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
           c == '+' || c == '/';
}

int CBase64::DecodeChar(char c)
{
    if (c >= 'A' && c <= 'Z')
        return c - 'A';
    if (c >= 'a' && c <= 'z')
        return c - 'a' + 26;
    if (c >= '0' && c <= '9')
        return c - '0' + 52;
    if (c == '+')
        return 62;
    if (c == '/')
        return 63;
    return 0;
}

std::string CBase64::PaddingToMarker(std::string_view base64)
{
    std::size_t k = 0;
    while (k < base64.size() && base64[base64.size() - 1 - k] == '=')
        ++k;
    // "TQ==" has k = 2 and becomes "eTQ"; without padding the marker is 'c'.
    std::string out(1, static_cast<char>('c' + k));
    out += base64.substr(0, base64.size() - k);
    return out;
}

std::string CBase64::MarkerToPadding(std::string_view stored)
{
    if (stored.size() <= 1)
        return std::string(stored);
    // Markers are ASCII letters; a byte from 0x80 up counts as below 'c' and adds no
    // padding, whether or not the platform's char is signed.
    const auto m = static_cast<unsigned char>(stored[0]);
    std::string out(stored.substr(1));
    // Marker 'e' gives back two '=', 'c' none.
    if (m < 0x80 && m > 'c')
        out.append(m - 'c', '=');
    return out;
}

std::string CBase64::EncodeBase64(const std::string& text)
{
    if (text.empty())
        return {};
    return PaddingToMarker(CBase64().Encode(platform::text::ToCp1252(text).bytes));
}

std::string CBase64::DecodeBase64(const std::string& stored)
{
    if (stored.empty())
        return {};
    // The marker has to come off before decoding: it is itself a letter of the alphabet and would
    // be read as data.
    std::string bytes = CBase64().Decode(MarkerToPadding(stored));
    // The value is a zero-terminated text: a zero byte ends it.
    bytes.erase(std::min(bytes.find('\0'), bytes.size()));
    return platform::text::FromCp1252(bytes);
}
