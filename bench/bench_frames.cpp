// The designer's frames on a page of 10,000 and of 100,000 texts (bench/text_project.h)
// at 100 % and 200 %, in a designer of the size it has in a window of 1536 x 960:
//
//   BM_FirstFrame    the first frame of a view, no picture made yet: what the window shows
//                    at once (texts it has no time for drawn as bars)
//   BM_WholeFrame    a frame that makes every picture it shows (a grab of the window)
//   BM_SettledFrame  a frame once all pictures are made
//
// Counters: made and deferred pictures of the frame, kept pictures' MB.

#include "text_project.h"

#include "context/kidecontext.h"
#include "context/kidedesignerprefs.h"
#include "designer/kidedesigner.h"
#include "designer/kidedesignerpainter.h"
#include "designer/kidedesignerview.h"
#include "kvcore/components/kvpicture.h"

#include <QApplication>
#include <benchmark/benchmark.h>
#include <map>
#include <memory>

namespace {

struct TFramePage {
  TKideContext Context;
  std::unique_ptr<TKivoPage> Page;
  std::unique_ptr<TKIDEDesigner> Designer;

  explicit TFramePage(int texts) {
    ResetPreferenceDefaults();
    ResetDesignerPreferenceDefaults();
    Page = CreateKivo<TKivoPage>();
    Page->SetNameQuiet(QStringLiteral("Page1"));
    FillTextGrid(Page.get(), texts);
    Designer = std::make_unique<TKIDEDesigner>(&Context, Page.get());
    Designer->ViewEx()->SetDPI(96, 96);
    Designer->resize(1149, 740); // its size in the window of bench_open
  }
  void Zoom(double zoom) {
    if (Designer->ZoomFactor() != zoom) {
      Designer->SetZoomFactor(zoom);
      Designer->Modified();
    }
  }
};

TFramePage &Page(int texts) {
  static std::map<int, std::unique_ptr<TFramePage>> pages;
  auto &page = pages[texts];
  if (!page)
    page = std::make_unique<TFramePage>(texts);
  return *page;
}

// Gives every kept picture back, so that the next frame starts from none.
void DropPictures() {
  const std::int64_t budget = KivoPictureBudget();
  SetKivoPictureBudget(0);
  SetKivoPictureBudget(budget);
}

struct TCounts {
  TKIDEDesignerPainter *Painter;
  std::int64_t Made = 0, Deferred = 0, Frames = 0;
  void Add() {
    Made += Painter->LastMade();
    Deferred += Painter->LastDeferred();
    ++Frames;
  }
  void Report(benchmark::State &state) const {
    state.counters["made"] = Frames ? static_cast<double>(Made) / Frames : 0;
    state.counters["deferred"] = Frames ? static_cast<double>(Deferred) / Frames : 0;
    state.counters["kept_MB"] = static_cast<double>(KivoPictureBytes()) / (1 << 20);
  }
};

void Frames(benchmark::State &state, TKIDEDesignerPainter::TFill fill, bool fresh) {
  TFramePage &b = Page(static_cast<int>(state.range(0)));
  b.Zoom(static_cast<double>(state.range(1)));
  TKIDEDesignerPainter *painter = b.Designer->Painter();
  TCounts counts{painter};
  if (!fresh)
    painter->RenderFrame(); // every picture made
  for (auto _ : state) {
    if (fresh) {
      // A frame of the whole page first, so that the next one starts a view afresh.
      state.PauseTiming();
      painter->RenderFrame();
      DropPictures();
      state.ResumeTiming();
    }
    painter->RenderFrame(fill);
    counts.Add();
  }
  counts.Report(state);
}

void BM_FirstFrame(benchmark::State &state) { Frames(state, TKIDEDesignerPainter::TFill::Progressive, true); }
void BM_WholeFrame(benchmark::State &state) { Frames(state, TKIDEDesignerPainter::TFill::Whole, true); }
void BM_SettledFrame(benchmark::State &state) { Frames(state, TKIDEDesignerPainter::TFill::Whole, false); }

void Sizes(benchmark::internal::Benchmark *b) {
  b->Args({10000, 75})->Args({10000, 200})->Args({100000, 75})->Args({100000, 200})->Unit(benchmark::kMillisecond);
}
BENCHMARK(BM_FirstFrame)->Apply(Sizes);
BENCHMARK(BM_WholeFrame)->Apply(Sizes);
BENCHMARK(BM_SettledFrame)->Apply(Sizes);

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
