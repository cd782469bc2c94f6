// Opening a page of 1,000, 10,000 and 100,000 texts through the library's exports, as a
// host does, in a window of 1536 x 960 on the off-screen platform: the load in the core,
// DesignerLoad, the designer's first frame, the time until the frames after it have filled
// in what it left as bars, a later frame, and the heap once the page is painted whole and
// after six zoom changes (each filled in), with what the picture cache counts for itself.
//
//   bench_open                    medians of five opens per size (Google Benchmark)
//   bench_open --write N FILE     writes the project of N texts, for the side-by-side
//                                 harness (bench/side_by_side.py)
#include "text_project.h"

#include "kivo/kivo.h"
#include "kvcore/components/kvpicture.h"
#include "kvcore/kvdesigner.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QMainWindow>
#include <QPaintEvent>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstdlib>
#include <dlfcn.h>
#include <filesystem>
#include <malloc.h>
#include <map>
#include <vector>

namespace {

struct TKivo {
  void (*KivoCreate)(void *);
  void (*KivoFree)();
  void (*DesignerCreate)(void *, TDesignerSaveProc, TDesignerSaveProc);
  void (*DesignerLoad)(const void *, int32_t);
  void (*DesignerShow)();
  void (*DesignerFree)();
};

[[noreturn]] void Die(const char *what, const std::string &detail) {
  std::fprintf(stderr, "bench_open: %s: %s\n", what, detail.c_str());
  std::exit(2);
}

const TKivo &Kivo() {
  static const TKivo kivo = [] {
    const auto build = std::filesystem::read_symlink("/proc/self/exe").parent_path().parent_path();
    const std::string path = (build / "lib" / "libkivo.so").string();
    void *h = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!h)
      Die("cannot load", dlerror());
    auto sym = [h](const char *name) {
      void *p = dlsym(h, name);
      if (!p)
        Die("missing export", name);
      return p;
    };
    TKivo k{};
    k.KivoCreate = reinterpret_cast<decltype(k.KivoCreate)>(sym("KivoCreate"));
    k.KivoFree = reinterpret_cast<decltype(k.KivoFree)>(sym("KivoFree"));
    k.DesignerCreate = reinterpret_cast<decltype(k.DesignerCreate)>(sym("DesignerCreate"));
    k.DesignerLoad = reinterpret_cast<decltype(k.DesignerLoad)>(sym("DesignerLoad"));
    k.DesignerShow = reinterpret_cast<decltype(k.DesignerShow)>(sym("DesignerShow"));
    k.DesignerFree = reinterpret_cast<decltype(k.DesignerFree)>(sym("DesignerFree"));
    return k;
  }();
  return kivo;
}

const QByteArray &Project(int texts) {
  static std::map<int, QByteArray> made;
  auto it = made.find(texts);
  if (it == made.end())
    it = made.emplace(texts, MakeTextProject(texts)).first;
  return it->second;
}

double HeapMB() {
  const struct mallinfo2 mi = mallinfo2();
  return static_cast<double>(mi.uordblks + mi.hblkhd) / (1 << 20);
}

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v.empty() ? 0 : v[v.size() / 2];
}

struct TOpenFigures {
  double LoadMs = 0, FirstFrameMs = 0, LaterFrameMs = 0, HeapFirstMB = 0, HeapZoomMB = 0, CacheMB = 0, CacheZoomMB = 0;
  double BeforeMB = 0;
  double FilledMs = 0; // from the first frame's start until the page is filled in
  int FillFrames = 0;
};

// Sizes the main window when it is first shown, times the designer's first paint by
// delivering it itself, then times later frames and the zoom changes from the event
// loop and closes the window.
class TOpenProbe : public QObject {
public:
  explicit TOpenProbe(TOpenFigures &figures) : F(figures) {}

protected:
  bool eventFilter(QObject *watched, QEvent *event) override {
    if (event->type() == QEvent::Show && !FSized)
      if (auto *main = qobject_cast<QMainWindow *>(watched)) {
        FSized = true;
        main->resize(1536, 960);
      }
    if (event->type() != QEvent::Paint || FDesigner || FInside)
      return false;
    auto *designer = dynamic_cast<TKivoDesigner *>(watched);
    if (!designer)
      return false;
    FDesigner = designer;
    FInside = true;
    QElapsedTimer clock;
    clock.start();
    FFilled.start();
    QCoreApplication::sendEvent(watched, event);
    F.FirstFrameMs = static_cast<double>(clock.nsecsElapsed()) / 1e6;
    FInside = false;
    QTimer::singleShot(0, this, [this] { Measure(); });
    return true;
  }

private:
  // The frames that fill in what a frame left as bars come from the event loop.
  void Fill() {
    while (FDesigner->PaintPending()) {
      QCoreApplication::processEvents();
      ++F.FillFrames;
    }
  }
  void Measure() {
    Fill();
    F.FilledMs = static_cast<double>(FFilled.nsecsElapsed()) / 1e6;
    F.HeapFirstMB = HeapMB();
    F.CacheMB = static_cast<double>(KivoPictureBytes()) / (1 << 20);
    std::vector<double> frames;
    for (int i = 0; i < 5; ++i) {
      QElapsedTimer clock;
      clock.start();
      FDesigner->repaint();
      frames.push_back(static_cast<double>(clock.nsecsElapsed()) / 1e6);
    }
    F.LaterFrameMs = Median(frames);
    for (double zoom : {75.0, 50.0, 150.0, 200.0, 125.0, 100.0}) {
      FDesigner->SetZoomFactor(zoom);
      FDesigner->repaint();
      Fill();
    }
    F.HeapZoomMB = HeapMB();
    F.CacheZoomMB = static_cast<double>(KivoPictureBytes()) / (1 << 20);
    FDesigner->window()->close();
  }

