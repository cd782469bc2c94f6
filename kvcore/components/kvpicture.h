#pragma once
// Pictures that controls keep of themselves between paints, within one memory budget
// shared by all of them.

#include "kvcore/kvglobal.h"

#include <QImage>
#include <QPoint>
#include <QRectF>
#include <cstdint>

class QPainter;

// One control's kept picture. The owner decides when the picture still shows the
// control (it compares what the picture was made from with what it would paint now);
// this class only holds the image and gives it up when the budget runs out. Copies start
// empty, so a copied control never shows its original's picture.
class KVCORE_API TKivoPicture {
public:
  TKivoPicture() = default;
  TKivoPicture(const TKivoPicture &) {}
  TKivoPicture &operator=(const TKivoPicture &other);
  // Moves take the picture along, with its place in the order of use.
  TKivoPicture(TKivoPicture &&other) noexcept { TakeFrom(other); }
  TKivoPicture &operator=(TKivoPicture &&other) noexcept;
  ~TKivoPicture();

  // The kept image, marked as recently used; null when there is none.
  const QImage *Image();
  // Keeps image, dropping the least recently used pictures of others to stay within the
  // budget.
  void Store(QImage image);
  void Clear();

private:
  void Unlink();
  void TakeFrom(TKivoPicture &other) noexcept;
  void LinkFront();

  QImage FImage;
  TKivoPicture *FPrev = nullptr;
  TKivoPicture *FNext = nullptr;
  bool FLinked = false;
};

// Bytes all kept pictures may take together, and what they take now.
KVCORE_API std::int64_t KivoPictureBudget();
KVCORE_API void SetKivoPictureBudget(std::int64_t bytes);
KVCORE_API std::int64_t KivoPictureBytes();

// Whether a picture made for the device rectangle r (whole pixels) can stand in for
// painting on painter: a raster device without scaling, whole-pixel translation, plain
// source-over drawing and a size worth keeping. at is where the picture goes, in the
// painter's coordinates.
KVCORE_API bool KivoPictureFits(const QPainter &painter, const QRectF &r, QPoint &at);
// Whether painter maps its coordinates to device pixels by a whole-pixel translation
// only, so that integer rectangles land exactly on pixels.
KVCORE_API bool KivoPixelExact(const QPainter &painter);
