#include "MedarbejdereTestSupport.h"

#include "companies/CVirksomhedsdataTabel.h"
#include "data/CMedarbejdereTabel.h"
#include "data/MedarbejdereColumns.h"
#include "data/MedarbejdereUpgrade.h"
#include "data/TabelRegister.h"
#include "data/CSettings.h"

#include "platform/db/CDaoException.h"
#include "platform/db/CDaoTableDef.h"
#include "platform/db/Aendring.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

using testsupport::CountRows;
using testsupport::CreateFixtureTable;
namespace db = platform::db;

using testsupport::kCpr;
using testsupport::kSeA;
using testsupport::kSeB;

namespace
{

// The columns of "Medarbejdere" as the first table version had them, less any named.
std::vector<CTabelUpgrade::Field> FirstVersionColumns(const std::vector<std::string>& extra = {})
{
    std::vector<CTabelUpgrade::Field> fields;
    for (std::size_t i = 0; i < medarbejdere::kColumns.size(); ++i)
    {
        const auto& column = medarbejdere::kColumns[i];
        bool wanted = i < medarbejdere::kFirstLaterColumn;
        for (const std::string& name : extra)
            wanted |= name == column.field.name;
        if (wanted)
            fields.push_back(column.field);
    }
    return fields;
}

class MedarbejdereUpgradeTest : public testsupport::DatabaseTest
{
protected:
    // An old table with rows in two companies, one of them with holiday cards, and
    // addition/deduction lines of both codes.
    void BuildOldDatabase(const std::vector<std::string>& extra = {},
                          bool tillaegHasAllFlags = true)
    {
        const platform::db::CAendring aendringsnavn("MedarbejdereUpgradeTest::BuildOldDatabase", platform::db::kUdenSkaerm);
        CreateFixtureTable(m_db, "Medarbejdere", FirstVersionColumns(extra));
        for (const auto& [se, cpr, nyeste] :
             {std::tuple{kSeA, "0101801111", true}, std::tuple{kSeA, "0101801111", false},
              std::tuple{kSeB, "0101802222", true}})
            m_db.GetDatabase().Execute(
                "insert into Medarbejdere (se_nr, cpr_nr, nyeste) values (?, ?, ?)",
                {se, cpr, nyeste});

        CVirksomhedsdataTabel firmaer(&m_db);
        EXPECT_EQ(firmaer.CreateTable(), 1);
        for (const auto& [se, feriekort] : {std::pair{kSeA, true}, std::pair{kSeB, false}})
        {
            CFirmaData firma;
            firma.se_nr = se;
            firma.navn = "Firma " + se;
            firma.feriekort = feriekort;
            EXPECT_EQ(firmaer.Write(firma, true), 1);
        }

        std::vector<CTabelUpgrade::Field> tillaeg = testsupport::TextFields({"cpr_nr", "se_nr"});
        tillaeg.push_back({"kode", db::dbInteger, 2, db::dbFixedField});
        for (const char* flag : {"bFerie", "bSH", "bPens", "bAmbi"})
            if (tillaegHasAllFlags || std::string(flag) != "bAmbi")
                tillaeg.push_back({flag, db::dbBoolean, 1, db::dbFixedField});
        CreateFixtureTable(m_db, "Tillaeg_fradrag", tillaeg);
        const std::string insert = tillaegHasAllFlags
                                       ? "insert into Tillaeg_fradrag (kode, bFerie, bSH, bPens, "
                                         "bAmbi) values (?, -1, -1, -1, -1)"
                                       : "insert into Tillaeg_fradrag (kode, bFerie, bSH, bPens) "
                                         "values (?, -1, -1, -1)";
        for (int kode : {1, 2, 2})
            m_db.GetDatabase().Execute(insert, {kode});
    }

    std::vector<std::string> ColumnNames()
    {
        db::CDaoTableDef def(&m_db.GetDatabase());
        def.Open("Medarbejdere");
        std::vector<std::string> names;
        for (int i = 0; i < def.GetFieldCount(); ++i)
            names.push_back(def.GetFieldInfo(i).name);
        return names;
    }

    // Changes to rows and to the schema seen by the file since it was opened.
    std::pair<int, int> WriteMarks()
    {
        sqlite3* handle = m_db.GetDatabase().Handle();
        sqlite3_stmt* stmt = nullptr;
        sqlite3_prepare_v2(handle, "PRAGMA schema_version", -1, &stmt, nullptr);
        sqlite3_step(stmt);
        const int schema = sqlite3_column_int(stmt, 0);
        sqlite3_finalize(stmt);
        return {sqlite3_total_changes(handle), schema};
    }
};
} // namespace

