/*
 * Shows a collection through a count taken at a chosen moment, and tells its users to redraw
 * through Changed. Images added later stay hidden until TakeCollection runs again.
 */
#include "shell/kideimagelist.h"

#include "shell/kideimagecollection.h"

TKideImageList::TKideImageList(const TKideImageCollection *collection, int width, int height, QObject *parent)
    : QObject(parent), FCollection(collection), FWidth(width), FHeight(height) {}

void TKideImageList::SetSize(int width, int height) {
  FWidth = width;
  FHeight = height;
  Change();
}

void TKideImageList::TakeCollection() {
  FCount = FCollection ? FCollection->Count() : 0;
  Change();
}

QIcon TKideImageList::Icon(int index) const {
  if (!FCollection || index < 0 || index >= FCount)
    return QIcon();
  return FCollection->Icon(index);
}

QPixmap TKideImageList::Pixmap(int index, qreal devicePixelRatio) const {
  return Icon(index).pixmap(Size(), devicePixelRatio);
}

void TKideImageList::EndUpdate() {
  // With two nested updates the first call lowers the count from 2 to 1 silently and the second
  // sends Changed; a call without an open update does nothing.
  if (FUpdateCount > 0 && --FUpdateCount == 0)
    emit Changed();
}

void TKideImageList::Change() {
  if (FUpdateCount == 0)
    emit Changed();
}
