// Letting go of a dragged selection of 1,000, 10,000 and 100,000 texts: DropDragged puts
// each moved control into the container under its middle. Two cases: all of them land in
// a band (each changes its container), and all of them stay on the page (the search alone).
// And the same drop into the band in the designer's window, through the library's
// exports and the mouse, with the project tree following: the release of the button.
#include "text_project.h"

#include "context/kidecontext.h"
#include "context/kidedesignerprefs.h"
#include "designer/kidedesigner.h"
#include "designer/kidedesignerselection.h"
#include "designer/kidedesignerview.h"
#include "kvcore/components/kvband.h"

#include "kivo/kivo.h"
#include "kvcore/kvdesigner.h"
#include "kvcore/kvdesignerselection.h"
#include "kvcore/kvdesignerview.h"
#include "kvcore/kvstream.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QMainWindow>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <dlfcn.h>
#include <filesystem>
#include <benchmark/benchmark.h>
#include <memory>

namespace {

// A page whose upper half holds the texts in a grid and whose lower half is one band,
// with every text selected and a drag begun.
struct TDropPage {
  // The designer holds pointers to the context and the page, so it is declared after both: members
  // are destroyed in reverse order, and the designer goes first.
  TKideContext Context;
  std::unique_ptr<TKivoPage> Page;
  std::unique_ptr<TKIDEDesigner> Designer;
  // Not owned: the page holds the band as its child.
  TKivoBand *Band = nullptr;

