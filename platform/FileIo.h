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
bool WriteAllReplacing(const std::filesystem::path& path, std::string_view bytes);

/// path with extension (".csv") added unless its name already ends with it, in any case:
/// "x" and "x.txt" give "x.csv" and "x.txt.csv", "x.csv" and "x.CSV" stay.
std::filesystem::path WithExtension(const std::filesystem::path& path,
                                    std::string_view extension);

} // namespace platform::file
