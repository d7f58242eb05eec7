// Storing one pay period for 1,000 employees as the pay view does (calculation with the
// line cache, the row, the counters and the extra row) and closing that period for the
// same employees, each beside raw SQLite writing the very rows the layer wrote, one
// transaction per employee, on a copy of the same file.

#include "bench/ProgramServices.h"
#include "data/CSettings.h"
#include "data/CLoenDatabase.h"
#include "data/CMedarbejderData.h"
#include "data/CMedarbejdereExtraData.h"
#include "data/CMedarbejdereExtraTabel.h"
#include "data/CMedarbejdereTabel.h"
#include "employees/CSkattekortTabel.h"
#include "employees/CTaelTabel.h"
#include "employees/CTaellevaerkTabel.h"
#include "employees/CTillaegFradragTabel.h"
#include "pay/CLoenVisning.h"
#include "pay/AfslutPeriode.h"
#include "pay/CLoenperiode.h"
#include "pay/CPeriodeKontrol.h"
#include "statistics/CStatistikTabel.h"
#include "bench/RawReplay.h"

#include "platform/Text.h"
#include "platform/db/CDaoDatabase.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <malloc.h>
#include <memory>
#include <map>
#include <string>
#include <unistd.h>
#include <vector>

namespace
{
namespace fs = std::filesystem;
using namespace rawreplay;
using platform::CDateTime;

constexpr int kEmployees = 1000;
const std::string kSeNr = "12345678";

std::string Cpr(int i)
{
    return platform::text::Format("0101%06d", i);
}

/// The counter of Saturday hours that every employee's counter row refers to.
void AddSaturdayCounter(CLoenDatabase& db)
{
    CTaellevaerkData loerdag;
    loerdag.navn = "Lørdagstimer";
    loerdag.type = 1;
    loerdag.tfkode = 1;
    loerdag.txt = "lørdag";
    loerdag.udpertxt = "Lørdagstimer i perioden";
    (void)CTaellevaerkTabel(&db).WriteRow(loerdag, true);
}

/// The period every employee of the benchmarks has.
const Loenperiode kMarts{CDateTime(2024, 3, 1), CDateTime(2024, 3, 31), CDateTime(2024, 3, 27)};

/// A salaried employee in March 2024 with a tax card, a fixed and a Saturday line, a counter
/// of the Saturday hours with February's value, and an extra row.
void AddEmployee(CLoenDatabase& db, const std::string& seNr, const std::string& cpr, int i)
{
    CMedarbejderData m;
    m.se_nr = seNr;
    m.cpr_nr = cpr;
    m.navn = "Søren Ærø " + std::to_string(i);
    m.nyeste = true;
    m.foedsel = CDateTime(1980, 1, 1);
    m.startdato = kMarts.start;
    m.slutdato = kMarts.slut;
    m.dispdato = kMarts.disp;
    m.fast_lon = 30000.0 + i;
    m.traekprocent = 38;
    m.md_fradrag = 4000;
    m.a_indkomst_til_dato_sidste_periode = 60000.0;
    (void)CMedarbejdereTabel(&db).Save(m, true);
    CMedarbejdereExtraData x;
    x.SetFromMedarbejder(m);
    (void)CMedarbejdereExtraTabel(&db).Save(x, true);
    CTillaegFradragTabel tf(&db);
    for (const bool fast : {true, false})
    {
        CTillaegFradragData linje;
        linje.se_nr = seNr;
        linje.cpr_nr = cpr;
        linje.kode = 1;
        linje.text = fast ? "Fast tillæg" : "Lørdagstillæg";
        linje.antal = fast ? 1 : 5;
        linje.sats = fast ? 1500 : 120;
        linje.bFast = fast;
        linje.startdato = m.startdato;
        linje.slutdato = m.slutdato;
        if (!tf.WriteRow(linje, true))
            std::abort();
    }
    // Statistics attributes since the start of employment, as every employee has them.
    CStatistikData statistik;
    statistik.se_nr = seNr;
    statistik.cpr_nr = cpr;
    statistik.dato = CDateTime(2020, 1, 1);
    statistik.vilkaar = 1;
    (void)CStatistikTabel(&db).Save(statistik, true);
    // The tax card the row's rate and deduction come from: without a valid card the close
    // asks whether to go on, and the default answer is no.
    CSkattekortData kort;
    kort.se_nr = seNr;
    kort.cpr_nr = cpr;
    kort.dato = CDateTime(2024, 1, 1);
    kort.type = 2;
    kort.traekpct = m.traekprocent;
    kort.md = m.md_fradrag;
    if (!CSkattekortTabel(&db).WriteCard(kort, true))
        std::abort();
    CTaelData feb;
    feb.refid = 1;
    feb.se_nr = seNr;
    feb.cpr_nr = cpr;
    feb.slut = CDateTime(2024, 2, 29);
    feb.ialt = 40;
    (void)CTaelTabel(&db).WriteRow(feb, true);
}

/// Opens a fresh copy "loendb.mdb" of the folder's "template.mdb".
void OpenCopy(const fs::path& folder, CLoenDatabase& database)
{
    const fs::path file = folder / "loendb.mdb";
    for (const char* suffix : {"", "-wal", "-shm"})
        fs::remove(file.string() + suffix);
    fs::copy_file(folder / "template.mdb", file);
    database.Open(file.string(), false, "");
}

/// The employees' rows as the pay view holds them, with an edit of the pay and the extra
/// row per iteration.
struct Shown
{
    std::vector<CMedarbejderData> records;
    std::vector<CMedarbejdereExtraData> extras;

