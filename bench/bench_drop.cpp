// Letting go of a dragged selection of 1,000, 10,000 and 100,000 texts: DropDragged puts
// each moved control into the container under its middle. Two cases: all of them land in
// a band (each changes its container), and all of them stay on the page (the search alone).
#include "text_project.h"

#include "context/kidecontext.h"
#include "context/kidedesignerprefs.h"
#include "designer/kidedesigner.h"
#include "designer/kidedesignerselection.h"
#include "designer/kidedesignerview.h"
#include "kvcore/components/kvband.h"

#include <QApplication>
#include <benchmark/benchmark.h>
#include <memory>

namespace {

// A page whose upper half holds the texts in a grid and whose lower half is one band,
// with every text selected and a drag begun.
struct TDropPage {
  TKideContext Context;
  std::unique_ptr<TKivoPage> Page;
  std::unique_ptr<TKIDEDesigner> Designer;
  TKivoBand *Band = nullptr;

  explicit TDropPage(int texts) {
    Page = CreateKivo<TKivoPage>();
    Page->SetNameQuiet(QStringLiteral("Page1"));
    auto band = CreateKivo<TKivoBand>();
    band->SetNameQuiet(QStringLiteral("Band1"));
    band->SetOwner(Page.get());
    band->SetBounds(0, 5.6, 8.5, 5.4);
    Band = static_cast<TKivoBand *>(Page->InsertChild(std::move(band)));
    const int columns = 100, rows = (texts + columns - 1) / columns;
    const double cw = 8.3 / columns, ch = 5.3 / rows;
    for (int n = 0; n < texts; ++n) {
      auto t = CreateKivo<TKivoText>();
      t->SetNameQuiet(QStringLiteral("T%1").arg(n));
      t->SetOwner(Page.get());
      t->SetBounds(0.1 + (n % columns) * cw, 0.1 + (n / columns) * ch, cw * 0.9, ch * 0.9);
      Page->InsertChild(std::move(t));
    }
    Designer = std::make_unique<TKIDEDesigner>(&Context, Page.get());
    Designer->ViewEx()->SetDPI(96, 96);
    Designer->resize(1000, 1200);
    TKIDEDesignerSelection *sel = Designer->SelectionEx();
    {
      TKideSelectionUpdate bracket(&Context);
      for (int i = 1; i < Page->ChildCount(); ++i)
        sel->SelectControl(Page->Child(i));
    }
    sel->StartDragAll();
  }
};

void Drop(benchmark::State &state, double dy) {
  const int texts = static_cast<int>(state.range(0));
  int moved = 0;
  for (auto _ : state) {
    state.PauseTiming();
    auto page = std::make_unique<TDropPage>(texts);
    TKIDEDesignerSelection *sel = page->Designer->SelectionEx();
    sel->MoveSelection(0.01, dy);
    state.ResumeTiming();
    benchmark::DoNotOptimize(sel->DropDragged());
    state.PauseTiming();
    moved = page->Band->ChildCount();
    sel->EndDragAll();
    page.reset();
    state.ResumeTiming();
  }
  state.counters["into_band"] = moved;
}

void BM_DropIntoBand(benchmark::State &state) { Drop(state, 5.5); }
void BM_DropOnPage(benchmark::State &state) { Drop(state, 0.0); }
BENCHMARK(BM_DropIntoBand)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(3)->Repetitions(3)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_DropOnPage)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(3)->Repetitions(3)
    ->ReportAggregatesOnly(true);

} // namespace

int main(int argc, char **argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
    qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  ResetDesignerPreferenceDefaults();
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
