#pragma once

// Every GUI test includes this instead of <wx/testing.h>, so that an unexpected modal
// dialog is an ordinary test failure and never opens for real.
#include <gtest/gtest.h>
#include <wx/modalhook.h>
#include <wx/string.h>

class CGTestModalHook;
#define wxTEST_DIALOG_HOOK_CLASS CGTestModalHook
#include <wx/testing.h>

class CGTestModalHook : public wxTestingModalHook
{
public:
    using wxTestingModalHook::wxTestingModalHook;

protected:
    void ReportFailure(const wxString& msg) override
    {
        ADD_FAILURE() << msg.utf8_string();
    }

    int Enter(wxDialog* dlg) override
    {
        const int rc = wxTestingModalHook::Enter(dlg);
        return rc == wxID_NONE ? wxID_CANCEL : rc;
    }
};
