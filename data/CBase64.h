#pragma once

#include <string>
#include <string_view>

/// Base64 codec (standard alphabet, '=' padding, no line breaks) and the stored form, in
/// which the trailing '=' are replaced by one leading marker letter.
class CBase64
{
public:
    CBase64() = default;
    virtual ~CBase64() = default;

    /// The Base64 text of the bytes.
    std::string Encode(std::string_view bytes) const;
    /// Decodes up to the first character outside the alphabet (or '='); a single
    /// left-over character gives nothing. The result may hold zero bytes.
    std::string Decode(std::string_view text) const;

    /// True for the ASCII letters and digits, '+' and '/'.
    static bool IsBase64Char(char c);
    /// The letter's 6-bit value; 0 for a character outside the alphabet.
    static int DecodeChar(char c);

    /// Base64 text to the stored form: 'c' + number of '=' in front, the '=' dropped.
    static std::string PaddingToMarker(std::string_view base64);
    /// Stored form back to Base64 text; texts of 0 or 1 characters stay unchanged.
    static std::string MarkerToPadding(std::string_view stored);

    /// The stored form of a text value, its bytes in Windows-1252 (as values go over the
    /// wire); the empty text stays empty.
    static std::string EncodeBase64(const std::string& text);
    /// The text value of a stored form; a zero byte ends the value.
    static std::string DecodeBase64(const std::string& stored);
};
