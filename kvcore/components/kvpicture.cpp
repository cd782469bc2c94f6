/*
 * Holds the kept images in one doubly linked list, most recently used at the head, and frees them
 * from the tail when their bytes exceed the budget. A picture is linked exactly while it holds an
 * image counted in Bytes, so linking, image and count must change together. The list is shared
 * without a lock, so calls must not overlap. Two further functions test whether a painter's state
 * lets a kept picture replace real painting.
 */
#include "kvcore/components/kvpicture.h"

#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainter>
#include <cmath>

// The pictures in order of use, most recent first. Plain data, so that controls
// destroyed during the program's exit still find it intact.
struct TKivoPictureList {
  TKivoPicture *Head = nullptr;
  TKivoPicture *Tail = nullptr;
  std::int64_t Bytes = 0;
  std::int64_t Budget = 64ll << 20;
};

namespace {
constinit TKivoPictureList GPictures;

// A picture larger than this is not kept: painting it directly costs little next to
// filling that many pixels anyway.
constexpr double MaxPicturePixels = 1 << 20;
} // namespace

TKivoPicture &TKivoPicture::operator=(const TKivoPicture &other) {
  if (this != &other)
    Clear();
  return *this;
}

TKivoPicture &TKivoPicture::operator=(TKivoPicture &&other) noexcept {
  if (this != &other) {
    // Comes before TakeFrom: it removes this picture's own image from the count, and if the two
    // are neighbours in the list it also corrects other's links before they are read.
    Clear();
    TakeFrom(other);
  }
  return *this;
}

void TKivoPicture::TakeFrom(TKivoPicture &other) noexcept {
  if (!other.FLinked)
    return;
  // Bytes stays as it is, since the image only changes its owner.
  FImage = std::move(other.FImage);
  FPrev = other.FPrev;
  FNext = other.FNext;
  (FPrev ? FPrev->FNext : GPictures.Head) = this;
  (FNext ? FNext->FPrev : GPictures.Tail) = this;
  FLinked = true;
  other.FImage = QImage();
  other.FPrev = other.FNext = nullptr;
  other.FLinked = false;
}

TKivoPicture::~TKivoPicture() { Clear(); }

// Leaves the image and Bytes alone, which lets Image move a picture to the front by unlinking and
// linking it again.
void TKivoPicture::Unlink() {
  if (!FLinked)
    return;
  (FPrev ? FPrev->FNext : GPictures.Head) = FNext;
  (FNext ? FNext->FPrev : GPictures.Tail) = FPrev;
  FPrev = FNext = nullptr;
  FLinked = false;
}

void TKivoPicture::LinkFront() {
  FPrev = nullptr;
  FNext = GPictures.Head;
  (GPictures.Head ? GPictures.Head->FPrev : GPictures.Tail) = this;
  GPictures.Head = this;
  FLinked = true;
}

// The pointer leads to the member itself, so a later Store, even on another picture, may empty the
// image behind it.
const QImage *TKivoPicture::Image() {
  if (!FLinked)
    return nullptr;
  if (GPictures.Head != this) {
    Unlink();
    LinkFront();
  }
  return &FImage;
}

void TKivoPicture::Clear() {
  if (!FLinked)
    return;
  Unlink();
  // Must be subtracted before the image is reset, because a null image reports a size of 0.
  GPictures.Bytes -= FImage.sizeInBytes();
  FImage = QImage();
}

void TKivoPicture::Store(QImage image) {
  Clear();
  if (image.isNull())
    return;
  const std::int64_t bytes = image.sizeInBytes();
  // With a budget of 64 MiB, 60 held and 8 to come, pictures leave from the tail until at most 56
  // are held.
  while (GPictures.Tail && GPictures.Bytes + bytes > GPictures.Budget)
    GPictures.Tail->Clear();
  if (bytes > GPictures.Budget)
    return;
  FImage = std::move(image);
  GPictures.Bytes += bytes;
  LinkFront();
}

std::int64_t KivoPictureBudget() { return GPictures.Budget; }

void SetKivoPictureBudget(std::int64_t bytes) {
  GPictures.Budget = std::max<std::int64_t>(0, bytes);
  while (GPictures.Tail && GPictures.Bytes > GPictures.Budget)
    GPictures.Tail->Clear();
}

std::int64_t KivoPictureBytes() { return GPictures.Bytes; }

bool KivoPixelExact(const QPainter &painter) {
  if (painter.viewTransformEnabled())
    return false;
  const QTransform &t = painter.worldTransform();
  // Qt orders its transform types by complexity, so this admits the identity and pure translation
  // and rejects scaling and rotation.
  return t.type() <= QTransform::TxTranslate && t.dx() == std::round(t.dx()) && t.dy() == std::round(t.dy());
}

bool KivoPictureFits(const QPainter &painter, const QRectF &r, QPoint &at) {
  const QPaintEngine *engine = painter.paintEngine();
  const QPaintDevice *device = painter.device();
  if (!engine || engine->type() != QPaintEngine::Raster || !device || device->devicePixelRatio() != 1)
    return false;
  if (painter.opacity() != 1.0 || painter.compositionMode() != QPainter::CompositionMode_SourceOver || !KivoPixelExact(painter))
    return false;
  // The size test is written as a negation so that a NaN, which fails every comparison, is refused
  // as well. The limit of 1e8 keeps the casts to int below in range.
  if (!(r.width() >= 1 && r.height() >= 1 && r.width() * r.height() <= MaxPicturePixels) || r.left() != std::round(r.left()) ||
      r.top() != std::round(r.top()) || std::abs(r.left()) > 1e8 || std::abs(r.top()) > 1e8)
    return false;
  at = QPoint(static_cast<int>(r.left()), static_cast<int>(r.top()));
  return true;
}
