#include "payentry/ui/CArkChildFrame.h"
#include "data/ui/Udsat.h"

#include "data/ui/CView.h"
#include "payentry/ArkFelter.h"

#include <wx/splitter.h>

CArkChildFrame::CArkChildFrame(wxAuiMDIParentFrame* parent, int viewNumber,
                               ISwitchboard& switchboard)
    : CChildFrame(parent, viewNumber, switchboard),
      m_splitter(new wxSplitterWindow(this, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                                      wxSP_LIVE_UPDATE | wxSP_3D))
{
    Bind(wxEVT_SIZE, [this](wxSizeEvent& event) {
        event.Skip();
        udsat::Kald(this, [this] { RecalcRows(); });
    });
}

void CArkChildFrame::SetHeadingLines(bool lines)
{
    m_lines = lines;
    RecalcRows();
}

void CArkChildFrame::RecalcRows()
{
    // The heading keeps its height; the sheet takes the rest.
    if (m_splitter->IsSplit())
        m_splitter->SetSashPosition(arkfelt::OverskriftHoejde(GetClientSize().y, m_lines));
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
