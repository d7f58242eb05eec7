/*
 * Checks the mapping from dates to holiday years on both sides of the change of act, and the texts
 * shown for those years. An accrual year is an int, where 9999 marks the freeze year from 1
 * September 2019 to 31 August 2020. The date tests place their cases at the edges of a period,
 * since a wrong comparison shows there first. The accrual year, the year being taken and the list
 * of open years are tested apart because they change on different days.
 */
#include "employees/CFerieAar.h"

#include <gtest/gtest.h>

using platform::CDateTime;

namespace
{
struct DateCase
{
    CDateTime date;
    int want;
};
} // namespace

TEST(CFerieAar, AccrualYearAcrossTheChangeOfAct)
{
    // The old act follows the calendar year, so 2019 is cut short on 31 August. From 1 September
    // 2020 a year is named after the September it starts in: 31 August 2021 still belongs to 2020.
    const DateCase cases[] = {
        {CDateTime(2018, 12, 31), 2018}, {CDateTime(2019, 1, 1), 2019},
        {CDateTime(2019, 8, 31), 2019},  {CDateTime(2019, 9, 1), 9999},
        {CDateTime(2020, 8, 31), 9999},  {CDateTime(2020, 9, 1), 2020},
        {CDateTime(2021, 8, 31), 2020},  {CDateTime(2021, 9, 1), 2021},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.date.GetOleDate());
        // As a number 9999 is above 2020, so a plain "from 2020" comparison would take the freeze
        // year for a new-act year.
        EXPECT_EQ(CFerieAar::GetOptjeningsaar(c.date), c.want);
        // The freeze year is no new-act year.
        EXPECT_EQ(CFerieAar::IsNyFerielov(c.date), c.want >= 2020 && c.want != 9999);
    }
}

TEST(CFerieAar, HolidayTakingYear)
{
    // Before 1 May 2020 the holiday year began in May and took the previous calendar
    // year's holiday.
    const DateCase cases[] = {
        {CDateTime(2018, 4, 30), 2016}, {CDateTime(2018, 5, 1), 2017},
        {CDateTime(2020, 4, 30), 2018}, {CDateTime(2020, 5, 1), 2019},
        {CDateTime(2020, 8, 31), 2019}, {CDateTime(2020, 9, 1), 2020},
        {CDateTime(2021, 8, 31), 2020}, {CDateTime(2021, 9, 1), 2021},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.date.GetOleDate());
        EXPECT_EQ(CFerieAar::GetAfholdelsesaar(c.date), c.want);
    }
}

TEST(CFerieAar, OpenYearsPutTheFreezeYearAfter2019)
{
    // An old-act year stays open until the holiday year that takes it ends: 2016 is still listed
    // in March 2018, and 2018 is gone by June 2020. A new-act year stays open to 31 December of
    // the year after it starts, so 2020 and 2021 overlap from September to December 2021.
    const struct
    {
        CDateTime date;
        std::vector<int> want;
    } cases[] = {
        {CDateTime(2018, 3, 15), {2016, 2017, 2018}},
        {CDateTime(2019, 6, 15), {2018, 2019}},
        {CDateTime(2019, 10, 15), {2018, 2019, 9999}},
        {CDateTime(2020, 1, 15), {2018, 2019, 9999}},
        {CDateTime(2020, 6, 15), {2019, 9999}},
        {CDateTime(2020, 9, 1), {2020}},
        {CDateTime(2021, 3, 15), {2020}},
        {CDateTime(2021, 8, 31), {2020}},
        {CDateTime(2021, 9, 1), {2020, 2021}},
        {CDateTime(2021, 12, 31), {2020, 2021}},
        {CDateTime(2022, 1, 1), {2021}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.date.GetOleDate());
        // The junk values show that the list is replaced and not added to.
        std::vector<int> aar = {1, 2, 3};
        CFerieAar::ListAabneOptjeningsaar(c.date, aar);
        EXPECT_EQ(aar, c.want);
    }
}

TEST(CFerieAar, PeriodsAndLabels)
{
    CDateTime first, last;
    CFerieAar::GetOptjeningsperiode(9999, first, last);
    EXPECT_EQ(first, CDateTime(2019, 9, 1));
    EXPECT_EQ(last, CDateTime(2020, 8, 31));
    CFerieAar::GetOptjeningsperiode(2019, first, last);
    EXPECT_EQ(last, CDateTime(2019, 8, 31));

    // Only new-act years have a text for the taking period. It runs four months past the accrual
    // period, so 2020 ends on 31.8.21 for accrual and on 31.12.21 for taking.
    const struct
    {
        int aar;
        const char* aarText;
        const char* kort;
        const char* afholdelse;
        const char* indefrysning;
    } cases[] = {
        {2018, "2018", "2018", "", "2018"},
        {2019, "2019 (1.1-31.8)", "2019 (1.1-31.8)", "", "2019 (1.1-31.8)"},
        {9999, "9999 (1.9.19-31.8.20)", "9999 (1.9.19-31.8.20)", "",
         "indefrysningsåret (1.9.19-31.8.20)"},
        {2020, "2020 (1.9.20-31.8.21)", "2020/21", "2020 (1.9.20-31.12.21)",
         "2020 (1.9.20-31.8.21)"},
        {2099, "2099 (1.9.99-31.8.100)", "2099/00", "2099 (1.9.99-31.12.100)",
         "2099 (1.9.99-31.8.100)"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.aar);
        EXPECT_EQ(CFerieAar::FormatAar(c.aar), c.aarText);
        EXPECT_EQ(CFerieAar::FormatAarKort(c.aar), c.kort);
        EXPECT_EQ(CFerieAar::FormatAfholdelsesperiode(c.aar), c.afholdelse);
        EXPECT_EQ(CFerieAar::FormatAarIndefrysning(c.aar), c.indefrysning);
    }
}
