/*
 * Stores a moment as a day number counted from 30 December 1899, with the time as a fraction,
 * beside a status of valid, invalid or null. Before that epoch the stored number does not grow
 * steadily with time, so arithmetic and ordering go through Linear, and results return through
 * FromLinear. Split is the one way from the number to calendar fields; the getters, DateOnly and
 * Format all build on it and so share its rounding to the second. Failure is carried in the status
 * and not thrown.
 */
#include "platform/DateTime.h"

#include <cmath>
#include <cstdio>

namespace platform
{

namespace
{

// Days from 1970-01-01 for a civil date (proleptic Gregorian calendar). Constant
// expressions, so that dates made before main() in other files see the constants below.
constexpr long DaysFromCivil(long y, unsigned m, unsigned d)
{
    // Counts years from March, so January and February belong to the year before and a leap day
    // falls at the very end of a year.
    y -= m <= 2;
    // An era is 400 years or 146097 days, after which the calendar repeats. Subtracting 399 makes
    // the division round down for negative years.
    const long era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    // Day of the year from 1 March: that date gives (0 + 2) / 5 + 1 - 1 = 0, and 1 January gives
    // 1532 / 5 = 306.
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + static_cast<long>(doe) - 719468;
}

void CivilFromDays(long z, int& y, int& m, int& d)
{
    // The inverse of DaysFromCivil, with the same eras and years from March; the last line moves
    // January and February back into the next civil year.
    z += 719468;
    const long era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned doe = static_cast<unsigned>(z - era * 146097);
    // Takes out the leap days passed so far, so that dividing by 365 gives the right year even on
    // the last day of a leap year.
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const long yy = static_cast<long>(yoe) + era * 400;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    y = static_cast<int>(yy + (m <= 2));
}

// 1899-12-30 counted from 1970-01-01.
constexpr long kOleEpoch = DaysFromCivil(1899, 12, 30);
// Valid range: 1 January 100 to 31 December 9999.
constexpr double kMinLinear = static_cast<double>(DaysFromCivil(100, 1, 1) - kOleEpoch);
// An exclusive bound one day past the last date, so that times during 31 December 9999 are still
// valid.
constexpr double kMaxLinear = static_cast<double>(DaysFromCivil(9999, 12, 31) - kOleEpoch) + 1.0;

} // namespace

// The parts are not limited to their usual ranges: 36 hours simply make 1.5 days.
CDateTimeSpan::CDateTimeSpan(long days, int hours, int minutes, int seconds)
    : m_days(static_cast<double>(days) + hours / 24.0 + minutes / 1440.0 + seconds / 86400.0)
{
}

long CDateTimeSpan::GetDays() const
{
    // The cast cuts towards zero: 1.75 days give 1 and -1.75 days give -1.
    return static_cast<long>(m_days);
}

CDateTime::CDateTime(double oleDate) : m_dt(oleDate)
{
    const double linear = Linear();
    // The test for finite numbers is needed because NaN compares false with both bounds and would
    // pass as valid.
    if (!std::isfinite(oleDate) || linear < kMinLinear || linear >= kMaxLinear)
        m_status = Status::Invalid;
}

CDateTime::CDateTime(int year, int month, int day, int hour, int minute, int second)
{
    // The result can be ignored, because a wrong date shows in the status.
    SetDateTime(year, month, day, hour, minute, second);
}

CDateTime CDateTime::Invalid()
{
    CDateTime dt;
    dt.m_status = Status::Invalid;
    return dt;
}

CDateTime CDateTime::Null()
{
    CDateTime dt;
    dt.m_status = Status::Null;
    return dt;
}

bool CDateTime::IsLeapYear(int year)
{
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

int CDateTime::DaysInMonth(int year, int month)
{
    static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month < 1 || month > 12)
        return 0;
    return month == 2 && IsLeapYear(year) ? 29 : days[month - 1];
}

bool CDateTime::SetDateTime(int year, int month, int day, int hour, int minute, int second)
{
    if (year < 100 || year > 9999 || month < 1 || month > 12 || day < 1 ||
        day > DaysInMonth(year, month) || hour < 0 || hour > 23 || minute < 0 || minute > 59 ||
        second < 0 || second > 59)
    {
        // A refused date also clears the old value, so nothing of the former date remains.
        m_dt = 0.0;
        m_status = Status::Invalid;
        return false;
    }
    const double days = static_cast<double>(DaysFromCivil(year, month, day) - kOleEpoch);
    const double time = (hour * 3600 + minute * 60 + second) / 86400.0;
    // The sum is on the steady scale: 29 December 1899 06:00 is -1 + 0.25 = -0.75, which is stored
    // as -1.25.
    m_dt = FromLinear(days + time);
    m_status = Status::Valid;
    return true;
}

// Jet keeps the time of a date before the epoch as a positive fraction below a negative
// day number (-1.25 is 29 December 1899 06:00). Linear() gives a value that grows steadily.
double CDateTime::Linear() const
{
    if (m_dt >= 0.0)
        return m_dt;
    // Separates day and time by cutting towards zero: -1.25 gives day -1 and fraction 0.25,
    // together -0.75.
    const double day = std::trunc(m_dt);
    const double frac = day - m_dt;
    return day + frac;
}

double CDateTime::FromLinear(double linear)
{
    if (linear >= 0.0)
        return linear;
    // Reverses Linear: -0.75 has the floor -1 and the fraction 0.25, which gives -1.25.
    const double day = std::floor(linear);
    const double frac = linear - day;
    if (frac == 0.0)
        return day;
    return day - frac;
}

bool CDateTime::Split(Parts& p) const
{
    if (!IsValid())
        return false;
    const double linear = Linear();
    // floor and not a cast, so that the time is counted forward from midnight on negative days
    // too.
    double day = std::floor(linear);
    // Round the time to the nearest second, carrying into the next day when needed.
    long seconds = std::lround((linear - day) * 86400.0);
    if (seconds >= 86400)
    {
        seconds -= 86400;
        day += 1.0;
    }
    // Moves the count from the 1899 epoch to 1970, which CivilFromDays and the weekday formula
    // expect.
    const long z = static_cast<long>(day) + kOleEpoch;
    CivilFromDays(z, p.year, p.month, p.day);
    p.hour = static_cast<int>(seconds / 3600);
    p.minute = static_cast<int>((seconds / 60) % 60);
    p.second = static_cast<int>(seconds % 60);
    // 1970-01-01 was a Thursday (5 when Sunday is 1).
    p.dayOfWeek = static_cast<int>(((z % 7) + 7 + 4) % 7) + 1;
    p.dayOfYear = static_cast<int>(z - DaysFromCivil(p.year, 1, 1)) + 1;
    return true;
}

int CDateTime::GetYear() const
{
    // Like the other getters, returns -1 for a date that is not valid.
    Parts p{};
    return Split(p) ? p.year : -1;
}

int CDateTime::GetMonth() const
{
    Parts p{};
    return Split(p) ? p.month : -1;
}

int CDateTime::GetDay() const
{
    Parts p{};
    return Split(p) ? p.day : -1;
}

int CDateTime::GetHour() const
{
    Parts p{};
    return Split(p) ? p.hour : -1;
}

int CDateTime::GetMinute() const
{
    Parts p{};
    return Split(p) ? p.minute : -1;
}

int CDateTime::GetSecond() const
{
    Parts p{};
    return Split(p) ? p.second : -1;
}

int CDateTime::GetDayOfWeek() const
{
    Parts p{};
    return Split(p) ? p.dayOfWeek : -1;
}

int CDateTime::GetDayOfYear() const
{
    Parts p{};
    return Split(p) ? p.dayOfYear : -1;
}

CDateTime CDateTime::DateOnly() const
{
    Parts p{};
    // An invalid or null date comes back unchanged and keeps its status. For a valid one the
    // rounding in Split applies, so a time less than half a second before midnight gives the next
    // day.
    if (!Split(p))
        return *this;
    return CDateTime(p.year, p.month, p.day);
}

namespace
{
// Month names are Danish whatever the system's locale.
constexpr const char* kMaanedKort[] = {"jan", "feb", "mar", "apr", "maj", "jun",
                                       "jul", "aug", "sep", "okt", "nov", "dec"};
constexpr const char* kMaanedNavn[] = {"januar", "februar", "marts",     "april",
                                       "maj",    "juni",    "juli",      "august",
                                       "september", "oktober", "november", "december"};
} // namespace

std::string CDateTime::Format(const char* format) const
{
    Parts p{};
    // A date that is not valid gives an empty text whatever the format.
    if (!Split(p))
        return {};
    std::string out;
    char buf[16];
    for (const char* c = format; *c; ++c)
    {
        // A lone % at the end of the format is copied as it is.
        if (*c != '%' || !c[1])
        {
            out += *c;
            continue;
        }
        ++c;
        bool noPad = false;
        // The # flag drops leading zeros: 5 March is "05.03" with "%d.%m" but "5.3" with
        // "%#d.%#m".
        if (*c == '#' && c[1])
        {
            noPad = true;
            ++c;
        }
        const char* pad = noPad ? "%d" : "%02d";
        switch (*c)
        {
        case 'd': std::snprintf(buf, sizeof buf, pad, p.day); out += buf; break;
        case 'm': std::snprintf(buf, sizeof buf, pad, p.month); out += buf; break;
        case 'Y': std::snprintf(buf, sizeof buf, "%d", p.year); out += buf; break;
        case 'y': std::snprintf(buf, sizeof buf, "%02d", p.year % 100); out += buf; break;
        case 'H': std::snprintf(buf, sizeof buf, pad, p.hour); out += buf; break;
        case 'M': std::snprintf(buf, sizeof buf, pad, p.minute); out += buf; break;
        case 'S': std::snprintf(buf, sizeof buf, pad, p.second); out += buf; break;
        case 'j': std::snprintf(buf, sizeof buf, noPad ? "%d" : "%03d", p.dayOfYear); out += buf;
            break;
        case 'b': out += kMaanedKort[p.month - 1]; break;
        case 'B': out += kMaanedNavn[p.month - 1]; break;
        case '%': out += '%'; break;
        // Unknown letters are kept with their %, so "%Q" stays "%Q".
        default: out += '%'; out += *c; break;
        }
    }
    return out;
}

std::string CDateTime::SqlLiteral() const
{
    // The month comes first: 5 March 2024 gives #03-05-2024#. The time is left out, and a date
    // that is not valid gives an empty string.
    return Format("#%m-%d-%Y#");
}

CDateTime CDateTime::operator+(const CDateTimeSpan& span) const
{
    if (!IsValid())
        return *this;
    // Adding on the steady scale keeps the time of day across the epoch: -1.25 plus one day is
    // -0.75 + 1 = 0.25, 30 December 06:00. The constructor marks a sum out of range as Invalid.
    return CDateTime(FromLinear(Linear() + span.GetTotalDays()));
}

CDateTime CDateTime::operator-(const CDateTimeSpan& span) const
{
    return *this + CDateTimeSpan(-span.GetTotalDays());
}

CDateTimeSpan CDateTime::operator-(const CDateTime& other) const
{
    // The statuses are not consulted, so the difference has a meaning only between two valid
    // dates.
    return CDateTimeSpan(Linear() - other.Linear());
}

CDateTime& CDateTime::operator+=(const CDateTimeSpan& span)
{
    *this = *this + span;
    return *this;
}

CDateTime& CDateTime::operator-=(const CDateTimeSpan& span)
{
    *this = *this - span;
    return *this;
}

bool CDateTime::operator==(const CDateTime& other) const
{
    if (m_status != other.m_status)
        return false;
    // Two null or two invalid dates are equal whatever number they hold. Valid ones must match
    // exactly, without the rounding of Split.
    return !IsValid() || m_dt == other.m_dt;
}

bool CDateTime::operator<(const CDateTime& other) const
{
    // The stored numbers would put 06:00 on 29 December 1899 (-1.25) before midnight of that day
    // (-1.0); the linear values -0.75 and -1.0 order them correctly. The status plays no part.
    return Linear() < other.Linear();
}

} // namespace platform
