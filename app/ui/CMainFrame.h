#pragma once

#include "app/MainFrameRules.h"

#include <optional>
#include <string>
#include <wx/defs.h> // before the tab frame header, which tests wxUSE_AUI first
#include <wx/aui/tabmdi.h>

class wxToolBar;
class wxStatusBar;

/// The program's main window: parent of every view's frame, shown as closable tabs, with
/// the menu, toolbar, status bar and accelerators, and the placement kept in the settings.
class CMainFrame : public wxAuiMDIParentFrame
{
public:
    /// Places itself by the stored placement; the caller shows it.
    explicit CMainFrame(const mainframe::WindowPlacement& placement = {});
    ~CMainFrame() override;

    /// The first company of "Virksomhedsdata" that is not the placeholder; "" when none.
    std::string GetFirstRealSeNr();
    /// Stores the bars' visibility in the placement; true when either differed.
    bool SyncBarVisibility(mainframe::WindowPlacement& placement) const;
    /// Sets the check marks of the toolbar and status-bar entries from the bars.
    void CheckViewMenu();
    /// The "&Bogvik..." command: lets the user choose the Bogvik folder.
    void OnBogvik();
    /// Runs OnBogvik; the Bogvik export calls it when no folder is set.
    void SelectBogvikFolder();
    /// The statistics editing view returns: close it and show the statistics runs again.
    void OnStatistikRetur();
    /// The placement now, as it would be stored at close.
    mainframe::WindowPlacement CurrentPlacement() const;
    /// Moves a screen's tab to the front of the tab bar (the main menu's place).
    void PutTabFirst(wxWindow* frame);

protected:
    wxAuiMDIClientWindow* OnCreateClient() override;

private:
    void CreateMenus();
    void CreateBars(const mainframe::WindowPlacement& placement);
    void BindCommands();
    void OnClose(wxCloseEvent& event);
    void OnCommand(wxCommandEvent& event);
    void OnViewCommand(wxCommandEvent& event);
    /// "Udskriv" and "Vis udskrift" follow the active view's printout.
    void OnUpdatePrint(wxUpdateUIEvent& event);
    void OnUpdateCommand(wxUpdateUIEvent& event);
    void OnIdle(wxIdleEvent& event);
    /// The window's first showing: gives the window manager the asked place again.
    void OnFirstShow(wxShowEvent& event);
    /// Where the window was asked to be shown with a frame of another size than asked (a
    /// title bar learnt after wx sized the window, a larger minimum): the frame it got,
    /// moved wholly onto the screen.
    void KeepOnScreen(const mainframe::WindowRect& asked);
    /// Closes the active screen, as its close box does (the switchboard may refuse).
    void CloseActiveView();

    /// Makes the document name a company; false when none can be found.
    bool CompanyStep();
    /// Opens a pay screen anew when the company has employees.
    void OpenPayView(int n);
    /// Closes view n when it is open, so that it starts afresh; false when it stays with its
    /// edits ("Annuller").
    [[nodiscard]] bool CloseWhenOpen(int n);

    wxToolBar* m_toolBar = nullptr;
    wxStatusBar* m_statusBar = nullptr;
    std::string m_keyStates;
    /// The rectangle given at creation until the window is first shown; nothing for a
    /// window shown maximised.
    std::optional<mainframe::WindowRect> m_asked;
    /// The asked rectangle from the first showing to the first idle after it, when the
    /// window is checked once more with the frame it has by then.
    std::optional<mainframe::WindowRect> m_checkAtIdle;
};
