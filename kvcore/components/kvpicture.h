#pragma once
// Pictures that controls keep of themselves between paints, within one memory budget
// shared by all of them.
//
// A control keeps a TKivoPictures and asks it for the picture made from what it would
// paint now (its key: everything the painting depends on), making one when there is
// none:
//
//   if (const QImage *image = FPictures.Find(key)) { painter.drawImage(at, *image); return; }
//   QImage picture = KivoMakePicture(size, [&](QPainter &p) { PaintDirect(p, ...); });
//   if (const QImage *image = FPictures.Store(std::move(key), std::move(picture))) ...
//
// The budget counts every byte a kept picture holds: its pixels, Qt's record of the
// image and the entry with its key. Pictures are painted on one canvas that all of them
// share and kept as plain copies of its pixels, so none carries a paint engine of its
// own. When the budget runs out, the pictures shown longest ago, whoever owns them, go
// first, and with them everything they held.

#include "kvcore/kvglobal.h"

#include <QImage>
#include <QPoint>
#include <QRectF>
#include <cstdint>
#include <functional>

class QPainter;
class TKivoPictures;

// One kept picture: an entry in the order of use of all pictures and in its owner's
// list. The key lives in the derived TKivoKeyedPicture.
class KVCORE_API TKivoPictureEntry {
public:
  explicit TKivoPictureEntry(const void *keyType) : KeyType(keyType) {}
  virtual ~TKivoPictureEntry() = default;
  TKivoPictureEntry(const TKivoPictureEntry &) = delete;
  TKivoPictureEntry &operator=(const TKivoPictureEntry &) = delete;

  const void *const KeyType;
  QImage Image;
  std::int64_t Bytes = 0;
  std::uint64_t Frame = 0; // the designer's frame that showed it last
  TKivoPictures *Owner = nullptr;
  TKivoPictureEntry *OwnerNext = nullptr, *OwnerPrev = nullptr; // the owner's, most recent first
  TKivoPictureEntry *Newer = nullptr, *Older = nullptr;         // everyone's
};

template <class Key> class TKivoKeyedPicture final : public TKivoPictureEntry {
public:
  TKivoKeyedPicture(Key key) : TKivoPictureEntry(Type()), K(std::move(key)) {}
  static const void *Type() {
    static const char tag = 0;
    return &tag;
  }
  const Key K;
};

// One control's kept pictures, at most a few (a control being dragged lands on pixel
// sizes one apart in turn, and a zoom back and forth returns to sizes shown before).
// Copies start empty, so a copied control never shows its original's pictures.
class KVCORE_API TKivoPictures {
public:
  TKivoPictures() = default;
  TKivoPictures(const TKivoPictures &) {}
  TKivoPictures &operator=(const TKivoPictures &other);
  ~TKivoPictures() { Clear(); }

  // The picture kept for key, marked as shown now; null when there is none.
  template <class Key> const QImage *Find(const Key &key) {
    for (TKivoPictureEntry *e = FFirst; e; e = e->OwnerNext)
      if (e->KeyType == TKivoKeyedPicture<Key>::Type() && static_cast<const TKivoKeyedPicture<Key> *>(e)->K == key) {
        Shown(e);
        return &e->Image;
      }
    return nullptr;
  }
  // Keeps image for key in place of this owner's oldest picture when it has its fill,
  // making room in the budget; null when the picture is larger than the whole budget.
  template <class Key> const QImage *Store(Key key, QImage image) {
    auto *e = new TKivoKeyedPicture<Key>(std::move(key));
    e->Image = std::move(image);
    return Keep(e, sizeof(TKivoKeyedPicture<Key>));
  }
  void Clear();
  int Count() const { return FCount; }

  static constexpr int MaxPerOwner = 4;

private:
  friend void KivoDropPicture(TKivoPictureEntry *e);
  void Shown(TKivoPictureEntry *e);
  const QImage *Keep(TKivoPictureEntry *e, std::size_t entrySize);
  TKivoPictureEntry *FFirst = nullptr;
  TKivoPictureEntry *FLast = nullptr;
  int FCount = 0;
};

// Bytes all kept pictures may take together (a preference; 64 MB unless set), what they
// take now, including the canvas they are painted on, and how many there are.
KVCORE_API std::int64_t KivoPictureBudget();
KVCORE_API void SetKivoPictureBudget(std::int64_t bytes);
KVCORE_API std::int64_t KivoPictureBytes();
KVCORE_API std::int64_t KivoPictureCount();
// The designer's frames. Pictures that the last frame did not show (those of a zoom level
// left, or of a part of the page scrolled away) may take as many bytes as those it showed,
// and at least KivoPictureKeepNotShown: going back is still cheap, and a page whose texts
// are all greeked at this zoom gives back what other zoom levels made.
KVCORE_API void KivoBeginPictureFrame();
KVCORE_API void KivoEndPictureFrame();
// The bytes of the pictures the last (or the present) frame showed.
KVCORE_API std::int64_t KivoPictureShownBytes();
// Whether the last (or the present) frame had to give back pictures it showed to make
// room for others, or could not keep one: the budget holds fewer than it shows.
KVCORE_API bool KivoPictureFrameOverflowed();
constexpr std::int64_t KivoPictureKeepNotShown = 2ll << 20;
// What an image of this many bytes of pixels takes on the heap with Qt's record of it.
KVCORE_API std::int64_t KivoImageHeapBytes(const QImage &image);

// A picture of size (whole pixels) painted by paint, from transparent, on the canvas
// all pictures share; returned as a copy of its pixels that holds no paint engine.
KVCORE_API QImage KivoMakePicture(QSize size, Qt::LayoutDirection direction, const std::function<void(QPainter &)> &paint);

// Whether a picture made for the device rectangle r (whole pixels) can stand in for
// painting on painter: a raster device without scaling, whole-pixel translation, plain
// source-over drawing, a size worth keeping, and the GUI thread (the pictures are the
// designer's; a report run elsewhere paints directly). at is where the picture goes, in
// the painter's coordinates.
KVCORE_API bool KivoPictureFits(const QPainter &painter, const QRectF &r, QPoint &at);
// Whether painter maps its coordinates to device pixels by a whole-pixel translation
// only, so that integer rectangles land exactly on pixels.
KVCORE_API bool KivoPixelExact(const QPainter &painter);
