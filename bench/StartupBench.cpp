// Start-up of the program's core on a database of 50 companies with 5,000 employees, beside
// start-up on an empty database: settings, opening the database, bringing every table up
// to date, the company settings and the choice of the first screen.

#include "app/CLoenAppCore.h"
#include "platform/Text.h"
#include "platform/db/CDaoDatabase.h"

#include <benchmark/benchmark.h>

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

/// A program folder with the database made once, with companies and employees or empty.
struct StartupFolder
{
    explicit StartupFolder(bool filled)
    {
        folder = std::filesystem::temp_directory_path() /
                 ("mirvandtal-startbench-" + std::to_string(getpid()) + (filled ? "-50" : "-0"));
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
}
void BM_Startup(benchmark::State& state)
{
    static StartupFolder folder(true);
    Startup(state, folder);
}
BENCHMARK(BM_Startup)->Unit(benchmark::kMillisecond);

void BM_StartupEmptyDatabase(benchmark::State& state)
{
    static StartupFolder folder(false);
    Startup(state, folder);
}
BENCHMARK(BM_StartupEmptyDatabase)->Unit(benchmark::kMillisecond);

} // namespace
