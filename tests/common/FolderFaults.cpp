#include "common/FolderFaults.h"

#include <csignal>
#include <fcntl.h>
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

CFullDisk::CFullDisk(std::uintmax_t limit)
{
    ::getrlimit(RLIMIT_FSIZE, &m_old);
    // A write past the limit raises SIGXFSZ, which would end the test run.
    m_oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit lower = m_old;
    lower.rlim_cur = static_cast<rlim_t>(limit);
    ::setrlimit(RLIMIT_FSIZE, &lower);
}

CFullDisk::~CFullDisk()
{
    ::setrlimit(RLIMIT_FSIZE, &m_old);
    std::signal(SIGXFSZ, m_oldHandler);
}

} // namespace testsupport
