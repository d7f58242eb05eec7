#include "data/Datoer.h"

#include "data/Tekster.h"
#include "platform/Clock.h"
#include "platform/Text.h"

#include <algorithm>

using platform::CDateTime;
using platform::CDateTimeSpan;

namespace datoer
{

namespace
{

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

// A run of digits from pos; stops adding once the value is far beyond any date part.
long ReadRun(const std::string& s, std::size_t& pos)
{
    long value = 0;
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

long Days(const CDateTime& from, const CDateTime& to)
{
    return (to - from).GetDays() + 1;
}

bool IsSet(const CDateTime& d)
{
    return d.GetOleDate() != 0.0;
}

} // namespace

bool ParseDato(const std::string& typed, CDateTime& date)
{
    // Blanks around the date are no part of it.
    const std::string s = platform::text::Trim(typed);
    if (s.empty())
        return false;
    long day = 0;
    long month = 0;
    long year = 0;
    if (tekster::IsDigits(s))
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
            const std::size_t yearStart = pos;
            year = ReadRun(s, pos);
            if (pos != s.size())
                return false;
            // Two typed digits pivot; more are the year as typed ("0234" is the year 234).
            if (pos - yearStart <= 2)
                year += year >= 40 ? 1900 : 2000;
        }
    }
    // A year outside the program's range is a typo ("0224" for "2024"), not a date.
    if (year < kFoersteAar || year > kSidsteAar)
    {
        date = CDateTime::Invalid();
        return false;
    }
    return date.SetDate(static_cast<int>(year), static_cast<int>(month), static_cast<int>(day));
}

std::string GetUgedagNavn(const CDateTime& date)
{
    static const char* const names[] = {"mandag", "tirsdag", "onsdag", "torsdag", "fredag",
                                        "lørdag"};
    const int dow = date.IsValid() ? date.GetDayOfWeek() : 1;
    return dow >= 2 && dow <= 7 ? names[dow - 2] : "søndag";
}

std::string GetMaanedNavn(int month)
{
    static const char* const names[] = {"januar", "februar", "marts",     "april",
                                        "maj",    "juni",    "juli",      "august",
                                        "september", "oktober", "november", "december"};
    return month >= 0 && month < 12 ? names[month] : names[0];
}

int GetKvartal(const CDateTime& date)
{
    return (date.GetMonth() - 1) / 3;
}

void GetMaanedGraenser(CDateTime& first, CDateTime& last, int month, int year)
{
    first.SetDate(year, month, 1);
    last.SetDate(year, month, CDateTime::DaysInMonth(year, month));
}

std::optional<CDateTime> GetPeriodeSlut(const CDateTime& start, int afloenPeriode)
{
    const CDateTime dag = start.DateOnly();
    switch (afloenPeriode)
    {
    case 0:
        return CDateTime(dag.GetYear(), dag.GetMonth(),
                         CDateTime::DaysInMonth(dag.GetYear(), dag.GetMonth()));
    case 1:
        return dag + CDateTimeSpan(13.0);
    case 2:
        return dag + CDateTimeSpan(6.0);
    case 3:
        return dag;
    default:
        return std::nullopt;
    }
}

bool IsSkudaar(const CDateTime& date)
{
    return date.IsValid() && CDateTime::IsLeapYear(date.GetYear());
}

int GetDageIMaaned(const CDateTime& date)
{
    if (!date.IsValid())
        return -1;
    return CDateTime::DaysInMonth(date.GetYear(), date.GetMonth());
}

void SubtractMonths(CDateTime& date, int n)
{
    if (n <= 0 || !date.IsValid())
        return;
    // Months counted from year 0, so that any n moves whole years correctly.
    const long months = 12L * date.GetYear() + date.GetMonth() - 1 - n;
    const int targetYear = static_cast<int>(months >= 0 ? months / 12 : (months - 11) / 12);
    const int target = static_cast<int>(months - 12L * targetYear) + 1;
    const int day = std::min(date.GetDay(), CDateTime::DaysInMonth(targetYear, target));
    date.SetDate(targetYear, target, day);
}

bool IsDateBefore(int year, int month, int day, int year2, int month2, int day2)
{
    if (year != year2)
        return year < year2;
    if (month != month2)
        return month < month2;
    return day < day2;
}

int GetAnsatDageIPeriode(const CDateTime& ansat, const CDateTime& ophoer,
                         const CDateTime& periodeStart, const CDateTime& periodeSlut)
{
    const bool startSet = IsSet(ansat);
    const bool endSet = IsSet(ophoer);
    if ((!startSet || ansat <= periodeStart) && (!endSet || ophoer >= periodeSlut))
        return static_cast<int>(Days(periodeStart, periodeSlut));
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

bool GetUgeDatoer(int year, int n, CDateTime& mandag, CDateTime& soendag)
{
    const CDateTime jan1(year, 1, 1);
    if (!jan1.IsValid())
        return false;
    // Week 1 holds 1 January when that is a Monday to Thursday; otherwise the weeks are
    // counted from the first Monday and the days before it are week 0.
    const int dow = jan1.GetDayOfWeek(); // 1 = Sunday
    const int k = dow >= 2 && dow <= 5 ? 1 : 0;
    if (n < k)
        return false;
    const CDateTime jan2 = jan1 + CDateTimeSpan(1.0);
    const int toMonday = (9 - jan2.GetDayOfWeek()) % 7;
    const CDateTime firstMonday = jan2 + CDateTimeSpan(static_cast<double>(toMonday));
    const CDateTime monday = firstMonday + CDateTimeSpan(7.0 * (n - k - 1));
    // Week k holds 1 January and may begin in the year before; later weeks must begin
    // within the year.
    if (!monday.IsValid() || (n > k && monday.GetYear() != year))
        return false;
    mandag = monday;
    soendag = monday + CDateTimeSpan(6.0);
    return true;
}

} // namespace datoer
