// The page designer on a page of 10,000 components at 100 %: a whole frame painted from
// nothing, a frame while 1,000 selected components are dragged and while one is (each
// with the alignment guides off and on: /0 and /1), a hit test, and a rubber band over
// every component, which must rebuild the property panel once; and what filing the
// page's edges for the guides costs once per drag.

#include "grid_page.h"

#include "context/kidecontext.h"
#include "designer/kidedesigner.h"
#include "designer/kidedesignerinput.h"
#include "designer/kideguides.h"
#include "designer/kidedesignerpainter.h"
#include "context/kidedesignerprefs.h"
#include "designer/kidedesignerselection.h"
#include "designer/kidedesignerview.h"
#include "kvcore/components/kvcomponents.h"
#include "kvcore/kvdefine.h"
#include "kvcore/kvproj.h"

#include <QApplication>
#include <benchmark/benchmark.h>
#include <memory>
#include <random>

namespace {

constexpr int Columns = 100, Rows = 100;

struct TBenchPage {
  // The environment context the designer tells its selection changes to.
  TKideContext Context;
  std::unique_ptr<TKivoPage> Page;
  std::unique_ptr<TKIDEDesigner> Designer;

  TBenchPage() {
    ResetPreferenceDefaults();
    ResetDesignerPreferenceDefaults();
    Page = CreateKivo<TKivoPage>(); // 8.5 x 11 inches
    Page->SetNameQuiet(QStringLiteral("Page1"));
    FillGridPage(Page.get(), Columns, Rows);
    Designer = std::make_unique<TKIDEDesigner>(&Context, Page.get());
    Designer->ViewEx()->SetDPI(96, 96);
    Designer->resize(1024, 1280); // the whole page with its border fits at 100 %
    Designer->SetZoomFactor(100);
    Designer->Modified();
  }
  QPoint PixelOf(int index) const {
    auto *c = static_cast<TKivoControl *>(Page->Child(index));
    TKivoDesignerView *v = Designer->View();
    return QPoint(v->XI2D(c->Left() + c->Width() / 2), v->YI2D(c->Top() + c->Height() / 2));
  }
};

TBenchPage &Bench() {
  static TBenchPage page;
  return page;
}

void BM_FullFrame(benchmark::State &state) {
  TBenchPage &b = Bench();
  b.Designer->SelectionEx()->ClearSelection();
  for (auto _ : state) {
    b.Designer->Painter()->RenderFrame();
    benchmark::DoNotOptimize(b.Designer->Painter()->Frame().constBits());
  }
  state.counters["components"] = static_cast<double>(b.Page->ChildCount());
}
BENCHMARK(BM_FullFrame)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// Selects count controls spread over the page and drags them, a frame for every move.
void DragFrames(benchmark::State &state, int count) {
  TBenchPage &b = Bench();
  ShowGuides = state.range(0) != 0;
  TKIDEDesignerSelection *sel = b.Designer->SelectionEx();
  TKIDEDesignerInput *input = b.Designer->Input();
  sel->ClearSelection();
  {
    TKideSelectionUpdate bracket(&b.Context);
    for (int i = 0; i < count; ++i)
      sel->SelectControl(b.Page->Child(i * (Columns * Rows / count) + (count == 1 ? 4545 : 0)));
  }
  // Press on a selected control, then move back and forth: every move snaps, moves the
  // thousand controls and their handles, and paints the frame.
  const QPoint start = b.PixelOf(count == 1 ? 4545 : 0);
  input->MouseDown(Qt::LeftButton, Qt::NoModifier, start);
  int step = 0;
  for (auto _ : state) {
    const QPoint p = start + QPoint(10 + (step++ % 20), 10);
    input->MouseMove(Qt::LeftButton, Qt::NoModifier, p);
    b.Designer->Painter()->RenderFrame();
    benchmark::DoNotOptimize(b.Designer->Painter()->Frame().constBits());
  }
  state.counters["dragged"] = static_cast<double>(sel->DragList().size());
  // Back where the drag began, so that the next repetition presses on the same control.
  input->MouseMove(Qt::LeftButton, Qt::NoModifier, start);
  input->MouseUp(Qt::LeftButton, Qt::NoModifier, start, start);
  state.counters["staticLayers"] = b.Designer->Painter()->StaticLayerBuilds();
  sel->ClearSelection();
  ShowGuides = true;
}

void BM_DragFrame(benchmark::State &state) { DragFrames(state, 1000); }
BENCHMARK(BM_DragFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->MinTime(2.0);

void BM_DragOneFrame(benchmark::State &state) { DragFrames(state, 1); }
BENCHMARK(BM_DragOneFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// What the guides cost once per drag: filing the edges of the page's 10,000 children when
// the first move asks, with that move's snap.
void BM_GuideIndex(benchmark::State &state) {
  TBenchPage &b = Bench();
  auto *moving = static_cast<TKivoControl *>(b.Page->Child(4545));
  const TKivoRect box = moving->AbsoluteRect();
  TKideGuides guides;
  for (auto _ : state) {
    guides.Begin(b.Page.get(), {moving});
    benchmark::DoNotOptimize(guides.SnapMove(b.Page.get(), box, 5 / 96.0, 5 / 96.0));
    guides.End();
  }
}
BENCHMARK(BM_GuideIndex)->Unit(benchmark::kMillisecond);

void BM_HitTest(benchmark::State &state) {
  TBenchPage &b = Bench();
  std::mt19937 rng(7);
  std::vector<QPoint> points;
  for (int i = 0; i < 1024; ++i)
    points.push_back(b.PixelOf(static_cast<int>(rng() % (Columns * Rows))));
  TKIDEDesignerView *view = b.Designer->ViewEx();
  view->FindControlAtPt(points[0]); // the index as it stands between two frames
  size_t i = 0;
  for (auto _ : state)
    benchmark::DoNotOptimize(view->FindControlAtPt(points[i++ & 1023]));
}
BENCHMARK(BM_HitTest)->Unit(benchmark::kMicrosecond);

// The first hit test after a frame rebuilds the index.
void BM_HitTestAfterFrame(benchmark::State &state) {
  TBenchPage &b = Bench();
  TKIDEDesignerView *view = b.Designer->ViewEx();
  const QPoint p = b.PixelOf(5555);
  for (auto _ : state) {
    view->InvalidateHitIndex();
    benchmark::DoNotOptimize(view->FindControlAtPt(p));
  }
}
BENCHMARK(BM_HitTestAfterFrame)->Unit(benchmark::kMicrosecond);

// The core's plain hit test over the same page, for comparison.
void BM_HitTestLinear(benchmark::State &state) {
  TBenchPage &b = Bench();
  const TKivoDesignerView *view = b.Designer->View();
  const QPoint p = b.PixelOf(5555);
  for (auto _ : state)
    benchmark::DoNotOptimize(view->TKivoDesignerView::FindControlAtPt(p));
}
BENCHMARK(BM_HitTestLinear)->Unit(benchmark::kMicrosecond);

void BM_RubberBandAll(benchmark::State &state) {
  TBenchPage &b = Bench();
  TKIDEDesignerInput *input = b.Designer->Input();
  TKIDEDesignerSelection *sel = b.Designer->SelectionEx();
  TKivoDesignerView *v = b.Designer->View();
  const QPoint from(v->XI2D(0.02), v->YI2D(0.02)), to(v->XI2D(8.45), v->YI2D(10.95));
  long long rebuilds = 0, selected = 0, runs = 0;
  for (auto _ : state) {
    state.PauseTiming();
    sel->ClearSelection();
    const long long before = b.Context.SelectionRebuildCount();
    state.ResumeTiming();
    input->MouseDown(Qt::LeftButton, Qt::ShiftModifier, from); // Shift keeps the (empty) selection
    input->MouseMove(Qt::LeftButton, Qt::ShiftModifier, to);
    input->MouseUp(Qt::LeftButton, Qt::ShiftModifier, to, to);
    rebuilds += b.Context.SelectionRebuildCount() - before;
    selected += sel->Count();
    ++runs;
  }
  state.counters["selected"] = static_cast<double>(selected) / runs;
  state.counters["rebuilds"] = static_cast<double>(rebuilds) / runs;
  sel->ClearSelection();
}
BENCHMARK(BM_RubberBandAll)->Unit(benchmark::kMillisecond)->Iterations(10);

} // namespace

int main(int argc, char **argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
    qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
