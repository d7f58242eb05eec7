#pragma once

#include <memory>

struct sqlite3;
struct sqlite3_stmt;

namespace platform::db
{

/// Closes a connection once its last statement is finalized.
struct CloseDb
{
    void operator()(sqlite3* db) const;
};
/// Finalizes a prepared statement.
struct FinalizeStatement
{
    void operator()(sqlite3_stmt* stmt) const;
};

using SqliteDb = std::unique_ptr<sqlite3, CloseDb>;
using SqliteStatement = std::unique_ptr<sqlite3_stmt, FinalizeStatement>;

/// Prepares one statement of SQLite SQL; null when it cannot be prepared.
SqliteStatement PrepareOwned(sqlite3* db, const char* sql);

} // namespace platform::db
