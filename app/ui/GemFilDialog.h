#pragma once

#include <filesystem>
#include <optional>
#include <string>

class wxWindow;

/// What a save dialog proposes.
struct GemFilValg
{
    /// Dialog title; "" gives the dialog's own ("Gem som").
    std::string titel;
    /// A real file name to propose ("Medarbejdere.csv"), never a wildcard.
    std::string forslag;
    /// Added when the chosen name lacks it (".csv").
    std::string endelse;
    /// The type list, "Komma-separeret fil (*.csv)|*.csv|Alle filer (*.*)|*.*".
    std::string filter;
    /// Folder to start in; "" for the dialog's default.
    std::string mappe;
};

/// The program's save dialog: proposes a real name, adds the extension only when it is
/// missing, and asks before an existing file is overwritten (also one that the added
/// extension names). Nullopt when the user cancels.
std::optional<std::filesystem::path> AskSaveFile(wxWindow* parent, const GemFilValg& valg);
