/*
 * Imports Kestrup folders through the open company list and checks what the user is told and what
 * is left in the list, the settings and the settings file. The folders are built under m_folder,
 * from zero bytes or with the kestruptest writers. Each import has its question, answer and result
 * queued before ImportKestrup is called. The failures covered are missing files, a file without
 * companies, a full disk at the commit and a rate out of range.
 */
#include "ui/WxTesting.h"

#include "app/ui/AppFixture.h"
#include "companies/KestrupMappe.h"
#include "companies/ui/CVirView.h"
#include "data/CSettingsStore.h"
#include "platform/FileIo.h"
#include "platform/db/StepFailure.h"

#include <sqlite3.h>
#include <cstring>
#include <wx/checkbox.h>

class KestrupImportViewTest : public AppFixture
{
protected:
    /// The company list, open.
    CVirView* OpenList()
    {
        m_app.OpenView(1);
        Pump();
        return dynamic_cast<CVirView*>(m_app.IsViewOpen(1));
    }
    /// A Kestrup folder with one company, Bager, and its employee.
    std::filesystem::path BagerMappe()
    {
        const auto folder = m_folder.File("kestrup");
        // The three calls have to agree: the folder lists the company number, and the company
        // lists the employee whose file is written last.
        kestruptest::WriteFolder(folder, 8000, {"11111111"});
        kestruptest::WriteCompany(folder, "11111111", "Bager", {"0101011234"});
        kestruptest::WriteEmployee(folder, "11111111", "0101011234", 4730);
        return folder;
    }
};

TEST_F(KestrupImportViewTest, TheImportNeedsTheCompanyFileAndRefillsTheListAfterIt)
{
    CVirView* view = OpenList();
    ASSERT_NE(view, nullptr);
    const auto folder = m_folder.File("kestrup");
    // The folder exists but is empty, so the refusal is about the missing company file and comes
    // before any question.
    std::filesystem::create_directories(folder);
    m_messages.Expect("Importen afbrydes da Kestrup ikke findes i det angivne katalog!");
    view->ImportKestrup(folder.string());

    // The file name is found in any case; without ATP amounts the import fails.
    ASSERT_TRUE(platform::file::WriteAllReplacing(folder / "firmaer.dat", std::string(100, '\0')));
    m_messages.Expect("Importer Kestrup ?", platform::ui::Answer::Yes);
    m_messages.Expect("Importen af Kestrup til DOS mislykkedes!");
    view->ImportKestrup(folder.string());

    ASSERT_TRUE(platform::file::WriteAllReplacing(folder / "ATP_AUD.DAT", std::string(52, '\0')));
    // Both files are there now. After No nothing more is said, so only the question is queued.
    m_messages.Expect("Importer Kestrup ?", platform::ui::Answer::No);
    view->ImportKestrup(folder.string());
    // A company file that names no company imports nothing, and says so.
    m_messages.Expect("Importer Kestrup ?", platform::ui::Answer::Yes);
    m_messages.Expect("Importen af Kestrup til DOS mislykkedes!\n\nFIRMAER.DAT nævner ingen "
                      "virksomhed.");
    view->ImportKestrup(folder.string());
    EXPECT_TRUE(m_messages.AllShown());
    // With no company in the list there is none to make the start company.
    EXPECT_FALSE(view->GetStartFirma()->IsEnabled());
}

