#pragma once

#include "data/ui/CChildFrame.h"

class wxSplitterWindow;

/// The frame of the pay-entry sheet: its heading pane and its grid pane in one splitter.
/// The sheet's view is made in the splitter and adds the heading pane there itself.
class CArkChildFrame : public CChildFrame
{
public:
    CArkChildFrame(wxAuiMDIParentFrame* parent, int viewNumber, ISwitchboard& switchboard);

    wxWindow* GetViewParent() override;
    void SetView(CView* view) override;
    wxSplitterWindow* GetSplitter() const { return m_splitter; }
    /// The heading's height follows the sheet's lines flag; sets it and lays out again.
    void SetHeadingLines(bool lines);

private:
    void RecalcRows();

    wxSplitterWindow* m_splitter;
    bool m_lines = false;
};
