// Storing one pay period for 1,000 employees as the pay view does (calculation with the
// line cache, the row, the counters and the extra row) and closing that period for the
// same employees, each beside raw SQLite writing the very rows the layer wrote, one
// transaction per employee, on a copy of the same file.

#include "app/CSettings.h"
#include "data/CLoenDatabase.h"
#include "data/CMedarbejderData.h"
#include "data/CMedarbejdereExtraData.h"
#include "data/CMedarbejdereExtraTabel.h"
#include "data/CMedarbejdereTabel.h"
#include "employees/CTaelTabel.h"
#include "employees/CTaellevaerkTabel.h"
#include "employees/CTillaegFradragTabel.h"
#include "pay/CLoenVisning.h"
#include "pay/CPeriodeKontrol.h"

#include "platform/Text.h"
#include "platform/db/CDaoDatabase.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <filesystem>
#include <map>
#include <string>
#include <unistd.h>
#include <vector>

namespace
{
namespace fs = std::filesystem;
using platform::CDateTime;

constexpr int kEmployees = 1000;
const std::string kSeNr = "12345678";

std::string Cpr(int i)
{
    return platform::text::Format("0101%06d", i);
}

/// A salaried employee in March 2024 with a fixed and a Saturday line, a counter of the
/// Saturday hours with February's value, and an extra row.
void AddEmployee(CLoenDatabase& db, const std::string& seNr, const std::string& cpr, int i)
{
    CMedarbejderData m;
    m.se_nr = seNr;
    m.cpr_nr = cpr;
    m.navn = "Søren Ærø " + std::to_string(i);
    m.nyeste = true;
    m.foedsel = CDateTime(1980, 1, 1);
    m.startdato = CDateTime(2024, 3, 1);
    m.slutdato = CDateTime(2024, 3, 31);
    m.dispdato = CDateTime(2024, 3, 27);
    m.fast_lon = 30000.0 + i;
    m.traekprocent = 38;
    m.md_fradrag = 4000;
    m.a_indkomst_til_dato_sidste_periode = 60000.0;
    (void)CMedarbejdereTabel(&db).Save(m, true);
    CMedarbejdereExtraData x;
    x.SetFromMedarbejder(m);
    (void)CMedarbejdereExtraTabel(&db).Save(x, true);
    CTillaegFradragTabel tf(&db);
    for (const bool fast : {true, false})
    {
        CTillaegFradragData linje;
        linje.se_nr = seNr;
        linje.cpr_nr = cpr;
        linje.kode = 1;
        linje.text = fast ? "Fast tillæg" : "Lørdagstillæg";
        linje.antal = fast ? 1 : 5;
        linje.sats = fast ? 1500 : 120;
        linje.bFast = fast;
        linje.startdato = m.startdato;
        linje.slutdato = m.slutdato;
        tf.WriteRow(linje, true);
    }
    CTaelData feb;
    feb.refid = 1;
    feb.se_nr = seNr;
    feb.cpr_nr = cpr;
    feb.slut = CDateTime(2024, 2, 29);
    feb.ialt = 40;
    (void)CTaelTabel(&db).WriteRow(feb, true);
}

/// One stored value of a cell, as SQLite holds it.
struct Cell
{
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
    int cprColumn = -1;
    std::map<sqlite3_int64, Row> rows;
};
using Snapshot = std::map<std::string, Table>;

Snapshot Take(sqlite3* db)
{
    Snapshot snapshot;
    sqlite3_stmt* names = nullptr;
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
                cell.type = sqlite3_column_type(stmt, c);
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
    Row row;
};

/// The changes from before to after, grouped by the employee they belong to.
std::map<std::string, std::vector<Change>> Diff(const Snapshot& before, const Snapshot& after)
{
    std::map<std::string, std::vector<Change>> changes;
    for (const auto& [name, table] : after)
    {
        const auto old = before.find(name);
        const auto key = [&](const Row& row) {
            return table.cprColumn >= 0 ? row[table.cprColumn].text : std::string();
        };
        for (const auto& [rowid, row] : table.rows)
        {
            const Row* was = nullptr;
            if (old != before.end())
                if (const auto it = old->second.rows.find(rowid); it != old->second.rows.end())
                    was = &it->second;
            if (was == nullptr)
                changes[key(row)].push_back({name, rowid, Change::Insert, row});
            else if (!(*was == row))
                changes[key(row)].push_back({name, rowid, Change::Update, row});
        }
        if (old != before.end())
            for (const auto& [rowid, row] : old->second.rows)
                if (!table.rows.contains(rowid))
                    changes[key(row)].push_back({name, rowid, Change::Delete, {}});
    }
    return changes;
}

void Bind(sqlite3_stmt* stmt, int index, const Cell& cell)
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
            Prepare(s.insert, "insert or replace into \"" + name + "\" (rowid, " + cols + ") values (?, "
                                  + marks + ")");
            Prepare(s.update, "update \"" + name + "\" set " + sets + " where rowid = ?");
            Prepare(s.remove, "delete from \"" + name + "\" where rowid = ?");
        }
        Prepare(m_begin, "begin");
        Prepare(m_commit, "commit");
    }
    ~RawWriter()
    {
        for (auto& [name, s] : m_statements)
            for (sqlite3_stmt* stmt : {s.insert, s.update, s.remove})
                sqlite3_finalize(stmt);
        sqlite3_finalize(m_begin);
        sqlite3_finalize(m_commit);
    }

    bool Write(const std::map<std::string, std::vector<Change>>& changes)
    {
        bool ok = true;
        for (const auto& [employee, list] : changes)
        {
            ok = Step(m_begin) && ok;
            for (const Change& change : list)
            {
                Statements& s = m_statements.at(change.table);
                sqlite3_stmt* stmt = change.kind == Change::Insert   ? s.insert
                                     : change.kind == Change::Update ? s.update
                                                                     : s.remove;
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
        const int rc = sqlite3_step(stmt);
        sqlite3_reset(stmt);
        sqlite3_clear_bindings(stmt);
        return rc == SQLITE_DONE;
    }

    sqlite3* m_db;
    std::map<std::string, Statements> m_statements;
    sqlite3_stmt* m_begin = nullptr;
    sqlite3_stmt* m_commit = nullptr;
};

/// The employees' rows as the pay view holds them, with an edit of the pay and the extra
/// row per iteration.
struct Shown
{
    std::vector<CMedarbejderData> records;
    std::vector<CMedarbejdereExtraData> extras;

    explicit Shown(CLoenDatabase& db)
    {
        CMedarbejdereTabel tabel(&db);
        CMedarbejdereExtraTabel extra(&db);
        for (int i = 0; i < kEmployees; ++i)
        {
            records.emplace_back();
            extras.emplace_back();
            (void)tabel.ReadCurrent(kSeNr, Cpr(i), records.back());
            (void)extra.ReadCurrent(kSeNr, Cpr(i), extras.back());
        }
    }

    void Store(CLoenVisning& visning, int pass)
    {
        for (int i = 0; i < kEmployees; ++i)
        {
            CMedarbejderData edited = records[i];
            edited.fast_lon += 100.0 * (pass % 2 + 1);
            CMedarbejdereExtraData x = extras[i];
            x.mailFormat = pass % 2 + 1;
            (void)visning.Gem(edited, x, extras[i], false);
        }
    }
};

/// A template file with the 1,000 employees, copied afresh where a run changes it. Every
/// table the runs touch exists in it already: another company's employee was stored and
/// closed once.
struct Fixture
{
    Fixture()
    {
        folder = fs::temp_directory_path() / ("mirvandtal-bench-visning-" + std::to_string(getpid()));
        fs::remove_all(folder);
        fs::create_directories(folder);
        {
            CLoenDatabase db;
            db.Create(Template().string());
            CTaellevaerkData loerdag;
            loerdag.navn = "Lørdagstimer";
            loerdag.type = 1;
            loerdag.tfkode = 1;
            loerdag.txt = "lørdag";
            loerdag.udpertxt = "Lørdagstimer i perioden";
            (void)CTaellevaerkTabel(&db).WriteRow(loerdag, true);
            {
                platform::db::CTransaction transaction(db.GetDatabase());
                for (int i = 0; i < kEmployees; ++i)
                    AddEmployee(db, kSeNr, Cpr(i), i);
                AddEmployee(db, "87654321", Cpr(0), 0);
                transaction.Commit();
            }
            CMedarbejderData other;
            (void)CMedarbejdereTabel(&db).ReadCurrent("87654321", Cpr(0), other);
            CMedarbejdereExtraData x;
            (void)CMedarbejdereExtraTabel(&db).ReadCurrent("87654321", Cpr(0), x);
            CLoenVisning(&db, settings).Gem(other, x, x, false);
            CPeriodeKontrol(&db, settings).ClosePeriod(Cpr(0), "87654321");
            db.CloseAll();
        }
        // The rows one store pass and one close write, found by comparing the file before
        // and after each.
        Open(work);
        before = Take(work.GetDatabase().Handle());
        {
            CLoenVisning visning(&work, settings);
            Shown(work).Store(visning, 0);
        }
        stored = Diff(before, Take(work.GetDatabase().Handle()));
        work.CloseAll();
        Open(work);
        for (int i = 0; i < kEmployees; ++i)
            CPeriodeKontrol(&work, settings).ClosePeriod(Cpr(i), kSeNr);
        closed = Diff(before, Take(work.GetDatabase().Handle()));
        work.CloseAll();
    }
    ~Fixture()
    {
        fs::remove_all(folder);
    }

    fs::path Template() const { return folder / "template.mdb"; }

    /// Opens a fresh copy of the template.
    void Open(CLoenDatabase& database) const
    {
        const fs::path file = folder / "loendb.mdb";
        for (const char* suffix : {"", "-wal", "-shm"})
            fs::remove(file.string() + suffix);
        fs::copy_file(Template(), file);
        database.Open(file.string(), false, "");
    }

    fs::path folder;
    CSettings settings;
    CLoenDatabase work;
    Snapshot before;
    std::map<std::string, std::vector<Change>> stored;
    std::map<std::string, std::vector<Change>> closed;
};

Fixture& Shared()
{
    static Fixture fixture;
    return fixture;
}

void BM_StorePeriod1000(benchmark::State& state)
{
    Fixture& f = Shared();
    CLoenDatabase db;
    f.Open(db);
    Shown shown(db);
    CLoenVisning visning(&db, f.settings);
    int pass = 0;
    for (auto _ : state)
        shown.Store(visning, pass++);
    db.CloseAll();
}
BENCHMARK(BM_StorePeriod1000)->Unit(benchmark::kMillisecond)->Iterations(4);

void BM_StorePeriod1000RawBaseline(benchmark::State& state)
{
    Fixture& f = Shared();
    CLoenDatabase db;
    f.Open(db);
    RawWriter writer(db.GetDatabase().Handle(), f.before);
    for (auto _ : state)
        if (!writer.Write(f.stored))
            state.SkipWithError("raw write failed");
    db.CloseAll();
}
BENCHMARK(BM_StorePeriod1000RawBaseline)->Unit(benchmark::kMillisecond)->Iterations(4);

void BM_ClosePeriod1000(benchmark::State& state)
{
    Fixture& f = Shared();
    for (auto _ : state)
    {
        state.PauseTiming();
        CLoenDatabase db;
        f.Open(db);
        {
            CPeriodeKontrol kontrol(&db, f.settings);
            state.ResumeTiming();
            for (int i = 0; i < kEmployees; ++i)
                (void)kontrol.ClosePeriod(Cpr(i), kSeNr);
            state.PauseTiming();
        }
        db.CloseAll();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_ClosePeriod1000)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_ClosePeriod1000RawBaseline(benchmark::State& state)
{
    Fixture& f = Shared();
    for (auto _ : state)
    {
        state.PauseTiming();
        CLoenDatabase db;
        f.Open(db);
        {
            RawWriter writer(db.GetDatabase().Handle(), f.before);
            state.ResumeTiming();
            if (!writer.Write(f.closed))
                state.SkipWithError("raw write failed");
            state.PauseTiming();
        }
        db.CloseAll();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_ClosePeriod1000RawBaseline)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
