#pragma once
// The icon engine behind every image the image manager hands out: it draws its image at
// the pixel size of the request, so a 24 pixel button image is drawn from the vectors at
// 36 pixels on a 150 % screen and at 48 on a 200 % screen rather than scaled up.

#include "shell/kideimagesource.h"

#include <QIconEngine>
#include <memory>

class TKideImageEngine : public QIconEngine {
public:
  explicit TKideImageEngine(std::shared_ptr<const TKideImageSource> source);

  void paint(QPainter *painter, const QRect &rect, QIcon::Mode mode, QIcon::State state) override;
  QPixmap pixmap(const QSize &size, QIcon::Mode mode, QIcon::State state) override;
  // Any size is drawn exactly.
  QSize actualSize(const QSize &size, QIcon::Mode mode, QIcon::State state) override;
  QIconEngine *clone() const override;
  QString key() const override;
  bool isNull() override { return !FSource; }

  // An icon over the source.
  static QIcon Icon(std::shared_ptr<const TKideImageSource> source);

private:
  std::shared_ptr<const TKideImageSource> FSource;
};
