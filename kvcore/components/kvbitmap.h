#pragma once
// The picture component.

#include "kvcore/components/kvstyle.h"
#include "kvcore/kvclass.h"

#include <QByteArray>
#include <QImage>

// Shows a picture held as the bytes of an image file (PNG, JPEG, BMP, GIF...). Stretch
// fills the bounds (keeping the proportions with KeepAspect); otherwise the picture has
// its own size from its resolution. Center centres what does not fill the bounds.
class KVCORE_API TKivoBitmap : public TKivoControl {
  KIVO_CLASS(TKivoBitmap)
public:
  TKivoBitmap();
  const QByteArray &Picture() const { return FPicture; }
  void SetPicture(const QByteArray &data);
  bool Stretch() const { return FStretch; }
  void SetStretch(bool s) { FStretch = s; }
  bool Center() const { return FCenter; }
  void SetCenter(bool c) { FCenter = c; }
  bool KeepAspect() const { return FKeepAspect; }
  void SetKeepAspect(bool k) { FKeepAspect = k; }

  // The decoded picture (decoded once, on first use); null when empty or undecodable.
  const QImage &Image() const;
  // Whether there are bytes that do not decode to a picture.
  bool PictureInvalid() const { return !FPicture.isEmpty() && Image().isNull(); }
  // Where the picture goes inside r (device pixels).
  QRectF ImageRect(const QRectF &r, const TKivoPaintContext &ctx) const;
  void Paint(QPainter &painter, const TKivoPaintContext &ctx) const override;

private:
  QByteArray FPicture;
  bool FStretch = true;
  bool FCenter = true;
  bool FKeepAspect = true;
  mutable QImage FImage;
  mutable bool FDecoded = false;
};
