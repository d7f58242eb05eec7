#include "platform/Text.h"

#include "platform/TextBogstaver.h"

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

// Bytes of the well-formed UTF-8 sequence that begins at i; 0 when the byte begins none
// (a lone continuation byte, a cut or overlong sequence, an encoded surrogate, anything
// above U+10FFFF).
std::size_t WellFormed(std::string_view s, std::size_t i)
{
    const unsigned char c = static_cast<unsigned char>(s[i]);
    if (c < 0x80)
        return 1;
    std::size_t extra = 0;
    if (c >= 0xC2 && c <= 0xDF)
        extra = 1;
    else if (c >= 0xE0 && c <= 0xEF)
        extra = 2;
    else if (c >= 0xF0 && c <= 0xF4)
        extra = 3;
    else
        return 0;
    if (i + extra >= s.size())
        return 0;
    for (std::size_t k = 1; k <= extra; ++k)
        if (!IsContinuation(static_cast<unsigned char>(s[i + k])))
            return 0;
    // The second byte bounds what the first allows.
    const unsigned char second = static_cast<unsigned char>(s[i + 1]);
    if ((c == 0xE0 && second < 0xA0) || (c == 0xED && second > 0x9F)
        || (c == 0xF0 && second < 0x90) || (c == 0xF4 && second > 0x8F))
        return 0;
    return extra + 1;
}

