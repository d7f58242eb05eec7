/*
 * Loads postal codes into the Postnr table of a test database and checks which town a code then
 * gives. The usual path is to put a postnr.txt in the test's own folder, let LoadAtStartup read
 * it, open the table and look codes up. Rows are counted through a separate table object, so the
 * count shows what the database holds. Some codes give a town while the table is empty, so counts
 * and lookups tell different things.
 */
#include "companies/CPostnrTabel.h"
#include "companies/CompanyDbTest.h"
#include "platform/ProgramFolder.h"

#include <fstream>

class CPostnrTabelTest : public CompanyDbTest
{
protected:
    long Rows()
    {
        CPostnrTabel t(&m_db);
        return t.GetDefinition()->GetRecordCount("Postnr");
    }
    // The codes run upward from 5000: WriteFile(3) gives 5000, 5001 and 5002. Binary mode keeps
    // each \r\n as written on every platform.
    void WriteFile(int rows, int skip = -1)
    {
        std::ofstream out(m_folder.File("postnr.txt"), std::ios::binary);
        for (int code = 5000; code < 5000 + rows; ++code)
        {
            if (code != skip)
            {
                out << code << ";\"By " << code << "\";1\r\n";
            }
        }
    }
    // The table must be open. The seek comes first, so a code without a town gives "(none)" and
    // not the content of an unfilled row.
    std::string Lookup(CPostnrTabel& t, int code)
    {
        if (!t.SeekPostnr(code))
        {
            return "(none)";
        }
        CPostnrData row;
        t.ReadPostnr(code, row);
        return row.by;
    }
};

TEST_F(CPostnrTabelTest, TheShippedFileLoadsAllItsCodes)
{
    ASSERT_TRUE(platform::EnsureReferenceFiles());
    CPostnrTabel t(&m_db);
    t.LoadAtStartup();
    EXPECT_EQ(Rows(), 1121);
    ASSERT_EQ(t.OpenTable(), 1);
    EXPECT_EQ(Lookup(t, 8000), "Aarhus C");
    EXPECT_EQ(Lookup(t, 999), "København C");
    EXPECT_EQ(Lookup(t, 2100), "København Ø");
    EXPECT_EQ(Lookup(t, 2000), "Frederiksberg");
    EXPECT_EQ(Lookup(t, 1), "(none)");
    t.Close();
    // A second start leaves a full table alone, also without the file.
    std::filesystem::remove(m_folder.File("postnr.txt"));
    CPostnrTabel again(&m_db);
    again.LoadAtStartup();
    EXPECT_EQ(Rows(), 1121);
}

TEST_F(CPostnrTabelTest, CopenhagenCodesNeedNoTable)
{
    CPostnrTabel t(&m_db);
    t.LoadAtStartup();
    EXPECT_EQ(Rows(), 0);
    ASSERT_EQ(t.OpenTable(), 1);
    EXPECT_EQ(Lookup(t, 1050), "København K");
    EXPECT_EQ(Lookup(t, 1620), "København V");
    EXPECT_EQ(Lookup(t, 1900), "Frederiksberg C");
    // With the shipped file loaded 999 has a town, so that one comes from the table, while 1050
    // needs no row.
    EXPECT_EQ(Lookup(t, 999), "(none)");
    EXPECT_EQ(Lookup(t, 2000), "(none)");
    t.Close();
}

TEST_F(CPostnrTabelTest, OlderListsAreCorrectedOnlyInTheirWindow)
{
    WriteFile(499);
    {
        std::ofstream out(m_folder.File("postnr.txt"), std::ios::binary | std::ios::app);
        out << "8900;\"Randers\";1\r\n";
    }
    CPostnrTabel t(&m_db);
    t.LoadAtStartup();
    // 499 generated rows and the one for 8900 make 500. The corrections add six and change the
    // town of 8900 in its own row.
    EXPECT_EQ(Rows(), 506);
    ASSERT_EQ(t.OpenTable(), 1);
    EXPECT_EQ(Lookup(t, 2870), "Dyssegård");
    EXPECT_EQ(Lookup(t, 8960), "Randers SØ");
    EXPECT_EQ(Lookup(t, 8900), "Randers C");
    t.Close();
}

TEST_F(CPostnrTabelTest, LargeTablesAreLeftAloneAndBadLinesAreSkippedAndCounted)
{
    WriteFile(1200);
    {
        CPostnrTabel t(&m_db);
        t.LoadAtStartup();
    }
    // No correction rows are added here: the count stays at what the file held.
    EXPECT_EQ(Rows(), 1200);
    Exec("delete from Postnr");
    {
        std::ofstream out(m_folder.File("postnr.txt"), std::ios::binary);
        // Of these seven lines the second 5000, the name of 101 characters and kaput are skipped,
        // which leaves four. The first 5000 wins, so its town stays A. The last name is written in
        // Windows code page bytes and comes back as UTF-8.
        out << "5000;\"A\";1\r\n5001;\"B\";1\r\n5000;\"C\";1\r\n5002;\"D\";1\r\n"
            << "5003;\"" << std::string(101, 'x') << "\";1\r\nkaput\r\n5004;\"\xc6r\xf8\";1\r\n";
    }
    CPostnrTabel t(&m_db);
    m_messages.Expect("3 linje(r) i postnr.txt");
    const auto result = t.ImportPostnrTxt();
    EXPECT_EQ(result.loaded, 4u);
    EXPECT_EQ(result.skipped, 3u);
    EXPECT_EQ(Rows(), 4);
    ASSERT_EQ(t.OpenTable(), 1);
    EXPECT_EQ(Lookup(t, 5000), "A");
    EXPECT_EQ(Lookup(t, 5004), "Ærø");
    t.Close();
}

TEST_F(CPostnrTabelTest, Utf8FileIsRecognised)
{
    {
        std::ofstream out(m_folder.File("postnr.txt"), std::ios::binary);
        out << "2100;\"København Ø\";1\r\n8000;\"Aarhus C\";1\r\n";
    }
    CPostnrTabel t(&m_db);
    t.LoadAtStartup();
    ASSERT_EQ(t.OpenTable(), 1);
    EXPECT_EQ(Lookup(t, 2100), "København Ø");
    t.Close();
}

TEST_F(CPostnrTabelTest, UnreadableFileIsReportedAndTriedAgainAtTheNextStart)
{
    // A directory under the file's name exists but cannot be read as a file, which differs from a
    // missing file.
    std::filesystem::create_directory(m_folder.File("postnr.txt"));
    {
        CPostnrTabel t(&m_db);
        m_messages.Expect("postnr.txt kunne ikke læses");
        t.LoadAtStartup();
    }
    EXPECT_EQ(Rows(), 0);
    std::filesystem::remove(m_folder.File("postnr.txt"));
    WriteFile(3);
    CPostnrTabel t(&m_db);
    t.LoadAtStartup();
    EXPECT_EQ(Rows(), 3);
}
