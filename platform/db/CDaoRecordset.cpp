/*
 * Reads and changes the rows of a SQLite database through a cursor that behaves like a DAO
 * recordset. Loaded rows live in three parallel vectors (values, rowids, deletion marks) with
 * m_pos as the cursor. A query is read whole when opened, a table in growing pages as the cursor
 * needs them, and a forward-only read keeps one row that the next step overwrites. Changes gather
 * in an edit buffer begun by Edit or AddNew and reach the database in Update, where an edited row
 * is addressed by its rowid.
 */
#include "platform/db/CDaoRecordset.h"

#include "platform/db/CDaoDatabase.h"
#include "platform/db/CDaoException.h"
#include "platform/db/DeclType.h"
#include "platform/db/JetSql.h"
#include "platform/db/SqliteErrors.h"
#include "platform/db/StepFailure.h"
#include "platform/Text.h"

#include <atomic>
#include <cstdint>
#include <cstring>
#include <sqlite3.h>

namespace platform::db
{
namespace
{

// Pages of a table-type recordset grow from a few rows after a seek to this size.
constexpr std::size_t kFirstPage = 4;
// FetchMore multiplies the page by four up to this cap, so the reads ask for 4, 16, 64, 256 and
// 1024 rows and then stay at 1024.
constexpr std::size_t kMaxPage = 1024;


// Folds A to Z only and leaves other bytes alone; ColumnIndex has a second, slower pass for names
// this cannot match.
std::string LowerAscii(std::string s)
{
    for (char& c : s)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c + 32);
    return s;
}

[[noreturn]] void NoCurrentRecord()
{
    throw CDaoException(jet::kNoCurrentRecord, "No current record");
}

// A table object writes its rows with the same columns again and again: the statement
// text of a wide row is built once per column set (its serial), table, kind and set of
// columns written.
template <class Columns>
const std::string& WriteSql(std::uint64_t serial, bool add, const std::string& tableName,
                            const std::vector<bool>& written, const Columns& columns)
{
    // One built statement with everything its text depends on. The serial stands for the columns,
    // which saves comparing their names.
    struct Kept
    {
        std::uint64_t serial = 0;
        bool add = false;
        std::string table;
        std::vector<bool> written;
        std::string sql;
    };
    // One list per thread, so no lock is needed. A returned reference holds only until a later
    // call adds or evicts an entry; Update therefore works on a copy.
    static thread_local std::vector<Kept> kept;
    for (const Kept& k : kept)
        if (k.serial == serial && k.add == add && k.written == written && k.table == tableName)
            return k.sql;
    std::string names;
    std::string marks;
    for (std::size_t k = 0; k < columns.size(); ++k)
    {
        // A column left out keeps its value in an UPDATE and takes the table's default in an
        // INSERT.
        if (!written[k])
            continue;
        // The origin is the column's name in the table; the name shown by a query may be an alias.
        const std::string name = QuoteName(columns[k].origin);
        names += (names.empty() ? "" : ", ") + name + (add ? "" : " = ?");
        marks += marks.empty() ? "?" : ", ?";
    }
    const std::string table = QuoteName(tableName);
    // Quoting aside, columns A and B give "INSERT INTO T (A, B) VALUES (?, ?)" or "UPDATE T SET A
    // = ?, B = ? WHERE rowid = ?", with the rowid bound last. An UPDATE without columns stays an
    // empty text, which Update does not run.
    std::string sql;
    if (add)
        sql = names.empty() ? "INSERT INTO " + table + " DEFAULT VALUES"
                            : "INSERT INTO " + table + " (" + names + ") VALUES (" + marks + ")";
    else if (!names.empty())
        sql = "UPDATE " + table + " SET " + names + " WHERE rowid = ?";
    constexpr std::size_t kKept = 16;
    // The entry added first goes first, however often it is used, so the search above passes at
    // most 16 entries.
    if (kept.size() >= kKept)
        kept.erase(kept.begin());
    kept.push_back({serial, add, tableName, written, std::move(sql)});
    return kept.back().sql;
}

} // namespace

CDaoRecordset::CDaoRecordset(CDaoDatabase* db) : m_db(db) {}

CDaoRecordset::~CDaoRecordset() = default;

// Puts the recordset in its closed state, where both ends are true and m_exhausted stops
// FetchMore. The opening methods start here so that nothing of an earlier read remains.
// m_lastAddedId is left alone and outlives a close.
void CDaoRecordset::Reset()
{
    m_open = false;
    m_tableType = false;
    m_updatable = false;
    m_table.clear();
    // Closed recordsets share one empty set, so m_set can be used without a null test and the
    // column count is zero.
    static const std::shared_ptr<const ColumnSet> none = MakeColumnSet({});
    m_set = none;
    m_rows.clear();
    m_rowids.clear();
    m_deleted.clear();
    m_pos = 0;
    m_bof = m_eof = true;
    m_noMatch = false;
    m_index = {};
    m_indexColumns.clear();
    m_hasIndex = false;
    m_exhausted = true;
    m_lastKey.clear();
    m_lastRowid = 0;
    m_tableIndexes.clear();
    m_editMode = EditMode::None;
    m_editRow.clear();
    m_editSet.clear();
    m_forward.reset();
}

