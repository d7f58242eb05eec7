// The pay transfers of one disposition date for 1,000 employees: the rows read, the
// transfer lines gathered and the bank file written, beside raw SQLite reading the same
// columns of the same rows and writing the same lines as durably. The rows are those of
// closed periods, or (the usual case: pay is sent before the close) of 1,000 and 10,000
// current periods, which reading recalculates; their baseline reads every column of the
// rows, as a recalculation needs them. Last, the read alone as the first transfer after
// the program starts makes it, in a process of its own, beside the table's own one-list
// read of the same columns there.

#include "bench/BenchDatabase.h"
#include "data/CLoenDatabase.h"
#include "data/CMedarbejderData.h"
#include "data/CMedarbejdereTabel.h"
#include "payments/BankFiler.h"
#include "payments/CBankOverfoersel.h"
#include "payments/CBankdage.h"
#include "platform/Text.h"

#include <benchmark/benchmark.h>
#include <spawn.h>
#include <sqlite3.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <unistd.h>

extern char** environ;

namespace
{
constexpr int kEmployees = 1000;
const char* const kSeNr = "12345678";
const platform::CDateTime kDisp(2025, 3, 31);

struct Fixture : BenchDatabase
{
    Fixture(int employees, bool current)
        : BenchDatabase("bank-" + std::to_string(employees) + (current ? "-current" : ""))
    {
        CMedarbejdereTabel tabel(&db);
        tabel.CreateTable();
        platform::db::CTransaction transaction(db.GetDatabase());
        for (int e = 0; e < employees; ++e)
        {
            CMedarbejderData m;
            m.se_nr = kSeNr;
            m.cpr_nr = platform::text::Format("0101%06d", e);
            m.navn = "Søren Ærø " + std::to_string(e);
            m.nyeste = current;
            m.startdato = platform::CDateTime(2025, 3, 1);
            m.slutdato = m.dispdato = kDisp;
            m.reg_nr = "1234";
            m.bankkonti = platform::text::Format("%010d", 1000000 + e);
            m.udbetaling = 20000 + e + 0.25;
            // What a current row's pay is calculated from when it is read.
            m.foedsel = platform::CDateTime(1980, 1, 1);
            m.fast_lon = 30000 + e + 0.25;
            m.traekprocent = 38;
            m.md_fradrag = 4000;
            (void)tabel.Save(m, true);
        }
        transaction.Commit();
    }
};

Fixture& GetFixture(int employees = kEmployees, bool current = false)
{
    static std::map<std::pair<int, bool>, std::unique_ptr<Fixture>> fixtures;
    auto& fixture = fixtures[{employees, current}];
    if (!fixture)
        fixture = std::make_unique<Fixture>(employees, current);
    return *fixture;
}

const bankfiler::Afsender kAfsender{"1111", "0000123456", false, platform::CDateTime(2025, 3, 28)};

void Bankfil(benchmark::State& state, Fixture& f, int employees)
{
    CBankOverfoersel overfoersel(&f.db);
    CBankdage bankdage;
    for (auto _ : state)
    {
        const auto raekker = overfoersel.LaesRaekker(kSeNr, {kDisp});
        if (!raekker)
        {
            state.SkipWithError("rows not read");
            break;
        }
        const BankIndsamling samlet = SamlBankLinjer(*raekker, bankdage, false);
        if (samlet.linjer.size() != static_cast<std::size_t>(employees)
            || !SkrivBankFil(bankfiler::Format::BusinessOnline, samlet.linjer, kAfsender,
                             f.folder / "bank.csv"))
            state.SkipWithError("no file");
    }
    state.SetItemsProcessed(state.iterations() * employees);
}

void BM_BankfilGennemOverfoerslen(benchmark::State& state)
{
    Bankfil(state, GetFixture(), kEmployees);
}
BENCHMARK(BM_BankfilGennemOverfoerslen)->Unit(benchmark::kMillisecond);

void BM_BankfilAktuellePerioder(benchmark::State& state)
{
    const int employees = static_cast<int>(state.range(0));
    Bankfil(state, GetFixture(employees, true), employees);
}
BENCHMARK(BM_BankfilAktuellePerioder)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

// The baseline: the columns the run reads of a row (the period, who, the accounts and
// amounts), read by position, and a line of the same length per row written to a new
// file that is flushed to disk and renamed over the old one, as the run writes it.
void RaSqlite(benchmark::State& state, Fixture& f, int employees, bool everyColumn)
{
    sqlite3* handle = f.db.GetDatabase().Handle();
    sqlite3_stmt* stmt = nullptr;
    // With every column the line's fields come first, the rest after them.
    sqlite3_prepare_v2(handle,
                       everyColumn
                           ? "select navn, reg_nr, bankkonti, udbetaling, * from Medarbejdere "
                             "where se_nr = ? and (dispdato >= ? and dispdato < ?) "
                             "order by dispdato"
                           : "select navn, reg_nr, bankkonti, udbetaling, cpr_nr, se_nr, "
                             "nyeste, startdato, slutdato, dispdato, kapitalpension, "
                             "kapital_reg_nr, kapital_bankkonti, pens, pens_reg_nr, "
                             "pens_bankkonti, amp, amp_reg_nr, amp_bankkonti from Medarbejdere "
                             "where se_nr = ? and (dispdato >= ? and dispdato < ?) "
                             "order by dispdato",
                       -1, &stmt, nullptr);
    const int columns = everyColumn ? sqlite3_column_count(stmt) : 0;
    const std::string fil = (f.folder / "raa.csv").string();
    const std::string tmp = fil + ".tmp";
    // The line's empty fields, as the format has them, in the file's one-byte encoding.
    std::string tomme13, tomme50;
    for (int i = 0; i < 13; ++i)
        tomme13 += ",\"\"";
    for (int i = 0; i < 50; ++i)
        tomme50 += ",\"\"";
    std::string ud;
    for (auto _ : state)
    {
        sqlite3_reset(stmt);
        sqlite3_bind_text(stmt, 1, kSeNr, -1, SQLITE_STATIC);
        sqlite3_bind_double(stmt, 2, kDisp.GetOleDate());
        sqlite3_bind_double(stmt, 3, kDisp.GetOleDate() + 1.0);
        ud.clear();
        int rows = 0;
        char linje[512];
        while (sqlite3_step(stmt) == SQLITE_ROW)
        {
            // Every column is fetched as its type is, as a reader of the row must.
            for (int c = 4; c < columns; ++c)
                if (sqlite3_column_type(stmt, c) == SQLITE_TEXT)
                    benchmark::DoNotOptimize(sqlite3_column_text(stmt, c));
                else
                    benchmark::DoNotOptimize(sqlite3_column_double(stmt, c));
            const int n = std::snprintf(
                linje, sizeof linje,
                "\"CMBO\",\"11110000123456\",\"%s%s\",\"%.2f\",\"28032025\",\"DKK\"%s"
                ",\"Overf\xf8rt l\xf8n\",\"\",\"L\xf8n\"%s\r\n",
                reinterpret_cast<const char*>(sqlite3_column_text(stmt, 1)),
                reinterpret_cast<const char*>(sqlite3_column_text(stmt, 2)),
                sqlite3_column_double(stmt, 3), tomme13.c_str(), tomme50.c_str());
            ud.append(linje, static_cast<std::size_t>(n));
            ++rows;
        }
        std::FILE* out = std::fopen(tmp.c_str(), "wb");
        const bool ok = out != nullptr && std::fwrite(ud.data(), 1, ud.size(), out) == ud.size()
                        && std::fflush(out) == 0 && ::fsync(::fileno(out)) == 0;
        if (out != nullptr)
            std::fclose(out);
        if (!ok || std::rename(tmp.c_str(), fil.c_str()) != 0 || rows != employees)
            state.SkipWithError("rows missing or no file");
    }
    sqlite3_finalize(stmt);
    state.SetItemsProcessed(state.iterations() * employees);
}

void BM_BankfilRaSqlite(benchmark::State& state)
{
    RaSqlite(state, GetFixture(), kEmployees, false);
}
BENCHMARK(BM_BankfilRaSqlite)->Unit(benchmark::kMillisecond);

void BM_BankfilAktuelleRaSqlite(benchmark::State& state)
{
    const int employees = static_cast<int>(state.range(0));
    RaSqlite(state, GetFixture(employees, true), employees, true);
}
BENCHMARK(BM_BankfilAktuelleRaSqlite)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

struct FriskLaesning
{
    double sekunder = 0.0;
    long sidefejl = 0;
    long raekker = 0;
};

/// One read of the fixture's rows by bench/proces/BankLaesning.cpp ("bank" or "tabel"), in
/// a process started for it; nullopt when it failed. MIRVANDTAL_BENCH_BANK_LAESNING runs
/// another build of it (an earlier one, say).
std::optional<FriskLaesning> LaesIFriskProces(const Fixture& f, const char* maade)
{
    const char* andet = std::getenv("MIRVANDTAL_BENCH_BANK_LAESNING");
    std::string program = andet != nullptr && *andet != '\0' ? andet : MIRVANDTAL_BANK_LAESNING;
    std::string database = (f.folder / "loendb.mdb").string();
    std::string seNr = kSeNr;
    std::string dag = platform::text::Format("%.0f", kDisp.GetOleDate());
    std::string art = maade;
    char* argv[] = {program.data(), database.data(), seNr.data(), dag.data(), art.data(),
                    nullptr};
    int ud[2];
    if (pipe(ud) != 0)
        return std::nullopt;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, ud[1], 1);
    posix_spawn_file_actions_addclose(&actions, ud[0]);
    pid_t pid = 0;
    const int rc = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    close(ud[1]);
    std::string tekst;
    char buf[256];
    for (ssize_t n; rc == 0 && (n = read(ud[0], buf, sizeof buf)) > 0;)
        tekst.append(buf, static_cast<std::size_t>(n));
    close(ud[0]);
    int status = 0;
    if (rc != 0 || waitpid(pid, &status, 0) != pid || !WIFEXITED(status)
        || WEXITSTATUS(status) != 0)
        return std::nullopt;
    FriskLaesning laest;
    double mikro = 0.0;
    if (std::sscanf(tekst.c_str(), "%lf %ld %ld", &mikro, &laest.sidefejl, &laest.raekker) != 3)
        return std::nullopt;
    laest.sekunder = mikro / 1e6;
    return laest;
}

