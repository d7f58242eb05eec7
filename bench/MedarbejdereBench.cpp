// Reading and saving 10,000 employee rows through CMedarbejdereTabel, beside raw SQLite
// doing the same rows on the same file.

#include "bench/BenchDatabase.h"
#include "data/CLoenDatabase.h"
#include "data/CMedarbejderData.h"
#include "data/CMedarbejdereTabel.h"
#include "data/MedarbejdereColumns.h"

#include "platform/Text.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <filesystem>
#include <string>
#include <unistd.h>

namespace
{
// Employees are numbered straight through the companies, 0 to 9,999, so company 3 holds employees
// 3,000 to 3,999. The fixture, the save loops and the single-row read all depend on this split.
constexpr int kCompanies = 10;
constexpr int kPerCompany = 1000;
constexpr int kRows = kCompanies * kPerCompany;

// Company 3 gives "10000003". The result stays at eight digits for every company index used here.
std::string SeNr(int company)
{
    return platform::text::Format("%08d", 10000000 + company);
}

// Zero padding keeps the number at ten characters: employee 1234 gives "0101001234". An employee
// number above 999,999 would make it longer.
std::string CprNr(int employee)
{
    return platform::text::Format("0101%06d", employee);
}

// The record depends on nothing but the two arguments, so a later save with the same pair
// addresses the row the fixture stored. The employee argument is the number across all companies,
// not the index within one.
CMedarbejderData MakeRecord(int company, int employee)
{
    CMedarbejderData record;
    record.se_nr = SeNr(company);
    record.cpr_nr = CprNr(employee);
    record.nyeste = true;
    record.navn = "Søren Ærø " + std::to_string(employee);
    record.adresse1 = "Æblegrød Allé 12";
    record.postnr_by = "8000 Aarhus C";
    record.fast_lon = 31000.0 + employee;
    record.a_skat = 9876.54;
    record.traekprocent = 38.0;
    record.pens_bank = "PFA Pension";
    record.pens_indberet_format = 2;
    return record;
}

/// A database with 10,000 current employee rows in ten companies.
struct Fixture : BenchDatabase
{
    // The base class is constructed first, so folder and db are ready for use in this body.
    Fixture() : BenchDatabase("medarbejdere")
    {
        path = (folder / "loendb.mdb").string();
        CMedarbejdereTabel tabel(&db);
        tabel.CreateTable();
        // One transaction spans all 10,000 saves, so the setup does not pay for a commit per row.
        // Commit has to come after the last save.
        platform::db::CTransaction transaction(db.GetDatabase());
        // With company 3 and i 5 the employee number is 3005, stored as CPR number 0101003005
        // under SE number 10000003. The results of Save are dropped here; the row counts in the
        // read benchmarks show whether rows are missing.
        for (int company = 0; company < kCompanies; ++company)
            for (int i = 0; i < kPerCompany; ++i)
                (void)tabel.Save(MakeRecord(company, company * kPerCompany + i), true);
        transaction.Commit();
    }
    std::string path;
};

// The database is built at the first call and then shared by the benchmarks in this process. They
// call this ahead of their timing loops, so the setup is not measured. What one benchmark writes
// is what the following ones read.
Fixture& GetFixture()
{
    static Fixture fixture;
    return fixture;
}

// Each company is read as a cursor: ReadFirstCurrent starts it, ReadNext moves it on until it
// returns false, and Close ends it before the next company starts. The same record is filled again
// for each row.
void BM_MedarbejdereRead(benchmark::State& state)
{
    Fixture& fixture = GetFixture();
    CMedarbejdereTabel tabel(&fixture.db);
    for (auto _ : state)
    {
        int rows = 0;
        CMedarbejderData record;
        for (int company = 0; company < kCompanies; ++company)
        {
            for (bool more = tabel.ReadFirstCurrent(record, SeNr(company)); more;
                 more = tabel.ReadNext(record))
                ++rows;
            tabel.Close();
        }
        // A read that ends early would look fast, so a count other than 10,000 marks the run as
        // failed instead of reporting its time.
        if (rows != kRows)
            state.SkipWithError("rows missing");
        benchmark::DoNotOptimize(record);
    }
    state.SetItemsProcessed(state.iterations() * kRows);
}
BENCHMARK(BM_MedarbejdereRead)->Unit(benchmark::kMillisecond);

// Saves the records the fixture made, passing false where the fixture passed true. No transaction
// is opened around the loop, and the raw counterpart opens none either, so the two compare on
// equal terms. Building the record is timed on both sides.
void BM_MedarbejdereSave(benchmark::State& state)
{
    Fixture& fixture = GetFixture();
    CMedarbejdereTabel tabel(&fixture.db);
    for (auto _ : state)
        for (int company = 0; company < kCompanies; ++company)
            for (int i = 0; i < kPerCompany; ++i)
                if (!tabel.Save(MakeRecord(company, company * kPerCompany + i), false))
                    state.SkipWithError("save failed");
    state.SetItemsProcessed(state.iterations() * kRows);
}
// A fixed count of two iterations, 20,000 saves, replaces the library's own choice of how long to
// run.
BENCHMARK(BM_MedarbejdereSave)->Unit(benchmark::kMillisecond)->Iterations(2);

// Every object that works with employee rows constructs a table object, which checks the
// table's columns and indexes first.
void BM_MedarbejdereTabelConstruct(benchmark::State& state)
{
    Fixture& fixture = GetFixture();
    for (auto _ : state)
    {
        CMedarbejdereTabel tabel(&fixture.db);
        benchmark::DoNotOptimize(tabel);
    }
}
BENCHMARK(BM_MedarbejdereTabelConstruct)->Unit(benchmark::kMicrosecond);

// Raw SQLite on the same connection (which carries the text collation): the same rows,
// every column read by position.
void BM_RawSqliteRead(benchmark::State& state)
{
    Fixture& fixture = GetFixture();
    sqlite3* handle = fixture.db.GetDatabase().Handle();
    sqlite3_stmt* stmt = nullptr;
    // The flag nyeste is stored as -1 for true, so comparing with 1 would find no rows.
    sqlite3_prepare_v2(handle, "select * from Medarbejdere where se_nr = ? and nyeste = -1", -1,
                       &stmt, nullptr);
    for (auto _ : state)
    {
        int rows = 0;
        double sum = 0.0;
        for (int company = 0; company < kCompanies; ++company)
        {
            const std::string se = SeNr(company);
            // SQLite refuses new bindings on a statement that has been stepped and not reset, so
            // the reset must come before the bind.
            sqlite3_reset(stmt);
            sqlite3_bind_text(stmt, 1, se.c_str(), -1, SQLITE_TRANSIENT);
            while (sqlite3_step(stmt) == SQLITE_ROW)
            {
                for (int c = 0; c < sqlite3_column_count(stmt); ++c)
                {
                    // Text is copied into a string of its own, as a record's text field would
                    // need. Other columns are read as doubles, where NULL counts as 0, and added
                    // to a sum that is kept alive below so the reads cannot be optimised away.
                    if (sqlite3_column_type(stmt, c) == SQLITE_TEXT)
                        benchmark::DoNotOptimize(std::string(
                            reinterpret_cast<const char*>(sqlite3_column_text(stmt, c))));
                    else
                        sum += sqlite3_column_double(stmt, c);
                }
                ++rows;
            }
        }
        if (rows != kRows)
            state.SkipWithError("rows missing");
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * kRows);
    sqlite3_finalize(stmt);
}
BENCHMARK(BM_RawSqliteRead)->Unit(benchmark::kMillisecond);

// Raw SQLite: every column of each employee's current row rewritten by one update.
void BM_RawSqliteSave(benchmark::State& state)
{
    Fixture& fixture = GetFixture();
    sqlite3* handle = fixture.db.GetDatabase().Handle();
    // Columns a and b would give: set "a" = ?, "b" = ?, followed by the where clause with its two
    // key placeholders.
    std::string sql = "update Medarbejdere set ";
    for (std::size_t c = 0; c < medarbejdere::kColumns.size(); ++c)
        sql += std::string(c ? ", " : "") + "\"" + medarbejdere::kColumns[c].field.name + "\" = ?";
    sql += " where cpr_nr = ? and se_nr = ? and nyeste = -1";
    sqlite3_stmt* stmt = nullptr;
    sqlite3_prepare_v2(handle, sql.c_str(), -1, &stmt, nullptr);
    // The column count is also the offset of the where clause's parameters: with 3 columns,
    // parameters 1 to 3 are the new values, 4 is the CPR number and 5 the SE number.
    const int keys = static_cast<int>(medarbejdere::kColumns.size());
    for (auto _ : state)
        for (int company = 0; company < kCompanies; ++company)
            for (int i = 0; i < kPerCompany; ++i)
            {
                const CMedarbejderData record = MakeRecord(company, company * kPerCompany + i);
                sqlite3_reset(stmt);
                for (int c = 0; c < keys; ++c)
                {
                    const std::string name = medarbejdere::kColumns[c].field.name;
                    const short type = medarbejdere::kColumns[c].field.type;
                    // The key columns and nyeste get back the values they had, or the where clause
                    // would not find the row in the second iteration. The other columns get
                    // filler: "0000" for text and memo, the salary for the rest. Rows read after
                    // this benchmark therefore hold the filler.
                    if (name == "cpr_nr" || name == "se_nr")
                        sqlite3_bind_text(stmt, c + 1,
                                          (name == "cpr_nr" ? record.cpr_nr : record.se_nr).c_str(),
                                          -1, SQLITE_TRANSIENT);
                    else if (name == "nyeste")
                        sqlite3_bind_int(stmt, c + 1, -1);
                    else if (type == platform::db::dbText || type == platform::db::dbMemo)
                        sqlite3_bind_text(stmt, c + 1, "0000", -1, SQLITE_STATIC);
                    else
                        sqlite3_bind_double(stmt, c + 1, record.fast_lon);
                }
                // SQLITE_STATIC makes no copy, which works because record lives until the step
                // below is done. The next round binds new pointers before it steps again.
                sqlite3_bind_text(stmt, keys + 1, record.cpr_nr.c_str(), -1, SQLITE_STATIC);
                sqlite3_bind_text(stmt, keys + 2, record.se_nr.c_str(), -1, SQLITE_STATIC);
                if (sqlite3_step(stmt) != SQLITE_DONE)
                    state.SkipWithError(sqlite3_errmsg(handle));
            }
    state.SetItemsProcessed(state.iterations() * kRows);
    sqlite3_finalize(stmt);
}
BENCHMARK(BM_RawSqliteSave)->Unit(benchmark::kMillisecond)->Iterations(2);

} // namespace

namespace
{
// One employee's current row read by CPR number, as the pay runs read employee after
// employee: a statement opened, one wide row read, closed.
void BM_MedarbejderEnRaekke(benchmark::State& state)
{
    Fixture& fixture = GetFixture();
    CMedarbejdereTabel tabel(&fixture.db);
    int i = 0;
    for (auto _ : state)
    {
        CMedarbejderData record;
        // Wraps the running number into 0 to 9,999. Employee 7003 then belongs to company 7, as
        // 7003 / 1000 gives 7, the same split the fixture used.
        const int employee = i % kRows;
        if (!tabel.ReadCurrent(SeNr(employee / kPerCompany), CprNr(employee), record))
            state.SkipWithError("row missing");
        // Steps of 7 avoid reading neighbouring rows in turn. As 7 and 10,000 share no factor,
        // every employee is read once before any comes again: 9996 is followed by 10003, which
        // wraps to 3.
        i += 7;
    }
}
BENCHMARK(BM_MedarbejderEnRaekke)->Unit(benchmark::kMicrosecond);
} // namespace
