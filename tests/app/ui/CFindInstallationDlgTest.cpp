/*
 * Starts the installation search on a small folder tree, waits for it to finish, and checks the
 * rows it lists and that a repeated search gives the same single row.
 */
#include "ui/WxTesting.h"

#include "app/ui/CFindInstallationDlg.h"
#include "common/TestSupport.h"
#include "data/CLoenDatabase.h"

#include <wx/combobox.h>
#include <wx/listctrl.h>

namespace fs = std::filesystem;

namespace
{

class FindInstallationDlgTest : public testsupport::ProgramFolderTest
{
};

TEST_F(FindInstallationDlgTest, SearchesOnAWorkerAndListsTheRows)
{
    const fs::path rod = m_folder.File("rod");
    fs::create_directories(rod / "anden");
    {
        CLoenDatabase db;
        db.Create((rod / "anden" / "loendb.mdb").string());
        db.CloseAll();
    }
    fs::create_directories(rod / "ring");
    // The link leads back to the root, so the installation can be reached again under
    // ring/tilbage, and from there without end; the single row expected below shows that it is
    // listed once.
    fs::create_directory_symlink(rod, rod / "ring" / "tilbage");

    CFindInstallationDlg dlg(m_folder.File("egen"), {});
    EXPECT_GT(dlg.GetDrev()->GetCount(), 0u);
    dlg.GetDrev()->SetValue(wxString::FromUTF8(rod.string()));
    wxCommandEvent e(wxEVT_BUTTON, CFindInstallationDlg::ID_SOEG);
    m_messages.Expect("Søgningen er afsluttet");
    dlg.OnSoeg(e);
    // OnSoeg may return while the search is still going, so message and rows are looked at only
    // after this wait.
    dlg.WaitForSearch();
    EXPECT_TRUE(m_messages.AllShown());
    wxListCtrl* liste = dlg.GetListe();
    ASSERT_EQ(liste->GetItemCount(), 1);
    EXPECT_EQ(liste->GetItemText(0, 0).utf8_string(), (rod / "anden").string());
    // A table without the pay table: no disposal date, no pay runs.
    EXPECT_EQ(liste->GetItemText(0, 2).utf8_string(), "Ingen");
    EXPECT_EQ(liste->GetItemText(0, 3).utf8_string(), "0");

    // A second search starts from an empty list.
    m_messages.Expect("Søgningen er afsluttet");
    dlg.OnSoeg(e);
    dlg.WaitForSearch();
    EXPECT_EQ(liste->GetItemCount(), 1);
}

} // namespace