TEST_F(KestrupImportViewTest, AFailedImportIsToldOnceAndLeavesTheCompanyAndItsDepartments)
{
    CVirView* view = OpenList();
    ASSERT_NE(view, nullptr);
    const auto folder = BagerMappe();
    // This import succeeds and gives the state that the failed one below has to leave untouched.
    m_messages.Expect("Importer Kestrup ?", platform::ui::Answer::Yes);
    m_messages.Expect("Importen af Kestrup til DOS er nu foretaget!");
    view->ImportKestrup(folder.string());
    ASSERT_EQ(view->GetRows().size(), 1u);
    EXPECT_EQ(view->GetRows()[0].navn, "Bager");

    // Kestrup now has a new name, one department and AM-bidrag 9 %; the disk fills at the
    // commit.
    kestruptest::WriteFolder(folder, 8000, {"11111111"}, 9.0f);
    kestruptest::WriteCompany(folder, "11111111", "Bager Ny", {"0101011234"});
    kestruptest::CBytes(51).Text(0, "Butik").Write(folder / "11111111.VIR" / "afdeling.dat");
    m_messages.Expect("Importer Kestrup ?", platform::ui::Answer::Yes);
    m_messages.Expect("Importen af Kestrup til DOS mislykkedes!\n\nVirksomheden 11 11 11 11 "
                      "Bager Ny blev ikke importeret, da importen ikke kunne gemmes i "
                      "databasen. Intet er ændret for virksomheden.\n\nDisken med databasen "
                      "er fuld");
    {
        // COMMIT reports SQLITE_FULL, so the import fails at its last step, when the new data is
        // already written in the transaction. The failure is planned only for this block; the
        // checks after it run normally.
        platform::db::CPlannedStepFailure fuld({"COMMIT", "", SQLITE_FULL, 1, 1});
        view->ImportKestrup(folder.string());
    }
    EXPECT_TRUE(m_messages.AllShown());
    // A question and a result for each of the two imports: the failure is told once.
    EXPECT_EQ(m_messages.Shown().size(), 4u);
    ASSERT_EQ(view->GetRows().size(), 1u);
    EXPECT_EQ(view->GetRows()[0].navn, "Bager");
    EXPECT_EQ(view->GetRows()[0].medarbejdere, 1);
    const CFirmaSettings* firma = m_app.GetSettings().FindFirma("11111111");
    ASSERT_NE(firma, nullptr);
    // Three departments, not the single one now in the folder: the settings did not follow the
    // import that was rolled back.
    EXPECT_EQ(firma->afdelinger.size(), 3u);
    // The rates are the first import's, in the running program and in its file.
    EXPECT_DOUBLE_EQ(m_app.GetSettings().amb_pct, 8.0);
    // A second settings object is loaded from the store, so the file is checked apart from the
    // settings in memory.
    CSettings paaDisk;
    ASSERT_EQ(CSettingsStore().Load(paaDisk), CSettingsStore::ReadResult::Read);
    EXPECT_DOUBLE_EQ(paaDisk.amb_pct, 8.0);
    ASSERT_NE(paaDisk.FindFirma("11111111"), nullptr);
    EXPECT_EQ(paaDisk.FindFirma("11111111")->afdelinger.size(), 3u);
}

TEST_F(KestrupImportViewTest, ARateOfNoUseIsNamedAndNothingIsImported)
{
    CVirView* view = OpenList();
    ASSERT_NE(view, nullptr);
    const auto folder = BagerMappe();
    // SH (byte 37 of FIRMAER.DAT) is 1e30 %.
    std::string firmaer = *platform::file::ReadAll(folder / "FIRMAER.DAT");
    const float sh = 1e30f;
    // Overwrites the four bytes 37 to 40, counted from 0, and keeps the file's length, so only
    // this rate is wrong.
    std::memcpy(&firmaer[37], &sh, sizeof sh);
    ASSERT_TRUE(platform::file::WriteAllReplacing(folder / "FIRMAER.DAT", firmaer));
    // The question comes first: the rates are checked after the Yes.
    m_messages.Expect("Importer Kestrup ?", platform::ui::Answer::Yes);
    m_messages.Expect("Importen af Kestrup til DOS mislykkedes!\n\nIntet er importeret, da filen "
                      + (folder / "FIRMAER.DAT").string()
                      + " har værdien 1e+30 i feltet Søgnehelligdags procent (byte 37), men "
                        "feltet tager kun tal mellem 0 og 100.");
    view->ImportKestrup(folder.string());
    EXPECT_TRUE(m_messages.AllShown());
    EXPECT_TRUE(view->GetRows().empty());
    // The refused 1e30 did not reach the running settings.
    EXPECT_DOUBLE_EQ(m_app.GetSettings().sh_pct, 3.5);
}
