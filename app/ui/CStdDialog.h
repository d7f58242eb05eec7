#pragma once

#include <wx/dialog.h>

class wxBoxSizer;

/// Base of the program's dialogs: a padded body sizer above a standard button row.
class CStdDialog : public wxDialog
{
public:
    /// No parent: the main window owns the dialog. Title in UTF-8.
    CStdDialog(wxWindow* parent, const char* title);

protected:
    /// Where the dialog puts its controls.
    wxBoxSizer* Body() const { return m_body; }
    /// Adds the button row (wxOK, wxCANCEL), labels OK okLabel and Cancel "&Afbryd", and
    /// fits the dialog.
    void FinishLayout(long buttons, const char* okLabel = "&OK");

private:
    wxBoxSizer* m_body;
};