// Deleter of m_forward. Finalizing also ends a read that was left before its last row.
void CDaoRecordset::FinalizeForward::operator()(sqlite3_stmt* stmt) const
{
    sqlite3_finalize(stmt);
}

// A forward-only read has one row in memory and cannot go back, so the other moves, the record
// count, Edit, AddNew and Delete call this first.
void CDaoRecordset::CheckNotForward() const
{
    if (m_forward)
        throw CDaoException(jet::kNotSupported,
                            "Operation is not supported for a forward-only read");
}

void CDaoRecordset::Close()
{
    Reset();
}

// Completes a column set with its serial and name lookup. From then on it is const, so recordsets
// and the statement it is kept with can share it.
std::shared_ptr<const CDaoRecordset::ColumnSet> CDaoRecordset::MakeColumnSet(ColumnSet set)
{
    // Atomic, so sets made on different threads at the same time still get different serials;
    // WriteSql takes equal serials to mean equal columns.
    static std::atomic<std::uint64_t> serial{0};
    set.serial = ++serial;
    for (std::size_t k = 0; k < set.columns.size(); ++k)
        set.byName.emplace(LowerAscii(set.columns[k].name), static_cast<int>(k));
    return std::make_shared<const ColumnSet>(std::move(set));
}

// Reads the table's definition first; a caller that already holds one can pass it to the other
// overload.
void CDaoRecordset::OpenTable(const std::string& table)
{
    CDaoTableDef def(m_db);
    def.Open(table);
    OpenTable(def);
}

// Copies the name, fields and indexes out of the definition, so def is not needed after the call.
// The reset comes before the check, so a failed open leaves the recordset closed.
void CDaoRecordset::OpenTable(const CDaoTableDef& def)
{
    Reset();
    if (!def.IsInDatabase())
        throw CDaoException(jet::kNoSuchTable,
                            "The engine cannot find the input table '" + def.GetName() + "'");
    m_table = def.GetName();
    ColumnSet set;
    for (int k = 0; k < def.GetFieldCount(); ++k)
    {
        const CDaoFieldInfo& field = def.GetFieldInfo(k);
        // The fields must come in the table's own order, because ReadRows matches them by position
        // with the * of SelectSql. Name and origin are equal here, which makes each column
        // writable.
        set.columns.push_back({field.name, field.name, field.type, field.size,
                               (field.attributes & dbAutoIncrField) != 0});
    }
    m_set = MakeColumnSet(std::move(set));
    for (int k = 0; k < def.GetIndexCount(); ++k)
        m_tableIndexes.push_back(def.GetIndexInfo(k));
    // Set before the first page is read: ReadRows takes m_tableType as a sign that the rowid is
    // the first result column.
    m_tableType = true;
    m_updatable = true;
    m_open = true;
    FetchFirst();
}

// Opens a query and reads all its rows at once. A select on a single table is tried with the rowid
// added so that its rows can be changed; otherwise the query runs as written and is read-only.
void CDaoRecordset::OpenSql(const std::string& jetSql, const Params& params)
{
    Reset();
    const std::string& sql = m_db->Translate(jetSql);
    std::string table;
    std::size_t insertAt = 0;
    sqlite3_stmt* stmt = nullptr;
    bool withRowid = false;
    // The columns of a statement are worked out once and kept with it; a statement that
    // SQLite prepared again (the schema changed) has them worked out anew.
    const auto kept = [this](sqlite3_stmt* s) -> std::shared_ptr<const ColumnSet> {
        auto set = std::static_pointer_cast<const ColumnSet>(m_db->StatementData(s));
        // The last argument 0 leaves SQLite's counter as it is, so it can be compared with the
        // count kept in the set: kept at 0 and now 1, the set is out of date.
        if (set && set->reprepared == sqlite3_stmt_status(s, SQLITE_STMTSTATUS_REPREPARE, 0))
            return set;
        return nullptr;
    };
    std::shared_ptr<const ColumnSet> set;
    if (m_db->SingleTableSelect(sql, table, insertAt))
    {
        // Read the rowid beside the columns, so that rows can be changed.
        const std::string rowidSql = sql.substr(0, insertAt) + " rowid," + sql.substr(insertAt);
        // With insertAt just after SELECT, "SELECT A FROM T" becomes "SELECT rowid, A FROM T".
        // This can fail, for instance on a table made WITHOUT ROWID, and the plain text is then
        // used instead.
        try
        {
            stmt = m_db->Prepare(rowidSql);
            withRowid = true;
            set = kept(stmt);
            m_table = set ? set->table : m_db->FindTable(table);
        }
        catch (const CDaoException&)
        {
            // Clearing the statement sends control to the plain prepare below. m_table is still
            // empty here, since its assignment is the last step of the try block.
            stmt = nullptr;
            withRowid = false;
            set = nullptr;
        }
    }
    if (!stmt)
    {
        stmt = m_db->Prepare(sql);
        set = kept(stmt);
    }
    if (!set)
    {
        // m_table must be known by now, because MakeColumns compares each column's own table with
        // it.
        set = MakeColumnSet(MakeColumns(stmt, withRowid));
        m_db->StatementData(stmt) = set;
    }
    m_set = set;
    m_updatable = withRowid && !m_table.empty();
    m_open = true;
    ReadRows(stmt, params, 0);
    m_pos = 0;
    m_bof = m_eof = m_rows.empty();
}