/// The read's own time in a fresh process each iteration, with its minor page faults.
void FriskProces(benchmark::State& state, const char* maade)
{
    const int employees = static_cast<int>(state.range(0));
    const Fixture& f = GetFixture(employees, state.range(1) != 0);
    long sidefejl = 0;
    for (auto _ : state)
    {
        const auto laest = LaesIFriskProces(f, maade);
        if (!laest || laest->raekker != employees)
        {
            state.SkipWithError("the rows were not read");
            break;
        }
        state.SetIterationTime(laest->sekunder);
        sidefejl += laest->sidefejl;
    }
    state.counters["page_faults"] =
        benchmark::Counter(static_cast<double>(sidefejl), benchmark::Counter::kAvgIterations);
}

// Arguments: employees, and 1 for current periods.
void BM_BanklaesningFriskProces(benchmark::State& state)
{
    FriskProces(state, "bank");
}
BENCHMARK(BM_BanklaesningFriskProces)->Args({1000, 0})->Args({10000, 0})->Args({1000, 1})
    ->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_EnListeLaesningFriskProces(benchmark::State& state)
{
    FriskProces(state, "tabel");
}
BENCHMARK(BM_EnListeLaesningFriskProces)->Args({1000, 0})->Args({10000, 0})->Args({1000, 1})
    ->UseManualTime()->Unit(benchmark::kMillisecond);
} // namespace