  explicit TDropPage(int texts) {
    Page = CreateKivo<TKivoPage>();
    Page->SetNameQuiet(QStringLiteral("Page1"));
    auto band = CreateKivo<TKivoBand>();
    band->SetNameQuiet(QStringLiteral("Band1"));
    band->SetOwner(Page.get());
    band->SetBounds(0, 5.6, 8.5, 5.4);
    // The band goes in before any text and so is child 0. The selecting loops, which start at 1,
    // and the probe's count of the band's children rely on that.
    Band = static_cast<TKivoBand *>(Page->InsertChild(std::move(band)));
    // Rounded up, so a last row that is not full still gets its place: 1,000 texts make 10 rows,
    // each 0.53 high, and the lowest text ends at about 5.35, above the band's top at 5.6.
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
    // Leaves the drag open; whoever uses the page moves, drops and ends it.
    sel->StartDragAll();
  }
};

// With dy 5.5 every middle has to pass the band's top at 5.6. The tightest case is 100,000 texts:
// 1,000 rows of 0.0053 put the first row's middle at about 0.1024, which lands at 5.6024. A
// smaller dy or a lower band would leave that row on the page.
void Drop(benchmark::State &state, double dy) {
  const int texts = static_cast<int>(state.range(0));
  int moved = 0;
  for (auto _ : state) {
    state.PauseTiming();
    // Each iteration needs a new page, since a drop changes the containers and cannot be repeated
    // on the same one. Building it and moving the selection stay outside the timing.
    auto page = std::make_unique<TDropPage>(texts);
    TKIDEDesignerSelection *sel = page->Designer->SelectionEx();
    sel->MoveSelection(0.01, dy);
    state.ResumeTiming();
    benchmark::DoNotOptimize(sel->DropDragged());
    state.PauseTiming();
    // Read while the page still exists. The counter then shows whether the case did what it
    // claims: the number of texts for the band, 0 for the page.
    moved = page->Band->ChildCount();
    sel->EndDragAll();
    // Destroyed here, while the clock is stopped; left to the end of the loop body, it would be
    // timed.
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

// These signatures have to match the library's exports by hand: dlsym returns untyped pointers,
// and the casts that fill the table check nothing.
struct TKivo {
  void (*KivoCreate)(void *);
  void (*KivoFree)();
  void (*DesignerCreate)(void *, TDesignerSaveProc, TDesignerSaveProc);
  void (*DesignerLoad)(const void *, int32_t);
  void (*DesignerShow)();
  void (*DesignerFree)();
};

const TKivo &Kivo() {
  static const TKivo kivo = [] {
    // The library is found from the program's own path, not the working directory:
    // build/bench/bench_drop loads build/lib/libkivo.so.
    const auto build = std::filesystem::read_symlink("/proc/self/exe").parent_path().parent_path();
    void *h = dlopen((build / "lib" / "libkivo.so").c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!h) {
      std::fprintf(stderr, "bench_drop: %s\n", dlerror());
      std::exit(2);
    }
    TKivo k{};
    k.KivoCreate = reinterpret_cast<decltype(k.KivoCreate)>(dlsym(h, "KivoCreate"));
    k.KivoFree = reinterpret_cast<decltype(k.KivoFree)>(dlsym(h, "KivoFree"));
    k.DesignerCreate = reinterpret_cast<decltype(k.DesignerCreate)>(dlsym(h, "DesignerCreate"));
    k.DesignerLoad = reinterpret_cast<decltype(k.DesignerLoad)>(dlsym(h, "DesignerLoad"));
    k.DesignerShow = reinterpret_cast<decltype(k.DesignerShow)>(dlsym(h, "DesignerShow"));
    k.DesignerFree = reinterpret_cast<decltype(k.DesignerFree)>(dlsym(h, "DesignerFree"));
    return k;
  }();
  return kivo;
}

// The project of TDropPage: a band over the lower half of the page, texts above it.
QByteArray DropProject(int texts) {
  TKivoProjectManager pm;
  pm.SetNameQuiet(QStringLiteral("KivoProject"));
  TKivoPage *page = pm.NewReport()->NewPage();
  TDropPage made(texts);
  // Taking child 0 each time keeps the order, so the band is child 0 of the new page too. The
  // owner has to change as well, because the old page goes away with this function.
  while (made.Page->ChildCount() > 0) {
    std::unique_ptr<TKivoComponent> c = made.Page->TakeChild(made.Page->Child(0));
    c->SetOwner(page);
    page->InsertChild(std::move(c));
  }
  TMemoryStream out;
  pm.SaveToStream(out);
  return out.ToByteArray();
}

// Selects every text, presses on the first, moves into the band and times the release.
class TDropProbe : public QObject {
public:
  double Ms = -1;
  int Moved = 0;

protected:
  // Installed on the application, so it sees the events of every object; the first paint of a
  // designer shows that the window is up.
  bool eventFilter(QObject *watched, QEvent *event) override {
    if (event->type() == QEvent::Paint && !FStarted)
      if (auto *designer = dynamic_cast<TKivoDesigner *>(watched)) {
        // Set before the timer fires, so that further paints do not queue a second drag. The drag
        // itself waits for the event loop, outside the paint event, which goes on as usual.
        FStarted = true;
        QTimer::singleShot(0, this, [this, designer] { Drag(designer); });
      }
    return false;
  }

private:
  void Drag(TKivoDesigner *designer) {
    TKivoPage *page = designer->Page();
    TKivoDesignerSelection *sel = designer->Selection();
    sel->BeginUpdate();
    for (int i = 1; i < page->ChildCount(); ++i)
      sel->SelectControl(page->Child(i));
    sel->EndUpdate();
    auto *first = static_cast<TKivoControl *>(page->Child(1));
    const TKivoDesignerView *v = designer->View();
    const QPoint from(v->XI2D(first->Left() + first->Width() / 2), v->YI2D(first->Top() + first->Height() / 2));
    // The difference of two converted positions is a pure distance, free of the page's offset in
    // the view: 528 pixels at 96 to the inch.
    const QPoint to = from + QPoint(0, v->YI2D(5.5) - v->YI2D(0));
    QTest::mousePress(designer, Qt::LeftButton, Qt::NoModifier, from);
    QTest::mouseMove(designer, from + QPoint(0, 10));
    QTest::mouseMove(designer, to);
    // The press and both moves are done by now, so only the release is measured.
    QElapsedTimer clock;
    clock.start();
    QTest::mouseRelease(designer, Qt::LeftButton, Qt::NoModifier, to);
    Ms = static_cast<double>(clock.nsecsElapsed()) / 1e6;
    Moved = page->Child(0)->ChildCount();
    // Closing the window lets DesignerShow return to the benchmark, which reads Ms and Moved
    // straight after it.
    designer->window()->close();
  }
  bool FStarted = false;
};

void BM_DropInWindow(benchmark::State &state) {
  const QByteArray bytes = DropProject(static_cast<int>(state.range(0)));
  TDropProbe probe;
  for (auto _ : state) {
    Kivo().KivoCreate(nullptr);
    Kivo().DesignerCreate(nullptr, nullptr, nullptr);
    Kivo().DesignerLoad(bytes.constData(), static_cast<int32_t>(bytes.size()));
    qApp->installEventFilter(&probe);
    Kivo().DesignerShow();
    qApp->removeEventFilter(&probe);
    Kivo().DesignerFree();
    Kivo().KivoFree();
    // Manual time is given in seconds. Loading, showing and freeing the designer are not part of
    // it.
    state.SetIterationTime(probe.Ms / 1e3);
  }
  state.counters["into_band"] = probe.Moved;
}
// One iteration only: a probe drags once, so a second window shown with it would get no drag and
// nothing would close it. Each repetition makes a new probe.
BENCHMARK(BM_DropInWindow)->Arg(1000)->Arg(10000)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3)
    ->ReportAggregatesOnly(true);

} // namespace

int main(int argc, char **argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
    qputenv("QT_QPA_PLATFORM", "offscreen");
  // The settings go to a temporary folder that lasts until main returns; the variable is set
  // before the application starts, so the user's own configuration does not affect the figures.
  QTemporaryDir settings;
  qputenv("XDG_CONFIG_HOME", settings.path().toUtf8());
  QApplication app(argc, argv);
  ResetDesignerPreferenceDefaults();
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
