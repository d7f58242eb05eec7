#pragma once

#include <wx/dialog.h>
#include <wx/modalhook.h>
#include <wx/timer.h>
#include <wx/uiaction.h>

/// While registered, lets each modal dialog open for real and presses a key (Escape unless
/// told) on it through the X server, as the user does. A dialog the key leaves open is ended
/// with wxID_ABORT after a few tries and counted, so that the test fails instead of hanging.
struct CTastPaaDialog : wxModalDialogHook
{
    explicit CTastPaaDialog(int tast = WXK_ESCAPE) : key(tast)
    {
        timer.Bind(wxEVT_TIMER, [this](wxTimerEvent&) {
            if (++ticks < 4)
            {
                // No window manager on the test display gives the dialog the focus.
                dialog->Raise();
                wxUIActionSimulator().Char(key);
                return;
            }
            ++leftOpen;
            dialog->EndModal(wxID_ABORT);
        });
    }
    int Enter(wxDialog* dlg) override
    {
        dialog = dlg;
        ticks = 0;
        timer.Start(300);
        return wxID_NONE;
    }
    void Exit(wxDialog*) override { timer.Stop(); }

    int key;
    wxTimer timer;
    wxDialog* dialog = nullptr;
    int ticks = 0;
    int leftOpen = 0;
};
