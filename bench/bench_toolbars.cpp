// The toolbars over a page of 10,000 components in the whole environment: one zoom step
// with Ctrl and the wheel (the designer's frame, the rulers and the zoom box brought up to
// date), and a click on a colour swatch with all 10,000 selected, which must tell the
// property panel once and rebuild none of its rows.
//
//   QT_QPA_PLATFORM=offscreen bench_toolbars --benchmark_repetitions=5
//
// Targets: a zoom step under 16 ms, a colour click under 50 ms.
#include "grid_page.h"

#include "context/kidecontext.h"
#include "designer/kidedesigner.h"
#include "designer/kidedesignerview.h"
#include "host/kidedesigner.h"
#include "host/kideenvironment.h"
#include "propertypanel/kidepropertypanel.h"
#include "shell/colorpaintbox.h"
#include "shell/colortoolbarform.h"
#include "shell/mainform.h"

#include "kvcore/components/kvcomponents.h"
#include "kvcore/kvproj.h"
#include "kvcore/kvstream.h"

#include <QApplication>
#include <QMouseEvent>
#include <QTemporaryDir>
#include <QWheelEvent>
#include <benchmark/benchmark.h>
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
    TKivoPage *page = pm.NewReport()->NewPage(); // 8.5 x 11 inches
    FillGridPage(page, Columns, Rows);
    TMemoryStream stream;
    pm.SaveToStream(stream);
    return stream.ToByteArray();
  }
  QTemporaryDir Config;
  TKIDEDesigner *Designer = nullptr;
};

// Made on first use and freed before the application object goes.
std::unique_ptr<TEnvironment> GEnv;
TEnvironment &Env() {
  if (!GEnv)
    GEnv = std::make_unique<TEnvironment>();
  return *GEnv;
}

void BM_CtrlWheelZoomStep(benchmark::State &state) {
  TEnvironment &env = Env();
  TKIDEDesigner *d = env.Designer;
  if (!d) {
    state.SkipWithError("no page open");
    return;
  }
  d->Selection()->ClearSelection();
  d->SetZoomFactor(100);
  QApplication::processEvents();
  const QPoint at = d->rect().center();
  int direction = 1;
  for (auto _ : state) {
    QWheelEvent wheel(at, d->mapToGlobal(at), QPoint(), QPoint(0, 120 * direction), Qt::NoButton, Qt::ControlModifier,
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(d, &wheel);
    d->repaint();
    // The rulers and the zoom box paint what the step changed.
    QApplication::processEvents();
    direction = -direction;
  }
  state.counters["components"] = static_cast<double>(d->Page()->ChildCount());
  state.counters["zoom"] = d->ZoomFactor();
}
BENCHMARK(BM_CtrlWheelZoomStep)->Unit(benchmark::kMillisecond)->MinTime(2.0);

void BM_ColorClickOnTenThousand(benchmark::State &state) {
  TEnvironment &env = Env();
  TKIDEDesigner *d = env.Designer;
  TColorToolbarForm *colors = ColorToolbarForm();
  TKivoPropertyPanel *panel = PropertyPanel();
  if (!d || !colors || !panel) {
    state.SkipWithError("no page, colour toolbar or property panel");
    return;
  }
  TKideContext *ctx = KideContext();
  d->SetZoomFactor(100);
  {
    TKideSelectionUpdate bracket(ctx);
    d->Selection()->ClearSelection();
    for (const auto &child : d->Page()->Children())
      d->Selection()->SelectControl(child.get());
  }
  QApplication::processEvents();
  long long notices = 0;
  const auto connection = QObject::connect(panel, &TKivoPropertyPanel::propertiesModified, [&notices] { ++notices; });
  long long rebuilds = 0, runs = 0;
  for (auto _ : state) {
    // Black and red in turn, so every click changes every control.
    TColorPaintBox *swatch = colors->ColorBox[runs % 2 ? 9 : 0];
    const QPointF at = swatch->rect().center();
    const long long before = ctx->SelectionRebuildCount();
    QMouseEvent press(QEvent::MouseButtonPress, at, swatch->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton, {});
    QMouseEvent release(QEvent::MouseButtonRelease, at, swatch->mapToGlobal(at), Qt::LeftButton, Qt::NoButton, {});
    QApplication::sendEvent(swatch, &press);
    QApplication::sendEvent(swatch, &release);
    // The panel and the page show the new colour.
    QApplication::processEvents();
    rebuilds += ctx->SelectionRebuildCount() - before;
    ++runs;
  }
  QObject::disconnect(connection);
  state.counters["selected"] = d->Selection()->Count();
  state.counters["rebuilds"] = static_cast<double>(rebuilds) / static_cast<double>(runs);
  state.counters["notices"] = static_cast<double>(notices) / static_cast<double>(runs);
  d->Selection()->ClearSelection();
}
BENCHMARK(BM_ColorClickOnTenThousand)->Unit(benchmark::kMillisecond)->MinTime(2.0);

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
