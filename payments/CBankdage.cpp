#include "payments/CBankdage.h"

#include "data/Datoer.h"

using platform::CDateTime;
using platform::CDateTimeSpan;

namespace
{
// Closing days relative to Easter Sunday: Maundy Thursday, Good Friday, Easter Monday,
// Ascension Day, the Friday after it (a bank closing day) and Whit Monday.
constexpr int kEasterOffsets[] = {-3, -2, 1, 39, 40, 50};
// Store bededag, the fourth Friday after Easter, was a public holiday up to 2023.
constexpr int kStoreBededag = 26;
constexpr int kLastStoreBededagYear = 2023;

// Ten thousand days of walking back is far more than any run of closing days; it only keeps
// an invalid date from looping.
constexpr int kMaxSteps = 10000;

bool IsMovableClosingDay(const CDateTime& date)
{
    const int year = date.GetYear();
    const CDateTime easter = CBankdage::EasterSunday(year);
    const double day = date.DateOnly().GetOleDate();
    const double offset = day - easter.GetOleDate();
    for (int k : kEasterOffsets)
    {
        if (offset == k)
        {
            return true;
        }
    }
    return year <= kLastStoreBededagYear && offset == kStoreBededag;
}

CDateTime StepBackToBankDay(const CBankdage& bankdage, CDateTime c)
{
    for (int i = 0; i < kMaxSteps && c.IsValid() && !bankdage.IsBankDay(c); ++i)
    {
        c -= CDateTimeSpan(1.0);
    }
    return c;
}
} // namespace

CDateTime CBankdage::EasterSunday(int year)
{
    // The anonymous Gregorian algorithm (Meeus/Jones/Butcher).
    const int a = year % 19;
    const int b = year / 100;
    const int c = year % 100;
    const int d = b / 4;
    const int e = b % 4;
    const int f = (b + 8) / 25;
    const int g = (b - f + 1) / 3;
    const int h = (19 * a + b - d - g + 15) % 30;
    const int i = c / 4;
    const int k = c % 4;
    const int l = (32 + 2 * e + 2 * i - h - k) % 7;
    const int m = (a + 11 * h + 22 * l) / 451;
    const int month = (h + l - 7 * m + 114) / 31;
    const int day = (h + l - 7 * m + 114) % 31 + 1;
    return CDateTime(year, month, day);
}

bool CBankdage::IsBankDay(const CDateTime& date) const
{
    if (!date.IsValid())
    {
        return false;
    }
    const int weekday = date.GetDayOfWeek();
    if (weekday == 1 || weekday == 7)
    {
        return false;
    }
    const int day = date.GetDay();
    const int month = date.GetMonth();
    if ((month == 1 && day == 1) || (month == 6 && day == 5))
    {
        return false;
    }
    if (month == 12 && (day == 24 || day == 25 || day == 26 || day == 31))
    {
        return false;
    }
    return !IsMovableClosingDay(date);
}

CDateTime CBankdage::GetPreviousBankDay(const CDateTime& date) const
{
    if (!date.IsValid())
    {
        return CDateTime::Invalid();
    }
    return StepBackToBankDay(*this, date - CDateTimeSpan(1.0));
}

CDateTime CBankdage::GetLastBankDayOfMonth(const CDateTime& date) const
{
    if (!date.IsValid())
    {
        return CDateTime::Invalid();
    }
    const CDateTime last(date.GetYear(), date.GetMonth(), datoer::GetDageIMaaned(date));
    return StepBackToBankDay(*this, last);
}

CDateTime CBankdage::GetTransferDay(const CDateTime& disposition) const
{
    return GetPreviousBankDay(disposition);
}

CDateTime CBankdage::GetFirstDispositionDate(const CDateTime& day) const
{
    if (!day.IsValid())
    {
        return CDateTime::Invalid();
    }
    const CDateTime fra = day.DateOnly();
    // Every date up to the day itself has its transfer day before it.
    CDateTime c = fra + CDateTimeSpan(1.0);
    for (int i = 0; i < kMaxSteps && !(IsBankDay(c) && GetTransferDay(c) >= fra); ++i)
    {
        c += CDateTimeSpan(1.0);
    }
    return c;
}
