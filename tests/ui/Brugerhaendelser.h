#pragma once
// The events a user's click, leaving a field or typing into a date field send, for GUI
// tests that drive a control without a window manager's focus.

#include "data/ui/CDatoVaelger.h"

#include <wx/combo.h>
#include <wx/event.h>
#include <wx/textctrl.h>
#include <wx/radiobut.h>
#include <wx/window.h>

/// Sends a control the event a user's click would send.
inline void Click(wxWindow* control)
{
    wxCommandEvent click(wxEVT_BUTTON, control->GetId());
    click.SetEventObject(control);
    control->GetEventHandler()->ProcessEvent(click);
}

/// Sets a radio button and sends the event a user's click on it would send.
inline void ClickRadio(wxRadioButton* radio)
{
    radio->SetValue(true);
    wxCommandEvent click(wxEVT_RADIOBUTTON, radio->GetId());
    click.SetEventObject(radio);
    click.SetInt(1);
    radio->ProcessWindowEvent(click);
}

/// Sends a control the event leaving it would send.
inline void LeaveField(wxWindow* control)
{
    wxFocusEvent lost(wxEVT_KILL_FOCUS, control->GetId());
    lost.SetEventObject(control);
    control->GetEventHandler()->ProcessEvent(lost);
}

/// The combo box of a date field, where the user types; null when it has none.
inline wxComboCtrl* DatoCombo(CDatoVaelger* dato)
{
    for (wxWindow* c : dato->GetChildren())
        if (auto* combo = dynamic_cast<wxComboCtrl*>(c))
            return combo;
    return nullptr;
}

/// Types text into a date field and leaves its text field, as a user who tabs away does.
inline void SkrivDatoOgForlad(CDatoVaelger* dato, const char* text)
{
    wxComboCtrl* combo = DatoCombo(dato);
    combo->SetValue(wxString::FromUTF8(text));
    LeaveField(combo->GetTextCtrl() != nullptr ? static_cast<wxWindow*>(combo->GetTextCtrl())
                                               : combo);
}
