// Start-up of the program's core on a database of 50 companies with 5,000 employees (with
// their current rows only, and with a year of closed monthly periods in rows whose every
// column holds a value), beside start-up on an empty database: settings, opening and
// checking the database, bringing every table up to date, the company settings and the
// choice of the first screen.

#include "app/CLoenAppCore.h"
#include "platform/Text.h"
#include "platform/db/CDaoDatabase.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

namespace
{

constexpr int kCompanies = 50;
constexpr int kPerCompany = 100;

class CNoDialogs : public IStartupDialogs
{
public:
    bool AskPassword(std::string&) override { return false; }
    void ShowStartupError(const std::string&) override {}
};

/// Every employee row gets a value in every column, and 12 closed monthly periods.
void AddYearOfPeriods(sqlite3* db)
{
    std::string set;
    std::string columns;
    sqlite3_stmt* info = nullptr;
    sqlite3_prepare_v2(db, "PRAGMA table_info(Medarbejdere)", -1, &info, nullptr);
    while (sqlite3_step(info) == SQLITE_ROW)
    {
        const std::string name = reinterpret_cast<const char*>(sqlite3_column_text(info, 1));
        const std::string type = reinterpret_cast<const char*>(sqlite3_column_text(info, 2));
        if (sqlite3_column_int(info, 5) != 0)
            continue;
        columns += (columns.empty() ? "\"" : ", \"") + name + "\"";
        if (name == "se_nr" || name == "cpr_nr" || name == "nyeste" || name == "stoppet" ||
            name == "navn")
            continue;
        const bool text = type.find("CHAR") != std::string::npos ||
                          type.find("TEXT") != std::string::npos;
        set += (set.empty() ? "\"" : ", \"") + name + "\" = " + (text ? "'x'" : "1");
    }
    sqlite3_finalize(info);
    sqlite3_exec(db, ("UPDATE Medarbejdere SET " + set).c_str(), nullptr, nullptr, nullptr);
    sqlite3_exec(db, "CREATE TEMP TABLE nu AS SELECT * FROM Medarbejdere", nullptr, nullptr,
                 nullptr);
    for (int month = 1; month <= 12; ++month)
    {
        const std::string copy = "INSERT INTO Medarbejdere (" + columns + ") SELECT " +
                                 columns + " FROM nu";
        const std::string closed = "UPDATE Medarbejdere SET nyeste = 0, slutdato = " +
                                   std::to_string(45000 + 30 * month) +
                                   " WHERE rowid > (SELECT max(rowid) FROM Medarbejdere) - " +
                                   "(SELECT count(*) FROM nu)";
        sqlite3_exec(db, copy.c_str(), nullptr, nullptr, nullptr);
        sqlite3_exec(db, closed.c_str(), nullptr, nullptr, nullptr);
    }
    sqlite3_exec(db, "DROP TABLE nu", nullptr, nullptr, nullptr);
}

/// A program folder with the database made once: empty, with companies and employees, or
/// with a year of their pay periods besides.
struct StartupFolder
{
    explicit StartupFolder(bool filled, bool year = false)
    {
        folder = std::filesystem::temp_directory_path() /
                 ("mirvandtal-startbench-" + std::to_string(getpid()) +
                  (year ? "-aar" : filled ? "-50" : "-0"));
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        setenv("MIRVANDTAL_DIR", folder.c_str(), 1);

        CLoenAppCore core;
        CNoDialogs dialogs;
        core.LoadSettings();
        core.OpenDatabase(dialogs);
        core.BringUpTables();
        if (!filled)
            return;
        auto& db = core.GetDatabase()->GetDatabase();
        platform::db::CTransaction transaction(db);
        for (int c = 0; c < kCompanies; ++c)
        {
            const std::string seNr = platform::text::Format("%08d", 20000000 + c);
            db.Execute("insert into Virksomhedsdata (se_nr, navn, ophoert) values (?, ?, 0)",
                       {platform::db::CVariant(seNr),
                        platform::db::CVariant("Firma " + std::to_string(c))});
            for (int e = 0; e < kPerCompany; ++e)
                db.Execute("insert into Medarbejdere (se_nr, cpr_nr, nyeste, stoppet, navn) "
                           "values (?, ?, -1, 0, ?)",
                           {platform::db::CVariant(seNr),
                            platform::db::CVariant(platform::text::Format("0101%06d", e)),
                            platform::db::CVariant("Medarbejder " + std::to_string(e))});
        }
        if (year)
            AddYearOfPeriods(db.Handle());
        transaction.Commit();
    }
    ~StartupFolder() { std::filesystem::remove_all(folder); }

    std::filesystem::path folder;
};

void Startup(benchmark::State& state, StartupFolder& folder)
{
    setenv("MIRVANDTAL_DIR", folder.folder.c_str(), 1);
    for (auto _ : state)
    {
        CLoenAppCore core;
        CNoDialogs dialogs;
        core.ReadCommandLine({});
        core.LoadSettings();
        core.OpenDatabase(dialogs);
        core.BringUpTables();
        core.SyncCompanySettings();
        benchmark::DoNotOptimize(core.ChooseFirstScreen());
        core.Close();
    }
    state.counters["MB"] =
        static_cast<double>(std::filesystem::file_size(folder.folder / "loendb.mdb")) / 1e6;
}
void BM_Startup(benchmark::State& state)
{
    static StartupFolder folder(true);
    Startup(state, folder);
}
BENCHMARK(BM_Startup)->Unit(benchmark::kMillisecond);

void BM_StartupYearOfPeriods(benchmark::State& state)
{
    static StartupFolder folder(true, true);
    Startup(state, folder);
}
BENCHMARK(BM_StartupYearOfPeriods)->Unit(benchmark::kMillisecond);

void BM_StartupEmptyDatabase(benchmark::State& state)
{
    static StartupFolder folder(false);
    Startup(state, folder);
}
BENCHMARK(BM_StartupEmptyDatabase)->Unit(benchmark::kMillisecond);

} // namespace
