// The screen benchmarks' program: the application object not started, as the GUI tests
// have it, under xvfb-run.
#include "app/ui/CLoenApp.h"
#include "app/ui/DanskSprog.h"
#include "bench/ui/UiBench.h"

#include <benchmark/benchmark.h>
#include <clocale>
#include <cstdio>
#include <wx/app.h>
#include <wx/init.h>

int main(int argc, char** argv)
{
    wxApp::SetInstance(new CLoenApp);
    if (!wxEntryStart(argc, argv))
    {
        std::fprintf(stderr, "wx could not start: run under xvfb-run\n");
        return 1;
    }
    std::setlocale(LC_NUMERIC, "C");
    InstallDanishTexts();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    for (auto it = UiBenchCleanups().rbegin(); it != UiBenchCleanups().rend(); ++it)
        (*it)();
    UiBenchCleanups().clear();
    benchmark::Shutdown();
    wxEntryCleanup();
    return 0;
}
