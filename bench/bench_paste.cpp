// Pasting components whose names are taken: 1,000, 10,000 and 30,000 rectangles all
// named Rectangle1, read from clipboard bytes onto a page that already holds a
// Rectangle1, the way the designer pastes (pasting and renaming on). Every copy needs a
// new name, so this is where a search for the next free number that starts at 1 for each
// copy shows.
//
// And the designer's whole paste (Ctrl+V with nothing selected) of 1,000, 10,000 and
// 100,000 components copied from the page itself, in the whole environment: every copy
// lands exactly on its original, so the copies are moved on until none covers another
// control, then selected and shown in the project tree.
//
//   QT_QPA_PLATFORM=offscreen bench_paste --benchmark_repetitions=5 --benchmark_report_aggregates_only=true
#include "grid_page.h"

#include "context/kidecontext.h"
#include "designer/kidedesigner.h"
#include "designer/kidepositionindex.h"
#include "host/kidedesigner.h"
#include "host/kideenvironment.h"
#include "kvcore/components/kvshape.h"
#include "kvcore/kvfiler.h"
#include "kvcore/kvproj.h"
#include "kvcore/kvstream.h"

#include "context/kideclipboardformat.h"
#include "kvcore/kvdesignerselection.h"

#include <QApplication>
#include <QClipboard>
#include <QMimeData>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cmath>
#include <memory>

namespace {

// The clipboard format: a count, then each component as the writer stores it.
QByteArray Clip(int n) {
  TMemoryStream clip;
  TStreamHelper h(clip);
  TKivoWriter writer(h);
  h.WriteIndex(n);
  TKivoRectangle r;
  r.SetNameQuiet(QStringLiteral("Rectangle1"));
  r.SetBounds(1, 1, 2, 0.5);
  for (int i = 0; i < n; ++i)
    writer.WriteComponent(&r, true);
  return clip.ToByteArray();
}

void BM_PasteSameNamed(benchmark::State &state) {
  const int n = static_cast<int>(state.range(0));
  const QByteArray bytes = Clip(n);
  for (auto _ : state) {
    state.PauseTiming();
    auto pm = std::make_unique<TKivoProjectManager>();
    TKivoPage *page = pm->NewReport()->NewPage();
    auto taken = std::make_unique<TKivoRectangle>();
    taken->SetNameQuiet(QStringLiteral("Rectangle1"));
    taken->SetOwner(page);
    page->InsertChild(std::move(taken));
    state.ResumeTiming();

    TReadOnlyMemoryStream in(bytes.constData(), bytes.size());
    TStreamHelper h(in);
    const std::int32_t count = h.ReadCount(3);
    TKivoReader reader(h, pm.get(), true, true);
    for (std::int32_t i = 0; i < count; ++i)
      reader.ReadComponent(page, page);
    pm->FreeForwardRefs();
    benchmark::DoNotOptimize(page->ChildCount());

    state.PauseTiming(); // freeing the page is not part of pasting
    pm.reset();
    state.ResumeTiming();
  }
  state.counters["components"] = n;
}

BENCHMARK(BM_PasteSameNamed)->Arg(1000)->Arg(10000)->Arg(30000)->Unit(benchmark::kMillisecond);

// The environment as a host starts it, its main window shown.
struct TEnvironment {
  TEnvironment() {
    qputenv("XDG_CONFIG_HOME", Config.path().toUtf8());
    KideEnvironmentCreate();
    KideDesignerCreate(nullptr, nullptr, nullptr);
  }
  ~TEnvironment() {
    KideDesignerFree();
    KideEnvironmentFree();
  }
  QTemporaryDir Config;
};
std::unique_ptr<TEnvironment> GEnv;

// A project of one page holding n components in a grid, and the clipboard bytes of all of
// them as the designer copies them.
struct TGridProject {
  explicit TGridProject(int n) {
    TKivoProjectManager pm;
    pm.SetNameQuiet(QStringLiteral("Bench"));
    TKivoPage *page = pm.NewReport()->NewPage();
    const int columns = static_cast<int>(std::ceil(std::sqrt(n)));
    FillGridPage(page, columns, (n + columns - 1) / columns);
    while (page->ChildCount() > n)
      page->TakeChild(page->Child(page->ChildCount() - 1));
    TMemoryStream stream;
    pm.SaveToStream(stream);
    Project = stream.ToByteArray();
    TMemoryStream clip;
    TStreamHelper h(clip);
    TKivoWriter writer(h);
    h.WriteIndex(page->ChildCount());
    for (const auto &child : page->Children())
      writer.WriteComponent(child.get(), true);
    Clip = clip.ToByteArray();
  }
  QByteArray Project, Clip;
};

void BM_PasteIntoTheDesigner(benchmark::State &state) {
  const int n = static_cast<int>(state.range(0));
  if (!GEnv)
    GEnv = std::make_unique<TEnvironment>();
  const TGridProject grid(n);
  int pasted = 0, covering = 0;
  for (auto _ : state) {
    state.PauseTiming();
    KideDesignerLoad(grid.Project.constData(), static_cast<std::int32_t>(grid.Project.size()));
    QApplication::processEvents();
    auto *d = dynamic_cast<TKIDEDesigner *>(KideContext()->CurrentDesigner());
    if (!d) {
      state.SkipWithError("no page open");
      return;
    }
    auto mime = std::make_unique<QMimeData>();
    mime->setData(KivoComponentClipboardFormat(), grid.Clip);
    QApplication::clipboard()->setMimeData(mime.release());
    d->Selection()->ClearSelection();
    state.ResumeTiming();

    d->Selection()->PasteSelection();
    QApplication::processEvents();

    state.PauseTiming();
    pasted = d->Selection()->Count();
    // How many copies still lie exactly on a component that was there before: none.
    TKidePositionIndex before;
    for (int i = 0; i < d->Page()->ChildCount() - pasted; ++i)
      if (auto *c = dynamic_cast<const TKivoControl *>(d->Page()->Child(i)))
        before.Add(c);
    covering = 0;
    for (int i = 0; i < pasted; ++i)
      if (auto *c = dynamic_cast<const TKivoControl *>(d->Selection()->Items(i)); c && before.Occupied(c->Left(), c->Top()))
        ++covering;
    state.ResumeTiming();
  }
  state.counters["pasted"] = pasted;
  state.counters["covering"] = covering;
}

BENCHMARK(BM_PasteIntoTheDesigner)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

int main(int argc, char **argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
    qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  GEnv.reset();
  return 0;
}
