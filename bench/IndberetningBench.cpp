// The eIndkomst file of one company with 1,000 employees and 12 monthly pay periods each
// (12,000 pay rows), beside raw SQLite reading the columns the report's records use, once
// each, summing them per employee and period and writing a file of the report's size as
// durably; and beside reading the same rows whole with CMedarbejdereTabel::ReadRow.

#include "bench/BenchDatabase.h"
#include "bench/ProgramServices.h"
#include "data/CSettings.h"
#include "companies/CVirksomhedsdataTabel.h"
#include "data/CLoenDatabase.h"
#include "data/CMedarbejderData.h"
#include "data/CMedarbejdereTabel.h"
#include "data/Datoer.h"
#include "taxreport/CIndberetningFil.h"
#include "taxreport/CLetloenTabeller.h"

#include "platform/Text.h"
#include "platform/db/CDaoDatabase.h"

#include <benchmark/benchmark.h>

#include <sqlite3.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <string>
#include <tuple>
#include <vector>
#include <unistd.h>

namespace
{
// With kPeriods this gives 1,000 * 12 = 12,000 rows. Both baselines fail their run when they read
// any other number, so the data and those checks move together when a count is changed.
constexpr int kEmployees = 1000;
constexpr int kPeriods = 12;
const char* const kSeNr = "12345678";

// The constructor writes the company, its pay rows and one report register row tied to the
// company. settings and id stand below the constructor but have default initialisers, so both are
// set before its body runs.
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
            // One transaction spans the 12,000 saves and they are committed together. The inner
            // block ends it before the register tables are created.
            platform::db::CTransaction transaction(db.GetDatabase());
            for (int e = 0; e < kEmployees; ++e)
                for (int p = 1; p <= kPeriods; ++p)
                {
                    CMedarbejderData m;
                    m.se_nr = kSeNr;
                    // Zero padding keeps the key at ten characters and distinct per employee: e =
                    // 7 gives "0101000007".
                    m.cpr_nr = platform::text::Format("0101%06d", e);
                    m.navn = "Søren Ærø " + std::to_string(e);
                    // True for p = 12 alone, so each employee has exactly one row marked as the
                    // newest.
                    m.nyeste = p == kPeriods;
                    m.ansatdato = platform::CDateTime(2020, 1, 1);
                    m.startdato = platform::CDateTime(2025, p, 1);
                    // slutdato is first set here, so the call has to come before dispdato copies
                    // it. The baselines select on slutdato within 2025, and all twelve periods
                    // must fall inside that range.
                    datoer::GetMaanedGraenser(m.startdato, m.slutdato, p, 2025);
                    m.dispdato = m.slutdato;
                    // The amount differs per employee, from 30000 for e = 0 to 30999 for e = 999.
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
        // The id is read back from the last row the register returns after the save. The company
        // row below is stored under it, and the benchmarks pass it to GenerateFil.
        id = register_.ReadMode(false).back().id;
        CLetloenSEdataTabel seData(&db);
        seData.CreateTable();
        (void)seData.Save({id, kSeNr, ""}, true);
    }
    CSettings settings = NewProgramSettings();
    int id = 0;
};

// The database is built on the first call and shared by the benchmarks after that. Each of them
// calls this ahead of its timing loop, so the building is never measured.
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
        if (!fil.GenerateFil(platform::db::Stand::VedSkrivning(),
                             f.id, f.folder / "fil.txt", false, false, false, &totaler))
            state.SkipWithError("no file");
        benchmark::DoNotOptimize(totaler);
    }
    // Counts pay rows, not files: 12,000 per iteration. The baselines count the same way, which
    // makes the items per second of all three comparable.
    state.SetItemsProcessed(state.iterations() * kEmployees * kPeriods);
}
BENCHMARK(BM_IndberetningFil)->Unit(benchmark::kMillisecond);

// The columns the report's records are made of: what groups the rows, what is summed, and
// what the records say of the employee.
const char* const kRapportKolonner[] = {
    "cpr_nr", "se_nr", "nyeste", "startdato", "slutdato", "dispdato", "brugdisp", "ansatdato",
    "ophoerdato", "bangivdage", "iangivdage", "afloen_form", "a_indkomst", "jubigrat",
    "jubigrat_til_dato_sidste_periode", "fratraed_godtg",
    "fratraed_godtg_til_dato_sidste_periode", "ejambi", "ferie_lon", "feriepenge",
    "sh_til_beskat", "sh_ubeskat_til_beskat", "mpsyg", "fv_til_beskat",
    "fv_ubeskat_til_beskat", "kostlogi", "fribil", "fritlf", "multimedie", "b_indkomst",
    "b_indk_ejam", "felt50", "felt51", "felt52", "felt53", "felt55", "bogf_ferie",
    "lonindhold", "lontimer", "dagpenge", "mpsyg_grund", "sundhed", "pens_egen",
    "kapital_egen", "amp_egen", "pens_firma", "kapital_firma", "amp_firma", "a_skat",
    "fv_beskat_a_skat", "fv_ubeskat_a_skat", "bogf_ferie_a_skat", "sh_beskat_a_skat",
    "sh_ubeskat_a_skat", "ambi", "fv_beskat_ambi", "fv_ubeskat_ambi", "bogf_ambi_ferie",
    "sh_beskat_ambi", "sh_ubeskat_ambi", "mp", "mpf", "atp", "koersel", "rejse",
    "bogf_optj_ferie", "ekstraferieindkomst", "barbejdvaek", "navn", "prodenhedsnr"};

