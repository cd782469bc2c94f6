/*
 * Turns a shared image source into a QIcon whose pixmaps are rendered on demand and kept in
 * QPixmapCache. Painting goes through pixmap(), which looks in the cache first and asks the source
 * to render only on a miss. Clones share the source, so copies of an icon find the same cached
 * pixmaps.
 */
#include "shell/kideimageengine.h"

#include <QApplication>
#include <QPainter>
#include <QPixmapCache>
#include <QStyle>
#include <QStyleOption>

TKideImageEngine::TKideImageEngine(std::shared_ptr<const TKideImageSource> source) : FSource(std::move(source)) {}

QIcon TKideImageEngine::Icon(std::shared_ptr<const TKideImageSource> source) {
  return QIcon(new TKideImageEngine(std::move(source)));
}

QSize TKideImageEngine::actualSize(const QSize &size, QIcon::Mode, QIcon::State) { return size; }

QIconEngine *TKideImageEngine::clone() const { return new TKideImageEngine(FSource); }

QString TKideImageEngine::key() const { return QStringLiteral("KivoImage"); }

QPixmap TKideImageEngine::pixmap(const QSize &size, QIcon::Mode mode, QIcon::State) {
  if (!FSource || size.isEmpty())
    return QPixmap();
  const bool disabled = mode == QIcon::Disabled;
  // A disabled image is blended with the palette, so a new theme needs it drawn anew.
  const QString cacheKey = QStringLiteral("kivoimage_%1_%2x%3_%4")
                               .arg(FSource->Serial())
                               .arg(size.width())
                               .arg(size.height())
                               .arg(disabled ? QApplication::palette().cacheKey() : 0);
  QPixmap pm;
  if (QPixmapCache::find(cacheKey, &pm))
    return pm;
  pm = QPixmap::fromImage(FSource->Render(size));
  // The style draws disabled images as its own buttons show them.
  if (disabled && qobject_cast<QApplication *>(QCoreApplication::instance())) {
    QStyleOption option;
    option.palette = QApplication::palette();
    pm = QApplication::style()->generatedIconPixmap(QIcon::Disabled, pm, &option);
  }
  QPixmapCache::insert(cacheKey, pm);
  // The source removes the remembered keys from the cache when it is destroyed.
  FSource->RememberCached(cacheKey);
  return pm;
}

void TKideImageEngine::paint(QPainter *painter, const QRect &rect, QIcon::Mode mode, QIcon::State state) {
  // The request is in device pixels: a 24 by 24 rectangle at ratio 1.5 asks for 36 by 36. Setting
  // the ratio detaches pm, so the cached pixmap keeps its own.
  const qreal dpr = painter->device() ? painter->device()->devicePixelRatioF() : 1.0;
  QPixmap pm = pixmap(rect.size() * dpr, mode, state);
  pm.setDevicePixelRatio(dpr);
  painter->drawPixmap(rect, pm);
}
