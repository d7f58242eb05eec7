/*
 * Checks how stock lines are stored, found, listed and deleted through CTfStockTabel, working on
 * the fixture's database m_db. Each test makes its own table object and then reads back what it
 * wrote, so a wrong write shows up in a later read. The upgrade test lays down an old table first,
 * because constructing the table object is what brings it up to date. The delete test also makes
 * the SQL fail on purpose, to tie the return value to the message shown.
 */
#include "data/MedarbejdereTestSupport.h"
#include "platform/db/Aendring.h"

#include "employees/CTfStockTabel.h"

#include "platform/db/CDaoTableDef.h"

#include <gtest/gtest.h>

using testsupport::kSeA;
using testsupport::kSeB;
namespace db = platform::db;

namespace
{
// Gives a line with key KM whose total agrees with antal times sats (1.0 x 3.79). The id and kode
// keep their defaults, so a test that needs them sets them itself.
CTfStockData Line(const std::string& se, int persgrp, const std::string& text)
{
    CTfStockData line;
    line.se_nr = se;
    line.persgrp = persgrp;
    line.key = "KM";
    line.text = text;
    line.antal = 1.0;
    line.sats = 3.79;
    line.total = 3.79;
    line.bPens = true;
    line.bFritvalg = true;
    return line;
}
} // namespace

using TfStockTabelTest = testsupport::DatabaseTest;

TEST_F(TfStockTabelTest, KeyIsFoundPerCompanyAndStaffGroup)
{
    CTfStockTabel tabel(&m_db);
    ASSERT_TRUE(tabel.WriteRow(Line(kSeA, -1, "Kørsel"), true));
    ASSERT_TRUE(tabel.WriteRow(Line(kSeA, 3, "Kørsel gruppe 3"), true));
    ASSERT_TRUE(tabel.WriteRow(Line(kSeB, -1, "Anden virksomhed"), true));

    struct Case
    {
        std::string se;
        int persgrp;
        bool found;
        const char* text;
    };
    // Group 2 has no line of its own, and the lookup does not fall back on the company's -1 line.
    // The key is stored as "KM" and sought as "km", so the match must ignore case.
    const Case cases[] = {{kSeA, -1, true, "Kørsel"},
                          {kSeA, 3, true, "Kørsel gruppe 3"},
                          {kSeA, 2, false, ""},
                          {kSeB, -1, true, "Anden virksomhed"}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.persgrp);
        CTfStockData line;
        EXPECT_EQ(tabel.ReadByKey("km", c.persgrp, c.se, line), c.found);
        if (c.found)
        {
            EXPECT_EQ(line.text, c.text);
        }
    }

    CTfStockData read;
    // Ids follow the order of writing, so the line for group 3, written second, has id 2.
    ASSERT_TRUE(tabel.ReadById(2, read));
    CTfStockData expected = Line(kSeA, 3, "Kørsel gruppe 3");
    expected.id = 2;
    EXPECT_TRUE(read.Equals(expected));
    read.kode = 4;
    EXPECT_TRUE(tabel.WriteRow(read, false));
    // With false as second argument WriteRow edits an existing row and never adds one: id 42 is
    // unknown, so it returns false and row 2 keeps kode 4.
    read.id = 42;
    EXPECT_FALSE(tabel.WriteRow(read, false));
    ASSERT_TRUE(tabel.ReadById(2, read));
    EXPECT_EQ(read.kode, 4);
}

TEST_F(TfStockTabelTest, OldTableGainsFreeChoiceFlagReadAsNo)
{
    std::vector<CTabelUpgrade::Field> fields = {
        {"id", db::dbLong, 4, db::dbFixedField | db::dbAutoIncrField},
        {"persgrp", db::dbInteger, 2, db::dbFixedField},
        {"key", db::dbText, 20, db::dbVariableField},
        {"kode", db::dbInteger, 2, db::dbFixedField},
        {"se_nr", db::dbText, 8, db::dbVariableField},
        {"text", db::dbText, 255, db::dbVariableField}};
    for (const char* name : {"antal", "sats", "total"})
        fields.push_back({name, db::dbDouble, 8, db::dbFixedField});
    for (const char* name : {"bKunTotal", "bFerie", "bSH", "bPens", "bAmbi", "bSygedagp", "bATP"})
        fields.push_back({name, db::dbBoolean, 1, db::dbFixedField});
    testsupport::CreateFixtureTable(m_db, "TF_Stock", fields);
    {
        const platform::db::CAendring opsaetning("opsætning", platform::db::kUdenSkaerm);
        m_db.GetDatabase().Execute(
            "insert into TF_Stock (persgrp, [key], kode, se_nr, text) values (-1, ?, 1, ?, ?)",
            {"A", kSeA, "x"});
    }

    // The constructor adds the missing column. The old table has 6 + 3 + 7 = 16 fields, so
    // bFritvalg becomes the 17th, at index 16.
    CTfStockTabel tabel(&m_db);
    {
        db::CDaoTableDef def(&m_db.GetDatabase());
        def.Open("TF_Stock");
        ASSERT_EQ(def.GetFieldCount(), 17);
        EXPECT_EQ(def.GetFieldInfo(16).name, "bFritvalg");
    }
    CTfStockData line;
    // Set to true beforehand, so that the false below must come from the row read and not from a
    // default.
    line.bFritvalg = true;
    ASSERT_TRUE(tabel.ReadByKey("A", -1, kSeA, line));
    EXPECT_FALSE(line.bFritvalg);
}

TEST_F(TfStockTabelTest, ACompanysLinesAreListedByKeyAndGroupAndDeletedOneByOne)
{
    CTfStockTabel tabel(&m_db);
    const struct
    {
        std::string se;
        const char* key;
        int persgrp;
    } rows[] = {{kSeA, "Tur", -1}, {kSeA, "KM", 3}, {kSeB, "KM", -1}, {kSeA, "KM", -1}};
    for (const auto& r : rows)
    {
        CTfStockData line = Line(r.se, r.persgrp, r.key);
        line.key = r.key;
        ASSERT_GT(tabel.Insert(line), 0);
    }
    // Reads the table afresh at each call, so the same lambda shows the state before and after a
    // delete.
    const auto keys = [&] {
        std::vector<std::string> found;
        for (const CTfStockData& line : tabel.ReadForCompany(kSeA))
            found.push_back(line.key + "/" + std::to_string(line.persgrp));
        return found;
    };
    EXPECT_EQ(keys(), (std::vector<std::string>{"KM/-1", "KM/3", "Tur/-1"}));

    // Index 1 is KM/3, since lines are sorted by key and then by group: the KM line for -1 was
    // inserted last but comes first.
    const int id = tabel.ReadForCompany(kSeA)[1].id;
    {
        // The delete fails only while this object lives. The row must then still be there, and the
        // same delete succeeds after the block.
        testsupport::CFejlendeSql fejl(m_db.GetDatabase().Handle(), "delete from TF_Stock");
        m_messages.Expect("Tabellen TF_Stock kunne ikke skrives");
        EXPECT_EQ(tabel.Delete(*tabel.LaesVist(id)), Raekkeudfald::Fejlet);
    }
    EXPECT_EQ(keys().size(), 3u);
    EXPECT_EQ(tabel.Delete(*tabel.LaesVist(id)), Raekkeudfald::Gjort);
    EXPECT_EQ(keys(), (std::vector<std::string>{"KM/-1", "Tur/-1"}));
    EXPECT_EQ(tabel.ReadForCompany(kSeB).size(), 1u);
    EXPECT_TRUE(m_messages.AllShown());
}
