#pragma once

#include <wx/dialog.h>

class wxBoxSizer;

/// Base of the program's dialogs: a padded body sizer above a standard button row
/// (wxStdDialogButtonSizer, so OK and Afbryd stand in the platform's order). Escape and
/// the close box always end the dialog as Afbryd, never as OK, so they store nothing;
/// the dialog opens with the focus on its first input field. F1 opens the dialog's help.
class CStdDialog : public wxDialog
{
public:
    /// No parent: the main window owns the dialog. Title in UTF-8.
    CStdDialog(wxWindow* parent, const char* title);

    /// The first enabled, editable input field in creation order (text fields, lists,
    /// check boxes...), or null; it gets the focus when the dialog opens.
    wxWindow* FirstInput() const;

protected:
    /// Where the dialog puts its controls.
    wxBoxSizer* Body() const { return m_body; }
    /// Adds the button row (wxOK, wxCANCEL; none for 0), labels OK okLabel and Cancel
    /// "&Afbryd", and fits the dialog.
    /// Every dialog must fit a 1024x768 screen: wrap long texts rather than widen it.
    /// OK first checks the dialog's amount and date fields (feltkontrol::KontrollerFelter).
    void FinishLayout(long buttons, const char* okLabel = "&OK");

    /// OK (a button with the dialog's affirmative id, or OK) reaches the dialog's own
    /// handlers only when every text field of the dialog fits its kind
    /// (feltkontrol::KontrollerFelter), whatever button row the dialog has.
    bool TryBefore(wxEvent& event) override;

private:
    void OnCharHook(wxKeyEvent& event);

    wxBoxSizer* m_body;
};
