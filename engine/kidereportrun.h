#pragma once
// The report engine: one run of one report of a project, from its real data to finished
// pages.
//
//   TKideReportRun run(projectBytes, *KivoDataSystem, {.ReportName = "CustomerList"});
//   run.SetProgressHandler([](const TKideRunProgress &p) { ... p.Pages ... });
//   QSaveFile file(path);
//   file.open(QIODevice::WriteOnly);
//   TKidePdfWriter pdf(&file);
//   run.Run(pdf);        // raises the core's error with a message that names the report,
//   file.commit();       // the component and the field; EKideRunCancelled after Cancel()
//
// The run reads its own copy of the project from the bytes and opens its own database
// connections (one per data band), so it may go on in a thread of its own while the
// designer's project changes: Run, and the progress handler it calls, belong to the thread
// that calls Run; Cancel may be called from any thread. Waits for a slow database are
// reported to the main window's timeout dialog only when the run is in the GUI thread.
// Pages go to the sink as they are finished (kidepagesink.h) and never point into the
// designer's project.
//
// How a report page is laid out:
// - bands directly on the page flow between its margins, the bands of each region inside
//   the region; a region's Columns take its bands other than title and summary;
// - Title once at the start, Page Header and Page Footer on every page (the footer against
//   the bottom margin), a data band once per row of its data view (and per row of its
//   master band's rows whose MasterKey equals its DetailKey, at most MaxRows), Group
//   Header and Group Footer bands around it whenever the value of their GroupKey changes
//   (a group band without a key once around all the rows), Summary once at the end;
// - a band that does not fit goes to the next column or page, split between two items
//   unless KeepTogether; one taller than a whole page is cut with a warning;
// - components outside bands print on every page made from their report page;
// - a data text outside a data band prints the current row of its data view, or the
//   first row when no band reads it.
// "Page N of M" is right on every page: when the report shows the page count, the run
// first lays the pages out without drawing them to count them (CountPagesFirst), or else
// leaves those texts to be filled in when the page is painted with the count.

#include "kvcore/kverror.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class IKidePageSink;
class TKivoDataBand;
class TKivoDataConnection;
class TKivoDataRows;
class TKivoDataSystem;

struct TKideRunOptions {
  // Empty runs the project's active report.
  QString ReportName;
  bool CountPagesFirst = true;
  // The date and time the report prints; invalid takes the moment Run starts.
  QDateTime Now;
};

struct TKideRunProgress {
  int Pages = 0;            // pages finished
  std::int64_t Rows = 0;    // rows read
  bool Counting = false;    // the pass that only counts pages
};

// Raised by Run once Cancel was called.
class EKideRunCancelled : public EKivoError {
public:
  EKideRunCancelled();
};

class TKideReportRun {
public:
  // The data connections are copied: the run looks nothing up in the data system later.
  TKideReportRun(QByteArray projectBytes, const TKivoDataSystem &data, TKideRunOptions options = {});
  TKideReportRun(QByteArray projectBytes, const std::vector<const TKivoDataConnection *> &connections,
                 TKideRunOptions options = {});
  ~TKideReportRun();
  TKideReportRun(const TKideReportRun &) = delete;
  TKideReportRun &operator=(const TKideReportRun &) = delete;

  // Runs the report into sink. Once: a run object is not run twice.
  void Run(IKidePageSink &sink);
  // Asks the run to stop at the next row or page; safe from any thread.
  void Cancel() { FCancelled.store(true, std::memory_order_relaxed); }
  bool Cancelled() const { return FCancelled.load(std::memory_order_relaxed); }

  // Called at every finished page and every few hundred rows, in Run's thread.
  void SetProgressHandler(std::function<void(const TKideRunProgress &)> handler) { FProgress = std::move(handler); }
  // Called for every row a data band prints, as it is read, in Run's thread; not in the
  // pass that only counts pages. The band is the run's copy; rows tells the columns.
  using TRowHandler = std::function<void(const TKivoDataBand &band, const TKivoDataRows &rows, const std::vector<QVariant> &values)>;
  void SetRowHandler(TRowHandler handler) { FRowHandler = std::move(handler); }

  // The name of the report that ran, once Run found it.
  const QString &ReportName() const { return FReportName; }
  // What did not stop the run but deserves a word (values that did not fit their format,
  // bands cut at the page's end), each once.
  const QStringList &Warnings() const { return FWarnings; }
  int PageCount() const { return FPageCount; }
  std::int64_t RowCount() const { return FRows; }

private:
  friend class TKideRunState;
  QByteArray FBytes;
  std::vector<std::unique_ptr<TKivoDataConnection>> FConnections;
  TKideRunOptions FOptions;
  std::function<void(const TKideRunProgress &)> FProgress;
  TRowHandler FRowHandler;
  std::atomic<bool> FCancelled{false};
  bool FStarted = false;
  QString FReportName;
  QStringList FWarnings;
  int FPageCount = 0;
  std::int64_t FRows = 0;
};
