// Pasting components whose names are taken: 1,000, 10,000 and 30,000 rectangles all
// named Rectangle1, read from clipboard bytes onto a page that already holds a
// Rectangle1, the way the designer pastes (pasting and renaming on). Every copy needs a
// new name, so this is where a search for the next free number that starts at 1 for each
// copy shows.
//
//   bench_paste --benchmark_repetitions=5 --benchmark_report_aggregates_only=true
#include "kvcore/components/kvshape.h"
#include "kvcore/kvfiler.h"
#include "kvcore/kvproj.h"
#include "kvcore/kvstream.h"

#include <QGuiApplication>
#include <benchmark/benchmark.h>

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

} // namespace

int main(int argc, char **argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
