#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>

/// Which disk a write that failed for lack of room filled: the database's own, or the
/// one of the folder SQLite keeps its temporary files in (sorting, large transactions).
namespace platform::db
{

/// Bytes an ordinary user may still write on the file system of path; none when unknown.
std::optional<std::uintmax_t> FreeBytes(const std::filesystem::path& path);

/// The folder SQLite puts its temporary files in, chosen as SQLite chooses it: the
/// variables SQLITE_TMPDIR and TMPDIR, then /var/tmp, /usr/tmp, /tmp, the current folder.
std::filesystem::path TempFolder();

/// The folder whose disk is full after a write of the database at dbPath failed for
/// lack of room: the temporary folder when it lies on another file system with less room
/// than the database's folder, else the database's folder.
std::filesystem::path FullFolder(const std::filesystem::path& dbPath);

/// FullFolder when that folder has less than nearlyFull bytes free; none when neither
/// disk is that full (a failure then lies elsewhere).
std::optional<std::filesystem::path> NearlyFullFolder(const std::filesystem::path& dbPath,
                                                      std::uintmax_t nearlyFull);

} // namespace platform::db
