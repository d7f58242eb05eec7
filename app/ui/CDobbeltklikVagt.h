#pragma once

#include <wx/eventfilter.h>

class CView;

/// Drops the second press of a double click when it lands in another screen than the first:
/// the first press opened that screen (or brought it to the front) where the pointer is, and
/// the second would press whatever button of it lies there ("Afslut lønperiode" under
/// "Løn" of the menu).
class CDobbeltklikVagt : public wxEventFilter
{
public:
    CDobbeltklikVagt();
    ~CDobbeltklikVagt() override;
    CDobbeltklikVagt(const CDobbeltklikVagt&) = delete;
    CDobbeltklikVagt& operator=(const CDobbeltklikVagt&) = delete;

    int FilterEvent(wxEvent& event) override;

private:
    /// When the last press that went through happened (the X server's milliseconds; 0: none)
    /// and the screen it landed in (null: outside every screen). Only compared, never used.
    long m_tid = 0;
    const CView* m_skaerm = nullptr;
};