  TOpenFigures &F;
  QElapsedTimer FFilled;
  TKivoDesigner *FDesigner = nullptr;
  bool FSized = false, FInside = false;
};

TOpenFigures OpenOnce(const QByteArray &bytes) {
  TOpenFigures f;
  malloc_trim(0);
  f.BeforeMB = HeapMB();
  Kivo().KivoCreate(nullptr);
  Kivo().DesignerCreate(nullptr, nullptr, nullptr);
  QElapsedTimer clock;
  clock.start();
  Kivo().DesignerLoad(bytes.constData(), static_cast<int32_t>(bytes.size()));
  f.LoadMs = static_cast<double>(clock.nsecsElapsed()) / 1e6;
  TOpenProbe probe(f);
  qApp->installEventFilter(&probe);
  Kivo().DesignerShow();
  qApp->removeEventFilter(&probe);
  Kivo().DesignerFree();
  Kivo().KivoFree();
  if (f.FirstFrameMs <= 0)
    Die("no paint", "the designer was never painted");
  return f;
}

void BM_CoreLoad(benchmark::State &state) {
  const QByteArray &bytes = Project(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    TKivoProjectManager pm;
    TReadOnlyMemoryStream in(bytes.constData(), bytes.size());
    pm.LoadFromStream(in);
    benchmark::DoNotOptimize(pm.ChildCount());
    state.PauseTiming(); // freeing the project is not part of loading it
    pm.Unload();
    state.ResumeTiming();
  }
  state.counters["us_per_text"] =
      benchmark::Counter(static_cast<double>(state.range(0)), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_CoreLoad)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_Open(benchmark::State &state) {
  static int argc = 1;
  static char arg0[] = "bench_open";
  static char *argv[] = {arg0, nullptr};
  static QApplication *app = new QApplication(argc, argv); // one for the process, as in a host
  (void)app;
  const QByteArray &bytes = Project(static_cast<int>(state.range(0)));
  static bool warm = false;
  if (!warm) {
    OpenOnce(Project(100)); // fonts and plugins load once per process
    warm = true;
  }
  TOpenFigures f;
  for (auto _ : state) {
    f = OpenOnce(bytes);
    state.SetIterationTime(f.FirstFrameMs / 1e3);
  }
  state.counters["load_ms"] = f.LoadMs;
  state.counters["first_ms"] = f.FirstFrameMs;
  state.counters["filled_ms"] = f.FilledMs;
  state.counters["fill_frames"] = f.FillFrames;
  state.counters["later_ms"] = f.LaterFrameMs;
  state.counters["first_per_later"] = f.FirstFrameMs / f.LaterFrameMs;
  state.counters["heap_paint_MB"] = f.HeapFirstMB - f.BeforeMB;
  state.counters["heap_zoom_MB"] = f.HeapZoomMB - f.BeforeMB;
  state.counters["cache_MB"] = f.CacheMB;
  state.counters["cache_zoom_MB"] = f.CacheZoomMB;
}
BENCHMARK(BM_Open)->Arg(1000)->Arg(10000)->Arg(100000)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1)
    ->Repetitions(5)->ReportAggregatesOnly(true);

} // namespace

int main(int argc, char **argv) {
  if (argc == 4 && std::string(argv[1]) == "--write") {
    QFile out(QString::fromLocal8Bit(argv[3]));
    const QByteArray bytes = MakeTextProject(std::atoi(argv[2]));
    if (!out.open(QIODevice::WriteOnly) || out.write(bytes) != bytes.size())
      Die("cannot write", argv[3]);
    return 0;
  }
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
    qputenv("QT_QPA_PLATFORM", "offscreen");
  QTemporaryDir settings;
  qputenv("XDG_CONFIG_HOME", settings.path().toUtf8());
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