// Describes the result columns of a prepared statement. When the rowid was added in front it is
// skipped, so result column 1 becomes column 0 of the set.
CDaoRecordset::ColumnSet CDaoRecordset::MakeColumns(sqlite3_stmt* stmt, bool withRowid) const
{
    ColumnSet made;
    made.table = m_table;
    made.reprepared = sqlite3_stmt_status(stmt, SQLITE_STMTSTATUS_REPREPARE, 0);
    const int first = withRowid ? 1 : 0;
    for (int k = first; k < sqlite3_column_count(stmt); ++k)
    {
        Column column;
        column.name = sqlite3_column_name(stmt, k);
        // SQLite reports a declared type only for a column taken straight from a table. For an
        // expression it is null, and the column keeps its default type and size.
        const char* decl = sqlite3_column_decltype(stmt, k);
        const char* origin = sqlite3_column_origin_name(stmt, k);
        const char* ownTable = sqlite3_column_table_name(stmt, k);
        if (decl)
        {
            const CDaoFieldInfo info = FieldFromDeclType(decl, false);
            column.type = info.type;
            column.size = info.size;
            // Only the exact declaration INTEGER, in capitals, sets this mark. Update uses it to
            // show the new id in an added row.
            column.autoNumber = std::strcmp(decl, "INTEGER") == 0;
        }
        // Only columns that come straight from the opened table get an origin. "SELECT A AS B"
        // gives name B and origin A, so a write goes to A; an expression has no origin and
        // SetFieldValue refuses it.
        if (withRowid && origin && ownTable && text::EqualsNoCase(ownTable, m_table))
            column.origin = origin;
        made.columns.push_back(column);
    }
    return made;
}

// Opens a query for one walk from first to last row without keeping the rows passed. The first row
// is read here, so the caller can test for the end at once.
void CDaoRecordset::OpenSqlForward(const std::string& jetSql, const Params& params)
{
    Reset();
    const std::string& sql = m_db->Translate(jetSql);
    if (m_db->Handle() == nullptr)
        throw CDaoException(jet::kGeneral, "The database is not open");
    // A statement of its own: one from the database's cache could be reset by another
    // read of the same text while this one walks it.
    sqlite3_stmt* raw = nullptr;
    const char* tail = nullptr;
    const int rc = sqlite3_prepare_v2(m_db->Handle(), sql.c_str(), static_cast<int>(sql.size()),
                                      &raw, &tail);
    // Ownership is taken before rc is looked at, so the throws below cannot leak the statement.
    // After a failed prepare raw is null.
    m_forward.reset(raw);
    if (rc != SQLITE_OK)
        m_db->Throw(rc);
    // SQLite reports success with a null statement when the text holds nothing but blanks or
    // comments.
    if (!m_forward)
        throw CDaoException(jet::kSyntaxError, "Empty statement");
    // SQLite compiles the first statement only and points tail at the rest. "SELECT 1; " passes,
    // while "SELECT 1; SELECT 2" throws at the second S.
    for (; tail && *tail; ++tail)
        if (*tail != ' ' && *tail != ';' && *tail != '\n' && *tail != '\r' && *tail != '\t')
        {
            m_forward.reset();
            throw CDaoException(jet::kSyntaxError,
                                "Characters found after end of SQL statement: " + sql);
        }
    try
    {
        m_db->Bind(m_forward.get(), params);
        m_set = MakeColumnSet(MakeColumns(m_forward.get(), false));
        // The single slot must exist before the first step, since StepForward writes into the
        // front row. Its rowid stays 0, which is what GetRowId returns in this mode.
        m_rows.assign(1, Row(m_set->columns.size()));
        m_rowids.assign(1, 0);
        m_deleted.assign(1, false);
        m_open = true;
        StepForward();
        // An empty result is at both ends at once; otherwise the cursor stands on the first row
        // and both flags are false.
        m_bof = m_eof;
    }
    catch (const CDaoException&)
    {
        // Finalizes the statement and closes the recordset, so a failed bind or first step leaves
        // nothing half open.
        Reset();
        throw;
    }
}

