/*
 * Checks the extra employee record in memory, without a database. The cases cover its starting
 * values, what Clear and SetFromMedarbejder reset, and how strictly IsEqual compares. The date
 * fields get separate attention, since Clear leaves them as they were.
 */
#include "data/CMedarbejdereExtraData.h"

#include "data/CMedarbejderData.h"

#include <gtest/gtest.h>

using platform::CDateTime;

TEST(CMedarbejdereExtraData, NewRecordHasDefaultsAndZeroDates)
{
    CMedarbejdereExtraData r;
    EXPECT_TRUE(r.nyeste);
    EXPECT_EQ(r.feriepengeUdbetaler, "33088566");
    EXPECT_TRUE(r.startdato.IsValid());
    EXPECT_EQ(r.startdato.GetOleDate(), 0.0);
    EXPECT_EQ(r.mailFormat, 0);
    EXPECT_FALSE(r.ingenForholdTimerLoen);
}

TEST(CMedarbejdereExtraData, ClearKeepsTheDates)
{
    CMedarbejdereExtraData r;
    r.slutdato = CDateTime(2026, 1, 31);
    r.cpr_nr = "0101801234";
    r.tin = "X1";
    r.betalteFerieDage = 3;
    // Clear empties the keys but not slutdato, so the cleared record still differs from a new one.
    r.Clear();
    EXPECT_EQ(r.slutdato, CDateTime(2026, 1, 31));
    EXPECT_EQ(r.cpr_nr, "");
    EXPECT_EQ(r.tin, "");
    EXPECT_EQ(r.betalteFerieDage, 0.0);
    EXPECT_FALSE(r.IsEqual(CMedarbejdereExtraData()));
}

TEST(CMedarbejdereExtraData, SetFromMedarbejderTakesKeysDatesAndPayer)
{
    CMedarbejderData m;
    m.cpr_nr = "0101801234";
    m.se_nr = "12345678";
    m.nyeste = false;
    m.startdato = CDateTime(2026, 1, 1);
    m.slutdato = CDateTime(2026, 1, 31);
    m.dispdato = CDateTime(2026, 1, 30);

    for (bool feriekort : {true, false})
    {
        SCOPED_TRACE(feriekort);
        m.feriekort = feriekort;
        CMedarbejdereExtraData r;
        // A leftover value: SetFromMedarbejder must bring it back to 0, not keep it. In the same
        // way nyeste ends up true although m has it false.
        r.mailFormat = 4;
        r.SetFromMedarbejder(m);
        EXPECT_EQ(r.feriepengeUdbetaler, feriekort ? "egen" : "33088566");
        EXPECT_EQ(r.cpr_nr, "0101801234");
        EXPECT_EQ(r.se_nr, "12345678");
        EXPECT_TRUE(r.nyeste);
        EXPECT_EQ(r.startdato, m.startdato);
        EXPECT_EQ(r.slutdato, m.slutdato);
        EXPECT_EQ(r.dispdato, m.dispdato);
        EXPECT_EQ(r.mailFormat, 0);
    }
}

TEST(CMedarbejdereExtraData, IsEqualComparesNumbersExactly)
{
    CMedarbejdereExtraData a;
    CMedarbejdereExtraData b;
    EXPECT_TRUE(a.IsEqual(b));
    // A save rounds this amount to two decimals, but IsEqual sees the unrounded 0.001 as a change.
    b.betalteFerieDage = 0.001;
    EXPECT_FALSE(a.IsEqual(b));
    b.Copy(a);
    EXPECT_TRUE(a.IsEqual(b));
    b.dispdato = CDateTime::Invalid();
    EXPECT_FALSE(a.IsEqual(b));
}
