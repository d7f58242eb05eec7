#pragma once

#include "data/CLoenDatabase.h"
#include "data/CTabelDefinition.h"
#include "data/Laesning.h"

#include "platform/db/CVariant.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

/// Outcome of a change of rows that must be there.
enum class Raekkeudfald
{
    Gjort,
    /// No such row (deleted or moved by another workstation): nothing was changed, and
    /// nothing has been told.
    Borte,
    /// Nothing was changed; the cause has been told.
    Fejlet
};

/// Base class of every table class. A table class overrides GetTableName() and
/// CreateTable(), upgrades its table in its constructor, composes its statements with
/// its table name put in through "%s" and every value as a bound "?", and reads and
/// writes rows through Recordset(). Every open ends with Close(), or with the object's end.
///
/// The open and execute operations return 1 on success and -1 on failure and never
/// throw an engine exception; they tell the user through the message hook.
class CTabel
{
public:
    /// Creates the table definition on the database; nothing is open.
    explicit CTabel(CLoenDatabase* database);
    /// Closes what is open; deletes the definition unless it was handed over.
    virtual ~CTabel();
    CTabel(const CTabel&) = delete;
    CTabel& operator=(const CTabel&) = delete;

    /// Base part of table creation, called first by every override: starts the new
    /// table definition and hands it to the database. 1 done, -1 failed (after the box
    /// "Couldn't create new table!"). An override adds the fields and indexes and ends
    /// with AppendTableDef(), showing "Couldn't create fields in new table!" on failure.
    virtual int CreateTable();
    /// The Jet table name; "" in the base class.
    virtual std::string GetTableName() const;

    /// Table-type recordset on the table; a missing table is created (CreateTable) and
    /// opened once more. -1 on failure, told with its cause (laesefejl::Meld).
    int OpenTable();
    /// Opens only the table definition (schema tests, upgrades); -1 without a message.
    int OpenTableDef();
    /// Closes what the last open opened.
    void Close();
    /// Close() when an open was tried since the last close and the definition still
    /// exists; nothing otherwise. Never throws.
    void CloseIfOpen();
    /// Dynaset on a Jet SQL statement whose "?" take params in order. A missing table
    /// (3078) makes this object create its own table and try once more. On failure -1,
    /// told with its cause (laesefejl::Meld) when showMessage is true.
    int OpenSql(const std::string& sql, bool showMessage = true);
    int OpenSql(const std::string& sql, const platform::db::Params& params,
                bool showMessage = true);
    /// Opens a read of a Jet SQL statement, as OpenSql; the read closes the recordset
    /// when it ends and gives an engine failure as its outcome (see CLaesning).
    CLaesning Laes(const std::string& sql, const platform::db::Params& params = {},
                   bool showMessage = true);
    /// Opens a read of the whole table, as OpenTable.
    CLaesning LaesTabel();
    /// Runs an action statement with bound values; never creates a table. -1 on failure,
    /// told with the engine's cause, never the statement (unless a CStilleSkrivefejl
    /// lives); 1 otherwise, however many rows it changed.
    [[nodiscard]] int ExecuteSql(const std::string& sql, const platform::db::Params& params = {});
    /// The same, giving the number of rows the statement changed (0 when none matched: a
    /// row another workstation took away meanwhile), or -1 on failure, told.
    [[nodiscard]] long ExecuteCount(const std::string& sql,
                                    const platform::db::Params& params = {});
    /// An action statement on rows that must be there: Borte when it changed none.
    [[nodiscard]] Raekkeudfald Aendr(const std::string& sql,
                                     const platform::db::Params& params = {});

    /// True when a table named exactly GetTableName() (case-sensitive) exists.
    bool TableExists();
    /// True when the just-opened recordset has at least one row.
    bool HasRows();
    /// True when the open table definition (OpenTableDef) has a field of that name.
    bool FieldExists(const std::string& fieldName);

    /// The definition this object works through.
    CTabelDefinition* GetDefinition() { return m_definition; }
    /// The open recordset; the caller knows one is open.
    CTabelRecordset& Recordset() { return m_definition->Recordset(); }
    /// The statement text with the table name put in for each "%s".
    std::string TableSql(const std::string& format) const;
    CLoenDatabase* GetLoenDatabase() const { return m_database; }
    /// Changes at every open of this table object (see CLaesning).
    std::uint64_t Aabning() const { return m_aabning; }

protected:
    /// For CreateTable overrides: the base part, then addFieldsAndIndexes (AddField for
    /// every column, ordinals from 0, then the indexes), then AppendTableDef. Shows
    /// "Couldn't create fields in new table!" and gives -1 when the engine fails.
    int CreateTableWith(const std::function<void(CTabelDefinition&)>& addFieldsAndIndexes);
    /// For upgrades, after OpenTableDef: adds the field last when the table lacks it.
    /// False when it was there or could not be added.
    bool AddMissingField(const std::string& name, short type, long size, long attributes);

    /// The definition while this object owns it; empty once handed over to the database.
    std::unique_ptr<CTabelDefinition> m_ownDefinition;
    /// The definition this object works through, owned here or by the database.
    CTabelDefinition* m_definition;
    /// Once handed over: expires when the database has deleted the definition.
    std::weak_ptr<const void> m_definitionAlive;
    CLoenDatabase* m_database;
    /// Work text in which table classes compose their statements.
    std::string m_sql;
    bool m_openedBySql = false;
    /// An open was tried since the last Close(): something may be open.
    bool m_mayBeOpen = false;
    /// Counts the opens, so that a read knows whether the open recordset is still its own.
    std::uint64_t m_aabning = 0;

private:
    void WarnLocked(bool show) const;
};

/// While it lives, a failed CTabel::ExecuteSql on this thread tells nothing: the run that
/// made it stops at the failure and tells it once, with its cause (skrivefejl::CSkrivning).
class CStilleSkrivefejl
{
public:
    CStilleSkrivefejl();
    ~CStilleSkrivefejl();
    CStilleSkrivefejl(const CStilleSkrivefejl&) = delete;
    CStilleSkrivefejl& operator=(const CStilleSkrivefejl&) = delete;

private:
    bool m_forrige;
};

/// Closes a table's recordset when the scope ends, on every return path: for member
/// tables and tables passed in, which outlive the function that opens them.
class CTabelCloser
{
public:
    explicit CTabelCloser(CTabel& tabel) : m_tabel(tabel) {}
    ~CTabelCloser() { m_tabel.CloseIfOpen(); }
    CTabelCloser(const CTabelCloser&) = delete;
    CTabelCloser& operator=(const CTabelCloser&) = delete;

private:
    CTabel& m_tabel;
};
