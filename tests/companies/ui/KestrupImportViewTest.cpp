#include "ui/WxTesting.h"

#include "app/ui/AppFixture.h"
#include "companies/ui/CVirView.h"
#include "platform/FileIo.h"

#include <wx/checkbox.h>

class KestrupImportViewTest : public AppFixture
{
};

TEST_F(KestrupImportViewTest, TheImportNeedsTheCompanyFileAndRefillsTheListAfterIt)
{
    m_app.OpenView(1);
    Pump();
    auto* view = dynamic_cast<CVirView*>(m_app.IsViewOpen(1));
    ASSERT_NE(view, nullptr);
    const auto folder = m_folder.File("kestrup");
    std::filesystem::create_directories(folder);
    m_messages.Expect("Importen afbrydes da Kestrup ikke findes i det angivne katalog!");
    view->ImportKestrup(folder.string());

    // The file name is found in any case; without ATP amounts the import fails.
    ASSERT_TRUE(platform::file::WriteAllReplacing(folder / "firmaer.dat", std::string(100, '\0')));
    m_messages.Expect("Importer Kestrup ?", platform::ui::Answer::Yes);
    m_messages.Expect("Importen af Kestrup til DOS mislykkedes!");
    view->ImportKestrup(folder.string());

    ASSERT_TRUE(platform::file::WriteAllReplacing(folder / "ATP_AUD.DAT", std::string(52, '\0')));
    m_messages.Expect("Importer Kestrup ?", platform::ui::Answer::No);
    view->ImportKestrup(folder.string());
    m_messages.Expect("Importer Kestrup ?", platform::ui::Answer::Yes);
    m_messages.Expect("Importen af Kestrup til DOS er nu foretaget!");
    view->ImportKestrup(folder.string());
    EXPECT_TRUE(m_messages.AllShown());
    EXPECT_FALSE(view->GetStartFirma()->IsEnabled());
}
