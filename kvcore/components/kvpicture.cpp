#include "kvcore/components/kvpicture.h"

#include <QCoreApplication>
#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainter>
#include <QThread>
#include <cmath>
#include <memory>

void KivoDropPicture(TKivoPictureEntry *e);

namespace {
// The pictures in order of use, most recent first. Plain data, so that controls
// destroyed during the program's exit still find it intact.
struct TKivoPictureList {
  TKivoPictureEntry *Newest = nullptr;
  TKivoPictureEntry *Oldest = nullptr;
  std::int64_t Bytes = 0; // the entries', without the canvas
  std::int64_t Count = 0;
  std::int64_t Budget = 64ll << 20;
  std::uint64_t Frame = 1;     // the designer's present frame (an entry starts at 0)
  std::int64_t ShownBytes = 0; // the entries' that it showed
  bool Overflowed = false;     // it dropped pictures it showed to make room for more, or could not keep one
};
constinit TKivoPictureList GPictures;

// A picture larger than this is not kept: painting it directly costs little next to
// filling that many pixels anyway.
constexpr double MaxPicturePixels = 1 << 20;
// Pictures up to this many pixels are painted on the shared canvas, which grows to hold
// them; larger ones on an image of their own, so that the canvas stays small.
constexpr int MaxCanvasPixels = 1 << 16;
// Qt's record of an image and the allocations of record and pixels, measured on the
// heap (bench_open, the picture budget test).
constexpr std::int64_t ImageRecordBytes = 224;
// An allocation's own header on the heap.
constexpr std::int64_t AllocationBytes = 16;

// One image and one paint engine for all pictures, alive while a picture is made.
struct TCanvas {
  QImage Image;
  std::int64_t Bytes() const { return Image.isNull() ? 0 : KivoImageHeapBytes(Image) + EngineBytes; }
  // What a raster paint engine keeps once an image has been painted on.
  static constexpr std::int64_t EngineBytes = 2560;
};
TCanvas &Canvas() {
  static TCanvas canvas;
  return canvas;
}
std::int64_t CanvasBytes() { return Canvas().Bytes(); }

void Unlink(TKivoPictureEntry *e) {
  (e->Newer ? e->Newer->Older : GPictures.Newest) = e->Older;
  (e->Older ? e->Older->Newer : GPictures.Oldest) = e->Newer;
  e->Newer = e->Older = nullptr;
}

void LinkNewest(TKivoPictureEntry *e) {
  if (e->Frame != GPictures.Frame) {
    e->Frame = GPictures.Frame;
    GPictures.ShownBytes += e->Bytes;
  }
  e->Newer = nullptr;
  e->Older = GPictures.Newest;
  (GPictures.Newest ? GPictures.Newest->Newer : GPictures.Oldest) = e;
  GPictures.Newest = e;
}

void Trim(std::int64_t room) {
  while (GPictures.Oldest && GPictures.Bytes + CanvasBytes() + room > GPictures.Budget)
    KivoDropPicture(GPictures.Oldest);
}
} // namespace

// Takes e out of both lists and frees it with everything it holds.
void KivoDropPicture(TKivoPictureEntry *e) {
  Unlink(e);
  TKivoPictures *owner = e->Owner;
  (e->OwnerPrev ? e->OwnerPrev->OwnerNext : owner->FFirst) = e->OwnerNext;
  (e->OwnerNext ? e->OwnerNext->OwnerPrev : owner->FLast) = e->OwnerPrev;
  --owner->FCount;
  GPictures.Bytes -= e->Bytes;
  if (e->Frame == GPictures.Frame) {
    GPictures.ShownBytes -= e->Bytes;
    GPictures.Overflowed = true;
  }
  --GPictures.Count;
  delete e;
}

TKivoPictures &TKivoPictures::operator=(const TKivoPictures &other) {
  if (this != &other)
    Clear();
  return *this;
}

void TKivoPictures::Clear() {
  while (FFirst)
    KivoDropPicture(FFirst);
}

void TKivoPictures::Shown(TKivoPictureEntry *e) {
  if (GPictures.Newest != e) {
    Unlink(e);
    LinkNewest(e);
  } else if (e->Frame != GPictures.Frame) {
    e->Frame = GPictures.Frame;
    GPictures.ShownBytes += e->Bytes;
  }
  if (FFirst != e) {
    // First in its owner's list too, where the search starts.
    (e->OwnerPrev->OwnerNext) = e->OwnerNext;
    (e->OwnerNext ? e->OwnerNext->OwnerPrev : FLast) = e->OwnerPrev;
    e->OwnerPrev = nullptr;
    e->OwnerNext = FFirst;
    FFirst->OwnerPrev = e;
    FFirst = e;
  }
}

