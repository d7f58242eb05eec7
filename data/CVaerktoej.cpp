/*
 * Converts payroll values between their stored form and the form shown to the user: CPR, SE and
 * account numbers, dates, pension companies and base64 texts, with some date arithmetic and folder
 * helpers beside them. Most methods depend on their arguments alone; the current date and the
 * documents folder come from the platform. The object's own state is a database pointer, which is
 * just kept and copied here, and a base64 helper made on first use. Format and Unformat methods
 * work by position, so each pair must agree on where the separators stand.
 */
#include "data/CVaerktoej.h"

#include "data/CBase64.h"
#include "data/CMedarbejderData.h"
#include "data/CMedarbejdereTabel.h"
#include "platform/Clock.h"
#include "platform/ProgramFolder.h"
#include "platform/Text.h"

#include <algorithm>
#include <cstdlib>
#include <string_view>
#include <cerrno>
#include <filesystem>
#include <sys/stat.h>

namespace text = platform::text;
using platform::CDateTime;

namespace
{

// Compares with ASCII digits, so the bytes of a UTF-8 letter, negative where char is signed,
// simply fail; std::isdigit is undefined for negative values.
bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

// A run of digits from pos; stops adding once the value is far beyond any date part.
long ReadRun(const std::string& s, std::size_t& pos)
{
    long value = 0;
    // The position moves on even when the value no longer grows, so the whole run is consumed. The
    // value stays below 1000000000, which fits a 32-bit long.
    for (; pos < s.size() && IsDigit(s[pos]); ++pos)
        if (value < 100000000)
            value = value * 10 + (s[pos] - '0');
    return value;
}

long ToNumber(const std::string& digits)
{
    std::size_t pos = 0;
    return ReadRun(digits, pos);
}

// Counts both end days: 1 to 31 January is 31.
long Days(const CDateTime& from, const CDateTime& to)
{
    return (to - from).GetDays() + 1;
}

// The OLE date 0 stands for "no date", so that day itself cannot be used as a real one.
bool IsSet(const CDateTime& d)
{
    return d.GetOleDate() != 0.0;
}

// The pension-company marker: the code page's character 130 + code, as UTF-8 text.
std::string Marker(int kode)
{
    return text::FromCp1252(std::string(1, static_cast<char>(130 + kode)));
}

// The code of a leading marker character, or -1.
int LeadingMarker(const std::string& s)
{
    const std::string first = text::Left(s, 1);
    for (int kode = 0; kode <= 4; ++kode)
        if (!first.empty() && first == Marker(kode))
            return kode;
    return -1;
}

} // namespace

CVaerktoej::CVaerktoej(CLoenDatabase* database) : m_database(database)
{
}

// The base64 helper is not copied; CreateBase64 makes a new one when the copy needs it.
CVaerktoej::CVaerktoej(const CVaerktoej& other) : m_database(other.m_database)
{
}

CVaerktoej& CVaerktoej::operator=(const CVaerktoej& other)
{
    if (this != &other && m_database != other.m_database)
    {
        m_database = other.m_database;
    }
    return *this;
}

CVaerktoej::~CVaerktoej() = default;

// "0102031234" becomes "01 02 03-1234". A text that is not ten characters long comes back
// unchanged, so partly typed numbers survive.
std::string CVaerktoej::FormatCprNr(const std::string& cpr)
{
    if (text::Length(cpr) != 10)
        return cpr;
    return text::Mid(cpr, 0, 2) + " " + text::Mid(cpr, 2, 2) + " " + text::Mid(cpr, 4, 2) +
           "-" + text::Mid(cpr, 6, 4);
}

// Picks the digits from positions 0, 3, 6 and 9 without looking at the separators. Only the 13
// characters FormatCprNr produces are taken apart.
std::string CVaerktoej::UnformatCprNr(const std::string& display)
{
    if (text::Length(display) != 13)
        return display;
    return text::Mid(display, 0, 2) + text::Mid(display, 3, 2) + text::Mid(display, 6, 2) +
           text::Mid(display, 9, 4);
}

std::string CVaerktoej::GetCprFoedselsdato(const std::string& cpr)
{
    if (text::Length(cpr) != 10)
        return cpr;
    return text::Mid(cpr, 0, 2) + "." + text::Mid(cpr, 2, 2) + "." + text::Mid(cpr, 4, 2);
}

// An odd tenth digit gives 1, an even one 2. A number that is too short also gives 2.
int CVaerktoej::GetKoenFraCpr(const std::string& cpr)
{
    return cpr.size() >= 10 && std::string_view("13579").find(cpr[9]) != std::string_view::npos
               ? 1
               : 2;
}

