#include "platform/Text.h"

#include <benchmark/benchmark.h>

#include <string>

namespace
{

// A letter followed by n marks of two classes in turn (below, above), which canonical order
// has to sort.
std::string LetterWithMarks(std::size_t n)
{
    std::string s = "a";
    for (std::size_t k = 0; k < n; ++k)
        s += k % 2 == 0 ? "\u0301" : "\u0316";
    return s + "b";
}

} // namespace

static void BM_ToCp1252(benchmark::State& state)
{
    const std::string line = "Lønseddel for Søren Ærø, Æblegrød Allé 12, 8000 Århus C";
    for (auto _ : state)
        benchmark::DoNotOptimize(platform::text::ToCp1252(line));
    state.SetItemsProcessed(state.iterations() * platform::text::Length(line));
}
BENCHMARK(BM_ToCp1252);

// Plain ASCII, a payslip line and a whole page of them: items are letters.
static void BM_ToCp1252Ascii(benchmark::State& state)
{
    const std::string line = "Loenseddel for Soeren Aeroe, Aeblegroed Alle 12, 8000 Aarhus C";
    std::string text;
    while (text.size() < static_cast<std::size_t>(state.range(0)))
        text += line + "\n";
    text.resize(static_cast<std::size_t>(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(platform::text::ToCp1252(text));
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(text.size()));
}
BENCHMARK(BM_ToCp1252Ascii)->Arg(62)->Arg(4096);

// Names typed with combining marks and letters the code page lacks.
static void BM_ToCp1252MarkedNames(benchmark::State& state)
{
    const std::string line = "Rene\u0301 Dvor\u030Ca\u0301k, Nguye\u0302\u0303n \u0110u\u031B\u0301c, "
                             "A\u030Ase \u0141ukasz S\u0326tefan, Erdo\u030Bs Ze\u0301";
    for (auto _ : state)
        benchmark::DoNotOptimize(platform::text::ToCp1252(line));
    state.SetItemsProcessed(state.iterations() * platform::text::Length(line));
}
BENCHMARK(BM_ToCp1252MarkedNames);

// One letter with thousands of marks: the time per mark stays the same as the marks double.
static void BM_ToCp1252LetterWithMarks(benchmark::State& state)
{
    const std::string text = LetterWithMarks(static_cast<std::size_t>(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(platform::text::ToCp1252(text));
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_ToCp1252LetterWithMarks)->Arg(16000)->Arg(32000)->Unit(benchmark::kMillisecond);

static void BM_ComposedLetterWithMarks(benchmark::State& state)
{
    const std::string text = LetterWithMarks(static_cast<std::size_t>(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(platform::text::Composed(text));
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_ComposedLetterWithMarks)->Arg(16000)->Arg(32000)->Unit(benchmark::kMillisecond);

static void BM_FitToWidth(benchmark::State& state)
{
    const std::string line = "Lønseddel for Søren Ærø";
    for (auto _ : state)
        benchmark::DoNotOptimize(platform::text::FitToWidth(line, 40));
}
BENCHMARK(BM_FitToWidth);
