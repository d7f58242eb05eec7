// A bookkeeping voucher over 24 months of 200 employees built through one CTFCache load,
// beside the same rows read with one addition/deduction query per pay row.

#include "bench/BenchDatabase.h"
#include "data/CFirmaSettings.h"
#include "bookkeeping/CBogfBilag.h"
#include "data/CLoenDatabase.h"
#include "data/CMedarbejderData.h"
#include "data/CMedarbejdereTabel.h"
#include "employees/CTFCache.h"
#include "employees/CTillaegFradragTabel.h"

#include "platform/Text.h"
#include "platform/db/CDaoDatabase.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

namespace
{
constexpr int kEmployees = 200;
// With the two lines the fixture gives each pay row, this makes 200 x 24 = 4,800 pay rows and
// 9,600 addition lines.
constexpr int kMonths = 24;
const std::string kSeNr = "12345678";

struct Fixture : BenchDatabase
{
    Fixture() : BenchDatabase("bogf")
    {
        CMedarbejdereTabel tabel(&db);
        CTillaegFradragTabel tf(&db);
        platform::db::CTransaction transaction(db.GetDatabase());
        for (int i = 0; i < kEmployees; ++i)
            for (int n = 0; n < kMonths; ++n)
            {
                // Months run on from January 2023: n = 11 is December 2023, n = 13 gives 2023 + 1
                // and 13 % 12 + 1, February 2024.
                const int year = 2023 + n / 12;
                const int month = n % 12 + 1;
                CMedarbejderData m;
                m.se_nr = kSeNr;
                m.cpr_nr = platform::text::Format("0101%06d", i);
                m.navn = "Søren " + std::to_string(i);
                // Only the last month, n = 23, is marked current, so an employee has one current
                // row and 23 earlier ones.
                m.nyeste = n + 1 == kMonths;
                m.startdato = platform::CDateTime(year, month, 1);
                // The real length of the month is looked up, 29 days for February 2024. The lines
                // below copy slutdato from this row, because the per-row benchmark finds them by
                // company, employee and that exact date.
                m.slutdato = m.dispdato = platform::CDateTime(
                    year, month, platform::CDateTime::DaysInMonth(year, month));
                m.fast_lon = 30000.0;
                m.a_skat = 9000.0;
                m.atp = 99.0;
                (void)tabel.Save(m, true);
                for (const char* text : {"Fast tillæg", "Bonus"})
                {
                    CTillaegFradragData linje;
                    linje.se_nr = m.se_nr;
                    linje.cpr_nr = m.cpr_nr;
                    linje.kode = 1;
                    linje.text = text;
                    linje.total = 500.0;
                    linje.bKunTotal = true;
                    linje.startdato = m.startdato;
                    linje.slutdato = m.slutdato;
                    // A line that is not stored ends the program, since a voucher over fewer lines
                    // would give a time that looks better than it is.
                    if (!tf.WriteRow(linje, true))
                        std::abort();
                }
            }
        transaction.Commit();
    }
    // Both benchmarks take their selection from here, so they cover the same pay rows. The
    // interval spans the 24 seeded months, the last disposition date being 31 December 2024;
    // raising kMonths means moving toDate as well.
    void Select(CUdvaelgelse& u) const
    {
        u.kind = CUdvaelgelse::kInterval;
        u.dateColumn = CUdvaelgelse::kDispdato;
        u.fromDate = platform::CDateTime(2023, 1, 1);
        u.toDate = platform::CDateTime(2024, 12, 31);
    }

    CFirmaSettings firma{kSeNr};
};

Fixture& Shared()
{
    // Built at the first call and shared by both benchmarks. They call this ahead of their loops,
    // which keeps the seeding out of the measured time.
    static Fixture fixture;
    return fixture;
}

void BM_VoucherThroughCache(benchmark::State& state)
{
    Fixture& f = Shared();
    for (auto _ : state)
    {
        // A new voucher per iteration, so amounts do not pile up from one round to the next.
        CBogfBilag bilag(&f.db, kSeNr, &f.firma);
        f.Select(bilag.Udvaelgelse());
        bilag.BuildLines({});
        benchmark::DoNotOptimize(bilag.LinesWithAmounts().data());
    }
}
BENCHMARK(BM_VoucherThroughCache)->Unit(benchmark::kMillisecond);

void BM_VoucherQueryPerRow(benchmark::State& state)
{
    Fixture& f = Shared();
    for (auto _ : state)
    {
        CBogfBilag bilag(&f.db, kSeNr, &f.firma);
        f.Select(bilag.Udvaelgelse());
        platform::db::Params params;
        CMedarbejdereTabel tabel(&f.db);
        // The query's values are put in params here, so this has to come before OpenSql.
        const std::string sql = bilag.Udvaelgelse().BuildQuery(tabel.GetTableName(), kSeNr, params);
        const std::string one = tabel.TableSql(
            "select * from %s where se_nr = ? and cpr_nr = ? and slutdato = ?");
        tabel.OpenSql(sql, params, false);
        for (auto& rs = tabel.Recordset(); !rs.IsEOF(); rs.MoveNext())
        {
            CMedarbejderData m;
            tabel.ReadRow(m, nullptr);
            bilag.AddToKey("fast_lon", m.fast_lon);
            // This is built anew inside the row loop, 4,800 times per iteration, which is the cost
            // the baseline is there to show.
            CTFCache lines(&f.db, one, {m.se_nr, m.cpr_nr, m.slutdato}, false);
            if (lines.Seek(m.se_nr, m.cpr_nr, m.slutdato))
                for (int i = lines.GetFirst(); i <= lines.GetLast(); ++i)
                    bilag.AddLine(lines.GetAt(i).text, lines.GetAt(i).kode, lines.GetAt(i).total);
        }
        tabel.Close();
        benchmark::DoNotOptimize(bilag.AllLines().data());
    }
}
BENCHMARK(BM_VoucherQueryPerRow)->Unit(benchmark::kMillisecond);

} // namespace
