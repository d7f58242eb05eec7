/*
 * Reads a table's definition out of SQLite into field and index lists, and turns such lists into
 * the SQL that creates or extends a table. There are two ways in: Open fills the lists from the
 * database's kept copy or through Load, while Create starts them empty, CreateField and
 * CreateIndex fill them, and Append writes the table, its indexes and its triggers in one
 * transaction. The flag m_inDatabase decides whether a new field or index is only noted for Append
 * or put into the table straight away. What SQLite has no place for travels in names: an index
 * carries its table's name as a prefix and, when primary, a mark at the end.
 */
#include "platform/db/CDaoTableDef.h"

#include "platform/db/CDaoDatabase.h"
#include "platform/db/CDaoException.h"
#include "platform/db/DeclType.h"
#include "platform/db/SqliteErrors.h"
#include "platform/Text.h"

#include <algorithm>
#include <sqlite3.h>

namespace platform::db
{
namespace
{

// Ends the SQLite name of a primary index, since CREATE INDEX has no way to say "primary".
// BuildIndex adds it and Load strips it again, so both must agree; changing it would make primary
// indexes in existing databases read back as ordinary ones.
constexpr const char* kPrimaryMark = "$P";


// A NULL column gives a null pointer, from which a std::string must not be built; it becomes the
// empty string.
std::string ColumnText(sqlite3_stmt* stmt, int column)
{
    const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(stmt, column));
    return p ? p : "";
}

} // namespace

std::string SqliteIndexName(const std::string& table, const std::string& index)
{
    return table + "$" + index;
}

CDaoTableDef::CDaoTableDef(CDaoDatabase* db) : m_db(db) {}

void CDaoTableDef::Open(const std::string& name)
{
    // Table objects are made many times in a run: the definition is read once for the
    // schema as it stands. Names compare without regard to ASCII case, as FindTable does.
    std::string key = "tabledef:" + name;
    // Folding A-Z lets "Orders" and "ORDERS" share one kept definition. Other letters stay as they
    // are.
    for (char& c : key)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    // A reference to the database's own slot, so the assignment below fills it for the next open.
    // An empty slot means the definition has yet to be read.
    std::shared_ptr<const void>& kept = m_db->SchemaData(key);
    if (kept)
    {
        // The slot is untyped; the cast holds because the "tabledef:" keys are filled below with a
        // Known.
        const auto& known = *static_cast<const Known*>(kept.get());
        m_name = known.name;
        m_fields = known.fields;
        m_indexes = known.indexes;
    }
    else
    {
        const std::string stored = m_db->FindTable(name);
        // Thrown before any member changes, so a failed lookup leaves this object as it was.
        if (stored.empty())
            throw CDaoException(jet::kNoSuchTable,
                                "The engine cannot find the input table or query '" + name
                                    + "'");
        m_name = stored;
        Load();
        kept = std::make_shared<const Known>(Known{m_name, m_fields, m_indexes});
    }
    m_open = true;
    m_inDatabase = true;
}