TEST_F(MedarbejdereUpgradeTest, GroupsAreTheLaterColumnsInOrder)
{
    std::vector<std::string> names;
    for (const auto& group : medarbejdere::UpgradeGroups())
        names.insert(names.end(), group.columns.begin(), group.columns.end());
    ASSERT_EQ(names.size(), medarbejdere::kColumnCount - medarbejdere::kFirstLaterColumn);
    for (std::size_t i = 0; i < names.size(); ++i)
        EXPECT_EQ(names[i], medarbejdere::kColumns[medarbejdere::kFirstLaterColumn + i].field.name);
}

TEST_F(MedarbejdereUpgradeTest, OldTableIsUpgradedWithItsFixUpsAndOnlyOnce)
{
    // The test writes its old tables and rows straight on the engine, under its own name.
    const platform::db::CAendring test("test", platform::db::kUdenSkaerm);
    BuildOldDatabase();
    {
        CMedarbejdereTabel tabel(&m_db);
    }
    std::vector<std::string> want;
    for (const auto& column : medarbejdere::kColumns)
        want.push_back(column.field.name);
    EXPECT_EQ(ColumnNames(), want);

    EXPECT_EQ(CountRows(m_db, "Medarbejdere", "bset = -1"), 3);
    EXPECT_EQ(CountRows(m_db, "Medarbejdere", "feriekort = -1 and se_nr = ?", {kSeA}), 2);
    EXPECT_EQ(CountRows(m_db, "Medarbejdere", "feriekort = -1"), 2);
    EXPECT_EQ(CountRows(m_db, "Tillaeg_fradrag",
                        "kode = 2 and bFerie = 0 and bSH = 0 and bPens = 0 and bAmbi = 0"),
              2);
    EXPECT_EQ(CountRows(m_db, "Tillaeg_fradrag", "kode = 1 and bFerie = -1 and bAmbi = -1"), 1);

    db::CDaoTableDef def(&m_db.GetDatabase());
    def.Open("Medarbejdere");
    for (const char* index : {"cpr_nr", "se_nr", "nyeste"})
    {
        SCOPED_TRACE(index);
        const auto& info = def.GetIndexInfo(index);
        ASSERT_EQ(info.fields.size(), 1u);
        EXPECT_EQ(info.fields[0].name, index);
    }

    // Up to date now: a second construction writes nothing.
    m_db.GetDatabase().Execute("update Medarbejdere set bset = 0");
    const auto marks = WriteMarks();
    {
        CMedarbejdereTabel tabel(&m_db);
    }
    EXPECT_EQ(WriteMarks(), marks);
    EXPECT_EQ(CountRows(m_db, "Medarbejdere", "bset = -1"), 0);
}

TEST_F(MedarbejdereUpgradeTest, GroupAppendedInPartIsCompletedWithoutItsFixUp)
{
    // The test writes its old tables and rows straight on the engine, under its own name.
    const platform::db::CAendring test("test", platform::db::kUdenSkaerm);
    // The first column of the printed-flag group and of a three-column group are there.
    BuildOldDatabase({"eukm", "bampplusegen", "bset", "b_indk_ejam"});
    m_db.GetDatabase().Execute("update Medarbejdere set bset = 0");
    {
        CMedarbejdereTabel tabel(&m_db);
    }
    const auto names = ColumnNames();
    EXPECT_EQ(names.size(), medarbejdere::kColumnCount);
    EXPECT_NE(std::find(names.begin(), names.end(), "b_indk_ejam_til_dato_sidste_periode"),
              names.end());
    EXPECT_EQ(CountRows(m_db, "Medarbejdere", "bset = -1"), 0);
}

TEST_F(MedarbejdereUpgradeTest, FailedFixUpUndoesTheWholeUpgrade)
{
    // The test writes its old tables and rows straight on the engine, under its own name.
    const platform::db::CAendring test("test", platform::db::kUdenSkaerm);
    BuildOldDatabase({}, false);
    m_messages.Expect("Tabellen Medarbejdere kunne ikke skrives");
    {
        CMedarbejdereTabel tabel(&m_db);
    }
    EXPECT_EQ(ColumnNames().size(), medarbejdere::kFirstLaterColumn);

    // Once the lines have their flag, the next construction does it all.
    db::CDaoTableDef tillaeg(&m_db.GetDatabase());
    tillaeg.Open("Tillaeg_fradrag");
    tillaeg.CreateField({"bAmbi", db::dbBoolean, 1, db::dbFixedField});
    {
        CMedarbejdereTabel tabel(&m_db);
    }
    EXPECT_EQ(ColumnNames().size(), medarbejdere::kColumnCount);
    EXPECT_EQ(CountRows(m_db, "Medarbejdere", "bset = -1"), 3);
    EXPECT_EQ(CountRows(m_db, "Tillaeg_fradrag", "kode = 2 and bFerie = 0"), 2);
}

