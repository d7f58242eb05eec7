#include <clocale>
#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/init.h>

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    wxApp::SetInstance(new wxApp);
    if (!wxEntryStart(argc, argv))
    {
        fprintf(stderr, "wx could not start: is there a display (run under xvfb-run)?\n");
        return 1;
    }
    std::setlocale(LC_NUMERIC, "C");
    const int rc = RUN_ALL_TESTS();
    wxEntryCleanup();
    return rc;
}
