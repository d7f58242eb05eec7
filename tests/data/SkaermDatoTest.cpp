/*
 * Runs a table of dates through SkaermDato and compares the text with the expected day-month-year
 * form, then parses each non-empty text again and checks that it gives the same day.
 */
#include "data/SkaermDato.h"

#include "data/Datoer.h"

#include <gtest/gtest.h>

using platform::CDateTime;

TEST(SkaermDato, ShowsDayMonthYearAndReadsBack)
{
    struct Case
    {
        CDateTime in;
        std::string want;
    };
    const Case cases[] = {
        {CDateTime(2026, 12, 1), "01-12-2026"},
        {CDateTime(2024, 3, 31), "31-03-2024"},
        {CDateTime(2024, 2, 29, 19, 13, 38), "29-02-2024"},
        {CDateTime(1992, 3, 15), "15-03-1992"},
        {CDateTime(2039, 1, 9), "09-01-2039"},
        {CDateTime(1900, 1, 1), "01-01-1900"},
        {CDateTime(), ""},
        {CDateTime(0.0), ""},
        {CDateTime(2024, 2, 30), ""},
    };
    for (const Case& c : cases)
    {
        const std::string shown = SkaermDato(c.in);
        EXPECT_EQ(shown, c.want);
        if (shown.empty())
            continue;
        // What the screen shows, the date fields read back as the same day.
        CDateTime back;
        ASSERT_TRUE(datoer::ParseDato(shown, back)) << shown;
        // Compared as year, month and day because the time is not shown: the 19:13:38 on
        // 29-02-2024 can't come back.
        EXPECT_EQ(back.Format("%Y%m%d"), c.in.Format("%Y%m%d")) << shown;
    }
}
