#include "app/ui/CLoenApp.h"
#include "data/ui/Udsat.h"

#include "data/ui/CDialogRegistry.h"
#include "app/ui/CMainFrame.h"
#include "data/ui/CommandIds.h"
#include "payments/CSatserTabel.h"
#include "app/ui/CStartupDlgs.h"
#include "data/ui/CView.h"
#include "app/ui/DanskSprog.h"
#include "data/ui/Help.h"
#include "platform/MessageHook.h"

#include <cassert>
#include <clocale>
#include <exception>

namespace
{

CLoenApp::UpdateHandler g_updateHandler = nullptr;

/// The start-up dialogs on the screen.
class CWxStartupDialogs : public IStartupDialogs
{
public:
    bool AskPassword(std::string& password) override
    {
        CKodeordDlg dlg(&password);
        return dlg.ShowModal() == wxID_OK;
    }

    void ShowStartupError(const std::string& message) override
    {
        COpstartFejlDlg dlg(message);
        dlg.ShowModal();
    }
};

} // namespace

CLoenApp::CLoenApp()
{
    ILoenApp::Register(this);
}

CLoenApp::~CLoenApp()
{
    // The database check's thread tells this object when it is done: it ends first.
    m_core.Close();
    if (ILoenApp::Find() == this)
        ILoenApp::Register(nullptr);
    // Start-up may have ended before OnExit could take the hook back.
    if (platform::ui::GetMessageHook() == &m_messageHook)
        platform::ui::SetMessageHook(nullptr);
}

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

void CLoenApp::SetUpdateHandler(UpdateHandler handler)
{
    g_updateHandler = handler;
}

void CLoenApp::InstallSatsSpoergsmaal()
{
    GetSettings().satsRegister.SetUkendtAarHook([this](int year) {
        // The calculation runs while a screen is being built: the question waits until
        // the screen is shown. The period is computed with the newest rates meanwhile.
        CallAfter([this, year] {
            if (GetDatabase() == nullptr)
                return;
            SpoergOmAtpAar(GetDatabase(), GetSettings(), year, [this](int aar) {
                DialogCall call;
                call.nytAar = aar;
                RunDialog(IDD_ATP_SATSER, Kontekst(), call);
            });
        });
        return false;
    });
}

bool CLoenApp::OnInit()
{
    // A second copy brings the first one forward and ends before it touches any file.
    m_enkeltInstans.SetRaiseHandler([this] { RaiseMainFrame(); });
    if (!m_enkeltInstans.Init())
    {
        // Handing over to the running copy is a normal end (status 0), not a failed start.
        m_handedOver = true;
        return true;
    }
    return StartUp();
}

bool CLoenApp::StartUp()
{
    // '.' is the decimal point wherever the runtime converts numbers, whatever GTK set.
    std::setlocale(LC_NUMERIC, "C");
    InstallDanishTexts();
    platform::ui::SetMessageHook(&m_messageHook);

    std::string arguments;
    for (int i = 1; i < argc; ++i)
        arguments += (i > 1 ? " " : "") + argv[i].utf8_string();
    m_core.ReadCommandLine(arguments);
    m_core.LoadSettings();

    CWxStartupDialogs dialogs;
    // The check of a large file takes seconds: the window shows meanwhile, and every write
    // waits for the result. Told on the check's thread, the result is taken on this one.
    m_core.CheckIntegrityInBackground([this] { CallAfter([this] { OnIntegrityChecked(); }); });
    if (!m_core.OpenDatabase(dialogs))
        return false;
    m_core.BringUpTables();
    m_core.InstallServices();
    InstallSatsSpoergsmaal();
    m_core.SyncCompanySettings();
    // A damaged file the user would not open, asked about at a write of the start.
    if (m_core.TakeIntegrityResult() == CLoenAppCore::CheckOutcome::Quit)
        return false;
    const int firstScreen = m_core.ChooseFirstScreen();

    CMainFrame* frame = CreateMainFrame();
    if (GetSettings().bMaksimeret)
        frame->Maximize();
    frame->Show();
    CreateView(firstScreen);
    frame->CheckViewMenu();
    // The result may have come while the window was made.
    OnIntegrityChecked();

    if (g_updateHandler && g_updateHandler(m_core.GetCommandLine().afterUpdate))
        return false;
    return true;
}

