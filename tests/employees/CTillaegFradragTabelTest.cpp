/*
 * Checks the storage of CTillaegFradragData lines by person, company and period end date. Lines
 * are written through CTillaegFradragTabel and read back by period or by id, while some rows are
 * inserted with plain SQL to get states that WriteRow would not produce. Open periods are the
 * special case: they are stored with a 1950 date but appear as zero dates to callers. The
 * remaining tests cover the three ways of comparing lines and the upgrade of an old table, which
 * happens when the table object is constructed.
 */
#include "data/MedarbejdereTestSupport.h"
#include "platform/db/Aendring.h"

#include "employees/CTillaegFradragTabel.h"

#include "platform/db/CDaoTableDef.h"

#include <gtest/gtest.h>

using platform::CDateTime;
using testsupport::kCpr;
using testsupport::kSeA;
namespace db = platform::db;

namespace
{
class TillaegFradragTabelTest : public testsupport::DatabaseTest
{
protected:
    // The total is set by hand to agree with antal times sats (2 x 100 = 200). Tests change single
    // fields afterwards, so two calls with the same arguments give lines that differ in nothing.
    static CTillaegFradragData Line(int kode, const std::string& text, const CDateTime& start,
                                    const CDateTime& slut)
    {
        CTillaegFradragData line;
        line.InitForPeriod(kSeA, kCpr, start, slut, false, true, true, false, false);
        line.kode = kode;
        line.text = text;
        line.antal = 2.0;
        line.sats = 100.0;
        line.total = 200.0;
        return line;
    }

    // Looks at the stored dates directly in SQL, because reading through the table class turns
    // 1950 into zero and would hide what was written.
    long RowsWithOpenPeriodDates()
    {
        return testsupport::CountRows(m_db, "Tillaeg_fradrag",
                                      "startdato = #01-01-1950# and slutdato = #01-01-1950#");
    }
};
} // namespace

TEST_F(TillaegFradragTabelTest, OpenPeriodDatesAreStoredAs1950AndReadBackAsZero)
{
    const CDateTime zero(0.0);
    const CDateTime end(2024, 1, 31);
    struct Case
    {
        const char* text;
        CDateTime start;
        CDateTime slut;
    };
    // One zero date is enough to make the whole period open: "start zero" has the end date 31
    // January 2024, yet both of its dates are stored as 01-01-1950.
    const Case cases[] = {{"both zero", zero, zero},
                          {"start zero", zero, end},
                          {"end zero", CDateTime(2024, 1, 1), zero}};
    CTillaegFradragTabel tabel(&m_db);
    for (const Case& c : cases)
        ASSERT_TRUE(tabel.WriteRow(Line(1, c.text, c.start, c.slut), true));
    EXPECT_EQ(RowsWithOpenPeriodDates(), 3);

    std::vector<CTillaegFradragData> lines;
    // Asking for the zero date finds the rows stored under 1950, so callers need not know the
    // stored value.
    ASSERT_TRUE(tabel.ReadPeriod(kCpr, kSeA, zero, lines));
    ASSERT_EQ(lines.size(), 3u);
    for (const CTillaegFradragData& line : lines)
    {
        EXPECT_EQ(line.startdato.GetOleDate(), 0.0);
        EXPECT_EQ(line.slutdato.GetOleDate(), 0.0);
        // A zero date is still a valid date; code that tests IsValid does not see an open period
        // as a missing date.
        EXPECT_TRUE(line.startdato.IsValid());
    }

    // a stored start date of 1950 alone makes both dates zero
    {
        // Plain SQL is needed here, as WriteRow would have stored 1950 in both date columns. The
        // row keeps its real end date, so it is found under 31 January, but its slutdato is read
        // back as zero.
        const platform::db::CAendring opsaetning("opsætning", platform::db::kUdenSkaerm);
        m_db.GetDatabase().Execute("insert into Tillaeg_fradrag (kode, cpr_nr, se_nr, startdato, "
                                   "slutdato, text) values (1, ?, ?, #01-01-1950#, ?, ?)",
                                   {kCpr, kSeA, end, "odd"});
    }
    lines.clear();
    ASSERT_TRUE(tabel.ReadPeriod(kCpr, kSeA, end, lines));
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].slutdato.GetOleDate(), 0.0);
}

