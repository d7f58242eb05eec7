/*
 * Tests that the main window's placement and toolbar state are stored and restored, within one
 * process. Both tests work on the settings of the application object from CLoenApp::Get(), through
 * the file or directly, then create a frame and measure it. Events are pumped after a show, resize
 * or close, so that wx has handled it before the next check.
 */
#include "ui/WxTesting.h"

#include "app/ui/CLoenApp.h"
#include "app/ui/CMainFrame.h"
#include "data/ui/CommandIds.h"
#include "common/TestSupport.h"

#include <filesystem>
#include <wx/display.h>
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
    // Read back after pumping, because the window may get another size than the one asked for; the
    // restart is compared with what it really got.
    const wxRect placed = frame->GetRect();
    frame->Close(true);
    Pump();
    ASSERT_TRUE(std::filesystem::exists(SettingsFile()));

    // A new run reads the file again.
    m_app.GetSettings().SetDefaults();
    // The defaults were put back first, so values left in memory by the first frame cannot satisfy
    // the checks below.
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

TEST_F(MainFramePlacementTest, AWindowPartlyBelowTheScreenReopensWhollyOnIt)
{
    const wxRect screen = wxDisplay(0u).GetClientArea();
    CSettings& s = m_app.GetSettings();
    s.bMaksimeret = false;
    s.iVinduesX = 40;
    s.iVinduesY = screen.GetBottom() - 100;
    s.iVinduesBredde = 700;
    s.iVinduesHoejde = 500;
    CMainFrame* frame = m_app.CreateMainFrame();
    // The frame comes out 15 px taller than asked, as where the window manager adds a
    // title bar after wx sized the window.
    frame->SetMinSize(wxSize(-1, 515));
    frame->Show();
    Pump();
    const wxRect r = frame->GetScreenRect();
    EXPECT_TRUE(screen.Contains(r)) << r.y << " + " << r.height << " past " << screen.GetBottom();
    // GetBottom is the last row inside, y + height - 1, so a 515 px frame must start at bottom -
    // 514: moved up 414 px from the stored bottom - 100, and no further.
    EXPECT_EQ(r.GetBottom(), screen.GetBottom());
    EXPECT_EQ(r.x, 40);
    frame->Close(true);
    Pump();
}

} // namespace
