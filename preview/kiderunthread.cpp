/*
 * Runs a job on a worker thread and relays what it sends to the object's own thread. Start
 * launches Work, which calls the job; its pages go through SendPage, which takes a semaphore slot
 * that the receiver gives back with PageTaken. Work turns the job's end, normal or by exception,
 * into one outcome and sends it last.
 */
#include "preview/kiderunthread.h"

#include "preview/kiderunsource.h"

#include "engine/kidepagerecord.h"

#include "kvcore/kverror.h"

#include <QElapsedTimer>

namespace {
// Often enough for a status bar that moves, seldom enough to cost the run nothing.
constexpr qint64 ProgressEveryMs = 100;
// How long the worker waits for a page slot before it looks whether it was cancelled.
constexpr int SlotWaitMs = 50;
} // namespace

TKideRunThread::TKideRunThread(const TKideRunSource &source, TKideRunOptions options, TJob job, QObject *parent)
    : QObject(parent), FRun(source.MakeRun(std::move(options))), FJob(std::move(job)) {
  qRegisterMetaType<std::shared_ptr<const TKidePage>>();
  qRegisterMetaType<TKideRunProgress>();
  qRegisterMetaType<TKideRunOutcome>();
  connect(this, &TKideRunThread::workerPage, this, &TKideRunThread::pageDone, Qt::QueuedConnection);
  connect(this, &TKideRunThread::workerProgress, this, &TKideRunThread::progress, Qt::QueuedConnection);
  connect(
      this, &TKideRunThread::workerFinished, this,
      [this](const TKideRunOutcome &outcome) {
        // Changed here, in the object's thread, so the worker never writes the flag.
        FRunning = false;
        emit finished(outcome);
      },
      Qt::QueuedConnection);
}

// The worker uses FRun, FJob and FSlots through this object, so it has to end before they are
// destroyed.
TKideRunThread::~TKideRunThread() { Stop(); }

void TKideRunThread::Start() {
  if (FThread)
    return;
  FRunning = true;
  FThread.reset(QThread::create([this] { Work(); }));
  FThread->setObjectName(QStringLiteral("KivoReportRun"));
  FThread->start();
}

void TKideRunThread::Cancel() { FRun->Cancel(); }

void TKideRunThread::Stop() {
  if (!FThread)
    return;
  FRun->Cancel();
  // A worker waiting for a page slot sees the cancel within one wait.
  FThread->wait();
  FThread.reset();
  FRunning = false;
}

void TKideRunThread::SendPage(std::shared_ptr<const TKidePage> page) {
  // With 64 slots the 65th page waits here for a PageTaken; a receiver that leaves out that call
  // holds up the run until it is cancelled.
  while (!FSlots.tryAcquire(1, SlotWaitMs))
    if (FRun->Cancelled())
      throw EKideRunCancelled();
  emit workerPage(std::move(page));
}

void TKideRunThread::Work() {
  TKideRunOutcome outcome;
  QElapsedTimer clock;
  clock.start();
  FRun->SetProgressHandler([&](const TKideRunProgress &p) {
    // Reports at 40, 90 and 130 ms send just the last; the next goes out 100 ms after it at the
    // earliest.
    if (clock.elapsed() >= ProgressEveryMs) {
      clock.restart();
      emit workerProgress(p);
    }
  });
  try {
    FJob(*FRun, *this);
    outcome.State = FRun->Cancelled() ? TKideRunOutcome::TState::Cancelled : TKideRunOutcome::TState::Done;
  } catch (const EKideRunCancelled &) {
    outcome.State = TKideRunOutcome::TState::Cancelled;
  } catch (const EKivoError &e) {
    // An error raised once the run was cancelled counts as part of the cancelling, though its
    // message is kept.
    outcome.State = FRun->Cancelled() ? TKideRunOutcome::TState::Cancelled : TKideRunOutcome::TState::Failed;
    outcome.Message = e.Message();
  } catch (const std::exception &e) {
    outcome.State = TKideRunOutcome::TState::Failed;
    outcome.Message = QString::fromLocal8Bit(e.what());
  }
  outcome.Warnings = FRun->Warnings();
  outcome.Pages = FRun->PageCount();
  outcome.Rows = FRun->RowCount();
  emit workerFinished(outcome);
}
