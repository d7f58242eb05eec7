#pragma once

#include <string>
#include <vector>

namespace platform::db
{

class CDaoDatabase;

/// DAO's field types.
inline constexpr short dbBoolean = 1;
inline constexpr short dbByte = 2;
inline constexpr short dbInteger = 3;
inline constexpr short dbLong = 4;
inline constexpr short dbCurrency = 5;
inline constexpr short dbSingle = 6;
inline constexpr short dbDouble = 7;
inline constexpr short dbDate = 8;
inline constexpr short dbText = 10;
inline constexpr short dbMemo = 12;

/// DAO's field attributes.
inline constexpr long dbFixedField = 1;
inline constexpr long dbVariableField = 2;
inline constexpr long dbAutoIncrField = 16;

/// DAO's sort order value for the general (here: Danish, case-insensitive) order.
inline constexpr long dbSortGeneral = 1024;

/// Open types of a recordset.
inline constexpr int dbOpenTable = 1;
inline constexpr int dbOpenDynaset = 2;

/// One field of a table.
struct CDaoFieldInfo
{
    std::string name;
    short type = dbText;
    /// Characters for text, bytes for the other types, 0 for memo.
    long size = 0;
    long attributes = 0;
    /// 1-based position.
    short ordinalPosition = 0;
    bool required = false;
    bool allowZeroLength = false;
    long collatingOrder = dbSortGeneral;
};

/// One field of an index.
struct CDaoIndexFieldInfo
{
    std::string name;
    bool descending = false;
};

/// One index of a table. Names are per table, as in Jet.
struct CDaoIndexInfo
{
    std::string name;
    std::vector<CDaoIndexFieldInfo> fields;
    bool primary = false;
    bool unique = false;
    bool clustered = false;
    bool ignoreNulls = false;
    bool required = false;
    bool foreign = false;
    /// A partial index's condition on the row (SQLite SQL, of this program's own making,
    /// never of outside input); empty: every row is in the index.
    std::string condition;
};

/// The definition of one table: opened on an existing table, or created new, given
/// fields and indexes and appended to the database. Fields and indexes created on an
/// appended (or opened) definition go into the table at once. Failures throw
/// CDaoException.
class CDaoTableDef
{
public:
    explicit CDaoTableDef(CDaoDatabase* db);

    /// Opens the definition of an existing table (found case-insensitively); 3078
    /// when there is none.
    void Open(const std::string& name);
    /// Starts a new definition; nothing is in the database until Append().
    void Create(const std::string& name);
    /// Creates the table with its fields and indexes; 3010 when it exists already.
    void Append();
    void Close();
    bool IsOpen() const { return m_open; }
    /// True once the table exists in the database (opened, or appended).
    bool IsInDatabase() const { return m_inDatabase; }
    /// The stored name of the table.
    const std::string& GetName() const { return m_name; }

    int GetFieldCount() const { return static_cast<int>(m_fields.size()); }
    /// The field at a 0-based index.
    const CDaoFieldInfo& GetFieldInfo(int index) const;
    /// The field of that name (case-insensitive); 3265 when there is none.
    const CDaoFieldInfo& GetFieldInfo(const std::string& name) const;
    /// True when a field of that name (case-insensitive) exists.
    bool HasField(const std::string& name) const;
    /// Adds a field. On a table in the database it is added last at once.
    void CreateField(const CDaoFieldInfo& info);
    /// Adds a field by name, type, size and attributes (the rest as the defaults).
    void CreateField(const std::string& name, short type, long size, long attributes);

    int GetIndexCount() const { return static_cast<int>(m_indexes.size()); }
    const CDaoIndexInfo& GetIndexInfo(int index) const;
    /// The index whose name equals the given one case-insensitively; 3265 when none.
    const CDaoIndexInfo& GetIndexInfo(const std::string& name) const;
    /// Adds an index. On a table in the database it is built at once (3022 when a
    /// unique index meets duplicate rows).
    void CreateIndex(const CDaoIndexInfo& info);

private:
    /// A definition as read from the file, kept by the database for the next open.
    struct Known
    {
        std::string name;
        std::vector<CDaoFieldInfo> fields;
        std::vector<CDaoIndexInfo> indexes;
    };

    void Load();
    std::string ColumnSql(const CDaoFieldInfo& field) const;
    void BuildIndex(const CDaoIndexInfo& info);
    void BuildYesNoTriggers();

    CDaoDatabase* m_db;
    std::string m_name;
    bool m_open = false;
    bool m_inDatabase = false;
    std::vector<CDaoFieldInfo> m_fields;
    std::vector<CDaoIndexInfo> m_indexes;
};

/// The SQLite name of an index: index names are per table in Jet, global in SQLite.
std::string SqliteIndexName(const std::string& table, const std::string& index);

} // namespace platform::db