void CDaoRecordset::StepForward()
{
    sqlite3_stmt* stmt = m_forward.get();
    const int rc = Step(stmt);
    if (rc == SQLITE_ROW)
    {
        // The one row's values are overwritten in place: a text keeps its buffer.
        Row& row = m_rows.front();
        for (std::size_t k = 0; k < m_set->columns.size(); ++k)
            row[k] = ReadValue(stmt, static_cast<int>(k), m_set->columns[k]);
        m_pos = 0;
        m_eof = false;
        return;
    }
    // Set before a possible throw, so a failed read leaves no current record. It also makes
    // MoveNext refuse to step a finished statement, which SQLite would run again from the first
    // row.
    m_eof = true;
    if (rc != SQLITE_DONE)
        m_db->Throw(rc, true);
}

// Appends rows to the three vectors and returns how many it added. It clears nothing, which lets
// FetchMore extend what is loaded; callers that start over clear first. A limit of 0 reads to the
// end of the statement.
std::size_t CDaoRecordset::ReadRows(sqlite3_stmt* stmt, const Params& params, std::size_t limit)
{
    CStatementReset reset(stmt);
    m_db->Bind(stmt, params);
    const bool withRowid = m_updatable || m_tableType;
    const int first = withRowid ? 1 : 0;
    std::size_t count = 0;
    int rc;
    while ((rc = Step(stmt)) == SQLITE_ROW)
    {
        Row row;
        row.reserve(m_set->columns.size());
        for (std::size_t k = 0; k < m_set->columns.size(); ++k)
            row.push_back(ReadValue(stmt, static_cast<int>(k) + first, m_set->columns[k]));
        m_rowids.push_back(withRowid ? sqlite3_column_int64(stmt, 0) : 0);
        m_rows.push_back(std::move(row));
        m_deleted.push_back(false);
        ++count;
        if (limit != 0 && count >= limit)
            break;
    }
    // Leaving the loop at the limit keeps rc at SQLITE_ROW, so that value is a normal end just as
    // SQLITE_DONE is.
    if (rc != SQLITE_ROW && rc != SQLITE_DONE)
        m_db->Throw(rc, true);
    return count;
}

// Reads by the column's declared type, not by how the value is stored, because SQLite lets a
// column hold mixed storage. An integer 2 in a date column comes back as the date 2.0. Null is
// sorted out first, whatever the type.
CVariant CDaoRecordset::ReadValue(sqlite3_stmt* stmt, int sqliteColumn,
                                  const Column& column) const
{
    const int storage = sqlite3_column_type(stmt, sqliteColumn);
    if (storage == SQLITE_NULL)
        return {};
    switch (column.type)
    {
    case dbBoolean:
        return CVariant(sqlite3_column_int64(stmt, sqliteColumn) != 0);
    case dbByte:
    case dbInteger:
    case dbLong:
        return CVariant(static_cast<long long>(sqlite3_column_int64(stmt, sqliteColumn)));
    case dbCurrency:
    case dbSingle:
    case dbDouble:
        return CVariant(sqlite3_column_double(stmt, sqliteColumn));
    case dbDate:
        return CVariant::Date(sqlite3_column_double(stmt, sqliteColumn));
    case dbText:
    case dbMemo:
        break;
    // A column without one of the types above follows the storage of each value; text and blobs go
    // on to the text read below.
    default:
        if (storage == SQLITE_INTEGER)
            return CVariant(static_cast<long long>(sqlite3_column_int64(stmt, sqliteColumn)));
        if (storage == SQLITE_FLOAT)
            return CVariant(sqlite3_column_double(stmt, sqliteColumn));
        break;
    }
    // The text must be fetched before its length: the fetch may convert the value, and the byte
    // count then belongs to the converted form. The explicit length also keeps zero bytes inside
    // the text.
    const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(stmt, sqliteColumn));
    return CVariant(std::string(p ? p : "",
                                static_cast<std::size_t>(sqlite3_column_bytes(stmt, sqliteColumn))));
}

// The rowid has to come first, because ReadRows takes it from result column 0 and shifts the
// others by one.
std::string CDaoRecordset::SelectSql() const
{
    return "SELECT rowid, * FROM " + QuoteName(m_table);
}

// The closing rowid gives rows with equal keys a fixed order, on which FetchMore relies to
// continue between them. An index on A descending and B gives "ORDER BY A DESC, B, rowid".
std::string CDaoRecordset::OrderSql() const
{
    std::string sql = " ORDER BY ";
    if (m_hasIndex)
        for (const auto& field : m_index.fields)
            sql += QuoteName(field.name) + (field.descending ? " DESC, " : ", ");
    return sql + "rowid";
}

void CDaoRecordset::FetchFirst()
{
    m_rows.clear();
    m_rowids.clear();
    m_deleted.clear();
    m_noMatch = false;
    // Few rows at first: most opens are followed by a seek or read one row.
    m_pageSize = kFirstPage;
    const std::size_t got = ReadRows(m_db->Prepare(SelectSql() + OrderSql() + " LIMIT ?"),
                                     {static_cast<long long>(m_pageSize)}, 0);
    // A short page means the end was reached. A table of exactly 4 rows fills the first page, so
    // its end shows only when the next read returns nothing.
    m_exhausted = got < m_pageSize;
    SeekFirstLive(0);
}