    explicit Shown(CLoenDatabase& db)
    {
        CMedarbejdereTabel tabel(&db);
        CMedarbejdereExtraTabel extra(&db);
        for (int i = 0; i < kEmployees; ++i)
        {
            records.emplace_back();
            extras.emplace_back();
            (void)tabel.ReadCurrent(kSeNr, Cpr(i), records.back());
            (void)extra.ReadCurrent(kSeNr, Cpr(i), extras.back());
        }
    }

    void Store(CLoenVisning& visning, int pass)
    {
        for (int i = 0; i < kEmployees; ++i)
        {
            CMedarbejderData edited = records[i];
            edited.fast_lon += 100.0 * (pass % 2 + 1);
            CMedarbejdereExtraData x = extras[i];
            x.mailFormat = pass % 2 + 1;
            (void)visning.Gem(edited, x, extras[i], false);
        }
    }
};

/// A template file with the 1,000 employees, copied afresh where a run changes it. Every
/// table the runs touch exists in it already: another company's employee was stored and
/// closed once.
struct Fixture
{
    Fixture()
    {
        folder = fs::temp_directory_path() / ("mirvandtal-bench-visning-" + std::to_string(getpid()));
        fs::remove_all(folder);
        fs::create_directories(folder);
        {
            CLoenDatabase db;
            db.Create(Template().string());
            AddSaturdayCounter(db);
            {
                platform::db::CTransaction transaction(db.GetDatabase());
                for (int i = 0; i < kEmployees; ++i)
                    AddEmployee(db, kSeNr, Cpr(i), i);
                AddEmployee(db, "87654321", Cpr(0), 0);
                transaction.Commit();
            }
            CMedarbejderData other;
            (void)CMedarbejdereTabel(&db).ReadCurrent("87654321", Cpr(0), other);
            CMedarbejdereExtraData x;
            (void)CMedarbejdereExtraTabel(&db).ReadCurrent("87654321", Cpr(0), x);
            CLoenVisning(&db, settings).Gem(other, x, x, false);
            CPeriodeKontrol(&db, settings).ClosePeriod(Cpr(0), "87654321", kMarts);
            db.CloseAll();
        }
        // The rows one store pass and one close write, found by comparing the file before
        // and after each.
        Open(work);
        before = Take(work.GetDatabase().Handle());
        {
            CLoenVisning visning(&work, settings);
            Shown(work).Store(visning, 0);
        }
        stored = Diff(before, Take(work.GetDatabase().Handle()));
        work.CloseAll();
        Open(work);
        for (int i = 0; i < kEmployees; ++i)
            CPeriodeKontrol(&work, settings).ClosePeriod(Cpr(i), kSeNr, kMarts);
        closed = Diff(before, Take(work.GetDatabase().Handle()));
        work.CloseAll();
    }
    ~Fixture()
    {
        fs::remove_all(folder);
    }

