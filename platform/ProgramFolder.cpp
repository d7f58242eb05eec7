#include "platform/ProgramFolder.h"

#include "platform/CUniqueFd.h"
#include "platform/FileIo.h"

#include <cstdlib>
#include <fstream>
#include <system_error>
#include <unistd.h>

namespace fs = std::filesystem;

namespace platform
{

fs::path ProgramFolder()
{
    fs::path folder;
    if (const char* env = std::getenv("MIRVANDTAL_DIR"); env && *env)
        folder = env;
    else if (const char* dataHome = std::getenv("XDG_DATA_HOME"); dataHome && *dataHome)
        folder = fs::path(dataHome) / "mirvandtal";
    else if (const char* home = std::getenv("HOME"); home && *home)
        folder = fs::path(home) / ".local" / "share" / "mirvandtal";
    else
        folder = fs::current_path() / "mirvandtal";
    std::error_code ec;
    // A folder made here is the user's own; one that exists keeps the mode the user gave
    // it (a shared folder on a server keeps its group rights).
    if (fs::create_directories(folder, ec))
        fs::permissions(folder, fs::perms::owner_all, fs::perm_options::replace, ec);
    return folder;
}

fs::path ProgramFile(const std::string& name)
{
    return ProgramFolder() / name;
}

fs::path ResourceFolder()
{
    // An installed copy keeps resources/ beside the program; a build uses the source tree.
    std::error_code ec;
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (!ec)
    {
        fs::path beside = exe.parent_path() / "resources";
        if (fs::is_directory(beside, ec))
            return beside;
    }
    return fs::path(MIRVANDTAL_SOURCE_RESOURCES);
}

bool EnsureReferenceFiles()
{
    const fs::path target = ProgramFolder();
    std::error_code ec;
    bool ok = true;
    for (const auto& entry : fs::directory_iterator(ResourceFolder(), ec))
    {
        if (!entry.is_regular_file())
            continue;
        const fs::path dest = target / entry.path().filename();
        if (fs::exists(dest, ec))
            continue;
        // Copy under a temporary name first so a failed copy never leaves a partial file.
        std::string temp;
        const file::CUniqueFd fd(file::CreateTemporaryFor(dest, temp, 0600));
        if (!fd.IsOpen())
        {
            ok = false;
            continue;
        }
        const fs::path tmp = temp;
        std::error_code copyEc;
        fs::copy_file(entry.path(), tmp, fs::copy_options::overwrite_existing, copyEc);
        if (!copyEc)
            fs::rename(tmp, dest, copyEc);
        if (copyEc)
        {
            fs::remove(tmp, ec);
            ok = false;
        }
    }
    return ok;
}

namespace
{

// The documents entry of the XDG user-dirs file: XDG_DOCUMENTS_DIR="$HOME/Documents".
fs::path DocumentsFromUserDirs(const fs::path& home)
{
    fs::path config;
    if (const char* env = std::getenv("XDG_CONFIG_HOME"); env && *env)
        config = env;
    else
        config = home / ".config";
    std::ifstream in(config / "user-dirs.dirs");
    const std::string key = "XDG_DOCUMENTS_DIR=";
    std::string line;
    while (std::getline(in, line))
    {
        if (line.compare(0, key.size(), key) != 0)
            continue;
        std::string value = line.substr(key.size());
        if (value.size() >= 2 && value.front() == '"' && value.back() == '"')
            value = value.substr(1, value.size() - 2);
        if (value.compare(0, 5, "$HOME") == 0)
            return fs::path(home.string() + value.substr(5));
        if (!value.empty() && value.front() == '/')
            return value;
    }
    return {};
}

} // namespace

fs::path DocumentsFolder()
{
    if (const char* env = std::getenv("XDG_DOCUMENTS_DIR"); env && *env)
        return env;
    const char* home = std::getenv("HOME");
    if (!home || !*home)
        return {};
    fs::path fromFile = DocumentsFromUserDirs(home);
    if (!fromFile.empty())
        return fromFile;
    return fs::path(home) / "Documents";
}

} // namespace platform