// Rebuilds both lists for the table named by m_name, which must be set beforehand. Fields come
// first, then the index names, then the columns of each accepted index.
void CDaoTableDef::Load()
{
    m_fields.clear();
    m_indexes.clear();
    {
        // The pk column is 0 for a column outside the primary key and otherwise its place in the
        // key, so it is passed on as a yes/no value.
        sqlite3_stmt* stmt =
            m_db->Prepare("SELECT name, type, pk FROM pragma_table_info(?) ORDER BY cid");
        CStatementReset reset(stmt);
        m_db->Bind(stmt, {m_name});
        int rc;
        while ((rc = sqlite3_step(stmt)) == SQLITE_ROW)
        {
            CDaoFieldInfo field = FieldFromDeclType(ColumnText(stmt, 1),
                                                    sqlite3_column_int(stmt, 2) != 0);
            field.name = ColumnText(stmt, 0);
            field.ordinalPosition = static_cast<short>(m_fields.size() + 1);
            m_fields.push_back(field);
        }
        // The loop ends on any result other than a row; only SQLITE_DONE means that all rows were
        // read.
        if (rc != SQLITE_DONE)
            m_db->Throw(rc);
    }
    std::vector<std::pair<std::string, bool>> indexes;
    {
        // Origin 'c' keeps indexes made by CREATE INDEX and leaves out those SQLite makes itself
        // for UNIQUE and PRIMARY KEY constraints.
        sqlite3_stmt* stmt = m_db->Prepare(
            "SELECT name, \"unique\" FROM pragma_index_list(?) WHERE origin = 'c' ORDER BY name");
        CStatementReset reset(stmt);
        m_db->Bind(stmt, {m_name});
        int rc;
        while ((rc = sqlite3_step(stmt)) == SQLITE_ROW)
            indexes.emplace_back(ColumnText(stmt, 0), sqlite3_column_int(stmt, 1) != 0);
        if (rc != SQLITE_DONE)
            m_db->Throw(rc);
    }
    const std::string prefix = m_name + "$";
    for (const auto& [sqliteName, unique] : indexes)
    {
        // An index not named by the table-prefix scheme is passed over, as is one with nothing
        // after the prefix.
        if (sqliteName.size() <= prefix.size() || !text::EqualsNoCase(
                                                      sqliteName.substr(0, prefix.size()), prefix))
            continue;
        CDaoIndexInfo info;
        info.name = sqliteName.substr(prefix.size());
        // For table "Orders", "Orders$Key$P" has become "Key$P" here; its last two characters
        // match the mark, so the index is primary and named "Key". A name consisting of the mark
        // alone is kept whole.
        const std::size_t mark = std::string(kPrimaryMark).size();
        if (info.name.size() > mark && info.name.compare(info.name.size() - mark, mark,
                                                         kPrimaryMark) == 0)
        {
            info.primary = true;
            info.name.resize(info.name.size() - mark);
        }
        info.unique = unique;
        info.ignoreNulls = true;
        // The key = 1 filter drops the trailing rowid entry that SQLite lists beside the indexed
        // columns; seqno gives the order of the fields within the index.
        sqlite3_stmt* stmt = m_db->Prepare(
            "SELECT name, \"desc\" FROM pragma_index_xinfo(?) WHERE key = 1 ORDER BY seqno");
        CStatementReset reset(stmt);
        m_db->Bind(stmt, {sqliteName});
        int rc;
        while ((rc = sqlite3_step(stmt)) == SQLITE_ROW)
            info.fields.push_back({ColumnText(stmt, 0), sqlite3_column_int(stmt, 1) != 0});
        if (rc != SQLITE_DONE)
            m_db->Throw(rc);
        m_indexes.push_back(std::move(info));
    }
}

void CDaoTableDef::Create(const std::string& name)
{
    m_name = name;
    m_fields.clear();
    m_indexes.clear();
    m_open = true;
    m_inDatabase = false;
}

// The name is kept, so GetName still answers after closing.
void CDaoTableDef::Close()
{
    m_open = false;
    m_inDatabase = false;
    m_fields.clear();
    m_indexes.clear();
}

// Gives the column clause shared by CREATE TABLE and ADD COLUMN. A required text field of size 20
// that disallows empty text gets the Danish collation, a length check of at most 20, NOT NULL and
// a check against ''.
std::string CDaoTableDef::ColumnSql(const CDaoFieldInfo& field) const
{
    const std::string name = QuoteName(field.name);
    std::string sql = name + " " + DeclTypeOf(field);
    if (field.type == dbText || field.type == dbMemo)
        sql += " COLLATE DANISH";
    // A null passes this check, because SQLite rejects a row only when a CHECK is false, not when
    // it is null.
    if (field.type == dbText && field.size > 0)
        sql += " CHECK (length(" + name + ") <= " + std::to_string(field.size) + ")";
    if (field.required)
        sql += " NOT NULL";
    if (field.required && !field.allowZeroLength && (field.type == dbText || field.type == dbMemo))
        sql += " CHECK (" + name + " <> '')";
    return sql;
}

