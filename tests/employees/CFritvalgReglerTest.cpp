/*
 * Checks the rules for the free-choice account: whether pension is calculated of it, and how its
 * amounts pass between record and fields. Load formats the record's numbers as Danish texts, Save
 * parses them back, and TakeChoices afterwards sets the amounts for a calculation. Save and
 * TakeChoices write some of the same record fields, so their order decides what the record holds.
 */
#include "data/CMedarbejderData.h"
#include "employees/CFritvalgRegler.h"

#include <gtest/gtest.h>

namespace
{

TEST(CFritvalgRegler, ConsequenceTextFollowsTheChosenSetting)
{
    struct Case
    {
        bool egne, beregn, generelt, beregnes;
    };
    // With own settings on, the own box decides alone; otherwise the general setting does. In the
    // last case the general setting is on, but the own box says no.
    const Case cases[] = {
        {false, true, false, false}, // general setting off: the own box does not count
        {false, false, true, true},
        {true, true, false, true},
        {true, false, true, false},
    };
    for (const Case& c : cases)
    {
        // The three flags are printed as digits, so a failure in the first case is marked 010.
        SCOPED_TRACE(testing::Message() << c.egne << c.beregn << c.generelt);
        EXPECT_EQ(CFritvalgRegler::KonsekvensTekst(c.egne, c.beregn, c.generelt),
                  c.beregnes ? "Der beregnes pension af optjening på fritvalgslønkonto"
                             : "Der beregnes IKKE pension af optjening på fritvalgslønkonto");
    }
}

TEST(CFritvalgRegler, SaveTakesAtpHoursAndChoicesCountNegativesAsZero)
{
    CMedarbejderData r;
    r.fritvalg_pct = 4.5;
    r.fv_til_dato = 1234.5;
    r.fv_beskat_til_dato = 10.0;
    r.atp_aud_timer = 148.5;
    CFritvalgRegler regler;
    FritvalgFelter f = regler.Load(r, true, false);
    EXPECT_EQ(f.pct, "4,50");
    EXPECT_EQ(f.saldo, "1.234,50");
    EXPECT_EQ(f.beskatSaldo, "10,00");

    // The typed 20 hours must lose to the record's 148.5 ATP hours while atpTimer is on.
    f.timer = "20,00";
    f.atpTimer = true;
    f.tilBeskat = "-5,00";
    f.tilOpsparing = "100,00";
    f.beskatTilUdbetaling = "-1,00";
    f.egneSettings = true;
    f.beregnPens = true;
    regler.Save(f, r);
    EXPECT_DOUBLE_EQ(r.fritvalg_timer, 148.5);
    EXPECT_TRUE(r.fritvalg_pens_egne_settings);
    EXPECT_TRUE(r.fritvalg_beregn_pens);
    // Save stores what the fields show; the calculation record gets no negative amounts.
    EXPECT_DOUBLE_EQ(r.fv_ubeskat_til_beskat, -5.0);
    regler.TakeChoices(f, r);
    EXPECT_DOUBLE_EQ(r.fv_ubeskat_til_beskat, 0.0);
    EXPECT_DOUBLE_EQ(r.fv_til_beskat, 100.0);
    EXPECT_DOUBLE_EQ(r.fv_beskat_til_udbetaling, 0.0);

    // With the choice off, the typed hours count again, although the Save before stored 148.5.
    f.atpTimer = false;
    regler.Save(f, r);
    EXPECT_DOUBLE_EQ(r.fritvalg_timer, 20.0);
}

} // namespace