int CVaerktoej::CprAarhundrede(int yy, int syvendeCiffer)
{
    // The CPR office's table: the seventh digit and the year digits give the century.
    switch (syvendeCiffer)
    {
    // With a seventh digit of 4, year 36 gives 2036 and 37 gives 1937; with 5 to 8, year 57 gives
    // 2057 and 58 gives 1858.
    case 4:
    case 9: return (yy <= 36 ? 2000 : 1900) + yy;
    case 5:
    case 6:
    case 7:
    case 8: return (yy <= 57 ? 2000 : 1800) + yy;
    default: return 1900 + yy;
    }
}

platform::CDateTime CVaerktoej::GetFoedselFraCpr(const std::string& cpr)
{
    const auto twoDigits = [&cpr](std::size_t pos) {
        return pos < cpr.size() ? std::atoi(cpr.substr(pos, 2).c_str()) : 0;
    };
    const int yy = twoDigits(4);
    int year = 0;
    // Without a seventh digit the century is chosen from today's date: a year below the current
    // two digits is in the 2000s, the current one and those above are in the 1900s.
    if (cpr.size() >= 7 && IsDigit(cpr[6]))
        year = CprAarhundrede(yy, cpr[6] - '0');
    else
        year = yy < platform::clock::Today().GetYear() % 100 ? 2000 + yy : 1900 + yy;
    platform::CDateTime foedsel;
    // Digits that form no date give no date rather than an invalid one; the user sets it on
    // the master data.
    if (!foedsel.SetDate(year, twoDigits(2), twoDigits(0)))
        return platform::CDateTime();
    return foedsel;
}

bool CVaerktoej::CheckCprModulus11(const std::string& cpr)
{
    if (cpr.size() < 10 || !IsDigits(cpr.substr(0, 10)))
        return false;
    // Numbers for 1 January are accepted without the sum.
    if (cpr.compare(0, 4, "0101") == 0)
        return true;
    static const int weights[10] = {4, 3, 2, 7, 6, 5, 4, 3, 2, 1};
    // Each digit times its weight must add up to a multiple of 11. Ten ones give 37, which leaves
    // 4, so that number fails.
    int sum = 0;
    for (int i = 0; i < 10; ++i)
        sum += weights[i] * (cpr[static_cast<std::size_t>(i)] - '0');
    return sum % 11 == 0;
}

// "12345678" becomes "12 34 56 78". Seven characters or fewer give an empty text, where
// FormatSeNrIf8 returns what it was given.
std::string CVaerktoej::FormatSeNr(const std::string& se)
{
    if (text::Length(se) <= 7)
        return {};
    return text::Mid(se, 0, 2) + " " + text::Mid(se, 2, 2) + " " + text::Mid(se, 4, 2) + " " +
           text::Right(se, 2);
}

std::string CVaerktoej::FormatSeNrIf8(const std::string& se)
{
    return text::Length(se) == 8 ? FormatSeNr(se) : se;
}

// Expects the formatted text and does not check it: a bare "12345678" would lose its third and
// sixth digits.
std::string CVaerktoej::UnformatSeNr(const std::string& display)
{
    return text::Mid(display, 0, 2) + text::Mid(display, 3, 2) + text::Mid(display, 6, 2) +
           text::Mid(display, 9, 2);
}

// True for an empty text as well, so callers that need at least one digit must test for that
// themselves.
bool CVaerktoej::IsDigits(const std::string& s)
{
    return std::all_of(s.begin(), s.end(), IsDigit);
}

void CVaerktoej::RemoveNonDigits(std::string& s)
{
    std::erase_if(s, [](char c) { return !IsDigit(c); });
}

void CVaerktoej::StripLeadingZeros(std::string& s)
{
    std::size_t n = 0;
    // The last character is kept whatever it is: "007" becomes "7" and "000" becomes "0".
    while (n + 1 < s.size() && s[n] == '0')
        ++n;
    s.erase(0, n);
}

// Writes exactly s.size() bytes and no terminating zero; the buffer must have room for them.
void CVaerktoej::CopyText(const std::string& s, char* buffer)
{
    std::copy(s.begin(), s.end(), buffer);
}

std::string CVaerktoej::VariantToString(const platform::db::CVariant& value)
{
    return value.IsNull() ? std::string() : value.AsText();
}

// An empty text counts as one field, and a separator at the end adds an empty one: "a;b;" has 3.
int CVaerktoej::CountFields(const std::string& s, char separator)
{
    return 1 + static_cast<int>(std::count(s.begin(), s.end(), separator));
}