    fs::path Template() const { return folder / "template.mdb"; }

    /// Opens a fresh copy of the template.
    void Open(CLoenDatabase& database) const { OpenCopy(folder, database); }

    fs::path folder;
    CSettings settings = NewProgramSettings();
    CLoenDatabase work;
    Snapshot before;
    std::map<std::string, std::vector<Change>> stored;
    std::map<std::string, std::vector<Change>> closed;
};

Fixture& Shared()
{
    static Fixture fixture;
    return fixture;
}

void BM_StorePeriod1000(benchmark::State& state)
{
    Fixture& f = Shared();
    CLoenDatabase db;
    f.Open(db);
    Shown shown(db);
    CLoenVisning visning(&db, f.settings);
    int pass = 0;
    for (auto _ : state)
        shown.Store(visning, pass++);
    db.CloseAll();
}
BENCHMARK(BM_StorePeriod1000)->Unit(benchmark::kMillisecond)->Iterations(4);

void BM_StorePeriod1000RawBaseline(benchmark::State& state)
{
    Fixture& f = Shared();
    CLoenDatabase db;
    f.Open(db);
    RawWriter writer(db.GetDatabase().Handle(), f.before);
    for (auto _ : state)
        if (!writer.Write(f.stored))
            state.SkipWithError("raw write failed");
    db.CloseAll();
}
BENCHMARK(BM_StorePeriod1000RawBaseline)->Unit(benchmark::kMillisecond)->Iterations(4);

void BM_ClosePeriod1000(benchmark::State& state)
{
    Fixture& f = Shared();
    for (auto _ : state)
    {
        state.PauseTiming();
        CLoenDatabase db;
        f.Open(db);
        {
            CPeriodeKontrol kontrol(&db, f.settings);
            state.ResumeTiming();
            for (int i = 0; i < kEmployees; ++i)
                (void)kontrol.ClosePeriod(Cpr(i), kSeNr, kMarts);
            state.PauseTiming();
        }
        db.CloseAll();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_ClosePeriod1000)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_ClosePeriod1000RawBaseline(benchmark::State& state)
{
    Fixture& f = Shared();
    for (auto _ : state)
    {
        state.PauseTiming();
        CLoenDatabase db;
        f.Open(db);
        {
            RawWriter writer(db.GetDatabase().Handle(), f.before);
            state.ResumeTiming();
            if (!writer.Write(f.closed))
            {
                // The library refuses a pause after an error: the run ends here.
                state.SkipWithError("raw write failed");
                break;
            }
            state.PauseTiming();
        }
        db.CloseAll();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_ClosePeriod1000RawBaseline)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

namespace
{

/// Reads the peak resident size since the last ResetPeak (kB); 0 where Linux gives none.
long PeakKb()
{
    std::FILE* status = std::fopen("/proc/self/status", "r");
    long kb = 0;
    if (status == nullptr)
        return kb;
    char line[256];
    while (std::fgets(line, sizeof line, status) != nullptr)
        if (std::sscanf(line, "VmHWM: %ld kB", &kb) == 1)
            break;
    std::fclose(status);
    return kb;
}

void ResetPeak()
{
    if (std::FILE* refs = std::fopen("/proc/self/clear_refs", "w"))
    {
        std::fputs("5", refs);
        std::fclose(refs);
    }
}

/// Dialog 108 answered with OK on the period it proposes; dialog 204 with OK.
class CForslagDialoger : public IPeriodeDialoger
{
public:
    CForslagDialoger(CLoenDatabase* db, const CSettings& settings) : m_db(db), m_settings(settings)
    {
    }
    bool ShowAendringer(const CMedarbejderData&, const CAendringsLinjer&, bool) override
    {
        return true;
    }
    void ShowNyLoenperiode(const std::string& seNr, const std::vector<std::string>& cprNumre,
                           const Loenperiode& current) override
    {
        CLoenperiode regler(m_db, m_settings, current, seNr, cprNumre, true);
        if (regler.Setup())
            (void)regler.Ok(regler.GetProposed());
    }

private:
    CLoenDatabase* m_db;
    const CSettings& m_settings;
};

/// A pay period as the user runs it for a company of n employees: every employee's period
/// computed and stored with its payslip printed (the pay view), the period closed for all
/// ("Afslut periode", change lists included) and the next one started for all. False
/// when the period was not closed for every employee.
bool RunCycle(CLoenDatabase& db, const CSettings& settings, int n)
{
    {
        CLoenVisning visning(&db, settings);
        CMedarbejdereTabel tabel(&db);
        CMedarbejdereExtraTabel extraTabel(&db);
        for (int i = 0; i < n; ++i)
        {
            CMedarbejderData m;
            CMedarbejdereExtraData x;
            (void)tabel.ReadCurrent(kSeNr, Cpr(i), m);
            (void)extraTabel.ReadCurrent(kSeNr, Cpr(i), x);
            CMedarbejdereExtraData stored = x;
            m.fast_lon += 100.0;
            // The period's hours, which give ATP: without them "Afslut periode" would ask
            // whether to close the period anyway, and the default answer is no.
            m.brugtimer = true;
            m.antal_timer = 160.33;
            (void)visning.Gem(m, x, stored, true);
        }
    }
    CForslagDialoger dialoger(&db, settings);
    int lukket = 0;
    for (const afslutperiode::AabenPeriode& periode : afslutperiode::LaesAabnePerioder(&db, kSeNr))
        lukket += afslutperiode::Afslut(&db, settings, kSeNr, periode, dialoger);
    std::vector<std::string> alle;
    for (int i = 0; i < n; ++i)
        alle.push_back(Cpr(i));
    CPeriodeKontrol(&db, settings).NewPeriodForEmployees(alle, true, kSeNr, dialoger);
    return lukket == n;
}

/// A file of n employees in an open March period, and the rows one cycle writes.
struct Cyklus
{
    explicit Cyklus(int n)
        : folder(fs::temp_directory_path()
                 / ("mirvandtal-bench-cyklus-" + std::to_string(n) + "-"
                    + std::to_string(getpid())))
    {
        fs::remove_all(folder);
        fs::create_directories(folder);
        {
            CLoenDatabase db;
            db.Create(Template().string());
            AddSaturdayCounter(db);
            platform::db::CTransaction transaction(db.GetDatabase());
            for (int i = 0; i < n; ++i)
                AddEmployee(db, kSeNr, Cpr(i), i);
            transaction.Commit();
            db.CloseAll();
        }
        // Every table a cycle touches exists before the copies are taken: one cycle on the
        // template itself, whose March period is then the previous run, and April's is open.
        {
            CLoenDatabase db;
            db.Open(Template().string(), false, "");
            (void)RunCycle(db, settings, n);
            db.CloseAll();
        }
        CLoenDatabase db;
        Open(db);
        before = Take(db.GetDatabase().Handle());
        (void)RunCycle(db, settings, n);
        changes = Diff(before, Take(db.GetDatabase().Handle()));
        db.CloseAll();
    }
    ~Cyklus() { fs::remove_all(folder); }

    fs::path Template() const { return folder / "template.mdb"; }
    void Open(CLoenDatabase& database) const { OpenCopy(folder, database); }

    fs::path folder;
    CSettings settings = NewProgramSettings();
    Snapshot before;
    std::map<std::string, std::vector<Change>> changes;
};

Cyklus& SharedCyklus(int n)
{
    static std::map<int, std::unique_ptr<Cyklus>> cykler;
    auto& cyklus = cykler[n];
    if (!cyklus)
        cyklus = std::make_unique<Cyklus>(n);
    return *cyklus;
}

/// Times the run that prepare(db, cycle, n) gives on a fresh copy of the cycle's database
/// (the preparation untimed), with the peak memory the run adds.
template <class Prepare>
void MeasureCycle(benchmark::State& state, Prepare prepare)
{
    const int n = static_cast<int>(state.range(0));
    Cyklus& c = SharedCyklus(n);
    long peak = 0;
    for (auto _ : state)
    {
        state.PauseTiming();
        CLoenDatabase db;
        c.Open(db);
        {
            auto run = prepare(db, c, n);
            // The heap the fixture and earlier runs freed goes back to the system first, or
            // the run would reuse it unseen: the peak then shows what the run itself adds,
            // as in a fresh process.
            malloc_trim(0);
            ResetPeak();
            const long start = PeakKb();
            state.ResumeTiming();
            if (!run())
            {
                // The library refuses a pause after an error: the run ends here.
                state.SkipWithError("the run failed");
                break;
            }
            state.PauseTiming();
            peak = std::max(peak, PeakKb() - start);
        }
        db.CloseAll();
        state.ResumeTiming();
    }
    state.counters["peak_growth_MB"] = static_cast<double>(peak) / 1024.0;
    state.counters["peak_KB_per_employee"] = static_cast<double>(peak) / n;
}

void BM_PeriodCycle(benchmark::State& state)
{
    MeasureCycle(state, [](CLoenDatabase& db, Cyklus& c, int n) {
        return [&db, &c, n] { return RunCycle(db, c.settings, n); };
    });
}
BENCHMARK(BM_PeriodCycle)->Arg(1000)->Arg(5000)->Arg(10000)->Unit(benchmark::kMillisecond)
    ->Iterations(2);

/// Three cycles in one process with another workstation open on the file the whole time (no
/// screen of its own): the time of a cycle, the record's entries and the file's growth after
/// each, and the peak memory of the process's cycles, which stays flat.
void BM_PeriodCycleMedAndenAaben(benchmark::State& state)
{
    const int n = static_cast<int>(state.range(0));
    Cyklus& c = SharedCyklus(n);
    double vaekst = 0;
    double poster = 0;
    long peak = 0;
    for (auto _ : state)
    {
        state.PauseTiming();
        CLoenDatabase db;
        c.Open(db);
        CLoenDatabase anden;
        anden.Open((c.folder / "loendb.mdb").string(), false, "");
        const auto stoerrelse = [&c] {
            std::error_code ec;
            double bytes = 0;
            for (const char* suffix : {"", "-wal"})
                bytes += static_cast<double>(
                    fs::file_size(c.folder / (std::string("loendb.mdb") + suffix), ec));
            return bytes;
        };
        malloc_trim(0);
        ResetPeak();
        const long start = PeakKb();
        const double foer = stoerrelse();
        for (int cyklus = 0; cyklus < 3; ++cyklus)
        {
            state.ResumeTiming();
            if (!RunCycle(db, c.settings, n))
            {
                state.SkipWithError("the run failed");
                break;
            }
            state.PauseTiming();
        }
        vaekst = (stoerrelse() - foer) / 3 / (1024.0 * 1024.0);
        // A build without the record has no such table: no entries.
        sqlite3_stmt* stmt = nullptr;
        if (sqlite3_prepare_v2(db.GetDatabase().Handle(), "SELECT count(*) FROM MSysAendringer",
                               -1, &stmt, nullptr)
                == SQLITE_OK
            && sqlite3_step(stmt) == SQLITE_ROW)
            poster = sqlite3_column_int(stmt, 0);
        sqlite3_finalize(stmt);
        peak = std::max(peak, PeakKb() - start);
        anden.CloseAll();
        db.CloseAll();
        state.ResumeTiming();
    }
    state.counters["record_entries"] = poster;
    state.counters["file_MB_per_cycle"] = vaekst;
    state.counters["peak_KB_per_employee"] = static_cast<double>(peak) / n;
}
BENCHMARK(BM_PeriodCycleMedAndenAaben)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond)
    ->Iterations(1);

void BM_PeriodCycleRawBaseline(benchmark::State& state)
{
    MeasureCycle(state, [](CLoenDatabase& db, Cyklus& c, int) {
        auto writer = std::make_shared<RawWriter>(db.GetDatabase().Handle(), c.before);
        return [writer, &c] { return writer->Write(c.changes); };
    });
}
BENCHMARK(BM_PeriodCycleRawBaseline)->Arg(1000)->Arg(5000)->Arg(10000)
    ->Unit(benchmark::kMillisecond)->Iterations(2);

} // namespace
