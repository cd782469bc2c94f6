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

  // Blends a premultiplied colour over r (the painter's coordinates), within the clip,
  // as the painter blends a solid colour.
  void Blend(const QRect &r, QRgb premultiplied) const;
  // The same for the one pixel at x, y.
  void Blend(int x, int y, QRgb premultiplied) const {
    x += Offset.x();
    y += Offset.y();
    if (x >= Clip.left() && x <= Clip.right() && y >= Clip.top() && y <= Clip.bottom()) {
      QRgb &d = reinterpret_cast<QRgb *>(Bits + y * Stride)[x];
      d = Over(d, premultiplied);
    }
  }
  // Source over: s + d (1 - alpha of s), in the painter's own arithmetic.
  static QRgb Over(QRgb d, QRgb s) { return s + ByteMul(d, 255 - qAlpha(s)); }
  static QRgb ByteMul(QRgb x, uint a) {
    uint t = (x & 0xff00ff) * a;
    t = (t + ((t >> 8) & 0xff00ff) + 0x800080) >> 8;
    t &= 0xff00ff;
    x = ((x >> 8) & 0xff00ff) * a;
    x = x + ((x >> 8) & 0xff00ff) + 0x800080;
    x &= 0xff00ff00;
    return x | t;
  }
  // Sets the pixel at x, y (the painter's coordinates) to an opaque colour, within the clip.
  void Set(int x, int y, QRgb opaque) const {
    x += Offset.x();
    y += Offset.y();
    if (x >= Clip.left() && x <= Clip.right() && y >= Clip.top() && y <= Clip.bottom())
      reinterpret_cast<QRgb *>(Bits + y * Stride)[x] = opaque;
  }
};

// Whether painter's drawing can be written as pixels, and where.
KVCORE_API bool KivoPixelsOf(const QPainter &painter, TKivoPixels &pixels);
