#pragma once

#include "platform/CUniqueFd.h"

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace platform::file
{

/// The whole content of a file; nullopt when it cannot be opened or read.
std::optional<std::string> ReadAll(const std::filesystem::path& path);

/// Writes bytes under a temporary name beside path, flushes them to disk and renames the
/// file into place. On failure returns false and leaves any old file at path untouched.
/// A replaced file's mode is kept; a new file gets newFileMode less the process umask.
bool WriteAllReplacing(const std::filesystem::path& path, std::string_view bytes,
                       unsigned newFileMode = 0600);

/// Creates a new file whose name is pattern with its last six characters ("XXXXXX")
/// replaced by a unique part, as mkstemp does, but with the mode given to open(), so that
/// the process umask applies without being changed. pattern gets the name; the open
/// descriptor (read and write, close-on-exec, holding an exclusive flock that marks the
/// file as being written), or -1.
int CreateUnique(std::string& pattern, unsigned mode);

/// Creates the file a writer fills before it renames it to target: beside target, named
/// "<target name>.mvtmp-" and a unique part of six letters or digits, a mark no user's file
/// carries. temp gets its path; returns the descriptor as CreateUnique does, or -1.
int CreateTemporaryFor(const std::filesystem::path& target, std::string& temp, unsigned mode);

/// The name of the file a temporary of CreateTemporaryFor was made for ("a.pdf" for
/// "a.pdf.mvtmp-Ab12Cd"); nullopt when name carries no such mark.
std::optional<std::string_view> TemporaryTarget(std::string_view name);

/// Gives file the mode of replaced, when replaced exists: a file written under another
/// name and renamed over an old one is then as private (or as shared) as the old one was.
void KeepModeOf(const std::filesystem::path& file, const std::filesystem::path& replaced);

/// Renames file over target with target's mode (KeepModeOf); false when the rename fails.
bool RenameOver(const std::filesystem::path& file, const std::filesystem::path& target);

/// Removes the temporary files of folder that CreateTemporaryFor made for files whose names
/// end in suffix ("<name><suffix>.mvtmp-XXXXXX") for a writer that is gone (killed before
/// its rename): those no process holds locked. Where the file system has no locks, only
/// files unchanged for unlockedAge go. Any other file stays. Returns how many were removed.
int RemoveStaleTemporaries(const std::filesystem::path& folder, std::string_view suffix,
                           std::chrono::minutes unlockedAge = std::chrono::minutes(60));

/// An exclusive lock on a lock file beside the data it guards, held until destruction, so
/// that copies of the program (also on other computers sharing the folder) take turns.
class CLockFile
{
public:
    /// Waits up to wait for the lock; Held() tells whether it was got.
    CLockFile(const std::filesystem::path& path, std::chrono::milliseconds wait);
    ~CLockFile();
    CLockFile(const CLockFile&) = delete;
    CLockFile& operator=(const CLockFile&) = delete;

    bool Held() const { return m_held; }
    /// The file system offers no such locks (or the lock file cannot be made there).
    bool Unsupported() const { return m_unsupported; }

private:
    CUniqueFd m_fd;
    bool m_held = false;
    bool m_unsupported = false;
};

/// path with extension (".csv") added unless its name already ends with it, in any case:
/// "x" and "x.txt" give "x.csv" and "x.txt.csv", "x.csv" and "x.CSV" stay.
std::filesystem::path WithExtension(const std::filesystem::path& path,
                                    std::string_view extension);

/// True when a file name ends in an extension of its own: a dot and two to four letters or
/// digits, at least one a letter ("rapport.txt", not "Løn 01.12" or "A.S").
bool HasOwnExtension(const std::filesystem::path& path);

/// The name as the user gave it when it has an extension of its own ("fil.txt" stays),
/// else with the extension added (WithExtension): "fil" gives "fil.xml".
std::filesystem::path WithDefaultExtension(const std::filesystem::path& path,
                                           std::string_view extension);

} // namespace platform::file
