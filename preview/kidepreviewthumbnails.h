#pragma once
// The side list of a preview: a small picture of every page with its number, drawn from
// the page records when it comes into view (after the pages the view shows), a bounded
// number of them kept. Choosing one shows its page.

#include <QAbstractListModel>
#include <QCache>
#include <QImage>
#include <QListView>
#include <QStyledItemDelegate>
#include <QTimer>
#include <set>

class TKidePageStore;

class TKideThumbnailModel : public QAbstractListModel {
  Q_OBJECT
public:
  using QAbstractListModel::QAbstractListModel;
  void SetStore(TKidePageStore *store);
  // The store has more pages.
  void PagesAdded();
  int rowCount(const QModelIndex &parent = {}) const override;
  QVariant data(const QModelIndex &index, int role) const override;
  TKidePageStore *Store() const { return FStore; }

private:
  TKidePageStore *FStore = nullptr;
  int FRows = 0;
};

class TKidePreviewThumbnails : public QListView {
  Q_OBJECT
public:
  // The width of a page's picture, in pixels.
  static constexpr int PictureWidth = 96;
  // The pictures kept, in bytes: a few screens of them.
  static constexpr int KeptBytes = 4 << 20;

  explicit TKidePreviewThumbnails(QWidget *parent = nullptr);
  void SetStore(TKidePageStore *store);
  void PagesAdded();
  // The page count became known: pictures that show it are drawn again.
  void Refresh();
  // Marks the page the view shows.
  void SetCurrentPage(int index);
  // The picture of a page if it was drawn, else nil and it is drawn soon.
  const QImage *Picture(int index);
  int PicturesKept() const { return FPictures.count(); }

signals:
  void pageChosen(int index);

private:
  void DrawPending();
  TKideThumbnailModel FModel;
  QCache<int, QImage> FPictures{KeptBytes};
  std::set<int> FPending;
  QTimer FDraw;
};
