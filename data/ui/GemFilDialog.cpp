#include "data/ui/GemFilDialog.h"

#include "platform/FileIo.h"
#include "platform/MessageHook.h"

#include <map>
#include <wx/filedlg.h>
#include <wx/stdpaths.h>

namespace
{

/// The folder last chosen per kind of file, for this run.
std::map<std::string, std::string>& LastFolders()
{
    static std::map<std::string, std::string> folders;
    return folders;
}

std::string Kind(const GemFilValg& valg)
{
    if (!valg.art.empty())
        return valg.art;
    if (!valg.endelse.empty())
        return valg.endelse;
    const std::filesystem::path name(valg.forslag);
    return name.extension().string();
}

} // namespace

std::string StartFolder(const GemFilValg& valg)
{
    if (!valg.mappe.empty())
        return valg.mappe;
    const auto it = LastFolders().find(Kind(valg));
    std::error_code ec;
    if (it != LastFolders().end() && std::filesystem::is_directory(it->second, ec))
        return it->second;
    return wxStandardPaths::Get().GetDocumentsDir().utf8_string();
}

std::optional<std::filesystem::path> AskSaveFile(wxWindow* parent, const GemFilValg& valg)
{
    const std::string title = valg.titel.empty() ? "Gem som" : valg.titel;
    wxFileDialog dlg(parent, wxString::FromUTF8(title), wxString::FromUTF8(StartFolder(valg)),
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
    if (chosen.has_parent_path())
        LastFolders()[Kind(valg)] = chosen.parent_path().string();
    if (valg.endelse.empty())
        return chosen;
    const std::filesystem::path path = platform::file::WithDefaultExtension(chosen, valg.endelse);
    // The dialog asked about the name as typed; a name that the extension made is asked
    // about here.
    std::error_code ec;
    if (path != chosen && std::filesystem::exists(path, ec))
    {
        const std::string text = "Filen \"" + path.filename().string() +
                                 "\" findes allerede.\nVil du erstatte den?";
        if (platform::ui::Message(text, platform::ui::Buttons::YesNo,
                                  platform::ui::Icon::Warning, {}, platform::ui::Default::No) != platform::ui::Answer::Yes)
            return std::nullopt;
    }
    return path;
}