const QImage *TKivoPictures::Keep(TKivoPictureEntry *e, std::size_t entrySize) {
  std::unique_ptr<TKivoPictureEntry> entry(e);
  if (e->Image.isNull())
    return nullptr;
  e->Bytes = static_cast<std::int64_t>(entrySize) + AllocationBytes + KivoImageHeapBytes(e->Image);
  if (FCount >= MaxPerOwner)
    KivoDropPicture(FLast);
  Trim(e->Bytes);
  if (GPictures.Bytes + CanvasBytes() + e->Bytes > GPictures.Budget) {
    GPictures.Overflowed = true;
    return nullptr;
  }
  entry.release();
  e->Owner = this;
  e->OwnerNext = FFirst;
  (FFirst ? FFirst->OwnerPrev : FLast) = e;
  FFirst = e;
  ++FCount;
  LinkNewest(e);
  GPictures.Bytes += e->Bytes;
  ++GPictures.Count;
  return &e->Image;
}

void KivoBeginPictureFrame() {
  ++GPictures.Frame;
  GPictures.ShownBytes = 0;
  GPictures.Overflowed = false;
}

bool KivoPictureFrameOverflowed() { return GPictures.Overflowed; }

void KivoEndPictureFrame() {
  // Those the frame showed are the newest, so the oldest are those it did not.
  const std::int64_t keep = std::max(GPictures.ShownBytes, KivoPictureKeepNotShown);
  while (GPictures.Oldest && GPictures.Oldest->Frame != GPictures.Frame && GPictures.Bytes - GPictures.ShownBytes > keep)
    KivoDropPicture(GPictures.Oldest);
}

std::int64_t KivoPictureShownBytes() { return GPictures.ShownBytes; }

std::int64_t KivoPictureBudget() { return GPictures.Budget; }

void SetKivoPictureBudget(std::int64_t bytes) {
  GPictures.Budget = std::max<std::int64_t>(0, bytes);
  if (CanvasBytes() > GPictures.Budget / 4)
    Canvas().Image = QImage();
  Trim(0);
}

std::int64_t KivoPictureBytes() { return GPictures.Bytes + CanvasBytes(); }
std::int64_t KivoPictureCount() { return GPictures.Count; }

std::int64_t KivoImageHeapBytes(const QImage &image) { return image.isNull() ? 0 : image.sizeInBytes() + ImageRecordBytes; }

QImage KivoMakePicture(QSize size, Qt::LayoutDirection direction, const std::function<void(QPainter &)> &paint) {
  if (size.isEmpty())
    return QImage();
  auto draw = [&](QImage &on) {
    QPainter p(&on);
    p.setCompositionMode(QPainter::CompositionMode_Source);
    p.fillRect(QRect(QPoint(0, 0), size), Qt::transparent);
    p.setCompositionMode(QPainter::CompositionMode_SourceOver);
    p.setClipRect(QRect(QPoint(0, 0), size));
    p.setLayoutDirection(direction);
    paint(p);
  };
  TCanvas &canvas = Canvas();
  const QSize need = canvas.Image.size().expandedTo(size);
  // The canvas takes a small part of the budget at most.
  const std::int64_t needPixels = static_cast<std::int64_t>(need.width()) * need.height();
  const QSize grown = needPixels <= MaxCanvasPixels ? need : size;
  const std::int64_t grownBytes = static_cast<std::int64_t>(grown.width()) * grown.height() * 4 + ImageRecordBytes + TCanvas::EngineBytes;
  if (static_cast<std::int64_t>(size.width()) * size.height() > MaxCanvasPixels || grownBytes > GPictures.Budget / 4) {
    QImage own(size, QImage::Format_ARGB32_Premultiplied);
    draw(own);
    return own.copy(); // without the engine painting left on it
  }
  if (need != canvas.Image.size()) {
    // Grows to the largest picture in each direction, within the canvas's bound.
    const std::int64_t before = CanvasBytes();
    canvas.Image = QImage(grown, QImage::Format_ARGB32_Premultiplied);
    if (CanvasBytes() > before)
      Trim(0);
  }
  draw(canvas.Image);
  return canvas.Image.copy(QRect(QPoint(0, 0), size));
}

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
  if (!(r.width() >= 1 && r.height() >= 1 && r.width() * r.height() <= MaxPicturePixels) || r.left() != std::round(r.left()) ||
      r.top() != std::round(r.top()) || std::abs(r.left()) > 1e8 || std::abs(r.top()) > 1e8)
    return false;
  const QCoreApplication *app = QCoreApplication::instance();
  if (!app || app->thread() != QThread::currentThread())
    return false;
  at = QPoint(static_cast<int>(r.left()), static_cast<int>(r.top()));
  return true;
}