void CDaoTableDef::CreateField(const CDaoFieldInfo& info)
{
    if (!m_open)
        throw CDaoException(jet::kGeneral, "The table definition is not open");
    if (HasField(info.name))
        throw CDaoException(jet::kGeneral, "Field '" + info.name + "' is defined twice");
    CDaoFieldInfo field = info;
    // ADD COLUMN always puts the column last, so a requested position counts only before Append.
    if (m_inDatabase || field.ordinalPosition <= 0)
        field.ordinalPosition = static_cast<short>(m_fields.size() + 1);
    if (m_inDatabase)
    {
        // SQLite's ADD COLUMN cannot add a primary key column, which its automatic numbering
        // depends on.
        if (field.attributes & dbAutoIncrField)
            throw CDaoException(jet::kNotSupported,
                                "An automatically numbered field cannot be added later");
        CTransaction transaction(*m_db);
        m_db->Run("ALTER TABLE " + QuoteName(m_name) + " ADD COLUMN " + ColumnSql(field));
        // Must come before the trigger rebuild, which takes its columns from m_fields.
        m_fields.push_back(field);
        if (field.type == dbBoolean)
            BuildYesNoTriggers();
        transaction.Commit();
        return;
    }
    m_fields.push_back(field);
}

void CDaoTableDef::BuildIndex(const CDaoIndexInfo& info)
{
    std::string sql = (info.unique || info.primary) ? "CREATE UNIQUE INDEX " : "CREATE INDEX ";
    sql += QuoteName(SqliteIndexName(m_name, info.name) + (info.primary ? kPrimaryMark : ""));
    sql += " ON " + QuoteName(m_name) + " (";
    for (std::size_t k = 0; k < info.fields.size(); ++k)
    {
        if (k > 0)
            sql += ", ";
        sql += QuoteName(info.fields[k].name) + (info.fields[k].descending ? " DESC" : "");
    }
    sql += ")";
    if (!info.condition.empty())
        sql += " WHERE " + info.condition;
    m_db->Run(sql);
}

void CDaoTableDef::CreateField(const std::string& name, short type, long size, long attributes)
{
    CDaoFieldInfo info;
    info.name = name;
    info.type = type;
    info.size = size;
    info.attributes = attributes;
    // Text and memo fields made this way accept empty text; the position left at 0 makes the other
    // overload number the field next.
    info.allowZeroLength = type == dbText || type == dbMemo;
    CreateField(info);
}

// Drops and recreates both triggers from all of m_fields, so it is to be run again whenever a
// yes/no column is added.
void CDaoTableDef::BuildYesNoTriggers()
{
    // Yes/no columns hold exactly -1 or 0, as in Jet: whatever else a statement writes
    // there (1, say) is turned into -1 right after the insert or update.
    std::string when;
    std::string set;
    std::string columns;
    for (const auto& field : m_fields)
    {
        if (field.type != dbBoolean)
            continue;
        const std::string name = QuoteName(field.name);
        when += (when.empty() ? "" : " OR ") + ("NEW." + name) + " NOT IN (0, -1)";
        // The comparison gives 1 or 0 and the minus sign makes that -1 or 0: 1 becomes -1, 0 stays
        // 0, and null stays null.
        set += (set.empty() ? "" : ", ") + name + " = -(" + name + " <> 0)";
        columns += (columns.empty() ? "" : ", ") + name;
    }
    const std::string table = QuoteName(m_name);
    const std::string insertTrigger = QuoteName(m_name + "$yesno_insert");
    const std::string updateTrigger = QuoteName(m_name + "$yesno_update");
    m_db->Run("DROP TRIGGER IF EXISTS " + insertTrigger);
    m_db->Run("DROP TRIGGER IF EXISTS " + updateTrigger);
    if (when.empty())
        return;
    // The WHEN condition also ends the chain: after the correcting update the columns hold 0, -1
    // or null, so the triggers do not act on it again.
    const std::string body = " WHEN " + when + " BEGIN UPDATE " + table + " SET " + set +
                             " WHERE rowid = NEW.rowid; END";
    m_db->Run("CREATE TRIGGER " + insertTrigger + " AFTER INSERT ON " + table + body);
    m_db->Run("CREATE TRIGGER " + updateTrigger + " AFTER UPDATE OF " + columns + " ON " +
              table + body);
}

