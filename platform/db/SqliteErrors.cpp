/*
 * Translates SQLite failures into the terms of the DAO layer. MakeException picks the Jet error
 * number and text for a result code, ClassifyWriteBlock tells what kind of obstacle stopped a
 * write, and RefusingIndex finds the index behind a unique violation by reading SQLite's message
 * and comparing it with the table's indexes. The first two also consult the connection's last
 * error, so they belong right after the failure, before the handle is used again.
 */
#include "platform/db/SqliteErrors.h"

#include "platform/Text.h"

#include <cctype>
#include <cerrno>
#include <filesystem>
#include <new>
#include <string_view>
#include <vector>

namespace platform::db
{

CDaoException MakeException(sqlite3* db, int sqliteCode, const std::string& path)
{
    // The handle's message belongs to its last failure; a code that did not come from it
    // (a planned failure) has only the engine's text for the code.
    const bool ownCode = db && (sqlite3_extended_errcode(db) == sqliteCode
                                || sqlite3_errcode(db) == (sqliteCode & 0xFF));
    const std::string message = ownCode ? sqlite3_errmsg(db) : sqlite3_errstr(sqliteCode);
    auto has = [&](const char* part) { return message.find(part) != std::string::npos; };
    int jetError = jet::kGeneral;
    // The low byte is the primary code: SQLITE_CONSTRAINT_UNIQUE, 2067, gives 19,
    // SQLITE_CONSTRAINT. The constraint case needs the extended code to go further; a bare 19
    // stays a general error.
    switch (sqliteCode & 0xFF)
    {
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        jetError = jet::kLocked;
        break;
    case SQLITE_CONSTRAINT:
        if (sqliteCode == SQLITE_CONSTRAINT_UNIQUE || sqliteCode == SQLITE_CONSTRAINT_PRIMARYKEY)
            jetError = jet::kDuplicateKey;
        else if (sqliteCode == SQLITE_CONSTRAINT_CHECK)
            jetError = jet::kFieldTooSmall;
        break;
    case SQLITE_ERROR:
        // SQLITE_ERROR covers many faults, so the message must tell them apart. An unknown column
        // is reported as a missing parameter because Jet takes a name it does not know for one.
        if (has("no such table"))
            jetError = jet::kNoSuchTable;
        else if (has("no such column"))
            jetError = jet::kTooFewParameters;
        else if (has("syntax error") || has("incomplete input") || has("unrecognized token"))
            jetError = jet::kSyntaxError;
        else if (has("already exists"))
            jetError = jet::kTableExists;
        break;
    case SQLITE_NOTADB:
        jetError = jet::kUnrecognisedFormat;
        break;
    case SQLITE_CORRUPT:
        jetError = jet::kCorrupt;
        break;
    case SQLITE_CANTOPEN:
    {
        // With ec the test does not throw; if the file cannot be examined it counts as not found.
        std::error_code ec;
        jetError = std::filesystem::exists(path, ec) ? jet::kCannotOpen : jet::kFileNotFound;
        break;
    }
    case SQLITE_READONLY:
    case SQLITE_PERM:
    case SQLITE_AUTH:
        jetError = jet::kCannotOpen;
        break;
    case SQLITE_IOERR:
    case SQLITE_FULL:
        jetError = jet::kDiskError;
        break;
    case SQLITE_NOMEM:
        // Thrown from here rather than returned, so running out of memory does not reach the
        // caller as a database error.
        throw std::bad_alloc();
    default:
        break;
    }
    return CDaoException(jetError, message);
}

CDaoDatabase::WriteBlock ClassifyWriteBlock(sqlite3* db, int sqliteCode)
{
    using Block = CDaoDatabase::WriteBlock;
    const int systemErrno = db ? sqlite3_system_errno(db) : 0;
    switch (sqliteCode & 0xFF)
    {
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        return Block::Locked;
    case SQLITE_FULL:
        return Block::DiskFull;
    case SQLITE_READONLY:
    case SQLITE_PERM:
        return Block::ReadOnly;
    case SQLITE_IOERR:
    case SQLITE_CANTOPEN:
        // For these two codes the system's errno gives the reason: a full disk or spent quota, or
        // missing write access. Without such a reason a failed open is no write block, while an
        // I/O error is a disk error.
        if (systemErrno == ENOSPC || systemErrno == EDQUOT)
            return Block::DiskFull;
        if (systemErrno == EROFS || systemErrno == EACCES || systemErrno == EPERM)
            return Block::ReadOnly;
        return (sqliteCode & 0xFF) == SQLITE_IOERR ? Block::DiskError : Block::None;
    default:
        return Block::None;
    }
}

namespace
{
// The rows of a pragma statement, each as its columns' texts.
std::vector<std::vector<std::string>> PragmaRows(sqlite3* db, const std::string& sql)
{
    std::vector<std::vector<std::string>> rows;
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db, sql.c_str(), -1, &stmt, nullptr) != SQLITE_OK)
        return rows;
    while (sqlite3_step(stmt) == SQLITE_ROW)
    {
        std::vector<std::string>& row = rows.emplace_back();
        for (int i = 0; i < sqlite3_column_count(stmt); ++i)
        {
            const auto* text = sqlite3_column_text(stmt, i);
            // A column can be NULL, such as the name of an expression in an index, and becomes an
            // empty text.
            row.emplace_back(text ? reinterpret_cast<const char*>(text) : "");
        }
    }
    sqlite3_finalize(stmt);
    return rows;
}
} // namespace

