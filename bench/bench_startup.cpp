// Time from KivoCreate to the first paint of the designer's main window with the sample
// project loaded, through the library's exports as a host calls them.
//
//   bench_startup            medians over repeated runs (Google Benchmark)
//
// Two cases: a host with its own QApplication (as kivo-designer), and a host without one,
// for which KivoCreate makes the application object (the time then includes Qt's
// platform start). Runs on the off-screen platform unless QT_QPA_PLATFORM says otherwise.
// Target: under 250 ms median.
#include "kivo/kivo.h"

#include <QApplication>
#include <QByteArray>
#include <QElapsedTimer>
#include <QFile>
#include <QMainWindow>
#include <QTemporaryDir>
#include <QTimer>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstdlib>
#include <dlfcn.h>
#include <filesystem>
#include <memory>

namespace {

struct TKivo {
  void (*KivoCreate)(void *);
  void (*KivoFree)();
  void (*DesignerCreate)(void *, TDesignerSaveProc, TDesignerSaveProc);
  void (*DesignerLoad)(const void *, int32_t);
  void (*DesignerShow)();
  void (*DesignerFree)();
};

// build/bin/bench_startup: the library is in build/lib, the sample in build/examples.
std::filesystem::path BuildDir() { return std::filesystem::read_symlink("/proc/self/exe").parent_path().parent_path(); }

[[noreturn]] void Die(const char *what, const std::string &detail) {
  std::fprintf(stderr, "bench_startup: %s: %s\n", what, detail.c_str());
  std::exit(2);
}

const TKivo &Kivo() {
  static const TKivo kivo = [] {
    const std::string path = (BuildDir() / "lib" / "libkivo.so").string();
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

const QByteArray &Sample() {
  static const QByteArray bytes = [] {
    QFile f(QString::fromStdString((BuildDir() / "examples" / "sample.kvp").string()));
    if (!f.open(QIODevice::ReadOnly))
      Die("cannot read", f.fileName().toStdString());
    return f.readAll();
  }();
  return bytes;
}

// Notes the first paint of the designer window (or of anything inside it) and closes
// the window from the event loop right after.
class TFirstPaint : public QObject {
public:
  explicit TFirstPaint(const QElapsedTimer &clock) : FClock(clock) {}
  qint64 Nanoseconds = -1;

protected:
  bool eventFilter(QObject *watched, QEvent *event) override {
    if (Nanoseconds < 0 && event->type() == QEvent::Paint)
      if (auto *w = qobject_cast<QWidget *>(watched))
        if (auto *main = qobject_cast<QMainWindow *>(w->window())) {
          Nanoseconds = FClock.nsecsElapsed();
          QTimer::singleShot(0, main, [main] { main->close(); });
        }
    return false;
  }

private:
  const QElapsedTimer &FClock;
};

// One start: returns seconds from KivoCreate to the first paint.
double StartOnce() {
  const QByteArray &sample = Sample();
  QElapsedTimer clock;
  clock.start();
  Kivo().KivoCreate(nullptr);
  TFirstPaint paint(clock);
  qApp->installEventFilter(&paint);
  Kivo().DesignerCreate(nullptr, nullptr, nullptr);
  Kivo().DesignerLoad(sample.constData(), static_cast<int32_t>(sample.size()));
  Kivo().DesignerShow();
  qApp->removeEventFilter(&paint);
  Kivo().DesignerFree();
  Kivo().KivoFree();
  if (paint.Nanoseconds < 0)
    Die("no paint", "the designer window was never painted");
  return paint.Nanoseconds / 1e9;
}

void BM_StartupHostApplication(benchmark::State &state) {
  static int argc = 1;
  static char arg0[] = "bench_startup";
  static char *argv[] = {arg0, nullptr};
  auto app = std::make_unique<QApplication>(argc, argv);
  StartOnce(); // the first start loads fonts and plugins once per process
  for (auto _ : state)
    state.SetIterationTime(StartOnce());
  app.reset();
}

void BM_StartupLibraryApplication(benchmark::State &state) {
  for (auto _ : state)
    state.SetIterationTime(StartOnce());
}

BENCHMARK(BM_StartupHostApplication)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(15)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_StartupLibraryApplication)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(15)
    ->ReportAggregatesOnly(true);

} // namespace

int main(int argc, char **argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
    qputenv("QT_QPA_PLATFORM", "offscreen");
  // The window saves its state when it closes; keep the user's settings out of it.
  QTemporaryDir settings;
  qputenv("XDG_CONFIG_HOME", settings.path().toUtf8());
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