void CDaoTableDef::CreateIndex(const CDaoIndexInfo& info)
{
    if (!m_open)
        throw CDaoException(jet::kGeneral, "The table definition is not open");
    if (info.fields.empty())
        throw CDaoException(jet::kGeneral, "Index '" + info.name + "' has no fields");
    for (const auto& index : m_indexes)
        if (text::EqualsNoCase(index.name, info.name))
            throw CDaoException(jet::kGeneral, "Index '" + info.name + "' already exists");
    // Built before it is listed, so a failed build leaves m_indexes unchanged.
    if (m_inDatabase)
        BuildIndex(info);
    m_indexes.push_back(info);
}

// Checks first, then sorts, creates the table, and only then its indexes and triggers, which need
// the table to exist.
void CDaoTableDef::Append()
{
    if (!m_open || m_inDatabase)
        throw CDaoException(jet::kGeneral, "The table definition cannot be appended");
    if (!m_db->FindTable(m_name).empty())
        throw CDaoException(jet::kTableExists, "Table '" + m_name + "' already exists");
    if (m_fields.empty())
        throw CDaoException(jet::kGeneral, "Table '" + m_name + "' has no fields");
    // Columns in the order of their ordinal positions.
    std::stable_sort(m_fields.begin(), m_fields.end(),
                     [](const CDaoFieldInfo& a, const CDaoFieldInfo& b) {
                         return a.ordinalPosition < b.ordinalPosition;
                     });
    std::string sql = "CREATE TABLE " + QuoteName(m_name) + " (";
    for (std::size_t k = 0; k < m_fields.size(); ++k)
    {
        if (k > 0)
            sql += ", ";
        sql += ColumnSql(m_fields[k]);
    }
    sql += ")";
    CTransaction transaction(*m_db);
    m_db->Run(sql);
    for (const auto& index : m_indexes)
        BuildIndex(index);
    BuildYesNoTriggers();
    transaction.Commit();
    // Set only after the commit, so a failed attempt does not count as a table in the database.
    m_inDatabase = true;
    // Closes gaps in the requested positions: 10 and 20 become 1 and 2, the numbers Load would
    // give.
    for (std::size_t k = 0; k < m_fields.size(); ++k)
        m_fields[k].ordinalPosition = static_cast<short>(k + 1);
}

const CDaoFieldInfo& CDaoTableDef::GetFieldInfo(int index) const
{
    if (index < 0 || index >= GetFieldCount())
        throw CDaoException(jet::kItemNotFound, "Item not found in this collection");
    // The reference points into m_fields, so it does not outlast a later CreateField, Append or
    // Close.
    return m_fields[static_cast<std::size_t>(index)];
}

const CDaoFieldInfo& CDaoTableDef::GetFieldInfo(const std::string& name) const
{
    for (const auto& field : m_fields)
        if (text::EqualsNoCase(field.name, name))
            return field;
    throw CDaoException(jet::kItemNotFound, "Item not found in this collection: " + name);
}

bool CDaoTableDef::HasField(const std::string& name) const
{
    return std::any_of(m_fields.begin(), m_fields.end(), [&](const CDaoFieldInfo& field) {
        return text::EqualsNoCase(field.name, name);
    });
}

const CDaoIndexInfo& CDaoTableDef::GetIndexInfo(int index) const
{
    if (index < 0 || index >= GetIndexCount())
        throw CDaoException(jet::kItemNotFound, "Item not found in this collection");
    return m_indexes[static_cast<std::size_t>(index)];
}

const CDaoIndexInfo& CDaoTableDef::GetIndexInfo(const std::string& name) const
{
    for (const auto& index : m_indexes)
        if (text::EqualsNoCase(index.name, name))
            return index;
    throw CDaoException(jet::kItemNotFound, "Item not found in this collection: " + name);
}

} // namespace platform::db
