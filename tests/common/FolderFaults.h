#pragma once

// What another computer or a full disk does to a program folder, for tests of every
// subsystem: a second copy of the program on the same database, a write lock held by
// another process, and writes that fail as on a full disk.

#include <cstdint>
#include <filesystem>
#include <string>
#include <sys/resource.h>
#include <sys/types.h>

namespace testsupport
{

/// Another process (the sqlite3 program) holding the write lock of a database file, as
/// a copy of the program on another computer does in the middle of its transaction.
/// The lock is taken in the constructor and held until Release() or destruction.
class CWriteLockHolder
{
public:
    /// exclusive also keeps readers out where the file uses a rollback journal.
    explicit CWriteLockHolder(const std::filesystem::path& dbFile, bool exclusive = false);
    ~CWriteLockHolder();
    CWriteLockHolder(const CWriteLockHolder&) = delete;
    CWriteLockHolder& operator=(const CWriteLockHolder&) = delete;

    /// True while the other process holds the lock.
    bool Holding() const { return m_holding; }
    /// What the other process said when it could not take the lock.
    const std::string& Error() const { return m_error; }
    /// Ends the other process; its lock goes with it.
    void Release();

private:
    pid_t m_pid = -1;
    int m_in = -1;
    bool m_holding = false;
    std::string m_error;
};

/// While it lives, every write that would make a file of this process larger than limit
/// bytes fails (EFBIG), as on a full disk; limit 0 fails every write to a file. Pipes and
/// terminals are not affected.
class CFullDisk
{
public:
    explicit CFullDisk(std::uintmax_t limit = 0);
    ~CFullDisk();
    CFullDisk(const CFullDisk&) = delete;
    CFullDisk& operator=(const CFullDisk&) = delete;

private:
    rlimit m_old{};
    void (*m_oldHandler)(int) = nullptr;
};

} // namespace testsupport
