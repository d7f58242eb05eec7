#pragma once

#include <wx/gdicmn.h>

class wxTopLevelWindow;

/// The part of the screen the main window is on (the first screen without one) that windows
/// may use, the panels of the desktop left out.
wxRect MainScreenArea();

/// Centres a window that opens over the program (a print preview, a message box) on the
/// main window, shrunk where needed and moved so that all of it stays inside
/// MainScreenArea(). Without a main window it is centred on that area.
void PlaceOverMainWindow(wxTopLevelWindow& window);
