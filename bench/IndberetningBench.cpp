// The eIndkomst file of one company with 1,000 employees and 12 monthly pay periods each
// (12,000 pay rows), beside reading the same rows with CMedarbejdereTabel::ReadRow.

#include "bench/BenchDatabase.h"
#include "data/CSettings.h"
#include "companies/CVirksomhedsdataTabel.h"
#include "data/CLoenDatabase.h"
#include "data/CMedarbejderData.h"
#include "data/CMedarbejdereTabel.h"
#include "data/CVaerktoej.h"
#include "taxreport/CIndberetningFil.h"
#include "taxreport/CLetloenTabeller.h"

#include "platform/Text.h"
#include "platform/db/CDaoDatabase.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <unistd.h>

namespace
{
constexpr int kEmployees = 1000;
constexpr int kPeriods = 12;
const char* const kSeNr = "12345678";

struct Fixture : BenchDatabase
{
    Fixture() : BenchDatabase("let")
    {
        settings.sEindkomstSeNr = kSeNr;
        CVirksomhedsdataTabel firmaer(&db);
        firmaer.CreateTable();
        CFirmaData firma;
        firma.se_nr = kSeNr;
        firma.navn = "Bager";
        (void)firmaer.Write(firma, true);
        CMedarbejdereTabel tabel(&db);
        tabel.CreateTable();
        {
            platform::db::CTransaction transaction(db.GetDatabase());
            for (int e = 0; e < kEmployees; ++e)
                for (int p = 1; p <= kPeriods; ++p)
                {
                    CMedarbejderData m;
                    m.se_nr = kSeNr;
                    m.cpr_nr = platform::text::Format("0101%06d", e);
                    m.navn = "Søren Ærø " + std::to_string(e);
                    m.nyeste = p == kPeriods;
                    m.ansatdato = platform::CDateTime(2020, 1, 1);
                    m.startdato = platform::CDateTime(2025, p, 1);
                    CVaerktoej::GetMaanedGraenser(m.startdato, m.slutdato, p, 2025);
                    m.dispdato = m.slutdato;
                    m.a_indkomst = 30000 + e;
                    m.a_skat = 9000;
                    m.ambi = 2400;
                    m.atp = 99;
                    m.lontimer = 160;
                    m.bangivlontimer = true;
                    (void)tabel.Save(m, true);
                }
            transaction.Commit();
        }
        CLetloendataTabel register_(&db);
        register_.CreateTable();
        CLetloendataData row;
        row.hovedident = "251231120000";
        row.brugdato = 1;
        row.start = platform::CDateTime(2025, 1, 1);
        row.slut = platform::CDateTime(2025, 12, 31);
        (void)register_.Save(row, true);
        id = register_.ReadMode(false).back().id;
        CLetloenSEdataTabel seData(&db);
        seData.CreateTable();
        (void)seData.Save({id, kSeNr, ""}, true);
    }
    CSettings settings;
    int id = 0;
};

Fixture& GetFixture()
{
    static Fixture fixture;
    return fixture;
}

void BM_IndberetningFil(benchmark::State& state)
{
    Fixture& f = GetFixture();
    CIndberetningFil fil(&f.db, &f.settings);
    for (auto _ : state)
    {
        CLetloendataData totaler;
        if (!fil.GenerateFil(f.id, f.folder / "fil.txt", false, false, false, &totaler))
            state.SkipWithError("no file");
        benchmark::DoNotOptimize(totaler);
    }
    state.SetItemsProcessed(state.iterations() * kEmployees * kPeriods);
}
BENCHMARK(BM_IndberetningFil)->Unit(benchmark::kMillisecond);

// The baseline: the same rows read once each.
void BM_IndberetningReadRowBaseline(benchmark::State& state)
{
    Fixture& f = GetFixture();
    CMedarbejdereTabel tabel(&f.db);
    for (auto _ : state)
    {
        int rows = 0;
        if (tabel.OpenSql(tabel.TableSql("select * from %s where se_nr = ? and slutdato >= ? "
                                         "and slutdato <= ?"),
                          {kSeNr, platform::CDateTime(2025, 1, 1),
                           platform::CDateTime(2025, 12, 31)}) == -1)
            state.SkipWithError("open failed");
        CMedarbejderData m;
        for (CTabelRecordset& rs = tabel.Recordset(); !rs.IsEOF(); rs.MoveNext(), ++rows)
            tabel.ReadRow(m, nullptr);
        tabel.Close();
        if (rows != kEmployees * kPeriods)
            state.SkipWithError("rows missing");
        benchmark::DoNotOptimize(m);
    }
    state.SetItemsProcessed(state.iterations() * kEmployees * kPeriods);
}
BENCHMARK(BM_IndberetningReadRowBaseline)->Unit(benchmark::kMillisecond);
} // namespace
