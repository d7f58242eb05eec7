#include "platform/db/Aendring.h"
#include "data/CLoenDatabase.h"
#include "data/CTabel.h"
#include "data/CTabelUpgrade.h"

#include "common/TestSupport.h"
#include "platform/db/CDaoException.h"
#include "platform/db/StepFailure.h"

#include <sqlite3.h>

using namespace platform::db;

namespace
{

/// A small table class as the program's table classes are written.
class CPersonTabel : public CTabel
{
public:
    explicit CPersonTabel(CLoenDatabase* db, std::string name = "Person")
        : CTabel(db), m_name(std::move(name))
    {
    }
    std::string GetTableName() const override { return m_name; }
    int CreateTable() override
    {
        ++m_created;
        return CreateTableWith([](CTabelDefinition& def) {
            def.AddField(0, "id", dbLong, 4, dbFixedField | dbAutoIncrField);
            def.AddField(1, "cpr_nr", dbText, 10, dbVariableField);
            def.AddField(2, "navn", dbText, 30, dbVariableField);
            def.AddField(3, "nyeste", dbBoolean, 1, dbVariableField);
            def.AddField(4, "dato", dbDate, 8, dbFixedField);
            def.AddField(5, "note", dbMemo, 0, dbVariableField);
            def.BeginIndex("PrimaryKey", 1, true, true, false, true, false, false);
            def.AddIndexField("id", false);
            def.CreateIndex();
            def.BeginIndex("alder", 2, false, false, false, true, false, false);
            def.AddIndexField("nyeste", true);
            def.AddIndexField("cpr_nr", false);
            def.CreateIndex();
        });
    }
    bool AddLoen()
    {
        return AddMissingField("loen", dbDouble, 8, dbFixedField);
    }
    bool AddKode() { return AddMissingField("kode", dbText, 4, dbVariableField); }
    int m_created = 0;

private:
    std::string m_name;
};

class CTabelTest : public testsupport::ProgramFolderTest
{
protected:
    void SetUp() override
    {
        m_path = m_folder.File("loendb.mdb").string();
        m_db.Create(m_path);
    }
    std::string m_path;
    CLoenDatabase m_db;
};

TEST_F(CTabelTest, BuiltTableReopensWithSameColumnsAndIndexes)
{
    {
        CPersonTabel tabel(&m_db);
        EXPECT_FALSE(tabel.TableExists());
        ASSERT_EQ(tabel.CreateTable(), 1);
    }
    m_db.CloseAll();
    m_db.Open(m_path, false, "");
    CPersonTabel tabel(&m_db);
    EXPECT_TRUE(tabel.TableExists());
    ASSERT_EQ(tabel.OpenTableDef(), 1);
    CDaoTableDef* def = tabel.GetDefinition()->GetTableDef();
    struct Want
    {
        const char* name;
        short type;
        long size;
        bool zeroLength;
    };
    const Want want[] = {{"id", dbLong, 4, false},    {"cpr_nr", dbText, 10, true},
                         {"navn", dbText, 30, true},  {"nyeste", dbBoolean, 1, false},
                         {"dato", dbDate, 8, false},  {"note", dbMemo, 0, true}};
    ASSERT_EQ(def->GetFieldCount(), 6);
    for (int k = 0; k < 6; ++k)
    {
        SCOPED_TRACE(want[k].name);
        const CDaoFieldInfo& f = def->GetFieldInfo(k);
        EXPECT_EQ(f.name, want[k].name);
        EXPECT_EQ(f.type, want[k].type);
        EXPECT_EQ(f.size, want[k].size);
        EXPECT_EQ(f.ordinalPosition, k + 1);
        EXPECT_EQ(f.allowZeroLength, want[k].zeroLength);
        EXPECT_FALSE(f.required);
    }
    EXPECT_EQ(def->GetFieldInfo(0).attributes, dbFixedField | dbAutoIncrField);
    const CDaoIndexInfo& alder = def->GetIndexInfo("alder");
    ASSERT_EQ(alder.fields.size(), 2u);
    EXPECT_EQ(alder.fields[0].name, "nyeste");
    EXPECT_TRUE(alder.fields[0].descending);
    EXPECT_FALSE(alder.fields[1].descending);
    EXPECT_FALSE(alder.unique);
    EXPECT_TRUE(def->GetIndexInfo("PrimaryKey").primary);
    EXPECT_TRUE(def->GetIndexInfo("PrimaryKey").unique);
    // Names compare exactly.
    EXPECT_TRUE(tabel.GetDefinition()->HasIndex("alder"));
    EXPECT_FALSE(tabel.GetDefinition()->HasIndex("Alder"));
    EXPECT_TRUE(tabel.FieldExists("navn"));
    EXPECT_FALSE(tabel.FieldExists("mangler"));
    // Upgrade: a missing field goes last, once.
    EXPECT_TRUE(tabel.AddLoen());
    EXPECT_FALSE(tabel.AddLoen());
    EXPECT_EQ(def->GetFieldInfo(6).name, "loen");
    // A text field added later keeps its size; an index added later is built at once,
    // and index names belong to their table.
    EXPECT_TRUE(tabel.AddKode());
    CTabelDefinition& builder = *tabel.GetDefinition();
    builder.BeginIndex("cpr_nr", 1, false, false, false, true, false, false);
    builder.AddIndexField("cpr_nr", false);
    builder.CreateIndex();
    EXPECT_TRUE(builder.HasIndex("cpr_nr"));
    tabel.Close();
    CPersonTabel andre(&m_db, "Andre");
    ASSERT_EQ(andre.CreateTable(), 1);
    ASSERT_EQ(andre.OpenTableDef(), 1);
    andre.GetDefinition()->BeginIndex("cpr_nr", 1, false, false, false, true, false, false);
    andre.GetDefinition()->AddIndexField("cpr_nr", false);
    EXPECT_NO_THROW(andre.GetDefinition()->CreateIndex());
    andre.Close();
    m_messages.Expect("Tabellen Person kunne ikke skrives");
    EXPECT_EQ(tabel.ExecuteSql(tabel.TableSql("insert into %s (kode) values (?)"), {"12345"}), -1);
    EXPECT_EQ(tabel.ExecuteSql(tabel.TableSql("insert into %s (kode) values (?)"), {"1234"}), 1);
    CPersonTabel differentCase(&m_db, "PERSON");
    EXPECT_FALSE(differentCase.TableExists());
}

TEST_F(CTabelTest, TableMadeAfterAMissedUpgradeCheckIsStillUpgraded)
{
    static const std::vector<CTabelUpgrade::Group> groups = {
        {{{"loen", dbDouble, 8, dbFixedField}}}};
    CPersonTabel tabel(&m_db);
    // Missing table: nothing to do, asked twice as every table object made asks.
    for (int k = 0; k < 2; ++k)
    {
        CTabelUpgrade upgrade(tabel, groups, {});
        EXPECT_FALSE(upgrade.Plan());
    }
    // Made afterwards in the old layout (by this copy or another): the check sees it.
    ASSERT_EQ(tabel.CreateTable(), 1);
    CTabelUpgrade upgrade(tabel, groups, {});
    ASSERT_TRUE(upgrade.Plan());
    upgrade.Apply();
    ASSERT_EQ(tabel.OpenTableDef(), 1);
    EXPECT_TRUE(tabel.FieldExists("loen"));
    tabel.Close();
    CTabelUpgrade again(tabel, groups, {});
    EXPECT_FALSE(again.Plan());
}

TEST_F(CTabelTest, OpenCreatesMissingTableAndRetriesOnce)
{
    CPersonTabel tabel(&m_db);
    ASSERT_EQ(tabel.OpenTable(), 1);
    EXPECT_EQ(tabel.m_created, 1);
    EXPECT_FALSE(tabel.HasRows());
    {
        const platform::db::CAendring opsaetning("opsætning", platform::db::kUdenSkaerm);
        tabel.Recordset().AddNew();
        tabel.Recordset().SetFieldValue("cpr_nr", "0101011111");
        tabel.Recordset().SetFieldValue("nyeste", true);
        tabel.Recordset().Update();
    }
    tabel.Close();

    CPersonTabel other(&m_db, "Andre");
    ASSERT_EQ(other.OpenSql(other.TableSql("select * from %s where cpr_nr = ?"), {"x"}, false), 1);
    EXPECT_EQ(other.m_created, 1);
    EXPECT_FALSE(other.HasRows());
    other.Close();

    ASSERT_EQ(tabel.OpenSql(tabel.TableSql("select * from %s where nyeste = -1")), 1);
    EXPECT_TRUE(tabel.HasRows());
    tabel.Close();
    // A syntax error is no missing table: -1, no message when none is asked for.
    EXPECT_EQ(tabel.OpenSql("selec * from Person", false), -1);
    EXPECT_EQ(tabel.m_created, 1);
}

TEST_F(CTabelTest, EndOfTableObjectClosesWhatItOpened)
{
    // A table object that created its table handed its definition to the database, which
    // keeps it until it closes; the recordset opened through it ends with the object.
    for (const bool bySql : {false, true})
    {
        SCOPED_TRACE(bySql);
        CTabelDefinition* definition = nullptr;
        {
            CPersonTabel tabel(&m_db, bySql ? "MedSql" : "SomTabel");
            ASSERT_EQ(bySql ? tabel.OpenSql(tabel.TableSql("select * from %s"), false)
                            : tabel.OpenTable(),
                      1);
            EXPECT_EQ(tabel.m_created, 1);
            definition = tabel.GetDefinition();
            ASSERT_NE(definition->GetRecordset(), nullptr);
        }
        EXPECT_EQ(definition->GetRecordset(), nullptr);
    }
    // A table object still open when the database let go of the definitions leaves them
    // alone at its end; the database can be opened again and used.
    {
        CPersonTabel tabel(&m_db, "Sen");
        ASSERT_EQ(tabel.OpenTable(), 1);
        m_db.CloseAll();
    }
    m_db.Open(m_path, false, "");
    CPersonTabel again(&m_db, "Sen");
    EXPECT_EQ(again.OpenTable(), 1);
    EXPECT_EQ(again.m_created, 0);
}

TEST_F(CTabelTest, CloserEndsTheReadOfATableThatOutlivesTheScope)
{
    CPersonTabel tabel(&m_db);
    // Left by an exception between the open and the end of the scope.
    try
    {
        CTabelCloser closer(tabel);
        ASSERT_EQ(tabel.OpenSql(tabel.TableSql("select * from %s"), false), 1);
        ASSERT_NE(tabel.GetDefinition()->GetRecordset(), nullptr);
        throw CDaoException(3021, "No current record");
    }
    catch (const CDaoException&)
    {
        // Thrown on purpose: what matters is the state the closer left.
    }
    EXPECT_EQ(tabel.GetDefinition()->GetRecordset(), nullptr);

    // A table whose definition the database let go of inside the scope is left alone.
    {
        CTabelCloser closer(tabel);
        ASSERT_EQ(tabel.OpenTable(), 1);
        m_db.CloseAll();
    }
    m_db.Open(m_path, false, "");
    CPersonTabel again(&m_db);
    EXPECT_EQ(again.OpenTable(), 1);
}

TEST_F(CTabelTest, AReadClosesItselfAndGivesItsFailureAsItsOutcome)
{
    CPersonTabel tabel(&m_db);
    ASSERT_EQ(tabel.CreateTable(), 1);
    for (const char* cpr : {"1", "2", "3"})
        ASSERT_EQ(tabel.ExecuteSql(tabel.TableSql("insert into %s (cpr_nr) values (?)"), {cpr}),
                  1);
    const std::string all = tabel.TableSql("select cpr_nr from %s order by cpr_nr");

    // Every row is read, and the recordset is closed when the read ends.
    std::string read;
    {
        CLaesning laes = tabel.Laes(all);
        EXPECT_EQ(laes.ForHver([&](CTabelRecordset& rs) {
            read += rs.GetFieldValue("cpr_nr").AsText();
        }),
                  Laeseudfald::Ok);
        // Moved on: the read still closes once, where it ends.
        CLaesning moved = std::move(laes);
        EXPECT_NE(tabel.GetDefinition()->GetRecordset(), nullptr);
    }
    EXPECT_EQ(read, "123");
    EXPECT_EQ(tabel.GetDefinition()->GetRecordset(), nullptr);

    // A walk stopped by the reader is a whole read; the first row alone, and none.
    int seen = 0;
    EXPECT_EQ(tabel.Laes(all).ForHver([&](CTabelRecordset&) { return ++seen < 2; }),
              Laeseudfald::Ok);
    EXPECT_EQ(seen, 2);
    EXPECT_EQ(tabel.Laes(all).Foerste([&](CTabelRecordset& rs) {
        read = rs.GetFieldValue("cpr_nr").AsText();
    }),
              Laeseudfald::Ok);
    EXPECT_EQ(read, "1");
    EXPECT_EQ(tabel.Laes(tabel.TableSql("select cpr_nr from %s where cpr_nr = ?"), {"9"})
                  .Foerste([](CTabelRecordset&) { FAIL() << "no row to read"; }),
              Laeseudfald::IngenRaekke);

    // An engine failure half-way is the outcome, with the rows before it read.
    read.clear();
    {
        CLaesning laes = tabel.Laes(all);
        EXPECT_EQ(laes.ForHver([&](CTabelRecordset& rs) {
            read += rs.GetFieldValue("cpr_nr").AsText();
            if (read.size() == 2)
                rs.GetFieldValue("ingen_saadan");
        }),
                  Laeseudfald::Laesefejl);
        EXPECT_FALSE(laes.Ok());
        EXPECT_TRUE(laes.Aabnet());
        EXPECT_FALSE(laes.Fejltekst().empty());
    }
    EXPECT_EQ(read, "12");
    EXPECT_EQ(tabel.GetDefinition()->GetRecordset(), nullptr);

    // A read given a new read of the same table in its place leaves the new one open, and
    // a read whose table was opened again since reads nothing more.
    {
        CLaesning laes = tabel.Laes(all);
        laes = tabel.Laes(all);
        EXPECT_EQ(laes.Foerste([](CTabelRecordset&) {}), Laeseudfald::Ok);
        CLaesning newer = tabel.Laes(all);
        EXPECT_EQ(laes.ForHver([](CTabelRecordset&) { FAIL() << "superseded"; }),
                  Laeseudfald::Laesefejl);
        EXPECT_EQ(newer.Foerste([](CTabelRecordset&) {}), Laeseudfald::Ok);
    }
    EXPECT_EQ(tabel.GetDefinition()->GetRecordset(), nullptr);

    // A statement that cannot be opened reads nothing and says so by its outcome.
    CLaesning bad = tabel.Laes(tabel.TableSql("select ingen_saadan from %s"), {}, false);
    EXPECT_FALSE(bad.Aabnet());
    EXPECT_EQ(bad.ForHver([](CTabelRecordset&) { FAIL() << "nothing to read"; }),
              Laeseudfald::IkkeAabnet);
}

TEST_F(CTabelTest, ExecuteNeverCreatesAndTellsTheCauseNotTheStatement)
{
    CPersonTabel tabel(&m_db);
    const std::string sql = tabel.TableSql("delete from %s where cpr_nr = ?");
    m_messages.Expect("Tabellen Person kunne ikke skrives.\n\nTabellen findes "
                      "ikke i databasen.");
    EXPECT_EQ(tabel.ExecuteSql(sql, {"1"}), -1);
    ASSERT_EQ(m_messages.Shown().size(), 1u);
    EXPECT_EQ(m_messages.Shown()[0].find("delete"), std::string::npos);
    EXPECT_EQ(tabel.m_created, 0);
    EXPECT_FALSE(tabel.TableExists());
    // A run that tells its own failure silences the table's.
    {
        const CStilleSkrivefejl stille;
        EXPECT_EQ(tabel.ExecuteSql(sql, {"1"}), -1);
    }
    EXPECT_EQ(m_messages.Shown().size(), 1u);
}

TEST_F(CTabelTest, LockedTableGivesTheLockMessage)
{
    CPersonTabel tabel(&m_db);
    ASSERT_EQ(tabel.CreateTable(), 1);
    m_db.GetDatabase().SetBusyTimeout(100);
    CDaoDatabase other;
    other.Open(m_path, false, "");
    CTransaction holding(other);
    {
        const platform::db::CAendring anden("den anden arbejdsstation", platform::db::kUdenSkaerm);
        other.Execute("insert into Person (cpr_nr) values (?)", {"1"});
    }
    m_messages.Expect("Tabellen Person er låst.\n\nDatabasen er låst af en anden arbejdsstation.");
    EXPECT_EQ(tabel.ExecuteSql(tabel.TableSql("insert into %s (cpr_nr) values (?)"), {"2"}), -1);
}

TEST_F(CTabelTest, AWriteFailureIsCalledALockOnlyForALock)
{
    CPersonTabel tabel(&m_db);
    ASSERT_EQ(tabel.CreateTable(), 1);
    const std::pair<int, const char*> tilfaelde[] = {
        {SQLITE_BUSY, "Tabellen Person er låst.\n\nDatabasen er låst af en anden"},
        {SQLITE_CORRUPT, "Tabellen Person kunne ikke skrives.\n\nDatabasefilen er beskadiget."},
        {SQLITE_NOTADB, "Tabellen Person kunne ikke skrives.\n\nDatabasefilen er ikke en"},
        {SQLITE_IOERR, "Tabellen Person kunne ikke skrives.\n\n"}};
    for (const auto& [kode, tekst] : tilfaelde)
    {
        SCOPED_TRACE(kode);
        const platform::db::CPlannedStepFailure fejl({"insert into Person", "", kode});
        m_messages.Expect(tekst);
        EXPECT_EQ(tabel.ExecuteSql(tabel.TableSql("insert into %s (cpr_nr) values (?)"), {"2"}),
                  -1);
        ASSERT_TRUE(m_messages.AllShown());
        if (kode != SQLITE_BUSY)
        {
            EXPECT_EQ(m_messages.Shown().back().find("låst"), std::string::npos);
        }
    }
}

} // namespace
