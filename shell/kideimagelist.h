#pragma once
// A list of images of one size over an image collection: what a toolbar or the project
// tree shows. The list takes the collection's images when told (TakeCollection); its
// users redraw on Changed, which a size change or the end of an update sends.
//
//   list->BeginUpdate();
//   ... fill the collection ...
//   list->TakeCollection();
//   list->EndUpdate();          // one Changed for all of it

#include <QIcon>
#include <QObject>
#include <QPixmap>
#include <QSize>

class TKideImageCollection;

class TKideImageList : public QObject {
  Q_OBJECT
public:
  TKideImageList(const TKideImageCollection *collection, int width, int height, QObject *parent = nullptr);

  int Width() const { return FWidth; }
  int Height() const { return FHeight; }
  QSize Size() const { return QSize(FWidth, FHeight); }
  void SetSize(int width, int height);

  // The images taken from the collection.
  int Count() const { return FCount; }
  void TakeCollection();
  // The image at the index, drawn at any size (the list's size is what its users ask
  // for); a null icon for an index the list has not taken.
  QIcon Icon(int index) const;
  // The image at the list's size, for a screen of the given pixel ratio.
  QPixmap Pixmap(int index, qreal devicePixelRatio = 1.0) const;

  // Changes between these send one Changed, at the outermost EndUpdate, even when
  // nothing changed (users then redraw).
  void BeginUpdate() { ++FUpdateCount; }
  void EndUpdate();

signals:
  void Changed();

private:
  void Change();

  const TKideImageCollection *FCollection;
  int FWidth;
  int FHeight;
  int FCount = 0;
  int FUpdateCount = 0;
};

// Begins an update of the list and ends it when it leaves scope, also on a failure.
class TKideImageListUpdate {
public:
  explicit TKideImageListUpdate(TKideImageList &list) : FList(list) { FList.BeginUpdate(); }
  ~TKideImageListUpdate() { FList.EndUpdate(); }
  TKideImageListUpdate(const TKideImageListUpdate &) = delete;
  TKideImageListUpdate &operator=(const TKideImageListUpdate &) = delete;

private:
  TKideImageList &FList;
};
