// The project tree over a large project: listing a project of about 100,000 components
// anew (as when it is opened), finding a component's node, and showing a selection of
// 10,000 components in the nodes' state images (and taking it away again).
//
//   QT_QPA_PLATFORM=offscreen bench_projecttree --benchmark_repetitions=5
#include "context/kidecontext.h"
#include "designer/kidedesigner.h"
#include "designer/kidedesignerselection.h"
#include "projecttree/kideprojecttreeform.h"
#include "projecttree/kideprojecttreemodel.h"
#include "projecttree/kideprojecttreeview.h"
#include "shell/imagemanager.h"
#include "shell/imagemanagerroom.h"

#include "kvcore/components/kvband.h"
#include "kvcore/components/kvtext.h"
#include "kvcore/kvproj.h"

#include <QApplication>
#include <benchmark/benchmark.h>
#include <memory>
#include <random>

namespace {

// Ten reports of ten pages, each page ten bands of 99 texts; the first page holds 100
// bands of 100 texts instead, so that 10,000 of its controls can be selected at once.
struct TScene {
  TScene() {
    KideImageManagerStart(Context);
    ImageManager->ProcessModule(KivoLibraryImageModule);
    ImageManager->LoadDesignerImages();
    Project = std::make_unique<TKivoProjectManager>();
    Project->SetNameQuiet(QStringLiteral("Large"));
    ProjectManager = Project.get();
    for (int r = 0; r < 10; ++r) {
      TKivoReport *report = Project->NewReport();
      for (int p = 0; p < 10; ++p) {
        TKivoPage *page = report->NewPage();
        const bool first = r == 0 && p == 0;
        const int bands = first ? 100 : 10, texts = first ? 100 : 99;
        for (int b = 0; b < bands; ++b) {
          auto band = CreateKivo<TKivoBand>();
          band->SetNameQuiet(QStringLiteral("Band%1").arg(b));
          band->SetOwner(page);
          band->SetBounds(0, 0.1 * b, 8, 0.1);
          for (int t = 0; t < texts; ++t) {
            auto text = CreateKivo<TKivoText>();
            text->SetNameQuiet(QStringLiteral("Text%1_%2").arg(b).arg(t));
            text->SetOwner(page);
            band->InsertChild(std::move(text));
          }
          page->InsertChild(std::move(band));
        }
      }
    }
    Form = std::make_unique<TProjectTreeForm>(&Context);
    Form->resize(260, 800);
    Form->show();
    Form->LoadState();
    Rebuild();
  }
  ~TScene() {
    Designer.reset();
    Form.reset();
    ProjectManager = nullptr;
    KideImageManagerStop(Context);
  }
  void Rebuild() {
    Form->PrepareViewChange(true);
    Form->AfterViewChange(true);
    QApplication::processEvents();
  }
  // A designer on the first page, current, as the one whose selection the tree shows.
  TKIDEDesignerSelection *OpenFirstPage() {
    TKivoPage *page = Project->GetReport(0)->GetPage(0);
    Designer = std::make_unique<TKIDEDesigner>(&Context, page);
    Context.SetCurrentDesigner(Designer.get());
    return Designer->SelectionEx();
  }
  // Made first and gone last: the environment context the tree and the image manager use.
  TKideContext Context;
  std::unique_ptr<TKivoProjectManager> Project;
  std::unique_ptr<TProjectTreeForm> Form;
  std::unique_ptr<TKIDEDesigner> Designer;
};

int Components(const TKivoComponent *c) {
  int n = 0;
  for (const auto &child : c->Children())
    n += 1 + Components(child.get());
  return n;
}

void BM_BuildTree(benchmark::State &state) {
  TScene scene;
  for (auto _ : state)
    scene.Rebuild();
  state.counters["components"] = Components(scene.Project.get());
  state.counters["nodes"] = scene.Form->Model()->NodeCount();
}
BENCHMARK(BM_BuildTree)->Unit(benchmark::kMillisecond);

void BM_FindNode(benchmark::State &state) {
  TScene scene;
  std::vector<const TKivoComponent *> all;
  std::vector<const TKivoComponent *> stack{scene.Project.get()};
  while (!stack.empty()) {
    const TKivoComponent *c = stack.back();
    stack.pop_back();
    all.push_back(c);
    for (const auto &child : c->Children())
      stack.push_back(child.get());
  }
  // Looked up in an order no cache can follow.
  std::shuffle(all.begin(), all.end(), std::mt19937(7));
  size_t i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(scene.Form->FindNode(all[i]));
    if (++i == all.size())
      i = 0;
  }
  state.counters["nodes"] = scene.Form->Model()->NodeCount();
}
BENCHMARK(BM_FindNode)->Unit(benchmark::kNanosecond);

// One mirror of a changed selection: every other time 10,000 components became selected,
// in between they all left the selection again.
void BM_MirrorSelection(benchmark::State &state) {
  TScene scene;
  TKIDEDesignerSelection *sel = scene.OpenFirstPage();
  TKivoPage *page = scene.Designer->Page();
  std::vector<TKivoComponent *> controls;
  for (const auto &band : page->Children()) {
    for (const auto &text : band->Children())
      if (controls.size() < static_cast<size_t>(state.range(0)))
        controls.push_back(text.get());
  }
  // The page's nodes are open, so the state images that change are on rows the view lays out.
  for (const auto &band : page->Children())
    scene.Form->ShowNode(band->Child(0));
  QApplication::processEvents();
  bool selected = false;
  for (auto _ : state) {
    state.PauseTiming();
    {
      TKideSelectionUpdate bracket(&scene.Context);
      sel->ClearSelection();
      if (!selected)
        for (TKivoComponent *c : controls)
          sel->SelectControl(c);
    }
    selected = !selected;
    state.ResumeTiming();
    scene.Form->MirrorSelection();
    QApplication::processEvents();
  }
  state.counters["selected"] = static_cast<double>(controls.size());
}
BENCHMARK(BM_MirrorSelection)->Arg(10000)->Unit(benchmark::kMillisecond);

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