std::string CVaerktoej::GetField(const std::string& s, char separator, int n)
{
    n = std::max(n, 0);
    // n counts from 0. This test also guarantees that each find below hits a separator; a miss
    // plus 1 would wrap round to the start of the text.
    if (n >= CountFields(s, separator))
        return {};
    std::size_t start = 0;
    for (int i = 0; i < n; ++i)
        start = s.find(separator, start) + 1;
    const std::size_t end = s.find(separator, start);
    return s.substr(start, end == std::string::npos ? std::string::npos : end - start);
}

void CVaerktoej::SplitPostnrBy(const std::string& s, std::string& postnr, std::string& by)
{
    const std::string trimmed = text::TrimLeft(s);
    const std::size_t blank = trimmed.find(' ');
    // Only digits followed by a blank are a postal code, so "2100" alone ends up in by. The left
    // trim keeps the blank from being first, where the empty text before it would pass IsDigits.
    if (blank != std::string::npos && IsDigits(trimmed.substr(0, blank)))
    {
        postnr = trimmed.substr(0, blank);
        by = text::TrimLeft(trimmed.substr(blank + 1));
        return;
    }
    postnr.clear();
    by = trimmed;
}

std::string CVaerktoej::PadRegNr(const std::string& s)
{
    // Padding comes before the cut: "123" becomes "0123", and a longer number keeps its first four
    // characters.
    return text::Left(text::PadLeft(text::Trim(s), 4, '0'), 4);
}

std::string CVaerktoej::PadKontoNr(const std::string& s)
{
    return text::Left(text::PadLeft(text::Trim(s), 10, '0'), 10);
}

// Builds an 11-character number by dropping leading zeros from both parts and filling up between
// them. "0400" and "0001234567" become "400" and "1234567"; the account is padded to 8, giving
// "40001234567".
std::string CVaerktoej::JoinRegKontoNr(const std::string& regNr, const std::string& kontoNr)
{
    auto noZeros = [](const std::string& s) {
        std::string t = text::Trim(s);
        t.erase(0, t.find_first_not_of('0') == std::string::npos ? t.size()
                                                                   : t.find_first_not_of('0'));
        return t;
    };
    const std::string reg = noZeros(regNr);
    std::string konto = noZeros(kontoNr);
    const std::size_t regLen = text::Length(reg);
    // The registration number keeps its length and the account loses its last digits. The test on
    // regLen keeps the unsigned subtraction from wrapping.
    if (regLen + text::Length(konto) > 11)
        konto = text::Left(konto, regLen < 11 ? 11 - regLen : 0);
    return reg + text::PadLeft(konto, regLen < 11 ? 11 - regLen : 0, '0');
}

bool CVaerktoej::ParseDato(const std::string& typed, CDateTime& date)
{
    // Blanks around the date are no part of it.
    const std::string s = text::Trim(typed);
    if (s.empty())
        return false;
    long day = 0;
    long month = 0;
    long year = 0;
    // Digits alone are cut by position, as ddmmyy or ddmmyyyy, so "010240" is 1 February 1940 and
    // "010239" is in 2039.
    if (IsDigits(s))
    {
        if (s.size() != 6 && s.size() != 8)
            return false;
        day = ToNumber(s.substr(0, 2));
        month = ToNumber(s.substr(2, 2));
        year = ToNumber(s.substr(4));
        // Two-digit years pivot at 40: 40 to 99 are 1900s, 00 to 39 are 2000s.
        if (s.size() == 6)
            year += year >= 40 ? 1900 : 2000;
    }
    else
    {
        // Day, month and year as runs of digits split by other characters. A date that
        // ends after the month ("1-2", "1.2.") is in the current year; anything after the
        // year ("01-02-26abc", "1-2-2026-5") makes the text no date.
        const auto skipSeparators = [&s](std::size_t& pos) {
            while (pos < s.size() && !IsDigit(s[pos]))
                ++pos;
        };
        std::size_t pos = 0;
        day = ReadRun(s, pos);
        skipSeparators(pos);
        month = ReadRun(s, pos);
        skipSeparators(pos);
        if (pos == s.size())
        {
            year = platform::clock::Today().GetYear();
        }
        else
        {
            year = ReadRun(s, pos);
            if (pos != s.size())
                return false;
            // Same pivot as above. A year of 100 or more is taken as typed.
            if (year < 40)
                year += 2000;
            else if (year < 100)
                year += 1900;
        }
    }
    // Day and month have not been checked for range so far; SetDate's answer decides.
    return date.SetDate(static_cast<int>(year), static_cast<int>(month), static_cast<int>(day));
}

