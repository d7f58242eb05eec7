#include "app/ui/CLoenApp.h"

#include "app/CommandLine.h"
#include "app/ui/CMainFrame.h"
#include "app/ui/CView.h"
#include "platform/MessageHook.h"
#include "platform/ProgramFolder.h"

#include <cassert>
#include <clocale>
#include <exception>

CLoenApp::CLoenApp() = default;

CLoenApp::~CLoenApp() = default;

CLoenApp* CLoenApp::Find()
{
    return dynamic_cast<CLoenApp*>(wxTheApp);
}

CLoenApp& CLoenApp::Get()
{
    CLoenApp* app = Find();
    assert(app);
    return *app;
}

bool CLoenApp::OnInit()
{
    // '.' is the decimal point wherever the runtime converts numbers, whatever GTK set.
    std::setlocale(LC_NUMERIC, "C");
    platform::ui::SetMessageHook(&m_messageHook);
    platform::EnsureReferenceFiles();

    std::string arguments;
    for (int i = 1; i < argc; ++i)
        arguments += (i > 1 ? " " : "") + argv[i].utf8_string();
    const CommandLine commandLine = ReadCommandLine(arguments);
    m_commandLineSeNr = commandLine.seNr;

    CMainFrame* frame = CreateMainFrame();
    if (m_placement.maksimeret)
        frame->Maximize();
    frame->Show();
    CreateView(switchboard::kCompanyList);
    frame->CheckViewMenu();
    return true;
}

CMainFrame* CLoenApp::CreateMainFrame()
{
    m_mainFrame = new CMainFrame(m_placement);
    SetTopWindow(m_mainFrame);
    m_mainFrame->Bind(wxEVT_DESTROY, [this](wxWindowDestroyEvent& e) {
        if (e.GetEventObject() == m_mainFrame)
        {
            m_mainFrame = nullptr;
            m_views.clear();
        }
        e.Skip();
    });
    return m_mainFrame;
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

bool CLoenApp::CompanyHasEmployees(const std::string&, bool)
{
    return false;
}

std::string CLoenApp::GetFirstRealSeNr()
{
    return {};
}

mainframe::WindowPlacement CLoenApp::GetWindowPlacement() const
{
    return m_placement;
}

void CLoenApp::StoreWindowPlacement(const mainframe::WindowPlacement& placement)
{
    m_placement = placement;
}

std::string CLoenApp::GetBogvikMappe() const
{
    return m_bogvikMappe;
}

void CLoenApp::SetBogvikMappe(const std::string& folder)
{
    m_bogvikMappe = folder;
}
