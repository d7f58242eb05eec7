/*
 * Checks which months CStoreBededagBeregner adds up as the base for the store bededag supplement,
 * and the pay line it makes from that base. AddPeriod stores closed months with a known pay, and a
 * separate current record tells the calculator which period is being paid. ComputeBase picks the
 * months itself, while InsertLine and SumBase are given a range of years and months.
 */
#include "common/DbTest.h"

#include "data/CMedarbejderData.h"
#include "data/CMedarbejdereExtraData.h"
#include "data/CMedarbejdereTabel.h"
#include "employees/CStoreBededagBeregner.h"
#include "employees/CTillaegFradragTabel.h"

namespace
{

using platform::CDateTime;

class StoreBededagTest : public testsupport::DbTest
{
protected:
    /// A closed monthly period of the employee ending on the last day of the month.
    void AddPeriod(int year, int month, double fastLon)
    {
        CMedarbejderData r = Employee();
        r.nyeste = false;
        r.startdato = CDateTime(year, month, 1);
        // December is handled apart because month + 1 would be 13. Other months end one day before
        // the next begins, for example 1 March 2024 minus a day gives 29 February.
        r.slutdato = month == 12 ? CDateTime(year, 12, 31)
                                 : CDateTime(year, month + 1, 1) - platform::CDateTimeSpan(1);
        r.fast_lon = fastLon;
        CMedarbejdereTabel tabel(&m_db);
        ASSERT_TRUE(tabel.Save(r, true));
    }

    CMedarbejderData Employee() const
    {
        CMedarbejderData r;
        r.se_nr = "12345678";
        r.cpr_nr = "0101801235";
        r.afloen_form = 0;
        return r;
    }

    std::vector<CTillaegFradragData> Lines(const CMedarbejderData& r)
    {
        std::vector<CTillaegFradragData> lines;
        // EXPECT is used because a fatal ASSERT cannot stand in a function that returns a value.
        EXPECT_TRUE(CTillaegFradragTabel(&m_db).ReadPeriod(r.cpr_nr, r.se_nr, r.slutdato, lines));
        return lines;
    }
};

TEST_F(StoreBededagTest, ComputeBaseTakesTheMonthsThePayoutCovers)
{
    // One period a month from January 2024 to August 2025, its pay the month number.
    for (int year : {2024, 2025})
        for (int month = 1; month <= (year == 2024 ? 12 : 8); ++month)
            AddPeriod(year, month, (year - 2024) * 100 + month);
    struct Case
    {
        CDateTime slutdato;
        int choice;
        int afloenForm;
        double base;
    };
    // Pay in 2025 is 100 plus the month, so a sum reveals its months. May 2024 covers January to
    // April, 10. May 2025 covers September to April, 42 + 410 = 452. August 2025 covers June and
    // July, 213. The last two rows give 0 because of the choice and the pay form, since their date
    // alone would give 452.
    const Case cases[] = {
        {CDateTime(2024, 5, 31), 2, 0, 1 + 2 + 3 + 4},
        {CDateTime(2025, 5, 31), 2, 0, 9 + 10 + 11 + 12 + 101 + 102 + 103 + 104},
        {CDateTime(2025, 8, 31), 2, 0, 106 + 107},
        {CDateTime(2025, 6, 30), 2, 0, 0},
        {CDateTime(2023, 5, 31), 2, 0, 0},
        {CDateTime(2025, 5, 31), 1, 0, 0},
        {CDateTime(2025, 5, 31), 2, 1, 0},
    };
    CStoreBededagBeregner beregner(&m_db);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.slutdato.Format("%d-%m-%Y"));
        CMedarbejderData r = Employee();
        r.slutdato = c.slutdato;
        r.afloen_form = c.afloenForm;
        CMedarbejdereExtraData extra;
        extra.storeBededag = c.choice;
        // Starts at 77.0 so that a base of 0 has to be written, not just left alone.
        extra.stBedGrundlag = 77.0;
        beregner.ComputeBase(r, extra);
        EXPECT_DOUBLE_EQ(extra.stBedGrundlag, c.base);
    }
}

TEST_F(StoreBededagTest, InsertLineAddsTheSupplementOfTheRange)
{
    AddPeriod(2024, 9, 20000.0);
    CMedarbejderData current = Employee();
    current.startdato = CDateTime(2024, 10, 1);
    current.slutdato = CDateTime(2024, 10, 31);
    CStoreBededagBeregner beregner(&m_db);
    // The base comes from September but the line belongs to the current period, October: 0.45% of
    // 20000 is 90.
    ASSERT_TRUE(beregner.InsertLine(current, 2024, 9, 2024, 9));
    const auto lines = Lines(current);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].text, "Store bededag kompensation (0,45%)");
    EXPECT_DOUBLE_EQ(lines[0].total, 90.0);
    EXPECT_EQ(lines[0].kode, 1);
    EXPECT_TRUE(lines[0].bKunTotal);
    EXPECT_TRUE(lines[0].bAmbi);
    EXPECT_FALSE(lines[0].bPens || lines[0].bFerie || lines[0].bSH || lines[0].bFast ||
                 lines[0].bSygedagp || lines[0].bATP || lines[0].bFritvalg ||
                 lines[0].bFerieberettiget);

    // A fixed addition before tax counts in the base: 30.000 + 1.000 gives 139,50.
    AddPeriod(2024, 11, 30000.0);
    CTillaegFradragData fast;
    fast.InitTillaeg("12345678", "0101801235", CDateTime(2024, 11, 1), CDateTime(2024, 11, 30),
                     false, false, false, false, false);
    fast.bFast = true;
    fast.total = 1000.0;
    ASSERT_TRUE(CTillaegFradragTabel(&m_db).WriteRow(fast, true));
    // The range decides what is summed, not the October period of the record passed in.
    EXPECT_DOUBLE_EQ(beregner.SumBase(current, 2024, 11, 2024, 11), 31000.0);
    EXPECT_DOUBLE_EQ(CStoreBededagBeregner::Linje(current, 31000.0).total, 139.5);

    // An hourly-paid employee gets no line.
    current.afloen_form = 1;
    // Doing nothing still counts as success, and the one line left is the one inserted earlier.
    ASSERT_TRUE(beregner.InsertLine(current, 2024, 9, 2024, 9));
    EXPECT_EQ(Lines(current).size(), 1u);
}

} // namespace
