/*
 * Streams pages into one PDF document on a device. The writer and its painter are set up at the
 * first page, because the paper size has to be known by then; each later page sets its own paper
 * and starts with newPage. EndReport ends the painter, which completes the document; a run that
 * stops early leaves that to the destructor, so the device has to outlive this object.
 */
#include "engine/kidepdfwriter.h"

#include "engine/kidepagerecord.h"

#include "kvcore/kverror.h"
#include "kvcore/kvtrans.h"

#include <QPageLayout>
#include <QPdfWriter>

namespace {
QPageSize PaperOf(const TKidePage &page) { return QPageSize(QSizeF(page.Width(), page.Height()), QPageSize::Inch); }
} // namespace

TKidePdfWriter::TKidePdfWriter(QIODevice *device) : FDevice(device) {}

TKidePdfWriter::~TKidePdfWriter() {
  if (FPainter.isActive())
    FPainter.end();
}

void TKidePdfWriter::BeginReport(const TKideRunInfo &info) { FTitle = info.ReportName; }

void TKidePdfWriter::AddPage(std::shared_ptr<const TKidePage> page) {
  if (!FWriter) {
    FWriter = std::make_unique<QPdfWriter>(FDevice);
    FWriter->setResolution(Resolution);
    FWriter->setTitle(FTitle);
    FWriter->setCreator(QStringLiteral("Kivo"));
    // Without margins the painter's origin is the corner of the paper, where the page's inches
    // start.
    FWriter->setPageLayout(QPageLayout(PaperOf(*page), QPageLayout::Portrait, QMarginsF(0, 0, 0, 0)));
    if (!FPainter.begin(FWriter.get()))
      KivoError(Trans(QStringLiteral("The PDF cannot be written")));
  } else {
    // Pages of a report may have papers of their own.
    if (FWriter->pageLayout().pageSize() != PaperOf(*page))
      FWriter->setPageLayout(QPageLayout(PaperOf(*page), QPageLayout::Portrait, QMarginsF(0, 0, 0, 0)));
    // QPdfWriter applies a new layout from the next page on, hence the change of paper before this
    // call.
    if (!FWriter->newPage())
      KivoError(Trans(QStringLiteral("The PDF cannot be written")));
  }
  page->Paint(FPainter, TKideReplayMap::AtResolution(Resolution));
  ++FPages;
}

void TKidePdfWriter::EndReport(int) {
  if (FPainter.isActive())
    FPainter.end();
}
