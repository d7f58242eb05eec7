/*
 * Take copies the tables into memory keyed by rowid, Diff turns two such copies into lists of
 * changes, and RawWriter runs those lists against a connection. Cells are matched to columns by
 * position all the way, so a Row must keep the column order of the snapshot the writer was built
 * from. That snapshot must also hold every table the changes name. The whole comparison lives in
 * memory, and the writer needs its connection open for as long as it exists.
 */
#pragma once

// Raw SQLite replaying what the layer wrote: a snapshot of every table before and after a
// run, the rows that differ grouped by employee (CPR number), and a writer that writes
// them again with prepared statements, one transaction per employee. Benchmarks measure
// the layer against it.

#include <sqlite3.h>

#include <map>
#include <string>
#include <vector>

namespace rawreplay
{

/// One stored value of a cell, as SQLite holds it.
struct Cell
{
    // Tells which of the members below holds the value; text serves both text and blobs. The
    // unused members keep their defaults, so the generated comparison is right, and integer 1
    // differs from real 1.0 because the types differ.
    int type = SQLITE_NULL;
    double real = 0;
    sqlite3_int64 integer = 0;
    std::string text;
    bool operator==(const Cell&) const = default;
};
using Row = std::vector<Cell>;

struct Table
{
    std::vector<std::string> columns;
    // Position of cpr_nr within a Row, which leaves out the rowid; -1 when the table has no such
    // column.
    int cprColumn = -1;
    std::map<sqlite3_int64, Row> rows;
};
using Snapshot = std::map<std::string, Table>;

inline Snapshot Take(sqlite3* db)
{
    Snapshot snapshot;
    sqlite3_stmt* names = nullptr;
    // SQLite's internal tables are left out, as they are not the layer's rows and cannot all be
    // written by ordinary statements.
    sqlite3_prepare_v2(db, "select name from sqlite_master where type = 'table' and name not "
                           "like 'sqlite_%'",
                       -1, &names, nullptr);
    std::vector<std::string> tables;
    while (sqlite3_step(names) == SQLITE_ROW)
        tables.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(names, 0)));
    sqlite3_finalize(names);
    for (const std::string& name : tables)
    {
        Table& table = snapshot[name];
        sqlite3_stmt* stmt = nullptr;
        sqlite3_prepare_v2(db, ("select rowid, * from \"" + name + "\"").c_str(), -1, &stmt,
                           nullptr);
        // Result column 0 is the rowid, so table columns start at 1 and their place in a Row is
        // one less. In a table of se_nr and cpr_nr, cpr_nr is result column 2 and cprColumn
        // becomes 1.
        for (int c = 1; c < sqlite3_column_count(stmt); ++c)
        {
            table.columns.emplace_back(sqlite3_column_name(stmt, c));
            if (table.columns.back() == "cpr_nr")
                table.cprColumn = c - 1;
        }
        while (sqlite3_step(stmt) == SQLITE_ROW)
        {
            Row row;
            for (int c = 1; c < sqlite3_column_count(stmt); ++c)
            {
                Cell cell;
                // The type is asked for before the value is fetched, since a fetch that converts
                // the value leaves the reported type undefined.
                cell.type = sqlite3_column_type(stmt, c);
                // Text and blobs are copied by byte count, so zero bytes inside them survive. NULL
                // matches no branch and leaves the cell at its defaults.
                if (cell.type == SQLITE_INTEGER)
                    cell.integer = sqlite3_column_int64(stmt, c);
                else if (cell.type == SQLITE_FLOAT)
                    cell.real = sqlite3_column_double(stmt, c);
                else if (cell.type == SQLITE_TEXT || cell.type == SQLITE_BLOB)
                    cell.text.assign(static_cast<const char*>(sqlite3_column_blob(stmt, c)),
                                     static_cast<std::size_t>(sqlite3_column_bytes(stmt, c)));
                row.push_back(std::move(cell));
            }
            table.rows.emplace(sqlite3_column_int64(stmt, 0), std::move(row));
        }
        sqlite3_finalize(stmt);
    }
    return snapshot;
}

/// One row the layer inserted, rewrote or deleted.
struct Change
{
    std::string table;
    sqlite3_int64 rowid = 0;
    enum Kind
    {
        Insert,
        Update,
        Delete
    } kind = Update;
    // The complete new row for an insert or update, not just the cells that differ; empty for a
    // delete, which needs the rowid alone.
    Row row;
};

/// The changes from before to after, grouped by the employee they belong to.
inline std::map<std::string, std::vector<Change>> Diff(const Snapshot& before, const Snapshot& after)
{
    std::map<std::string, std::vector<Change>> changes;
    // Tables are taken from the later snapshot, so one that exists in before alone yields no
    // changes. Within an employee the changes follow table name, and for each table the inserts
    // and updates in rowid order come ahead of the deletes.
    for (const auto& [name, table] : after)
    {
        const auto old = before.find(name);
        // Rows of a table without a CPR column, and rows where it is NULL, gather under the empty
        // string and so share one transaction in the writer.
        const auto key = [&](const Row& row) {
            return table.cprColumn >= 0 ? row[table.cprColumn].text : std::string();
        };
        for (const auto& [rowid, row] : table.rows)
        {
            const Row* was = nullptr;
            if (old != before.end())
                if (const auto it = old->second.rows.find(rowid); it != old->second.rows.end())
                    was = &it->second;
            // No row under this rowid before means an insert, which also covers a table that is
            // new in after. An update is filed under the CPR number of the new row.
            if (was == nullptr)
                changes[key(row)].push_back({name, rowid, Change::Insert, row});
            else if (!(*was == row))
                changes[key(row)].push_back({name, rowid, Change::Update, row});
        }
        // Deleted rows exist in the old table alone, so their CPR number is read from the old row,
        // at the column position of the new table.
        if (old != before.end())
            for (const auto& [rowid, row] : old->second.rows)
                if (!table.rows.contains(rowid))
                    changes[key(row)].push_back({name, rowid, Change::Delete, {}});
    }
    return changes;
}

