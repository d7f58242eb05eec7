#include "platform/Text.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <iconv.h>
#include <numeric>
#include <string>
#include <string_view>
#include <utf8proc.h>
#include <utility>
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

// The code point at i for telling characters apart, advancing i: a byte that is no UTF-8
// stands as the replacement character, a character that marks after it join.
char32_t TegnPunkt(std::string_view s, std::size_t& i)
{
    bool ok = true;
    const char32_t cp = Decode(s, i, ok);
    return ok ? cp : 0xFFFD;
}

// True when a character ends between the code points foer and efter, by the Unicode rules
// of extended grapheme clusters (state carries them along a character); one exception: CR
// and LF are two characters, as they are two bytes of every file written here.
bool Bryder(char32_t foer, char32_t efter, utf8proc_int32_t& state)
{
    const bool bryder = utf8proc_grapheme_break_stateful(static_cast<utf8proc_int32_t>(foer),
                                                         static_cast<utf8proc_int32_t>(efter),
                                                         &state);
    return bryder || foer == '\r';
}

// The end of the character that begins at i (i below s.size()): a user-perceived character
// (a letter with the marks after it, a Hangul syllable in its parts, an emoji sequence), or
// one byte that is no UTF-8 with the marks after it; marks at the text's start, with no
// letter before them, are one character. Every count, cut and conversion here steps by
// this, so they agree on every text, and a text's length is the sum of its pieces' wherever
// it is cut.
std::size_t CharacterEnd(std::string_view s, std::size_t i)
{
    // ASCII followed by ASCII, the common case: no ASCII character joins one before it.
    if (static_cast<unsigned char>(s[i]) < 0x80
        && (i + 1 == s.size() || static_cast<unsigned char>(s[i + 1]) < 0x80))
        return i + 1;
    utf8proc_int32_t state = 0;
    char32_t foer = TegnPunkt(s, i);
    while (i < s.size())
    {
        // Below U+0300 (a lead byte below 0xCC) no code point joins another: the first mark,
        // Hangul and emoji come later. Latin letters are told apart without a look-up.
        if (foer < 0x300 && static_cast<unsigned char>(s[i]) < 0xCC)
            break;
        std::size_t naeste = i;
        const char32_t efter = TegnPunkt(s, naeste);
        if (Bryder(foer, efter, state))
            break;
        foer = efter;
        i = naeste;
    }
    return i;
}

// The length of the run of ASCII bytes from i on, eight at a time where it can.
std::size_t AsciiRun(std::string_view s, std::size_t i)
{
    const std::size_t start = i;
    for (; i + 8 <= s.size(); i += 8)
    {
        std::uint64_t otte;
        std::memcpy(&otte, s.data() + i, 8);
        if (otte & 0x8080808080808080ULL)
            break;
    }
    while (i < s.size() && static_cast<unsigned char>(s[i]) < 0x80)
        ++i;
    return i - start;
}

// Where the characters that need a closer look begin after the ASCII from i on: the last
// ASCII byte before a byte above it may take marks after it.
std::size_t AfterPlainAscii(std::string_view s, std::size_t i)
{
    const std::size_t run = AsciiRun(s, i);
    return i + run < s.size() && run > 0 ? i + run - 1 : i + run;
}

// Steps over at most n characters from the text's start: the byte offset reached and the
// characters stepped over. A run of plain ASCII is a character a byte.
std::pair<std::size_t, std::size_t> Step(std::string_view s, std::size_t n)
{
    std::size_t i = 0;
    std::size_t trin = 0;
    while (trin < n && i < s.size())
    {
        const std::size_t ascii = std::min(AfterPlainAscii(s, i) - i, n - trin);
        i += ascii;
        trin += ascii;
        if (trin < n && i < s.size())
        {
            i = CharacterEnd(s, i);
            ++trin;
        }
    }
    return {i, trin};
}

