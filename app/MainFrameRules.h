#pragma once

#include <string>
#include <vector>

/// The main window's decisions apart from any window: which commands are enabled and
/// where the window is placed.
namespace mainframe
{

/// How a menu command is enabled.
enum class UpdateRule
{
    /// Needs a real company: the current one, or when none is current, any.
    U1,
    /// Needs a real company or the placeholder company to exist.
    U2,
    /// Always enabled.
    U3
};

bool IsEnabled(UpdateRule rule, const std::string& currentSeNr, bool realCompany,
               bool placeholderCompany);

/// The stored placement of the main window and its bars.
struct WindowPlacement
{
    bool maksimeret = false;
    int x = 0;
    int y = 0;
    int bredde = 0;
    int hoejde = 0;
    bool visVaerktoejslinje = true;
    bool visStatuslinje = false;

    bool operator==(const WindowPlacement&) const = default;
};

struct WindowRect
{
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;

    bool operator==(const WindowRect&) const = default;
};

/// The window's rectangle at creation: the stored one, or when the window was maximised or
/// never placed, 5/6 of the screen in each direction, centred.
WindowRect InitialRect(const WindowPlacement& stored, int screenWidth, int screenHeight);
/// The same on several screens (their client areas, the primary first): a stored
/// rectangle that lies on no screen whole is fitted onto the primary one.
WindowRect InitialRect(const WindowPlacement& stored, const std::vector<WindowRect>& screens);

/// A window's rectangle (its frame included) as it must lie: unchanged when it lies whole on
/// a screen; otherwise moved, and where larger than the screen shrunk, onto the screen that
/// holds most of it, or the primary one (the first) when none holds any of it.
WindowRect FitOnScreen(const WindowRect& r, const std::vector<WindowRect>& screens);

/// True when the placement at close must be stored: the window is not minimised and the
/// placement or a bar's visibility differs from the stored one.
bool ShouldStorePlacement(const WindowPlacement& stored, const WindowPlacement& now,
                          bool minimised);

} // namespace mainframe
