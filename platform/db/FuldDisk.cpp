/*
 * Works out which folder's disk is short of room when a database write fails. The candidates are
 * the database's own folder and SQLite's temporary folder, compared first by device and then by
 * free bytes. Where the system cannot answer, the choice falls back to the database's folder.
 */
#include "platform/db/FuldDisk.h"

#include <cstdlib>
#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace platform::db
{

namespace
{

bool UsableFolder(const char* path)
{
    struct stat st{};
    // Null is accepted because an unset variable gives it. Creating files in a folder takes both
    // write and search permission.
    return path != nullptr && *path != '\0' && ::stat(path, &st) == 0 && S_ISDIR(st.st_mode) &&
           ::access(path, W_OK | X_OK) == 0;
}

std::optional<dev_t> Device(const fs::path& path)
{
    struct stat st{};
    if (::stat(path.c_str(), &st) != 0)
        return std::nullopt;
    return st.st_dev;
}

fs::path FolderOf(const fs::path& dbPath)
{
    const fs::path folder = dbPath.parent_path();
    // A bare file name such as "data.db" has an empty parent, which stat would reject.
    return folder.empty() ? fs::path(".") : folder;
}

} // namespace

std::optional<std::uintmax_t> FreeBytes(const fs::path& path)
{
    struct statvfs st{};
    if (::statvfs(path.c_str(), &st) != 0)
        return std::nullopt;
    // The cast comes first so the product is computed in the wide type; 1000 blocks of 4096 bytes
    // give 4096000.
    return static_cast<std::uintmax_t>(st.f_bavail) * st.f_frsize;
}

fs::path TempFolder()
{
    // A folder set inside the SQLite library goes before the environment variables.
    if (UsableFolder(sqlite3_temp_directory))
        return sqlite3_temp_directory;
    for (const char* name : {"SQLITE_TMPDIR", "TMPDIR"})
        if (const char* value = std::getenv(name); UsableFolder(value))
            return value;
    for (const char* folder : {"/var/tmp", "/usr/tmp", "/tmp"})
        if (UsableFolder(folder))
            return folder;
    return ".";
}

fs::path FullFolder(const fs::path& dbPath)
{
    const fs::path dbFolder = FolderOf(dbPath);
    const fs::path temp = TempFolder();
    const auto dbDevice = Device(dbFolder);
    const auto tempDevice = Device(temp);
    // On one shared device the free space is the same, so comparing it would tell nothing.
    if (!dbDevice || !tempDevice || *dbDevice == *tempDevice)
        return dbFolder;
    const auto dbFree = FreeBytes(dbFolder);
    const auto tempFree = FreeBytes(temp);
    return dbFree && tempFree && *tempFree < *dbFree ? temp : dbFolder;
}

std::optional<fs::path> NearlyFullFolder(const fs::path& dbPath, std::uintmax_t nearlyFull)
{
    const fs::path folder = FullFolder(dbPath);
    const auto free = FreeBytes(folder);
    // Unknown free space gives no folder, and neither does exactly nearlyFull bytes.
    if (free && *free < nearlyFull)
        return folder;
    return std::nullopt;
}

} // namespace platform::db
