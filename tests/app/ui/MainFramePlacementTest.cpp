#include "ui/WxTesting.h"

#include "app/ui/CLoenApp.h"
#include "app/ui/CMainFrame.h"
#include "data/ui/CommandIds.h"
#include "common/TestSupport.h"

#include <filesystem>
#include <wx/toolbar.h>

namespace
{

class MainFramePlacementTest : public testsupport::ProgramFolderTest
{
protected:
    void SetUp() override { m_app.LoadSettings(); }

    CMainFrame* Start()
    {
        CMainFrame* frame = m_app.CreateMainFrame();
        frame->Show();
        Pump();
        return frame;
    }

    static void Pump()
    {
        for (int i = 0; i < 5; ++i)
        {
            wxTheApp->Yield(true);
            wxTheApp->ProcessIdle();
        }
    }

    std::filesystem::path SettingsFile() const { return m_folder.File("settings.dat"); }

    CLoenApp& m_app = CLoenApp::Get();
};

TEST_F(MainFramePlacementTest, PlacementAndToolbarSurviveARestart)
{
    CMainFrame* frame = Start();
    frame->SetSize(40, 30, 700, 500);
    frame->GetToolBar()->Show(false);
    Pump();
    const wxRect placed = frame->GetRect();
    frame->Close(true);
    Pump();
    ASSERT_TRUE(std::filesystem::exists(SettingsFile()));

    // A new run reads the file again.
    m_app.GetSettings().SetDefaults();
    m_app.LoadSettings();
    EXPECT_FALSE(m_app.GetSettings().bVisVaerktoejslinje);
    EXPECT_EQ(m_app.GetSettings().iVinduesBredde, placed.width);
    frame = Start();
    EXPECT_EQ(frame->GetSize(), placed.GetSize());
    EXPECT_FALSE(frame->GetToolBar()->IsShown());

    // Closing unchanged writes nothing.
    std::filesystem::remove(SettingsFile());
    frame->Close(true);
    Pump();
    EXPECT_FALSE(std::filesystem::exists(SettingsFile()));
}

} // namespace
