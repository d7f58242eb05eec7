// The employee list of a company of 1,000, 5,000 and 10,000 current employees (half of them
// paid monthly): "Tilvælg månedsaflønnede" chosen in the group box, and the list filled
// anew while every row is selected. The baseline selects the same rows of a plain list
// control holding the same texts, one call per row, as the list itself must.
#include "data/CFirmaSettings.h"
#include "data/CLoenDoc.h"
#include "bench/ProgramServices.h"
#include "data/CSettings.h"
#include "bench/ui/UiBench.h"
#include "common/AleneSkaerm.h"
#include "bench/BenchAnsatte.h"
#include "bench/BenchDatabase.h"
#include "employees/ui/CAnsatView.h"

#include "platform/Text.h"

#include <benchmark/benchmark.h>
#include <memory>
#include <string>
#include <wx/app.h>
#include <wx/frame.h>
#include <wx/listctrl.h>
#include <wx/sizer.h>

namespace
{

const std::string kSe = "12345678";

/// The company in its own program folder with its list shown in a frame.
struct Liste : BenchDatabase
{
    explicit Liste(int n) : BenchDatabase("ansatliste-" + std::to_string(n)), antal(n)
    {
        AddBenchAnsatte(db, kSe, n, 0, [n](CMedarbejderData& m, int i) {
            m.navn = "Medarbejder " + std::to_string((i * 7919) % (n + 1));
            // Every other employee monthly, the rest weekly.
            m.afloen_periode = i % 2 == 0 ? 0 : 2;
        });
        settings.firmaer.push_back(std::make_unique<CFirmaSettings>(kSe));
        doc.SetSeNr(kSe);
        frame = new wxFrame(nullptr, wxID_ANY, "Medarbejdere", wxDefaultPosition,
                            wxSize(1000, 800));
        frame->SetSizer(new wxBoxSizer(wxVERTICAL));
        view = new CAnsatView(frame, doc, alene.Kontekst());
        frame->GetSizer()->Add(view, wxSizerFlags(1).Expand());
        frame->Show();
        view->OnInitialUpdate();
        frame->Layout();
        wxYield();
        for (std::size_t e = 0; e < view->GetGruppeEntries().size(); ++e)
        {
            const std::string& tekst = view->GetGruppeEntries()[e].tekst;
            if (tekst == "Tilvælg månedsaflønnede")
                maanedsloennede = static_cast<int>(e);
            else if (tekst == "Fravælg alle")
                fravaelgAlle = static_cast<int>(e);
        }
    }
    ~Liste()
    {
        frame->Destroy();
        wxYield();
    }
    long Valgte() const { return view->GetList()->GetSelectedItemCount(); }

    int antal;
    CSettings settings = NewProgramSettings();
    testsupport::CAleneSkaerm& alene = testsupport::CAleneSkaerm::Ny(&db, settings);
    CLoenDoc doc;
    wxFrame* frame = nullptr;
    CAnsatView* view = nullptr;
    int maanedsloennede = -1;
    int fravaelgAlle = -1;
};

/// Seconds per employee of the timed part (shown with its SI prefix, u for micro).
void PerEmployee(benchmark::State& state, int antal)
{
    state.counters["per_employee"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * antal,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

Liste& TheListe(int n)
{
    return UiBenchFixture<Liste>(n);
}

void BM_EmployeeListGroupSelect(benchmark::State& state)
{
    Liste& liste = TheListe(static_cast<int>(state.range(0)));
    for (auto _ : state)
    {
        liste.view->OnGroupSelected(liste.maanedsloennede);
        liste.view->Update();
        state.PauseTiming();
        if (liste.Valgte() != (liste.antal + 1) / 2)
            state.SkipWithError("not every monthly paid employee selected");
        liste.view->OnGroupSelected(liste.fravaelgAlle);
        wxYield();
        state.ResumeTiming();
    }
    PerEmployee(state, liste.antal);
}
BENCHMARK(BM_EmployeeListGroupSelect)->Arg(1000)->Arg(5000)->Arg(10000)
    ->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_EmployeeListRefreshAllSelected(benchmark::State& state)
{
    Liste& liste = TheListe(static_cast<int>(state.range(0)));
    liste.view->SelectAllRows();
    for (auto _ : state)
    {
        liste.view->FillList();
        liste.view->Update();
        state.PauseTiming();
        if (liste.Valgte() != liste.antal)
        {
            // The library refuses a resume after an error: the run ends here.
            state.SkipWithError("the selection was not kept");
            break;
        }
        state.ResumeTiming();
    }
    liste.view->OnGroupSelected(liste.fravaelgAlle);
    PerEmployee(state, liste.antal);
}
BENCHMARK(BM_EmployeeListRefreshAllSelected)->Arg(1000)->Arg(5000)->Arg(10000)
    ->Unit(benchmark::kMillisecond)->Iterations(3);

// Baseline: a plain list control with the same three columns of texts, every other row
// selected by itself, then all unselected.
void BM_EmployeeListPlainSelectBaseline(benchmark::State& state)
{
    const int n = static_cast<int>(state.range(0));
    auto* frame = new wxFrame(nullptr, wxID_ANY, "Liste", wxDefaultPosition, wxSize(1000, 800));
    auto* list = new wxListCtrl(frame, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxLC_REPORT);
    for (const char* kolonne : {"CPR-nr", "Medarb.nr", "Navn"})
        list->AppendColumn(kolonne);
    for (int i = 0; i < n; ++i)
    {
        const long row = list->InsertItem(i, platform::text::Format("01 01 %02d-%04d", i / 10000,
                                                                    i % 10000));
        list->SetItem(row, 1, std::to_string(i));
        list->SetItem(row, 2, "Medarbejder " + std::to_string(i));
    }
    frame->Show();
    wxYield();
    for (auto _ : state)
    {
        for (long row = 0; row < n; row += 2)
            list->SetItemState(row, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
        list->Update();
        state.PauseTiming();
        for (long row = 0; row < n; ++row)
            list->SetItemState(row, 0, wxLIST_STATE_SELECTED);
        wxYield();
        state.ResumeTiming();
    }
    frame->Destroy();
    wxYield();
    PerEmployee(state, n);
}
BENCHMARK(BM_EmployeeListPlainSelectBaseline)->Arg(1000)->Arg(5000)->Arg(10000)
    ->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
