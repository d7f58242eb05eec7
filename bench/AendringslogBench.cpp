// What the record of changes costs a writing program: a transaction of one row and a store
// of an employee row, alone and with another program open on the file; one row in a
// 20,000-row transaction; and the first start on a file another program left its record in.
// Each store runs under the look of the screen that read what it changes, where the build
// has looks (a build without them writes the same rows).

#include "bench/BenchAnsatte.h"
#include "bench/BenchDatabase.h"
#include "data/CLoenDatabase.h"
#include "data/CMedarbejderData.h"
#include "data/CMedarbejdereTabel.h"

#include "platform/db/Aendring.h"
#include "platform/db/CDaoDatabase.h"

#if __has_include("platform/db/Aendringslog.h")
#include "platform/db/Aendringslog.h"
#define MV_BENCH_BLIK 1
#endif

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

namespace
{
namespace fs = std::filesystem;
using platform::db::CDaoDatabase;
using platform::db::CTransaction;

const std::string kSeNr = "12345678";

/// A screen's look at the file (nothing where the build has none).
struct Blik
{
#ifdef MV_BENCH_BLIK
    explicit Blik(CDaoDatabase& db) : stand(platform::db::LaesStand(db)) {}
    platform::db::Stand stand;
#else
    explicit Blik(CDaoDatabase&) {}
#endif
};

/// A store made from the screen that holds blik.
struct Store
{
#ifdef MV_BENCH_BLIK
    explicit Store(const Blik& blik) : navn("AendringslogBench", blik.stand) {}
#else
    explicit Store(const Blik&) : navn("AendringslogBench") {}
#endif
    platform::db::CAendring navn;
};

/// A file of a small table of rows (and the program's employee table with n employees), and
/// optionally another program open on it for the benchmark's whole run.
struct Fil : BenchDatabase
{
    Fil(const std::string& navn, int raekker, int ansatte, bool anden) : BenchDatabase(navn)
    {
        auto& d = db.GetDatabase();
        d.Run("CREATE TABLE Post (a INTEGER, b TEXT, c TEXT)");
        {
            CTransaction t(d);
            for (int i = 0; i < raekker; ++i)
                d.Execute("INSERT INTO Post VALUES (" + std::to_string(i) + ", 'b', 'c')");
            t.Commit();
        }
        if (ansatte > 0)
            AddBenchAnsatte(db, kSeNr, ansatte, 0, {});
        if (anden)
        {
            m_anden = std::make_unique<CLoenDatabase>();
            m_anden->Open((folder / "loendb.mdb").string(), false, "");
        }
    }
    ~Fil()
    {
        if (m_anden)
            m_anden->CloseAll();
    }
    std::unique_ptr<CLoenDatabase> m_anden;
};

void BM_SkrivEnRaekke(benchmark::State& state)
{
    Fil fil("aendring-en", 1000, 0, state.range(0) != 0);
    auto& db = fil.db.GetDatabase();
    const Blik blik(db);
    long long v = 0;
    for (auto _ : state)
    {
        const Store store(blik);
        CTransaction t(db);
        db.Execute("UPDATE Post SET a = " + std::to_string(++v) + " WHERE rowid = 17");
        t.Commit();
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_SkrivEnRaekke)->ArgName("anden")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

void BM_SkrivAnsatRaekke(benchmark::State& state)
{
    Fil fil("aendring-ansat", 0, 100, state.range(0) != 0);
    CMedarbejdereTabel tabel(&fil.db);
    CMedarbejderData m;
    if (!tabel.ReadCurrent(kSeNr, "0101000017", m))
    {
        state.SkipWithError("no employee");
        return;
    }
    const Blik blik(fil.db.GetDatabase());
    for (auto _ : state)
    {
        m.fast_lon += 1;
        const Store store(blik);
        if (!tabel.Save(m, false))
        {
            state.SkipWithError("save failed");
            break;
        }
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_SkrivAnsatRaekke)->ArgName("anden")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

/// 20,000 rows updated one by one in one transaction under one look: the time per row.
void BM_Raekke20000(benchmark::State& state)
{
    constexpr int kRaekker = 20000;
    Fil fil("aendring-20000", kRaekker, 0, state.range(0) != 0);
    auto& db = fil.db.GetDatabase();
    long long v = 0;
    for (auto _ : state)
    {
        const Blik blik(db);
        const Store store(blik);
        CTransaction t(db);
        ++v;
        for (int i = 1; i <= kRaekker; ++i)
            db.Execute("UPDATE Post SET a = ? WHERE rowid = ?", {v, i});
        t.Commit();
    }
    state.SetItemsProcessed(state.iterations() * kRaekker);
}
BENCHMARK(BM_Raekke20000)->ArgName("anden")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)
    ->Iterations(3);

/// The first start on a file another program left its record in (50,000 rows written while
/// a third program kept an old look, both gone without the record emptying): the open and
/// the start's first writing transaction.
void BM_FoersteStartEfterladt(benchmark::State& state)
{
    constexpr int kRaekker = 50000;
    Fil fil("aendring-start", kRaekker, 0, false);
    const fs::path sti = fil.folder / "loendb.mdb";
    {
        CDaoDatabase gammel;
        gammel.Open(sti.string(), false, "");
        const Blik blik(gammel);
        auto& db = fil.db.GetDatabase();
        CTransaction t(db);
        for (int i = 1; i <= kRaekker; ++i)
            db.Execute("UPDATE Post SET a = -1 WHERE rowid = ?", {i});
        t.Commit();
        gammel.Close();
    }
    fil.db.CloseAll();
    const fs::path skabelon = fil.folder / "skabelon.mdb";
    fs::copy_file(sti, skabelon, fs::copy_options::overwrite_existing);
    for (auto _ : state)
    {
        state.PauseTiming();
        fs::remove(fs::path(sti.string() + "-wal"));
        fs::remove(fs::path(sti.string() + "-shm"));
        fs::copy_file(skabelon, sti, fs::copy_options::overwrite_existing);
        state.ResumeTiming();
        CDaoDatabase db;
        db.Open(sti.string(), false, "");
        {
            CTransaction t(db);
            db.Execute("UPDATE Post SET b = 'start' WHERE rowid = 1");
            t.Commit();
        }
        db.Close();
    }
}
BENCHMARK(BM_FoersteStartEfterladt)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace
