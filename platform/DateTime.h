#pragma once

#include <compare>
#include <string>

namespace platform
{

/// A length of time in days, as the framework's date-time span.
class CDateTimeSpan
{
public:
    constexpr CDateTimeSpan() = default;
    constexpr explicit CDateTimeSpan(double days) : m_days(days) {}
    CDateTimeSpan(long days, int hours, int minutes, int seconds);

    constexpr double GetTotalDays() const { return m_days; }
    long GetDays() const;
    double GetTotalHours() const { return m_days * 24.0; }

    auto operator<=>(const CDateTimeSpan&) const = default;

private:
    double m_days = 0.0;
};

/// A date and time in Jet's form: days from 30 December 1899, the time of day as the
/// fraction. 0 is a valid value (the database's "no date"); an invalid value is separate.
class CDateTime
{
public:
    enum class Status
    {
        Valid,
        Invalid,
        Null
    };

    CDateTime() = default;
    /// From the stored day number.
    explicit CDateTime(double oleDate);
    CDateTime(int year, int month, int day, int hour = 0, int minute = 0, int second = 0);

    static CDateTime Invalid();
    static CDateTime Null();

    /// Sets the value; becomes invalid (and returns false) for an impossible date or a
    /// year outside 100 to 9999.
    bool SetDateTime(int year, int month, int day, int hour, int minute, int second);
    bool SetDate(int year, int month, int day) { return SetDateTime(year, month, day, 0, 0, 0); }
    void SetStatus(Status status) { m_status = status; }

    Status GetStatus() const { return m_status; }
    bool IsValid() const { return m_status == Status::Valid; }
    /// The stored day number; 0 for an invalid or null value.
    double GetOleDate() const { return IsValid() ? m_dt : 0.0; }

    int GetYear() const;
    int GetMonth() const;
    int GetDay() const;
    int GetHour() const;
    int GetMinute() const;
    int GetSecond() const;
    /// 1 = Sunday ... 7 = Saturday, as the framework counts.
    int GetDayOfWeek() const;
    int GetDayOfYear() const;
    /// The same day at midnight.
    CDateTime DateOnly() const;

    /// strftime-like formatting without locale: %d %m %Y %y %H %M %S %j %%, %#d / %#m (no
    /// leading zero) and the Danish month name, abbreviated (%b, "okt") or whole (%B).
    /// Invalid values give "".
    std::string Format(const char* format) const;
    /// The Jet SQL literal "#mm-dd-yyyy#".
    std::string SqlLiteral() const;

    CDateTime operator+(const CDateTimeSpan& span) const;
    CDateTime operator-(const CDateTimeSpan& span) const;
    CDateTimeSpan operator-(const CDateTime& other) const;
    CDateTime& operator+=(const CDateTimeSpan& span);
    CDateTime& operator-=(const CDateTimeSpan& span);

    bool operator==(const CDateTime& other) const;
    bool operator<(const CDateTime& other) const;
    bool operator>(const CDateTime& other) const { return other < *this; }
    bool operator<=(const CDateTime& other) const { return !(other < *this); }
    bool operator>=(const CDateTime& other) const { return !(*this < other); }

    static bool IsLeapYear(int year);
    static int DaysInMonth(int year, int month);

private:
    struct Parts
    {
        int year, month, day, hour, minute, second, dayOfWeek, dayOfYear;
    };
    bool Split(Parts& parts) const;
    double Linear() const;
    static double FromLinear(double linear);

    double m_dt = 0.0;
    Status m_status = Status::Valid;
};

} // namespace platform
