#include "ui/WxTesting.h"

#include "data/CLoenDoc.h"
#include "data/CSettings.h"
#include "app/ui/CLoenApp.h"
#include "app/ui/CMainFrame.h"
#include "common/ServiceStandIns.h"
#include "common/TestSupport.h"
#include "data/MedarbejderServices.h"
#include "platform/MessageHook.h"

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <wx/app.h>

TEST(MainFrame, OpensAndCloses)
{
    auto* frame = new CMainFrame();
    frame->Show();
    wxTheApp->ProcessPendingEvents();
    EXPECT_EQ(frame->GetTitle().utf8_string(), "Mirvandtal 2025 v.1");
    EXPECT_TRUE(frame->IsShown());
    EXPECT_TRUE(frame->Close(true));
    wxTheApp->ProcessPendingEvents();
    wxTheApp->Yield(true);
}

TEST(MainFrame, NumericLocaleStaysC)
{
    testsupport::CTempProgramFolder folder;
    // Start-up installs the services; they are taken back at the end.
    const testsupport::CSavedServices services;
    auto format = [] {
        char buf[32];
        std::snprintf(buf, sizeof buf, "%.2f", 3.5);
        return std::string(buf);
    };
    const std::string before = std::setlocale(LC_ALL, nullptr);
    // GTK takes the user's locale when it starts; a Danish one writes a decimal comma.
    ASSERT_NE(std::setlocale(LC_ALL, "da_DK.UTF-8"), nullptr);
    ASSERT_EQ(format(), "3,50");

    CLoenApp& app = CLoenApp::Get();
    // The program starts once with fresh settings; an earlier test may have left others.
    app.GetSettings() = CSettings();
    const bool started = app.StartUp();
    const std::string afterStart = format();
    const std::string parsed = std::to_string(std::strtod("2.25", nullptr));
    if (app.GetMainFrame())
    {
        *app.GetActiveDoc() = CLoenDoc();
        app.GetMainFrame()->Destroy();
    }
    wxTheApp->ProcessPendingEvents();
    wxTheApp->ProcessIdle();
    app.GetCore().Close();
    platform::ui::SetMessageHook(nullptr);
    std::setlocale(LC_ALL, before.c_str());

    ASSERT_TRUE(started);
    EXPECT_EQ(afterStart, "3.50");
    EXPECT_EQ(parsed, "2.250000");
}
