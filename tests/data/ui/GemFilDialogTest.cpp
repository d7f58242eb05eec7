#include "ui/WxTesting.h"

#include "data/ui/GemFilDialog.h"
#include "common/TestSupport.h"

#include <filesystem>
#include <wx/filedlg.h>
#include <wx/stdpaths.h>

namespace
{

/// The save dialog as the user meets it: what it shows, and the name the user types.
struct FileDialogSeen
{
    std::string title;
    std::string folder;
    std::string name;
};

class CTypeName : public wxExpectModalBase<wxFileDialog>
{
public:
    CTypeName(FileDialogSeen& seen, std::filesystem::path typed) : m_seen(seen), m_typed(typed) {}

protected:
    int OnInvoked(wxFileDialog* dlg) const override
    {
        m_seen.title = dlg->GetMessage().utf8_string();
        m_seen.folder = dlg->GetDirectory().utf8_string();
        m_seen.name = dlg->GetFilename().utf8_string();
        dlg->SetPath(wxString::FromUTF8(m_typed.string()));
        return wxID_OK;
    }

private:
    FileDialogSeen& m_seen;
    std::filesystem::path m_typed;
};

using GemFilDialogTest = testsupport::ProgramFolderTest;

TEST_F(GemFilDialogTest, TitleFolderOfTheKindProposedNameAndNoSecondExtension)
{
    const GemFilValg valg{.titel = "Gem lønsedlen som PDF",
                          .forslag = "12345678_31_01_2026_Anna.pdf",
                          .endelse = ".pdf",
                          .filter = "PDF fil (*.pdf)|*.pdf",
                          .art = "test-pdf"};
    const std::filesystem::path folder = m_folder.Path();
    FileDialogSeen seen;
    std::optional<std::filesystem::path> chosen;
    // A name typed with its own extension keeps it: no "rapport.txt.pdf".
    wxTEST_DIALOG(chosen = AskSaveFile(nullptr, valg), CTypeName(seen, folder / "rapport.txt"));
    ASSERT_TRUE(chosen);
    EXPECT_EQ(*chosen, folder / "rapport.txt");
    EXPECT_EQ(seen.title, "Gem lønsedlen som PDF");
    EXPECT_EQ(seen.name, "12345678_31_01_2026_Anna.pdf");
    // The first time, the user's documents folder.
    EXPECT_EQ(seen.folder, wxStandardPaths::Get().GetDocumentsDir().utf8_string());

    // The next dialog of the kind starts where the last file went; a bare name gets ".pdf".
    wxTEST_DIALOG(chosen = AskSaveFile(nullptr, valg), CTypeName(seen, folder / "Løn 01.12"));
    EXPECT_EQ(seen.folder, folder.string());
    ASSERT_TRUE(chosen);
    EXPECT_EQ(*chosen, folder / "Løn 01.12.pdf");

    // Without a title of its own the dialog says "Gem som".
    wxTEST_DIALOG(chosen = AskSaveFile(nullptr, {.forslag = "x.csv", .endelse = ".csv"}),
                  CTypeName(seen, folder / "x.csv"));
    EXPECT_EQ(seen.title, "Gem som");
}

} // namespace