// Appends the next page of a table and tells whether any row came. It continues from the last
// row's key instead of counting an offset, so rows added or deleted earlier in the order do not
// shift the place.
bool CDaoRecordset::FetchMore()
{
    if (m_exhausted || m_rows.empty())
        return false;
    // Continue after the last row read, in index order, from its key as read.
    const Row& last = m_rows.back();
    const std::int64_t lastRowid = m_rowids.back();
    Params params;
    std::string where;
    // The short row comparison works only if all fields ascend and the last row has no null key; a
    // null in it could make the comparison null and lose rows.
    bool simple = true;
    for (std::size_t k = 0; m_hasIndex && k < m_index.fields.size(); ++k)
        if (m_index.fields[k].descending || last[static_cast<std::size_t>(m_indexColumns[k])].IsNull())
            simple = false;
    if (!m_hasIndex)
    {
        where = "rowid > ?";
        params.push_back(static_cast<long long>(lastRowid));
    }
    else if (simple)
    {
        // For an index on A and B and a last row of 1, 2 with rowid 5, this asks for (A, B, rowid)
        // > (1, 2, 5).
        std::string names;
        std::string marks;
        for (std::size_t k = 0; k < m_index.fields.size(); ++k)
        {
            names += QuoteName(m_index.fields[k].name) + ", ";
            marks += "?, ";
            params.push_back(last[static_cast<std::size_t>(m_indexColumns[k])]);
        }
        where = "(" + names + "rowid) > (" + marks + "?)";
        params.push_back(static_cast<long long>(lastRowid));
    }
    else
    {
        // Lexicographic "after" with each field's direction; SQLite sorts NULL first.
        std::string equalPrefix;
        // Each term wants equality in the earlier fields and a later value in its own. With A
        // descending and a last row of A = 3, rowid 7, the condition is ((A < ? OR A IS NULL)) OR
        // (A = ? AND rowid > ?), bound to 3, 3, 7.
        Params prefixParams;
        std::vector<std::string> terms;
        for (std::size_t k = 0; k < m_index.fields.size(); ++k)
        {
            const std::string name = QuoteName(m_index.fields[k].name);
            const CVariant& v = last[static_cast<std::size_t>(m_indexColumns[k])];
            std::string after;
            Params afterParams;
            if (!m_index.fields[k].descending)
                after = v.IsNull() ? name + " IS NOT NULL" : name + " > ?";
            else if (!v.IsNull())
                after = "(" + name + " < ? OR " + name + " IS NULL)";
            // A null in a descending field already stands last, so nothing can follow it in that
            // field and it adds no term.
            if (!after.empty())
            {
                terms.push_back("(" + equalPrefix + after + ")");
                // The marks are bound by position, so the values of the earlier equalities go in
                // before this field's own value.
                params.insert(params.end(), prefixParams.begin(), prefixParams.end());
                if (!v.IsNull())
                    params.push_back(v);
            }
            // A null is matched with IS NULL, since "= ?" is not true for null; it then binds no
            // parameter.
            equalPrefix += v.IsNull() ? name + " IS NULL AND " : name + " = ? AND ";
            if (!v.IsNull())
                prefixParams.push_back(v);
        }
        terms.push_back("(" + equalPrefix + "rowid > ?)");
        params.insert(params.end(), prefixParams.begin(), prefixParams.end());
        params.push_back(static_cast<long long>(lastRowid));
        for (std::size_t k = 0; k < terms.size(); ++k)
            where += (k > 0 ? " OR " : "") + terms[k];
    }
    m_pageSize = std::min(m_pageSize * 4, kMaxPage);
    params.push_back(static_cast<long long>(m_pageSize));
    const std::size_t got = ReadRows(
        m_db->Prepare(SelectSql() + " WHERE " + where + OrderSql() + " LIMIT ?"), params, 0);
    m_exhausted = got < m_pageSize;
    return got > 0;
}

// Puts the cursor on the first row at or after from that is not deleted, loading more pages of a
// table as needed. If there is none, m_pos ends just past the last loaded row and m_eof is set.
void CDaoRecordset::SeekFirstLive(std::size_t from)
{
    m_pos = from;
    for (;;)
    {
        // FetchMore only appends, so m_pos stays valid and the search goes on with the first new
        // row.
        while (m_pos < m_rows.size() && m_deleted[m_pos])
            ++m_pos;
        if (m_pos < m_rows.size() || !m_tableType || !FetchMore())
            break;
    }
    m_eof = m_pos >= m_rows.size();
    // Finding nothing from position 0 means there are no live rows, shown as both ends being true.
    m_bof = m_eof && from == 0;
}

