/*
 * Checks the report tables directly, without CLetRegler: how an older Letloendata layout and
 * missing values are read, and when Save adds, changes or refuses a row. The upgrade tests build
 * an old table by hand, insert rows and only then make a CLetloendataTabel, so the rows are older
 * than the columns it brings. The other tests start from CreateTable.
 */
#include "data/MedarbejdereTestSupport.h"

#include "data/CMedarbejderTabeller.h"
#include "taxreport/CLetloenTabeller.h"

#include "platform/db/CDaoTableDef.h"

#include <gtest/gtest.h>

using platform::CDateTime;
namespace db = platform::db;

namespace
{
class LetloenTabellerTest : public testsupport::DatabaseTest
{
protected:
    // Returns void because the ASSERT macros need that; a failure ends only Exec and not the
    // calling test. The SQL runs through a table class that is merely given the name, so
    // CLetloendataTabel has no part in the insert.
    void Exec(const std::string& sql, const db::Params& params = {})
    {
        CNavngivetTabel tabel(&m_db, "Letloendata");
        ASSERT_EQ(tabel.ExecuteSql(sql, params), 1) << sql;
    }
    // A layout without bSlut, brugdato, bLet and indberetHovedIdent, and with refid as a two-byte
    // number. A test can append bSlut to get a later layout.
    static std::vector<CTabelUpgrade::Field> OldFields()
    {
        return {{"id", db::dbLong, 4, db::dbFixedField | db::dbAutoIncrField},
                {"hovedident", db::dbText, 16, db::dbVariableField},
                {"type", db::dbInteger, 2, db::dbFixedField},
                {"refid", db::dbInteger, 2, db::dbFixedField},
                {"opretdato", db::dbDate, 8, db::dbFixedField},
                {"datosend", db::dbDate, 8, db::dbFixedField},
                {"start", db::dbDate, 8, db::dbFixedField},
                {"slut", db::dbDate, 8, db::dbFixedField},
                {"filnavn", db::dbText, 255, db::dbVariableField},
                {"a_indkomst", db::dbDouble, 8, db::dbFixedField},
                {"a_skat", db::dbDouble, 8, db::dbFixedField},
                {"ambi", db::dbDouble, 8, db::dbFixedField},
                {"mp", db::dbDouble, 8, db::dbFixedField},
                {"atp", db::dbDouble, 8, db::dbFixedField},
                {"feriep", db::dbDouble, 8, db::dbFixedField},
                {"feriedage", db::dbDouble, 8, db::dbFixedField},
                {"lonindhold", db::dbDouble, 8, db::dbFixedField}};
    }
};
} // namespace

TEST_F(LetloenTabellerTest, OldRegisterGetsByEndDateAndLetLoen)
{
    testsupport::CreateFixtureTable(m_db, "Letloendata", OldFields());
    Exec("insert into Letloendata (hovedident, type, refid) values (?, 0, 0)", {"240101120000"});

    CLetloendataTabel tabel(&m_db);
    const auto rows = tabel.ReadMode(true);
    // ReadMode(true) lists LetLøn reports, so finding the row at all depends on the upgrade having
    // set bLet.
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_TRUE(rows[0].bSlut);
    EXPECT_EQ(rows[0].brugdato, 1);
    EXPECT_TRUE(rows[0].bLet);
    EXPECT_EQ(rows[0].indberetHovedIdent, "");
}

TEST_F(LetloenTabellerTest, RegisterWithBSlutGetsTheDateBasisPerRow)
{
    auto fields = OldFields();
    fields.push_back({"bSlut", db::dbBoolean, 1, db::dbFixedField});
    testsupport::CreateFixtureTable(m_db, "Letloendata", fields);
    Exec("insert into Letloendata (hovedident, bSlut) values (?, -1)", {"a"});
    Exec("insert into Letloendata (hovedident, bSlut) values (?, 0)", {"b"});

    CLetloendataTabel tabel(&m_db);
    const auto rows = tabel.ReadMode(true);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].hovedident, "a");
    // The basis follows each row's own bSlut: -1 reads as true and gives 1, while 0 gives 2.
    EXPECT_EQ(rows[0].brugdato, 1);
    EXPECT_EQ(rows[1].hovedident, "b");
    EXPECT_EQ(rows[1].brugdato, 2);
    EXPECT_FALSE(rows[1].bSlut);
}

