#include "payments/CBankdage.h"

#include <gtest/gtest.h>

using platform::CDateTime;

namespace
{
struct Ymd
{
    int y, m, d;
};

std::string Show(const CDateTime& dt)
{
    return dt.Format("%d-%m-%Y");
}
} // namespace

TEST(Bankdage, MovableDaysOfTheFixedTableAreClosed)
{
    // Maundy Thursday, Good Friday, Easter Monday, Ascension Day, Whit Monday (day, month).
    const int table[10][5][2] = {
        {{13, 4}, {14, 4}, {17, 4}, {25, 5}, {5, 6}},  {{29, 3}, {30, 3}, {2, 4}, {10, 5}, {21, 5}},
        {{18, 4}, {19, 4}, {22, 4}, {30, 5}, {10, 6}}, {{9, 4}, {10, 4}, {13, 4}, {21, 5}, {1, 6}},
        {{1, 4}, {2, 4}, {5, 4}, {13, 5}, {24, 5}},    {{14, 4}, {15, 4}, {18, 4}, {26, 5}, {6, 6}},
        {{6, 4}, {7, 4}, {10, 4}, {18, 5}, {29, 5}},   {{28, 3}, {29, 3}, {1, 4}, {9, 5}, {20, 5}},
        {{17, 4}, {18, 4}, {21, 4}, {29, 5}, {9, 6}},  {{2, 4}, {3, 4}, {6, 4}, {14, 5}, {25, 5}},
    };
    const CBankdage bankdage;
    for (int year = 2017; year <= 2026; ++year)
    {
        for (const auto& dm : table[year - 2017])
        {
            const CDateTime d(year, dm[1], dm[0]);
            SCOPED_TRACE(Show(d));
            EXPECT_FALSE(bankdage.IsBankDay(d));
        }
    }
}

TEST(Bankdage, ClosingAndOpenDays)
{
    struct Case
    {
        Ymd day;
        bool open;
    };
    const Case cases[] = {
        {{2026, 5, 15}, false}, // Friday after Ascension Day
        {{2023, 5, 5}, false},  // Store bededag, last year as a holiday
        {{2024, 4, 26}, true},  // the Friday Store bededag would have been
        {{2016, 3, 25}, false}, // Good Friday outside the fixed table
        {{2016, 3, 28}, false}, // Easter Monday 2016
        {{2030, 6, 10}, false}, // Whit Monday
        {{2035, 5, 3}, false},  // Ascension Day
        {{2027, 5, 17}, false}, // Whit Monday 2027
        {{2031, 6, 5}, false},  // 5 June on a Thursday
        {{2030, 12, 24}, false},
        {{2029, 12, 31}, false},
        {{2025, 1, 1}, false},
        {{2017, 6, 5}, false},  // fixed day and Whit Monday at once
        {{2024, 3, 30}, false}, // Saturday
        {{2024, 3, 31}, false}, // Sunday
        {{2024, 4, 2}, true},
        {{2030, 4, 17}, true},
    };
    const CBankdage bankdage;
    for (const auto& c : cases)
    {
        const CDateTime d(c.day.y, c.day.m, c.day.d, 13, 30, 0);
        SCOPED_TRACE(Show(d));
        EXPECT_EQ(bankdage.IsBankDay(d), c.open);
    }
    EXPECT_FALSE(bankdage.IsBankDay(CDateTime::Invalid()));
}

TEST(Bankdage, PreviousAndLastOfMonth)
{
    const CBankdage bankdage;
    struct Case
    {
        Ymd from;
        Ymd previous;
    };
    const Case previous[] = {
        {{2023, 4, 10}, {2023, 4, 5}}, // over Sunday, Saturday, Good Friday, Maundy Thursday
        {{2023, 4, 5}, {2023, 4, 4}},  // a bank day still gives an earlier one
        {{2030, 4, 23}, {2030, 4, 17}},
    };
    for (const auto& c : previous)
    {
        SCOPED_TRACE(Show(CDateTime(c.from.y, c.from.m, c.from.d)));
        const CDateTime got =
            bankdage.GetPreviousBankDay(CDateTime(c.from.y, c.from.m, c.from.d, 9, 0, 0));
        EXPECT_EQ(Show(got), Show(CDateTime(c.previous.y, c.previous.m, c.previous.d)));
        EXPECT_EQ(got.GetHour(), 9);
    }

    const Case last[] = {
        {{2024, 12, 1}, {2024, 12, 30}},
        {{2026, 5, 31}, {2026, 5, 29}},
        {{2031, 12, 5}, {2031, 12, 30}},
        {{2024, 2, 3}, {2024, 2, 29}},
        {{2025, 2, 3}, {2025, 2, 28}},
    };
    for (const auto& c : last)
    {
        SCOPED_TRACE(Show(CDateTime(c.from.y, c.from.m, c.from.d)));
        const CDateTime got =
            bankdage.GetLastBankDayOfMonth(CDateTime(c.from.y, c.from.m, c.from.d, 15, 0, 0));
        EXPECT_EQ(got, CDateTime(c.previous.y, c.previous.m, c.previous.d));
    }
    EXPECT_FALSE(bankdage.GetLastBankDayOfMonth(CDateTime::Invalid()).IsValid());
}
