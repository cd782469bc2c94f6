// kivo-run: runs one report of a project into a PDF, PNG images or the CSV rows of a data
// band, for scripts. Needs no
// display. Exit status 0 when the output was written, 2 when the input was refused (the
// reason on standard error), 1 when the run failed; after a failure, a cancel or a signal
// no output file is left behind, not even in part.

#include "runoptions.h"

#include "engine/kidecsvwriter.h"
#include "engine/kidepagerecord.h"
#include "engine/kidepdfwriter.h"
#include "engine/kidepngwriter.h"
#include "engine/kidereportrun.h"
#include "engine/kiderunproject.h"

#include "kvcore/kvproj.h"
#include "kvcore/kvdata.h"
#include "kvcore/kverror.h"
#include "kvcore/kvtrans.h"

#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QSaveFile>
#include <atomic>
#include <csignal>
#include <cstdio>
#include <unistd.h>

namespace {

enum TExit { ExitDone = 0, ExitFailed = 1, ExitRefused = 2 };

std::atomic<TKideReportRun *> GRun{nullptr};
volatile std::sig_atomic_t GSignalled = 0;

// A signal stops the run at its next row; the unfinished file is then thrown away.
extern "C" void OnSignal(int) {
  GSignalled = 1;
  if (TKideReportRun *run = GRun.load())
    run->Cancel();
}

void Say(const QString &text) { std::fprintf(stderr, "kivo-run: %s\n", qPrintable(text)); }

// A line that rewrites itself on a terminal, at most ten times a second.
class TProgressLine {
public:
  explicit TProgressLine(bool on) : FOn(on) { FClock.start(); }
  void Show(const TKideRunProgress &p) {
    FLast = p;
    FPending = true;
    if (FOn && (!FShown || FClock.elapsed() >= 100))
      Write();
  }
  // The last state stays on the line, however short the run was.
  void End() {
    if (FOn && FPending)
      Write();
    if (FShown)
      std::fprintf(stderr, "\n");
    FShown = false;
  }

private:
  void Write() {
    FClock.restart();
    FShown = true;
    FPending = false;
    const QString text = FLast.Counting ? Trans(QStringLiteral("counting pages: %1 pages, %2 rows")).arg(FLast.Pages).arg(FLast.Rows)
                                        : Trans(QStringLiteral("%1 pages, %2 rows")).arg(FLast.Pages).arg(FLast.Rows);
    std::fprintf(stderr, "\r%s\033[K", qPrintable(text));
    std::fflush(stderr);
  }
  bool FOn;
  bool FShown = false;
  bool FPending = false;
  TKideRunProgress FLast;
  QElapsedTimer FClock;
};

int Run(const TRunOptions &o) {
  QFile in(o.Project);
  if (!in.open(QIODevice::ReadOnly)) {
    Say(Trans(QStringLiteral("cannot read the project \"%1\": %2")).arg(o.Project, in.errorString()));
    return ExitRefused;
  }
  const QByteArray bytes = in.readAll();
  QString reportName;
  try {
    // Refused before anything is written: a file that is no project, a report it lacks,
    // a band the report lacks.
    std::shared_ptr<const TKideRunProject> check = TKideRunProject::Load(bytes);
    const TKivoReport *report = check->FindReport(o.Report);
    if (!report) {
      Say(o.Report.isEmpty() ? Trans(QStringLiteral("the project \"%1\" has no report")).arg(o.Project)
                             : Trans(QStringLiteral("the project \"%1\" has no report \"%2\"")).arg(o.Project, o.Report));
      return ExitRefused;
    }
    reportName = report->Name();
    const QStringList bands = TKideCsvWriter::DataBands(*report);
    if (o.Csv() && !bands.contains(o.CsvBand)) {
      Say(Trans(QStringLiteral("the report \"%1\" has no data band \"%2\" (its data bands: %3)"))
              .arg(reportName, o.CsvBand, bands.isEmpty() ? Trans(QStringLiteral("none")) : bands.join(QStringLiteral(", "))));
      return ExitRefused;
    }
  } catch (const EKivoError &e) {
    Say(Trans(QStringLiteral("the project \"%1\" cannot be read: %2")).arg(o.Project, e.Message()));
    return ExitRefused;
  }

  TKivoDataSystem data;
  try {
    data.UpdateConnections();
  } catch (const EKivoError &e) {
    Say(e.Message()); // the sample connections are still there
  }
  TKideRunOptions runOptions;
  runOptions.ReportName = o.Report;
  TKideReportRun run(bytes, data, runOptions);
  const bool terminal = isatty(fileno(stderr)) != 0;
  TProgressLine progress(o.Progress == TRunOptions::TProgress::Always ||
                         (o.Progress == TRunOptions::TProgress::Terminal && terminal));
  run.SetProgressHandler([&](const TKideRunProgress &p) { progress.Show(p); });
  GRun.store(&run);
  if (GSignalled)
    run.Cancel();
  try {
    if (o.Csv()) {
      // Into the file given, whole or not at all; else onto standard output as it comes.
      QSaveFile file(o.Output);
      QFile out;
      const bool toFile = !o.Output.isEmpty();
      const bool opened = toFile ? file.open(QIODevice::WriteOnly) : out.open(stdout, QIODevice::WriteOnly);
      if (!opened) {
        Say(Trans(QStringLiteral("cannot write \"%1\": %2")).arg(o.Output, toFile ? file.errorString() : out.errorString()));
        GRun.store(nullptr);
        return ExitFailed;
      }
      TKideCsvWriter csv(toFile ? static_cast<QIODevice *>(&file) : &out, o.CsvBand);
      csv.Attach(run);
      run.Run(csv);
      progress.End();
      if (toFile ? !file.commit() : !out.flush()) {
        Say(Trans(QStringLiteral("cannot write \"%1\": %2")).arg(o.Output, toFile ? file.errorString() : out.errorString()));
        GRun.store(nullptr);
        return ExitFailed;
      }
      if (toFile)
        std::printf("%s\n", qPrintable(Trans(QStringLiteral("%1: %2 rows")).arg(o.Output).arg(csv.Rows())));
    } else if (o.Png()) {
      TKidePngWriter png(o.PngPattern(reportName), o.Pages, o.DotsPerInch);
      run.Run(png);
      progress.End();
      if (png.Files().isEmpty()) {
        Say(Trans(QStringLiteral("the report has %1 pages, none of those asked for")).arg(run.PageCount()));
        GRun.store(nullptr);
        return ExitFailed;
      }
      for (const QString &f : png.Files())
        std::printf("%s\n", qPrintable(f));
    } else {
      QSaveFile file(o.Output);
      if (!file.open(QIODevice::WriteOnly)) {
        Say(Trans(QStringLiteral("cannot write \"%1\": %2")).arg(o.Output, file.errorString()));
        GRun.store(nullptr);
        return ExitFailed;
      }
      TKidePdfWriter pdf(&file);
      run.Run(pdf);
      progress.End();
      if (!file.commit()) {
        Say(Trans(QStringLiteral("cannot write \"%1\": %2")).arg(o.Output, file.errorString()));
        GRun.store(nullptr);
        return ExitFailed;
      }
      std::printf("%s\n", qPrintable(Trans(QStringLiteral("%1: %2 pages")).arg(o.Output).arg(run.PageCount())));
    }
  } catch (const EKivoError &e) {
    progress.End();
    GRun.store(nullptr);
    Say(e.Message());
    return ExitFailed;
  }
  GRun.store(nullptr);
  for (const QString &w : run.Warnings())
    Say(Trans(QStringLiteral("warning: %1")).arg(w));
  return ExitDone;
}

} // namespace

int main(int argc, char **argv) {
  // The run draws into files only: it needs no display, wherever it runs.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
    qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  for (int s : {SIGINT, SIGTERM, SIGHUP})
    std::signal(s, OnSignal);
  TRunOptions options;
  try {
    options = ParseRunOptions(app.arguments().mid(1));
  } catch (const EKivoError &e) {
    Say(e.Message());
    std::fprintf(stderr, "%s\n", qPrintable(RunUsage()));
    return ExitRefused;
  }
  if (options.Help) {
    std::printf("%s\n", qPrintable(RunUsage()));
    return ExitDone;
  }
  return Run(options);
}