TEST_F(LetloenTabellerTest, SavesEditOnlyExistingRows)
{
    CLetloendataTabel tabel(&m_db);
    ASSERT_EQ(tabel.CreateTable(), 1);
    CLetloendataData row;
    row.hovedident = "261214101500";
    row.bLet = false;
    row.refid = 40000; // beyond a 16-bit column
    row.start = CDateTime(2026, 11, 1);
    ASSERT_TRUE(tabel.Save(row, true));
    const auto rows = tabel.ReadMode(false);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].refid, 40000);

    CLetloendataData missing = rows[0];
    // Seven above the only id in the table, so no row matches; the edit must return false and not
    // add one.
    missing.id = rows[0].id + 7;
    missing.hovedident = "x";
    EXPECT_FALSE(tabel.Save(missing, false));
    EXPECT_EQ(testsupport::CountRows(m_db, "Letloendata"), 1);

    CLetloenSEdataTabel se(&m_db);
    ASSERT_EQ(se.CreateTable(), 1);
    EXPECT_FALSE(se.Save({rows[0].id, "12345678", "x"}, false));
    EXPECT_EQ(testsupport::CountRows(m_db, "LetloenSEdata"), 0);
    ASSERT_TRUE(se.Save({rows[0].id, "12345678", ""}, true));
    // The row is found by report and SE number, so the same pair with a new ident changes it.
    ASSERT_TRUE(se.Save({rows[0].id, "12345678", "ident"}, false));
    EXPECT_EQ(se.ReadReport(rows[0].id).at(0).ident, "ident");

    CLetloenCPRdataTabel cpr(&m_db);
    ASSERT_EQ(cpr.CreateTable(), 1);
    CLetloenCPRdataData request;
    request.refid = rows[0].id;
    request.senr = "12345678";
    request.cpr = "0101801235";
    request.skattekort = 1;
    // Unlike the two tables above, this one adds the row even when Save is not told that it is
    // new.
    ASSERT_TRUE(cpr.Save(request, false)); // a new request is added
    EXPECT_FALSE(cpr.IsReleased(rows[0].id, "12345678"));
    // kAlle in place of a CPR number, with skattekort -1, marks the whole company as released. It
    // counts for its own report only, as the check with id + 1 shows.
    request.cpr = CLetloenCPRdataData::kAlle;
    request.skattekort = -1;
    ASSERT_TRUE(cpr.Save(request, true));
    EXPECT_TRUE(cpr.IsReleased(rows[0].id, "12345678"));
    EXPECT_FALSE(cpr.IsReleased(rows[0].id + 1, "12345678"));
}

TEST_F(LetloenTabellerTest, RowWithoutModeReadsAsLetLoen)
{
    CLetloendataTabel tabel(&m_db);
    ASSERT_EQ(tabel.CreateTable(), 1);
    // The first row in an empty table gets id 1 and the next id 2, which the ReadById calls rely
    // on. A null in bLet reads as true, but a stored 0 stays false.
    Exec("insert into Letloendata (hovedident, type, bSlut, bLet) values (?, 2, -1, null)",
         {"a"});
    Exec("insert into Letloendata (hovedident, type, bSlut, bLet) values (?, 2, 0, 0)", {"b"});
    CLetloendataData row;
    ASSERT_TRUE(tabel.ReadById(1, row));
    EXPECT_EQ(row.hovedident, "a");
    EXPECT_TRUE(row.bLet);
    EXPECT_TRUE(row.bSlut);
    ASSERT_TRUE(tabel.ReadById(2, row));
    EXPECT_FALSE(row.bLet);
    EXPECT_FALSE(row.bSlut);
}
