/*
 * Checks that a cache of employees' lines gives the same runs whether it was filled in one go or
 * has to query on every seek. The fixture stores employee periods and their lines, and each test
 * builds a cache from a select on Medarbejdere that picks the periods. Seek sets the current run,
 * which GetRun, GetFirst and GetLast then describe, so they are read after a Seek. ExpectRuns
 * holds the expectations that both ways of working share.
 */
#include "data/MedarbejdereTestSupport.h"

#include "data/CMedarbejdereTabel.h"
#include "employees/CTFCache.h"
#include "employees/CTillaegFradragTabel.h"

#include <gtest/gtest.h>

using platform::CDateTime;
using testsupport::kSeA;
using testsupport::kSeB;

namespace
{
const std::string kCpr1 = "0101801235";
const std::string kCpr2 = "0202802346";
const std::string kCpr3 = "0303803457";
const CDateTime kJan(2024, 1, 31);
const CDateTime kFeb(2024, 2, 29);
const CDateTime kZero(0.0);

class TFCacheTest : public testsupport::DatabaseTest
{
protected:
    // EXPECT is used in this body because the ASSERT macros return from the function, which C++
    // does not allow them to do in a constructor.
    TFCacheTest()
    {
        CMedarbejdereTabel medarbejdere(&m_db);
        const struct
        {
            const std::string& se;
            const std::string& cpr;
            bool nyeste;
            CDateTime slut;
        } rows[] = {{kSeA, kCpr1, false, kJan}, {kSeA, kCpr1, true, kFeb},
                    {kSeA, kCpr2, true, kZero}, {kSeA, kCpr3, true, kFeb},
                    {kSeB, kCpr1, true, kFeb}};
        for (const auto& r : rows)
            EXPECT_TRUE(
                medarbejdere.Save(testsupport::MakeMedarbejder(r.se, r.cpr, r.nyeste, r.slut), true));

        // cpr1 has lines in both periods (written out of order), cpr2 in the open period,
        // cpr3 none; the other company has a line of cpr1 too.
        AddLine(kSeA, kCpr1, kFeb, 3, "feb c");
        AddLine(kSeA, kCpr1, kJan, 1, "jan a");
        AddLine(kSeA, kCpr1, kFeb, 1, "feb a");
        AddLine(kSeA, kCpr2, kZero, 2, "open");
        AddLine(kSeA, kCpr1, kJan, 4, "jan b");
        AddLine(kSeB, kCpr1, kFeb, 1, "other company");
    }

    void AddLine(const std::string& se, const std::string& cpr, const CDateTime& slut, int kode,
                 const std::string& text)
    {
        CTillaegFradragData line;
        line.InitForPeriod(se, cpr, slut, slut, false, false, false, false, false);
        line.kode = kode;
        line.text = text;
        ASSERT_TRUE(m_tabel.WriteRow(line, true));
    }

    static std::vector<std::string> Texts(const CTFCache& cache)
    {
        std::vector<std::string> texts;
        for (const CTillaegFradragData& line : cache.GetRun())
            texts.push_back(line.text);
        return texts;
    }

    // Within a run the lines come in order, not as written: "feb c" was stored before "feb a" but
    // is expected after it. kode and text agree on that order.
    void ExpectRuns(CTFCache& cache)
    {
        ASSERT_TRUE(cache.Seek(kSeA, kCpr1, kJan));
        EXPECT_EQ(Texts(cache), (std::vector<std::string>{"jan a", "jan b"}));
        ASSERT_TRUE(cache.Seek(kSeA, kCpr1, kFeb));
        EXPECT_EQ(Texts(cache), (std::vector<std::string>{"feb a", "feb c"}));
        ASSERT_TRUE(cache.Seek(kSeA, kCpr2, kZero));
        EXPECT_EQ(Texts(cache), std::vector<std::string>{"open"});
        EXPECT_EQ(cache.GetAt(cache.GetFirst()).slutdato.GetOleDate(), 0.0);
        // A seek that finds no lines must also drop the run of kCpr2 found just before, so both
        // ends read -1.
        EXPECT_FALSE(cache.Seek(kSeA, kCpr3, kFeb));
        EXPECT_EQ(cache.GetFirst(), -1);
        EXPECT_EQ(cache.GetLast(), -1);
    }

    CTillaegFradragTabel m_tabel{&m_db};
};
} // namespace

TEST_F(TFCacheTest, LoadedCacheFindsEachPeriodsRun)
{
    CTFCache cache(&m_db, "select * from Medarbejdere where se_nr = ?", {kSeA}, false);
    EXPECT_TRUE(cache.IsLoaded());
    // Six lines are stored; the one of kSeB falls outside the select, which leaves 5.
    EXPECT_EQ(cache.GetSize(), 5);
    ExpectRuns(cache);
}

TEST_F(TFCacheTest, OnlyNewestLeavesOutClosedPeriods)
{
    // With the last argument true, kCpr1 loses January, whose row has nyeste false, and keeps
    // February.
    CTFCache cache(&m_db, "select * from Medarbejdere where se_nr = ?", {kSeA}, true);
    EXPECT_FALSE(cache.Seek(kSeA, kCpr1, kJan));
    EXPECT_TRUE(cache.Seek(kSeA, kCpr1, kFeb));
    EXPECT_TRUE(cache.Seek(kSeA, kCpr2, kZero));
}

TEST_F(TFCacheTest, InvalidStatementFallsBackToOneQueryPerSeek)
{
    CTFCache cache(&m_db, "select * from Medarbejdere where no_such_column = ?", {kSeA}, false);
    EXPECT_FALSE(cache.IsLoaded());
    ExpectRuns(cache);
}
