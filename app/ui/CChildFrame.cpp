#include "app/ui/CChildFrame.h"

#include "app/ui/CLoenApp.h"
#include "app/ui/CView.h"
#include "app/ui/CViewRegistry.h"

#include <wx/sizer.h>

CChildFrame::CChildFrame(wxMDIParentFrame* parent, int viewNumber)
    // No sizing border: views fit their frame to themselves. On GTK the frame is a tab
    // and position and border do not apply.
    : wxMDIChildFrame(parent, wxID_ANY, wxString(), wxPoint(10, 10), wxDefaultSize,
                      wxDEFAULT_FRAME_STYLE & ~wxRESIZE_BORDER),
      m_viewNumber(viewNumber)
{
    Bind(wxEVT_CLOSE_WINDOW, &CChildFrame::OnClose, this);
}

void CChildFrame::SetView(CView* view)
{
    m_view = view;
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    wxWindow* parent = GetViewParent();
    sizer->Add(parent == this ? static_cast<wxWindow*>(view) : parent, wxSizerFlags(1).Expand());
    SetSizer(sizer);
    Layout();
}

void CChildFrame::UpdateTitle()
{
    std::string title;
    if (m_view)
        title = m_viewNumber == 1 || m_viewNumber == 2
                    ? DefaultViewTitle(m_viewNumber, m_view->GetDocument())
                    : m_view->GetTitle();
    SetTitle(wxString::FromUTF8(title));
}

void CChildFrame::OnClose(wxCloseEvent& event)
{
    CLoenApp* app = CLoenApp::Find();
    if (event.CanVeto() && app && !app->QueryCloseView(m_view))
    {
        event.Veto();
        return;
    }
    if (m_view)
        m_view->SaveBeforeClose();
    m_closing = true;
    if (app && m_view)
        app->ForgetView(m_view);
    // Destroyed once the current event is handled: a view may close its own frame from
    // one of its handlers. Until then the frame counts as gone.
    CallAfter([this] { Destroy(); });
}
