#pragma once

#include <wx/mdi.h>

/// The program's main window: the MDI parent of every view's frame.
class CMainFrame : public wxMDIParentFrame
{
public:
    CMainFrame();
};
