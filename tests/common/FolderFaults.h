#pragma once

// What another computer does to a program folder, for tests of every subsystem: a write
// lock held by another process, a disk that fills. (A file size limit: CFileSizeLimit in
// TestSupport.h.)

#include <cstddef>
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

/// A small disk of its own (a tmpfs mounted on a new folder) for the object's lifetime,
/// which Fill() makes full as a real one is: every write then fails with ENOSPC. Mounting
/// needs root; Mounted() is false where it is not allowed (the test then skips).
class CSmallDisk
{
public:
    CSmallDisk(const std::filesystem::path& folder, std::size_t bytes);
    ~CSmallDisk();
    CSmallDisk(const CSmallDisk&) = delete;
    CSmallDisk& operator=(const CSmallDisk&) = delete;

    bool Mounted() const { return m_mounted; }
    const std::filesystem::path& Path() const { return m_folder; }
    /// Takes every free byte with a filler file.
    void Fill();
    /// Gives the filler's bytes back.
    void Free();

private:
    std::filesystem::path m_folder;
    bool m_mounted = false;
};

} // namespace testsupport
