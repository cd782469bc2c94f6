// The preview window, offscreen, on a list of customers from SQLite (four bound texts a
// row, a page header, a page footer with the page number, 35 rows a page):
//
//   bench_preview --benchmark_repetitions=5     medians of:
//     BM_FirstPageShown/100000      Execute Report until the first page is painted, while
//                                   the rest of the 100,000 rows are still laid out
//     BM_PageToPage5000             typing 5000 into the page box of a finished preview
//                                   until that page is painted (its record not in memory)
//   bench_preview --memory          resident memory of the preview after its first page
//                                   and after paging through 10,000 pages, in a fresh
//                                   process each time (run it several times for medians)
#include "engine/kidereportrun.h"
#include "preview/kidepagestore.h"
#include "preview/kidepreviewform.h"
#include "preview/kidepreviewview.h"
#include "preview/kiderunsource.h"

#include "kvcore/components/kvcomponents.h"
#include "report_rows.h"
#include "kvcore/kvdata.h"
#include "kvcore/kvdataview.h"
#include "kvcore/kverror.h"
#include "kvcore/kvproj.h"
#include "kvcore/kvstream.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QSpinBox>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <benchmark/benchmark.h>
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>

namespace {

const QString Folder = QDir::tempPath() + QStringLiteral("/kivo-bench-preview");


// What Execute Report takes from the designer for the list over rows customers.
TKideRunSource Source(int rows) {
  auto connection = std::make_shared<TKivoDataConnection>();
  connection->SetName(QStringLiteral("Bench"));
  connection->SetDriver(TKivoDataDriver::ddSQLite);
  connection->SetDatabaseName(Database(Folder, rows));
  connection->SetTableName(QStringLiteral("customers"));
  TKivoProjectManager pm;
  pm.SetNameQuiet(QStringLiteral("Bench"));
  TKivoReport *report = pm.NewReport();
  report->SetNameQuiet(QStringLiteral("List"));
  TKivoPage *page = report->NewPage();
  TKivoDataSystem data(QString{});
  TKivoBaseDataView *view = data.CreateDataView(*connection, pm);
  auto *header = static_cast<TKivoBand *>(Place(page, "TKivoBand", "Header", 0.5, 0.5, 7.5, 0.5));
  header->SetBandType(TKivoBandType::btPageHeader);
  static_cast<TKivoText *>(Place(header, "TKivoText", "Title", 0.1, 0.1, 4, 0.3))->SetText(QStringLiteral("Customers"));
  auto *band = static_cast<TKivoDataBand *>(Place(page, "TKivoDataBand", "Rows", 0.5, 1.2, 7.5, 0.25));
  band->SetDataView(view);
  const struct {
    const char *Name, *Field, *Format;
    double Left, Width;
  } fields[] = {{"Name", "name", "", 0.1, 2.4}, {"City", "city", "", 2.6, 1.8}, {"Amount", "amount", "#,##0.00", 4.5, 1.2},
                {"Since", "since", "dd.MM.yyyy", 5.9, 1.4}};
  for (const auto &f : fields) {
    auto *text = static_cast<TKivoDataText *>(Place(band, "TKivoDataText", f.Name, f.Left, 0.025, f.Width, 0.2));
    text->SetDataField(QLatin1String(f.Field));
    text->SetDisplayFormat(QLatin1String(f.Format));
  }
  auto *footer = static_cast<TKivoBand *>(Place(page, "TKivoBand", "Footer", 0.5, 9.5, 7.5, 0.4));
  footer->SetBandType(TKivoBandType::btPageFooter);
  static_cast<TKivoSystemText *>(Place(footer, "TKivoSystemText", "Number", 5, 0.1, 2.4, 0.25))->SetSystemValue(TKivoSystemValue::svPageNumber);
  TMemoryStream out;
  pm.SaveToStream(out);
  TKideRunSource source;
  source.Project = out.ToByteArray();
  source.Connections.push_back(std::move(connection));
  source.ReportName = QStringLiteral("List");
  return source;
}

bool Painted(TKidePreviewView *view, int page) {
  const std::vector<int> &painted = view->PaintedPages();
  return std::find(painted.begin(), painted.end(), page) != painted.end();
}
void WaitUntil(const std::function<bool()> &done) {
  while (!done())
    QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 5);
}

// The designer's window stands for the owner of the preview.
struct TOwner {
  TOwner() {
    Window.resize(900, 700);
    Window.show();
    QCoreApplication::processEvents();
  }
  QWidget Window;
};

void BM_FirstPageShown(benchmark::State &state) {
  const TKideRunSource source = Source(static_cast<int>(state.range(0)));
  TOwner owner;
  int laidOut = 0;
  for (auto _ : state) {
    QElapsedTimer clock;
    clock.start();
    auto *preview = new TKidePreviewForm(&owner.Window);
    preview->Run(source);
    preview->ShowAsPreferred();
    WaitUntil([&] { return Painted(preview->View(), 0); });
    state.SetIterationTime(clock.nsecsElapsed() / 1e9);
    laidOut = preview->Store()->Count();
    if (!preview->Running())
      state.SkipWithError("the run ended before the first page was shown");
    delete preview; // stops the run
  }
  state.counters["pages_when_shown"] = laidOut;
}
BENCHMARK(BM_FirstPageShown)->Arg(100000)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(5);

// A preview of the whole list, its run done.
struct TFinishedPreview {
  explicit TFinishedPreview(int rows) : Preview(new TKidePreviewForm(&Owner.Window)) {
    Preview->Run(Source(rows));
    Preview->ShowAsPreferred();
    WaitUntil([&] { return !Preview->Running(); });
    WaitUntil([&] { return Painted(Preview->View(), 0); });
  }
  ~TFinishedPreview() { delete Preview; }
  TOwner Owner;
  TKidePreviewForm *Preview;
};

void BM_PageToPage5000(benchmark::State &state) {
  TFinishedPreview f(200000);
  TKidePreviewView *view = f.Preview->View();
  if (f.Preview->Store()->Count() < 5000) {
    state.SkipWithError("the list has fewer than 5000 pages");
    return;
  }
  for (auto _ : state) {
    // Back on the first page, with the pages read last none near page 5000.
    state.PauseTiming();
    for (int i = static_cast<int>(TKidePageStore::CachedPages) + 1; i >= 0; --i) {
      view->GoToPage(i);
      WaitUntil([&] { return Painted(view, i); });
    }
    state.ResumeTiming();
    f.Preview->PageSB->setValue(5000);
    WaitUntil([&] { return Painted(view, 4999); });
  }
  state.counters["pages"] = f.Preview->Store()->Count();
}
BENCHMARK(BM_PageToPage5000)->Unit(benchmark::kMillisecond)->Iterations(20);

// Resident memory after the first page and after paging through 10,000 pages.
int Memory() {
  TFinishedPreview f(400000);
  TKidePreviewView *view = f.Preview->View();
  const int pages = f.Preview->Store()->Count();
  if (pages < 10000) {
    std::fprintf(stderr, "the list has %d pages, fewer than 10000\n", pages);
    return 1;
  }
  QCoreApplication::processEvents();
  const long first = StatusKiB("VmRSS:");
  QElapsedTimer clock;
  clock.start();
  for (int i = 1; i < 10000; ++i) {
    view->GoToPage(i);
    WaitUntil([&] { return Painted(view, i); });
  }
  const double seconds = clock.nsecsElapsed() / 1e9;
  QCoreApplication::processEvents();
  const long after = StatusKiB("VmRSS:");
  std::printf("%d pages in the preview; resident after the first page %.1f MB, after paging through 10000 pages %.1f MB "
              "(%+.1f MB, %.2f ms a page)\n",
              pages, first / 1024.0, after / 1024.0, (after - first) / 1024.0, seconds * 1000 / 9999);
  return 0;
}

} // namespace

int main(int argc, char **argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
    qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  if (argc > 1 && std::strcmp(argv[1], "--memory") == 0)
    return Memory();
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
