#include "app/COpdatering.h"
#include "app/ui/CLoenApp.h"

namespace
{

// The update only tells the user and fetches signed data files; it never ends the program.
bool KoerOpdatering(bool afterUpdate)
{
    COpdatering opdatering(COpdatering::StandardKonfig());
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
