#pragma once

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
/// descriptor (read and write, close-on-exec), or -1.
int CreateUnique(std::string& pattern, unsigned mode);

/// path with extension (".csv") added unless its name already ends with it, in any case:
/// "x" and "x.txt" give "x.csv" and "x.txt.csv", "x.csv" and "x.CSV" stay.
std::filesystem::path WithExtension(const std::filesystem::path& path,
                                    std::string_view extension);

} // namespace platform::file
