// The pay-data import of 100,000 lines (1,000 employees with 100 lines each, dated in
// their current periods), beside raw SQLite inserting the same lines in one transaction;
// and the import of 20,000 to 320,000 lines of one employee, whose time per line should not
// grow with the number of lines.

#include "bench/BenchDatabase.h"
#include "data/CImportLoenSettings.h"
#include "bench/ProgramServices.h"
#include "data/CSettings.h"
#include "companies/CVirksomhedsdataTabel.h"
#include "data/CLoenDatabase.h"
#include "data/CMedarbejderData.h"
#include "data/CMedarbejdereExtraTabel.h"
#include "data/CMedarbejdereTabel.h"
#include "employees/CTillaegFradragTabel.h"
#include "payentry/CGemImportTabel.h"
#include "payentry/CImportKoersel.h"

#include "platform/Text.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <unistd.h>

namespace
{
constexpr int kAnsatte = 1000;
constexpr int kLinjerPerAnsat = 100;
// 1,000 x 100 = 100,000 lines, the total that both the import and the raw baseline report as
// items.
constexpr int kLinjer = kAnsatte * kLinjerPerAnsat;
const std::string kSeNr = "12345678";

// "0101" and six digits, so employee 42 is "0101000042". The stored employees, the import file and
// the raw inserts all take their numbers from here, which is what ties a line to its employee;
// beyond 999,999 the result would exceed ten characters.
std::string CprNr(int ansat)
{
    return platform::text::Format("0101%06d", ansat);
}

/// A period no import ever asks to change: every file line carries its dates.
class CIngenNyPeriode : public IImportPeriode
{
public:
    std::optional<Loenperiode> VaelgPeriode(const std::string&, const std::vector<std::string>&,
                                            const Loenperiode&, const Loenperiode&) override
    {
        return std::nullopt;
    }
};

struct Fixture : BenchDatabase
{
    /// ansatte employees with linjer lines each in the file.
    Fixture(int ansatte, int linjer)
        : BenchDatabase("import-" + std::to_string(ansatte) + "-" + std::to_string(linjer))
    {
        CFirmaData firma;
        firma.se_nr = kSeNr;
        firma.navn = "Bench A/S";
        // One row written is the expected result; anything else stops the program, as the imports
        // are to run against a company that exists.
        if (CVirksomhedsdataTabel(&db).Write(firma, true) != 1)
            std::abort();
        CMedarbejdereTabel medarbejdere(&db);
        CMedarbejdereExtraTabel extra(&db);
        // Created up front because BM_ImportRawSqlite inserts straight into this table and Ryd
        // deletes from it, also when no import has run before them.
        CTillaegFradragTabel(&db).CreateTable();
        {
            // All employees go in with one commit, and the block closes the transaction before the
            // file is written.
            platform::db::CTransaction transaction(db.GetDatabase());
            for (int i = 0; i < ansatte; ++i)
            {
                CMedarbejderData m;
                m.se_nr = kSeNr;
                m.cpr_nr = CprNr(i);
                m.nyeste = true;
                m.navn = "Medarbejder " + std::to_string(i);
                // The file lines below carry these same three dates; change them in both places,
                // or the import meets a period other than the stored one.
                m.startdato = platform::CDateTime(2024, 1, 1);
                m.slutdato = platform::CDateTime(2024, 1, 31);
                m.dispdato = platform::CDateTime(2024, 1, 31);
                m.foedsel = platform::CDateTime(1980, 1, 1);
                m.fast_lon = 30000;
                m.antal_md_fradrag = 1;
                (void)medarbejdere.Save(m, true);
                CMedarbejdereExtraData e;
                e.SetFromMedarbejder(m);
                (void)extra.Save(e, true);
            }
            transaction.Commit();
        }

        fil = (folder / "import.txt").string();
        // Binary mode keeps each line ending a single "\n" on any platform. The stream closes when
        // the constructor returns, so the file is complete before a benchmark can read it.
        std::ofstream out(fil, std::ios::binary);
        // Eight values to a line, split by semicolons since the rate has a decimal comma. Employee
        // 0 with l = 9 gets "12345678;0101000000;01-01-2024;31-01-2024;31-01-2024;Linje
        // 9;3;125,50", the count being 9 % 7 + 1 = 3.
        for (int i = 0; i < ansatte; ++i)
            for (int l = 0; l < linjer; ++l)
                out << kSeNr << ';' << CprNr(i) << ";01-01-2024;31-01-2024;31-01-2024;Linje "
                    << l << ";" << (l % 7 + 1) << ";125,50\n";

        format.bKomma = false;
        format.sFil = fil;
        // Eight entries, as many as the values on a file line; a value added to the lines above
        // needs an entry here too.
        for (auto [kind, fmt] : std::initializer_list<std::pair<int, int>>{
                 {0, -1}, {1, -1}, {3, 3}, {4, 3}, {5, 3}, {8, -1}, {9, 0}, {10, 0}})
        {
            auto felt = std::make_unique<CImportLoenFeltSettings>();
            felt->iVaerdi = kind;
            felt->iFormat = fmt;
            felt->iOmslut = 0;
            format.felter.push_back(std::move(felt));
        }
    }
    /// Takes the lines of the last run out again.
    void Ryd()
    {
        // Company and employees stay, so the fixture can be used again without being rebuilt. Rows
        // left behind would make the next run work on a fuller table than the first.
        db.GetDatabase().Execute("delete from Tillaeg_fradrag");
        // The fixture does not create this table itself, and a delete from a missing table is an
        // SQL error, hence the check.
        if (db.GetDatabase().TableExists("GemImportLinje"))
            db.GetDatabase().Execute("delete from GemImportLinje");
    }

