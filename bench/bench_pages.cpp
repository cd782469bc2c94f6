// Loading a report of many pages into the whole environment, as a host's DesignerLoad
// does, until the events it posted have run, and closing it again. Only the shown page
// should cost a designer.
//
//   bench_pages            medians over repeated loads (Google Benchmark)
//
// Target: a project of 10,000 pages opens in under 1 s.
#include "host/kidedesigner.h"
#include "host/kideenvironment.h"
#include "kvcore/kvclass.h"
#include "kvcore/kvproj.h"
#include "kvcore/kvstream.h"

#include <QApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstdlib>

namespace {

// One report whose pages each hold a band with a text, named as people name them.
QByteArray ManyPages(int pages) {
  TKivoProjectManager pm;
  pm.SetNameQuiet(QStringLiteral("KivoProject"));
  TKivoReport *report = pm.NewReport();
  const TKivoClassInfo *pageClass = FindKivoClass(QStringLiteral("TKivoPage"));
  const TKivoClassInfo *band = FindKivoClass(QStringLiteral("TKivoBand"));
  const TKivoClassInfo *text = FindKivoClass(QStringLiteral("TKivoText"));
  if (!pageClass || !band || !text) {
    std::fprintf(stderr, "bench_pages: the standard components are not registered\n");
    std::exit(1);
  }
  for (int i = 0; i < pages; ++i) {
    // Named here: asking the report for a free name walks the whole project each time.
    std::unique_ptr<TKivoComponent> p = CreateKivoComponent(pageClass);
    p->SetNameQuiet(QStringLiteral("Page%1").arg(i + 1));
    p->SetOwner(report);
    auto *page = static_cast<TKivoPage *>(report->InsertChild(std::move(p)));
    std::unique_ptr<TKivoComponent> b = CreateKivoComponent(band);
    b->SetNameQuiet(QStringLiteral("Band%1").arg(i));
    b->SetOwner(page);
    static_cast<TKivoControl *>(b.get())->SetBounds(0, 0, 8, 0.5);
    TKivoComponent *parent = page->InsertChild(std::move(b));
    std::unique_ptr<TKivoComponent> t = CreateKivoComponent(text);
    t->SetNameQuiet(QStringLiteral("Text%1").arg(i));
    t->SetOwner(page);
    static_cast<TKivoControl *>(t.get())->SetBounds(0.1, 0.1, 2, 0.2);
    parent->InsertChild(std::move(t));
  }
  TMemoryStream out;
  pm.SaveToStream(out);
  return out.ToByteArray();
}

void BM_LoadPages(benchmark::State &state) {
  KideDesignerCreate(nullptr, nullptr, nullptr);
  const QByteArray bytes = ManyPages(static_cast<int>(state.range(0)));
  state.counters["bytes"] = static_cast<double>(bytes.size());
  const QByteArray one = ManyPages(1);
  for (auto _ : state) {
    KideDesignerLoad(bytes.constData(), static_cast<std::int32_t>(bytes.size()));
    QApplication::processEvents();
    state.PauseTiming(); // closing this project is not part of opening it
    KideDesignerLoad(one.constData(), static_cast<std::int32_t>(one.size()));
    QApplication::processEvents();
    state.ResumeTiming();
  }
  KideDesignerFree();
}

// Closing such a project, as opening another one does.
void BM_ClosePages(benchmark::State &state) {
  KideDesignerCreate(nullptr, nullptr, nullptr);
  const QByteArray bytes = ManyPages(static_cast<int>(state.range(0)));
  const QByteArray one = ManyPages(1);
  for (auto _ : state) {
    state.PauseTiming();
    KideDesignerLoad(bytes.constData(), static_cast<std::int32_t>(bytes.size()));
    QApplication::processEvents();
    state.ResumeTiming();
    KideDesignerLoad(one.constData(), static_cast<std::int32_t>(one.size()));
    QApplication::processEvents();
  }
  KideDesignerFree();
}

BENCHMARK(BM_LoadPages)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ClosePages)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QTemporaryDir settings;
  qputenv("XDG_CONFIG_HOME", settings.path().toUtf8());
  KideEnvironmentCreate();
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  KideEnvironmentFree();
  return 0;
}
