#pragma once

#include "platform/DateTime.h"

#include <string>
#include <vector>

/// The holiday-year rules of the Danish holiday act across its change-over: the accrual
/// year (optjeningsår) of a date, the years open at a date, their periods and labels.
/// Years up to 2018 are calendar years, 2019 runs January to August, 9999 is the freeze
/// year (September 2019 to August 2020) and from 2020 a year runs September to August.
/// 9999 sorts after every real year, so new-act tests must exclude it explicitly.
class CFerieAar
{
public:
    virtual ~CFerieAar() = default;

    /// The accrual year in which the date lies.
    static int GetOptjeningsaar(const platform::CDateTime& date);
    /// The accrual year whose holiday is being taken at the date.
    static int GetAfholdelsesaar(const platform::CDateTime& date);
    /// The accrual years open at the date, in year order with 9999 between 2019 and 2020.
    static void ListAabneOptjeningsaar(const platform::CDateTime& date,
                                       std::vector<int>& aar);
    /// First and last day of an accrual year at midnight.
    static void GetOptjeningsperiode(int aar, platform::CDateTime& first,
                                     platform::CDateTime& last);
    /// The year with its period, as "2021 (1.9.21-31.8.22)"; old-act years plainly.
    static std::string FormatAar(int aar);
    /// "2020/21" for a new-act year, otherwise FormatAar.
    static std::string FormatAarKort(int aar);
    /// A new-act year with the period in which its holiday is taken; "" for other years.
    static std::string FormatAfholdelsesperiode(int aar);
    /// FormatAar, but the freeze year reads "indefrysningsåret (1.9.19-31.8.20)".
    static std::string FormatAarIndefrysning(int aar);
    /// True when the date lies in a new-act accrual year (from 1 September 2020).
    static bool IsNyFerielov(const platform::CDateTime& date);
    /// True for the new-act years: 2020 and later, except 9999.
    static bool IsNyFerielovAar(int aar) { return aar >= 2020 && aar != 9999; }
};
