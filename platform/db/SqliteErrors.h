#pragma once

#include "platform/db/CDaoDatabase.h"
#include "platform/db/CDaoException.h"

#include <sqlite3.h>

#include <string>

/// Inside the database layer: SQLite's errors as Jet's, and statement helpers.
namespace platform::db
{

/// The Jet error for a SQLite result code and the handle's message.
CDaoException MakeException(sqlite3* db, int sqliteCode, const std::string& path);

inline bool IsBusy(int sqliteCode)
{
    const int primary = sqliteCode & 0xFF;
    return primary == SQLITE_BUSY || primary == SQLITE_LOCKED;
}

/// Whether a failure would meet any write now (lock, full disk, read-only file), or only
/// this statement.
CDaoDatabase::WriteBlock ClassifyWriteBlock(sqlite3* db, int sqliteCode);

/// The name (as given to the layer) of the unique index that the engine's message of a refused duplicate key
/// ("UNIQUE constraint failed: T.a, T.b", or "... index 'name'") names or describes: the
/// unique index of table T over exactly those columns; "" when none is found.
std::string RefusingIndex(sqlite3* db, const std::string& message);

/// A name in double quotes, for SQLite SQL the layer writes itself.
std::string QuoteName(const std::string& name);

/// Resets and unbinds a cached statement when it goes out of scope.
class CStatementReset
{
public:
    explicit CStatementReset(sqlite3_stmt* stmt) : m_stmt(stmt) {}
    ~CStatementReset()
    {
        sqlite3_reset(m_stmt);
        sqlite3_clear_bindings(m_stmt);
    }
    CStatementReset(const CStatementReset&) = delete;
    CStatementReset& operator=(const CStatementReset&) = delete;

private:
    sqlite3_stmt* m_stmt;
};

} // namespace platform::db
