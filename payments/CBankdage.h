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
    /// The date a bank file gives the transfer of a disposition date: the bank day before
    /// it, so that the money is there on the disposition date.
    platform::CDateTime GetTransferDay(const platform::CDateTime& disposition) const;
    /// The first disposition date, a bank day, whose transfer day is the given day or later:
    /// the earliest pay date that a transfer made that day still meets. Invalid for an
    /// invalid day.
    platform::CDateTime GetFirstDispositionDate(const platform::CDateTime& day) const;

    /// Easter Sunday of a Gregorian year.
    static platform::CDateTime EasterSunday(int year);
};
