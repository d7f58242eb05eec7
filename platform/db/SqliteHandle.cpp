/*
 * Gives SQLite handles owners that release them when a scope ends.
 */
#include "platform/db/SqliteHandle.h"

#include <sqlite3.h>

namespace platform::db
{

void CloseDb::operator()(sqlite3* db) const
{
    // sqlite3_close would refuse while statements remain open, and a deleter has no way to report
    // that.
    sqlite3_close_v2(db);
}

void FinalizeStatement::operator()(sqlite3_stmt* stmt) const
{
    sqlite3_finalize(stmt);
}

SqliteStatement PrepareOwned(sqlite3* db, const char* sql)
{
    sqlite3_stmt* stmt = nullptr;
    const int rc = sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr);
    SqliteStatement owned(stmt);
    if (rc != SQLITE_OK)
        owned.reset();
    return owned;
}

} // namespace platform::db
