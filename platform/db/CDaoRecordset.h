#pragma once

#include "platform/db/CDaoTableDef.h"
#include "platform/db/CVariant.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

struct sqlite3_stmt;

namespace platform::db
{

class CDaoDatabase;

/// A set of rows to walk, read and change, as DAO's recordset.
///
/// - Table-type (OpenTable): every row of one table in the order of the current index
///   (SetCurrentIndex; without one, in the order rows were added); Seek("=", keys)
///   positions on the first row with those leading key values, and MoveNext walks on in
///   index order. Rows are fetched in small pages, so no lock is held between calls.
/// - Dynaset (OpenSql): the rows of a Jet SQL statement with bound values, read whole
///   when opened. When the statement selects from one table (no join, DISTINCT or
///   grouping), its rows can be edited, added and deleted.
///
/// After opening, the first row is current (IsBOF and IsEOF both true when there is
/// none). Changing a row: Edit() or AddNew(), SetFieldValue() per column, Update(); a
/// move or seek drops a pending change. Failures throw CDaoException.
class CDaoRecordset
{
public:
    explicit CDaoRecordset(CDaoDatabase* db);
    virtual ~CDaoRecordset();
    CDaoRecordset(const CDaoRecordset&) = delete;
    CDaoRecordset& operator=(const CDaoRecordset&) = delete;

    /// Opens a table-type recordset; 3078 when the table does not exist.
    void OpenTable(const std::string& table);
    /// Opens a table-type recordset on an open table definition.
    void OpenTable(const CDaoTableDef& definition);
    /// Opens a dynaset on a Jet SQL statement; params fill its "?" in order.
    void OpenSql(const std::string& jetSql, const Params& params = {});
    /// Opens a forward-only read of a Jet SQL statement, for a reader that walks many rows
    /// once: the rows are read as MoveNext reaches them and only the current one is held.
    /// The statement is this read's own until Close, so other reads on the database go on
    /// meanwhile. Reading the fields and MoveNext work as in a dynaset; every other move,
    /// a change and the record count give 3251.
    void OpenSqlForward(const std::string& jetSql, const Params& params = {});
    /// True for a read opened by OpenSqlForward.
    bool IsForwardOnly() const { return m_forward != nullptr; }
    /// Closes; a pending AddNew/Edit is dropped. Never throws.
    void Close();
    bool IsOpen() const { return m_open; }
    /// dbOpenTable or dbOpenDynaset.
    int GetType() const { return m_tableType ? dbOpenTable : dbOpenDynaset; }
    /// True when rows can be edited, added and deleted.
    bool CanUpdate() const { return m_updatable; }

    bool IsBOF() const { return m_bof; }
    bool IsEOF() const { return m_eof; }
    void MoveFirst();
    void MoveNext();
    void MovePrev();
    void MoveLast();
    /// Rows in the set: a dynaset's rows (less deleted ones, plus added ones); the
    /// table's rows for a table-type recordset.
    long GetRecordCount();

    int GetFieldCount() const { return static_cast<int>(m_set->columns.size()); }
    /// Column name as the statement names it.
    const std::string& GetFieldName(int index) const;
    /// Value of the current row's column (name case-insensitive); 3265 for an unknown
    /// name, 3021 without a current row.
    CVariant GetFieldValue(const std::string& name) const;
    CVariant GetFieldValue(int index) const;
    /// Position of a column (name case-insensitive), -1 when the set has none.
    int FindField(const std::string& name) const { return ColumnIndex(name); }
    /// The current row's value in place, for readers of many columns that would
    /// otherwise copy every value; valid until the next move, change or close.
    const CVariant& FieldValueRef(int index) const;
    /// Changes at every open, so that a reader can keep column positions between rows.
    std::uint64_t GetOpenSerial() const { return m_set->serial; }
    /// Sets a column of the row being edited or added (3020 outside Edit/AddNew).
    /// Yes/no columns store -1 or 0; texts longer than the column's size give 3163.
    void SetFieldValue(const std::string& name, const CVariant& value);
    /// The same by the column's position (3265 outside the set).
    void SetFieldValue(int index, const CVariant& value);
    void SetFieldValueNull(const std::string& name) { SetFieldValue(name, CVariant()); }

