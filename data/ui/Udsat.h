#pragma once

#include <type_traits> // before wx/weakref.h, which uses std::is_base_of without it
#include <utility>

#include <wx/window.h>
#include <wx/weakref.h>

/// Calls that wait until the current event is handled. A screen may be closed or destroyed
/// before such a call runs (the user pressed Retur, Afbryd or a close box meanwhile), so
/// every deferred call of a screen goes through Kald, which drops it then, and its idle work
/// through Tomgang, which stops then (scripts/check-deferred refuses the other forms).
namespace udsat
{

/// True while window can still be worked on and shown to: it is not destroyed or being
/// destroyed, its tab has not agreed to close, and the dialog that holds it has not ended.
bool Lever(const wxWindow* window);

/// Calls fn once the current event is handled, unless window is gone by then (see Lever).
/// fn may use window and whatever window owns.
template <class F>
void Kald(wxWindow* window, F fn)
{
    window->CallAfter([ref = wxWeakRef<wxWindow>(window), fn = std::move(fn)]() mutable {
        if (Lever(ref.get()))
            fn();
    });
}

/// Calls fn(event) on each idle event of window while window lives (see Lever): idle work
/// of a screen stops once the screen is closing. The event is skipped, so that the window's
/// other idle handlers run as well; fn may ask for more with event.RequestMore().
template <class F>
void Tomgang(wxWindow* window, F fn)
{
    // The handler is bound to window itself, so it goes with the window.
    window->Bind(wxEVT_IDLE, [window, fn = std::move(fn)](wxIdleEvent& event) mutable {
        event.Skip();
        if (Lever(window))
            fn(event);
    });
}

} // namespace udsat
