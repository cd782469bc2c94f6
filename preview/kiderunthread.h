#pragma once
// A report run in a worker thread of its own, for the preview and its exports: the
// designer goes on while the run reads its rows, and what the run makes reaches the GUI
// thread through queued signals.
//
//   auto thread = std::make_unique<TKideRunThread>(source, options,
//       [](TKideReportRun &run, TKideRunThread &t) { TKideForwardPages pages(t); run.Run(pages); });
//   connect(thread.get(), &TKideRunThread::pageDone, ...);   // in the GUI thread, in order
//   connect(thread.get(), &TKideRunThread::finished, ...);
//   thread->Start();
//   ...
//   thread.reset();   // cancels the run and waits for its thread to end
//
// The run owns its copy of the project and its database connections (TKideReportRun);
// nothing mutable is shared with the GUI. Pages leave as immutable records. At most
// PagesInFlight pages wait for the GUI at a time: a run faster than the window that takes
// its pages waits for it, so the pages in between never pile up in memory. Once the
// object is gone, nothing it sent arrives any more.

#include "engine/kidepagesink.h"
#include "engine/kidereportrun.h"

#include <QObject>
#include <QSemaphore>
#include <QStringList>
#include <QThread>
#include <functional>
#include <memory>

class TKidePage;
struct TKideRunSource;

// How a run ended.
struct TKideRunOutcome {
  enum class TState { Done, Cancelled, Failed } State = TState::Done;
  QString Message;      // for a failure
  QStringList Warnings; // the run's remarks
  int Pages = 0;
  qint64 Rows = 0;
};

class TKideRunThread : public QObject {
  Q_OBJECT
public:
  // The work of the thread, given the run: it calls run.Run with the sink it wants. What
  // it raises fails the run with that message.
  using TJob = std::function<void(TKideReportRun &run, TKideRunThread &thread)>;
  static constexpr int PagesInFlight = 64;

  TKideRunThread(const TKideRunSource &source, TKideRunOptions options, TJob job, QObject *parent = nullptr);
  // Stops the run and waits for its thread.
  ~TKideRunThread() override;

  void Start();
  // Asks the run to stop at its next row; finished follows with Cancelled.
  void Cancel();
  // Whether the thread was started and has not yet told it finished.
  bool Running() const { return FRunning; }
  // Cancels the run and waits for its thread to end; nothing arrives after it.
  void Stop();

  // For the job, in the worker: hands a finished page to the GUI thread, waiting while
  // PagesInFlight pages are still on their way.
  void SendPage(std::shared_ptr<const TKidePage> page);
  // For the receiver of pageDone: one page was taken.
  void PageTaken() { FSlots.release(); }

signals:
  void pageDone(std::shared_ptr<const TKidePage> page);
  void progress(const TKideRunProgress &progress);
  void finished(const TKideRunOutcome &outcome);

  // Sent from the worker to this object, which lives in the GUI thread and passes them on:
  // queued events addressed to it are dropped when it goes.
  void workerPage(std::shared_ptr<const TKidePage> page);
  void workerProgress(const TKideRunProgress &progress);
  void workerFinished(const TKideRunOutcome &outcome);

private:
  void Work();

  std::unique_ptr<TKideReportRun> FRun;
  TJob FJob;
  std::unique_ptr<QThread> FThread;
  QSemaphore FSlots{PagesInFlight};
  bool FRunning = false;
};

// The sink of a preview's run: every page goes to the GUI thread.
class TKideForwardPages : public IKidePageSink {
public:
  explicit TKideForwardPages(TKideRunThread &thread) : FThread(thread) {}
  void AddPage(std::shared_ptr<const TKidePage> page) override { FThread.SendPage(std::move(page)); }

private:
  TKideRunThread &FThread;
};

Q_DECLARE_METATYPE(std::shared_ptr<const TKidePage>)
Q_DECLARE_METATYPE(TKideRunProgress)
Q_DECLARE_METATYPE(TKideRunOutcome)
