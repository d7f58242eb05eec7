/*
 * Checks how the occupation code tables are filled from their CSV files and how stored attribute
 * rows get a DISCO-08 code from the old one. Creating a table also fills it, so a test writes its
 * file and its attribute rows before it calls CreateTable. The conversion runs as part of filling
 * the key table; it touches rows without a new code, is done once, and is left for the next
 * filling when the rows could not be read.
 */
#include "statistics/CDiscoTabel.h"
#include "statistics/CStatistikTabel.h"

#include "data/CSettingsExtraTabel.h"
#include "data/MedarbejdereTestSupport.h"

#include "platform/FileIo.h"
#include "platform/ProgramFolder.h"
#include "platform/db/StepFailure.h"
#include "platform/db/Aendring.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

using testsupport::CountRows;

namespace
{

class DiscoTest : public testsupport::DatabaseTest
{
protected:
    // Puts the bytes unchanged in the program folder, where CreateTable looks for the file; this
    // must come first.
    void Write(const std::string& name, const std::string& bytes)
    {
        ASSERT_TRUE(platform::file::WriteAllReplacing(platform::ProgramFile(name), bytes));
    }
    /// The DISCO-08 code of the attribute row with that id; "?" when there is none.
    std::string Disco08(int id)
    {
        for (const CStatistikData& r :
             CStatistikTabel(&m_db).ReadAllRows(testsupport::kSeA, testsupport::kCpr))
            if (r.id == id)
                return r.disco08;
        return "?";
    }
    /// Makes the tables of a conversion and an attribute row of the code without a
    /// DISCO-08 code; its id.
    int AttributRaekke(const char* disco)
    {
        CSettingsExtraTabel(&m_db).CreateTable();
        CStatistikTabel statistik(&m_db);
        statistik.CreateTable();
        CStatistikData row;
        row.se_nr = testsupport::kSeA;
        row.cpr_nr = testsupport::kCpr;
        row.disco = disco;
        return statistik.Save(row, true);
    }
};

TEST_F(DiscoTest, TheShippedListsLoadWhole)
{
    // The shipped files must be in place before the tables are created, since the counts below are
    // those CreateTable has loaded.
    ASSERT_TRUE(platform::EnsureReferenceFiles());
    CDiscoTabel disco(&m_db);
    CDisco08Tabel disco08(&m_db);
    ASSERT_EQ(disco.CreateTable(), 1);
    ASSERT_EQ(disco08.CreateTable(), 1);
    EXPECT_EQ(CountRows(m_db, "Disco"), 520);
    EXPECT_EQ(CountRows(m_db, "Disco08"), 1171);
    EXPECT_EQ(disco08.GetText("111100"), "Øverste ledelse i lovgivende myndigheder");
    EXPECT_EQ(disco08.GetText("999999"), "");
    // A second start finds rows and adds none.
    disco08.FillWhenEmpty();
    EXPECT_EQ(CountRows(m_db, "Disco08"), 1171);
}

TEST_F(DiscoTest, LinesSplitAtTheFirstSemicolonAndALongCodeEndsTheFilling)
{
    // The line is trimmed at its outer ends, but blanks beside the semicolon stay: the code keeps
    // one behind it and the text two before it. An empty text is accepted, an empty code is not.
    const struct
    {
        const char* line;
        bool taken;
        const char* code;
        const char* text;
    } cases[] = {{"  5120 ;  Kok ", true, "5120 ", "  Kok"},
                 {"5120;", true, "5120", ""},
                 {"5120;a;b", true, "5120", "a;b"},
                 {";Kok", false, "", ""},
                 {"5120 Kok", false, "", ""}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.line);
        const auto pair = SplitDiscoLinje(c.line);
        ASSERT_EQ(pair.has_value(), c.taken);
        if (pair)
        {
            EXPECT_EQ(pair->first, c.code);
            EXPECT_EQ(pair->second, c.text);
        }
    }
    // Byte F8 is ø in Latin-1 and must come out as the ø of the literal below. The
    // twelve-character code stops the filling, so two rows stay and 3333 is not reached.
    Write("disco.csv", "1111;Først\r\n2222;K\xf8" "kken\r\n123456789012;For lang\r\n3333;Aldrig\r\n");
    CDiscoTabel disco(&m_db);
    ASSERT_EQ(disco.CreateTable(), 1);
    EXPECT_EQ(CountRows(m_db, "Disco"), 2);
    EXPECT_EQ(disco.GetText("2222"), "Køkken");
}

TEST_F(DiscoTest, WithoutAKeyFileTheConversionTableStaysEmpty)
{
    // The absent file is no error: the table is created, and a lookup gives an empty code.
    CDiscoKonvTabel konv(&m_db);
    ASSERT_EQ(konv.CreateTable(), 1);
    EXPECT_EQ(CountRows(m_db, "DiscoKonv"), 0);
    EXPECT_EQ(konv.FindDisco08("5120"), "");
}

TEST_F(DiscoTest, AKeyFileFillsOnlyEmptyCodesAndConvertsOnce)
{
    // Three rows cover the cases: a code to convert, a code whose DISCO-08 value is already
    // chosen, and a code without a pair in the file.
    const int empty = AttributRaekke("4321");
    CStatistikTabel statistik(&m_db);
    CStatistikData row;
    row.se_nr = testsupport::kSeA;
    row.cpr_nr = testsupport::kCpr;
    row.disco = "4321";
    row.disco08 = "999999";
    const int chosen = statistik.Save(row, true);
    row.disco = "1111";
    row.disco08 = "";
    const int noPair = statistik.Save(row, true);

    // The old code has two pairs. A lookup gives the first, 432100, while the conversion leaves
    // the attribute row with the last, 432199.
    Write("KonverteringDISCO08.csv", "4321;432100\r\n4321;432199\r\n");
    CDiscoKonvTabel konv(&m_db);
    ASSERT_EQ(konv.CreateTable(), 1);
    EXPECT_EQ(konv.FindDisco08("4321"), "432100");
    EXPECT_EQ(Disco08(empty), "432199");
    EXPECT_EQ(Disco08(chosen), "999999");
    EXPECT_EQ(Disco08(noPair), "");

    // A later filling does not convert again.
    {
        const platform::db::CAendring opsaetning("opsætning", platform::db::kUdenSkaerm);
        m_db.GetDatabase().Execute("update Statistik set disco08 = '' where id = ?", {empty});
    }
    konv.ImportCsv();
    EXPECT_EQ(Disco08(empty), "");
}

TEST_F(DiscoTest, AConversionWhoseCodesCannotAllBeReadIsDoneAtTheNextFilling)
{
    const int id = AttributRaekke("4321");
    Write("KonverteringDISCO08.csv", "4321;432100\r\n");
    CDiscoKonvTabel konv(&m_db);
    m_messages.Expect("Tabellen Statistik kunne ikke læses. Disken med databasen meldte en fejl.");
    {
        // Fails the statement that reads the codes to convert, and only within this block, so the
        // later ImportCsv can read them.
        platform::db::CPlannedStepFailure fejl({"id, disco, disco08", "", SQLITE_IOERR});
        // The key table counts as created even though the conversion failed; FailedSteps confirms
        // that the planned failure was really met.
        ASSERT_EQ(konv.CreateTable(), 1);
        EXPECT_GT(platform::db::FailedSteps(), 0);
    }
    EXPECT_TRUE(m_messages.AllShown());
    EXPECT_EQ(Disco08(id), "");
    // A failed conversion is not recorded as done, so this filling carries it out.
    konv.ImportCsv();
    EXPECT_EQ(Disco08(id), "432100");
}

} // namespace
