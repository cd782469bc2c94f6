#pragma once
// The bytes of one image resource, drawn at whatever size a list or a button asks for.
// SVG images are rendered from their vectors at the device's pixel size, so they stay
// sharp at any display scale; raster images (PNG) are scaled smoothly.

#include <QByteArray>
#include <QImage>
#include <QSize>
#include <QString>
#include <memory>
#include <vector>

class QSvgRenderer;

class TKideImageSource {
public:
  // Reads the resource or file at path; raises the core's error when it cannot be read
  // or holds no image.
  static std::shared_ptr<const TKideImageSource> FromResource(const QString &path);
  // An SVG (svg true) or raster image held in data; what names it in the error message.
  TKideImageSource(const QByteArray &data, bool svg, const QString &what);
  ~TKideImageSource();
  TKideImageSource(const TKideImageSource &) = delete;
  TKideImageSource &operator=(const TKideImageSource &) = delete;

  bool IsVector() const { return FRenderer != nullptr; }
  // The image drawn into a transparent image of exactly size pixels, centred and keeping
  // its proportions.
  QImage Render(const QSize &size) const;
  // Distinguishes sources in pixmap caches, where an address could be reused.
  quint64 Serial() const { return FSerial; }
  // A pixmap of this image went into the application's pixmap cache under key: it goes
  // out with the source, since no later source asks for that key again.
  void RememberCached(const QString &key) const { FCacheKeys.push_back(key); }

private:
  std::unique_ptr<QSvgRenderer> FRenderer; // rendering is not const in Qt's renderer
  QImage FRaster;
  quint64 FSerial;
  mutable std::vector<QString> FCacheKeys;
};