    /// Table-type: orders by the named index (3265 when the table has none of that
    /// name) and moves to its first row.
    void SetCurrentIndex(const std::string& index);
    /// Table-type: positions on the first row, in the current index's order, whose
    /// leading index fields equal the keys. Only "=" is supported (3251 otherwise).
    /// False, with IsEOF true, when there is none.
    bool Seek(const char* comparison, const Params& keys);
    bool Seek(const char* comparison, const CVariant& key1)
    {
        return Seek(comparison, Params{key1});
    }
    bool Seek(const char* comparison, const CVariant& key1, const CVariant& key2)
    {
        return Seek(comparison, Params{key1, key2});
    }
    /// True when the last Seek found nothing.
    bool IsNoMatch() const { return m_noMatch; }

    /// Starts changing the current row.
    void Edit();
    /// Starts a new row; columns not set stay null (the id column is numbered).
    void AddNew();
    /// Writes the row being edited or added (3022 for a duplicate key). The current
    /// row stays where it was; a dynaset shows an added row as its last row.
    void Update();
    /// Drops the pending Edit/AddNew.
    void CancelUpdate();
    /// Deletes the current row; it stays current but can no longer be read.
    void Delete();
    /// The engine's row id of the current row of an updatable set; 0 without a current row,
    /// or for a set that keeps no row ids (a read-only or forward-only read).
    std::int64_t GetRowId() const;
    /// The id the engine gave the last row added through this recordset (0 if none).
    std::int64_t GetLastAddedId() const { return m_lastAddedId; }

private:
    struct Column
    {
        std::string name;
        /// The table column it shows; empty for an expression (not updatable).
        std::string origin;
        /// DAO type, 0 when unknown (the value's own kind is used).
        short type = 0;
        long size = 0;
        bool autoNumber = false;
    };
    using Row = std::vector<CVariant>;
    enum class EditMode
    {
        None,
        Edit,
        AddNew
    };

    void Reset();
    /// A forward-only read: the statement's next row as the current row, or the end.
    void StepForward();
    /// 3251 for a forward-only read.
    void CheckNotForward() const;
    int ColumnIndex(const std::string& name) const;
    CVariant ReadValue(sqlite3_stmt* stmt, int sqliteColumn, const Column& column) const;
    const Row& CurrentRow() const;
    void CheckCurrent() const;
    std::size_t ReadRows(sqlite3_stmt* stmt, const Params& params, std::size_t limit);
    void FetchFirst();
    [[nodiscard]] bool FetchMore();
    std::string SelectSql() const;
    std::string OrderSql() const;
    void SeekFirstLive(std::size_t from);
    CVariant Convert(const CVariant& value, const Column& column) const;

    CDaoDatabase* m_db;
    bool m_open = false;
    bool m_tableType = false;
    bool m_updatable = false;
    std::string m_table;
    /// The columns of an open statement, with their positions by lower-case name. A
    /// dynaset's set is kept with its prepared statement and shared by later opens.
    struct ColumnSet
    {
        std::vector<Column> columns;
        std::unordered_map<std::string, int> byName;
        /// The table a single-table select reads, as the database names it.
        std::string table;
        /// Identifies the set, so that readers can keep positions found in it.
        std::uint64_t serial = 0;
        /// The statement's re-prepare count when the set was made.
        int reprepared = 0;
    };
    static std::shared_ptr<const ColumnSet> MakeColumnSet(ColumnSet set);
    /// The columns of a prepared statement as the recordset shows them; the statement's
    /// first column is skipped when it is the rowid read beside them.
    ColumnSet MakeColumns(sqlite3_stmt* stmt, bool withRowid) const;
    std::shared_ptr<const ColumnSet> m_set;
    std::vector<Row> m_rows;
    std::vector<std::int64_t> m_rowids;
    std::vector<bool> m_deleted;
    std::size_t m_pos = 0;
    bool m_bof = true;
    bool m_eof = true;
    bool m_noMatch = false;

    // table-type paging: the current index's fields as column numbers, the key and
    // rowid of the last row read, and the size of the next page
    CDaoIndexInfo m_index;
    std::vector<int> m_indexColumns;
    bool m_hasIndex = false;
    bool m_exhausted = true;
    Row m_lastKey;
    std::int64_t m_lastRowid = 0;
    std::size_t m_pageSize = 0;
    std::vector<CDaoIndexInfo> m_tableIndexes;

    EditMode m_editMode = EditMode::None;
    Row m_editRow;
    std::vector<bool> m_editSet;
    std::int64_t m_lastAddedId = 0;

    /// The statement of a forward-only read, finalized at Close.
    struct FinalizeForward
    {
        void operator()(sqlite3_stmt* stmt) const;
    };
    std::unique_ptr<sqlite3_stmt, FinalizeForward> m_forward;
};

} // namespace platform::db
