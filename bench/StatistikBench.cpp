// The statistics run of 200 employees paid monthly for a year: the refresh of the run's
// spells and the ESI file, beside reading the run's pay rows with ReadRow as the baseline.

#include "bench/BenchDatabase.h"
#include "statistics/CStatRefresh.h"
#include "statistics/CStatistikFil.h"

#include "data/CSettingsExtraTabel.h"
#include "companies/CVirksomhedsdataTabel.h"
#include "data/CLoenDatabase.h"
#include "data/CMedarbejderData.h"
#include "data/CMedarbejdereExtraTabel.h"
#include "data/CMedarbejdereTabel.h"
#include "data/TabelRows.h"

#include "platform/Text.h"
#include "platform/db/CDaoDatabase.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

namespace
{
// Times the reading, refreshing and exporting of one statistics run over the same stored data. The
// fixture fills a database once with a company, 2,400 pay rows and 400 statistics rows, and keeps
// the run that RefreshRun and the file builder work on. The benchmarks share that fixture, so what
// one leaves in the tables is there for the next. The file benchmark therefore does a refresh of
// its own and can be run alone.
constexpr int kEmployees = 200;
const std::string kSeNr = "12345678";

struct Fixture : BenchDatabase
{
    Fixture() : BenchDatabase("stat")
    {
        CVirksomhedsdataTabel firmaer(&db);
        firmaer.CreateTable();
        CFirmaData firma;
        firma.se_nr = kSeNr;
        firma.navn = "Bager";
        if (firmaer.Write(firma, true) != 1)
            std::abort();
        CMedarbejdereExtraTabel(&db).CreateTable();
        CSettingsExtraTabel(&db).CreateTable();
        CMedarbejdereTabel tabel(&db);
        CStatistikTabel statistik(&db);
        statistik.CreateTable();
        CStatinfoTabel statinfo(&db);
        statinfo.CreateTable();
        CStatcprTabel(&db).CreateTable();
        CStatrecTabel(&db).CreateTable();
        CStatudtrTabel(&db).CreateTable();
        // One transaction around all the rows below, because SQLite otherwise commits every insert
        // by itself, which is far slower. The rows count only once Commit is reached.
        platform::db::CTransaction transaction(db.GetDatabase());
        for (int i = 0; i < kEmployees; ++i)
        {
            const std::string cpr = platform::text::Format("0101%06d", i);
            for (int month = 1; month <= 12; ++month)
            {
                CMedarbejderData m;
                m.se_nr = kSeNr;
                m.cpr_nr = cpr;
                m.navn = "Søren Ærø " + std::to_string(i);
                // December alone is the current row; the eleven months before it are earlier
                // periods.
                m.nyeste = month == 12;
                m.startdato = platform::CDateTime(2024, month, 1);
                m.slutdato = m.dispdato = platform::CDateTime(
                    2024, month, platform::CDateTime::DaysInMonth(2024, month));
                m.ansatdato = platform::CDateTime(2019, 1, 1);
                m.fast_lon = 30000.0;
                m.atp_aud_timer = 160.33;
                (void)tabel.Save(m, true);
            }
            // Two rows per employee with different jobstatus, 9 from January and 5 from July, so
            // the status changes within the year.
            for (int month : {1, 7})
            {
                CStatistikData s;
                s.se_nr = kSeNr;
                s.cpr_nr = cpr;
                s.dato = platform::CDateTime(2024, month, 1);
                s.vilkaar = 1;
                s.jobstatus = month == 1 ? 9 : 5;
                s.disco08 = "512010";
                if (statistik.Save(s, true) == -1)
                    std::abort();
            }
        }
        run.se_nr = kSeNr;
        run.aar = 2024;
        // The id that Save returns is what BM_EsiFile later passes to Byg to pick this run.
        run.id = statinfo.Save(run, true);
        transaction.Commit();
    }
    CStatinfoData run;
};

Fixture& Shared()
{
    // Filled on the first call; the benchmarks call this before their loops, so the filling is
    // never timed.
    static Fixture fixture;
    return fixture;
}

void BM_ReadRunPayRows(benchmark::State& state)
{
    Fixture& f = Shared();
    for (auto _ : state)
    {
        CMedarbejdereTabel tabel(&f.db);
        int rows = 0;
        // The callback runs once per row and ReadRow takes the row from tabel itself, so the
        // recordset argument stays unused. Every stored period starts in 2024, so a full read
        // counts 200 * 12 = 2400 rows.
        if (!tabelrows::ReadAll(tabel,
                                tabel.TableSql("select * from %s where se_nr = ? and "
                                               "Year(startdato) = ? order by cpr_nr, slutdato"),
                                {kSeNr, 2024}, [&](CTabelRecordset&) {
                                    CMedarbejderData m;
                                    tabel.ReadRow(m, nullptr);
                                    ++rows;
                                }))
        {
            state.SkipWithError("the pay rows could not all be read");
            break;
        }
        benchmark::DoNotOptimize(rows);
    }
}
BENCHMARK(BM_ReadRunPayRows)->Unit(benchmark::kMillisecond);

void BM_RefreshRun(benchmark::State& state)
{
    Fixture& f = Shared();
    for (auto _ : state)
    {
        // Emptying statcpr is kept out of the time, and no refresh finds the rows there that the
        // one before it wrote.
        state.PauseTiming();
        f.db.GetDatabase().Execute("delete from statcpr");
        state.ResumeTiming();
        benchmark::DoNotOptimize(RefreshRun(&f.db, f.run));
    }
}
BENCHMARK(BM_RefreshRun)->Unit(benchmark::kMillisecond);

void BM_EsiFile(benchmark::State& state)
{
    Fixture& f = Shared();
    RefreshRun(&f.db, f.run);
    for (auto _ : state)
    {
        const CStatistikFil::Resultat r = CStatistikFil(&f.db).Byg(f.run.id);
        benchmark::DoNotOptimize(r.indhold.data());
    }
}
BENCHMARK(BM_EsiFile)->Unit(benchmark::kMillisecond);

} // namespace
