/*
 * Renders each wanted page to an image as it arrives and saves it under a name made from its
 * number.
 */
#include "engine/kidepngwriter.h"

#include "engine/kidepagerecord.h"

#include "kvcore/kverror.h"
#include "kvcore/kvtrans.h"

#include <QImage>
#include <QSaveFile>

TKidePngWriter::TKidePngWriter(QString pattern, QSet<int> pages, double dotsPerInch)
    : FPattern(std::move(pattern)), FPages(std::move(pages)), FDotsPerInch(dotsPerInch) {}

void TKidePngWriter::AddPage(std::shared_ptr<const TKidePage> page) {
  if (!FPages.isEmpty() && !FPages.contains(page->Number()))
    return;
  const QString name = FPattern.contains(QLatin1String("%1")) ? FPattern.arg(page->Number()) : FPattern;
  // No page count is passed, so texts showing it use the one the page was made with.
  const QImage image = KideRenderPage(*page, FDotsPerInch);
  QSaveFile file(name);
  // QSaveFile replaces the target only at commit, so a failed save leaves an earlier image as it
  // was.
  if (!file.open(QIODevice::WriteOnly) || !image.save(&file, "PNG") || !file.commit())
    KivoError(Trans(QStringLiteral("The image \"%1\" cannot be written: %2")).arg(name, file.errorString()));
  FFiles << name;
}
