/*
 * Sends chosen pages of a store to a printer or an engine sink in short slices driven by a
 * zero-interval timer. TKidePageJob::Step fetches pages by index, passes them to the target and
 * starts the timer again until the list is used up, then calls the target's Finish. An EKivoError
 * or a Cancel goes through End instead, which aborts the target. FEnded records that an end was
 * reached, so a later Cancel or the destructor leaves the target alone.
 */
#include "preview/kidepagejob.h"

#include "preview/kidepagestore.h"

#include "engine/kidepagerecord.h"
#include "engine/kidepagesink.h"

#include "kvcore/kverror.h"
#include "kvcore/kvtrans.h"

#include <QElapsedTimer>
#include <QPageLayout>
#include <QPainter>
#include <QPrinter>
#include <QSaveFile>

namespace {
// A slice of work between the window's events.
constexpr int SliceMs = 40;
} // namespace

// QPageSize gets the upright size and the orientation does the turning: 11 x 8.5 inches becomes
// 8.5 x 11 in landscape. A page wider than high counts as landscape even when the flag is false.
QPageLayout KidePaperLayout(double widthInches, double heightInches, bool landscape) {
  landscape = landscape || widthInches > heightInches;
  const double shortSide = std::min(widthInches, heightInches), longSide = std::max(widthInches, heightInches);
  const QSizeF upright = landscape ? QSizeF(shortSide, longSide) : QSizeF(widthInches, heightInches);
  return QPageLayout(QPageSize(upright, QPageSize::Inch), landscape ? QPageLayout::Landscape : QPageLayout::Portrait,
                     QMarginsF(0, 0, 0, 0));
}

// ---------------------------------------------------------------------------------------

TKidePrintTarget::TKidePrintTarget(std::unique_ptr<QPrinter> printer) : FPrinter(std::move(printer)) {}

TKidePrintTarget::~TKidePrintTarget() {
  if (FPainter && FPainter->isActive())
    FPainter->end();
}

void TKidePrintTarget::Page(const std::shared_ptr<const TKidePage> &page, int pageCount) {
  const bool landscape = page->Layout() && page->Layout()->Orientation() == TKivoOrientation::poLandscape;
  const QPageLayout paper = KidePaperLayout(page->Width(), page->Height(), landscape);
  FPrinter->setFullPage(true);
  // begin() opens the first page itself, so the layout has to be set before it, and newPage() is
  // called only from the second page on.
  if (!FPainter) {
    FPrinter->setPageLayout(paper);
    FPainter = std::make_unique<QPainter>();
    if (!FPainter->begin(FPrinter.get()))
      KivoError(Trans(QStringLiteral("The printer cannot be used")));
  } else {
    // The next page takes its own paper.
    if (!FPrinter->pageLayout().isEquivalentTo(paper))
      FPrinter->setPageLayout(paper);
    if (!FPrinter->newPage())
      KivoError(Trans(QStringLiteral("The printer took no further page")));
  }
  page->Paint(*FPainter, TKideReplayMap::AtResolution(FPrinter->resolution()), pageCount);
}

void TKidePrintTarget::Finish() {
  if (FPainter && FPainter->isActive() && !FPainter->end())
    KivoError(Trans(QStringLiteral("The printer did not finish the job")));
  if (FPrinter->printerState() == QPrinter::Error)
    KivoError(Trans(QStringLiteral("The printer did not finish the job")));
}

void TKidePrintTarget::Abort() {
  if (FPainter && FPainter->isActive()) {
    // abort() has to come before end(), which would otherwise complete the job.
    FPrinter->abort();
    FPainter->end();
  }
}

// ---------------------------------------------------------------------------------------

TKideSinkTarget::TKideSinkTarget(std::unique_ptr<QSaveFile> file, std::unique_ptr<IKidePageSink> sink)
    : FFile(std::move(file)), FSink(std::move(sink)) {}

// The sink goes before its file; a file never committed leaves nothing behind.
TKideSinkTarget::~TKideSinkTarget() { FSink.reset(); }

void TKideSinkTarget::Page(const std::shared_ptr<const TKidePage> &page, int) { FSink->AddPage(page); }

void TKideSinkTarget::Finish() {
  // The sink ends its output before commit(), which closes the file to further writing.
  FSink->EndReport(0);
  if (FFile && !FFile->commit())
    KivoError(Trans(QStringLiteral("The file \"%1\" cannot be written: %2")).arg(FFile->fileName(), FFile->errorString()));
}

// ---------------------------------------------------------------------------------------

TKidePageJob::TKidePageJob(TKidePageStore &store, std::vector<int> pages, std::unique_ptr<TKidePageTarget> target, QObject *parent)
    : QObject(parent), FStore(store), FPages(std::move(pages)), FTarget(std::move(target)) {
  FTimer.setSingleShot(true);
  FTimer.setInterval(0);
  connect(&FTimer, &QTimer::timeout, this, &TKidePageJob::Step);
}

TKidePageJob::~TKidePageJob() {
  // A job deleted before its end aborts the target but emits no finished signal.
  if (!FEnded && FTarget)
    FTarget->Abort();
}

void TKidePageJob::Start() { FTimer.start(); }

void TKidePageJob::Cancel() {
  if (FEnded)
    return;
  FTimer.stop();
  End(false, QString());
}

void TKidePageJob::Step() {
  if (FEnded)
    return;
  QElapsedTimer clock;
  clock.start();
  try {
    // The clock has just started, so even slow pages advance by one per slice. With pages of 30 ms
    // two go out: 30 is still under 40, 60 is not. An empty list goes straight on to Finish and
    // ends as completed.
    while (FNext < Total() && clock.elapsed() < SliceMs) {
      // The page count is known by now; pages that print it get it.
      FTarget->Page(FStore.Page(FPages[static_cast<size_t>(FNext)]), FStore.PageCount());
      ++FNext;
    }
    emit progress(FNext, Total());
    if (FNext < Total()) {
      FTimer.start();
      return;
    }
    FTarget->Finish();
  } catch (const EKivoError &e) {
    End(false, e.Message());
    return;
  }
  // Set before the signal, so that a Cancel from a connected slot does nothing.
  FEnded = true;
  emit finished(true, QString());
}

void TKidePageJob::End(bool completed, const QString &message) {
  FEnded = true;
  FTarget->Abort();
  emit finished(completed, message);
}
