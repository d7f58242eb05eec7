#pragma once

#include <cstdarg>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

/// UTF-8 text helpers that count characters, not bytes, and the 8-bit code pages that
/// files and peers speak. A character is what a reader sees as one: a letter with the
/// combining marks written after it (e and U+0301 are one é), as a code page writes it in
/// one byte. The Unicode work (character boundaries, canonical and compatibility forms) is
/// utf8proc's.
namespace platform::text
{

/// Number of characters in a UTF-8 text: each extended grapheme cluster as Unicode tells
/// them (a letter with the marks after it, a Hangul syllable typed in its parts, an emoji
/// sequence), CR and LF apart, and each byte that is no UTF-8 with the marks after it
/// (marks at the start, with no letter before them, are one character). Every function
/// here counts, cuts and converts by this one unit.
std::size_t Length(std::string_view s);
/// Number of code points, as the database's length() counts a text.
std::size_t CodePointCount(std::string_view s);
/// The first n characters.
std::string Left(std::string_view s, std::size_t n);
/// n characters from character position pos (all the rest when n is npos).
std::string Mid(std::string_view s, std::size_t pos, std::size_t n = std::string::npos);
/// The last n characters.
std::string Right(std::string_view s, std::size_t n);
/// Cuts to width characters or pads with fill on the right.
std::string FitToWidth(std::string_view s, std::size_t width, char fill = ' ');
/// Pads on the left to width characters (never cuts).
std::string PadLeft(std::string_view s, std::size_t width, char fill = ' ');
/// Pads on the right to width characters (never cuts).
std::string PadRight(std::string_view s, std::size_t width, char fill = ' ');

std::string Trim(std::string_view s);
std::string TrimLeft(std::string_view s);
std::string TrimRight(std::string_view s);

/// Upper and lower case of ASCII letters and the Latin-1 letters (æ, ø, å, é ...).
std::string ToUpper(std::string_view s);
std::string ToLower(std::string_view s);
/// Case-insensitive equality in the sense of ToUpper.
bool EqualsNoCase(std::string_view a, std::string_view b);

/// printf-style formatting; the numeric locale is always "C".
std::string Format(const char* format, ...) __attribute__((format(printf, 1, 2)));
std::string FormatV(const char* format, va_list args);

/// Appends one code point to a UTF-8 text.
void AppendUtf8(std::string& out, char32_t cp);

/// Byte offsets of the characters of a UTF-8 text (as Length counts them), with the text's
/// length at the end: a cut there never leaves a mark without its letter.
std::vector<std::size_t> CharacterOffsets(std::string_view s);

/// Each character in its canonical composed form (NFC): a letter with the marks after it
/// as one code point where one holds them (e and U+0301 as é, и and U+0306 as й, Hangul
/// parts as their syllable, the Ångström sign as Å), the way a letter is stored; a byte
/// that is no UTF-8 stays with its character as it is.
std::string Composed(std::string_view s);
/// Each character taken apart into its base letters and marks, in canonical order (NFD).
std::string Decomposed(std::string_view s);

/// True when the bytes are well-formed UTF-8.
bool IsValidUtf8(std::string_view s);

/// True when the text holds a control character (below U+0020, or DEL), tab included.
bool HasControlChar(std::string_view s);
/// The text with each control character (below U+0020, DEL) and each of U+FFFE and U+FFFF
/// as a blank: a field of a file never breaks its record, and an XML value never holds a
/// character XML 1.0 forbids.
std::string ControlToBlank(std::string_view s);
/// A quoted field of a delimited file as RFC 4180 has it: in double quotes, a quote inside
/// doubled, and each control character a blank, so that a record stays on its line.
std::string CsvField(std::string_view s);
/// CsvField of a text in a Windows-1252 file, as its bytes: converted first, so that a
/// quote the code page lacks and writes as an ASCII one (‟ as ") is doubled as well.
std::string CsvFieldCp1252(std::string_view utf8);

/// Result of a conversion to an 8-bit code page.
struct Encoded
{
    std::string bytes;
    /// False when some character had no 8-bit form. Each character (as Length counts them)
    /// is written as one byte, never '?', the same however the letter was typed
    /// (precomposed, with marks after it, or in any canonically equal form such as the
    /// Ångström sign): the letter with its marks where the code page has it, else the
    /// letter with as many of its first marks as the page has (Ǿ as Ø, Ǻ as Å, ễ as ê),
    /// else the same for its compatibility form (ﬁ as f, 𝐀 as A, Ǳ as D), else its base
    /// letter (Ł as L, ș as s, Ǣ as Æ); a typographic quote or dash as its ASCII form
    /// (‘ ’ as an apostrophe, “ ” as a double quote), the euro sign as E, anything else (an
    /// emoji, a letter of another script) as a blank.
    bool complete = true;
};

/// UTF-8 to Windows-1252 and back.
Encoded ToCp1252(std::string_view utf8);
std::string FromCp1252(std::string_view bytes);

/// UTF-8 to the DOS code page (850) and back.
Encoded ToDos(std::string_view utf8);
std::string FromDos(std::string_view bytes);

} // namespace platform::text
