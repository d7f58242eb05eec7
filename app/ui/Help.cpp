/*
 * Looks for the help page in the resource folder at each call, and falls back to a message.
 */
#include "app/ui/Help.h"

#include "platform/MessageHook.h"
#include "platform/ProgramFolder.h"

#include <filesystem>
#include <wx/filename.h>
#include <wx/utils.h>

void ShowProgramHelp()
{
    const std::filesystem::path page = platform::ResourceFolder() / "hjaelp" / "index.html";
    // With ec, a failed look-up gives false instead of an exception and ends in the message.
    std::error_code ec;
    if (std::filesystem::is_regular_file(page, ec))
    {
        wxLaunchDefaultBrowser(wxFileName::FileNameToURL(wxString::FromUTF8(page.string())));
        return;
    }
    platform::ui::Message("Der er ingen hjælp til programmet i denne version.");
}
