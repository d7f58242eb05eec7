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
    constexpr std::size_t kUnique = 6;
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
        const int fd = ::open(pattern.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC,
                              static_cast<mode_t>(mode));
        if (fd >= 0 || errno != EEXIST)
            return fd;
    }
    return -1;
}

bool WriteAllReplacing(const fs::path& path, std::string_view bytes, unsigned newFileMode)
{
    std::string pattern = path.string() + ".XXXXXX";
    CUniqueFd fd(CreateUnique(pattern, newFileMode));
    if (!fd.IsOpen())
        return false;
    const fs::path tmp = pattern;

    // Keep the mode of the file being replaced, so a folder shared by several users stays
    // readable to them; a new file has the mode it was created with (by default the user's
    // own: payroll data is private).
    struct stat old{};
    if (::stat(path.c_str(), &old) == 0)
        ::fchmod(fd.Get(), old.st_mode & 07777);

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
    ok = fd.Close() && ok;
    std::error_code ec;
    if (ok)
    {
        fs::rename(tmp, path, ec);
        ok = !ec;
    }
    if (!ok)
        fs::remove(tmp, ec);
    return ok;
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
