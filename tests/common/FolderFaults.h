#pragma once

// What another computer does to a program folder, for tests of every subsystem: a write
// lock held by another process. (A full disk: CFileSizeLimit in TestSupport.h.)

#include <filesystem>
#include <string>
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

} // namespace testsupport
