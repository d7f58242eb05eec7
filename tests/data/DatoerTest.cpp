/*
 * Tests the date helpers: reading typed dates, month arithmetic, Danish names, days employed
 * within a period and the dates of a week. The tests do not depend on each other, and most run a
 * table of cases through one loop. The parsing test alone changes shared state, the program's
 * clock, and puts it back when it ends.
 */
#include "data/Datoer.h"

#include "platform/Clock.h"

#include <gtest/gtest.h>

using platform::CDateTime;

TEST(Datoer, ParsesTypedDates)
{
    struct Case
    {
        const char* in;
        bool valid;
        int y, m, d;
    };
    // Two-digit years split at 40: "40" is 1940 and "39" is 2039. Digits without separators are
    // read as six or eight in day, month, year order, while separators allow a single digit for
    // day and month. A year of three digits, a separator in front and a day the month does not
    // have (31 April) are refused.
    const Case cases[] = {
        {"010240", true, 1940, 2, 1},   {"010239", true, 2039, 2, 1},
        {"01022020", true, 2020, 2, 1}, {"1.2.39", true, 2039, 2, 1},
        {"1-2-1999", true, 1999, 2, 1}, {"1/2/120", false, 0, 0, 0},
        {"1.2.40", true, 1940, 2, 1},   {"29.2.24", true, 2024, 2, 29},
        {"31.04.20", false, 0, 0, 0},   {".1.2.20", false, 0, 0, 0},
        {"29.2.23", false, 0, 0, 0},    {"1.13.20", false, 0, 0, 0},
        {" 5/3 2024 ", true, 2024, 3, 5},
        // Without a year the date is in the current year (the clock says 2031).
        {"1-2", true, 2031, 2, 1},      {"1.2.", true, 2031, 2, 1},
        {"29.2", false, 0, 0, 0},       {"15", false, 0, 0, 0},
        {"abc", false, 0, 0, 0},        {"1-", false, 0, 0, 0},
        // Text after the year makes it no date.
        {"01-02-26abc", false, 0, 0, 0}, {"1-2-2026-5", false, 0, 0, 0},
        {"1.2.2026.", false, 0, 0, 0},  {"1.2.26 kl 12", false, 0, 0, 0},
        // Four typed digits are that year, and only years 1900 to 2099 are dates.
        {"1-1-0234", false, 0, 0, 0},   {"01-02-0000", false, 0, 0, 0},
        {"01020000", false, 0, 0, 0},   {"1-2-0039", false, 0, 0, 0},
        {"1-1-1900", true, 1900, 1, 1}, {"31-12-2099", true, 2099, 12, 31},
        {"31-12-1899", false, 0, 0, 0}, {"1-1-2100", false, 0, 0, 0},
        {"1-2-00", true, 2000, 2, 1},
    };
    // The destructor puts the clock back even when an ASSERT leaves the test early, so the year
    // 2031 does not leak into other tests. 2031 is no leap year, which is why "29.2" without a
    // year is refused above.
    struct Clock
    {
        Clock() { platform::clock::Set(CDateTime(2031, 6, 15)); }
        ~Clock() { platform::clock::Reset(); }
    } clock;
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.in);
        CDateTime d;
        ASSERT_EQ(datoer::ParseDato(c.in, d), c.valid);
        if (c.valid)
        {
            EXPECT_EQ(d, CDateTime(c.y, c.m, c.d));
        }
    }
    // The empty text, all-digit texts of another length and text after the year leave the
    // date untouched.
    for (const char* in : {"", "  ", "0102201", "1234", "01-02-26abc"})
    {
        // Starts from a real date, so that a refusal which clears the value fails here just as one
        // that stores a half-read date does.
        CDateTime d(2001, 5, 6);
        EXPECT_FALSE(datoer::ParseDato(in, d));
        EXPECT_EQ(d, CDateTime(2001, 5, 6));
    }
}

