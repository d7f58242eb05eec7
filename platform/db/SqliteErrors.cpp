#include "platform/db/SqliteErrors.h"

#include "platform/Text.h"

#include <cctype>
#include <cerrno>
#include <filesystem>
#include <new>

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
        if (systemErrno == ENOSPC || systemErrno == EDQUOT)
            return Block::DiskFull;
        if (systemErrno == EROFS || systemErrno == EACCES || systemErrno == EPERM)
            return Block::ReadOnly;
        return (sqliteCode & 0xFF) == SQLITE_IOERR ? Block::DiskError : Block::None;
    default:
        return Block::None;
    }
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
