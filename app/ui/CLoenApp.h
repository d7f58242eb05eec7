#pragma once

#include "app/ui/CWxMessageHook.h"

#include <wx/app.h>

class CMainFrame;

/// The application object: start-up, the main window and shut-down.
class CLoenApp : public wxApp
{
public:
    bool OnInit() override;
    int OnExit() override;
    bool OnExceptionInMainLoop() override;

private:
    CWxMessageHook m_messageHook;
    CMainFrame* m_mainFrame = nullptr;
};

wxDECLARE_APP(CLoenApp);
