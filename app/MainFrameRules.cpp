#include "app/MainFrameRules.h"

#include "data/SwitchboardRules.h"

#include <algorithm>

namespace mainframe
{

bool IsEnabled(UpdateRule rule, const std::string& currentSeNr, bool realCompany,
               bool placeholderCompany)
{
    switch (rule)
    {
    case UpdateRule::U1:
        if (currentSeNr.empty())
            return realCompany;
        return currentSeNr != switchboard::kPlaceholderSeNr;
    case UpdateRule::U2: return realCompany || placeholderCompany;
    case UpdateRule::U3: return true;
    }
    return true;
}

WindowRect InitialRect(const WindowPlacement& stored, int screenWidth, int screenHeight)
{
    return InitialRect(stored, std::vector<WindowRect>{{0, 0, screenWidth, screenHeight}});
}

namespace
{

bool Inside(const WindowRect& r, const WindowRect& screen)
{
    return r.x >= screen.x && r.y >= screen.y && r.x + r.width <= screen.x + screen.width &&
           r.y + r.height <= screen.y + screen.height;
}

} // namespace

WindowRect InitialRect(const WindowPlacement& stored, const std::vector<WindowRect>& screens)
{
    const WindowRect primary = screens.empty() ? WindowRect{0, 0, 800, 600} : screens.front();
    const bool placed =
        stored.x != 0 || stored.y != 0 || stored.bredde != 0 || stored.hoejde != 0;
    if (!stored.maksimeret && placed && stored.bredde > 0 && stored.hoejde > 0)
    {
        WindowRect r{stored.x, stored.y, stored.bredde, stored.hoejde};
        for (const WindowRect& screen : screens)
            if (Inside(r, screen))
                return r;
        // A placement from a screen that is gone (or a damaged file) would put the window
        // out of reach: keep its size where it fits and move it onto the primary screen.
        r.width = std::min(r.width, primary.width);
        r.height = std::min(r.height, primary.height);
        r.x = std::clamp(r.x, primary.x, primary.x + primary.width - r.width);
        r.y = std::clamp(r.y, primary.y, primary.y + primary.height - r.height);
        return r;
    }
    WindowRect r;
    r.height = primary.height * 5 / 6;
    r.width = primary.width * 5 / 6;
    r.y = primary.y + (primary.height - r.height) / 2;
    r.x = primary.x + (primary.width - r.width) / 2;
    return r;
}

bool ShouldStorePlacement(const WindowPlacement& stored, const WindowPlacement& now,
                          bool minimised)
{
    // A minimised window has no placement worth keeping.
    return !minimised && !(stored == now);
}

} // namespace mainframe
