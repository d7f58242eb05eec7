/*
 * Tests the paths of the data files, the standard cut-off date and the maintenance commands on the
 * database file. The plain tests check returned values alone, while the fixture tests run the
 * commands on the fixture's database in a temporary folder and queue each expected message, with
 * its answer where it is a question, before the call that raises it.
 */
#include "MedarbejdereTestSupport.h"

#include "data/CMedarbejdereTabel.h"
#include "data/Datafiler.h"

#include <gtest/gtest.h>

using platform::CDateTime;
using platform::ui::Answer;
namespace fs = std::filesystem;

// The result is the first of the month at midnight, so 29 February 2024 gives 1 February 2018
// although 2018 has no leap day.
TEST(Datafiler, StandardCutOffIsTheMonthSixYearsBack)
{
    struct Case
    {
        CDateTime today;
        CDateTime want;
    };
    const Case cases[] = {
        {CDateTime(2026, 12, 14, 15, 30), CDateTime(2020, 12, 1)},
        {CDateTime(2024, 2, 29), CDateTime(2018, 2, 1)},
        {CDateTime(2026, 1, 1), CDateTime(2020, 1, 1)},
    };
    for (const auto& c : cases)
        EXPECT_EQ(datafiler::StandardSkaeringsdato(c.today), c.want);
}

TEST(Datafiler, PathsOfTheDataFiles)
{
    testsupport::CTempProgramFolder folder;
    const std::string mappe = folder.Path().string();
    const datafiler::Stier stier = datafiler::GetStier(mappe + "/");
    EXPECT_EQ(stier.mappe, mappe);
    EXPECT_EQ(stier.database, mappe + "/loendb.mdb");
    EXPECT_EQ(stier.settings, mappe + "/settings.dat");
    // Without a folder the path stays empty instead of becoming "/loendb.mdb".
    EXPECT_EQ(datafiler::GetStier("").database, "");
}

class DatafilerDbTest : public testsupport::DatabaseTest
{
protected:
    std::string Mappe() const { return m_folder.Path().string() + "/"; }
};

TEST_F(DatafilerDbTest, CompactionAsksFirstAndKeepsThePreviousFile)
{
    // This table is looked for again at the end, to show that the compacted file still holds the
    // contents.
    EXPECT_EQ(CMedarbejdereTabel(&m_db).CreateTable(), 1);
    m_messages.Expect("Ønsker du at komprimere databasen?", Answer::No);
    EXPECT_FALSE(datafiler::Komprimer(m_db, Mappe(), ""));
    EXPECT_FALSE(fs::exists(m_folder.File("loendb.mdbIndenKomp")));

    m_messages.Expect("Ønsker du at komprimere databasen?", Answer::Yes);
    m_messages.Expect("Komprimeringen lykkedes!");
    EXPECT_TRUE(datafiler::Komprimer(m_db, Mappe(), ""));
    EXPECT_TRUE(fs::exists(m_folder.File("loendb.mdb")));
    EXPECT_TRUE(fs::exists(m_folder.File("loendb.mdbIndenKomp")));
    EXPECT_FALSE(fs::exists(m_folder.File("loendb.mdbcomp")));
    EXPECT_TRUE(m_db.IsOpen());
    EXPECT_TRUE(CMedarbejdereTabel(&m_db).TableExists());
}

TEST_F(DatafilerDbTest, RepairSaysAtOnceThatItIsNotSupported)
{
    m_messages.Expect("Funktionen er ikke understøttet");
    EXPECT_FALSE(datafiler::Reparer(m_db, Mappe(), ""));
    EXPECT_TRUE(m_db.IsOpen());
}