std::string RefusingIndex(sqlite3* db, const std::string& message)
{
    constexpr std::string_view kPrefix = "UNIQUE constraint failed: ";
    const std::size_t at = message.find(kPrefix);
    if (db == nullptr || at == std::string::npos)
        return {};
    std::string rest = message.substr(at + kPrefix.size());
    // SQLite names the index itself when it is built on expressions. The 7 is the length of "index
    // '", so index 'T$navn' gives T$navn and then navn.
    if (rest.rfind("index '", 0) == 0)
    {
        const std::size_t end = rest.find('\'', 7);
        const std::string name = end == std::string::npos ? std::string() : rest.substr(7, end - 7);
        const std::size_t dollar = name.find('$');
        return dollar == std::string::npos ? name : name.substr(dollar + 1);
    }
    // "T.a, T.b": the table and the columns in the index's order.
    std::string table;
    std::vector<std::string> columns;
    std::size_t start = 0;
    while (start < rest.size())
    {
        std::size_t end = rest.find(", ", start);
        if (end == std::string::npos)
            end = rest.size();
        const std::string part = rest.substr(start, end - start);
        const std::size_t dot = part.find('.');
        if (dot == std::string::npos)
            return {};
        table = part.substr(0, dot);
        columns.push_back(part.substr(dot + 1));
        // Steps over the comma and space. After the last part start lies beyond the end, which
        // stops the loop.
        start = end + 2;
    }
    if (table.empty())
        return {};
    // index_list: seq, name, unique, origin, partial; index_info: seqno, cid, name.
    for (const auto& index : PragmaRows(db, "pragma index_list(" + QuoteName(table) + ")"))
    {
        if (index.size() < 3 || index[2] != "1")
            continue;
        std::vector<std::string> own;
        for (const auto& column : PragmaRows(db, "pragma index_info(" + QuoteName(index[1]) + ")"))
            if (column.size() >= 3)
                own.push_back(column[2]);
        // The order counts, so an index on (a, b) is not mistaken for one on (b, a).
        if (own != columns)
            continue;
        // The layer names an index "<table>$<name>" (SqliteIndexName): the name it was given.
        const std::string eget = table + "$";
        return index[1].rfind(eget, 0) == 0 ? index[1].substr(eget.size()) : index[1];
    }
    // Reached, for instance, when the violated key is an INTEGER PRIMARY KEY, which has no index
    // of its own.
    return {};
}

std::string QuoteName(const std::string& name)
{
    std::string out = "\"";
    for (char c : name)
    {
        out += c;
        if (c == '"')
            out += c;
    }
    return out + "\"";
}

} // namespace platform::db
