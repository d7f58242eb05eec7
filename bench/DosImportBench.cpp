// The DOS data import of 50 and 200 companies (Kestrup folders of 50 companies each, two
// employees a company) into a new database, with the settings file written as the company
// list writes it; beside it, the baseline: the same import without the settings file. The
// import should grow with the companies, and the settings file cost about the same at both.

#include "app/Tabelregistrering.h"
#include "bench/BenchDatabase.h"
#include "bench/ProgramServices.h"
#include "companies/CDosImport.h"
#include "data/CIndstillingsJournal.h"
#include "companies/CVirksomhedsdataTabel.h"
#include "data/CMedarbejdereTabel.h"
#include "data/CSettings.h"
#include "data/CSettingsStore.h"
#include "employees/CTillaegFradragTabel.h"
#include "payments/CSatserTabel.h"
#include "platform/Text.h"
#include "tests/companies/KestrupMappe.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace
{

constexpr int kPerMappe = 50;

/// A new database with the tables the import writes, and Kestrup folders of kPerMappe
/// companies each.
struct Fixture : BenchDatabase
{
    explicit Fixture(int firmaer) : BenchDatabase("dosimport-" + std::to_string(firmaer))
    {
        app::RegistrerTabeller();
        CVirksomhedsdataTabel(&db).CreateTable();
        CMedarbejdereTabel medarbejdere(&db);
        CTillaegFradragTabel(&db).CreateTable();
        CSatserTabel(&db).BringUp(settings);
        CIndstillingsJournal(&db).CreateTable();
        for (int m = 0; m * kPerMappe < firmaer; ++m)
        {
            const auto mappe = folder / ("kestrup" + std::to_string(m));
            std::vector<std::string> noegler;
            for (int f = 0; f < kPerMappe; ++f)
            {
                const std::string seNr =
                    platform::text::Format("%08d", 10000000 + m * kPerMappe + f);
                const std::vector<std::string> cpr = {seNr.substr(2) + "1234",
                                                      seNr.substr(2) + "5678"};
                kestruptest::WriteCompany(mappe, seNr, "Firma " + seNr, cpr);
                for (const std::string& c : cpr)
                    kestruptest::WriteEmployee(mappe, seNr, c, 4730);
                noegler.push_back(seNr);
            }
            kestruptest::WriteFolder(mappe, 8000, noegler);
            mapper.push_back(mappe);
        }
    }

    CSettings settings = NewProgramSettings();
    std::vector<std::filesystem::path> mapper;
};

void Koer(benchmark::State& state, bool medFil)
{
    const int firmaer = static_cast<int>(state.range(0));
    Fixture fixture(firmaer);
    CSettingsStore store(fixture.folder);
    for (auto _ : state)
    {
        for (const auto& mappe : fixture.mapper)
        {
            CDosImport import(&fixture.db, &fixture.settings, [&] {
                if (medFil && !store.Save(fixture.settings))
                    state.SkipWithError("settings not saved");
            });
            if (!import.Run(mappe) || import.GetAfslutning().fejl)
            {
                state.SkipWithError("import failed");
                break;
            }
        }
    }
    if (fixture.settings.firmaer.size() != static_cast<std::size_t>(firmaer))
        state.SkipWithError("companies missing from the settings");
    state.SetItemsProcessed(state.iterations() * firmaer);
}

// Items per second is companies per second: about the same at 50 and 200.
void BM_DosImport(benchmark::State& state)
{
    Koer(state, true);
}
BENCHMARK(BM_DosImport)->Arg(50)->Arg(200)->Unit(benchmark::kMillisecond)->Iterations(1);

// The baseline: the database's part alone.
void BM_DosImportUdenIndstillingsfil(benchmark::State& state)
{
    Koer(state, false);
}
BENCHMARK(BM_DosImportUdenIndstillingsfil)
    ->Arg(50)
    ->Arg(200)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

} // namespace