// Changes the order of a table and goes to its first row in that order. The index fields are
// resolved before anything changes, so an unknown index or field leaves the former order, position
// and pending edit in place.
void CDaoRecordset::SetCurrentIndex(const std::string& index)
{
    if (!m_tableType)
        throw CDaoException(jet::kNotSupported, "Operation is not supported for this type of object");
    for (const auto& info : m_tableIndexes)
    {
        if (!text::EqualsNoCase(info.name, index))
            continue;
        std::vector<int> columns;
        for (const auto& field : info.fields)
        {
            const int column = ColumnIndex(field.name);
            if (column < 0)
                throw CDaoException(jet::kItemNotFound, "Index field not found: " + field.name);
            columns.push_back(column);
        }
        CancelUpdate();
        m_index = info;
        m_indexColumns = std::move(columns);
        m_hasIndex = true;
        FetchFirst();
        return;
    }
    throw CDaoException(jet::kItemNotFound, "Index not found: " + index);
}

// Finds the rows whose leading index fields equal the keys; fewer keys than fields are allowed.
// The loaded rows are replaced by the first matches, and the cursor stands on the first one or on
// no record.
bool CDaoRecordset::Seek(const char* comparison, const Params& keys)
{
    if (!m_tableType)
        throw CDaoException(jet::kNotSupported, "Operation is not supported for this type of object");
    if (!m_hasIndex)
        throw CDaoException(3019, "Operation invalid without a current index");
    if (std::strcmp(comparison, "=") != 0)
        throw CDaoException(jet::kNotSupported, "Only the comparison \"=\" is supported");
    if (keys.empty() || keys.size() > m_index.fields.size())
        throw CDaoException(jet::kGeneral, "Wrong number of key values");
    CancelUpdate();
    m_rows.clear();
    m_rowids.clear();
    m_deleted.clear();
    std::string where;
    Params params;
    for (std::size_t k = 0; k < keys.size(); ++k)
    {
        const std::string name = QuoteName(m_index.fields[k].name);
        where += (k > 0 ? " AND " : "") + name;
        // The key gets the field's type, as a written value does, so both sides compare in the
        // same form. The test for null follows the conversion.
        const CVariant key = Convert(keys[k], m_set->columns[static_cast<std::size_t>(m_indexColumns[k])]);
        if (key.IsNull())
            where += " IS NULL";
        else
        {
            where += " = ?";
            params.push_back(key);
        }
    }
    m_pageSize = kFirstPage;
    params.push_back(static_cast<long long>(m_pageSize));
    const std::size_t got = ReadRows(
        m_db->Prepare(SelectSql() + " WHERE " + where + OrderSql() + " LIMIT ?"), params, 0);
    // The rows after the matching ones come from the whole table in index order.
    m_exhausted = false;
    // The page limit counted matching rows only: 2 matches out of 4 asked for say nothing about
    // the rows behind them, so a short page does not end the table here.
    m_noMatch = got == 0;
    m_pos = 0;
    m_bof = false;
    m_eof = m_noMatch;
    // Without a loaded row FetchMore has no key to continue from.
    if (m_noMatch)
        m_exhausted = true;
    return !m_noMatch;
}

// A table is read again from the database and so shows changes made since; a query returns to the
// rows it has in memory.
void CDaoRecordset::MoveFirst()
{
    CheckNotForward();
    if (!m_open)
        NoCurrentRecord();
    CancelUpdate();
    if (m_tableType)
        FetchFirst();
    else
        SeekFirstLive(0);
}

// Moving on from the last live row is allowed and sets m_eof; a further call then throws.
void CDaoRecordset::MoveNext()
{
    if (!m_open || m_eof)
        NoCurrentRecord();
    if (m_forward)
    {
        m_bof = false;
        StepForward();
        return;
    }
    // Leaving a row drops an edit that was not saved with Update.
    CancelUpdate();
    // From before the first row, the first row.
    SeekFirstLive(m_bof ? 0 : m_pos + 1);
    m_bof = false;
}

void CDaoRecordset::MovePrev()
{
    CheckNotForward();
    if (!m_open || m_bof)
        NoCurrentRecord();
    CancelUpdate();
    // At the end m_pos is the number of loaded rows, so with 3 rows the walk starts at row 2.
    // m_pos changes only when a live row is found.
    std::size_t pos = m_pos;
    while (pos > 0)
    {
        --pos;
        if (!m_deleted[pos])
        {
            m_pos = pos;
            m_eof = false;
            return;
        }
    }
    m_bof = true;
    m_eof = m_rows.empty();
}

// A table must first be read to its end, and all pages read on the way stay in memory.
void CDaoRecordset::MoveLast()
{
    CheckNotForward();
    if (!m_open)
        NoCurrentRecord();
    CancelUpdate();
    if (m_tableType)
        while (FetchMore())
        {
        }
    std::size_t pos = m_rows.size();
    while (pos > 0)
    {
        --pos;
        if (!m_deleted[pos])
        {
            m_pos = pos;
            m_bof = m_eof = false;
            return;
        }
    }
    m_bof = m_eof = true;
}