TEST_F(TillaegFradragTabelTest, PeriodIsReadInKodeAndIdOrderAndRoundTrips)
{
    const CDateTime start(2024, 1, 1);
    const CDateTime end(2024, 1, 31);
    CTillaegFradragTabel tabel(&m_db);
    // Written first but with the highest kode, so it gets the lowest id and must still come last
    // in the list. That separates sorting by kode from sorting by id.
    CTillaegFradragData written = Line(3, "Æblegave", start, end);
    written.bFast = true;
    written.bFerieberettiget = true;
    ASSERT_TRUE(tabel.WriteRow(written, true));
    ASSERT_TRUE(tabel.WriteRow(Line(1, "Overtid", start, end), true));
    ASSERT_TRUE(tabel.WriteRow(Line(1, "Tillæg", start, end), true));
    // Has the same start date as the others but ends on 29 February. It must stay out of the
    // January list, which shows that the end date picks the period.
    const int anden = tabel.InsertRow(Line(1, "Anden periode", start, CDateTime(2024, 2, 29)));

    std::vector<CTillaegFradragData> lines;
    ASSERT_TRUE(tabel.ReadPeriod(kCpr, kSeA, end, lines));
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0].text, "Overtid");
    EXPECT_EQ(lines[1].text, "Tillæg");
    EXPECT_LT(lines[0].id, lines[1].id);
    // The id is given by the table, so it is copied from the row read before the two lines are
    // compared in full.
    written.id = lines[2].id;
    EXPECT_TRUE(lines[2].IsEqual(written));
    EXPECT_EQ(anden, 4);

    CTillaegFradragData byId;
    ASSERT_TRUE(tabel.ReadById(lines[2].id, byId));
    EXPECT_TRUE(byId.IsEqual(written));
    EXPECT_FALSE(tabel.ReadById(999, byId));
}

TEST_F(TillaegFradragTabelTest, WriteRowWithoutInsertEditsOnlyAnExistingId)
{
    CTillaegFradragTabel tabel(&m_db);
    CTillaegFradragData line = Line(2, "Kantine", CDateTime(0.0), CDateTime(0.0));
    // The id returned by the insert is what makes the later edit hit this row.
    line.id = tabel.InsertRow(line);
    ASSERT_GT(line.id, 0);
    line.total = -50.0;
    EXPECT_TRUE(tabel.WriteRow(line, false));
    CTillaegFradragData read;
    ASSERT_TRUE(tabel.ReadById(line.id, read));
    EXPECT_EQ(read.total, -50.0);

    // No row has this id, so the edit must fail. The count of 1 afterwards shows that the line was
    // not added instead.
    line.id = 4711;
    EXPECT_FALSE(tabel.WriteRow(line, false));
    EXPECT_EQ(testsupport::CountRows(m_db, "Tillaeg_fradrag"), 1);
}

TEST_F(TillaegFradragTabelTest, ComparisonsLeaveOutWhatTheyShould)
{
    const CTillaegFradragData a = Line(1, "Tillæg", CDateTime(2024, 1, 1), CDateTime(2024, 1, 31));
    CTillaegFradragData b = a;
    // Equals and SameContent both overlook these three differences, while IsEqual does not. Choose
    // between them by whether the row's identity matters or only what the line says.
    b.bFast = true;
    b.id = 17;
    b.cpr_nr = "0202021234";
    EXPECT_TRUE(a.Equals(b));
    EXPECT_FALSE(a.IsEqual(b));
    EXPECT_TRUE(a.SameContent(b));

    struct Case
    {
        int kode;
        // A pointer to member lets each case name the flag to turn over, so one loop covers them
        // all.
        bool CTillaegFradragData::*flag;
        bool same;
    };
    // SameContent weighs a flag by kode: bPens counts for kode 1 but is ignored for kode 3, and
    // for kode 2 bATP is ignored while bFritvalg counts.
    const Case cases[] = {{3, &CTillaegFradragData::bPens, true},
                          {1, &CTillaegFradragData::bPens, false},
                          {2, &CTillaegFradragData::bATP, true},
                          {2, &CTillaegFradragData::bFritvalg, false},
                          {4, &CTillaegFradragData::bFerie, true}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.kode);
        CTillaegFradragData x = a;
        x.kode = c.kode;
        // Copied after kode is set, so x and y differ in the one flag only. Equals must see that
        // difference for each kode here.
        CTillaegFradragData y = x;
        y.*c.flag = !(x.*c.flag);
        EXPECT_EQ(x.SameContent(y), c.same);
        EXPECT_FALSE(x.Equals(y));
    }
}

