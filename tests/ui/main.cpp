#include "app/ui/CLoenApp.h"
#include "app/ui/DanskSprog.h"
#include "common/Aendringsregister.h"
#include "common/PrivateFolders.h"

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/debug.h>
#include <wx/init.h>

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    // Before GTK starts: it reads the data and config homes once.
    testsupport::InstallPrivateFolders();
    testsupport::InstallAendringsregister(argc > 0 ? argv[0] : "test");
    // The real application object, not started: tests drive its switchboard and frames.
    wxApp::SetInstance(new CLoenApp);
    if (!wxEntryStart(argc, argv))
    {
        // A GUI test without its display fails, and says why; it is never skipped.
        const char* display = std::getenv("DISPLAY");
        fprintf(stderr,
                "wx could not start: the display %s%s%s cannot be reached; run the GUI tests "
                "under xvfb-run (scripts/test starts Xvfb with -noreset)\n",
                display ? "\"" : "", display ? display : "(DISPLAY is not set)",
                display ? "\"" : "");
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
