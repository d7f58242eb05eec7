#include "platform/Text.h"

#include <benchmark/benchmark.h>

static void BM_ToCp1252(benchmark::State& state)
{
    const std::string line = "Lønseddel for Søren Ærø, Æblegrød Allé 12, 8000 Århus C";
    for (auto _ : state)
        benchmark::DoNotOptimize(platform::text::ToCp1252(line));
}
BENCHMARK(BM_ToCp1252);

static void BM_FitToWidth(benchmark::State& state)
{
    const std::string line = "Lønseddel for Søren Ærø";
    for (auto _ : state)
        benchmark::DoNotOptimize(platform::text::FitToWidth(line, 40));
}
BENCHMARK(BM_FitToWidth);
