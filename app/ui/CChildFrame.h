#pragma once

#include <wx/mdi.h>

class CView;

/// The MDI child window of one view. It takes its title from the view and asks the view
/// switchboard before it lets itself close.
class CChildFrame : public wxMDIChildFrame
{
public:
    CChildFrame(wxMDIParentFrame* parent, int viewNumber);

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

private:
    void OnClose(wxCloseEvent& event);

    int m_viewNumber;
    CView* m_view = nullptr;
    bool m_closing = false;
};
