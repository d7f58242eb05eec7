#pragma once

#include <wx/string.h>

class wxWindow;

/// The text with line breaks where a line would pass `bredde` pixels in the window's font:
/// a long label (of a check box too) takes several lines instead of running past the edge
/// of the page that holds it.
wxString Ombrudt(wxWindow& w, const wxString& tekst, int bredde);
