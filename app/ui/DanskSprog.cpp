#include "app/ui/DanskSprog.h"

#include <wx/translation.h>

bool InstallDanishTexts()
{
    auto* translations = new wxTranslations;
    // Replaces (and deletes) any earlier object, so a second call is harmless.
    wxTranslations::Set(translations);
    translations->SetLanguage(wxLANGUAGE_DANISH);
    return translations->AddStdCatalog();
}
