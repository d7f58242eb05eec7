#pragma once

#include "platform/DateTime.h"

/// The Danish banks' calendar: which days they execute transfers on.
class CBankdage
{
public:
    /// True when banks execute transfers on that day.
    bool IsBankDay(const platform::CDateTime& date) const;
    /// The last bank day strictly before the given date (the time of day stays).
    platform::CDateTime GetPreviousBankDay(const platform::CDateTime& date) const;
    /// The last bank day of the month in which the given date lies, at midnight.
    platform::CDateTime GetLastBankDayOfMonth(const platform::CDateTime& date) const;

    /// Easter Sunday of a Gregorian year.
    static platform::CDateTime EasterSunday(int year);
};
