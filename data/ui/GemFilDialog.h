#pragma once

#include <filesystem>
#include <optional>
#include <string>

class wxWindow;

/// What a save dialog proposes.
struct GemFilValg
{
    /// Dialog title; "" gives "Gem som".
    std::string titel{};
    /// A real file name to propose ("Medarbejdere.csv"), never a wildcard.
    std::string forslag{};
    /// Added when the chosen name has no extension of its own (".csv").
    std::string endelse{};
    /// The type list, "Komma-separeret fil (*.csv)|*.csv|Alle filer (*.*)|*.*".
    std::string filter{};
    /// Folder to start in; "" for the folder last used for this kind of file, or the
    /// user's documents folder the first time.
    std::string mappe{};
    /// The kind of file whose last folder is remembered; "" takes the extension.
    std::string art{};
};

/// The program's save dialog: proposes a real name, adds the extension only when the name
/// has none of its own, and asks before an existing file is overwritten (also one that the
/// added extension names). The chosen folder is where the next dialog of the same kind
/// starts. Nullopt when the user cancels.
std::optional<std::filesystem::path> AskSaveFile(wxWindow* parent, const GemFilValg& valg);

/// The folder a save dialog of this kind starts in: the last one chosen in this run, or
/// the user's documents folder.
std::string StartFolder(const GemFilValg& valg);
