/*
 * Supplies SQLite with the functions and the text order that translated Jet statements rely on.
 * RegisterJetExtensions attaches them to a connection; from then on SQLite calls the small
 * wrappers with raw values, and these convert the arguments, leave the work to CDateTime, the text
 * helpers or the C library, and set the result. Apart from Nz, a NULL argument makes the result
 * NULL. Texts are ordered by CompareDanish, which reads characters with NextChar and ranks them
 * with WeightOf.
 */
#include "platform/db/JetSql.h"

#include "platform/DateTime.h"
#include "platform/Text.h"

#include <sqlite3.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>

namespace platform::db
{
namespace
{

// Reads one UTF-8 character; malformed bytes read as themselves.
char32_t NextChar(std::string_view s, std::size_t& i)
{
    // Needs i < s.size(). Whatever the bytes are, i moves on by at least one, so a loop over the
    // text ends.
    const auto b0 = static_cast<unsigned char>(s[i]);
    if (b0 < 0x80)
    {
        ++i;
        return b0;
    }
    // A stray continuation byte (0x80 to 0xBF) gives 0 and is taken alone, as is the lead byte of
    // a character cut off by the end of the text.
    int extra = b0 >= 0xF0 ? 3 : b0 >= 0xE0 ? 2 : b0 >= 0xC0 ? 1 : 0;
    if (extra == 0 || i + static_cast<std::size_t>(extra) >= s.size())
    {
        ++i;
        return b0;
    }
    // The mask keeps the lead byte's payload: 0x1F, 0x0F or 0x07 for one, two or three following
    // bytes. For æ (C3 A6) cp starts as 3 and becomes 3 << 6 | 0x26 = 0xE6.
    char32_t cp = b0 & (0x3F >> extra);
    for (int k = 1; k <= extra; ++k)
    {
        const auto b = static_cast<unsigned char>(s[i + k]);
        if ((b & 0xC0) != 0x80)
        {
            ++i;
            return b0;
        }
        cp = (cp << 6) | (b & 0x3F);
    }
    i += static_cast<std::size_t>(extra) + 1;
    return cp;
}

// Sort key of one character. A difference in primary decides at once; secondary counts only when
// the whole texts tie on primary and length. Indexes using the collation are stored in this order,
// so changed weights call for a REINDEX of existing files.
struct Weight
{
    std::uint32_t primary;
    std::uint32_t secondary;
};

// Danish order without regard to case: a..z, then æ (ä), ø (ö), å; accented Latin
// letters sort with their base letter, after it on a tie.
Weight WeightOf(char32_t cp)
{
    if (cp < 0x80)
    {
        if (cp >= 'A' && cp <= 'Z')
            cp += 'a' - 'A';
        // The factor 8 leaves gaps between neighbouring ASCII characters: z is 976, so æ, ø and å
        // fit in at 977 to 979, ahead of '{' at 984.
        return {cp * 8, 0};
    }
    if (cp >= 0xC0 && cp <= 0xDE && cp != 0xD7)
        cp += 0x20;   // Latin-1 upper case to lower case
    const std::uint32_t z = 'z' * 8;
    switch (cp)
    {
    case 0xE6: return {z + 1, 0};   // æ
    case 0xE4: return {z + 1, 1};   // ä
    case 0xF8: return {z + 2, 0};   // ø
    case 0xF6: return {z + 2, 1};   // ö
    case 0xE5: return {z + 3, 0};   // å
    default: break;
    }
    // Indexed by cp - 0xE0, so é (0xE9) finds 'e' at index 9. Letters settled in the switch keep
    // their entries, or the later ones would shift.
    static const char* const kBase = "aaaaaaaceeeeiiiidnooooo/ouuuuyty";   // 0xE0..0xFF
    if (cp >= 0xE0 && cp <= 0xFF && cp != 0xF7)
        return {static_cast<std::uint32_t>(kBase[cp - 0xE0]) * 8, cp};
    if (cp == 0xDF)
        return {'s' * 8, cp};
    // 0x1000 lies above the highest ASCII weight (127 * 8 = 1016), so the remaining characters
    // sort behind the Latin letters, by code point.
    return {0x1000 + cp, 0};
}

int DanishCollation(void*, int lenA, const void* a, int lenB, const void* b)
{
    return CompareDanish(std::string_view(static_cast<const char*>(a), lenA),
                         std::string_view(static_cast<const char*>(b), lenB));
}

bool ArgsNull(int argc, sqlite3_value** argv)
{
    for (int k = 0; k < argc; ++k)
        if (sqlite3_value_type(argv[k]) == SQLITE_NULL)
            return true;
    return false;
}

CDateTime DateArg(sqlite3_value* v)
{
    return CDateTime(sqlite3_value_double(v));
}

template <int (CDateTime::*Part)() const>
void DatePart(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    // The getter is a template argument, so an instance is a plain function that fits SQLite's
    // callback type.
    if (ArgsNull(argc, argv))
        return sqlite3_result_null(ctx);
    const CDateTime d = DateArg(argv[0]);
    if (!d.IsValid())
        return sqlite3_result_null(ctx);
    sqlite3_result_int(ctx, (d.*Part)());
}

void DateSerial(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    if (ArgsNull(argc, argv))
        return sqlite3_result_null(ctx);
    int year = sqlite3_value_int(argv[0]);
    int month = sqlite3_value_int(argv[1]);
    const int day = sqlite3_value_int(argv[2]);
    // Months and days outside their range roll over, as in Jet.
    year += (month - 1 >= 0 ? (month - 1) / 12 : -((12 - month) / 12));
    // Month 14 adds one year and becomes 2; month 0 takes one year off and becomes 12. The second
    // % 12 is there because C++ gives a negative remainder for a negative month.
    month = ((month - 1) % 12 + 12) % 12 + 1;
    CDateTime d(year, month, 1);
    if (!d.IsValid())
        return sqlite3_result_null(ctx);
    // Counting from the first of the month lets the day roll over: day 0 is the last day of the
    // month before.
    sqlite3_result_double(ctx, (d + CDateTimeSpan(day - 1.0)).GetOleDate());
}

void Nz(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    if (sqlite3_value_type(argv[0]) != SQLITE_NULL)
        return sqlite3_result_value(ctx, argv[0]);
    if (argc > 1)
        return sqlite3_result_value(ctx, argv[1]);
    sqlite3_result_int(ctx, 0);
}

std::string_view TextArg(sqlite3_value* v)
{
    // The text must be fetched before its byte count, since fetching may convert the value. The
    // view points into SQLite's memory and is good only during the call.
    const auto* p = reinterpret_cast<const char*>(sqlite3_value_text(v));
    return p ? std::string_view(p, sqlite3_value_bytes(v)) : std::string_view();
}

void ResultText(sqlite3_context* ctx, const std::string& s)
{
    // SQLITE_TRANSIENT makes SQLite copy the text, which the callers pass as a temporary.
    sqlite3_result_text(ctx, s.data(), static_cast<int>(s.size()), SQLITE_TRANSIENT);
}

void Len(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    if (ArgsNull(argc, argv))
        return sqlite3_result_null(ctx);
    sqlite3_result_int64(ctx, static_cast<sqlite3_int64>(text::Length(TextArg(argv[0]))));
}

std::size_t CountArg(sqlite3_value* v)
{
    const auto n = sqlite3_value_int64(v);
    return n < 0 ? 0 : static_cast<std::size_t>(n);
}

void Left(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    if (ArgsNull(argc, argv))
        return sqlite3_result_null(ctx);
    ResultText(ctx, text::Left(TextArg(argv[0]), CountArg(argv[1])));
}

void Right(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    if (ArgsNull(argc, argv))
        return sqlite3_result_null(ctx);
    ResultText(ctx, text::Right(TextArg(argv[0]), CountArg(argv[1])));
}

void Mid(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    if (ArgsNull(argc, argv))
        return sqlite3_result_null(ctx);
    // Jet counts characters from 1: start 3 is passed on as 2, and a start of 0 or less means the
    // beginning. Without a length the rest of the text is taken.
    const std::size_t start = CountArg(argv[1]);
    const std::size_t n = argc > 2 ? CountArg(argv[2]) : std::string::npos;
    ResultText(ctx, text::Mid(TextArg(argv[0]), start > 0 ? start - 1 : 0, n));
}

void UCase(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    if (ArgsNull(argc, argv))
        return sqlite3_result_null(ctx);
    ResultText(ctx, text::ToUpper(TextArg(argv[0])));
}

void LCase(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    if (ArgsNull(argc, argv))
        return sqlite3_result_null(ctx);
    ResultText(ctx, text::ToLower(TextArg(argv[0])));
}

void IntFn(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    if (ArgsNull(argc, argv))
        return sqlite3_result_null(ctx);
    // Rounds down, where Fix cuts towards zero: -2.5 gives -3 here and -2 there.
    sqlite3_result_double(ctx, std::floor(sqlite3_value_double(argv[0])));
}

void Fix(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    if (ArgsNull(argc, argv))
        return sqlite3_result_null(ctx);
    sqlite3_result_double(ctx, std::trunc(sqlite3_value_double(argv[0])));
}

void Val(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    if (ArgsNull(argc, argv))
        return sqlite3_result_null(ctx);
    // strtod needs a terminating null byte, which a view does not promise. It stops at the first
    // character that does not fit, so "12 kg" gives 12 and "kg" gives 0.
    const std::string s(TextArg(argv[0]));
    sqlite3_result_double(ctx, std::strtod(s.c_str(), nullptr));
}

using Fn = void (*)(sqlite3_context*, int, sqlite3_value**);

void Add(sqlite3* db, const char* name, int args, Fn fn)
{
    sqlite3_create_function_v2(db, name, args, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr,
                               fn, nullptr, nullptr, nullptr);
}

} // namespace

int CompareDanish(std::string_view a, std::string_view b)
{
    std::size_t i = 0;
    std::size_t j = 0;
    int secondary = 0;
    while (i < a.size() && j < b.size())
    {
        const auto ca = static_cast<unsigned char>(a[i]);
        const auto cb = static_cast<unsigned char>(b[j]);
        if (ca < 0x80 && cb < 0x80)
        {
            // ASCII fast path.
            const int la = (ca >= 'A' && ca <= 'Z') ? ca + 32 : ca;
            const int lb = (cb >= 'A' && cb <= 'Z') ? cb + 32 : cb;
            if (la != lb)
                return la < lb ? -1 : 1;
            ++i;
            ++j;
            continue;
        }
        // The two positions advance separately, as characters of equal rank can differ in byte
        // length (e and é).
        const Weight wa = WeightOf(NextChar(a, i));
        const Weight wb = WeightOf(NextChar(b, j));
        if (wa.primary != wb.primary)
            return wa.primary < wb.primary ? -1 : 1;
        if (secondary == 0 && wa.secondary != wb.secondary)
            secondary = wa.secondary < wb.secondary ? -1 : 1;
    }
    if (i < a.size())
        return 1;
    if (j < b.size())
        return -1;
    return secondary;
}

void RegisterJetExtensions(sqlite3* db)
{
    sqlite3_create_collation_v2(db, "DANISH", SQLITE_UTF8, nullptr, DanishCollation,
                                nullptr);
    Add(db, "year", 1, DatePart<&CDateTime::GetYear>);
    Add(db, "month", 1, DatePart<&CDateTime::GetMonth>);
    Add(db, "day", 1, DatePart<&CDateTime::GetDay>);
    Add(db, "weekday", 1, DatePart<&CDateTime::GetDayOfWeek>);
    Add(db, "hour", 1, DatePart<&CDateTime::GetHour>);
    Add(db, "minute", 1, DatePart<&CDateTime::GetMinute>);
    Add(db, "second", 1, DatePart<&CDateTime::GetSecond>);
    Add(db, "dateserial", 3, DateSerial);
    Add(db, "nz", 1, Nz);
    Add(db, "nz", 2, Nz);
    Add(db, "len", 1, Len);
    // LEFT and RIGHT are join keywords in SQLite, so TranslateJetSql writes these names for the
    // calls; both places must agree.
    Add(db, "jet_left", 2, Left);
    Add(db, "jet_right", 2, Right);
    Add(db, "mid", 2, Mid);
    Add(db, "mid", 3, Mid);
    Add(db, "ucase", 1, UCase);
    Add(db, "lcase", 1, LCase);
    Add(db, "int", 1, IntFn);
    Add(db, "fix", 1, Fix);
    Add(db, "val", 1, Val);
}

} // namespace platform::db
