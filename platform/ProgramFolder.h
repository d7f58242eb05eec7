#pragma once

#include <filesystem>
#include <string>

namespace platform
{

/// The folder that holds the database, the settings file and the reference files:
/// MIRVANDTAL_DIR when set, otherwise ~/.local/share/mirvandtal. Created when missing.
std::filesystem::path ProgramFolder();

/// Full path of a file in the program folder.
std::filesystem::path ProgramFile(const std::string& name);

/// The folder the shipped reference files (postnr.txt, DISCO files) are read from.
std::filesystem::path ResourceFolder();

/// Copies every shipped reference file that the program folder lacks. Returns false
/// when a copy failed; existing files are never overwritten.
bool EnsureReferenceFiles();

/// The user's documents folder: XDG_DOCUMENTS_DIR, else the entry of user-dirs.dirs,
/// else ~/Documents. Empty when no home folder is known.
std::filesystem::path DocumentsFolder();

} // namespace platform
