/*
 * Builds small folder trees under a temporary program folder and checks what a search for other
 * installations reports for them. One helper makes a database with chosen dates and perhaps a
 * password; another runs the search to its end and gathers the rows its callback receives. The
 * tests then compare the rows by position, so both the set of folders found and their order
 * matter. They also check that searching leaves another installation's folder as it was, that a
 * stop flag is obeyed, and which mount points are offered.
 */
#include "app/CInstallationSoeger.h"

#include "common/TestSupport.h"
#include "data/CLoenDatabase.h"
#include "platform/FileIo.h"
#include "platform/db/Aendring.h"

#include <algorithm>
#include <fstream>

namespace fs = std::filesystem;

namespace
{

class InstallationSoegerTest : public testsupport::ProgramFolderTest
{
protected:
    /// A database with pay rows of these disposal dates (0: none).
    void MakeDatabase(const fs::path& mappe, const std::vector<double>& dispdatoer,
                      const std::string& password = {})
    {
        const platform::db::CAendring opsaetning("opsætning", platform::db::kUdenSkaerm);
        fs::create_directories(mappe);
        CLoenDatabase db;
        const std::string path = (mappe / "loendb.mdb").string();
        db.Create(path);
        auto& engine = db.GetDatabase();
        engine.Execute("create table Medarbejdere (cpr_nr text(10), dispdato double)");
        // A date of 0 is stored as an empty value, not as the number 0, so {45300, 45350, 0} gives
        // three rows of which two have a date.
        for (double d : dispdatoer)
            engine.Execute("insert into Medarbejdere (cpr_nr, dispdato) values (?, ?)",
                           {"0101011234", d == 0 ? platform::db::CVariant() : d});
        if (!password.empty())
        {
            ASSERT_EQ(db.ChangePassword(path, "", password), 0);
        }
        db.CloseAll();
    }

    std::vector<CInstallationInfo> Search(const fs::path& rod, const fs::path& egen)
    {
        // The program's own folder is to be shown with these values. The 7 matches no database
        // made here, so it reveals whether a row came from them or from a file.
        CInstallationSoeger soeger(egen, {"", "", "01/01 2024", "7"});
        std::vector<CInstallationInfo> rows;
        std::atomic<bool> stop{false};
        soeger.Soeg(rod, stop, [&rows](const CInstallationInfo& i) { rows.push_back(i); });
        return rows;
    }
};

TEST_F(InstallationSoegerTest, RowsOfATreeWithoutFollowingLinksOrChangingAByte)
{
    const fs::path rod = m_folder.File("rod");
    const fs::path egen = rod / "a_denne";
    const fs::path anden = rod / "b_anden";
    MakeDatabase(egen, {});
    // 45300 = 9 January 2024, 45350 = 28 February 2024.
    MakeDatabase(anden, {45300, 45350, 0});
    MakeDatabase(rod / "c_kodeord", {45300}, "Hemmelig");
    fs::create_directories(rod / "d_beskadiget");
    ASSERT_TRUE(platform::file::WriteAllReplacing(rod / "d_beskadiget" / "loendb.mdb",
                                                  "ikke en database, blot tekst"));
    fs::create_directories(rod / "e_program");
    std::ofstream(rod / "e_program" / "mirvandtal") << "#!";
    fs::create_directories(rod / "f_ring" / ".skjult");
    MakeDatabase(rod / "f_ring" / ".skjult", {});
    // The link points back to the root: following it would find the same folders again and break
    // the count of five.
    fs::create_directory_symlink(rod, rod / "f_ring" / "ring");

    const auto entries = [&anden] {
        std::vector<fs::path> names;
        for (const auto& entry : fs::directory_iterator(anden))
            names.push_back(entry.path().filename());
        // Directory iteration has no fixed order, so the names are sorted before two listings are
        // compared.
        std::sort(names.begin(), names.end());
        return names;
    };
    const auto entriesBefore = entries();
    const auto before = platform::file::ReadAll(anden / "loendb.mdb");
    const auto beforeTime = fs::last_write_time(anden / "loendb.mdb");
    const auto rows = Search(rod, egen);
    // Fatal on a mismatch, because the lines below index rows 0 to 4. The database in the hidden
    // folder adds no row.
    ASSERT_EQ(rows.size(), 5u);
    EXPECT_EQ(rows[0].mappe, egen.string());
    EXPECT_EQ(rows[0].status, CInstallationSoeger::kDetteProgram);
    EXPECT_EQ(rows[0].antal, "7");
    EXPECT_EQ(rows[1].mappe, anden.string());
    EXPECT_EQ(rows[1].status, "");
    EXPECT_EQ(rows[1].dato, "28-02-2024");
    // Three pay rows, but the one without a date is not counted; the date shown is the later of
    // the other two.
    EXPECT_EQ(rows[1].antal, "2");
    EXPECT_EQ(rows[2].status, CInstallationSoeger::kKunneIkkeAabne);
    EXPECT_EQ(rows[2].dato, "-");
    EXPECT_EQ(rows[3].status, CInstallationSoeger::kKunneIkkeAabne);
    EXPECT_EQ(rows[4].status, "Programfil (mirvandtal)");
    EXPECT_EQ(rows[4].antal, "");
    // The other installation's file and its folder are as they were.
    EXPECT_EQ(platform::file::ReadAll(anden / "loendb.mdb"), before);
    EXPECT_EQ(fs::last_write_time(anden / "loendb.mdb"), beforeTime);
    EXPECT_EQ(entries(), entriesBefore);
}

TEST_F(InstallationSoegerTest, EmptyPayTableAndStop)
{
    const fs::path rod = m_folder.File("rod");
    MakeDatabase(rod / "x", {});
    // The own folder given lies outside the tree, so the row must come from the database itself:
    // 0, not 7.
    auto rows = Search(rod, m_folder.File("andet"));
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].dato, "Ingen");
    EXPECT_EQ(rows[0].antal, "0");

    CInstallationSoeger soeger(m_folder.Path(), {});
    // Set before the search starts, so even the database in x, found above, must give no row.
    std::atomic<bool> stop{true};
    rows.clear();
    soeger.Soeg(rod, stop, [&rows](const CInstallationInfo& i) { rows.push_back(i); });
    EXPECT_TRUE(rows.empty());
    const auto points = CInstallationSoeger::Monteringspunkter();
    EXPECT_NE(std::find(points.begin(), points.end(), "/"), points.end());
    EXPECT_EQ(std::find(points.begin(), points.end(), "/proc"), points.end());
}

} // namespace
