/*
 * Checks the choice of daily rates by date, and how benefit and SH fields pass between a
 * CMedarbejderData record and its DiverseFelter. Load makes the fields from the record, Save
 * writes them back, and TakeShChoices sets the amounts for a calculation. The second test carries
 * one record and one set of fields through all its steps, so each step builds on the one before.
 */
#include "data/CMedarbejderData.h"
#include "employees/CDiverseRegler.h"

#include <gtest/gtest.h>

namespace
{

using platform::CDateTime;

TEST(CDiverseRegler, DailyRatesByDispositionYear)
{
    // A half day is half the daily rate rounded up: 881 / 2 = 440.5 gives 441. An empty date gets
    // the same rates as 2026.
    const std::pair<CDateTime, const char*> cases[] = {
        {CDateTime(2019, 6, 1), "Pr. dag: 881   Halvdag: 441"},
        {CDateTime(2021, 3, 1), "Pr. dag: 892   Halvdag: 446"},
        {CDateTime(2023, 3, 1), "Pr. dag: 911   Halvdag: 456"},
        {CDateTime(2024, 3, 1), "Pr. dag: 940   Halvdag: 470"},
        {CDateTime(2026, 3, 1), "Pr. dag: 973   Halvdag: 487"},
        {CDateTime(), "Pr. dag: 973   Halvdag: 487"},
    };
    for (const auto& [dato, tekst] : cases)
    {
        SCOPED_TRACE(tekst);
        EXPECT_EQ(CDiverseRegler::SatsTekst(dato), tekst);
    }
    CDiverseRegler regler;
    // Three days at 973 give 2.919,00. An empty or zero amount is replaced by the proposal, a
    // typed amount stays, and 0 days give none.
    EXPECT_EQ(regler.DagpengeForslag(3, "", CDateTime(2025, 5, 1)), "2.919,00");
    EXPECT_EQ(regler.DagpengeForslag(3, "0,00", CDateTime(2025, 5, 1)), "2.919,00");
    EXPECT_EQ(regler.DagpengeForslag(3, "100,00", CDateTime(2025, 5, 1)), "100,00");
    EXPECT_EQ(regler.DagpengeForslag(0, "", CDateTime(2025, 5, 1)), "");
}

TEST(CDiverseRegler, BothBenefitRowsOnOneCodeStoreOnlyTheFirst)
{
    CMedarbejderData r;
    // No row picks field 50, so Save must clear this old amount.
    r.felt50 = 99.0;
    CDiverseRegler regler;
    DiverseFelter f = regler.Load(r, true);
    f.goder[0] = {2, "Sommerhus", "1.000,00"};
    // Both rows point at field 51, which holds one amount: the first row's is stored, and the
    // second keeps only its text.
    f.goder[1] = {2, "Også sommerhus", "2.000,00"};
    regler.Save(f, r);
    EXPECT_EQ(r.gode1felt, 51);
    EXPECT_DOUBLE_EQ(r.felt51, 1000.0);
    EXPECT_EQ(r.gode2felt, 0);
    EXPECT_EQ(r.gode2text, "Også sommerhus");
    EXPECT_DOUBLE_EQ(r.felt50, 0.0);

    f.goder[1] = {5, "Andet", "12,50"};
    regler.Save(f, r);
    EXPECT_EQ(r.gode2felt, 55);
    EXPECT_DOUBLE_EQ(r.felt55, 12.5);
    const DiverseFelter back = regler.Load(r, true);
    EXPECT_EQ(back.goder[1].index, 5);
    EXPECT_EQ(back.goder[1].beloeb, "12,50");

    // A negative SH amount counts as 0 in the calculation record.
    f.shTilBeskat = "-5,00";
    regler.TakeShChoices(f, r);
    EXPECT_DOUBLE_EQ(r.sh_ubeskat_til_beskat, 0.0);
}

} // namespace
