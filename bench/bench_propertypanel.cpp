// The property panel over large selections: rebuilding the rows for 1,000 and 10,000
// selected components, and applying one edit to 1,000 of them with the repaint after.
//
//   QT_QPA_PLATFORM=offscreen bench_propertypanel --benchmark_repetitions=5
//   bench_propertypanel --screenshot FILE   writes a picture of the panel with a multi-selection
#include "context/kidecontext.h"
#include "designer/kidedesigner.h"
#include "designer/kidedesignerselection.h"
#include "host/kidewiring.h"
#include "propertypanel/kidepropertypanel.h"
#include "propertypanel/kidepropertypanelform.h"
#include "propertypanel/kidepropeditors.h"
#include "propertypanel/kidepropvisibility.h"

#include "kvcore/components/kvcomponents.h"
#include "kvcore/kvproj.h"

#include <QApplication>
#include <QLineEdit>
#include <QStyleFactory>
#include <cstring>
#include <benchmark/benchmark.h>
#include <memory>

namespace {

// A page of n shapes and texts in a designer, all selected, shown in a panel window.
struct TScene {
  explicit TScene(int n) {
    Project = std::make_unique<TKivoProjectManager>();
    // The global only borrows the project; Project owns it, and the destructor clears the global
    // again.
    ProjectManager = Project.get();
    TKivoPage *page = Project->NewReport()->NewPage();
    for (int i = 0; i < n; ++i) {
      std::unique_ptr<TKivoControl> c;
      if (i % 2)
        c = CreateKivo<TKivoRectangle>();
      else
        c = CreateKivo<TKivoEllipse>();
      c->SetNameQuiet(QStringLiteral("Shape%1").arg(i));
      // Lays the shapes out in rows of 700, a hundredth apart: i = 1500 gives column 100 and row
      // 2, so it sits at (1.0, 0.02).
      c->SetBounds(0.01 * (i % 700), 0.01 * (i / 700), 0.5, 0.25);
      page->InsertChild(std::move(c));
    }
    Designer = std::make_unique<TKIDEDesigner>(&Context, page);
    Form = std::make_unique<TPropertyPanelForm>(&Context);
    KideWireRooms(&Context);
    Context.SetCurrentDesigner(Designer.get());
    Form->resize(260, 600);
    Form->show();
    QApplication::processEvents();
    {
      // The inner block ends the bracket right after the last SelectControl, so it is closed
      // before a benchmark touches the panel.
      TKideSelectionUpdate bracket(&Context);
      for (const auto &child : page->Children())
        Designer->Selection()->SelectControl(child.get());
    }
  }
  // The panel form goes first, then the designer. The project itself is a member and is freed only
  // after this body, so the global is cleared while its target still exists.
  ~TScene() {
    Form.reset();
    Designer.reset();
    ProjectManager = nullptr;
  }
  // The context the panel and the designer reach each other through, wired as in the
  // environment.
  TKideContext Context;
  // Members are destroyed in reverse order, so Context, declared above, outlives the project,
  // designer and form that are declared after it.
  std::unique_ptr<TKivoProjectManager> Project;
  std::unique_ptr<TKIDEDesigner> Designer;
  std::unique_ptr<TPropertyPanelForm> Form;
};

// UpdateSelections is called directly on the selection made by the scene, so the cost of selecting
// the components stays out of the timing.
void BM_RebuildRows(benchmark::State &state) {
  TScene scene(static_cast<int>(state.range(0)));
  TKivoPropertyPanel *panel = scene.Form->Panel();
  for (auto _ : state) {
    panel->UpdateSelections();
    benchmark::DoNotOptimize(panel->PropCount());
  }
  state.counters["rows"] = panel->PropCount();
  // With no rows there is no editor 0, and the counter reports 0 instead of following a null
  // pointer.
  state.counters["instances"] = panel->GetEditor(0) ? panel->GetEditor(0)->InstanceCount() : 0;
}
BENCHMARK(BM_RebuildRows)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

void BM_EditAndRepaint(benchmark::State &state) {
  TScene scene(static_cast<int>(state.range(0)));
  TKivoPropertyPanel *panel = scene.Form->Panel();
  // The Width row has to be current before the loop, because the loop types into the panel's text
  // editor and applies whatever it holds.
  panel->SetItemIndex(panel->IndexOfRow(QStringLiteral("Width")));
  int step = 0;
  for (auto _ : state) {
    // Cycles through eight widths: step 1 gives 1.125, step 7 gives 1.875, step 8 returns to 1.0.
    // Neighbouring passes never repeat a value, and the starting width of 0.5 is not among them,
    // so each edit is a real change.
    panel->TextEditor()->setText(QString::number(1.0 + 0.125 * (++step % 8)));
    panel->ApplyPendingEdit();
    // repaint() paints before it returns; update() would only queue the painting and leave its
    // cost outside the loop.
    panel->repaint();
  }
  state.counters["instances"] = panel->GetEditor(panel->ItemIndex())->InstanceCount();
}
BENCHMARK(BM_EditAndRepaint)->Arg(1000)->Unit(benchmark::kMillisecond);

// A repaint alone, for comparison with the edit.
void BM_Repaint(benchmark::State &state) {
  TScene scene(static_cast<int>(state.range(0)));
  TKivoPropertyPanel *panel = scene.Form->Panel();
  for (auto _ : state)
    panel->repaint();
}
BENCHMARK(BM_Repaint)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

// The environment's editors for colours and fonts, as the registry would give them.
const TKivoPropertyEditorClass *ScreenshotEditors(const TKivoTypeInfo *type, const TKivoClassInfo *, const QString &) {
  // Types are matched by the identity of their type info, not by name.
  if (type == TypeInfoColor())
    return TKideColorPropertyEditor::StaticClass();
  if (type == TKivoFont::StaticClass()->TypeInfo())
    return TKideFontPropertyEditor::StaticClass();
  return nullptr;
}

// Three texts selected, the font opened up, the justification current.
int Screenshot(const char *file) {
  // Installed before the form exists, so the hook is in place when the selection fills the panel's
  // rows.
  RegisterFindPropertyEditorClassHook = ScreenshotEditors;
  QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
  KIDEPropVisibilityStart();
  SetPropDesc(TKivoTextControl::StaticClass(), QStringLiteral("FontJustify"),
              QStringLiteral("How the lines of the text are placed between the left and right edges of the component: "
                             "centred, flush left, flush right or spread to both edges."));
  auto project = std::make_unique<TKivoProjectManager>();
  ProjectManager = project.get();
  TKivoPage *page = project->NewReport()->NewPage();
  std::vector<TKivoComponent *> texts;
  for (int i = 0; i < 3; ++i) {
    auto t = CreateKivo<TKivoText>();
    t->SetNameQuiet(QStringLiteral("Text%1").arg(i + 1));
    t->SetBounds(0.5, 0.5 + 0.4 * i, 2.0, 0.25);
    t->SetBackColor(0x00E8F4FF);
    t->Font().SetColor(0x00803000);
    // The page takes ownership; the raw pointers kept here serve only to select the texts later.
    texts.push_back(page->InsertChild(std::move(t)));
  }
  TKideContext context;
  auto designer = std::make_unique<TKIDEDesigner>(&context, page);
  auto form = std::make_unique<TPropertyPanelForm>(&context);
  KideWireRooms(&context);
  context.SetCurrentDesigner(designer.get());
  form->resize(300, 560);
  form->show();
  QApplication::processEvents();
  TPropertyPanelProjectEditor header;
  {
    TKideSelectionUpdate bracket(&context);
    for (TKivoComponent *c : texts)
      designer->Selection()->SelectControl(c);
  }
  TKivoPropertyPanel *panel = form->Panel();
  form->UpdateHeader();
  panel->SetSplitPos(110);
  panel->SetExpanded(panel->IndexOfRow(QStringLiteral("Font")), true);
  // The index is looked up by name only after Font is opened, since its sub-rows can shift the
  // rows below.
  panel->SetItemIndex(panel->IndexOfRow(QStringLiteral("FontJustify")));
  QApplication::processEvents();
  // The image format follows from the file's suffix. A failed save is remembered here and becomes
  // exit code 1 after the teardown.
  const bool ok = form->PropertyScrollBoxBase()->grab().save(QString::fromLocal8Bit(file));
  // Same order as in the scene's destructor: form, designer, then the global, while the local
  // project is still alive.
  form.reset();
  designer.reset();
  ProjectManager = nullptr;
  KIDEPropVisibilityStop();
  return ok ? 0 : 1;
}

} // namespace

int main(int argc, char **argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
    qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  // Handled before the benchmark library sees the arguments. Without a file name the flag falls
  // through and is rejected below as unrecognized.
  if (argc == 3 && std::strcmp(argv[1], "--screenshot") == 0)
    return Screenshot(argv[2]);
  benchmark::Initialize(&argc, argv);
  // Initialize has already removed the flags it knows, so anything left over, such as a mistyped
  // option, ends the run with 1.
  if (benchmark::ReportUnrecognizedArguments(argc, argv))
    return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
