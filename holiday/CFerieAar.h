#pragma once

#include "platform/DateTime.h"

/// The holiday-year rules: which days make up an accrual year.
class CFerieAar
{
public:
    /// First and last day of an accrual year at midnight: the calendar year up to 2018,
    /// January to August for 2019, September 2019 to August 2020 for the year 9999, and
    /// September of the year to August of the next from 2020 on.
    static void GetOptjeningsperiode(int aar, platform::CDateTime& first,
                                     platform::CDateTime& last);
};
