#include "app/COpdatering.h"
#include "app/ui/CLoenApp.h"
#include "app/ui/CMainFrame.h"
#include "app/ui/COpdateringDlg.h"

namespace
{

// The update only tells the user and fetches signed data files; it never ends the program.
bool KoerOpdatering(bool afterUpdate)
{
    CLoenApp& app = CLoenApp::Get();
    CWxOpdateringVisning visning(app.GetMainFrame());
    COpdatering opdatering(COpdatering::StandardKonfig(app.GetDatabase()), &visning);
    if (afterUpdate)
        opdatering.RapporterEfterOpdatering();
    else
        opdatering.TjekVedStart();
    return false;
}

const bool g_opdateringSat = [] {
    CLoenApp::SetUpdateHandler(&KoerOpdatering);
    return true;
}();

} // namespace

wxIMPLEMENT_APP(CLoenApp);
