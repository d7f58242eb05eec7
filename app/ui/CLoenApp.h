#pragma once

#include "data/CLandeListe.h"
#include "app/CLoenAppCore.h"
#include "data/CLoenDoc.h"
#include "app/MainFrameRules.h"
#include "data/SwitchboardRules.h"
#include "app/ui/CDobbeltklikVagt.h"
#include "app/ui/CEnkeltInstans.h"
#include "app/ui/CWxMessageHook.h"
#include "data/ui/ILoenApp.h"

#include <array>
#include <optional>
#include <string>
#include <vector>
#include <wx/app.h>
#include <wx/weakref.h>

class CChildFrame;
class CMainFrame;
class CView;

/// The application object: start-up and shut-down, the one shared document and the view
/// switchboard through which every screen is opened, found and closed.
class CLoenApp : public wxApp, public ILoenApp
{
public:
    CLoenApp();
    ~CLoenApp() override;

    /// The running application object, or null when the process runs none.
    static CLoenApp* Find();
    /// The running application object.
    static CLoenApp& Get();

    bool OnInit() override;
    /// Start-up after the single-copy check: locale and texts, settings, database, tables
    /// and the main window with the first screen. False ends the program.
    bool StartUp();
    int OnRun() override;
    int OnExit() override;
    bool OnExceptionInMainLoop() override;

    /// Makes the main window; start-up does this once.
    CMainFrame* CreateMainFrame();
    CMainFrame* GetMainFrame() const { return m_mainFrame; }

    // View switchboard.
    /// The shared document; none before the main window exists.
    CLoenDoc* GetActiveDoc() override;
    /// Brings view n to the front when it is open, else creates it.
    void OpenView(int n);
    /// Closes the views n excludes, then makes a new frame and view n.
    void CreateView(int n) override;
    /// The first open view of number n, or null.
    CView* IsViewOpen(int n) const override;
    /// Fills empty slots of the frame table from the open views.
    void RefreshViewFrames();
    /// Asked by a child frame before it closes: true lets it close.
    bool QueryCloseView(CView* activeView) override;
    /// SE number of the first open view that has one; "" when none.
    std::string GetViewSeNr(bool includeMainMenu) const;
    /// The current company for every screen: the views' company, else the company marked
    /// in the company list, else "".
    std::string GetCurrentSeNr() const;
    /// The name of the company marked in the company list when the current company is
    /// that one (no view keeps one of its own); nothing otherwise.
    std::optional<std::string> GetMarkedNavn() const;
    void OnCompanySeNrChanged(const std::string& oldSeNr, const std::string& newSeNr) override;
    /// A company's data changed: the company list and the main menu update its row.
    void OnCompanyChanged(const std::string& seNr);
    void UpdateEmployeeListName(const std::string& cprNr, const std::string& navn) override;
    void UpdateEmployeeListNumber(const std::string& cprNr,
                                  const std::string& medarbNr) override;

    /// Open views in the order they were made; frames that are closing are left out.
    std::vector<CView*> GetViews() const override;
    /// Takes a view out of the switchboard (its frame closes or it is destroyed).
    void ForgetView(CView* view) override;
    /// The view of the main window's active tab, or null.
    CView* GetActiveView() const override;

    // Company flags by which the main window enables its commands.
    bool HasRealCompany() const { return m_core.HasRealCompany(); }
    void SetRealCompany(bool value) override { m_core.SetRealCompany(value); }
    bool HasPlaceholderCompany() const { return m_core.HasPlaceholderCompany(); }
    void SetPlaceholderCompany(bool value) override { m_core.SetPlaceholderCompany(value); }
    /// Recomputes both flags from "Virksomhedsdata".
    void RefreshCompanyFlags() override { m_core.RefreshCompanyFlags(); }

    /// Settings, database and start-up state.
    CLoenAppCore& GetCore() { return m_core; }
    CSettings& GetSettings() override { return m_core.GetSettings(); }
    CLoenDatabase* GetDatabase() override { return m_core.GetDatabase(); }
    /// Writes "settings.dat"; every change of a setting is followed by this.
    void SaveSettings() override { m_core.SaveSettings(); }
    /// The pay calculation asks once, for a year after the known ATP years, whether the
    /// newest rates still hold, after the screen that computes it is shown (bound at
    /// start-up; tests bind it themselves).
    void InstallSatsSpoergsmaal();
    /// The earlier addition/deduction texts, kept for the whole run.
    CTFTekstHistorik& GetTFTekster() override { return m_core.GetTFTekster(); }
    void ReloadTFTekster(int kode) { m_core.ReloadTFTekster(kode); }
    /// Reads "settings.dat" again, dropping changes not saved.
    void LoadSettings() override { m_core.LoadSettings(); }
    CSettingsStore& GetSettingsStore() override { return m_core.GetSettingsStore(); }
    const CLandeListe& GetLandeListe() const override { return m_landeListe; }

    /// The automatic update, called at the end of start-up with the after-update flag;
    /// true when the program must end so that an installer can run.
    using UpdateHandler = bool (*)(bool afterUpdate);
    static void SetUpdateHandler(UpdateHandler handler);

    /// Counts the company's employees (all rows, or only current, not stopped ones) and
    /// says so when there are none; false also when the count cannot be made.
    bool CompanyHasEmployees(const std::string& seNr, bool currentOnly);
    /// The first company that is not the placeholder; "" when none.
    std::string GetFirstRealSeNr();

    // Settings the main window keeps.
    mainframe::WindowPlacement GetWindowPlacement() const;
    /// Stores the placement and writes the settings.
    void StoreWindowPlacement(const mainframe::WindowPlacement& placement);
    std::string GetBogvikMappe() const;
    /// Stores the Bogvik folder and writes the settings.
    void SetBogvikMappe(const std::string& folder);
    void SelectBogvikFolder() override;
    void ReturnFromStatistics() override;

    /// The SE number given on the command line, or "".
    const std::string& GetCommandLineSeNr() const { return m_core.GetCommandLine().seNr; }

private:
    struct OpenEntry
    {
        CView* view;
        wxWeakRef<CChildFrame> frame;
    };

    // The switchboard's closes (ISwitchboard::CloseView and the rest call them).
    bool DoCloseView(int n) override;
    bool DoCloseCompanyViews(const std::string& seNr, bool includeMainMenu) override;
    bool DoCloseAllButCompanyList() override;
    bool DoCloseWorkViews() override;
    bool DoCloseViews(const std::vector<int>& numbers) override;

    std::vector<switchboard::OpenView> Snapshot() const;
    /// Closes the views at the positions; true when every one closed.
    bool CloseFrames(const std::vector<std::size_t>& positions);
    CChildFrame* FrameOf(int n);

    /// Brings the main window to the front when a second copy asks.
    void RaiseMainFrame();
    /// The database's integrity check has its result: a damaged file is asked about once
    /// the main window shows, and the window closes when the user will not open it.
    void OnIntegrityChecked();

    CEnkeltInstans m_enkeltInstans;
    CDobbeltklikVagt m_dobbeltklikVagt;
    bool m_handedOver = false;
    CWxMessageHook m_messageHook;
    CLoenAppCore m_core;
    CLandeListe m_landeListe;
    CMainFrame* m_mainFrame = nullptr;
    CLoenDoc m_doc;
    std::vector<OpenEntry> m_views;
    std::array<wxWeakRef<CChildFrame>, switchboard::kLastView + 1> m_frames;
};
