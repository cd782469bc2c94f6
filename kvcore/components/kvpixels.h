#pragma once
// Writing pixels straight into the image a painter paints on, for the designer's many
// small marks (the dotted outlines of frames that would not show, the bars of texts too
// small to read) that would each cost more in a paint engine's set-up than in pixels.
//
//   TKivoPixels px;
//   if (KivoPixelsOf(painter, px)) px.Blend(rect, colour); else painter.fillRect(rect, colour);
//
// Only where the pixels come out as the painter would give them: an image of 32-bit
// pixels at a pixel ratio of 1, a whole-pixel translation, plain source-over drawing at
// full opacity and a clip of one rectangle at most.

#include "kvcore/kvglobal.h"

#include <QImage>
#include <QPoint>
#include <QRect>
#include <QRgb>

class QPainter;

struct KVCORE_API TKivoPixels {
  uchar *Bits = nullptr;
  qsizetype Stride = 0; // bytes from one line to the next
  QPoint Offset;        // added to the painter's coordinates, gives the image's pixel
  QRect Clip;           // where drawing may land, in the image's pixels

  // Blends a premultiplied colour over r (the painter's coordinates), within the clip.
  void Blend(const QRect &r, QRgb premultiplied) const;
  // Sets the pixel at x, y (the painter's coordinates) to an opaque colour, within the clip.
  void Set(int x, int y, QRgb opaque) const {
    x += Offset.x();
    y += Offset.y();
    if (Clip.contains(x, y))
      reinterpret_cast<QRgb *>(Bits + y * Stride)[x] = opaque;
  }
};

// Whether painter's drawing can be written as pixels, and where.
KVCORE_API bool KivoPixelsOf(const QPainter &painter, TKivoPixels &pixels);