TEST_F(TillaegFradragTabelTest, OldTableGainsLaterFlagsAndIndexes)
{
    // The old table has 7 + 3 + 5 = 15 fields. The five later flags therefore take positions 15 to
    // 19 and bring the count to 20.
    std::vector<CTabelUpgrade::Field> fields = {
        {"kode", db::dbInteger, 2, db::dbFixedField},
        {"cpr_nr", db::dbText, 10, db::dbVariableField},
        {"se_nr", db::dbText, 8, db::dbVariableField},
        {"startdato", db::dbDate, 8, db::dbFixedField},
        {"slutdato", db::dbDate, 8, db::dbFixedField},
        {"id", db::dbLong, 4, db::dbFixedField | db::dbAutoIncrField},
        {"text", db::dbText, 255, db::dbVariableField}};
    for (const char* name : {"antal", "sats", "total"})
        fields.push_back({name, db::dbDouble, 8, db::dbFixedField});
    for (const char* name : {"bKunTotal", "bFerie", "bSH", "bPens", "bAmbi"})
        fields.push_back({name, db::dbBoolean, 1, db::dbFixedField});
    testsupport::CreateFixtureTable(m_db, "Tillaeg_fradrag", fields);
    {
        const platform::db::CAendring opsaetning("opsætning", platform::db::kUdenSkaerm);
        // bPens is stored as -1, the true value of a yes/no column. It must survive the upgrade,
        // while the added flags checked below read as false for this older row.
        m_db.GetDatabase().Execute(
            "insert into Tillaeg_fradrag (kode, cpr_nr, se_nr, startdato, slutdato, text, "
            "bPens) values (1, ?, ?, ?, ?, ?, -1)",
            {kCpr, kSeA, CDateTime(2024, 1, 1), CDateTime(2024, 1, 31), "x"});
    }

    CTillaegFradragTabel tabel(&m_db);
    {
        db::CDaoTableDef def(&m_db.GetDatabase());
        def.Open("Tillaeg_fradrag");
        ASSERT_EQ(def.GetFieldCount(), 20);
        const char* later[] = {"bFast", "bSygedagp", "bATP", "bFritvalg", "bFerieberettiget"};
        for (int i = 0; i < 5; ++i)
            EXPECT_EQ(def.GetFieldInfo(15 + i).name, later[i]);
        for (const char* index : {"cpr_nr", "se_nr"})
            EXPECT_EQ(def.GetIndexInfo(index).fields.at(0).name, index);
        // A period's lines are found by one index over the three keys.
        const auto periode = def.GetIndexInfo("periode").fields;
        ASSERT_EQ(periode.size(), 3u);
        // The order of the fields is checked as well as their names, since an index over several
        // fields is searched from its first field onwards.
        for (std::size_t i = 0; i < 3; ++i)
            EXPECT_EQ(periode[i].name, (std::vector<std::string>{"cpr_nr", "se_nr", "slutdato"}[i]));
    }
    std::vector<CTillaegFradragData> lines;
    ASSERT_TRUE(tabel.ReadPeriod(kCpr, kSeA, CDateTime(2024, 1, 31), lines));
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_TRUE(lines[0].bPens);
    EXPECT_FALSE(lines[0].bFast || lines[0].bATP || lines[0].bFritvalg ||
                 lines[0].bFerieberettiget);
}
