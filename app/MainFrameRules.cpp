/*
 * Decides which commands are enabled and where the main window lies, as pure functions of their
 * arguments. InitialRect sends a usable stored placement through FitOnScreen and otherwise
 * computes a centred default from the first screen. FitOnScreen relies on Inside and Overlap to
 * keep a rectangle or to choose the screen it is moved to.
 */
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
        // realCompany matters only when no company is current; otherwise the current number just
        // has to differ from the placeholder's.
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
    // Touching an edge counts as inside: x 0 and width 800 fit a screen 800 wide.
    return r.x >= screen.x && r.y >= screen.y && r.x + r.width <= screen.x + screen.width &&
           r.y + r.height <= screen.y + screen.height;
}

long long Overlap(const WindowRect& a, const WindowRect& b)
{
    const long long w = std::min(a.x + a.width, b.x + b.width) - std::max(a.x, b.x);
    const long long h = std::min(a.y + a.height, b.y + b.height) - std::max(a.y, b.y);
    // Both sides must be positive, or two negative ones would multiply to a false area.
    return w > 0 && h > 0 ? w * h : 0;
}

WindowRect Primary(const std::vector<WindowRect>& screens)
{
    // With no screen known, 800 by 600 at the origin stands in, so callers always have a size to
    // work with.
    return screens.empty() ? WindowRect{0, 0, 800, 600} : screens.front();
}

} // namespace

WindowRect FitOnScreen(const WindowRect& r, const std::vector<WindowRect>& screens)
{
    WindowRect screen = Primary(screens);
    long long most = 0;
    for (const WindowRect& s : screens)
    {
        if (Inside(r, s))
            return r;
        // On a tie the earlier screen wins; with no overlap at all the primary one set above
        // remains.
        if (const long long overlap = Overlap(r, s); overlap > most)
        {
            most = overlap;
            screen = s;
        }
    }
    WindowRect fitted = r;
    // Shrinking must come before the clamping, whose upper bound would otherwise fall below the
    // lower one. On a screen from 0 to 1000, x 900 with width 300 is moved to 700.
    fitted.width = std::min(r.width, screen.width);
    fitted.height = std::min(r.height, screen.height);
    fitted.x = std::clamp(r.x, screen.x, screen.x + screen.width - fitted.width);
    fitted.y = std::clamp(r.y, screen.y, screen.y + screen.height - fitted.height);
    return fitted;
}

WindowRect InitialRect(const WindowPlacement& stored, const std::vector<WindowRect>& screens)
{
    const WindowRect primary = Primary(screens);
    const bool placed =
        stored.x != 0 || stored.y != 0 || stored.bredde != 0 || stored.hoejde != 0;
    // A placement partly off its screen, from a screen that is gone or from a damaged file
    // would put the window out of reach.
    if (!stored.maksimeret && placed && stored.bredde > 0 && stored.hoejde > 0)
        return FitOnScreen({stored.x, stored.y, stored.bredde, stored.hoejde}, screens);
    WindowRect r;
    // Multiplying first matters, as 5 / 6 alone is 0 in integers. A screen of 1920 by 1080 gives
    // 1600 by 900 at x 160, y 90.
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
