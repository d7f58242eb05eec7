#pragma once

#include "platform/db/CDaoRecordset.h"
#include "platform/db/CDaoTableDef.h"

#include <memory>
#include <string>
#include <vector>

class CLoenDatabase;

/// The recordset class of the program: a DAO-style recordset on the program's
/// database (see platform/db/CDaoRecordset.h for reading, seeking and writing rows).
class CTabelRecordset : public platform::db::CDaoRecordset
{
public:
    explicit CTabelRecordset(CLoenDatabase* db);
    ~CTabelRecordset() override;
};

/// The one object through which a table object talks to the engine: it holds the
/// open recordset (table-type or SQL) and builds new tables field by field and index
/// by index. Engine failures throw platform::db::CDaoException, except in
/// GetRecordCount() and HasIndex().
class CTabelDefinition
{
public:
    /// Nothing open; an unopened table definition is made at once.
    explicit CTabelDefinition(CLoenDatabase* db);
    /// Close(); every description kept is freed.
    ~CTabelDefinition();
    CTabelDefinition(const CTabelDefinition&) = delete;
    CTabelDefinition& operator=(const CTabelDefinition&) = delete;

    /// Stores the name and opens a table-type recordset on it (3078 when missing).
    void OpenTable(const std::string& tableName);
    /// Opens the stored table's definition when needed and a new table-type recordset
    /// on it (also used to get a recordset before adding a row).
    void OpenRecordset();
    /// Opens only the table's definition (schema tests, upgrades); the stored name is
    /// left as it was.
    void OpenTableDef(const std::string& tableName);
    void CloseRecordset();
    void CloseTableDef();
    /// CloseRecordset(), then CloseTableDef().
    void Close();
    /// Opens a dynaset on a Jet SQL statement with bound values for its "?".
    void OpenSql(const std::string& sql, const platform::db::Params& params = {});
    /// CloseRecordset() and drops the SQL statement; the table definition stays.
    void CloseSql();
    /// Rows of the table; 0 when it does not exist. Closes what was open.
    long GetRecordCount(const std::string& tableName);

    /// Starts a new, not yet appended table definition of that name.
    void CreateTableDef(const std::string& tableName);
    /// Creates a field: ordinal from 0; type dbBoolean ... dbMemo; size in characters
    /// for text; attributes dbFixedField, dbVariableField, + dbAutoIncrField for an id.
    void AddField(int ordinal, const std::string& name, short type, long size,
                  long attributes);
    /// True when the open table definition has an index of exactly that name.
    bool HasIndex(const std::string& name);
    /// Starts an index of n fields.
    void BeginIndex(const std::string& name, int fieldCount, bool primary, bool unique,
                    bool clustered, bool ignoreNulls, bool required, bool foreign);
    /// Fills the next field of the index being built; call exactly n times.
    void AddIndexField(const std::string& name, bool descending);
    /// Limits the index being built to the rows that meet condition (SQLite SQL of the
    /// program's own): a unique one then holds among those rows only.
    void SetIndexCondition(const std::string& condition);
    /// Creates the index being built.
    void CreateIndex();
    /// Appends the new table definition to the database: the table exists from now on.
    void AppendTableDef();

    /// The open recordset (null when none).
    CTabelRecordset* GetRecordset() { return m_recordset.get(); }
    /// The open recordset; the caller knows one is open.
    CTabelRecordset& Recordset();
    /// The table definition (null after Close()).
    platform::db::CDaoTableDef* GetTableDef() { return m_tableDef.get(); }
    const std::string& GetTableName() const { return m_tableName; }
    CLoenDatabase* GetDatabase() const { return m_database; }

private:
    std::unique_ptr<CTabelRecordset> m_recordset;
    std::unique_ptr<platform::db::CDaoTableDef> m_tableDef;
    bool m_sqlOpen = false;
    CLoenDatabase* m_database;
    std::vector<platform::db::CDaoFieldInfo> m_fieldInfos;
    std::vector<platform::db::CDaoIndexInfo> m_indexInfos;
    std::string m_tableName;
    platform::db::CDaoIndexInfo m_indexBeingBuilt;
    int m_indexFieldCount = 0;
};
