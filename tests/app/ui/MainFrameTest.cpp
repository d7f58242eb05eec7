#include "ui/WxTesting.h"

#include "app/ui/CMainFrame.h"

#include <clocale>
#include <cstdio>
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
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.2f", 3.5);
    EXPECT_STREQ(buf, "3.50");
}
