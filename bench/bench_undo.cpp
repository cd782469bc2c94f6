// The edit stack on a page of 10,000 components in the whole environment: undo and redo of
// a move of all 10,000 (the page, the panel and the tree brought up to date), undo of a
// property edit made in the property panel on all 10,000 selected, and the memory the stack
// holds after 500 drags of 1,000 components.
//
//   QT_QPA_PLATFORM=offscreen bench_undo --benchmark_repetitions=5
//
// Targets: undo and redo of the move under 50 ms each, undo of the property edit under
// 50 ms, the stack's memory under 20 MB.
#include "grid_page.h"

#include "context/kidecontext.h"
#include "context/kideeditrecorder.h"
#include "context/kideenvironmentprefs.h"
#include "designer/kidedesigner.h"
#include "host/kidedesigner.h"
#include "host/kideenvironment.h"
#include "propertypanel/kidepropertypanel.h"
#include "shell/mainform.h"

#include "kvcore/kvproj.h"
#include "kvcore/kvstream.h"
#include "kvcore/kvtrans.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <malloc.h>
#include <memory>

namespace {

constexpr int Columns = 100, Rows = 100;

// The environment as a host starts it, with a project of one page holding a 100 x 100 grid
// of texts, rectangles and lines, the main window shown.
struct TEnvironment {
  TEnvironment() {
    qputenv("XDG_CONFIG_HOME", Config.path().toUtf8());
    KideEnvironmentCreate();
    KideDesignerCreate(nullptr, nullptr, nullptr);
    const QByteArray project = Project();
    KideDesignerLoad(project.constData(), static_cast<std::int32_t>(project.size()));
    MainForm()->resize(1400, 1000);
    MainForm()->show();
    QApplication::processEvents();
    Designer = dynamic_cast<TKIDEDesigner *>(KideContext()->CurrentDesigner());
  }
  ~TEnvironment() {
    KideDesignerFree();
    KideEnvironmentFree();
  }
  static QByteArray Project() {
    TKivoProjectManager pm;
    pm.SetNameQuiet(QStringLiteral("Bench"));
    TKivoPage *page = pm.NewReport()->NewPage();
    FillGridPage(page, Columns, Rows);
    TMemoryStream stream;
    pm.SaveToStream(stream);
    return stream.ToByteArray();
  }
  void SelectAll() {
    TKideSelectionUpdate bracket(KideContext());
    Designer->Selection()->ClearSelection();
    for (const auto &child : Designer->Page()->Children())
      Designer->Selection()->SelectControl(child.get());
  }
  static TKideEditStack &Edits() { return KideContext()->SelectionCommands().Edits(); }
  QTemporaryDir Config;
  TKIDEDesigner *Designer = nullptr;
};

std::unique_ptr<TEnvironment> GEnv;
TEnvironment &Env() {
  if (!GEnv)
    GEnv = std::make_unique<TEnvironment>();
  return *GEnv;
}

// A move of every selected control by the keys, as one step.
void MoveAll(TEnvironment &env) {
  env.Edits().Clear();
  env.SelectAll();
  QApplication::processEvents();
  KideContext()->SelectionCommands().KivoAlign(TKideAlign::StepRight);
  QApplication::processEvents();
}

void BM_UndoMoveOfTenThousand(benchmark::State &state) {
  TEnvironment &env = Env();
  MoveAll(env);
  TKideSelectionCommands &commands = KideContext()->SelectionCommands();
  for (auto _ : state) {
    commands.Undo();
    // The page, the panel and the tree show it.
    QApplication::processEvents();
    state.PauseTiming();
    commands.Redo();
    QApplication::processEvents();
    state.ResumeTiming();
  }
  state.counters["moved"] = env.Edits().Step(0) ? env.Edits().Step(0)->Moves.Count() : 0;
}
BENCHMARK(BM_UndoMoveOfTenThousand)->Unit(benchmark::kMillisecond)->MinTime(2.0);

void BM_RedoMoveOfTenThousand(benchmark::State &state) {
  TEnvironment &env = Env();
  MoveAll(env);
  TKideSelectionCommands &commands = KideContext()->SelectionCommands();
  for (auto _ : state) {
    state.PauseTiming();
    commands.Undo();
    QApplication::processEvents();
    state.ResumeTiming();
    commands.Redo();
    QApplication::processEvents();
  }
  state.counters["moved"] = env.Edits().Step(0) ? env.Edits().Step(0)->Moves.Count() : 0;
}
BENCHMARK(BM_RedoMoveOfTenThousand)->Unit(benchmark::kMillisecond)->MinTime(2.0);

void BM_UndoPanelEditOnTenThousand(benchmark::State &state) {
  TEnvironment &env = Env();
  TKivoPropertyPanel *panel = PropertyPanel();
  if (!panel) {
    state.SkipWithError("no property panel");
    return;
  }
  env.Edits().Clear();
  env.SelectAll();
  QApplication::processEvents();
  // The panel edits every selected component's Tag, as a user types it and presses Enter.
  const int row = panel->IndexOfRow(QStringLiteral("Tag"));
  if (row < 0) {
    state.SkipWithError("no Tag row");
    return;
  }
  panel->SetItemIndex(row);
  // A value the components do not have yet, however often the benchmark is run.
  static int tag = 77;
  panel->TextEditor()->setText(QString::number(++tag));
  QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
  QApplication::sendEvent(panel->TextEditor(), &enter);
  QApplication::processEvents();
  if (env.Edits().Count() != 1) {
    state.SkipWithError("the edit made no step");
    return;
  }
  TKideSelectionCommands &commands = KideContext()->SelectionCommands();
  for (auto _ : state) {
    commands.Undo();
    QApplication::processEvents();
    state.PauseTiming();
    commands.Redo();
    QApplication::processEvents();
    state.ResumeTiming();
  }
  state.counters["values"] = static_cast<double>(env.Edits().Step(0)->Props.size());
}
BENCHMARK(BM_UndoPanelEditOnTenThousand)->Unit(benchmark::kMillisecond)->MinTime(2.0);

void BM_MemoryOf500DragsOfAThousand(benchmark::State &state) {
  TEnvironment &env = Env();
  std::vector<TKivoComponent *> thousand;
  for (int i = 0; i < 1000; ++i)
    thousand.push_back(env.Designer->Page()->Child(i));
  double megabytes = 0;
  for (auto _ : state) {
    env.Edits().Clear();
    malloc_trim(0);
    const size_t before = mallinfo2().uordblks;
    // Each drag as the designer records one: the places watched, every control moved by
    // the pointer's offset, one step.
    for (int drag = 0; drag < 500; ++drag) {
      TKideEditRecorder step(env.Edits(), Trans(QStringLiteral("Move %1")), Trans(QStringLiteral("Move %1 Components")));
      step.WatchPlaces(thousand);
      const double d = drag % 2 ? -0.125 : 0.125;
      for (TKivoComponent *c : thousand)
        if (TKivoControl *control = c->AsControl())
          control->SetPos(control->Left() + d, control->Top() + d / 2);
      step.Commit();
    }
    const size_t after = mallinfo2().uordblks;
    megabytes = static_cast<double>(after - before) / (1024.0 * 1024.0);
  }
  state.counters["steps"] = env.Edits().Count();
  state.counters["MB"] = megabytes;
  env.Edits().Clear();
}
BENCHMARK(BM_MemoryOf500DragsOfAThousand)->Unit(benchmark::kMillisecond)->Iterations(1);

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