std::string CVaerktoej::GetUgedagNavn(const CDateTime& date)
{
    static const char* const names[] = {"mandag", "tirsdag", "onsdag", "torsdag", "fredag",
                                        "lørdag"};
    // Day 1 is Sunday and 2 to 7 index the table from Monday. An invalid date is given 1 and so
    // reads as "søndag".
    const int dow = date.IsValid() ? date.GetDayOfWeek() : 1;
    return dow >= 2 && dow <= 7 ? names[dow - 2] : "søndag";
}

// Counts months from 0, unlike CDateTime, so a GetMonth() value must be lowered by 1 first. A
// number out of range gives "januar".
std::string CVaerktoej::GetMaanedNavn(int month)
{
    static const char* const names[] = {"januar", "februar", "marts",     "april",
                                        "maj",    "juni",    "juli",      "august",
                                        "september", "oktober", "november", "december"};
    return month >= 0 && month < 12 ? names[month] : names[0];
}

int CVaerktoej::GetKvartal(const CDateTime& date)
{
    // Quarters count from 0: May gives (5 - 1) / 3 = 1.
    return (date.GetMonth() - 1) / 3;
}

void CVaerktoej::GetMaanedGraenser(CDateTime& first, CDateTime& last, int month, int year)
{
    first.SetDate(year, month, 1);
    last.SetDate(year, month, CDateTime::DaysInMonth(year, month));
}

bool CVaerktoej::IsSkudaar(const CDateTime& date)
{
    return date.IsValid() && CDateTime::IsLeapYear(date.GetYear());
}

int CVaerktoej::GetDageIMaaned(const CDateTime& date)
{
    if (!date.IsValid())
        return -1;
    return CDateTime::DaysInMonth(date.GetYear(), date.GetMonth());
}

void CVaerktoej::SubtractMonths(CDateTime& date, int n)
{
    if (n <= 0 || !date.IsValid())
        return;
    // Months counted from year 0, so that any n moves whole years correctly.
    const long months = 12L * date.GetYear() + date.GetMonth() - 1 - n;
    // The - 11 makes the division round down below year 0 too; plain division would round towards
    // zero and give a month below 1.
    const int targetYear = static_cast<int>(months >= 0 ? months / 12 : (months - 11) / 12);
    const int target = static_cast<int>(months - 12L * targetYear) + 1;
    // The day is cut to the length of the target month: 31 March 2024 less one month becomes 29
    // February.
    const int day = std::min(date.GetDay(), CDateTime::DaysInMonth(targetYear, target));
    date.SetDate(targetYear, target, day);
}

// Strictly before: two equal dates give false.
bool CVaerktoej::IsDateBefore(int year, int month, int day, int year2, int month2, int day2)
{
    if (year != year2)
        return year < year2;
    if (month != month2)
        return month < month2;
    return day < day2;
}

// Counts the days of the period on which the employment runs, both ends included. An unset start
// or end date counts as open: hired 10 June with no end date, the period 1 to 30 June gives 21.
int CVaerktoej::GetAnsatDageIPeriode(const CDateTime& ansat, const CDateTime& ophoer,
                                     const CDateTime& periodeStart, const CDateTime& periodeSlut)
{
    const bool startSet = IsSet(ansat);
    const bool endSet = IsSet(ophoer);
    if ((!startSet || ansat <= periodeStart) && (!endSet || ophoer >= periodeSlut))
        return static_cast<int>(Days(periodeStart, periodeSlut));
    // With employments wholly outside the period gone, a start inside without an end inside means
    // that the employment runs on past the period.
    if ((endSet && ophoer < periodeStart) || (startSet && ansat > periodeSlut))
        return 0;
    const bool startInside = startSet && ansat >= periodeStart && ansat <= periodeSlut;
    const bool endInside = endSet && ophoer >= periodeStart && ophoer <= periodeSlut;
    if (startInside && endInside)
        return ophoer < ansat ? 0 : static_cast<int>(Days(ansat, ophoer));
    if (startInside)
        return static_cast<int>(Days(ansat, periodeSlut));
    if (endInside)
        return static_cast<int>(Days(periodeStart, ophoer));
    return 0;
}

std::string CVaerktoej::FormatOptjeningsaar(int aar)
{
    // 2023 gives "Optjeningsår 2023. Ferieår 2024/25"; the remainder and two digits make 1998 end
    // in "1999/00".
    return text::Format("Optjeningsår %d. Ferieår %d/%.2d", aar, aar + 1, (aar + 2) % 100);
}

