#pragma once

#include <wx/defs.h> // before the tab frame header, which tests wxUSE_AUI first
#include <wx/aui/tabmdi.h>

class wxAuiNotebook;
class wxAuiTabCtrl;

class CView;
class ISwitchboard;

/// The tab of one view in the main window. It takes its title from the view and asks the
/// view switchboard before it lets itself close (close box, "Luk", Ctrl+W, Ctrl+F4).
class CChildFrame : public wxAuiMDIChildFrame
{
public:
    CChildFrame(wxAuiMDIParentFrame* parent, int viewNumber, ISwitchboard& switchboard);
    ~CChildFrame() override;

    int GetViewNumber() const { return m_viewNumber; }
    CView* GetView() const { return m_view; }
    /// True once the frame has agreed to close; wx destroys it later, but it counts as gone.
    bool IsClosing() const { return m_closing; }

    /// The window the view is made in (the splitter of the pay-entry sheet).
    virtual wxWindow* GetViewParent() { return this; }
    /// Takes the view made in GetViewParent() and fits it into the frame.
    virtual void SetView(CView* view);
    /// Sets the window title from the active view.
    void UpdateTitle();

    /// The first step of a close where the tab may stay: the view stores (lagring::Lukning::
    /// KanBlive). False when the store left edits unstored (a refused field, a failed write,
    /// "Annuller"): the tab stays with them, in front. A tab's own close and the program's
    /// end ask through this.
    bool AskToClose();
    /// The last step of every close: the view stores what it can (unless AskToClose, given
    /// when asked, stored already) and the frame counts as gone.
    void FinishClose(bool asked);

private:
    void OnClose(wxCloseEvent& event);

    int m_viewNumber;
    ISwitchboard& m_switchboard;
    CView* m_view = nullptr;
    bool m_closing = false;
    /// The last AskToClose stored everything.
    bool m_stored = false;
};

/// Lays a tab row out as it will be drawn: its tabs' places and whether it shows its
/// scroll buttons. The row itself does so only as it draws, which a covered or not yet
/// shown window may never do.
void LayOutTabRow(wxAuiTabCtrl& row);

/// Scrolls the tab row so that the front tab is shown whole, after its title changed.
void ShowFrontTabWhole(wxAuiNotebook& tabs);
