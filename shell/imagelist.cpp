/*
 * Offers a collection's images at one size and tells its users when to redraw. Images added to the
 * collection stay hidden until TakeCollection raises the count.
 */
#include "shell/imagelist.h"

#include "shell/imagecollection.h"

TKivoImageList::TKivoImageList(const TKivoImageCollection *collection, int width, int height, QObject *parent)
    : QObject(parent), FCollection(collection), FWidth(width), FHeight(height) {}

void TKivoImageList::SetSize(int width, int height) {
  FWidth = width;
  FHeight = height;
  Change();
}

void TKivoImageList::TakeCollection() {
  FCount = FCollection ? FCollection->Count() : 0;
  Change();
}

QIcon TKivoImageList::Icon(int index) const {
  if (!FCollection || index < 0 || index >= FCount)
    return QIcon();
  return FCollection->Icon(index);
}

QPixmap TKivoImageList::Pixmap(int index, qreal devicePixelRatio) const {
  return Icon(index).pixmap(Size(), devicePixelRatio);
}

void TKivoImageList::EndUpdate() {
  // In two nested updates the count goes from 2 to 1 silently and from 1 to 0 with one signal. An
  // EndUpdate without a begin is ignored.
  if (FUpdateCount > 0 && --FUpdateCount == 0)
    emit Changed();
}

void TKivoImageList::Change() {
  if (FUpdateCount == 0)
    emit Changed();
}
