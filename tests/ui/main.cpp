#include "app/ui/CLoenApp.h"
#include "app/ui/DanskSprog.h"

#include <clocale>
#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/debug.h>
#include <wx/init.h>

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    // The real application object, not started: tests drive its switchboard and frames.
    wxApp::SetInstance(new CLoenApp);
    if (!wxEntryStart(argc, argv))
    {
        fprintf(stderr, "wx could not start: is there a display (run under xvfb-run)?\n");
        return 1;
    }
    std::setlocale(LC_NUMERIC, "C");
    InstallDanishTexts();
    // A failed wx assertion is a test failure, never a dialog that hangs the run.
    wxSetAssertHandler([](const wxString& file, int line, const wxString& func,
                          const wxString& cond, const wxString& msg) {
        ADD_FAILURE_AT(file.utf8_string().c_str(), line)
            << func.utf8_string() << ": " << cond.utf8_string() << " " << msg.utf8_string();
    });
    const int rc = RUN_ALL_TESTS();
    wxEntryCleanup();
    return rc;
}
