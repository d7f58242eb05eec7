/*
 * Checks how GetPensionBeloeb adds up the amounts that go to one pension scheme.
 */
#include "print/PensionBeloeb.h"

#include "data/CMedarbejderData.h"

#include <gtest/gtest.h>

TEST(PensionBeloeb, PensionFromFreeChoiceAndSh)
{
    CMedarbejderData m;
    m.fv_til_pens_ordning = 1;
    m.fv_til_pens_periode = 100;
    m.fv_saldo_til_pens_beloeb = 50;
    m.sh_til_pens_ordning = 1;
    m.sh_til_pens_periode = 10;
    m.sh_saldo_til_pens_beloeb = 5;
    EXPECT_DOUBLE_EQ(pension::GetPensionBeloeb(m, 1), 165);
    // Moving sh to scheme 2 splits the 165 into 100 + 50 = 150 and 10 + 5 = 15.
    m.sh_til_pens_ordning = 2;
    EXPECT_DOUBLE_EQ(pension::GetPensionBeloeb(m, 1), 150);
    EXPECT_DOUBLE_EQ(pension::GetPensionBeloeb(m, 2), 15);
    EXPECT_DOUBLE_EQ(pension::GetPensionBeloeb(m, 3), 0);
}