void CVaerktoej::ParsePensionsselskab(const std::string& stored, std::string& visning,
                                      int& kode)
{
    kode = LeadingMarker(stored);
    visning = stored;
    if (kode >= 0 && text::Length(stored) > 1)
        visning = text::Mid(stored, 1);
    if (kode < 0)
    {
        // Older rows hold only the name; a later match wins.
        const std::string upper = text::ToUpper(visning);
        auto has = [&upper](const char* name) { return upper.find(name) != std::string::npos; };
        // Code 0 stays when no name matches. The tests are not exclusive: a text with both DANICA
        // and NORDEA ends as 4.
        kode = 0;
        if (has("SKANDIA") || has("HTS") || has("PENSIONDANMARK"))
            kode = 1;
        if (has("DANICA"))
            kode = 2;
        if (has("INDUSTRI"))
            kode = 3;
        if (has("NORDEA"))
            kode = 4;
    }
    // Removes repeated markers as well, and the one left above when the text was nothing else.
    while (LeadingMarker(visning) >= 0)
        visning = text::Mid(visning, 1);
    visning = text::Left(visning, 49);
}

void CVaerktoej::FormatPensionsselskab(std::string& stored, const std::string& visning,
                                       int kode)
{
    // A code outside 1 to 4 is stored as 0. A marker is written in every case, so
    // ParsePensionsselskab need not go by the name afterwards. The 50 characters are the marker
    // and the 49 that it returns.
    stored = text::Left(Marker(kode >= 1 && kode <= 4 ? kode : 0) + visning, 50);
}

std::string CVaerktoej::GetPensionsselskabNavn(int kode)
{
    static const char* const names[] = {"Intet", "PensionDanmark", "Danica", "Industriens",
                                        "Nordea"};
    return kode >= 0 && kode <= 4 ? names[kode] : "";
}

std::string CVaerktoej::GetPensionstypeNavn(int type)
{
    static const char* const names[] = {"Pensionsordning", "AM-pension", "Anden pension"};
    return type >= 1 && type <= 3 ? names[type - 1] : "";
}

// Adds the period amount and the balance of each of the two sources, but only for a source
// assigned to this pension type; both count when they share it.
double CVaerktoej::GetPensionBeloeb(const CMedarbejderData& m, int pensionstype)
{
    double beloeb = 0.0;
    if (m.fv_til_pens_ordning == pensionstype)
        beloeb += m.fv_til_pens_periode + m.fv_saldo_til_pens_beloeb;
    if (m.sh_til_pens_ordning == pensionstype)
        beloeb += m.sh_til_pens_periode + m.sh_saldo_til_pens_beloeb;
    return beloeb;
}

void CVaerktoej::CreateBase64()
{
    if (!m_base64)
        m_base64 = std::make_unique<CBase64>();
}

std::string CVaerktoej::EncodeBase64(const std::string& s)
{
    if (s.empty())
        return {};
    CreateBase64();
    // DecodeBase64 undoes these steps in reverse order, so a change here must be matched there.
    return CBase64::PaddingToMarker(m_base64->Encode(text::ToCp1252(s).bytes));
}

std::string CVaerktoej::DecodeBase64(const std::string& stored)
{
    if (stored.empty())
        return {};
    CreateBase64();
    std::string bytes = m_base64->Decode(CBase64::MarkerToPadding(stored));
    // The value is a zero-terminated text: a zero byte ends it.
    bytes.erase(std::min(bytes.find('\0'), bytes.size()));
    return text::FromCp1252(bytes);
}

std::string CVaerktoej::GetDokumenterParent()
{
    std::string docs = platform::DocumentsFolder().string();
    // Trailing slashes would make the search below find the end of the path instead of its parent:
    // "/home/bruger/Dokumenter/" is to give "/home/bruger/".
    while (docs.size() > 1 && docs.back() == '/')
        docs.pop_back();
    if (text::Length(docs) <= 8)
        return {};
    const std::size_t slash = docs.rfind('/');
    return slash == std::string::npos ? std::string() : docs.substr(0, slash + 1);
}

// Makes the last folder of the path only; its parent must exist. EEXIST counts as success, since
// the folder may have appeared after the test.
bool CVaerktoej::CreateFolder(const std::string& path)
{
    std::error_code ec;
    if (std::filesystem::exists(path, ec))
        return true;
    // The folders made hold payslips: the user's own, as the program folder is.
    return ::mkdir(path.c_str(), 0700) == 0 || errno == EEXIST;
}
