// The pay-entry sheet scrolled from top to bottom in 15-pixel steps, repainted fully at
// each step through its own paint handler, beside a baseline that draws the same
// rectangles and texts straight onto a memory device context. Runs under xvfb-run.
#include "bench/ProgramServices.h"
#include "data/CSettings.h"
#include "bench/BenchAnsatte.h"
#include "bench/ui/UiBench.h"
#include "data/CLoenDatabase.h"
#include "data/CMedarbejderData.h"
#include "data/CMedarbejdereTabel.h"
#include "employees/CTillaegFradragTabel.h"
#include "payentry/CArkModel.h"
#include "payentry/ui/CArkCanvas.h"

#include "platform/db/CDaoDatabase.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>
#include <wx/dcmemory.h>
#include <wx/frame.h>

namespace
{

constexpr int kAnsatte = 1000;
constexpr const char* kSe = "12345678";

// Members depend on each other in declaration order: the model works on db and the canvas on the
// model, so the destructor takes them down the other way, window first and files last.
struct Ark
{
    std::filesystem::path folder;
    CLoenDatabase db;
    CSettings settings = NewProgramSettings();
    std::unique_ptr<CArkModel> model;
    wxFrame* frame = nullptr;
    CArkCanvas* canvas = nullptr;

    Ark()
    {
        // The process number in the name keeps two runs at the same time from sharing, or
        // removing, each other's folder.
        folder = std::filesystem::temp_directory_path() / ("arkbench-" + std::to_string(getpid()));
        std::filesystem::create_directories(folder);
        setenv("MIRVANDTAL_DIR", folder.c_str(), 1);
        db.Create((folder / "loendb.mdb").string());
        AddBenchAnsatte(db, kSe, kAnsatte, 3, {});
        settings.arkFelter = {0, 1, 2, 18, 19, 20, 22, 23};
        settings.iArkSortering = 1;
        settings.bArkTillaegFradrag = true;
        model = std::make_unique<CArkModel>(&db, settings);
        model->SetSeNr(kSe);
        frame = new wxFrame(nullptr, wxID_ANY, "Ark", wxDefaultPosition, wxSize(1000, 700));
        canvas = new CArkCanvas(frame, *model);
        frame->Show();
        model->LoadSheet();
        wxYield();
    }
    ~Ark()
    {
        // Destroy on a frame only schedules its deletion, so events are handled once more before
        // the model that the canvas refers to is released.
        frame->Destroy();
        wxYield();
        model.reset();
        db.CloseAll();
        std::filesystem::remove_all(folder);
    }
    // Reads the last cell, so the sheet must be loaded and not empty.
    int Bottom() const { return model->Felter().back().Bottom() + 5; }
};

Ark& TheArk()
{
    // A pointer rather than a static object, so that the registered cleanup can delete the window
    // while wx still runs. Both benchmarks share the one sheet.
    static Ark* ark = nullptr;
    if (ark == nullptr)
    {
        ark = new Ark;
        UiBenchCleanups().push_back([] {
            delete ark;
            ark = nullptr;
        });
    }
    return *ark;
}

void ArkScrollRepaint(benchmark::State& state)
{
    Ark& ark = TheArk();
    // Whole steps until the last cell is in view. A sheet of 22,000 pixels in a window of 700
    // gives 21,300 / 15 = 1420, and the loop paints positions 0 to 1420.
    const int steps = (ark.Bottom() - ark.canvas->GetClientSize().y) / CArkCanvas::kStep;
    for (auto _ : state)
    {
        for (int step = 0; step <= steps; ++step)
        {
            ark.canvas->Scroll(0, step);
            ark.canvas->Refresh(false);
            // Paints at once. Without it the invalidated areas of many steps would merge into a
            // single later paint.
            ark.canvas->Update();
        }
    }
    state.counters["steps"] = steps;
}
BENCHMARK(ArkScrollRepaint)->Unit(benchmark::kMillisecond)->Iterations(1);

// Baseline: the same rectangles and texts of every step drawn straight onto a memory DC.
void MemoryDcBaseline(benchmark::State& state)
{
    Ark& ark = TheArk();
    const wxSize client = ark.canvas->GetClientSize();
    const int steps = (ark.Bottom() - client.y) / CArkCanvas::kStep;
    wxBitmap bitmap(client.x, client.y);
    wxMemoryDC dc(bitmap);
    dc.SetFont(ark.canvas->GetFont());
    for (auto _ : state)
    {
        for (int step = 0; step <= steps; ++step)
        {
            const int top = step * CArkCanvas::kStep;
            // Moves the origin so that cells keep their sheet coordinates: at step 2 top is 30,
            // and a cell at y 40 lands at 10 on the bitmap.
            dc.SetDeviceOrigin(0, -top);
            dc.SetBrush(*wxWHITE_BRUSH);
            dc.DrawRectangle(0, top, client.x, client.y);
            const auto& felter = ark.model->Felter();
            // Binary search for the first cell that reaches into the view. It needs the cells
            // ordered by bottom edge, and the loop below stops at the first one starting under the
            // view.
            const auto first = std::lower_bound(
                felter.begin(), felter.end(), top,
                [](const CArkFelt& f, int y) { return f.Bottom() < y; });
            for (auto it = first; it != felter.end() && it->top <= top + client.y; ++it)
            {
                const CArkFelt& f = *it;
                dc.DrawRectangle(f.left, f.top, f.width, f.height);
                dc.DrawText(wxString::FromUTF8(f.text), f.left + 2, f.top + 2);
            }
        }
        benchmark::DoNotOptimize(bitmap);
    }
    state.counters["steps"] = steps;
}
BENCHMARK(MemoryDcBaseline)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace
