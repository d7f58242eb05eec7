#include "app/ui/CMainFrame.h"

#include "platform/MessageHook.h"

CMainFrame::CMainFrame()
    : wxMDIParentFrame(nullptr, wxID_ANY, wxString::FromUTF8(platform::ui::kAppTitle),
                       wxDefaultPosition, wxSize(1024, 700))
{
    CreateStatusBar();
}
