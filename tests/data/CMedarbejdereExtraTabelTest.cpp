/*
 * Runs the table of extra employee data against a real test database, with one employee number in
 * two companies. Opening the table brings an older layout up to date, and the tests then save rows
 * and read them back by company, number and end date. Planned engine errors show that a row that
 * cannot be read is reported and left alone, and is not mistaken for a missing one. The last test
 * needs no database: it compares three versions of a record and checks the wording of the
 * conflict.
 */
#include "MedarbejdereTestSupport.h"

#include "common/TabelLaesefejl.h"
#include "data/CMedarbejdereExtraTabel.h"

#include "platform/db/CDaoTableDef.h"
#include "platform/db/StepFailure.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

using platform::CDateTime;
using testsupport::CountRows;
namespace db = platform::db;

using testsupport::kCpr;
using testsupport::kSeA;
using testsupport::kSeB;

namespace
{

class MedarbejdereExtraTabelTest : public testsupport::DatabaseTest
{
protected:
    CMedarbejdereExtraData Make(const std::string& se, const std::string& udbetaler)
    {
        CMedarbejdereExtraData record;
        record.se_nr = se;
        record.cpr_nr = kCpr;
        record.feriepengeUdbetaler = udbetaler;
        record.slutdato = CDateTime(2026, 1, 31);
        return record;
    }

    /// The scheme of kCpr's current row at the company, which must be readable.
    static std::string Udbetaler(CMedarbejdereExtraTabel& tabel, const std::string& se)
    {
        // The question mark is a value no test stores, so a result that was never written shows up
        // in the comparison.
        std::string udbetaler = "?";
        EXPECT_TRUE(tabel.GetFeriepengeUdbetaler(se, kCpr, udbetaler));
        return udbetaler;
    }
};
} // namespace

TEST_F(MedarbejdereExtraTabelTest, OldSevenColumnTableGainsTheLaterColumnsAndIndexes)
{
    testsupport::CreateFixtureTable(
        m_db, "MedarbejdereExtra",
        {{"cpr_nr", db::dbText, 10, db::dbVariableField},
         {"se_nr", db::dbText, 8, db::dbVariableField},
         {"nyeste", db::dbBoolean, 1, db::dbVariableField},
         {"startdato", db::dbDate, 8, db::dbFixedField},
         {"slutdato", db::dbDate, 8, db::dbFixedField},
         {"dispdato", db::dbDate, 8, db::dbFixedField},
         {"feriepengeUdbetaler", db::dbText, 10, db::dbVariableField}});
    {
        // Constructing the table object is enough to upgrade the layout; nothing else is called
        // before the columns are checked.
        CMedarbejdereExtraTabel tabel(&m_db);
    }
    db::CDaoTableDef def(&m_db.GetDatabase());
    def.Open("MedarbejdereExtra");
    const char* later[] = {"mailFormat",       "mailKodeord", "ingenForholdTimerLoen",
                           "betalteFerieDage", "tin",         "storeBededag",
                           "stBedGrundlag",    "mailKodeordSeglet"};
    ASSERT_EQ(def.GetFieldCount(), 15);
    // The seven old columns keep positions 0 to 6, so the added ones are expected from 7 to 14 in
    // this order, which gives the count of 15.
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(def.GetFieldInfo(7 + i).name, later[i]);
    EXPECT_EQ(def.GetFieldInfo("tin").size, 27);
    for (const char* index : {"cpr_nr", "se_nr", "nyeste"})
        EXPECT_EQ(def.GetIndexInfo(index).fields.at(0).name, index);
}

TEST_F(MedarbejdereExtraTabelTest, SaveOverwritesOnlyTheCurrentRowOfTheRecordsCompany)
{
    CMedarbejdereExtraTabel tabel(&m_db);
    ASSERT_TRUE(tabel.Save(Make(kSeA, "egen"), true));
    ASSERT_TRUE(tabel.Save(Make(kSeB, "33088566"), true));

    // Both companies have a current row for the same number, so a save that looked up the row by
    // number alone could overwrite the one in kSeA.
    CMedarbejdereExtraData changed = Make(kSeB, "12345678");
    changed.betalteFerieDage = 2.345;
    changed.tin = "DE123";
    changed.mailFormat = 3;
    ASSERT_TRUE(tabel.Save(changed, false));
    EXPECT_EQ(CountRows(m_db, "MedarbejdereExtra"), 2);
    EXPECT_EQ(Udbetaler(tabel, kSeA), "egen");
    EXPECT_EQ(Udbetaler(tabel, kSeB), "12345678");

    CMedarbejdereExtraData read;
    ASSERT_TRUE(tabel.ReadCurrent(kSeB, kCpr, read));
    // The save rounds to two decimals: 2.345 is stored as 2.35.
    EXPECT_DOUBLE_EQ(read.betalteFerieDage, 2.35);
    EXPECT_EQ(read.tin, "DE123");
    EXPECT_EQ(read.mailFormat, 3);
    EXPECT_TRUE(tabel.ReadBySlutdato(kSeB, kCpr, CDateTime(2026, 1, 31), read));

    // Saved as history, then a new current row: the add always adds.
    changed.nyeste = false;
    // This edit turns company B's current row into history. The two adds then give B three rows,
    // one closed and two current, and with company A's row the table holds four.
    ASSERT_TRUE(tabel.Save(changed, false));
    ASSERT_TRUE(tabel.Save(Make(kSeB, "egen"), true));
    ASSERT_TRUE(tabel.Save(Make(kSeB, "egen"), true));
    EXPECT_EQ(CountRows(m_db, "MedarbejdereExtra", "se_nr = ?", {kSeB}), 3);

    // Without keys nothing is written.
    ASSERT_TRUE(tabel.Save(Make("", "egen"), true));
    // A record without a company number is skipped, yet Save returns true, so its result alone
    // does not prove that a row was written.
    EXPECT_EQ(CountRows(m_db, "MedarbejdereExtra"), 4);
}

