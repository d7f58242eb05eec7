// Opening the pay view, the employee list and the pay-entry sheet (both in employee-number
// order) on a company of 1, 1,000 and 5,000 current employees (built, filled, laid out and
// painted), and choosing another employee in the pay view. Each screen with one employee
// is its baseline: what grows with the company is its lists.
#include "data/CFirmaSettings.h"
#include "data/CLoenDoc.h"
#include "bench/ProgramServices.h"
#include "data/CSettings.h"
#include "bench/ui/UiBench.h"
#include "common/AleneSkaerm.h"
#include "bench/BenchAnsatte.h"
#include "bench/BenchDatabase.h"
#include "data/CLoenDatabase.h"
#include "data/CMedarbejderData.h"
#include "data/CMedarbejdereTabel.h"
#include "data/CSettingsExtraTabel.h"
#include "employees/ui/CAnsatView.h"
#include "pay/ui/CDataView.h"
#include "payentry/CArkModel.h"
#include "payentry/ui/CArkCanvas.h"

#include "platform/Text.h"
#include "platform/db/CDaoDatabase.h"

#include <benchmark/benchmark.h>
#include <memory>
#include <string>
#include <wx/app.h>
#include <wx/frame.h>
#include <wx/sizer.h>

namespace
{

const std::string kSe = "12345678";

std::string Cpr(int i)
{
    return platform::text::Format("0101%06d", i);
}

/// A company of n current employees in its own program folder, and a shown frame.
struct Firma : BenchDatabase
{
    explicit Firma(int n) : BenchDatabase("loenvisning-" + std::to_string(n))
    {
        // Names and numbers in another order than the CPR numbers.
        AddBenchAnsatte(db, kSe, n, 0, [n](CMedarbejderData& m, int i) {
            m.navn = "Medarbejder " + std::to_string((i * 7919) % (n + 1));
            m.medarbnr = std::to_string((i * 104729) % (n + 7));
        });
        // Without its company entry the employee list closes at once, unfilled.
        settings.firmaer.push_back(std::make_unique<CFirmaSettings>(kSe));
        doc.SetSeNr(kSe);
        frame = new wxFrame(nullptr, wxID_ANY, "Løn", wxDefaultPosition, wxSize(1200, 900));
        frame->SetSizer(new wxBoxSizer(wxVERTICAL));
        frame->Show();
        wxYield();
    }
    ~Firma()
    {
        frame->Destroy();
        wxYield();
    }

    /// The pay view opened as the switchboard opens it.
    CDataView* Open()
    {
        auto* view = new CDataView(frame, doc, alene.Kontekst());
        frame->GetSizer()->Add(view, wxSizerFlags(1).Expand());
        view->OnInitialUpdate();
        frame->Layout();
        view->Update();
        wxYield();
        return view;
    }
    void Close(CDataView* view)
    {
        frame->GetSizer()->Detach(view);
        view->Destroy();
        wxYield();
    }

    CSettings settings = NewProgramSettings();
    testsupport::CAleneSkaerm& alene = testsupport::CAleneSkaerm::Ny(&db, settings);
    CLoenDoc doc;
    wxFrame* frame = nullptr;
};

Firma& TheFirma(int n)
{
    return UiBenchFixture<Firma>(n);
}

void BM_PayViewOpen(benchmark::State& state)
{
    Firma& firma = TheFirma(static_cast<int>(state.range(0)));
    for (auto _ : state)
    {
        CDataView* view = firma.Open();
        state.PauseTiming();
        firma.Close(view);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_PayViewOpen)->Arg(1)->Arg(1000)->Arg(5000)->Unit(benchmark::kMillisecond)
    ->Iterations(3);

void BM_EmployeeListOpen(benchmark::State& state)
{
    Firma& firma = TheFirma(static_cast<int>(state.range(0)));
    CSettingsExtraTabel(&firma.db).SetListSortering(CSettingsExtraTabel::kMedarbejderListeSortering,
                                                    1);
    for (auto _ : state)
    {
        auto* view = new CAnsatView(firma.frame, firma.doc, firma.alene.Kontekst());
        firma.frame->GetSizer()->Add(view, wxSizerFlags(1).Expand());
        view->OnInitialUpdate();
        firma.frame->Layout();
        view->Update();
        wxYield();
        state.PauseTiming();
        firma.frame->GetSizer()->Detach(view);
        view->Destroy();
        wxYield();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_EmployeeListOpen)->Arg(1)->Arg(1000)->Arg(5000)->Unit(benchmark::kMillisecond)
    ->Iterations(3);

void BM_PayEntrySheetOpen(benchmark::State& state)
{
    Firma& firma = TheFirma(static_cast<int>(state.range(0)));
    CSettings settings = NewProgramSettings();
    settings.arkFelter = {0, 1, 2, 18, 19, 20, 22, 23};
    settings.iArkSortering = 1;
    for (auto _ : state)
    {
        CArkModel model(&firma.db, settings);
        model.SetSeNr(kSe);
        auto* canvas = new CArkCanvas(firma.frame, model);
        firma.frame->GetSizer()->Add(canvas, wxSizerFlags(1).Expand());
        model.LoadSheet();
        firma.frame->Layout();
        canvas->Update();
        wxYield();
        state.PauseTiming();
        firma.frame->GetSizer()->Detach(canvas);
        canvas->Destroy();
        wxYield();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_PayEntrySheetOpen)->Arg(1)->Arg(1000)->Arg(5000)->Unit(benchmark::kMillisecond)
    ->Iterations(3);

// Choosing another employee: the pages show the other one's period.
void BM_PayViewSwitchEmployee(benchmark::State& state)
{
    const int n = static_cast<int>(state.range(0));
    Firma& firma = TheFirma(n);
    CDataView* view = firma.Open();
    int i = 0;
    for (auto _ : state)
    {
        view->SelectCpr(Cpr((i * 37) % n));
        wxYield();
        ++i;
    }
    firma.Close(view);
}
BENCHMARK(BM_PayViewSwitchEmployee)->Arg(1000)->Arg(5000)->Unit(benchmark::kMillisecond)
    ->Iterations(20);

} // namespace
