// The pay-run check of 500 employees with CompareRun (two queries for the run), beside
// CompareWithPrevious called for each of the same employees (queries per employee).

#include "bench/BenchDatabase.h"
#include "bench/ProgramServices.h"
#include "data/CSettings.h"
#include "data/CLoenDatabase.h"
#include "data/CMedarbejderData.h"
#include "data/CMedarbejdereTabel.h"
#include "employees/CTillaegFradragTabel.h"
#include "pay/CAendringsliste.h"

#include "platform/Text.h"
#include "platform/db/CDaoDatabase.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

namespace
{
constexpr int kEmployees = 500;
const std::string kSeNr = "12345678";

// Makes one employee's row for one month of 2024. The same arguments give the same row, so a
// benchmark can rebuild what the fixture stored.
CMedarbejderData Record(int employee, int month, bool nyeste)
{
    CMedarbejderData m;
    m.se_nr = kSeNr;
    // Six padded digits keep the numbers distinct and ten characters long: employee 17 gives
    // 0101000017.
    m.cpr_nr = platform::text::Format("0101%06d", employee);
    m.navn = "Søren Ærø " + std::to_string(employee);
    m.nyeste = nyeste;
    m.startdato = platform::CDateTime(2024, month, 1);
    // Both dates are the month's last day; for month 2 that is 29 February, 2024 being a leap
    // year.
    m.slutdato = m.dispdato =
        platform::CDateTime(2024, month, platform::CDateTime::DaysInMonth(2024, month));
    // 30100 in January and 30200 in February, so the pay differs between the periods.
    m.fast_lon = 30000.0 + month * 100;
    m.lontimer = 160.33;
    m.bangivlontimer = true;
    m.antal_md_fradrag = 1;
    return m;
}

/// Two pay runs of 500 employees, each period with two lines.
struct Fixture : BenchDatabase
{
    Fixture() : BenchDatabase("aendr")
    {
        CMedarbejdereTabel tabel(&db);
        CTillaegFradragTabel tf(&db);
        // One transaction spans the 1,000 employee rows and their 2,000 lines, so filling the file
        // does not need a commit for each.
        platform::db::CTransaction transaction(db.GetDatabase());
        for (int i = 0; i < kEmployees; ++i)
            for (const int month : {1, 2})
            {
                // Only the February row is marked nyeste.
                const CMedarbejderData m = Record(i, month, month == 2);
                (void)tabel.Save(m, true);
                for (const char* text : {"Fast tillæg", "Bonus"})
                {
                    CTillaegFradragData linje;
                    linje.se_nr = m.se_nr;
                    linje.cpr_nr = m.cpr_nr;
                    linje.kode = 1;
                    linje.text = text;
                    linje.total = 1000.0 * month;
                    linje.bKunTotal = true;
                    linje.startdato = m.startdato;
                    linje.slutdato = m.slutdato;
                    // A missing line would leave less to compare and distort the times, so the
                    // program stops.
                    if (!tf.WriteRow(linje, true))
                        std::abort();
                }
            }
        transaction.Commit();
    }
    CSettings settings = NewProgramSettings();
};

// The fixture is built at the first call and then shared. Both benchmarks call this before their
// loops, so filling the file is not timed.
Fixture& Shared()
{
    static Fixture fixture;
    return fixture;
}

void BM_CompareRun(benchmark::State& state)
{
    Fixture& f = Shared();
    for (auto _ : state)
    {
        // Made anew in each pass, so nothing the object holds carries over to the next.
        CAendringsliste liste(&f.db, f.settings);
        CAendringsLinjer rows;
        // The date is the slutdato that Record gives the February rows.
        liste.CompareRun(kSeNr, platform::CDateTime(2024, 2, 29), true, rows);
        benchmark::DoNotOptimize(rows.data());
    }
}
BENCHMARK(BM_CompareRun)->Unit(benchmark::kMillisecond);

void BM_CompareWithPreviousEach(benchmark::State& state)
{
    Fixture& f = Shared();
    for (auto _ : state)
    {
        CAendringsliste liste(&f.db, f.settings);
        CAendringsLinjer rows;
        // One pass covers all 500 employees, as one CompareRun call does, so the times per
        // iteration can be set side by side.
        for (int i = 0; i < kEmployees; ++i)
        {
            // The February row is built here and not read from the file; building it is part of
            // the measured time.
            liste.CompareWithPrevious(Record(i, 2, true), rows);
            benchmark::DoNotOptimize(rows.data());
        }
    }
}
BENCHMARK(BM_CompareWithPreviousEach)->Unit(benchmark::kMillisecond);

} // namespace
