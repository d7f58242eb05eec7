#include "platform/Text.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <iconv.h>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace platform::text
{

namespace
{

bool IsContinuation(unsigned char c)
{
    return (c & 0xC0) == 0x80;
}

// Decodes one code point at i, advancing i; invalid bytes decode as themselves.
char32_t Decode(std::string_view s, std::size_t& i)
{
    const unsigned char c = static_cast<unsigned char>(s[i]);
    int extra = c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : c >= 0xC0 ? 1 : 0;
    if (extra == 0 || i + extra >= s.size())
    {
        ++i;
        return c;
    }
    char32_t cp = c & (0x3F >> extra);
    for (int k = 1; k <= extra; ++k)
    {
        const unsigned char cc = static_cast<unsigned char>(s[i + k]);
        if (!IsContinuation(cc))
        {
            ++i;
            return c;
        }
        cp = (cp << 6) | (cc & 0x3F);
    }
    i += extra + 1;
    return cp;
}

// A mark written after the letter it belongs to (U+0301 after "e" for "é"), as some
// keyboards and pasted text give.
bool IsCombiningMark(char32_t cp)
{
    return (cp >= 0x0300 && cp <= 0x036F) || (cp >= 0x1AB0 && cp <= 0x1AFF)
           || (cp >= 0x1DC0 && cp <= 0x1DFF) || (cp >= 0x20D0 && cp <= 0x20FF)
           || (cp >= 0xFE20 && cp <= 0xFE2F);
}

// Bytes of the combining mark that starts at i; 0 when none does.
std::size_t MarkLength(std::string_view s, std::size_t i)
{
    const unsigned char c = static_cast<unsigned char>(s[i]);
    if (c != 0xCC && c != 0xCD && c != 0xE1 && c != 0xE2 && c != 0xEF)
        return 0;
    std::size_t j = i;
    return IsCombiningMark(Decode(s, j)) ? j - i : 0;
}

// The end of the combining marks from i on.
std::size_t SkipMarks(std::string_view s, std::size_t i)
{
    while (i < s.size())
    {
        const std::size_t n = MarkLength(s, i);
        if (n == 0)
            break;
        i += n;
    }
    return i;
}

// Byte offset of character position pos (s.size() when past the end). A character is a
// letter with the marks after it; marks before the first letter go with it.
std::size_t ByteOffset(std::string_view s, std::size_t pos)
{
    std::size_t i = pos > 0 ? SkipMarks(s, 0) : 0;
    while (i < s.size() && pos > 0)
    {
        ++i;
        while (i < s.size() && IsContinuation(static_cast<unsigned char>(s[i])))
            ++i;
        i = SkipMarks(s, i);
        --pos;
    }
    return i;
}

void Encode(char32_t cp, std::string& out)
{
    if (cp < 0x80)
        out += static_cast<char>(cp);
    else if (cp < 0x800)
    {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
    else if (cp < 0x10000)
    {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
    else
    {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

char32_t UpperOf(char32_t c)
{
    if (c >= 'a' && c <= 'z')
        return c - 32;
    // Latin-1 lower-case letters à..þ except ÷.
    if (c >= 0xE0 && c <= 0xFE && c != 0xF7)
        return c - 32;
    return c;
}

char32_t LowerOf(char32_t c)
{
    if (c >= 'A' && c <= 'Z')
        return c + 32;
    if (c >= 0xC0 && c <= 0xDE && c != 0xD7)
        return c + 32;
    return c;
}

template <typename F> std::string MapChars(std::string_view s, F f)
{
    std::string out;
    out.reserve(s.size());
    for (std::size_t i = 0; i < s.size();)
    {
        const std::size_t start = i;
        const unsigned char lead = static_cast<unsigned char>(s[i]);
        const char32_t cp = Decode(s, i);
        if (lead >= 0x80 && cp == lead)
            out.append(s.substr(start, i - start)); // invalid byte: keep as is
        else
            Encode(f(cp), out);
    }
    return out;
}

struct IconvHandle
{
    iconv_t cd;
    IconvHandle(const char* to, const char* from) : cd(iconv_open(to, from)) {}
    IconvHandle(const IconvHandle&) = delete;
    IconvHandle& operator=(const IconvHandle&) = delete;
    ~IconvHandle()
    {
        if (cd != reinterpret_cast<iconv_t>(-1))
            iconv_close(cd);
    }
};

// Opening a conversion costs more than converting a payslip's text: each thread keeps the
// few it uses open (they carry no state between calls, every use resets them).
iconv_t Iconv(const char* to, const char* from)
{
    struct Entry
    {
        std::string to;
        std::string from;
        IconvHandle handle;
    };
    thread_local std::vector<std::unique_ptr<Entry>> open;
    for (const auto& e : open)
        if (e->to == to && e->from == from)
            return e->handle.cd;
    open.push_back(std::unique_ptr<Entry>(new Entry{to, from, {to, from}}));
    return open.back()->handle.cd;
}

// The base letter of each Latin letter from U+00C0 to U+024F and from U+1E00 to U+1EFF
// (its letter without accents, strokes or hooks: Ł L, ș s, ő o); a blank
// where a character has none.
constexpr std::string_view kLatin1Til24F =
    "AAAAAAACEEEEIIIIDNOOOOO OUUUUYTsaaaaaaaceeeeiiiidnooooo ouuuuyty" // U+00C0
    "AaAaAaCcCcCcCcDdDdEeEeEeEeEeGgGgGgGgHhHhIiIiIiIiIiIiJjKkkLlLlLlL" // U+0100
    "lLlNnNnNnnNnOoOoOoOoRrRrRrSsSsSsSsTtTtTtUuUuUuUuUuUuWwYyYZzZzZzs" // U+0140
    "bBBb   Cc DDd    FfG h IKkl  NnOOoOoPp     tTtTUu VYyZz         " // U+0180
    "    DDdLLlNNnAaIiOoUuUuUuUuUu AaAa  GgGgKkOoOo  jDDdGgH NnAa  Oo" // U+01C0
    "AaAaEeEeIiIiOoOoRrRrUuUuSsTt  HhNdOoZzAaEeOoOoOoOoYylnt   ACcLTs" // U+0200
    "z  BU EeJj qRrYy"; // U+0240
constexpr std::string_view kLatinTillaeg =
    "AaBbBbBbCcDdDdDdDdDdEeEeEeEeEeFfGgHhHhHhHhHhIiIiKkKkKkLlLlLlLlMm" // U+1E00
    "MmMmNnNnNnNnOoOoOoOoPpPpRrRrRrRrSsSsSsSsSsTtTtTtTtUuUuUuUuUuVvVv" // U+1E40
    "WwWwWwWwWwXxXxYyZzZzZzhtwyasssS AaAaAaAaAaAaAaAaAaAaAaAaEeEeEeEe" // U+1E80
    "EeEeEeEeIiIiOoOoOoOoOoOoOoOoOoOoOoOoUuUuUuUuUuUuUuYyYyYyYy    Yy"; // U+1EC0

std::string Utf8Of(char32_t cp)
{
    std::string s;
    Encode(cp, s);
    return s;
}

// What stands for a character the code page lacks: its base letter (Æ and æ for the
// letters made of them), the ASCII form of a typographic quote, dash or ellipsis, the euro
// sign as E, otherwise a blank. One byte for one character keeps every fixed-width field
// its width.
char32_t Erstatning(char32_t cp)
{
    switch (cp)
    {
    case 0x01E2: // Ǣ
    case 0x01FC: // Ǽ
        return 0xC6;
    case 0x01E3: // ǣ
    case 0x01FD: // ǽ
        return 0xE6;
    default:
        break;
    }
    if (cp >= 0xC0 && cp < 0xC0 + kLatin1Til24F.size())
        return static_cast<unsigned char>(kLatin1Til24F[cp - 0xC0]);
    if (cp >= 0x1E00 && cp < 0x1E00 + kLatinTillaeg.size())
        return static_cast<unsigned char>(kLatinTillaeg[cp - 0x1E00]);
    if (cp >= 0x2018 && cp <= 0x201B)
        return '\'';
    if (cp >= 0x201C && cp <= 0x201F)
        return '"';
    if (cp >= 0x2010 && cp <= 0x2015)
        return '-';
    if (cp == 0x2026)
        return '.';
    if (cp == 0x20AC)
        return 'E';
    return ' ';
}

// The letters of the code pages that a letter and one mark make.
struct Komposition
{
    char32_t mark;
    std::string_view base;
    std::u32string_view bogstav;
};
constexpr Komposition kKompositioner[] = {
    {0x0300, "AEIOUaeiou", U"ÀÈÌÒÙàèìòù"},
    {0x0301, "AEIOUYaeiouy", U"ÁÉÍÓÚÝáéíóúý"},
    {0x0302, "AEIOUaeiou", U"ÂÊÎÔÛâêîôû"},
    {0x0303, "ANOano", U"ÃÑÕãñõ"},
    {0x0308, "AEIOUYaeiouy", U"ÄËÏÖÜŸäëïöüÿ"},
    {0x030A, "Aa", U"Åå"},
    {0x030C, "SZsz", U"ŠŽšž"},
    {0x0327, "Cc", U"Çç"},
};

// The letter that base and mark make together; 0 when the code pages have none (the base
// letter then stands alone, as a precomposed letter they lack would become it).
char32_t Komponer(char32_t base, char32_t mark)
{
    for (const Komposition& k : kKompositioner)
        if (k.mark == mark)
        {
            const std::size_t i = base < 0x80 ? k.base.find(static_cast<char>(base))
                                              : std::string_view::npos;
            return i == std::string_view::npos ? 0 : k.bogstav[i];
        }
    return 0;
}

// The bytes of one character (cp, as the bytes tegn) in the code page; a character it
// lacks, or bytes that are no UTF-8, become its Erstatning, and complete is cleared.
void KonverterTegn(iconv_t cd, std::string_view tegn, char32_t cp, std::string& out,
                   bool& complete)
{
    if (cp < 0x80)
    {
        out += static_cast<char>(cp);
        return;
    }
    std::string one(tegn);
    char outBuf[8];
    char* in = one.data();
    std::size_t inLeft = one.size();
    char* o = outBuf;
    std::size_t outLeft = sizeof outBuf;
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
    if (iconv(cd, &in, &inLeft, &o, &outLeft) != static_cast<std::size_t>(-1) && o != outBuf)
    {
        out.append(outBuf, o);
        return;
    }
    complete = false;
    const char32_t erstatning = Erstatning(cp);
    // Æ and æ are in every code page used here.
    if (erstatning >= 0x80)
        KonverterTegn(cd, Utf8Of(erstatning), erstatning, out, complete);
    else
        out += static_cast<char>(erstatning);
}

// Converts from UTF-8 character by character so that a character the code page lacks
// becomes its Erstatning, and a letter followed by marks one letter: composed where the
// code page has it, else the letter alone.
Encoded FromUtf8To(const char* codePage, std::string_view utf8, bool keepC1)
{
    Encoded result;
    const iconv_t cd = Iconv(codePage, "UTF-8");
    if (cd == reinterpret_cast<iconv_t>(-1))
    {
        result.complete = false;
        return result;
    }
    result.bytes.reserve(utf8.size());
    // The last character written (as one byte), which a mark after it belongs to.
    char32_t forrige = 0;
    for (std::size_t i = 0; i < utf8.size();)
    {
        const unsigned char c = static_cast<unsigned char>(utf8[i]);
        if (c < 0x80)
        {
            // A run of ASCII is the same in every code page used here: copied at once.
            std::size_t end = i + 1;
            while (end < utf8.size() && static_cast<unsigned char>(utf8[end]) < 0x80)
                ++end;
            result.bytes.append(utf8.data() + i, end - i);
            forrige = static_cast<unsigned char>(utf8[end - 1]);
            i = end;
            continue;
        }
        const std::size_t start = i;
        const char32_t cp = Decode(utf8, i);
        if (IsCombiningMark(cp))
        {
            const char32_t bogstav = forrige != 0 ? Komponer(forrige, cp) : 0;
            std::string byte;
            if (bogstav != 0)
                KonverterTegn(cd, Utf8Of(bogstav), bogstav, byte, result.complete);
            if (byte.size() == 1)
            {
                result.bytes.back() = byte[0];
                forrige = bogstav;
            }
            else
                result.complete = false;
            continue;
        }
        forrige = cp;
        // The C1 controls that Windows-1252 leaves undefined stand for their own byte.
        if (keepC1 && (cp == 0x81 || cp == 0x8D || cp == 0x8F || cp == 0x90 || cp == 0x9D))
        {
            result.bytes += static_cast<char>(cp);
            continue;
        }
        KonverterTegn(cd, utf8.substr(start, i - start), cp, result.bytes, result.complete);
    }
    return result;
}

std::string ToUtf8From(const char* codePage, std::string_view bytes)
{
    const iconv_t cd = Iconv("UTF-8", codePage);
    std::string out;
    if (cd == reinterpret_cast<iconv_t>(-1))
        return out;
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
    out.reserve(bytes.size() * 2);
    for (unsigned char c : bytes)
    {
        if (c < 0x80)
        {
            out += static_cast<char>(c);
            continue;
        }
        char inByte = static_cast<char>(c);
        char* in = &inByte;
        std::size_t inLeft = 1;
        char outBuf[8];
        char* o = outBuf;
        std::size_t outLeft = sizeof outBuf;
        // The few undefined Windows-1252 bytes (0x81, 0x8D, ...) map to the C1 controls,
        // as Windows itself does, so every byte survives a round trip.
        if (iconv(cd, &in, &inLeft, &o, &outLeft) == static_cast<std::size_t>(-1))
            Encode(c, out);
        else
            out.append(outBuf, o);
    }
    return out;
}

} // namespace

void AppendUtf8(std::string& out, char32_t cp)
{
    Encode(cp, out);
}

std::size_t Length(std::string_view s)
{
    std::size_t n = 0;
    for (std::size_t i = 0; i < s.size(); ++i)
    {
        const unsigned char c = static_cast<unsigned char>(s[i]);
        if (IsContinuation(c))
            continue;
        // A mark is part of the letter before it.
        if (c >= 0xCC)
            if (const std::size_t mark = MarkLength(s, i))
            {
                i += mark - 1;
                continue;
            }
        ++n;
    }
    return n;
}

std::string Left(std::string_view s, std::size_t n)
{
    return std::string(s.substr(0, ByteOffset(s, n)));
}

std::string Mid(std::string_view s, std::size_t pos, std::size_t n)
{
    const std::size_t start = ByteOffset(s, pos);
    if (n == std::string::npos)
        return std::string(s.substr(start));
    const std::string_view rest = s.substr(start);
    return std::string(rest.substr(0, ByteOffset(rest, n)));
}

std::string Right(std::string_view s, std::size_t n)
{
    const std::size_t len = Length(s);
    return len <= n ? std::string(s) : Mid(s, len - n);
}

std::string FitToWidth(std::string_view s, std::size_t width, char fill)
{
    return PadRight(Left(s, width), width, fill);
}

std::string PadLeft(std::string_view s, std::size_t width, char fill)
{
    const std::size_t len = Length(s);
    std::string out;
    if (len < width)
        out.assign(width - len, fill);
    out += s;
    return out;
}

std::string PadRight(std::string_view s, std::size_t width, char fill)
{
    std::string out(s);
    const std::size_t len = Length(s);
    if (len < width)
        out.append(width - len, fill);
    return out;
}

namespace
{
bool IsBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f';
}
} // namespace

std::string TrimLeft(std::string_view s)
{
    std::size_t i = 0;
    while (i < s.size() && IsBlank(s[i]))
        ++i;
    return std::string(s.substr(i));
}

std::string TrimRight(std::string_view s)
{
    std::size_t n = s.size();
    while (n > 0 && IsBlank(s[n - 1]))
        --n;
    return std::string(s.substr(0, n));
}

std::string Trim(std::string_view s)
{
    return TrimLeft(TrimRight(s));
}

std::string ToUpper(std::string_view s)
{
    return MapChars(s, UpperOf);
}

std::string ToLower(std::string_view s)
{
    return MapChars(s, LowerOf);
}

bool EqualsNoCase(std::string_view a, std::string_view b)
{
    // Plain ASCII, the common case (table and column names), is compared in place.
    const auto ascii = [](std::string_view s) {
        return std::all_of(s.begin(), s.end(),
                           [](char c) { return static_cast<unsigned char>(c) < 0x80; });
    };
    if (ascii(a) && ascii(b))
    {
        if (a.size() != b.size())
            return false;
        const auto upper = [](char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c; };
        for (std::size_t i = 0; i < a.size(); ++i)
            if (upper(a[i]) != upper(b[i]))
                return false;
        return true;
    }
    return ToUpper(a) == ToUpper(b);
}

std::string FormatV(const char* format, va_list args)
{
    va_list copy;
    va_copy(copy, args);
    char small[256];
    const int n = std::vsnprintf(small, sizeof small, format, copy);
    va_end(copy);
    if (n < 0)
        return {};
    if (static_cast<std::size_t>(n) < sizeof small)
        return std::string(small, static_cast<std::size_t>(n));
    std::vector<char> big(static_cast<std::size_t>(n) + 1);
    std::vsnprintf(big.data(), big.size(), format, args);
    return std::string(big.data(), static_cast<std::size_t>(n));
}

std::string Format(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    std::string s = FormatV(format, args);
    va_end(args);
    return s;
}

bool HasControlChar(std::string_view s)
{
    for (const char c : s)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f)
            return true;
    return false;
}

std::string ControlToBlank(std::string_view s)
{
    std::string out;
    out.reserve(s.size());
    for (std::size_t i = 0; i < s.size(); ++i)
    {
        const unsigned char c = static_cast<unsigned char>(s[i]);
        // U+FFFE and U+FFFF are EF BF BE and EF BF BF.
        if (c == 0xef && i + 2 < s.size() && static_cast<unsigned char>(s[i + 1]) == 0xbf
            && (static_cast<unsigned char>(s[i + 2]) & 0xfe) == 0xbe)
        {
            out += ' ';
            i += 2;
            continue;
        }
        out += c < 0x20 || c == 0x7f ? ' ' : static_cast<char>(c);
    }
    return out;
}

namespace
{
// In double quotes, a quote inside doubled; ASCII-compatible bytes of any code page.
std::string Citer(std::string_view s)
{
    std::string out = "\"";
    for (const char c : s)
    {
        out += c;
        if (c == '"')
            out += '"';
    }
    return out + "\"";
}
} // namespace

std::string CsvField(std::string_view s)
{
    return Citer(ControlToBlank(s));
}

std::string CsvFieldCp1252(std::string_view utf8)
{
    return Citer(ToCp1252(ControlToBlank(utf8)).bytes);
}

std::vector<std::size_t> CharacterOffsets(std::string_view s)
{
    std::vector<std::size_t> offsets;
    for (std::size_t i = 0; i < s.size(); ++i)
    {
        if ((static_cast<unsigned char>(s[i]) & 0xC0) != 0x80)
            offsets.push_back(i);
    }
    offsets.push_back(s.size());
    return offsets;
}

bool IsValidUtf8(std::string_view s)
{
    for (std::size_t i = 0; i < s.size();)
    {
        const unsigned char c = static_cast<unsigned char>(s[i]);
        int extra = 0;
        if (c < 0x80)
            extra = 0;
        else if (c >= 0xC2 && c <= 0xDF)
            extra = 1;
        else if (c >= 0xE0 && c <= 0xEF)
            extra = 2;
        else if (c >= 0xF0 && c <= 0xF4)
            extra = 3;
        else
            return false;
        if (extra > 0 && i + extra >= s.size())
            return false;
        for (int k = 1; k <= extra; ++k)
            if (!IsContinuation(static_cast<unsigned char>(s[i + k])))
                return false;
        // The second byte bounds what the first allows: no overlong three- or four-byte
        // form, no encoded surrogate (U+D800 to U+DFFF), nothing above U+10FFFF.
        const unsigned char second = extra > 0 ? static_cast<unsigned char>(s[i + 1]) : 0;
        if ((c == 0xE0 && second < 0xA0) || (c == 0xED && second > 0x9F) ||
            (c == 0xF0 && second < 0x90) || (c == 0xF4 && second > 0x8F))
            return false;
        i += extra + 1;
    }
    return true;
}

Encoded ToCp1252(std::string_view utf8)
{
    return FromUtf8To("WINDOWS-1252", utf8, true);
}

std::string FromCp1252(std::string_view bytes)
{
    return ToUtf8From("WINDOWS-1252", bytes);
}

Encoded ToDos(std::string_view utf8)
{
    return FromUtf8To("CP850", utf8, false);
}

std::string FromDos(std::string_view bytes)
{
    return ToUtf8From("CP850", bytes);
}

} // namespace platform::text