// A table is counted by the database, which includes rows not loaded yet. A query counts its
// loaded rows without the deleted ones, and a closed recordset gives 0.
long CDaoRecordset::GetRecordCount()
{
    if (!m_open)
        return 0;
    CheckNotForward();
    if (m_tableType)
    {
        sqlite3_stmt* stmt = m_db->Prepare("SELECT count(*) FROM " + QuoteName(m_table));
        CStatementReset reset(stmt);
        const int rc = Step(stmt);
        if (rc != SQLITE_ROW)
            m_db->Throw(rc, true);
        return static_cast<long>(sqlite3_column_int64(stmt, 0));
    }
    long count = 0;
    for (bool deleted : m_deleted)
        count += deleted ? 0 : 1;
    return count;
}

// Returns -1 for an unknown name, which callers turn into an error.
int CDaoRecordset::ColumnIndex(const std::string& name) const
{
    auto it = m_set->byName.find(LowerAscii(name));
    if (it != m_set->byName.end())
        return it->second;
    // Names with letters beyond ASCII.
    for (std::size_t k = 0; k < m_set->columns.size(); ++k)
        if (text::EqualsNoCase(m_set->columns[k].name, name))
            return static_cast<int>(k);
    return -1;
}

const std::string& CDaoRecordset::GetFieldName(int index) const
{
    if (index < 0 || index >= GetFieldCount())
        throw CDaoException(jet::kItemNotFound, "Item not found in this collection");
    return m_set->columns[static_cast<std::size_t>(index)].name;
}

// The flags are tested beside m_pos because MovePrev can set m_bof while m_pos still points at a
// row. A row deleted here stays under the cursor but no longer counts as current.
void CDaoRecordset::CheckCurrent() const
{
    if (!m_open || m_eof || m_bof || m_pos >= m_rows.size() || m_deleted[m_pos])
        NoCurrentRecord();
}

// Returns 0 where CheckCurrent would throw, and also for rows that were read without a rowid.
std::int64_t CDaoRecordset::GetRowId() const
{
    if (!m_open || m_eof || m_bof || m_pos >= m_rowids.size() || m_deleted[m_pos])
        return 0;
    return m_rowids[m_pos];
}

const CDaoRecordset::Row& CDaoRecordset::CurrentRow() const
{
    CheckCurrent();
    return m_rows[m_pos];
}

CVariant CDaoRecordset::GetFieldValue(const std::string& name) const
{
    const int index = ColumnIndex(name);
    if (index < 0)
        throw CDaoException(jet::kItemNotFound, "Item not found in this collection: " + name);
    return GetFieldValue(index);
}

CVariant CDaoRecordset::GetFieldValue(int index) const
{
    return FieldValueRef(index);
}

// A field set since Edit or AddNew comes from the edit buffer, the others from the current row.
// The reference points into the recordset, so it must not be kept across a move, a write or a
// cancel.
const CVariant& CDaoRecordset::FieldValueRef(int index) const
{
    if (index < 0 || index >= GetFieldCount())
        throw CDaoException(jet::kItemNotFound, "Item not found in this collection");
    if (m_editMode != EditMode::None && m_editSet[static_cast<std::size_t>(index)])
        return m_editRow[static_cast<std::size_t>(index)];
    return CurrentRow()[static_cast<std::size_t>(index)];
}

// Brings a value into the form ReadValue gives for the same column type, so Update can compare new
// with old and Seek can bind keys. Null stays null for each type.
CVariant CDaoRecordset::Convert(const CVariant& value, const Column& column) const
{
    if (value.IsNull())
        return value;
    switch (column.type)
    {
    case dbBoolean:
        return CVariant(value.AsBool());
    case dbByte:
    case dbInteger:
    case dbLong:
        return value.GetType() == VarType::Long ? value : CVariant(value.AsLong());
    case dbCurrency:
    case dbSingle:
    case dbDouble:
        return CVariant(value.AsDouble());
    case dbDate:
        return CVariant::Date(value.AsDouble());
    case dbText:
    case dbMemo:
        return value.GetType() == VarType::Text ? value : CVariant(value.AsText());
    default:
        return value;
    }
}

void CDaoRecordset::SetFieldValue(const std::string& name, const CVariant& value)
{
    if (m_editMode == EditMode::None)
        throw CDaoException(jet::kUpdateWithoutEdit, "Update or CancelUpdate without AddNew or Edit");
    const int index = ColumnIndex(name);
    if (index < 0)
        throw CDaoException(jet::kItemNotFound, "Item not found in this collection: " + name);
    SetFieldValue(index, value);
}

