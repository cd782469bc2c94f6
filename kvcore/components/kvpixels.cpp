/*
 * Checks once that a painter's state allows direct writes and takes its offset, clip and buffer
 * into a TKivoPixels, which Blend then uses without asking the painter again, so later painter
 * changes go unnoticed.
 */
#include "kvcore/components/kvpixels.h"

#include "kvcore/components/kvpicture.h"

#include <QPaintEngine>
#include <QPainter>
#include <QRegion>
#include <algorithm>

bool KivoPixelsOf(const QPainter &painter, TKivoPixels &pixels) {
  QPaintDevice *device = painter.device();
  if (!device || device->devType() != QInternal::Image)
    return false;
  auto *image = static_cast<QImage *>(device);
  if (image->devicePixelRatio() != 1 ||
      (image->format() != QImage::Format_RGB32 && image->format() != QImage::Format_ARGB32_Premultiplied))
    return false;
  const QPaintEngine *engine = painter.paintEngine();
  if (!engine || engine->type() != QPaintEngine::Raster || painter.opacity() != 1.0 ||
      painter.compositionMode() != QPainter::CompositionMode_SourceOver || !KivoPixelExact(painter))
    return false;
  const QTransform &t = painter.worldTransform();
  pixels.Offset = QPoint(static_cast<int>(t.dx()), static_cast<int>(t.dy()));
  pixels.Clip = image->rect();
  if (painter.hasClipping()) {
    const QRegion clip = painter.clipRegion();
    // Returns with Offset and Clip already set, so pixels is meaningful only after true.
    if (clip.rectCount() > 1)
      return false; // a region: the painter knows its shape better
    // clipRegion is in painter coordinates: with Offset (10, 5), a clip starting at (0, 0) starts
    // at image pixel (10, 5).
    pixels.Clip &= clip.boundingRect().translated(pixels.Offset);
  }
  // The painter draws into this buffer too, so it is not shared and this does not copy.
  pixels.Bits = image->bits();
  pixels.Stride = image->bytesPerLine();
  return true;
}

void TKivoPixels::Blend(const QRect &r, QRgb premultiplied) const {
  // Clip lies within the image, so the loops need no bounds checks.
  const QRect area = r.translated(Offset) & Clip;
  if (area.isEmpty() || qAlpha(premultiplied) == 0)
    return;
  for (int y = area.top(); y <= area.bottom(); ++y) {
    // Stride counts bytes, so the row is found before the cast to QRgb.
    auto *line = reinterpret_cast<QRgb *>(Bits + y * Stride);
    if (qAlpha(premultiplied) == 255) {
      // right() is inclusive, hence + 1: left 3, width 4 fills 3 to 6.
      std::fill(line + area.left(), line + area.right() + 1, premultiplied);
      continue;
    }
    for (int x = area.left(); x <= area.right(); ++x)
      line[x] = Over(line[x], premultiplied);
  }
}