TEST_F(MedarbejdereExtraTabelTest, FailedReadEmptiesOnlyTheKeys)
{
    CMedarbejdereExtraTabel tabel(&m_db);
    CMedarbejdereExtraData record = Make(kSeA, "egen");
    record.tin = "X";
    // The table is empty here. The keys are cleared to mark that nothing was found, while tin
    // keeps its old value, so a caller must not use the record after a false result.
    EXPECT_FALSE(tabel.ReadCurrent(kSeA, kCpr, record));
    EXPECT_EQ(record.cpr_nr, "");
    EXPECT_EQ(record.se_nr, "");
    EXPECT_EQ(record.tin, "X");
    // A missing row is a successful read with an empty scheme: the helper expects true, and the
    // question mark is replaced by an empty text.
    EXPECT_EQ(Udbetaler(tabel, kSeA), "");
}

TEST_F(MedarbejdereExtraTabelTest, ASchemeThatCannotBeReadIsNotTakenForNone)
{
    CMedarbejdereExtraTabel tabel(&m_db);
    ASSERT_TRUE(tabel.Save(Make(kSeA, "egen"), true));
    m_messages.Expect("Tabellen MedarbejdereExtra kunne ikke læses. Databasefilen er beskadiget.");
    std::string udbetaler = "?";
    {
        db::CPlannedStepFailure fejl({"from MedarbejdereExtra", kCpr, SQLITE_CORRUPT});
        // The scheme is empty here just as for a missing row; the false result is what tells the
        // two apart.
        EXPECT_FALSE(tabel.GetFeriepengeUdbetaler(kSeA, kCpr, udbetaler));
        EXPECT_GT(db::FailedSteps(), 0);
    }
    EXPECT_TRUE(m_messages.AllShown());
    EXPECT_EQ(udbetaler, "");
    // With the planned failure out of scope, the same read finds the stored scheme again.
    EXPECT_EQ(Udbetaler(tabel, kSeA), "egen");
}

TEST_F(MedarbejdereExtraTabelTest, ARowThatCannotBeReadWhenSavedIsToldWithItsCauseAndKept)
{
    CMedarbejdereExtraTabel tabel(&m_db);
    ASSERT_TRUE(tabel.Save(Make(kSeA, "egen"), true));
    using Case = testsupport::TabelLaesefejl;
    const Case cases[] = {
        {"from MedarbejdereExtra", SQLITE_IOERR, "Disken med databasen meldte en fejl."},
        {"from MedarbejdereExtra", SQLITE_CORRUPT, "Databasefilen er beskadiget."},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.cause);
        m_messages.Expect(std::string("Tabellen MedarbejdereExtra kunne ikke læses. ") + c.cause);
        {
            db::CPlannedStepFailure fejl({c.table, kCpr, c.code, 1, 1});
            EXPECT_FALSE(tabel.Save(Make(kSeA, "acf"), false));
            // Shows that the planned error was really met, so the refused save has the intended
            // cause.
            EXPECT_EQ(db::FailedSteps(), 1);
        }
        EXPECT_TRUE(m_messages.AllShown());
        // Neither written over nor added as a second current row.
        EXPECT_EQ(CountRows(m_db, "MedarbejdereExtra"), 1);
        EXPECT_EQ(Udbetaler(tabel, kSeA), "egen");
    }
}

// A refused choice of payslip mail is named as the user chose it, not by its stored number.
TEST(MedarbejdereExtraFletning, ARefusedMailFormatIsNamedAsTheUserChoseIt)
{
    // The user read 2 and chose 3 while the stored value became 1. Both sides moved away from what
    // was read, to different values, which makes one conflict: skrevet carries the text for 3 and
    // gemt the text for 1.
    CMedarbejdereExtraData laest;
    laest.mailFormat = 2;
    CMedarbejdereExtraData rettet = laest;
    rettet.mailFormat = 3;
    CMedarbejdereExtraData nu = laest;
    nu.mailFormat = 1;
    const std::vector<fletning::Modstrid> modstrider =
        CMedarbejdereExtraTabel::Modstrider(laest, rettet, nu);
    ASSERT_EQ(modstrider.size(), 1u);
    EXPECT_EQ(modstrider.front().etiket, "Lønseddel pr. mail");
    EXPECT_EQ(modstrider.front().skrevet, "vedhæft PDF");
    EXPECT_EQ(modstrider.front().gemt, "ren tekst");
}
