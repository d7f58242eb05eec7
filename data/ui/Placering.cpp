/*
 * Fits a window onto the main window's screen by limiting its size, then its centred position.
 */
#include "data/ui/Placering.h"

#include <algorithm>
#include <wx/app.h>
#include <wx/display.h>
#include <wx/toplevel.h>

namespace
{

wxWindow* ShownMainWindow()
{
    wxWindow* main = wxTheApp != nullptr ? wxTheApp->GetTopWindow() : nullptr;
    return main != nullptr && main->IsShown() ? main : nullptr;
}

} // namespace

wxRect MainScreenArea()
{
    const wxWindow* main = ShownMainWindow();
    const int n = main != nullptr ? wxDisplay::GetFromWindow(main) : wxNOT_FOUND;
    // A main window that lies on no display also falls back to display 0.
    return wxDisplay(n == wxNOT_FOUND ? 0u : static_cast<unsigned>(n)).GetClientArea();
}

void PlaceOverMainWindow(wxTopLevelWindow& window)
{
    const wxRect area = MainScreenArea();
    const wxWindow* main = ShownMainWindow();
    // The window being placed may itself be the top window; it is then centred on the area.
    const wxRect under = main != nullptr && main != &window ? main->GetScreenRect() : area;
    wxRect box = window.GetRect();
    // Must precede the clamps: a box larger than the area would put their upper bound below the
    // lower.
    box.width = std::min(box.width, area.width);
    box.height = std::min(box.height, area.height);
    // With area 0 to 1920, under at 1500 and 600 wide, a box of 800 centres at 1400 and is clamped
    // to 1120.
    box.x = std::clamp(under.x + (under.width - box.width) / 2, area.x,
                       area.x + area.width - box.width);
    box.y = std::clamp(under.y + (under.height - box.height) / 2, area.y,
                       area.y + area.height - box.height);
    window.SetSize(box);
}
