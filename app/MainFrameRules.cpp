#include "app/MainFrameRules.h"

#include "app/SwitchboardRules.h"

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
    if (!stored.maksimeret &&
        (stored.x != 0 || stored.y != 0 || stored.bredde != 0 || stored.hoejde != 0))
        return {stored.x, stored.y, stored.bredde, stored.hoejde};
    WindowRect r;
    r.height = screenHeight * 5 / 6;
    r.width = screenWidth * 5 / 6;
    r.y = (screenHeight - r.height) / 2;
    r.x = (screenWidth - r.width) / 2;
    return r;
}

bool ShouldStorePlacement(const WindowPlacement& stored, const WindowPlacement& now,
                          bool minimised)
{
    // A minimised window has no placement worth keeping.
    return !minimised && !(stored == now);
}

} // namespace mainframe