CMainFrame* CLoenApp::CreateMainFrame()
{
    m_mainFrame = new CMainFrame(GetWindowPlacement());
    SetTopWindow(m_mainFrame);
    m_mainFrame->Bind(wxEVT_DESTROY, [this](wxWindowDestroyEvent& e) {
        if (e.GetEventObject() == m_mainFrame)
        {
            m_mainFrame = nullptr;
            m_views.clear();
            // The screens' help window has no parent: it would keep the program running
            // after its main window, and its controller must end before wx does.
            CloseHelp();
        }
        e.Skip();
    });
    return m_mainFrame;
}

void CLoenApp::RaiseMainFrame()
{
    if (!m_mainFrame)
        return;
    m_mainFrame->Iconize(false);
    m_mainFrame->Show();
    m_mainFrame->Raise();
}

void CLoenApp::OnIntegrityChecked()
{
    // Before the main window, start-up takes the result itself.
    if (m_mainFrame == nullptr)
        return;
    // Writes stay refused after a Quit, also those of screens that close now.
    if (m_core.TakeIntegrityResult() == CLoenAppCore::CheckOutcome::Quit && m_mainFrame)
        m_mainFrame->Close(true);
}

int CLoenApp::OnRun()
{
    if (m_handedOver)
        return 0;
    return wxApp::OnRun();
}

int CLoenApp::OnExit()
{
    m_core.Close();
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

bool CLoenApp::CompanyHasEmployees(const std::string& seNr, bool currentOnly)
{
    const std::optional<long> count = m_core.CountEmployees(seNr, currentOnly);
    if (!count)
        return false;
    if (*count == 0)
    {
        platform::ui::Message("Der er ingen medarbejdere i virksomheden. Vælg \"Medarbejdere\" "
                              "for at oprette medarbejderne.");
        return false;
    }
    return true;
}

std::string CLoenApp::GetFirstRealSeNr()
{
    return m_core.GetFirstRealSeNr();
}

mainframe::WindowPlacement CLoenApp::GetWindowPlacement() const
{
    const CSettings& s = m_core.GetSettings();
    mainframe::WindowPlacement p;
    p.maksimeret = s.bMaksimeret;
    p.x = s.iVinduesX;
    p.y = s.iVinduesY;
    p.bredde = s.iVinduesBredde;
    p.hoejde = s.iVinduesHoejde;
    p.visVaerktoejslinje = s.bVisVaerktoejslinje;
    p.visStatuslinje = s.bVisStatuslinje;
    return p;
}

void CLoenApp::StoreWindowPlacement(const mainframe::WindowPlacement& placement)
{
    CSettings& s = GetSettings();
    s.bMaksimeret = placement.maksimeret;
    s.iVinduesX = placement.x;
    s.iVinduesY = placement.y;
    s.iVinduesBredde = placement.bredde;
    s.iVinduesHoejde = placement.hoejde;
    s.bVisVaerktoejslinje = placement.visVaerktoejslinje;
    s.bVisStatuslinje = placement.visStatuslinje;
    SaveSettings();
}

std::string CLoenApp::GetBogvikMappe() const
{
    return m_core.GetSettings().sBogvikMappe;
}

void CLoenApp::SetBogvikMappe(const std::string& folder)
{
    GetSettings().sBogvikMappe = folder;
    SaveSettings();
}

void CLoenApp::SelectBogvikFolder()
{
    if (m_mainFrame)
        m_mainFrame->SelectBogvikFolder();
}

void CLoenApp::ReturnFromStatistics()
{
    // The main frame closes the view (which stores what it keeps, CView::Store) and shows
    // the runs again when the main menu is open.
    if (auto* frame = dynamic_cast<CMainFrame*>(GetTopWindow()))
        udsat::Kald(frame, [frame] { frame->OnStatistikRetur(); });
}
