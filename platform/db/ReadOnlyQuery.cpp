/*
 * Opens a database file just for one query and returns its rows as variants. QueryReadOnly checks
 * in turn that the file exists, that it is a database and that no password is set, and only then
 * prepares and steps the caller's statement. A failure at any of these points leaves as a
 * CDaoException.
 */
#include "platform/db/ReadOnlyQuery.h"

#include "platform/db/CDaoException.h"
#include "platform/db/SqliteHandle.h"
#include "platform/db/StepFailure.h"

#include <filesystem>
#include <memory>
#include <sqlite3.h>

namespace platform::db
{

namespace
{

/// A file name as a URI path: only the characters that end the path need escaping.
std::string UriPath(const std::string& path)
{
    std::string out;
    for (const char c : path)
    {
        // The percent sign is escaped as well, because SQLite decodes %HH in a URI: # becomes %23.
        if (c == '?' || c == '#' || c == '%')
        {
            static const char* const hex = "0123456789ABCDEF";
            out += '%';
            out += hex[static_cast<unsigned char>(c) >> 4];
            out += hex[static_cast<unsigned char>(c) & 15];
        }
        else
            out += c;
    }
    return out;
}

} // namespace

std::vector<std::vector<CVariant>> QueryReadOnly(const std::string& path, const std::string& sql)
{
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec))
        throw CDaoException(jet::kFileNotFound, "Could not find file " + path);
    sqlite3* raw = nullptr;
    // With immutable SQLite does not look for changes, so the file must not be written by others
    // during the query.
    const std::string uri = "file:" + UriPath(path) + "?mode=ro&immutable=1";
    const int rc = sqlite3_open_v2(uri.c_str(), &raw, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI,
                                   nullptr);
    // Wrapped before rc is examined: SQLite usually returns a handle even when opening fails, and
    // it must be closed.
    SqliteDb db(raw);
    // SQLite reads the file's header at the first statement, not here, so a file of another kind
    // is caught by the count below.
    if (rc != SQLITE_OK)
        throw CDaoException(jet::kUnrecognisedFormat, "Not a database: " + path);
    const auto prepare = [&db](const std::string& text) {
        return PrepareOwned(db.get(), text.c_str());
    };
    // The program's password guards this file too: without it, nothing is read.
    if (sqlite3_exec(db.get(), "SELECT count(*) FROM sqlite_master", nullptr, nullptr,
                     nullptr) != SQLITE_OK)
        throw CDaoException(jet::kUnrecognisedFormat, "Not a database: " + path);
    // In a database without this table the statement cannot be prepared, and the check is passed
    // over.
    if (auto guard = prepare("SELECT value FROM MSysMirvandtal WHERE key = 'password'"))
    {
        if (sqlite3_step(guard.get()) == SQLITE_ROW && sqlite3_column_bytes(guard.get(), 0) > 0)
            throw CDaoException(jet::kWrongPassword, "The database has a password");
    }
    auto stmt = prepare(sql);
    if (!stmt)
        throw CDaoException(jet::kGeneral, sqlite3_errmsg(db.get()));
    std::vector<std::vector<CVariant>> rows;
    int step;
    // step outlives the loop, so that the end of the rows can be told from an error that cut them
    // short.
    while ((step = Step(stmt.get())) == SQLITE_ROW)
    {
        std::vector<CVariant> row;
        for (int i = 0; i < sqlite3_column_count(stmt.get()); ++i)
        {
            switch (sqlite3_column_type(stmt.get(), i))
            {
            case SQLITE_INTEGER:
                row.emplace_back(static_cast<long>(sqlite3_column_int64(stmt.get(), i)));
                break;
            case SQLITE_FLOAT: row.emplace_back(sqlite3_column_double(stmt.get(), i)); break;
            case SQLITE_NULL: row.emplace_back(); break;
            default:
                row.emplace_back(std::string(
                    reinterpret_cast<const char*>(sqlite3_column_text(stmt.get(), i))));
                break;
            }
        }
        rows.push_back(std::move(row));
    }
    if (step != SQLITE_DONE)
        throw CDaoException(jet::kGeneral, sqlite3_errmsg(db.get()));
    return rows;
}

} // namespace platform::db