// Decodes one code point at i, advancing i. A byte that begins no well-formed sequence is
// a character of its own and decodes as its byte value, with ok cleared.
char32_t Decode(std::string_view s, std::size_t& i, bool& ok)
{
    const unsigned char c = static_cast<unsigned char>(s[i]);
    const std::size_t n = WellFormed(s, i);
    ok = n != 0;
    if (n <= 1)
    {
        ++i;
        return c;
    }
    char32_t cp = c & (0x7F >> n);
    for (std::size_t k = 1; k < n; ++k)
        cp = (cp << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
    i += n;
    return cp;
}

char32_t Decode(std::string_view s, std::size_t& i)
{
    bool ok = true;
    return Decode(s, i, ok);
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
    bool ok = true;
    return IsCombiningMark(Decode(s, j, ok)) && ok ? j - i : 0;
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

// The end of the character that begins at i (i below s.size()). A character is one code
// point, or one byte that is no UTF-8, with the combining marks after it; marks at the
// text's start, with no letter before them, are one character. Every count, cut and
// conversion here steps by this, so they agree on every text, and a text's length is the
// sum of its pieces' wherever it is cut.
std::size_t CharacterEnd(std::string_view s, std::size_t i)
{
    const unsigned char c = static_cast<unsigned char>(s[i]);
    // Plain ASCII not followed by a mark, the common case.
    if (c < 0x80 && (i + 1 == s.size() || static_cast<unsigned char>(s[i + 1]) < 0xCC))
        return i + 1;
    if (const std::size_t marks = SkipMarks(s, i); marks > i)
        return marks;
    const std::size_t n = WellFormed(s, i);
    return SkipMarks(s, i + (n == 0 ? 1 : n));
}

// Byte offset of character position pos (s.size() when past the end).
std::size_t ByteOffset(std::string_view s, std::size_t pos)
{
    std::size_t i = 0;
    for (; pos > 0 && i < s.size(); --pos)
        i = CharacterEnd(s, i);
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
        bool ok = true;
        const char32_t cp = Decode(s, i, ok);
        if (!ok)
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

// What stands for a character the code page lacks: its base letter, the ASCII form of a
// typographic quote, dash or ellipsis, the euro sign as E, otherwise a blank. One byte for
// one character keeps every fixed-width field its width.
char32_t Erstatning(char32_t cp)
{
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

unsigned char MarkKlasse(char32_t mark)
{
    for (const bogstaver::MarkKlasse& k : bogstaver::kMarkKlasser)
        if (mark >= k.fra && mark <= k.til)
            return k.klasse;
    return 230;
}

// The letter and the marks that one code point stands for (ǖ: u, U+0308, U+0304).
std::u32string Adskil(char32_t cp)
{
    std::u32string dele;
    for (;;)
    {
        const auto* const slut = std::end(bogstaver::kSammensatte);
        const auto* it = std::lower_bound(
            std::begin(bogstaver::kSammensatte), slut, cp,
            [](const bogstaver::Sammensat& s, char32_t c) { return s.bogstav < c; });
        if (it == slut || it->bogstav != cp)
            break;
        dele.insert(dele.begin(), it->mark);
        cp = it->grundbogstav;
    }
    dele.insert(dele.begin(), cp);
    return dele;
}

// The one code point that letter and mark make; 0 when there is none.
char32_t Saml(char32_t bogstav, char32_t mark)
{
    static const std::vector<bogstaver::Sammensat> efterGrund = [] {
        std::vector<bogstaver::Sammensat> v(std::begin(bogstaver::kSammensatte),
                                            std::end(bogstaver::kSammensatte));
        std::sort(v.begin(), v.end(), [](const auto& a, const auto& b) {
            return a.grundbogstav != b.grundbogstav ? a.grundbogstav < b.grundbogstav
                                                    : a.mark < b.mark;
        });
        return v;
    }();
    const auto it = std::lower_bound(
        efterGrund.begin(), efterGrund.end(), std::pair{bogstav, mark},
        [](const bogstaver::Sammensat& s, const std::pair<char32_t, char32_t>& p) {
            return s.grundbogstav != p.first ? s.grundbogstav < p.first : s.mark < p.second;
        });
    return it != efterGrund.end() && it->grundbogstav == bogstav && it->mark == mark
               ? it->bogstav
               : 0;
}

// One character as its letter and marks: the letter taken apart (Ǻ: A, ring, acute) and
// the marks written after it, in the order of their classes, so that each way of typing
// the letter gives the same parts.
struct Tegn
{
    /// False for a byte that is no UTF-8.
    bool utf8 = true;
    char32_t foerste = 0;
    /// Empty for marks with no letter before them.
    std::u32string dele;
};

Tegn LaesTegn(std::string_view tegn)
{
    Tegn t;
    std::size_t i = 0;
    if (MarkLength(tegn, 0) != 0)
        return t;
    t.foerste = Decode(tegn, i, t.utf8);
    t.dele = t.utf8 ? Adskil(t.foerste) : std::u32string(1, t.foerste);
    while (i < tegn.size())
        t.dele += Decode(tegn, i);
    // Marks of different classes are put in class order; a mark of class 0 stays put.
    for (std::size_t k = 2; k < t.dele.size(); ++k)
        for (std::size_t j = k; j > 1; --j)
        {
            const unsigned char foer = MarkKlasse(t.dele[j - 1]);
            const unsigned char efter = MarkKlasse(t.dele[j]);
            if (efter == 0 || foer <= efter)
                break;
            std::swap(t.dele[j - 1], t.dele[j]);
        }
    return t;
}

// The letter of parts[0] with the first n marks after it as one code point; 0 when no code
// point holds them.
char32_t Sammensat(const std::u32string& dele, std::size_t n)
{
    char32_t bogstav = dele[0];
    for (std::size_t k = 1; k <= n && bogstav != 0; ++k)
        bogstav = Saml(bogstav, dele[k]);
    return bogstav;
}

// The one byte of cp in the code page; false when the page lacks it.
bool EnByte(iconv_t cd, char32_t cp, bool keepC1, char& byte)
{
    // The C1 controls that Windows-1252 leaves undefined stand for their own byte.
    if (cp < 0x80 || (keepC1 && (cp == 0x81 || cp == 0x8D || cp == 0x8F || cp == 0x90
                                 || cp == 0x9D)))
    {
        byte = static_cast<char>(cp);
        return true;
    }
    std::string one = Utf8Of(cp);
    char outBuf[8];
    char* in = one.data();
    std::size_t inLeft = one.size();
    char* o = outBuf;
    std::size_t outLeft = sizeof outBuf;
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
    if (iconv(cd, &in, &inLeft, &o, &outLeft) == static_cast<std::size_t>(-1) || o - outBuf != 1)
        return false;
    byte = outBuf[0];
    return true;
}

// The byte of one character (as CharacterEnd steps) in the code page: the letter with all
// its marks where the page has it, else the letter with as many of its first marks as the
// page has (Ǿ as Ø, Ǻ as Å, ễ as ê), else the base letter, else its Erstatning. However the
// letter was typed, precomposed or with marks after it, it gives the same byte. complete is
// cleared when anything was left out.
char KonverterTegn(iconv_t cd, std::string_view tegn, bool keepC1, bool& complete)
{
    const Tegn t = LaesTegn(tegn);
    if (t.dele.empty())
    {
        complete = false;
        return ' ';
    }
    char byte = ' ';
    // A byte that is no UTF-8 is no letter: it goes straight to its Erstatning.
    for (std::size_t n = t.utf8 ? t.dele.size() : 0; n-- > 0;)
        if (const char32_t bogstav = Sammensat(t.dele, n);
            bogstav != 0 && EnByte(cd, bogstav, keepC1, byte))
        {
            if (n + 1 < t.dele.size())
                complete = false;
            return byte;
        }
    complete = false;
    // A letter without one in the page (Ł, ß in a page without it): its Erstatning, or
    // that of the letter as typed where the base has none.
    char32_t erstatning = Erstatning(t.dele[0]);
    if (erstatning == ' ' && t.foerste != t.dele[0])
        erstatning = Erstatning(t.foerste);
    // Æ and æ are in every code page used here.
    if (erstatning >= 0x80 && EnByte(cd, erstatning, keepC1, byte))
        return byte;
    return erstatning < 0x80 ? static_cast<char>(erstatning) : ' ';
}

// Converts from UTF-8 character by character (as CharacterEnd steps), one byte each.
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
    for (std::size_t i = 0; i < utf8.size();)
    {
        const std::size_t end = CharacterEnd(utf8, i);
        if (end == i + 1 && static_cast<unsigned char>(utf8[i]) < 0x80)
            // ASCII is the same in every code page used here.
            result.bytes += utf8[i];
        else
            result.bytes += KonverterTegn(cd, utf8.substr(i, end - i), keepC1, result.complete);
        i = end;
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
    for (std::size_t i = 0; i < s.size(); i = CharacterEnd(s, i))
        ++n;
    return n;
}

std::size_t CodePointCount(std::string_view s)
{
    std::size_t n = 0;
    for (std::size_t i = 0; i < s.size(); ++n)
        Decode(s, i);
    return n;
}

namespace
{
// Each character as a letter and the marks after it, by how the parts are put together.
template <typename F> std::string Omskriv(std::string_view s, F saml)
{
    std::string out;
    out.reserve(s.size());
    for (std::size_t i = 0; i < s.size();)
    {
        const std::size_t end = CharacterEnd(s, i);
        const std::string_view tegn = s.substr(i, end - i);
        i = end;
        if (tegn.size() == 1)
        {
            out += tegn;
            continue;
        }
        const Tegn t = LaesTegn(tegn);
        if (!t.utf8 || t.dele.empty())
        {
            out += tegn;
            continue;
        }
        for (const char32_t cp : saml(t.dele))
            Encode(cp, out);
    }
    return out;
}
} // namespace

std::string Composed(std::string_view s)
{
    return Omskriv(s, [](const std::u32string& dele) {
        // A mark joins the letter unless one left between them is of its class or of
        // class 0.
        std::u32string rest;
        char32_t bogstav = dele[0];
        unsigned char hoejesteRest = 0;
        bool restMedKlasse0 = false;
        for (std::size_t k = 1; k < dele.size(); ++k)
        {
            const unsigned char klasse = MarkKlasse(dele[k]);
            const char32_t samlet = !restMedKlasse0 && (rest.empty() || hoejesteRest < klasse)
                                        ? Saml(bogstav, dele[k])
                                        : 0;
            if (samlet != 0)
                bogstav = samlet;
            else
            {
                rest += dele[k];
                hoejesteRest = std::max(hoejesteRest, klasse);
                restMedKlasse0 = restMedKlasse0 || klasse == 0;
            }
        }
        return bogstav + rest;
    });
}

std::string Decomposed(std::string_view s)
{
    return Omskriv(s, [](const std::u32string& dele) { return dele; });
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
    // Marks at the start join the last fill character: one more keeps the width.
    if (len < width)
        out.assign(width - len + (!s.empty() && MarkLength(s, 0) != 0 ? 1 : 0), fill);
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
    for (std::size_t i = 0; i < s.size(); i = CharacterEnd(s, i))
        offsets.push_back(i);
    offsets.push_back(s.size());
    return offsets;
}

bool IsValidUtf8(std::string_view s)
{
    for (std::size_t i = 0; i < s.size();)
    {
        const std::size_t n = WellFormed(s, i);
        if (n == 0)
            return false;
        i += n;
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