// The value is stored only after all checks have passed, so a refused one leaves the edit buffer
// as it was.
void CDaoRecordset::SetFieldValue(int index, const CVariant& value)
{
    if (m_editMode == EditMode::None)
        throw CDaoException(jet::kUpdateWithoutEdit, "Update or CancelUpdate without AddNew or Edit");
    if (index < 0 || index >= GetFieldCount())
        throw CDaoException(jet::kItemNotFound, "Item not found in this collection");
    const Column& column = m_set->columns[static_cast<std::size_t>(index)];
    const std::string& name = column.name;
    if (column.origin.empty())
        throw CDaoException(jet::kNotUpdatable, "Field '" + name + "' cannot be updated");
    CVariant converted = Convert(value, column);
    // The length is checked after conversion. A text of length 5 in a field of size 4 is refused;
    // size 0 means no limit, and memo fields are not checked.
    if (column.type == dbText && column.size > 0 && converted.GetType() == VarType::Text &&
        text::Length(converted.AsText()) > static_cast<std::size_t>(column.size))
        throw CDaoException(jet::kFieldTooSmall,
                            "The field is too small to accept the amount of data: " + name);
    m_editRow[static_cast<std::size_t>(index)] = std::move(converted);
    m_editSet[static_cast<std::size_t>(index)] = true;
}

// Starts from a copy of the current row with no field marked as set. A closed recordset is refused
// too, since Reset clears m_updatable.
void CDaoRecordset::Edit()
{
    CheckNotForward();
    if (!m_updatable)
        throw CDaoException(jet::kNotUpdatable, "Database or object is read-only");
    CheckCurrent();
    m_editRow = m_rows[m_pos];
    m_editSet.assign(m_set->columns.size(), false);
    m_editMode = EditMode::Edit;
}

// Needs no current record and does not move the cursor. Fields start as null but unset, so those
// the caller does not touch are left out of the INSERT.
void CDaoRecordset::AddNew()
{
    CheckNotForward();
    if (!m_open || !m_updatable)
        throw CDaoException(jet::kNotUpdatable, "Database or object is read-only");
    m_editRow.assign(m_set->columns.size(), CVariant());
    m_editSet.assign(m_set->columns.size(), false);
    m_editMode = EditMode::AddNew;
}

// Touches only the buffer and does no harm when no edit is pending. The mode must go back to None
// with it, because FieldValueRef would otherwise index the emptied vectors.
void CDaoRecordset::CancelUpdate()
{
    m_editMode = EditMode::None;
    m_editRow.clear();
    m_editSet.clear();
}

// Writes the pending edit and ends it. If the write throws, the mode and buffer remain, so the
// caller can correct a value and try again or cancel.
void CDaoRecordset::Update()
{
    if (m_editMode == EditMode::None)
        throw CDaoException(jet::kUpdateWithoutEdit, "Update or CancelUpdate without AddNew or Edit");
    // An edited row writes only the fields whose value changed: the engine then leaves the
    // indexes and triggers of the others alone.
    if (m_editMode == EditMode::Edit)
        for (std::size_t k = 0; k < m_set->columns.size(); ++k)
            if (m_editSet[k] && m_editRow[k] == m_rows[m_pos][k])
                m_editSet[k] = false;
    // Values go in by column order, the order of WriteSql's marks: with A and C set out of A, B,
    // C, they are A's value, then C's.
    Params params;
    for (std::size_t k = 0; k < m_set->columns.size(); ++k)
        if (m_editSet[k])
            params.push_back(m_editRow[k]);
    const std::string sql = WriteSql(m_set->serial, m_editMode == EditMode::AddNew, m_table,
                                     m_editSet, m_set->columns);
    if (m_editMode == EditMode::AddNew)
    {
        m_db->Run(sql, params);
        // SQLite keeps this id per connection, so it must be read before another insert runs
        // there.
        m_lastAddedId = sqlite3_last_insert_rowid(m_db->Handle());
        // A table's loaded rows stand in index order and FetchMore continues from the last of
        // them, so an added row must not be appended there.
        if (!m_tableType)
        {
            // A dynaset shows the added row last.
            for (std::size_t k = 0; k < m_set->columns.size(); ++k)
                if (m_set->columns[k].autoNumber && !m_editSet[k])
                    m_editRow[k] = CVariant(static_cast<long long>(m_lastAddedId));
            m_rows.push_back(m_editRow);
            m_rowids.push_back(m_lastAddedId);
            m_deleted.push_back(false);
        }
    }
    else if (!params.empty())
    {
        // The rowid belongs to the last mark, in the WHERE clause.
        params.push_back(static_cast<long long>(m_rowids[m_pos]));
        m_db->Run(sql, params);
        // The loaded row changes only after the database has taken the write, so a failure leaves
        // it as it was.
        for (std::size_t k = 0; k < m_set->columns.size(); ++k)
            if (m_editSet[k])
                m_rows[m_pos][k] = m_editRow[k];
    }
    CancelUpdate();
}

void CDaoRecordset::Delete()
{
    CheckNotForward();
    if (!m_updatable)
        throw CDaoException(jet::kNotUpdatable, "Database or object is read-only");
    CheckCurrent();
    m_db->Run("DELETE FROM " + QuoteName(m_table) + " WHERE rowid = ?",
              {static_cast<long long>(m_rowids[m_pos])});
    // The row is marked, not removed: positions stay valid and FetchMore can still continue from
    // its key. The cursor remains on it, and reading a field throws until the next move.
    m_deleted[m_pos] = true;
}

} // namespace platform::db
