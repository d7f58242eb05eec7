/*
 * These tests pin down the date type's day numbers, text output and arithmetic, and the clock that
 * tells today's date. A date is held as a count of days from 30 December 1899 with the time of day
 * as a fraction, and most cases compare that number or text made from it. The clock test sets a
 * shared fixed time, so it has to reset it before it ends.
 */
#include "platform/Clock.h"
#include "platform/DateTime.h"

#include <gtest/gtest.h>

using platform::CDateTime;
using platform::CDateTimeSpan;

namespace
{
// Made before main(), whatever order the files' constants are set up in.
const CDateTime kMadeEarly(2020, 12, 1);
} // namespace

// 1 January 2020 is day 43831, and 335 days later in that leap year comes 44166.
TEST(DateTime, DatesMadeBeforeMain)
{
    EXPECT_EQ(kMadeEarly.GetOleDate(), 44166.0);
}

TEST(DateTime, DayNumbersOfKnownDates)
{
    struct Case
    {
        int y, m, d;
        double ole;
    };
    // Day 61 for 1 March 1900 is 2 + 31 + 28, so February 1900 must have 28 days. The last two
    // rows are the ends of the valid range.
    const Case cases[] = {{1899, 12, 30, 0.0}, {1899, 12, 31, 1.0}, {1900, 1, 1, 2.0},
                          {1900, 3, 1, 61.0}, {2000, 1, 1, 36526.0}, {2024, 12, 31, 45657.0},
                          {1899, 12, 29, -1.0}, {100, 1, 1, -657434.0}, {9999, 12, 31, 2958465.0}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.y * 10000 + c.m * 100 + c.d);
        CDateTime dt(c.y, c.m, c.d);
        ASSERT_TRUE(dt.IsValid());
        EXPECT_DOUBLE_EQ(dt.GetOleDate(), c.ole);
        CDateTime back(c.ole);
        EXPECT_EQ(back.GetYear(), c.y);
        EXPECT_EQ(back.GetMonth(), c.m);
        EXPECT_EQ(back.GetDay(), c.d);
    }
}

TEST(DateTime, ZeroIsValidAndDistinctFromInvalid)
{
    CDateTime zero(0.0);
    EXPECT_TRUE(zero.IsValid());
    EXPECT_EQ(zero.Format("%d-%m-%Y"), "30-12-1899");

    // 2023 is no leap year, so the date is invalid; it equals nothing here, not even day zero, and
    // formats to empty text.
    const CDateTime bad(2023, 2, 29);
    EXPECT_FALSE(bad.IsValid());
    EXPECT_FALSE(zero == bad);
    EXPECT_EQ(bad.Format("%d"), "");
    EXPECT_FALSE(CDateTime(99, 12, 31).IsValid());
    EXPECT_FALSE(CDateTime(10000, 1, 1).IsValid());
    EXPECT_TRUE(CDateTime(2024, 2, 29).IsValid());
}

TEST(DateTime, SqlLiteralAndFormat)
{
    const CDateTime dt(2024, 12, 31, 13, 5, 9);
    EXPECT_EQ(dt.SqlLiteral(), "#12-31-2024#");
    EXPECT_EQ(dt.Format("%d.%m.%y %H:%M:%S"), "31.12.24 13:05:09");
    EXPECT_EQ(CDateTime(2024, 3, 5).Format("%#d/%#m-%y"), "5/3-24");
    EXPECT_EQ(CDateTime(2024, 5, 7).Format("%d. %b %Y"), "07. maj 2024");
    EXPECT_EQ(CDateTime(2024, 10, 7).Format("%d. %b %Y"), "07. okt 2024");
    EXPECT_EQ(CDateTime(2024, 3, 7).Format("%d. %B %Y"), "07. marts 2024");
    EXPECT_EQ(dt.Format("%B"), "december");
    EXPECT_EQ(dt.GetDayOfWeek(), 3); // Tuesday, Sunday = 1
    EXPECT_EQ(dt.GetDayOfYear(), 366);
}

TEST(DateTime, TimeBeforeEpochAndArithmetic)
{
    const CDateTime early(1899, 12, 29, 6, 0, 0);
    // Before the epoch the fraction still counts forward from midnight: day -1 at 06:00 is -1 -
    // 0.25. 07:00 is about -1.29, a smaller number but a later time, so comparing the raw numbers
    // would give the wrong order.
    EXPECT_DOUBLE_EQ(early.GetOleDate(), -1.25);
    EXPECT_EQ(early.GetHour(), 6);
    EXPECT_TRUE(early < CDateTime(1899, 12, 29, 7, 0, 0));

    CDateTime d(2024, 2, 28);
    d += CDateTimeSpan(1.0);
    EXPECT_EQ(d.Format("%d-%m"), "29-02");
    EXPECT_EQ((CDateTime(2025, 1, 1) - CDateTime(2024, 1, 1)).GetDays(), 366);
    // Eighteen hours before day zero is 29 December 06:00, held as -1.25. A plain subtraction
    // gives -0.75, which would read as 18:00.
    EXPECT_EQ((CDateTime(1899, 12, 30) - CDateTimeSpan(0.75)).GetHour(), 6);
}

TEST(Clock, TestsCanFixToday)
{
    platform::clock::Set(CDateTime(2026, 12, 14, 8, 30, 0));
    EXPECT_EQ(platform::clock::Today(), CDateTime(2026, 12, 14));
    EXPECT_EQ(platform::clock::Now().GetHour(), 8);
    // The fixed time is global and would otherwise leak into later tests of the same process.
    platform::clock::Reset();
    EXPECT_GE(platform::clock::Today().GetYear(), 2024);
}
