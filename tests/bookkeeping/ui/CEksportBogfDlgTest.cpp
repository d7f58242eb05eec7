/*
 * Builds an export format in the dialog, field by field, and checks that the sample line and the
 * written file agree. The dialog works on the caller's list of formats and hands the choice back
 * through a reference, so the test reads both after the dialog's calls.
 */
#include "ui/WxTesting.h"

#include "app/ui/AppFixture.h"
#include "bookkeeping/ui/CEksportBogfDlg.h"
#include "data/ui/CFilFindesDlg.h"
#include "platform/FileIo.h"

#include <wx/combobox.h>
#include <wx/listbox.h>

class EksportBogfDlgTest : public AppFixture
{
};

TEST_F(EksportBogfDlgTest, BuildsAFormatAndWritesTheFile)
{
    CBogfLinie skat;
    skat.label = "AM-bidrag";
    skat.account = "7250";
    skat.debit = false;
    skat.amount = 4321.0;
    const std::vector<CBogfLinie> lines = {skat};
    const std::vector<CBogfLinie> none;
    const std::vector<platform::CDateTime> noDates;
    std::vector<CBogfEksportSettings> formats;
    int chosen = -1;
    CEksportBogfDlg dlg(formats, lines, none, noDates,
                        {"12345678", "Bageren", "", platform::CDateTime(2025, 2, 28)}, chosen);
    dlg.TransferDataToWindow();
    // With no formats there is nothing to choose, so the list is disabled and the sample empty.
    EXPECT_FALSE(dlg.FindWindow(CEksportBogfDlg::ID_FORMAT)->IsEnabled());
    EXPECT_EQ(dlg.GetSample(), "");

    dlg.OnNytFormat();
    ASSERT_NE(dlg.Current(), nullptr);
    dlg.SetFieldCount(2);
    auto* felter = dynamic_cast<wxListBox*>(dlg.FindWindow(CEksportBogfDlg::ID_FELTER));
    ASSERT_EQ(felter->GetCount(), 2u);
    EXPECT_EQ(felter->GetString(1).utf8_string(), "2 Ingen værdi");
    // SetValue fills the field selected in the list, so the selection must come first.
    felter->SetSelection(0);
    dlg.SetValue("<kontonummer>");
    felter->SetSelection(1);
    dlg.SetValue("<Betegnelse/Kontonavn>");
    EXPECT_EQ(felter->GetString(1).utf8_string(), "2 <Betegnelse/Kontonavn>");
    // Account and label of the one line, each in quotes with a comma between; the file adds only
    // CR LF.
    EXPECT_EQ(dlg.GetSample(), "\"7250\",\"AM-bidrag\"");

    const auto path = m_folder.File("bilag.txt");
    dlg.Current()->sFil = path.string();
    m_messages.Expect("Filen er dannet!");
    dlg.WriteFile();
    EXPECT_EQ(platform::file::ReadAll(path).value_or(""), "\"7250\",\"AM-bidrag\"\r\n");
    // An existing file: the question, answered with cancel, writes nothing.
    wxTEST_DIALOG(dlg.WriteFile(), wxExpectDismissableModal<CFilFindesDlg>(wxID_CANCEL));

    dlg.TransferDataFromWindow();
    // The only format is handed back as 1, not as index 0.
    EXPECT_EQ(chosen, 1);
    dlg.OnSletFormat();
    EXPECT_TRUE(formats.empty());
    EXPECT_FALSE(dlg.FindWindow(CEksportBogfDlg::ID_FORMAT)->IsEnabled());
    EXPECT_EQ(dlg.GetSample(), "");
}
