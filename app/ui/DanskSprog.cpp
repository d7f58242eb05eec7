#include "app/ui/DanskSprog.h"

#include <clocale>
#include <cstdlib>
#include <wx/translation.h>

namespace
{

/// True for the locales that carry no language: GTK's texts would stay English.
bool IsLanguageless(const char* locale)
{
    if (!locale)
        return true;
    const std::string name = locale;
    return name.empty() || name == "C" || name == "POSIX" || name.rfind("C.", 0) == 0;
}

} // namespace

std::string UseDanishMessages()
{
    const char* fromEnvironment = std::setlocale(LC_MESSAGES, "");
    if (IsLanguageless(fromEnvironment))
    {
        const char* danish = nullptr;
        for (const char* name : {"da_DK.UTF-8", "da_DK.utf8", "da_DK"})
            if ((danish = std::setlocale(LC_MESSAGES, name)))
                break;
        if (!danish)
        {
            // Without a Danish locale the translations are still reached through
            // LANGUAGE, which gettext honours under any locale except "C" itself.
            if (!std::setlocale(LC_MESSAGES, "C.UTF-8"))
                std::setlocale(LC_MESSAGES, "C");
            setenv("LANGUAGE", "da", 1);
        }
    }
    const char* now = std::setlocale(LC_MESSAGES, nullptr);
    return now ? now : "";
}

bool InstallDanishTexts()
{
    UseDanishMessages();
    auto* translations = new wxTranslations;
    // Replaces (and deletes) any earlier object, so a second call is harmless.
    wxTranslations::Set(translations);
    translations->SetLanguage(wxLANGUAGE_DANISH);
    return translations->AddStdCatalog();
}