// Byte offset of character position pos (s.size() when past the end).
std::size_t ByteOffset(std::string_view s, std::size_t pos)
{
    return Step(s, pos).first;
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

// An 8-bit code page: the code point of each byte above ASCII and the byte of each such code
// point, read once from iconv. A byte the page leaves undefined (0x81 in Windows-1252)
// stands for the C1 control of its own value both ways, as Windows has it, so that every
// byte survives a round trip.
class CTegnTabel
{
public:
    explicit CTegnTabel(const char* navn)
    {
        const IconvHandle fra(navn, "UTF-32LE");
        const IconvHandle til("UTF-32LE", navn);
        m_gyldig = fra.cd != reinterpret_cast<iconv_t>(-1) && til.cd != reinterpret_cast<iconv_t>(-1);
        m_latin1.fill(-1);
        for (unsigned b = 0x80; b <= 0xFF; ++b)
        {
            char inByte = static_cast<char>(b);
            char* in = &inByte;
            std::size_t inLeft = 1;
            std::uint32_t cp = b;
            char* ud = reinterpret_cast<char*>(&cp);
            std::size_t udLeft = sizeof cp;
            if (m_gyldig && iconv(til.cd, &in, &inLeft, &ud, &udLeft) == static_cast<std::size_t>(-1))
                cp = b;
            m_tegn[b - 0x80] = cp;
            if (cp < m_latin1.size())
                m_latin1[cp] = static_cast<std::int16_t>(b);
            else
                m_bytes.emplace_back(cp, static_cast<unsigned char>(b));
        }
        std::sort(m_bytes.begin(), m_bytes.end());
    }

    bool Gyldig() const { return m_gyldig; }
    char32_t Tegn(unsigned char byte) const { return byte < 0x80 ? byte : m_tegn[byte - 0x80]; }

    /// The byte of cp; false when the page lacks it.
    bool Byte(char32_t cp, char& byte) const
    {
        if (cp < 0x80)
        {
            byte = static_cast<char>(cp);
            return true;
        }
        if (cp < m_latin1.size())
        {
            byte = static_cast<char>(m_latin1[cp]);
            return m_latin1[cp] >= 0;
        }
        const auto it = std::lower_bound(m_bytes.begin(), m_bytes.end(),
                                         std::pair<char32_t, unsigned char>{cp, 0});
        if (it == m_bytes.end() || it->first != cp)
            return false;
        byte = static_cast<char>(it->second);
        return true;
    }

private:
    bool m_gyldig = false;
    std::array<char32_t, 0x80> m_tegn{};
    std::array<std::int16_t, 0x100> m_latin1{};
    std::vector<std::pair<char32_t, unsigned char>> m_bytes;
};

const CTegnTabel& Windows1252()
{
    static const CTegnTabel tabel("WINDOWS-1252");
    return tabel;
}

const CTegnTabel& Dos850()
{
    static const CTegnTabel tabel("CP850");
    return tabel;
}

// The base letter of each Latin letter from U+00C0 to U+024F and from U+1E00 to U+1EFF
// (its letter without accents, strokes or hooks: Ł L, ș s, ő o); a blank
// where a character has none. Unicode takes apart only the letters whose marks are
// combining marks; the letters with a stroke or a hook (Ł, Đ, Ƕ) have their base here.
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

// What stands for a character the code page lacks in every form: its base letter, the ASCII
// form of a typographic quote, dash or ellipsis, the euro sign as E, otherwise a blank. One
// byte for one character keeps every fixed-width field its width.
char Erstatning(char32_t cp)
{
    if (cp >= 0xC0 && cp < 0xC0 + kLatin1Til24F.size())
        return kLatin1Til24F[cp - 0xC0];
    if (cp >= 0x1E00 && cp < 0x1E00 + kLatinTillaeg.size())
        return kLatinTillaeg[cp - 0x1E00];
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

// The code points of a character taken apart, as utf8proc reads them.
using Punkter = std::vector<utf8proc_int32_t>;

utf8proc_propval_t Klasse(utf8proc_int32_t cp)
{
    return utf8proc_get_property(cp)->combining_class;
}

// Puts the marks from fra to til in the order of their classes, marks of one class in the
// order written. A long run is sorted by counting, so that the time grows with the marks,
// not with their square.
void OrdnLoeb(Punkter& p, std::size_t fra, std::size_t til)
{
    constexpr std::size_t kKortLoeb = 16;
    if (til - fra <= kKortLoeb)
    {
        for (std::size_t k = fra + 1; k < til; ++k)
            for (std::size_t j = k; j > fra && Klasse(p[j - 1]) > Klasse(p[j]); --j)
                std::swap(p[j - 1], p[j]);
        return;
    }
    std::array<std::size_t, 257> start{};
    for (std::size_t k = fra; k < til; ++k)
        ++start[Klasse(p[k]) + 1u];
    std::partial_sum(start.begin(), start.end(), start.begin());
    Punkter ordnet(til - fra);
    for (std::size_t k = fra; k < til; ++k)
        ordnet[start[Klasse(p[k])]++] = p[k];
    std::copy(ordnet.begin(), ordnet.end(), p.begin() + static_cast<std::ptrdiff_t>(fra));
}

// Canonical order: each run of marks (class above 0) in the order of their classes.
void OrdnMarks(Punkter& p)
{
    for (std::size_t k = 0; k < p.size();)
    {
        if (Klasse(p[k]) == 0)
        {
            ++k;
            continue;
        }
        std::size_t slut = k + 1;
        while (slut < p.size() && Klasse(p[slut]) != 0)
            ++slut;
        OrdnLoeb(p, k, slut);
        k = slut;
    }
}

// One character (well-formed UTF-8) taken apart into letters and marks in canonical order
// (Ǻ as A, ring, acute; U+212B as A, ring), with kompatibel also the compatibility forms
// (ﬁ as f, i; 𝐀 as A; ǅ as D, z, caron).
void Adskil(std::string_view tegn, bool kompatibel, Punkter& dele)
{
    const auto valg = static_cast<utf8proc_option_t>(UTF8PROC_DECOMPOSE
                                                     | (kompatibel ? UTF8PROC_COMPAT : 0));
    // No code point takes more than 18 apart (U+FDFA).
    constexpr utf8proc_ssize_t kPlads = 32;
    utf8proc_int32_t adskilt[kPlads];
    dele.clear();
    for (std::size_t i = 0; i < tegn.size();)
    {
        const auto cp = static_cast<utf8proc_int32_t>(Decode(tegn, i));
        const utf8proc_ssize_t n = utf8proc_decompose_char(cp, adskilt, kPlads, valg, nullptr);
        if (n > 0 && n <= kPlads)
            dele.insert(dele.end(), adskilt, adskilt + n);
        else
            dele.push_back(cp);
    }
    OrdnMarks(dele);
}

constexpr auto kSaml = static_cast<utf8proc_option_t>(UTF8PROC_COMPOSE | UTF8PROC_STABLE);

// The one code point that a and b make canonically (e and U+0301 é); 0 when none does.
utf8proc_int32_t Saml(utf8proc_int32_t a, utf8proc_int32_t b)
{
    utf8proc_int32_t par[2] = {a, b};
    return utf8proc_normalize_utf32(par, 2, kSaml) == 1 ? par[0] : 0;
}

// The byte of the letter dele[0] with as many of the marks after it as the page holds as one
// code point: all of them (é), else the first ones (Ǻ as Å, ễ as ê), else the letter
// alone. alle tells whether every mark was kept; false when the page lacks even the letter.
bool MedFoersteMarks(const CTegnTabel& side, const Punkter& dele, char& byte, bool& alle)
{
    // The letter with its first 0, 1, 2 ... marks for as long as one code point holds them:
    // a code point holds a few marks at most, so this ends early however many follow.
    std::array<utf8proc_int32_t, 8> kaede{dele[0]};
    std::size_t n = 1;
    while (n < kaede.size() && n < dele.size())
    {
        const utf8proc_int32_t samlet = Saml(kaede[n - 1], dele[n]);
        if (samlet == 0)
            break;
        kaede[n++] = samlet;
    }
    for (std::size_t k = n; k-- > 0;)
        if (side.Byte(static_cast<char32_t>(kaede[k]), byte))
        {
            alle = k + 1 == dele.size();
            return true;
        }
    return false;
}

// The byte of one character (as CharacterEnd steps) in the code page: the letter with all its
// marks where the page has it, else with as many of its first marks as the page has, else
// the base letter; the same for its compatibility form (ﬁ as f, 𝐀 as A, ǅ as D) where the
// page has no canonical form of it; else its Erstatning. However the letter was typed,
// precomposed or with marks after it, it gives the same byte. complete is cleared when
// anything was left out.
char KonverterTegn(const CTegnTabel& side, std::string_view tegn, Punkter& dele, bool& complete)
{
    std::size_t i = 0;
    bool utf8 = true;
    const char32_t foerste = Decode(tegn, i, utf8);
    char byte = ' ';
    // One code point the page has, the common case (æ, ø, å).
    if (utf8 && i == tegn.size() && side.Byte(foerste, byte))
        return byte;
    // A byte that is no UTF-8 is no letter: it goes straight to its Erstatning.
    if (!utf8 || !IsValidUtf8(tegn))
    {
        complete = false;
        return Erstatning(foerste);
    }
    bool alle = false;
    Adskil(tegn, false, dele);
    if (MedFoersteMarks(side, dele, byte, alle))
    {
        complete = complete && alle;
        return byte;
    }
    complete = false;
    const char32_t grund = static_cast<char32_t>(dele[0]);
    Adskil(tegn, true, dele);
    if (MedFoersteMarks(side, dele, byte, alle))
        return byte;
    // A letter without one in the page (Ł, ß in a page without it): its Erstatning, or
    // that of the letter as typed where the base has none.
    const char erstatning = Erstatning(grund);
    return erstatning == ' ' ? Erstatning(foerste) : erstatning;
}

// Converts from UTF-8 character by character (as CharacterEnd steps), one byte each.
Encoded TilTegnTabel(const CTegnTabel& side, std::string_view utf8)
{
    Encoded result;
    if (!side.Gyldig())
    {
        result.complete = false;
        return result;
    }
    result.bytes.reserve(utf8.size());
    Punkter dele;
    for (std::size_t i = 0; i < utf8.size();)
    {
        // ASCII is the same in every code page used here: a run of it is copied at once.
        const std::size_t ascii = AfterPlainAscii(utf8, i);
        result.bytes.append(utf8.data() + i, ascii - i);
        i = ascii;
        if (i == utf8.size())
            break;
        const std::size_t end = CharacterEnd(utf8, i);
        result.bytes += KonverterTegn(side, utf8.substr(i, end - i), dele, result.complete);
        i = end;
    }
    return result;
}

std::string FraTegnTabel(const CTegnTabel& side, std::string_view bytes)
{
    std::string out;
    if (!side.Gyldig())
        return out;
    out.reserve(bytes.size() * 2);
    for (const char c : bytes)
    {
        if (static_cast<unsigned char>(c) < 0x80)
            out += c;
        else
            Encode(side.Tegn(static_cast<unsigned char>(c)), out);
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
    return Step(s, std::string_view::npos).second;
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
    Punkter dele;
    for (std::size_t i = 0; i < s.size();)
    {
        const std::size_t ascii = AfterPlainAscii(s, i);
        out.append(s.data() + i, ascii - i);
        i = ascii;
        if (i == s.size())
            break;
        const std::size_t end = CharacterEnd(s, i);
        const std::string_view tegn = s.substr(i, end - i);
        i = end;
        // A character with a byte that is no UTF-8 stays as it is.
        if (tegn.size() == 1 || !IsValidUtf8(tegn))
        {
            out += tegn;
            continue;
        }
        Adskil(tegn, false, dele);
        saml(dele);
        for (const utf8proc_int32_t cp : dele)
            Encode(static_cast<char32_t>(cp), out);
    }
    return out;
}
} // namespace

std::string Composed(std::string_view s)
{
    return Omskriv(s, [](Punkter& dele) {
        dele.resize(static_cast<std::size_t>(std::max<utf8proc_ssize_t>(
            utf8proc_normalize_utf32(dele.data(), static_cast<utf8proc_ssize_t>(dele.size()), kSaml),
            0)));
    });
}

std::string Decomposed(std::string_view s)
{
    return Omskriv(s, [](Punkter&) {});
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
    {
        std::size_t i = 0;
        utf8proc_int32_t state = 0;
        const bool haefter = !s.empty() && !Bryder(static_cast<unsigned char>(fill), TegnPunkt(s, i), state);
        out.assign(width - len + (haefter ? 1 : 0), fill);
    }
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
    return TilTegnTabel(Windows1252(), utf8);
}

std::string FromCp1252(std::string_view bytes)
{
    return FraTegnTabel(Windows1252(), bytes);
}

Encoded ToDos(std::string_view utf8)
{
    return TilTegnTabel(Dos850(), utf8);
}

std::string FromDos(std::string_view bytes)
{
    return FraTegnTabel(Dos850(), bytes);
}

} // namespace platform::text
