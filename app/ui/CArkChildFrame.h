#pragma once

#include "app/ui/CChildFrame.h"

class wxSplitterWindow;

/// The frame of the pay-entry sheet: its heading pane and its grid pane in one splitter.
/// The sheet's view is made in the splitter and adds the heading pane there itself.
class CArkChildFrame : public CChildFrame
{
public:
    CArkChildFrame(wxAuiMDIParentFrame* parent, int viewNumber);

    wxWindow* GetViewParent() override;
    void SetView(CView* view) override;
    wxSplitterWindow* GetSplitter() const { return m_splitter; }

private:
    wxSplitterWindow* m_splitter;
};