// Text and blobs are bound without a copy, so the cell must stay unchanged in memory until the
// statement has been stepped. A NULL cell takes the default branch.
inline void Bind(sqlite3_stmt* stmt, int index, const Cell& cell)
{
    switch (cell.type)
    {
    case SQLITE_INTEGER: sqlite3_bind_int64(stmt, index, cell.integer); break;
    case SQLITE_FLOAT: sqlite3_bind_double(stmt, index, cell.real); break;
    case SQLITE_TEXT:
        sqlite3_bind_text(stmt, index, cell.text.data(), static_cast<int>(cell.text.size()),
                          SQLITE_STATIC);
        break;
    case SQLITE_BLOB:
        sqlite3_bind_blob(stmt, index, cell.text.data(), static_cast<int>(cell.text.size()),
                          SQLITE_STATIC);
        break;
    default: sqlite3_bind_null(stmt, index); break;
    }
}

/// Writes the changes with prepared raw statements, one transaction per employee.
class RawWriter
{
public:
    // Prepares three statements per table once, so that Write spends no time on parsing SQL. For
    // columns a and b, marks is "?, ?" and the insert puts one more placeholder in front for the
    // rowid.
    RawWriter(sqlite3* db, const Snapshot& shape) : m_db(db)
    {
        for (const auto& [name, table] : shape)
        {
            std::string cols;
            std::string marks;
            std::string sets;
            for (std::size_t c = 0; c < table.columns.size(); ++c)
            {
                const std::string col = "\"" + table.columns[c] + "\"";
                cols += (c ? ", " : "") + col;
                marks += c ? ", ?" : "?";
                sets += (c ? ", " : "") + col + " = ?";
            }
            Statements& s = m_statements[name];
            // Storing the rowid explicitly gives the row the identity it had in the snapshot,
            // which later updates and deletes rely on. A row already there is replaced instead of
            // failing the insert.
            Prepare(s.insert, "insert or replace into \"" + name + "\" (rowid, " + cols + ") values (?, "
                                  + marks + ")");
            Prepare(s.update, "update \"" + name + "\" set " + sets + " where rowid = ?");
            Prepare(s.remove, "delete from \"" + name + "\" where rowid = ?");
        }
        Prepare(m_begin, "begin");
        Prepare(m_commit, "commit");
    }
    // Must run before the connection is closed, as SQLite will not fully close one with
    // unfinalized statements. Finalizing a null statement does nothing.
    ~RawWriter()
    {
        for (auto& [name, s] : m_statements)
            for (sqlite3_stmt* stmt : {s.insert, s.update, s.remove})
                sqlite3_finalize(stmt);
        sqlite3_finalize(m_begin);
        sqlite3_finalize(m_commit);
    }

    // A failed step does not stop the run: each Step call stands before "&& ok" and is therefore
    // carried out even after a failure, and the result is false if any step failed.
    bool Write(const std::map<std::string, std::vector<Change>>& changes)
    {
        bool ok = true;
        for (const auto& [employee, list] : changes)
        {
            ok = Step(m_begin) && ok;
            for (const Change& change : list)
            {
                // Throws std::out_of_range for a table that was not in the snapshot given to the
                // constructor.
                Statements& s = m_statements.at(change.table);
                sqlite3_stmt* stmt = change.kind == Change::Insert   ? s.insert
                                     : change.kind == Change::Update ? s.update
                                                                     : s.remove;
                // The rowid comes first in an insert but last in the others. With two columns an
                // insert binds the rowid as 1 and the cells as 2 and 3, an update binds the cells
                // as 1 and 2 and the rowid as 3, and a delete binds the rowid as 1.
                int index = 1;
                if (change.kind == Change::Insert)
                    sqlite3_bind_int64(stmt, index++, change.rowid);
                for (const Cell& cell : change.row)
                    Bind(stmt, index++, cell);
                if (change.kind != Change::Insert)
                    sqlite3_bind_int64(stmt, index, change.rowid);
                ok = Step(stmt) && ok;
            }
            ok = Step(m_commit) && ok;
        }
        return ok;
    }

private:
    struct Statements
    {
        sqlite3_stmt* insert = nullptr;
        sqlite3_stmt* update = nullptr;
        sqlite3_stmt* remove = nullptr;
    };
    void Prepare(sqlite3_stmt*& stmt, const std::string& sql)
    {
        sqlite3_prepare_v2(m_db, sql.c_str(), -1, &stmt, nullptr);
    }
    static bool Step(sqlite3_stmt* stmt)
    {
        // The code is kept before the reset, which readies the statement for its next use.
        // Clearing the bindings drops the pointers into the caller's cells. None of these
        // statements returns rows, so SQLITE_DONE is the one successful outcome.
        const int rc = sqlite3_step(stmt);
        sqlite3_reset(stmt);
        sqlite3_clear_bindings(stmt);
        return rc == SQLITE_DONE;
    }

    // Borrowed from the caller; the destructor finalizes the statements but does not close the
    // connection.
    sqlite3* m_db;
    std::map<std::string, Statements> m_statements;
    sqlite3_stmt* m_begin = nullptr;
    sqlite3_stmt* m_commit = nullptr;
};

} // namespace rawreplay
