#include "platform/db/IntegrityCheck.h"

#include "platform/db/JetSql.h"

#include <sqlite3.h>

#include <string_view>

namespace platform::db
{

bool QuickCheckHandle(sqlite3* db)
{
    if (db == nullptr)
        return false;
    const SqliteStatement stmt = PrepareOwned(db, "PRAGMA quick_check");
    if (!stmt)
        return false;
    // One row "ok" when sound; otherwise one row per problem, or an error.
    const bool ok =
        sqlite3_step(stmt.get()) == SQLITE_ROW &&
        std::string_view(reinterpret_cast<const char*>(sqlite3_column_text(stmt.get(), 0))) ==
            "ok";
    return ok && sqlite3_step(stmt.get()) == SQLITE_DONE;
}

CBackgroundQuickCheck::~CBackgroundQuickCheck()
{
    Stop();
}

void CBackgroundQuickCheck::Start(const std::string& path, std::function<void()> whenDone)
{
    Stop();
    sqlite3* raw = nullptr;
    // Read-only and without the program's write lock: the check sees one snapshot of the
    // file, and the program's own connection may read (and, once the result is known,
    // write) beside it.
    const int rc = sqlite3_open_v2(path.c_str(), &raw, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX,
                                   nullptr);
    m_db.reset(raw);
    m_stopping = false;
    if (rc == SQLITE_OK)
    {
        sqlite3_busy_timeout(raw, 3000);
        // The indexes are ordered by the program's own collation.
        RegisterJetExtensions(raw);
    }
    {
        const std::lock_guard lock(m_mutex);
        m_result = Result::Running;
    }
    m_thread = std::thread(&CBackgroundQuickCheck::Run, this, std::move(whenDone));
}

void CBackgroundQuickCheck::Run(std::function<void()> whenDone)
{
    const bool sound = QuickCheckHandle(m_db.get());
    {
        const std::lock_guard lock(m_mutex);
        // An interrupted check says nothing about the file.
        m_result = m_stopping ? Result::Stopped : sound ? Result::Sound : Result::Damaged;
    }
    m_doneSignal.notify_all();
    if (whenDone && Peek() != Result::Stopped)
        whenDone();
}

CBackgroundQuickCheck::Result CBackgroundQuickCheck::Wait()
{
    std::unique_lock lock(m_mutex);
    m_doneSignal.wait(lock, [this] { return m_result != Result::Running; });
    return m_result;
}

CBackgroundQuickCheck::Result CBackgroundQuickCheck::Peek() const
{
    const std::lock_guard lock(m_mutex);
    return m_result;
}

void CBackgroundQuickCheck::Stop()
{
    if (!m_thread.joinable())
        return;
    // The handle stays open until the thread has ended.
    m_stopping = true;
    if (m_db)
        sqlite3_interrupt(m_db.get());
    m_thread.join();
    m_db.reset();
}

} // namespace platform::db