TEST(Datoer, MonthsAndWeekdays)
{
    CDateTime first, last;
    // The month comes before the year in the arguments and counts from 1. The last day must follow
    // leap years, and December must not run into the next year.
    datoer::GetMaanedGraenser(first, last, 2, 2024);
    EXPECT_EQ(first, CDateTime(2024, 2, 1));
    EXPECT_EQ(last, CDateTime(2024, 2, 29));
    datoer::GetMaanedGraenser(first, last, 2, 2023);
    EXPECT_EQ(last, CDateTime(2023, 2, 28));
    datoer::GetMaanedGraenser(first, last, 12, 2023);
    EXPECT_EQ(first, CDateTime(2023, 12, 1));
    EXPECT_EQ(last, CDateTime(2023, 12, 31));

    // Full centuries are leap years only when 400 divides them: 2000 is one, 1900 is not.
    EXPECT_TRUE(datoer::IsSkudaar(CDateTime(2000, 7, 1)));
    EXPECT_FALSE(datoer::IsSkudaar(CDateTime(1900, 7, 1)));
    EXPECT_EQ(datoer::GetDageIMaaned(CDateTime(2024, 2, 10)), 29);
    EXPECT_EQ(datoer::GetDageIMaaned(CDateTime(2023, 2, 10)), 28);
    EXPECT_EQ(datoer::GetDageIMaaned(CDateTime(2023, 9, 10)), 30);
    EXPECT_EQ(datoer::GetDageIMaaned(CDateTime::Invalid()), -1);
    // Quarters count from 0, so March is in quarter 0 and October in quarter 3.
    EXPECT_EQ(datoer::GetKvartal(CDateTime(2023, 3, 31)), 0);
    EXPECT_EQ(datoer::GetKvartal(CDateTime(2023, 10, 1)), 3);

    CDateTime d(2020, 3, 31);
    // A day the target month lacks is cut to that month's last day: 31 March less one month is 29
    // February 2020.
    datoer::SubtractMonths(d, 1);
    EXPECT_EQ(d, CDateTime(2020, 2, 29));
    d = CDateTime(2020, 1, 15);
    datoer::SubtractMonths(d, 13);
    EXPECT_EQ(d, CDateTime(2018, 12, 15));
    d = CDateTime(2020, 1, 15);
    // 200 months are 16 years and 8 months: January 2020 goes back to January 2004 and then to May
    // 2003.
    datoer::SubtractMonths(d, 200);
    EXPECT_EQ(d, CDateTime(2003, 5, 15));
    d = CDateTime(2020, 5, 15);
    datoer::SubtractMonths(d, 0);
    EXPECT_EQ(d, CDateTime(2020, 5, 15));

    // The comparison is strict, so equal dates give false. The month outweighs the day: 1 February
    // is not before 31 January.
    EXPECT_TRUE(datoer::IsDateBefore(2020, 12, 31, 2021, 1, 1));
    EXPECT_FALSE(datoer::IsDateBefore(2021, 1, 1, 2021, 1, 1));
    EXPECT_FALSE(datoer::IsDateBefore(2021, 2, 1, 2021, 1, 31));

    // 14 December 2026 is a Monday.
    const char* days[] = {"mandag", "tirsdag", "onsdag", "torsdag", "fredag", "lørdag",
                          "søndag"};
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(datoer::GetUgedagNavn(CDateTime(2026, 12, 14 + i)), days[i]);
    EXPECT_EQ(datoer::GetUgedagNavn(CDateTime::Invalid()), "søndag");
    // Month names count from 0, unlike the month passed to GetMaanedGraenser, and 12 gives
    // "januar".
    EXPECT_EQ(datoer::GetMaanedNavn(0), "januar");
    EXPECT_EQ(datoer::GetMaanedNavn(11), "december");
    EXPECT_EQ(datoer::GetMaanedNavn(12), "januar");
}

TEST(Datoer, EmployedDaysInPeriod)
{
    const CDateTime p1(2023, 3, 1), p2(2023, 3, 31), none(0.0);
    struct Case
    {
        CDateTime start, end;
        int want;
    };
    // Date 0.0 means no start or no end, so that side is bounded by the period alone. Both end
    // days count: 10 to 31 March is 31 - 10 + 1 = 22 days. An end before the start, or employment
    // wholly outside March, gives 0 and not a negative number.
    const Case cases[] = {
        {none, none, 31},
        {CDateTime(2023, 3, 10), none, 22},
        {none, CDateTime(2023, 3, 10), 10},
        {CDateTime(2023, 3, 5), CDateTime(2023, 3, 4), 0},
        {none, CDateTime(2023, 2, 28), 0},
        {CDateTime(2023, 4, 1), none, 0},
        {CDateTime(2023, 3, 5), CDateTime(2023, 3, 14), 10},
        {CDateTime(2022, 1, 1), CDateTime(2023, 3, 1), 1},
        {CDateTime(2023, 3, 31), CDateTime(2024, 1, 1), 1},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.start.Format("%d.%m.%Y") + " " + c.end.Format("%d.%m.%Y"));
        EXPECT_EQ(datoer::GetAnsatDageIPeriode(c.start, c.end, p1, p2), c.want);
    }
}

TEST(Datoer, WeekDates)
{
    struct Case
    {
        int year, week;
        bool ok;
        CDateTime monday;
    };
    // Week 1 is the one holding the year's first Thursday, and other weeks are counted from its
    // Monday: week 53 of 2026 is 29 December 2025 plus 52 * 7 days, 28 December 2026. In these
    // cases a week is accepted when at least one of its days is in the year, so week 0 exists in
    // 2021 but not in 2024.
    const Case cases[] = {
        // 2024 begins on a Monday, 2021 on a Friday, 2026 on a Thursday.
        {2024, 2, true, CDateTime(2024, 1, 8)},   {2024, 1, true, CDateTime(2024, 1, 1)},
        {2024, 0, false, {}},                     {2021, 1, true, CDateTime(2021, 1, 4)},
        {2021, 0, true, CDateTime(2020, 12, 28)}, {2026, 1, true, CDateTime(2025, 12, 29)},
        {2026, 53, true, CDateTime(2026, 12, 28)}, {2024, 53, true, CDateTime(2024, 12, 30)},
        {2024, 54, false, {}},                    {2021, -1, false, {}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.year << " week " << c.week);
        CDateTime monday, sunday;
        ASSERT_EQ(datoer::GetUgeDatoer(c.year, c.week, monday, sunday), c.ok);
        if (c.ok)
        {
            EXPECT_EQ(monday, c.monday);
            EXPECT_EQ(sunday, c.monday + platform::CDateTimeSpan(6.0));
        }
    }
}
