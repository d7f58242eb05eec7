// The web-version export of a company of 500 employees, beside reading the same current
// rows with ReadRow alone.

#include "bench/BenchDatabase.h"
#include "data/CFirmaSettings.h"
#include "bench/ProgramServices.h"
#include "data/CSettings.h"
#include "bookkeeping/CWebEksport.h"
#include "companies/CVirksomhedsdataTabel.h"
#include "data/CLoenDatabase.h"
#include "data/CMedarbejderData.h"
#include "data/CMedarbejdereExtraTabel.h"
#include "data/CMedarbejdereTabel.h"
#include "employees/CSkattekortTabel.h"
#include "employees/CTfStockTabel.h"
#include "employees/CTillaegFradragTabel.h"
#include "holiday/CFerieregnskabTabel.h"

#include "platform/Text.h"
#include "platform/db/CDaoDatabase.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

namespace
{
// Times the export of one company against a plain read of its current rows, both on one shared
// database. The fixture is filled once with 1,000 pay rows, two for each employee, of which 500
// are current. It also holds the program settings, which the export takes along with the database.
// The plain read shows how much of the export's time reading those rows could account for.
constexpr int kEmployees = 500;
const std::string kSeNr = "12345678";

struct Fixture : BenchDatabase
{
    Fixture() : BenchDatabase("web")
    {
        CVirksomhedsdataTabel firmaer(&db);
        firmaer.CreateTable();
        CMedarbejdereTabel tabel(&db);
        tabel.CreateTable();
        CMedarbejdereExtraTabel(&db).CreateTable();
        CSkattekortTabel(&db).CreateTable();
        CFerieregnskabTabel(&db).CreateTable();
        CTillaegFradragTabel(&db).CreateTable();
        CTfStockTabel(&db).CreateTable();
        CFirmaData firma;
        firma.se_nr = kSeNr;
        firma.navn = "Bageren";
        if (firmaer.Write(firma, true) != 1)
            std::abort();
        // The settings own this entry, which bears the same se_nr as the stored company and the
        // one given to Build.
        settings.firmaer.push_back(std::make_unique<CFirmaSettings>(kSeNr));
        platform::db::CTransaction transaction(db.GetDatabase());
        for (int i = 0; i < kEmployees; ++i)
            for (const int month : {1, 2})
            {
                CMedarbejderData m;
                m.se_nr = kSeNr;
                m.cpr_nr = platform::text::Format("0101%06d", i);
                m.navn = "Søren " + std::to_string(i);
                // February is the current row, so January's is skipped by the baseline's query.
                m.nyeste = month == 2;
                m.startdato = platform::CDateTime(2025, month, 1);
                // Day 28 exists in both months, so one expression serves for either.
                m.slutdato = m.dispdato = platform::CDateTime(2025, month, 28);
                m.fast_lon = 30000.0;
                (void)tabel.Save(m, true);
            }
        transaction.Commit();
    }
    // Initialised after the BenchDatabase base but before the constructor body, which already adds
    // the company to it.
    CSettings settings = NewProgramSettings();
};

Fixture& Shared()
{
    static Fixture fixture;
    return fixture;
}

void BM_WebEksport(benchmark::State& state)
{
    Fixture& f = Shared();
    for (auto _ : state)
    {
        // A new string for each pass, so no text or capacity carries over from the last one.
        std::string out;
        CWebEksport(&f.db, f.settings).Build(kSeNr, out);
        benchmark::DoNotOptimize(out.data());
    }
}
BENCHMARK(BM_WebEksport)->Unit(benchmark::kMillisecond);

void BM_ReadCurrentRows(benchmark::State& state)
{
    Fixture& f = Shared();
    for (auto _ : state)
    {
        CMedarbejdereTabel tabel(&f.db);
        // The flag is compared with -1, the value that marks a current row in the table.
        tabel.OpenSql(tabel.TableSql("select * from %s where se_nr = ? and nyeste=-1 order by "
                                     "cpr_nr"),
                      {kSeNr}, false);
        // ReadRow reads the row the recordset stands on, so MoveNext must come after it.
        for (auto& rs = tabel.Recordset(); !rs.IsEOF(); rs.MoveNext())
        {
            CMedarbejderData m;
            tabel.ReadRow(m, nullptr);
            benchmark::DoNotOptimize(m.fast_lon);
        }
        tabel.Close();
    }
}
BENCHMARK(BM_ReadCurrentRows)->Unit(benchmark::kMillisecond);

} // namespace
