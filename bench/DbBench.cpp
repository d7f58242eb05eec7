// 100,000 single-row inserts and 100,000 index seeks through the database layer, beside
// the same work on raw SQLite (same journal and sync settings, SQLite's own collation and
// no size checks). Every insert is its own autocommit statement.
#include "platform/Text.h"
#include "platform/db/CDaoDatabase.h"
#include "platform/db/CDaoRecordset.h"
#include "platform/db/CDaoTableDef.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cstdlib>
#include <filesystem>
#include <string>

using namespace platform::db;
namespace fs = std::filesystem;

namespace
{

// A reported time covers this many rows: 250 ms per iteration is 2.5 microseconds a row.
constexpr int kRows = 100000;

/// A fresh file in a temporary folder, removed afterwards.
class CBenchFile
{
public:
    CBenchFile()
    {
        // mkdtemp writes the folder's final name over the six X's, so it needs a writable string
        // of our own.
        std::string pattern = (fs::temp_directory_path() / "mv-bench-XXXXXX").string();
        m_dir = mkdtemp(pattern.data());
        m_path = (fs::path(m_dir) / "loendb.mdb").string();
    }
    ~CBenchFile()
    {
        // The error_code form is used because a destructor must not throw; a folder that cannot be
        // removed is left behind silently.
        std::error_code ec;
        fs::remove_all(m_dir, ec);
    }
    const std::string& Path() const { return m_path; }

private:
    std::string m_dir;
    std::string m_path;
};

// Ten digits padded with zeros, 42 becoming "0000000042", which just fills the field of size 10.
// The padding makes text order equal number order, so the insert loops add their keys to the index
// in ascending order.
std::string Cpr(int k)
{
    return platform::text::Format("%010d", k);
}

void CreateLayerTable(CDaoDatabase& db)
{
    CDaoTableDef def(&db);
    def.Create("Personer");
    def.CreateField("id", dbLong, 4, dbFixedField | dbAutoIncrField);
    def.CreateField("cpr_nr", dbText, 10, dbVariableField);
    def.CreateField("navn", dbText, 30, dbVariableField);
    def.CreateField("loen", dbDouble, 8, dbFixedField);
    def.CreateField("nyeste", dbBoolean, 1, dbFixedField);
    // The index has the same name as its column. BM_SeekLayerTable selects it by this name, so the
    // two must be changed together.
    CDaoIndexInfo index;
    index.name = "cpr_nr";
    index.unique = true;
    index.fields = {{"cpr_nr", false}};
    def.CreateIndex(index);
    def.Append();
}

// Column names and order match CreateLayerTable, so kInsert suits both tables and loen is column 3
// of a "select *", counted from 0.
sqlite3* OpenRaw(const std::string& path)
{
    sqlite3* db = nullptr;
    sqlite3_open(path.c_str(), &db);
    sqlite3_exec(db,
                 "PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL;"
                 "CREATE TABLE Personer (id INTEGER PRIMARY KEY AUTOINCREMENT, cpr_nr TEXT,"
                 " navn TEXT, loen REAL, nyeste INTEGER);"
                 "CREATE UNIQUE INDEX cpr ON Personer (cpr_nr);",
                 nullptr, nullptr, nullptr);
    return db;
}

// Expects a statement prepared from kInsert and leaves it ready for the next call. Outside a BEGIN
// each call commits by itself; BM_SeekRawSqlite wraps its calls in one transaction to fill the
// table quickly.
void RawInsert(sqlite3* db, sqlite3_stmt* stmt, int k)
{
    const std::string cpr = Cpr(k);
    sqlite3_bind_text(stmt, 1, cpr.c_str(), static_cast<int>(cpr.size()), SQLITE_TRANSIENT);
    sqlite3_bind_text(stmt, 2, "Søren Ærø", -1, SQLITE_STATIC);
    sqlite3_bind_double(stmt, 3, 1234.5);
    sqlite3_bind_int(stmt, 4, -1);
    if (sqlite3_step(stmt) != SQLITE_DONE)
        std::abort();
    // SQLite refuses new bindings on a statement that has been stepped and not reset, so the next
    // call depends on this.
    sqlite3_reset(stmt);
    (void)db;
}

const char* kInsert = "insert into Personer (cpr_nr, navn, loen, nyeste) values (?, ?, ?, ?)";

void BM_InsertRawSqlite(benchmark::State& state)
{
    for (auto _ : state)
    {
        state.PauseTiming();
        CBenchFile file;
        sqlite3* db = OpenRaw(file.Path());
        sqlite3_stmt* stmt = nullptr;
        sqlite3_prepare_v2(db, kInsert, -1, &stmt, nullptr);
        state.ResumeTiming();
        for (int k = 0; k < kRows; ++k)
            RawInsert(db, stmt, k);
        state.PauseTiming();
        // The statement goes first: sqlite3_close fails with SQLITE_BUSY while one is still open.
        sqlite3_finalize(stmt);
        sqlite3_close(db);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_InsertRawSqlite)->Unit(benchmark::kMillisecond)->Iterations(3);

/// Times insert(db) on a fresh file with the layer's table, per iteration.
template <typename Insert>
void TimeLayerInserts(benchmark::State& state, Insert insert)
{
    for (auto _ : state)
    {
        // Creating the file and its table is kept off the clock, as in BM_InsertRawSqlite, so the
        // two kinds of insert are timed over the same span.
        state.PauseTiming();
        CBenchFile file;
        CDaoDatabase db;
        db.Create(file.Path());
        CreateLayerTable(db);
        state.ResumeTiming();
        insert(db);
        state.PauseTiming();
        db.Close();
        state.ResumeTiming();
    }
}

void BM_InsertLayerExecute(benchmark::State& state)
{
    TimeLayerInserts(state, [](CDaoDatabase& db) {
        // SQL text and values are handed over for every row, where the raw run binds to one
        // statement prepared beforehand.
        for (int k = 0; k < kRows; ++k)
            db.Execute(kInsert, {Cpr(k), "Søren Ærø", 1234.5, true});
    });
}
BENCHMARK(BM_InsertLayerExecute)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_InsertLayerRecordset(benchmark::State& state)
{
    TimeLayerInserts(state, [](CDaoDatabase& db) {
        // One recordset stays open for all the rows, and each AddNew to Update pair stores one.
        // The id is not set, being an autoincrement field.
        CDaoRecordset rs(&db);
        rs.OpenTable("Personer");
        for (int k = 0; k < kRows; ++k)
        {
            rs.AddNew();
            rs.SetFieldValue("cpr_nr", Cpr(k));
            rs.SetFieldValue("navn", "Søren Ærø");
            rs.SetFieldValue("loen", 1234.5);
            rs.SetFieldValue("nyeste", true);
            rs.Update();
        }
    });
}
BENCHMARK(BM_InsertLayerRecordset)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_SeekRawSqlite(benchmark::State& state)
{
    CBenchFile file;
    sqlite3* db = OpenRaw(file.Path());
    sqlite3_stmt* insert = nullptr;
    sqlite3_prepare_v2(db, kInsert, -1, &insert, nullptr);
    sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
    for (int k = 0; k < kRows; ++k)
        RawInsert(db, insert, k);
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_finalize(insert);
    sqlite3_stmt* stmt = nullptr;
    sqlite3_prepare_v2(db, "select * from Personer where cpr_nr = ? order by cpr_nr limit 4",
                       -1, &stmt, nullptr);
    for (auto _ : state)
    {
        double sum = 0;
        for (int k = 0; k < kRows; ++k)
        {
            // 7919 shares no factor with 100,000, so the keys come in scattered order and each is
            // sought exactly once: k = 1 gives 7919, k = 13 gives 102,947 % 100,000 = 2947. The
            // largest product, about 792 million, still fits an int.
            const std::string cpr = Cpr((k * 7919) % kRows);
            sqlite3_bind_text(stmt, 1, cpr.c_str(), static_cast<int>(cpr.size()),
                              SQLITE_TRANSIENT);
            if (sqlite3_step(stmt) != SQLITE_ROW)
                std::abort();
            // Reading a column that is not in the index makes SQLite fetch the row itself, and the
            // sum gives the compiler a result it must keep.
            sum += sqlite3_column_double(stmt, 3);
            sqlite3_reset(stmt);
        }
        benchmark::DoNotOptimize(sum);
    }
    sqlite3_finalize(stmt);
    sqlite3_close(db);
}
BENCHMARK(BM_SeekRawSqlite)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_SeekLayerTable(benchmark::State& state)
{
    CBenchFile file;
    CDaoDatabase db;
    db.Create(file.Path());
    CreateLayerTable(db);
    {
        // Filling happens before the timed loop, and the block ends the transaction before the
        // first seek.
        CTransaction transaction(db);
        for (int k = 0; k < kRows; ++k)
            db.Execute(kInsert, {Cpr(k), "Søren Ærø", 1234.5, true});
        transaction.Commit();
    }
    CDaoRecordset rs(&db);
    rs.OpenTable("Personer");
    rs.SetCurrentIndex("cpr_nr");
    for (auto _ : state)
    {
        double sum = 0;
        for (int k = 0; k < kRows; ++k)
        {
            // Same key order as BM_SeekRawSqlite. Every key was inserted above, so a miss means
            // the table or index is broken and the program stops.
            if (!rs.Seek("=", Cpr((k * 7919) % kRows)))
                std::abort();
            sum += rs.GetFieldValue("loen").AsDouble();
        }
        benchmark::DoNotOptimize(sum);
    }
}
BENCHMARK(BM_SeekLayerTable)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
