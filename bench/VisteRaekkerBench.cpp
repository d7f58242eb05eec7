// Reading employee rows as a screen shows them (LaesViste), each number by its own bytes,
// against the same rows read with every number turned into text first.
#include "BenchAnsatte.h"
#include "BenchDatabase.h"

#include "platform/db/VisteRaekker.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <vector>

namespace
{

constexpr int kAnsatte = 1000;

struct Ansatte
{
    Ansatte() : bench("viste-raekker")
    {
        // Every amount of the pay row holds a number, as in a computed period.
        AddBenchAnsatte(bench.db, "12345678", kAnsatte, 0, [](CMedarbejderData& m, int i) {
            m.fast_lon = 20000.25 + i;
            m.traekprocent = 38;
            m.antal_timer = 160.33;
        });
    }
    BenchDatabase bench;
};

Ansatte& Shared()
{
    static Ansatte ansatte;
    return ansatte;
}

void BM_LaesVisteAnsat(benchmark::State& state)
{
    platform::db::CDaoDatabase& db = Shared().bench.db.GetDatabase();
    for (auto _ : state)
        for (long long id = 1; id <= kAnsatte; ++id)
            benchmark::DoNotOptimize(
                platform::db::LaesViste(db, "Medarbejdere", "rowid = ?", {id}));
    state.SetItemsProcessed(state.iterations() * kAnsatte);
}
BENCHMARK(BM_LaesVisteAnsat)->Unit(benchmark::kMillisecond);

// The same rows, every field read as text or blob: a number is formatted first.
void BM_LaesVisteAnsatTekstBaseline(benchmark::State& state)
{
    platform::db::CDaoDatabase& db = Shared().bench.db.GetDatabase();
    sqlite3_stmt* stmt = db.Prepare("SELECT rowid, * FROM \"Medarbejdere\" WHERE rowid = ?");
    for (auto _ : state)
        for (long long id = 1; id <= kAnsatte; ++id)
        {
            sqlite3_bind_int64(stmt, 1, id);
            std::vector<platform::db::VistRaekke> raekker;
            while (sqlite3_step(stmt) == SQLITE_ROW)
            {
                std::string felter;
                for (int i = 1; i < sqlite3_column_count(stmt); ++i)
                {
                    const int type = sqlite3_column_type(stmt, i);
                    felter += static_cast<char>('0' + type);
                    if (type == SQLITE_NULL)
                        continue;
                    const auto* data = static_cast<const char*>(sqlite3_column_blob(stmt, i));
                    const int bytes = sqlite3_column_bytes(stmt, i);
                    felter += std::to_string(bytes) + ":";
                    if (data)
                        felter.append(data, static_cast<std::size_t>(bytes));
                }
                raekker.push_back({"Medarbejdere", sqlite3_column_int64(stmt, 0), felter});
            }
            sqlite3_reset(stmt);
            benchmark::DoNotOptimize(raekker);
        }
    state.SetItemsProcessed(state.iterations() * kAnsatte);
}
BENCHMARK(BM_LaesVisteAnsatTekstBaseline)->Unit(benchmark::kMillisecond);

} // namespace
