#include "app/ui/CLoenApp.h"

wxIMPLEMENT_APP(CLoenApp);
