#include "app/ui/GemFilDialog.h"

#include "platform/FileIo.h"
#include "platform/MessageHook.h"

#include <wx/filedlg.h>

std::optional<std::filesystem::path> AskSaveFile(wxWindow* parent, const GemFilValg& valg)
{
    wxFileDialog dlg(parent, wxString::FromUTF8(valg.titel), wxString::FromUTF8(valg.mappe),
                     wxString::FromUTF8(valg.forslag), wxString::FromUTF8(valg.filter),
                     wxFD_SAVE | wxFD_OVERWRITE_PROMPT);
    if (dlg.ShowModal() != wxID_OK)
        return std::nullopt;
    // GTK gives no path while the dialog is answered without being shown; the folder and
    // the name are always there.
    const std::filesystem::path chosen =
        dlg.GetPath().empty() ? std::filesystem::path(dlg.GetDirectory().utf8_string()) /
                                    dlg.GetFilename().utf8_string()
                              : std::filesystem::path(dlg.GetPath().utf8_string());
    if (valg.endelse.empty())
        return chosen;
    const std::filesystem::path path = platform::file::WithExtension(chosen, valg.endelse);
    // The dialog asked about the name as typed; a name that the extension made is asked
    // about here.
    std::error_code ec;
    if (path != chosen && std::filesystem::exists(path, ec))
    {
        const std::string text = "Filen \"" + path.filename().string() +
                                 "\" findes allerede.\nVil du erstatte den?";
        if (platform::ui::Message(text, platform::ui::Buttons::YesNo,
                                  platform::ui::Icon::Warning) != platform::ui::Answer::Yes)
            return std::nullopt;
    }
    return path;
}
