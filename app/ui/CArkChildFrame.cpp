#include "app/ui/CArkChildFrame.h"

#include "app/ui/CView.h"

#include <wx/splitter.h>

CArkChildFrame::CArkChildFrame(wxAuiMDIParentFrame* parent, int viewNumber)
    : CChildFrame(parent, viewNumber),
      m_splitter(new wxSplitterWindow(this, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                                      wxSP_LIVE_UPDATE | wxSP_3D))
{
}

wxWindow* CArkChildFrame::GetViewParent()
{
    return m_splitter;
}

void CArkChildFrame::SetView(CView* view)
{
    // The grid pane may have split the window with its heading pane already; a screen
    // with one pane (the placeholder) fills the splitter alone.
    if (!m_splitter->IsSplit() && !m_splitter->GetWindow1())
        m_splitter->Initialize(view);
    CChildFrame::SetView(view);
}