// Baseline: raw SQLite reads those columns of every row of the year once, sums the amounts
// per employee and period, and writes as many bytes as the report's file, flushed to disk
// and renamed into place.
void BM_IndberetningRaSqlite(benchmark::State& state)
{
    Fixture& f = GetFixture();
    {
        // An untimed report run, made only so that the size of its file can be read below. It also
        // lets this benchmark run alone, without BM_IndberetningFil before it.
        CIndberetningFil fil(&f.db, &f.settings);
        CLetloendataData totaler;
        if (!fil.GenerateFil(platform::db::Stand::VedSkrivning(),
                             f.id, f.folder / "fil.txt", false, false, false, &totaler))
            state.SkipWithError("no file");
    }
    const std::size_t size = std::filesystem::file_size(f.folder / "fil.txt");
    std::string sql = "select ";
    // "select " is 7 characters long, so the first column gets no comma and every later one does.
    for (const char* kolonne : kRapportKolonner)
        sql += std::string(sql.size() > 7 ? ", " : "") + kolonne;
    sql += " from Medarbejdere where se_nr = ? and slutdato >= ? and slutdato <= ?";
    sqlite3* handle = f.db.GetDatabase().Handle();
    sqlite3_stmt* stmt = nullptr;
    // Prepared once, outside the timing. If it fails, stmt stays null, no row is read, and the row
    // count check in the loop fails the run.
    sqlite3_prepare_v2(handle, sql.c_str(), -1, &stmt, nullptr);
    const int columns = sqlite3_column_count(stmt);
    const std::string fil = (f.folder / "raa.txt").string();
    const std::string tmp = fil + ".tmp";
    for (auto _ : state)
    {
        // SQLite refuses new bindings on a statement that has been stepped and not reset. On the
        // first pass the reset does nothing.
        sqlite3_reset(stmt);
        sqlite3_bind_text(stmt, 1, kSeNr, -1, SQLITE_STATIC);
        // The dates are bound as day numbers, 45658 for 1 January and 46022 for 31 December 2025,
        // so the comparison is numeric.
        sqlite3_bind_double(stmt, 2, platform::CDateTime(2025, 1, 1).GetOleDate());
        sqlite3_bind_double(stmt, 3, platform::CDateTime(2025, 12, 31).GetOleDate());
        std::map<std::tuple<std::string, double, double, double>, std::vector<double>> summer;
        int rows = 0;
        while (sqlite3_step(stmt) == SQLITE_ROW)
        {
            // Indexes 0, 3, 4 and 5 are cpr_nr, startdato, slutdato and dispdato in
            // kRapportKolonner, so reordering that list breaks the key. The text is copied into
            // the key before the next step invalidates SQLite's pointer. With this data every row
            // forms its own group, 12,000 in all.
            auto& sum = summer[{reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0)),
                                sqlite3_column_double(stmt, 3), sqlite3_column_double(stmt, 4),
                                sqlite3_column_double(stmt, 5)}];
            // Fills a new group with zeros and leaves an existing one unchanged.
            sum.resize(static_cast<std::size_t>(columns));
            // Starts after the key and identifying columns. Text is fetched but not added, so its
            // reading cost still counts; a null adds 0.
            for (int c = 6; c < columns; ++c)
                if (sqlite3_column_type(stmt, c) == SQLITE_TEXT)
                    benchmark::DoNotOptimize(sqlite3_column_text(stmt, c));
                else
                    sum[static_cast<std::size_t>(c)] += sqlite3_column_double(stmt, c);
            ++rows;
        }
        std::string ud(size, ' ');
        for (const auto& [noegle, sum] : summer)
            benchmark::DoNotOptimize(sum.data());
        std::FILE* out = std::fopen(tmp.c_str(), "wb");
        // The conditions run in order and stop at the first failure: all bytes written, then the C
        // buffer flushed, then the file synced to disk.
        const bool ok = out != nullptr && std::fwrite(ud.data(), 1, ud.size(), out) == ud.size()
                        && std::fflush(out) == 0 && ::fsync(::fileno(out)) == 0;
        if (out != nullptr)
            std::fclose(out);
        // The rename comes after the close and only when the write succeeded, so raa.txt is
        // replaced by a complete file or left alone.
        if (!ok || std::rename(tmp.c_str(), fil.c_str()) != 0 || rows != kEmployees * kPeriods)
            state.SkipWithError("rows missing or no file");
    }
    sqlite3_finalize(stmt);
    state.SetItemsProcessed(state.iterations() * kEmployees * kPeriods);
}
BENCHMARK(BM_IndberetningRaSqlite)->Unit(benchmark::kMillisecond);

// The former baseline: the same rows read whole, once each, by the table layer.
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
        // The count rises together with MoveNext, once per row read. The same record m is filled
        // again for every row.
        for (CTabelRecordset& rs = tabel.Recordset(); !rs.IsEOF(); rs.MoveNext(), ++rows)
            tabel.ReadRow(m, nullptr);
        // Closes the recordset so that the next iteration opens the query anew.
        tabel.Close();
        if (rows != kEmployees * kPeriods)
            state.SkipWithError("rows missing");
        benchmark::DoNotOptimize(m);
    }
    state.SetItemsProcessed(state.iterations() * kEmployees * kPeriods);
}
BENCHMARK(BM_IndberetningReadRowBaseline)->Unit(benchmark::kMillisecond);
} // namespace
