/*
 * Holds one decoded image, either as an SVG renderer or as a raster, and draws it at a requested
 * size. FromResource reads the bytes and the constructor decodes them, so a file that cannot be
 * opened or decoded is reported before any drawing. Each source has its own serial, which the icon
 * engine builds into its cache keys.
 */
#include "shell/kideimagesource.h"

#include "kvcore/kverror.h"
#include "kvcore/kvregularfile.h"
#include "kvcore/kvtrans.h"

#include <QFile>
#include <QPainter>
#include <QPixmapCache>
#include <QSvgRenderer>

namespace {

// Counts up from 1 without reusing a number, so a new source cannot pick up pixmaps cached for an
// earlier one.
quint64 NextSerial() {
  static quint64 serial = 0;
  return ++serial;
}

[[noreturn]] void Unreadable(const QString &what) {
  KivoError(KivoFormat(Trans(QStringLiteral("Image resource \"%s\" cannot be read.")), {what}));
}

// The largest rectangle of the given proportions centred in a box of size.
QRectF Fitted(QSizeF natural, const QSize &size) {
  // An image without a natural size fills the whole box. Otherwise a 48 by 24 image in a 32 by 32
  // box becomes 32 by 16, placed at (0, 8).
  if (natural.isEmpty())
    return QRectF(QPointF(0, 0), QSizeF(size));
  natural.scale(QSizeF(size), Qt::KeepAspectRatio);
  return QRectF(QPointF((size.width() - natural.width()) / 2, (size.height() - natural.height()) / 2), natural);
}

} // namespace

std::shared_ptr<const TKideImageSource> TKideImageSource::FromResource(const QString &path) {
  QFile file(path);
  QString why;
  if (!KivoOpenRegularFile(file, why))
    Unreadable(path);
  const QByteArray data = file.readAll();
  // The file name alone selects the SVG decoder; for other names QImage detects the format from
  // the data.
  const bool svg = path.endsWith(QLatin1String(".svg"), Qt::CaseInsensitive) ||
                   path.endsWith(QLatin1String(".svgz"), Qt::CaseInsensitive);
  return std::make_shared<const TKideImageSource>(data, svg, path);
}

TKideImageSource::TKideImageSource(const QByteArray &data, bool svg, const QString &what) : FSerial(NextSerial()) {
  if (svg) {
    FRenderer = std::make_unique<QSvgRenderer>(data);
    if (!FRenderer->isValid())
      Unreadable(what);
    FRenderer->setAspectRatioMode(Qt::KeepAspectRatio);
  } else {
    FRaster = QImage::fromData(data);
    if (FRaster.isNull())
      Unreadable(what);
    FRaster = FRaster.convertToFormat(QImage::Format_ARGB32_Premultiplied);
  }
}

TKideImageSource::~TKideImageSource() {
  for (const QString &key : FCacheKeys)
    QPixmapCache::remove(key);
}

QImage TKideImageSource::Render(const QSize &size) const {
  // At least one pixel each way, since a painter cannot draw on an empty image.
  QImage image(size.expandedTo(QSize(1, 1)), QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setRenderHint(QPainter::SmoothPixmapTransform);
  if (FRenderer)
    FRenderer->render(&painter, Fitted(FRenderer->viewBoxF().size(), size));
  else
    painter.drawImage(Fitted(FRaster.size(), size), FRaster);
  return image;
}
