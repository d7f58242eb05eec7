#include "platform/FileIo.h"

#include "platform/CUniqueFd.h"

#include <cctype>
#include <random>
#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace fs = std::filesystem;

namespace platform::file
{

namespace
{
// The letters or digits that make a temporary file's name unique.
constexpr std::size_t kUnique = 6;
// The mark between a temporary file's target name and its unique part.
constexpr std::string_view kTempMark = ".mvtmp-";
} // namespace

CLockFile::CLockFile(const fs::path& path, std::chrono::milliseconds wait)
{
    m_fd.Reset(::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600));
    if (!m_fd.IsOpen())
    {
        m_unsupported = true;
        return;
    }
    // flock locks belong to the open file description: two stores in one process exclude
    // each other as two processes do.
    const auto deadline = std::chrono::steady_clock::now() + wait;
    for (;;)
    {
        if (::flock(m_fd.Get(), LOCK_EX | LOCK_NB) == 0)
        {
            m_held = true;
            return;
        }
        if (errno == EINTR)
            continue;
        if (errno != EWOULDBLOCK)
        {
            m_unsupported = true;
            return;
        }
        if (std::chrono::steady_clock::now() >= deadline)
            return;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

CLockFile::~CLockFile() = default;

std::optional<std::string> ReadAll(const fs::path& path)
{
    // Plain POSIX reads: a stream library may throw on a read error (a folder in the
    // file's place, a failing disk), and every caller wants a plain "could not read".
    const CUniqueFd fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    if (!fd.IsOpen())
        return std::nullopt;
    struct stat st{};
    if (::fstat(fd.Get(), &st) != 0 || !S_ISREG(st.st_mode))
        return std::nullopt;
    std::string bytes;
    bytes.reserve(static_cast<std::size_t>(st.st_size));
    char buffer[65536];
    for (;;)
    {
        const ssize_t n = ::read(fd.Get(), buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return std::nullopt;
        if (n == 0)
            break;
        bytes.append(buffer, static_cast<std::size_t>(n));
    }
    return bytes;
}

int CreateUnique(std::string& pattern, unsigned mode)
{
    if (pattern.size() < kUnique ||
        pattern.compare(pattern.size() - kUnique, kUnique, "XXXXXX") != 0)
    {
        errno = EINVAL;
        return -1;
    }
    static constexpr char kTegn[] =
        "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    // The name need only be unlikely to be taken (O_EXCL refuses one that is): an engine
    // seeded once a thread spares opening the random device for every file written.
    thread_local std::mt19937_64 random{std::random_device{}()};
    for (int attempt = 0; attempt < 100; ++attempt)
    {
        for (std::size_t i = pattern.size() - kUnique; i < pattern.size(); ++i)
            pattern[i] = kTegn[random() % (sizeof kTegn - 1)];
        CUniqueFd fd(::open(pattern.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC,
                            static_cast<mode_t>(mode)));
        if (!fd.IsOpen())
        {
            if (errno != EEXIST)
                return -1;
            continue;
        }
        // The lock tells RemoveStaleTemporaries that a live writer owns the file. Between
        // the open and the lock another copy may have taken the file for a left-over one
        // and removed it: then the name no longer leads to this file, and another is made.
        ::flock(fd.Get(), LOCK_EX | LOCK_NB);
        struct stat own{};
        struct stat named{};
        if (::fstat(fd.Get(), &own) == 0 && ::lstat(pattern.c_str(), &named) == 0 &&
            own.st_dev == named.st_dev && own.st_ino == named.st_ino)
            return fd.Release();
    }
    return -1;
}

void KeepModeOf(const fs::path& file, const fs::path& replaced)
{
    struct stat old{};
    if (::stat(replaced.c_str(), &old) == 0)
        ::chmod(file.c_str(), old.st_mode & 07777);
}

bool RenameOver(const fs::path& file, const fs::path& target)
{
    KeepModeOf(file, target);
    std::error_code ec;
    fs::rename(file, target, ec);
    return !ec;
}

int CreateTemporaryFor(const fs::path& target, std::string& temp, unsigned mode)
{
    temp = target.string() + std::string(kTempMark) + std::string(kUnique, 'X');
    return CreateUnique(temp, mode);
}

std::optional<std::string_view> TemporaryTarget(std::string_view name)
{
    if (name.size() <= kTempMark.size() + kUnique)
        return std::nullopt;
    const std::size_t mark = name.size() - kUnique - kTempMark.size();
    if (name.compare(mark, kTempMark.size(), kTempMark) != 0)
        return std::nullopt;
    for (std::size_t i = mark + kTempMark.size(); i < name.size(); ++i)
        if (!std::isalnum(static_cast<unsigned char>(name[i])))
            return std::nullopt;
    return name.substr(0, mark);
}

int RemoveStaleTemporaries(const fs::path& folder, std::string_view suffix,
                           std::chrono::minutes unlockedAge)
{
    int removed = 0;
    std::error_code ec;
    const auto now = fs::file_time_type::clock::now();
    for (const auto& entry : fs::directory_iterator(folder, ec))
    {
        const std::string name = entry.path().filename().string();
        std::error_code typeEc;
        const auto target = TemporaryTarget(name);
        if (!target || target->size() <= suffix.size() ||
            target->compare(target->size() - suffix.size(), suffix.size(), suffix) != 0 ||
            !entry.is_regular_file(typeEc) ||
            entry.is_symlink(typeEc))
            continue;
        const CUniqueFd fd(::open(entry.path().c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW));
        if (!fd.IsOpen())
            continue;
        bool stale = false;
        if (::flock(fd.Get(), LOCK_EX | LOCK_NB) == 0)
            stale = true;
        else if (errno != EWOULDBLOCK)
        {
            // No locks on this file system: only a file far older than any write is left over.
            std::error_code timeEc;
            const auto written = entry.last_write_time(timeEc);
            stale = !timeEc && now - written > unlockedAge;
        }
        if (stale && ::unlink(entry.path().c_str()) == 0)
            ++removed;
    }
    return removed;
}

bool WriteAllReplacing(const fs::path& path, std::string_view bytes, unsigned newFileMode)
{
    std::string pattern;
    CUniqueFd fd(CreateTemporaryFor(path, pattern, newFileMode));
    if (!fd.IsOpen())
        return false;
    const fs::path tmp = pattern;

    bool ok = true;
    const char* p = bytes.data();
    std::size_t left = bytes.size();
    while (ok && left > 0)
    {
        const ssize_t n = ::write(fd.Get(), p, left);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            ok = false;
        else
        {
            p += n;
            left -= static_cast<std::size_t>(n);
        }
    }
    ok = ok && ::fsync(fd.Get()) == 0;
    // The file keeps its lock until it has its final name: no other copy takes it for a
    // left-over temporary file meanwhile.
    if (ok && RenameOver(tmp, path))
    {
        fd.Reset();   // the bytes are on the disk already (fsync)
        return true;
    }
    fd.Reset();
    std::error_code ec;
    fs::remove(tmp, ec);
    return false;
}

std::filesystem::path WithExtension(const std::filesystem::path& path,
                                    std::string_view extension)
{
    const std::string name = path.filename().string();
    if (name.size() > extension.size())
    {
        const std::string_view tail = std::string_view(name).substr(name.size() - extension.size());
        bool same = true;
        for (std::size_t i = 0; i < tail.size(); ++i)
            same = same && std::tolower(static_cast<unsigned char>(tail[i])) ==
                               std::tolower(static_cast<unsigned char>(extension[i]));
        if (same)
            return path;
    }
    std::filesystem::path result = path;
    result += std::string(extension);
    return result;
}

bool HasOwnExtension(const std::filesystem::path& path)
{
    const std::string name = path.filename().string();
    const std::size_t dot = name.rfind('.');
    if (dot == std::string::npos || dot == 0)
        return false;
    const std::string extension = name.substr(dot + 1);
    if (extension.size() < 2 || extension.size() > 4)
        return false;
    bool letter = false;
    for (unsigned char c : extension)
    {
        if (!std::isalnum(c))
            return false;
        letter = letter || std::isalpha(c);
    }
    return letter;
}

std::filesystem::path WithDefaultExtension(const std::filesystem::path& path,
                                           std::string_view extension)
{
    return HasOwnExtension(path) ? path : WithExtension(path, extension);
}

} // namespace platform::file
