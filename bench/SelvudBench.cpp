// One pass of a user-defined printout over a company's year: 200 employees with twelve
// pay periods each, read, folded and laid out through the report writer's text mode,
// as every printed or previewed page does.

#include "bench/BenchDatabase.h"
#include "data/CLoenDatabase.h"
#include "data/CMedarbejderData.h"
#include "data/CMedarbejdereTabel.h"
#include "platform/Text.h"
#include "companies/CSelvudRapport.h"
#include "print/CUdskrift.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <sstream>
#include <unistd.h>

namespace
{

constexpr const char* kSe = "12345678";

struct Fixture : BenchDatabase
{
    Fixture() : BenchDatabase("selvud")
    {
        CMedarbejdereTabel tabel(&db);
        for (int e = 0; e < 200; ++e)
        {
            for (int m = 1; m <= 12; ++m)
            {
                CMedarbejderData r;
                r.se_nr = kSe;
                r.cpr_nr = platform::text::Format("0101%06d", e);
                r.navn = "Søren Ærø " + std::to_string(e);
                r.startdato = platform::CDateTime(2024, m, 1);
                const int last = platform::CDateTime::DaysInMonth(2024, m);
                r.slutdato = platform::CDateTime(2024, m, last);
                r.dispdato = r.slutdato;
                r.udbetaling = 20000 + e;
                r.a_skat = 8000;
                (void)tabel.Save(r, true);
            }
        }
    }
};

SelvudValg Valg()
{
    SelvudValg valg;
    valg.seNr = kSe;
    valg.periode.basis = 1;
    valg.periode.art = 3;
    valg.periode.aar = "2024";
    valg.felter = {0, 2, 5, 24, 67, 124};
    return valg;
}

void Pass(CSelvudRapport& rapport)
{
    std::ostringstream out;
    CUdskrift writer(nullptr, true, 80);
    writer.SetTextFile(&out);
    int page = 1;
    rapport.Udskriv(writer, page, -1);
    benchmark::DoNotOptimize(out.str());
}

Fixture& GetFixture()
{
    static Fixture fixture;
    return fixture;
}

/// The first pass: the rows are read and folded.
void BM_SelvudFoersteGennemloeb(benchmark::State& state)
{
    CLoenDatabase& db = GetFixture().db;
    for (auto _ : state)
    {
        CSelvudRapport rapport(&db, nullptr, Valg());
        Pass(rapport);
    }
}
BENCHMARK(BM_SelvudFoersteGennemloeb)->Unit(benchmark::kMillisecond);

/// Every later pass of the same printout (one per printed page).
void BM_SelvudSenereGennemloeb(benchmark::State& state)
{
    CSelvudRapport rapport(&GetFixture().db, nullptr, Valg());
    Pass(rapport);
    for (auto _ : state)
        Pass(rapport);
}
BENCHMARK(BM_SelvudSenereGennemloeb)->Unit(benchmark::kMillisecond);

} // namespace
