/*
 * Checks how the taxable part of jubilee gratuities and severance pay, what exceeds 8,000 in the
 * year to date, is split between periods and taken out of the A-income.
 */
#include "statistics/Godtgoerelse.h"

#include "data/CMedarbejderData.h"

#include <gtest/gtest.h>

TEST(Godtgoerelse, AllowanceForJubileeAndSeverancePay)
{
    struct Case
    {
        double periode, foer, want;
    };
    // The period bears the growth of the excess: 7,800 before and 500 now make 8,300, so 300 is
    // taxable. With 9,000 before, the limit is already used and the whole 500 is.
    const Case cases[] = {{10000, 0, 2000}, {500, 9000, 500}, {500, 7000, 0},
                          {500, 7800, 300}, {0, 9000, 0}};
    for (const auto& c : cases)
    {
        CMedarbejderData m;
        m.jubigrat = c.periode;
        m.jubigrat_til_dato_sidste_periode = c.foer;
        m.jubigrat_til_dato = c.foer + c.periode;
        EXPECT_DOUBLE_EQ(godtgoerelse::GetSkattepligtigGodtgoerelse(m), c.want);
    }

    CMedarbejderData m;
    m.a_indkomst = 50000;
    m.a_indkomst_til_dato = 150000;
    m.a_indkomst_til_dato_sidste_periode = 100000;
    // The two kinds share one limit: 6,000 + 4,000 - 8,000 = 2,000 is deducted from both the
    // period and the year to date.
    m.jubigrat = 6000;
    m.fratraed_godtg = 4000;
    m.jubigrat_til_dato = 6000;
    m.fratraed_godtg_til_dato = 4000;
    EXPECT_DOUBLE_EQ(godtgoerelse::GetAIndkomstTilDatoExclGodtgoerelse(m), 148000);
    EXPECT_DOUBLE_EQ(godtgoerelse::GetAIndkomstExclGodtgoerelse(m), 48000);

    // The earlier row counts by its state before its own period. Income is 120,000 - 20,000, and
    // the excess grows from 1,000 to 4,000, which leaves 97,000.
    CMedarbejderData foer;
    foer.a_indkomst_til_dato_sidste_periode = 20000;
    foer.jubigrat_til_dato_sidste_periode = 9000;
    CMedarbejderData senere;
    senere.a_indkomst_til_dato = 120000;
    senere.jubigrat_til_dato = 12000;
    EXPECT_DOUBLE_EQ(godtgoerelse::GetAIndkomstExclGodtgoerelseSiden(foer, senere),
                     100000 - (4000 - 1000));
}
