#include "data/ui/Udsat.h"

#include "data/ui/CChildFrame.h"

#include <wx/dialog.h>

namespace udsat
{

bool Lever(const wxWindow* window)
{
    if (window == nullptr)
        return false;
    for (const wxWindow* w = window; w != nullptr; w = w->GetParent())
    {
        if (w->IsBeingDeleted())
            return false;
        if (auto* frame = dynamic_cast<const CChildFrame*>(w); frame && frame->IsClosing())
            return false;
        if (w->IsTopLevel())
        {
            // A dialog that has ended is hidden with its result set; one not shown yet
            // (still being built) has none.
            auto* dialog = dynamic_cast<const wxDialog*>(w);
            return dialog == nullptr || dialog->IsShown() || dialog->GetReturnCode() == 0;
        }
    }
    return true;
}

} // namespace udsat