TEST_F(MedarbejdereUpgradeTest, MissingTableIsLeftForCreation)
{
    {
        CMedarbejdereTabel tabel(&m_db);
        EXPECT_FALSE(tabel.TableExists());
        EXPECT_EQ(tabel.OpenTable(), 1);
        tabel.Close();
    }
    EXPECT_EQ(ColumnNames().size(), medarbejdere::kColumnCount);
    {
        CMedarbejdereTabel tabel(&m_db);
    }
    db::CDaoTableDef def(&m_db.GetDatabase());
    def.Open("Medarbejdere");
    EXPECT_EQ(def.GetIndexCount(), 6);
    EXPECT_TRUE(def.GetIndexInfo("aktuel").unique);
}

TEST_F(MedarbejdereUpgradeTest, LateColumnsThatCannotBeAppendedAreToldOnce)
{
    std::vector<std::string> allButLate;
    for (const auto& group : medarbejdere::UpgradeGroups())
        if (!group.late)
            allButLate.insert(allButLate.end(), group.columns.begin(), group.columns.end());
    BuildOldDatabase(allButLate);

    // The engine refuses every change of a table's columns.
    sqlite3* handle = m_db.GetDatabase().Handle();
    sqlite3_set_authorizer(
        handle,
        [](void*, int action, const char*, const char*, const char*, const char*) {
            return action == SQLITE_ALTER_TABLE ? SQLITE_DENY : SQLITE_OK;
        },
        nullptr);
    m_messages.Expect("Opdatering af tabel i databasen mislykkedes");
    {
        CMedarbejdereTabel tabel(&m_db);
    }
    sqlite3_set_authorizer(handle, nullptr, nullptr);
    EXPECT_EQ(ColumnNames().size(), medarbejdere::kColumnCount - 5);

    // The next construction appends them.
    {
        CMedarbejdereTabel tabel(&m_db);
    }
    EXPECT_EQ(ColumnNames().size(), medarbejdere::kColumnCount);
}

TEST_F(MedarbejdereUpgradeTest, StartUpAddsTheCurrentRowIndexOnlyWhereNoNumberHasTwo)
{
    // The test writes its old tables and rows straight on the engine, under its own name.
    const platform::db::CAendring test("test", platform::db::kUdenSkaerm);
    // An older file whose company A holds two current rows under one number: start-up
    // goes on, keeps both rows and leaves the index out; once one of them is gone, the
    // next start adds it, and from then on the engine refuses a second current row.
    BuildOldDatabase();
    m_db.GetDatabase().Execute("insert into Medarbejdere (se_nr, cpr_nr, nyeste, navn) "
                               "values (?, '0101801111', -1, 'Anden')",
                               {kSeA});
    data::tabelregister::RegistrerTabeller();
    const auto* medarbejdere = data::tabelregister::Find("Medarbejdere");
    ASSERT_NE(medarbejdere, nullptr);
    CSettings settings;
    const auto start = [&] { EXPECT_NE(medarbejdere->opstart(&m_db, settings), nullptr); };
    const auto harIndex = [&] {
        db::CDaoTableDef def(&m_db.GetDatabase());
        def.Open("Medarbejdere");
        for (int i = 0; i < def.GetIndexCount(); ++i)
            if (def.GetIndexInfo(i).name == "aktuel")
                return true;
        return false;
    };
    start();
    EXPECT_FALSE(harIndex());
    EXPECT_EQ(CountRows(m_db, "Medarbejdere", "se_nr = ? and nyeste = -1", {kSeA}), 2);
    EXPECT_EQ(CountRows(m_db, "Medarbejdere"), 4);
    EXPECT_TRUE(m_messages.Shown().empty());

    m_db.GetDatabase().Execute("delete from Medarbejdere where navn = 'Anden'");
    start();
    EXPECT_TRUE(harIndex());
    EXPECT_EQ(CountRows(m_db, "Medarbejdere"), 3);
    // Closed rows and other companies are not held to it.
    for (const auto& [se, nyeste] : {std::pair{kSeA, false}, std::pair{kSeB, true}})
        m_db.GetDatabase().Execute("insert into Medarbejdere (se_nr, cpr_nr, nyeste) values "
                                   "(?, '0101801111', ?)",
                                   {se, nyeste});
    EXPECT_THROW(m_db.GetDatabase().Execute("insert into Medarbejdere (se_nr, cpr_nr, nyeste) "
                                            "values (?, '0101801111', -1)",
                                            {kSeA}),
                 db::CDaoException);
}
