#include "app/ui/CLoenApp.h"

#include "app/ui/CMainFrame.h"
#include "platform/MessageHook.h"
#include "platform/ProgramFolder.h"

#include <clocale>
#include <exception>

bool CLoenApp::OnInit()
{
    // '.' is the decimal point wherever the runtime converts numbers, whatever GTK set.
    std::setlocale(LC_NUMERIC, "C");
    platform::ui::SetMessageHook(&m_messageHook);
    platform::EnsureReferenceFiles();

    m_mainFrame = new CMainFrame();
    m_mainFrame->Show();
    SetTopWindow(m_mainFrame);
    return true;
}

int CLoenApp::OnExit()
{
    platform::ui::SetMessageHook(nullptr);
    return wxApp::OnExit();
}

bool CLoenApp::OnExceptionInMainLoop()
{
    // Last net: tell the user and keep running, so that no open data is lost.
    std::string what = "ukendt fejl";
    try
    {
        throw;
    }
    catch (const std::exception& e)
    {
        what = e.what();
    }
    catch (...)
    {
    }
    platform::ui::Error("Der opstod en uventet fejl i programmet: " + what);
    return true;
}
