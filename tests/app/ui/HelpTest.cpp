#include "ui/WxTesting.h"

#include "app/ui/AppFixture.h"
#include "data/ui/CommandIds.h"
#include "data/ui/Help.h"
#include "payentry/ui/CArkCanvas.h"
#include "payentry/ui/CArkView.h"

namespace
{

class HelpTest : public AppFixture
{
protected:
    void TearDown() override
    {
        CloseHelp();
        AppFixture::TearDown();
    }

    /// A company with one current employee, its settings and the document on it.
    void CompanyWithEmployee()
    {
        AddCompany("22222222", "Med Folk");
        AddEmployee("22222222", "0202021234", false);
        m_app.GetSettings().firmaer.push_back(std::make_unique<CFirmaSettings>("22222222"));
        m_app.RefreshCompanyFlags();
        m_app.GetActiveDoc()->SetSeNr("22222222");
    }
};

TEST_F(HelpTest, F1OpensThePageOfTheActiveScreen)
{
    CompanyWithEmployee();
    m_app.OpenView(1);
    Command(wxID_HELP);
    EXPECT_EQ(ShownHelpPage(), "virksomheder.html");

    Command(ID_LOEN);
    ASSERT_TRUE(m_app.IsViewOpen(4));
    Command(wxID_HELP);
    EXPECT_EQ(ShownHelpPage(), "loen.html");
    // The book is read as UTF-8: the Danish letters arrive whole.
    EXPECT_NE(ShownHelpText().find("Lønvinduet viser én medarbejder"), std::string::npos)
        << ShownHelpText();

    Command(ID_LOEN_INDTASTNING);
    auto* sheet = dynamic_cast<CArkView*>(m_app.IsViewOpen(19));
    ASSERT_NE(sheet, nullptr);
    // F1 typed in the sheet's grid, as the user does.
    wxKeyEvent f1(wxEVT_CHAR_HOOK);
    f1.m_keyCode = WXK_F1;
    f1.SetEventObject(sheet->GetCanvas());
    sheet->GetCanvas()->ProcessWindowEvent(f1);
    EXPECT_EQ(ShownHelpPage(), "loenindtastning.html");
}

TEST_F(HelpTest, F1InADialogOfTheRegistryOpensTheDialogsPage)
{
    int context = 0;
    {
        const CHelpDialogScope running(IDD_FIRMA_OPLYSNINGER);
        context = ActiveHelpContext();
    }
    EXPECT_EQ(context, 0x20000 + IDD_FIRMA_OPLYSNINGER);
    // Outside the dialog the active screen counts again.
    m_app.OpenView(1);
    EXPECT_EQ(ActiveHelpContext(), 0x30000 + 1);
}

} // namespace
