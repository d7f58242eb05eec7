/*
 * Brings about two conditions for tests: a database lock held by a separate sqlite3 process, and a
 * tmpfs filled until no write succeeds. The lock holder speaks to its child over two pipes,
 * commands going to the child's standard input and its output and errors coming back on the other.
 * Once the lock is confirmed, the open input pipe is what keeps the child waiting with its
 * transaction open.
 */
#include "common/FolderFaults.h"

#include <fcntl.h>
#include <string>
#include <sys/mount.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace testsupport
{

namespace
{

constexpr const char* kHeld = "held";

/// Reads from fd until end of file.
std::string ReadAll(int fd)
{
    std::string text;
    char buffer[512];
    ssize_t n = 0;
    while ((n = ::read(fd, buffer, sizeof buffer)) > 0)
        text.append(buffer, static_cast<std::size_t>(n));
    return text;
}

} // namespace

CWriteLockHolder::CWriteLockHolder(const std::filesystem::path& dbFile, bool exclusive)
{
    int toChild[2];
    int fromChild[2];
    // Close-on-exec keeps the parent's pipe ends out of the child. If the child held a copy of its
    // own input's write end, it would never see end of input, and Release() would wait forever.
    if (::pipe2(toChild, O_CLOEXEC) != 0)
    {
        m_error = "pipe";
        return;
    }
    if (::pipe2(fromChild, O_CLOEXEC) != 0)
    {
        ::close(toChild[0]);
        ::close(toChild[1]);
        m_error = "pipe";
        return;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, toChild[0], 0);
    posix_spawn_file_actions_adddup2(&actions, fromChild[1], 1);
    // Errors share the pipe with output, so the text of a failed BEGIN ends up in m_error.
    posix_spawn_file_actions_adddup2(&actions, fromChild[1], 2);
    std::string program = "sqlite3";
    std::string batch = "-batch";
    std::string bail = "-bail";
    std::string file = dbFile.string();
    char* argv[] = {program.data(), batch.data(), bail.data(), file.data(), nullptr};
    const int rc = posix_spawnp(&m_pid, "sqlite3", &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(toChild[0]);
    ::close(fromChild[1]);
    if (rc != 0)
    {
        // After a failed spawn the pid's value is unspecified, and Release() must not wait on it.
        m_pid = -1;
        ::close(toChild[1]);
        ::close(fromChild[0]);
        m_error = "sqlite3 could not start";
        return;
    }
    m_in = toChild[1];
    // The answer comes only once the lock is taken; -bail ends the program on an error.
    const std::string commands = std::string(".timeout 5000\nBEGIN ") +
                                 (exclusive ? "EXCLUSIVE" : "IMMEDIATE") +
                                 ";\nSELECT '" + kHeld + "';\n";
    if (::write(m_in, commands.data(), commands.size()) !=
        static_cast<ssize_t>(commands.size()))
    {
        m_error = "write to sqlite3";
        ::close(fromChild[0]);
        Release();
        return;
    }
    std::string answer;
    char c = 0;
    while (::read(fromChild[0], &c, 1) == 1 && c != '\n')
        answer += c;
    // A failed BEGIN stops the child before the SELECT, so the first line is then error text, or
    // empty at end of output, and not the marker.
    m_holding = answer == kHeld;
    if (!m_holding)
    {
        m_error = answer + ReadAll(fromChild[0]);
        ::close(fromChild[0]);
        Release();
        return;
    }
    // Nothing more is read; the other end is closed when the program ends.
    ::close(fromChild[0]);
}

CWriteLockHolder::~CWriteLockHolder()
{
    Release();
}

void CWriteLockHolder::Release()
{
    // Closing comes before waiting, since the child ends only at end of input. Both fields are
    // reset, so the destructor does nothing after an explicit call.
    if (m_in >= 0)
    {
        // End of input ends sqlite3, which rolls back its transaction.
        ::close(m_in);
        m_in = -1;
    }
    if (m_pid > 0)
    {
        ::waitpid(m_pid, nullptr, 0);
        m_pid = -1;
    }
    m_holding = false;
}

CSmallDisk::CSmallDisk(const std::filesystem::path& folder, std::size_t bytes)
    : m_folder(folder)
{
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    const std::string options = "size=" + std::to_string(bytes) + ",mode=0700";
    m_mounted = ::mount("tmpfs", folder.c_str(), "tmpfs", MS_NOSUID | MS_NODEV,
                        options.c_str()) == 0;
}

CSmallDisk::~CSmallDisk()
{
    // A detached unmount succeeds even while a file on the disk is still open.
    if (m_mounted)
        ::umount2(m_folder.c_str(), MNT_DETACH);
}

void CSmallDisk::Fill()
{
    const std::filesystem::path filler = m_folder / ".fyld";
    // Appending lets a later call go on from the end of an existing filler.
    const int fd = ::open(filler.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
    if (fd < 0)
        return;
    static const char block[4096] = {};
    // Whole blocks first, then single bytes into the last partly used page.
    while (::write(fd, block, sizeof block) > 0)
    {
    }
    while (::write(fd, block, 1) > 0)
    {
    }
    ::close(fd);
}

void CSmallDisk::Free()
{
    std::error_code ec;
    std::filesystem::remove(m_folder / ".fyld", ec);
}

} // namespace testsupport
