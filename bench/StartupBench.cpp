// Start-up of the program's core on a database of 50 companies with 5,000 employees (with
// their current rows only, and with one or ten years of closed monthly periods in rows whose
// every column holds a value), beside start-up on an empty database: settings, opening and
// checking the database, bringing every table up to date, the company settings and the
// choice of the first screen. The quick integrity check of the file at every start is also
// timed by itself.

#include "app/CLoenAppCore.h"
#include "bench/StartupDatabase.h"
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

/// A program folder with the database made once: empty, with companies and employees, or
/// with years of their pay periods besides.
struct StartupFolder
{
    explicit StartupFolder(bool filled, int years = 0)
    {
        folder = std::filesystem::temp_directory_path() /
                 ("mirvandtal-startbench-" + std::to_string(getpid()) + "-"
                  + (years > 0 ? std::to_string(years) + "aar" : filled ? "50" : "0"));
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        setenv("MIRVANDTAL_DIR", folder.c_str(), 1);
        CreateStartupDatabase(filled ? kCompanies : 0, kPerCompany, years);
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
        if (!core.OpenDatabase(dialogs))
        {
            state.SkipWithError("the database could not be opened");
            break;
        }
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

StartupFolder& TenYears()
{
    static StartupFolder folder(true, 10);
    return folder;
}

void BM_StartupYearOfPeriods(benchmark::State& state)
{
    static StartupFolder folder(true, 1);
    Startup(state, folder);
}
BENCHMARK(BM_StartupYearOfPeriods)->Unit(benchmark::kMillisecond);

void BM_StartupTenYearsOfPeriods(benchmark::State& state)
{
    Startup(state, TenYears());
}
BENCHMARK(BM_StartupTenYearsOfPeriods)->Unit(benchmark::kMillisecond)->Iterations(3);

// The quick integrity check alone on the ten years' file, as the start runs it.
void BM_QuickCheckTenYearsOfPeriods(benchmark::State& state)
{
    StartupFolder& folder = TenYears();
    platform::db::CDaoDatabase db;
    db.Open((folder.folder / "loendb.mdb").string(), false, "");
    for (auto _ : state)
        if (!db.QuickCheck())
            state.SkipWithError("the check found damage");
}
BENCHMARK(BM_QuickCheckTenYearsOfPeriods)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_StartupEmptyDatabase(benchmark::State& state)
{
    static StartupFolder folder(false);
    Startup(state, folder);
}
BENCHMARK(BM_StartupEmptyDatabase)->Unit(benchmark::kMillisecond);

} // namespace
