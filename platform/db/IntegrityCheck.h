#pragma once

#include "platform/db/SqliteHandle.h"

#include <atomic>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

struct sqlite3;

namespace platform::db
{

/// The engine's quick integrity check through an open handle: true when it finds nothing
/// wrong, false when the file is damaged (or cannot be read through).
bool QuickCheckHandle(sqlite3* db);

/// The quick integrity check of a database file on a thread and a read-only connection of
/// its own, so that the program can show its window and read meanwhile.
class CBackgroundQuickCheck
{
public:
    enum class Result
    {
        NotStarted,
        Running,
        Sound,
        /// Damaged, or the file could not be read through.
        Damaged,
        /// Stopped before it was done.
        Stopped
    };

    CBackgroundQuickCheck() = default;
    /// Stops a running check.
    ~CBackgroundQuickCheck();
    CBackgroundQuickCheck(const CBackgroundQuickCheck&) = delete;
    CBackgroundQuickCheck& operator=(const CBackgroundQuickCheck&) = delete;

    /// Starts the check of the file; whenDone, when given, is called on the check's thread
    /// once the result is known (not when the check is stopped).
    void Start(const std::string& path, std::function<void()> whenDone = {});
    /// The result, waiting for a running check to end.
    Result Wait();
    /// The result as it stands now (Running while the check runs).
    Result Peek() const;
    /// Interrupts a running check and waits for its thread.
    void Stop();

private:
    void Run(std::function<void()> whenDone);

    SqliteDb m_db;
    std::thread m_thread;
    mutable std::mutex m_mutex;
    std::condition_variable m_doneSignal;
    Result m_result = Result::NotStarted;
    std::atomic<bool> m_stopping = false;
};

} // namespace platform::db
