#include "app/ui/CDobbeltklikVagt.h"

#include "data/ui/CView.h"

#include <wx/event.h>
#include <wx/settings.h>
#include <wx/window.h>

namespace
{

/// The screen a window belongs to, across dialogs and drop-down lists it opened.
const CView* SkaermAf(wxObject* object)
{
    for (auto* w = dynamic_cast<wxWindow*>(object); w != nullptr; w = w->GetParent())
        if (const auto* view = dynamic_cast<const CView*>(w))
            return view;
    return nullptr;
}

} // namespace

CDobbeltklikVagt::CDobbeltklikVagt()
{
    wxEvtHandler::AddFilter(this);
}

CDobbeltklikVagt::~CDobbeltklikVagt()
{
    wxEvtHandler::RemoveFilter(this);
}

int CDobbeltklikVagt::FilterEvent(wxEvent& event)
{
    const wxEventType type = event.GetEventType();
    if (type != wxEVT_LEFT_DOWN && type != wxEVT_LEFT_DCLICK)
        return Event_Skip;
    // Events made by the program itself carry no time: they are never a user's double click.
    const long tid = event.GetTimestamp();
    if (tid == 0)
        return Event_Skip;
    int dobbeltklik = wxSystemSettings::GetMetric(wxSYS_DCLICK_MSEC);
    if (dobbeltklik <= 0)
        dobbeltklik = 500;
    const CView* skaerm = SkaermAf(event.GetEventObject());
    if (m_tid != 0 && tid >= m_tid && tid - m_tid <= dobbeltklik && skaerm != nullptr
        && skaerm != m_skaerm)
        return Event_Processed;
    if (type == wxEVT_LEFT_DOWN)
    {
        m_tid = tid;
        m_skaerm = skaerm;
    }
    return Event_Skip;
}
