// The pay-entry sheet opened with its addition/deduction lines shown (read, laid out and
// painted) on a company of 1 and 5,000 current employees with three lines each. The sheet
// with one employee is the baseline: what grows with the company is the rows and lines.
#include "bench/BenchAnsatte.h"
#include "bench/BenchDatabase.h"
#include "bench/ui/UiBench.h"
#include "bench/ProgramServices.h"
#include "data/CSettings.h"
#include "payentry/CArkModel.h"
#include "payentry/ui/CArkCanvas.h"

#include <benchmark/benchmark.h>
#include <string>
#include <wx/app.h>
#include <wx/frame.h>
#include <wx/sizer.h>

namespace
{

const std::string kSe = "12345678";

/// A company of n employees with three lines each in its own program folder, and a frame.
struct ArkFirma : BenchDatabase
{
    explicit ArkFirma(int n) : BenchDatabase("arklinjer-" + std::to_string(n))
    {
        AddBenchAnsatte(db, kSe, n, 3, [n](CMedarbejderData& m, int i) {
            m.navn = "Medarbejder " + std::to_string((i * 7919) % (n + 1));
        });
        settings.arkFelter = {0, 1, 2, 18, 19, 20, 22, 23};
        settings.iArkSortering = 1;
        settings.bArkTillaegFradrag = true;
        frame = new wxFrame(nullptr, wxID_ANY, "Ark", wxDefaultPosition, wxSize(1200, 900));
        frame->SetSizer(new wxBoxSizer(wxVERTICAL));
        frame->Show();
        wxYield();
    }
    ~ArkFirma()
    {
        frame->Destroy();
        wxYield();
    }

    CSettings settings = NewProgramSettings();
    wxFrame* frame = nullptr;
};

void BM_PayEntrySheetWithLinesOpen(benchmark::State& state)
{
    ArkFirma& firma = UiBenchFixture<ArkFirma>(static_cast<int>(state.range(0)));
    for (auto _ : state)
    {
        CArkModel model(&firma.db, firma.settings);
        model.SetSeNr(kSe);
        auto* canvas = new CArkCanvas(firma.frame, model);
        firma.frame->GetSizer()->Add(canvas, wxSizerFlags(1).Expand());
        model.LoadSheet();
        firma.frame->Layout();
        canvas->Update();
        wxYield();
        state.PauseTiming();
        if (model.GetRowCount() != state.range(0))
            state.SkipWithError("rows missing");
        firma.frame->GetSizer()->Detach(canvas);
        canvas->Destroy();
        wxYield();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_PayEntrySheetWithLinesOpen)->Arg(1)->Arg(5000)->Unit(benchmark::kMillisecond)
    ->Iterations(3);

} // namespace