    std::string fil;
    CSettings settings = NewProgramSettings();
    CImportLoenSettings format;
};

Fixture& GetFixture(int ansatte = kAnsatte, int linjer = kLinjerPerAnsat)
{
    // One database per pair of sizes, kept until the program ends. BM_ImportKoersel and
    // BM_ImportRawSqlite both ask for 1,000 and 100 and so share one, which is why each clears its
    // lines afterwards. The sizes are also part of the folder name, so two fixtures never use the
    // same folder.
    static std::map<std::pair<int, int>, std::unique_ptr<Fixture>> fixtures;
    auto& fixture = fixtures[{ansatte, linjer}];
    if (!fixture)
        fixture = std::make_unique<Fixture>(ansatte, linjer);
    return *fixture;
}

void BM_ImportKoersel(benchmark::State& state)
{
    Fixture& fixture = GetFixture();
    CIngenNyPeriode periode;
    for (auto _ : state)
    {
        CImportKoersel koersel(&fixture.db, fixture.settings, periode);
        // Koer has to run before GetAntalLinjer is asked, and || guarantees that order. Both
        // counts are checked, so an import that drops lines or employees is reported as an error
        // and not as a fast run.
        if (koersel.Koer(fixture.format) != kAnsatte || koersel.GetAntalLinjer() != kLinjer)
        {
            // The library refuses a pause after an error: the run ends here.
            state.SkipWithError("import failed");
            break;
        }
        // Clearing the tables is not part of an import, so the clock stands still meanwhile.
        state.PauseTiming();
        fixture.Ryd();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * kLinjer);
}
BENCHMARK(BM_ImportKoersel)->Unit(benchmark::kMillisecond)->Iterations(1);

// One employee with many lines, each written as a line of its own; items per second is
// lines per second.
void BM_ImportEnAnsat(benchmark::State& state)
{
    const int linjer = static_cast<int>(state.range(0));
    // Each line count has a database and file of its own, built here before the loop and so not
    // timed.
    Fixture& fixture = GetFixture(1, linjer);
    CIngenNyPeriode periode;
    for (auto _ : state)
    {
        CImportKoersel koersel(&fixture.db, fixture.settings, periode);
        if (koersel.Koer(fixture.format) != 1 || koersel.GetAntalLinjer() != linjer)
        {
            // The library refuses a pause after an error: the run ends here.
            state.SkipWithError("import failed");
            break;
        }
        state.PauseTiming();
        fixture.Ryd();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * linjer);
}
// The counts lie 16 times apart. If 20,000 lines took 1 second, steady growth gives 16 seconds for
// 320,000, while work that grows with the square would take 256.
BENCHMARK(BM_ImportEnAnsat)->Arg(20000)->Arg(320000)->Unit(benchmark::kMillisecond)
    ->Iterations(1);

// Raw SQLite: the same 100,000 lines inserted by one prepared statement in one transaction.
void BM_ImportRawSqlite(benchmark::State& state)
{
    Fixture& fixture = GetFixture();
    // The fixture's own connection, so the baseline writes to the same database file under the
    // same settings as the import.
    sqlite3* handle = fixture.db.GetDatabase().Handle();
    sqlite3_stmt* stmt = nullptr;
    // The kode is a constant 1, so the first placeholder is cpr_nr and the eighth is total; the
    // flags after them are constants as well.
    sqlite3_prepare_v2(handle,
                       "insert into Tillaeg_fradrag (kode, cpr_nr, se_nr, startdato, slutdato, "
                       "text, antal, sats, total, bKunTotal, bFerie, bSH, bPens, bAmbi, bFast, "
                       "bSygedagp, bATP, bFritvalg, bFerieberettiget) values (1, ?, ?, ?, ?, ?, "
                       "?, ?, ?, 0, 0, 0, 0, 0, 0, 0, 0, 0, -1)",
                       -1, &stmt, nullptr);
    // Dates are bound as OLE day numbers: 1 January 2024 is 45292 and 31 January 45322.
    const double start = platform::CDateTime(2024, 1, 1).GetOleDate();
    const double slut = platform::CDateTime(2024, 1, 31).GetOleDate();
    for (auto _ : state)
    {
        // IMMEDIATE takes the write lock at once and not at the first insert. The BEGIN and the
        // COMMIT both lie inside the measured time.
        sqlite3_exec(handle, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
        for (int i = 0; i < kAnsatte; ++i)
        {
            const std::string cpr = CprNr(i);
            for (int l = 0; l < kLinjerPerAnsat; ++l)
            {
                const std::string tekst = "Linje " + std::to_string(l);
                // Same count as in the import file: l = 9 gives 3, and a total of 3 x 125.5 =
                // 376.5.
                const double antal = l % 7 + 1;
                // Needed before binding again, since the statement was stepped in the round
                // before; on the first round it does nothing.
                sqlite3_reset(stmt);
                sqlite3_bind_text(stmt, 1, cpr.c_str(), -1, SQLITE_TRANSIENT);
                sqlite3_bind_text(stmt, 2, kSeNr.c_str(), -1, SQLITE_TRANSIENT);
                sqlite3_bind_double(stmt, 3, start);
                sqlite3_bind_double(stmt, 4, slut);
                sqlite3_bind_text(stmt, 5, tekst.c_str(), -1, SQLITE_TRANSIENT);
                sqlite3_bind_double(stmt, 6, antal);
                sqlite3_bind_double(stmt, 7, 125.5);
                sqlite3_bind_double(stmt, 8, antal * 125.5);
                if (sqlite3_step(stmt) != SQLITE_DONE)
                    state.SkipWithError("insert failed");
            }
        }
        sqlite3_exec(handle, "COMMIT", nullptr, nullptr, nullptr);
        state.PauseTiming();
        fixture.Ryd();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * kLinjer);
    // Only the statement belongs to this function; the connection is the fixture's and stays open.
    sqlite3_finalize(stmt);
}
BENCHMARK(BM_ImportRawSqlite)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace
