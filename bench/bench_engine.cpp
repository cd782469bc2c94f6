// The report engine, from SQLite (or PostgreSQL) rows to a PDF on disk: a list of four
// bound texts a row (a name, a city, an amount with its format, a date with its format)
// with a page header and a page footer, as a peer engine was measured with.
//
//   bench_engine                        10,000 and 100,000 rows to PDF (Google Benchmark;
//                                       --benchmark_repetitions=5 for medians)
//   bench_engine --peak-memory          peak resident memory of a whole run, each size in a
//                                       fresh process: 10,000 to 1,000,000 rows
//   run-with-postgres.sh bench_engine --postgres
//                                       1,000,000 rows from PostgreSQL: time and peak memory
//
// The footer prints the page number; the "Page N of M" variant (a counting pass first) is
// measured as BM_RunToPdfPageNofM.
#include "engine/kidepdfwriter.h"
#include "engine/kidereportrun.h"

#include "core/kideinterface.h"
#include "kvcore/components/kvcomponents.h"
#include "report_rows.h"
#include "kvcore/kvdata.h"
#include "kvcore/kvdataview.h"
#include "kvcore/kverror.h"
#include "kvcore/kvproj.h"
#include "kvcore/kvstream.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>

namespace {

const QString Folder = QDir::tempPath() + QStringLiteral("/kivo-bench-engine");


// The list: page header, one band of four data texts a row, page footer.
QByteArray Report(const TKivoDataConnection &connection, bool pageNofM) {
  TKivoProjectManager pm;
  pm.SetNameQuiet(QStringLiteral("Bench"));
  TKivoReport *report = pm.NewReport();
  report->SetNameQuiet(QStringLiteral("List"));
  TKivoPage *page = report->NewPage();
  TKivoDataSystem data(QString{});
  TKivoBaseDataView *view = data.CreateDataView(connection, pm);
  auto *header = static_cast<TKivoBand *>(Place(page, "TKivoBand", "Header", 0.5, 0.5, 7.5, 0.5));
  header->SetBandType(TKivoBandType::btPageHeader);
  static_cast<TKivoText *>(Place(header, "TKivoText", "Title", 0.1, 0.1, 4, 0.3))->SetText(QStringLiteral("Customers"));
  static_cast<TKivoSystemText *>(Place(header, "TKivoSystemText", "Today", 5, 0.1, 2.4, 0.3))->SetSystemValue(TKivoSystemValue::svDate);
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
  auto *footer = static_cast<TKivoBand *>(Place(page, "TKivoBand", "Footer", 0.5, 9, 7.5, 0.4));
  footer->SetBandType(TKivoBandType::btPageFooter);
  static_cast<TKivoSystemText *>(Place(footer, "TKivoSystemText", "Number", 5, 0.1, 2.4, 0.25))
      ->SetSystemValue(pageNofM ? TKivoSystemValue::svPageNofM : TKivoSystemValue::svPageNumber);
  TMemoryStream out;
  pm.SaveToStream(out);
  return out.ToByteArray();
}

TKivoDataConnection SQLite(int rows) {
  TKivoDataConnection c;
  c.SetName(QStringLiteral("Bench"));
  c.SetDriver(TKivoDataDriver::ddSQLite);
  c.SetDatabaseName(Database(Folder, rows));
  c.SetTableName(QStringLiteral("customers"));
  return c;
}

// One run into a PDF file; the number of pages.
int RunToPdf(const QByteArray &project, const TKivoDataConnection &connection) {
  TKideReportRun run(project, {&connection});
  QFile file(Folder + QStringLiteral("/out.pdf"));
  if (!file.open(QIODevice::WriteOnly))
    KivoError(file.errorString());
  TKidePdfWriter pdf(&file);
  run.Run(pdf);
  return run.PageCount();
}

void RunBenchmark(benchmark::State &state, bool pageNofM) {
  const int rows = static_cast<int>(state.range(0));
  const TKivoDataConnection connection = SQLite(rows);
  const QByteArray project = Report(connection, pageNofM);
  int pages = 0;
  for (auto _ : state)
    pages = RunToPdf(project, connection);
  state.counters["pages"] = pages;
  // The time a row takes, printed with its unit ("45u" is 45 microseconds).
  state.counters["per_row"] =
      benchmark::Counter(static_cast<double>(rows), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BM_RunToPdf(benchmark::State &state) { RunBenchmark(state, false); }
void BM_RunToPdfPageNofM(benchmark::State &state) { RunBenchmark(state, true); }

BENCHMARK(BM_RunToPdf)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_RunToPdfPageNofM)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(1);

// One run in this process, which is fresh: its time and how high the resident size rose.
int MeasureOnce(const TKivoDataConnection &connection, const char *what) {
  const QByteArray project = Report(connection, false);
  const long before = StatusKiB("VmHWM:");
  QElapsedTimer clock;
  clock.start();
  const int pages = RunToPdf(project, connection);
  const double seconds = clock.nsecsElapsed() / 1e9;
  const long peak = StatusKiB("VmHWM:");
  std::printf("%-28s %7d pages in %7.2f s; peak resident %6.1f MB (%+.1f MB for the run)\n", what, pages, seconds, peak / 1024.0,
              (peak - before) / 1024.0);
  std::fflush(stdout);
  return 0;
}

int PeakMemory(const char *self) {
  for (int rows : {10000, 100000, 300000, 1000000}) {
    Database(Folder, rows);
    const std::string cmd = std::string(self) + " --measure " + std::to_string(rows);
    if (std::system(cmd.c_str()) != 0)
      return 1;
  }
  return 0;
}

// 1,000,000 rows from the PostgreSQL server run-with-postgres.sh started.
int Postgres() {
  const QString port = qEnvironmentVariable("KIVO_PG_PORT");
  if (port.isEmpty()) {
    std::fprintf(stderr, "bench_engine --postgres runs under tests/pg/run-with-postgres.sh\n");
    return 1;
  }
  {
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), QStringLiteral("bench-admin"));
    db.setHostName(qEnvironmentVariable("KIVO_PG_SOCKET"));
    db.setPort(port.toInt());
    db.setUserName(qEnvironmentVariable("KIVO_PG_ADMIN"));
    db.setDatabaseName(qEnvironmentVariable("KIVO_PG_DATABASE"));
    if (!db.open())
      KivoError(db.lastError().text());
    QSqlQuery q(db);
    q.exec(QStringLiteral("CREATE TABLE customers (id integer PRIMARY KEY, name varchar(40), city varchar(40), amount numeric(10, 2), since date)"));
    if (!q.exec(QStringLiteral("INSERT INTO customers SELECT i, 'Customer ' || i, (ARRAY['Oslo','Turku','Gdansk','Porto','Lyon'])[i % 5 + 1], "
                               "(i::bigint * 7919 % 100000) / 100.0, date '2018-01-01' + (i % 2000) FROM generate_series(1, 1000000) i")))
      KivoError(q.lastError().text());
    db.close();
  }
  QSqlDatabase::removeDatabase(QStringLiteral("bench-admin"));
  TKivoDataConnection c;
  c.SetName(QStringLiteral("Bench"));
  c.SetDriver(TKivoDataDriver::ddPostgreSQL);
  c.SetHostName(qEnvironmentVariable("KIVO_PG_HOST"));
  c.SetPort(port.toInt());
  c.SetUserName(qEnvironmentVariable("KIVO_PG_USER"));
  c.SetDatabaseName(qEnvironmentVariable("KIVO_PG_DATABASE"));
  c.SetTableName(QStringLiteral("customers"));
  return MeasureOnce(c, "1000000 rows, PostgreSQL");
}

} // namespace

int main(int argc, char **argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  InstallKideInterface();
  try {
    if (argc == 3 && std::strcmp(argv[1], "--measure") == 0) {
      const int rows = std::atoi(argv[2]);
      return MeasureOnce(SQLite(rows), (std::to_string(rows) + " rows, SQLite").c_str());
    }
    if (argc == 2 && std::strcmp(argv[1], "--peak-memory") == 0)
      return PeakMemory(argv[0]);
    if (argc == 2 && std::strcmp(argv[1], "--postgres") == 0)
      return Postgres();
  } catch (const EKivoError &e) {
    std::fprintf(stderr, "bench_engine: %s\n", e.what());
    return 1;
  }
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
