/*
 * Lists the pages with pictures that are made on demand. Painting a row asks Picture for its
 * image; if the cache lacks it, the page number goes into FPending and a timer starts, then
 * DrawPending renders the page, caches it and updates the row, which paints again from the cache.
 * The store is held as a plain pointer, so it must stay alive until SetStore replaces it.
 */
#include "preview/kidepreviewthumbnails.h"

#include "preview/kidepagestore.h"

#include "engine/kidepagerecord.h"

#include "kvcore/kvtrans.h"

#include <QElapsedTimer>
#include <QPainter>

namespace {

constexpr int Label = 18;   // the line of the page number under each picture
constexpr int Pad = 6;
// A picture is as high as a letter page is for its width; other papers fit inside.
constexpr int PictureHeight = TKidePreviewThumbnails::PictureWidth * 11 / 8.5;
// Drawing pictures gives way to the window after this long.
constexpr int DrawSliceMs = 20;

class TThumbnailDelegate : public QStyledItemDelegate {
public:
  explicit TThumbnailDelegate(TKidePreviewThumbnails *list) : QStyledItemDelegate(list), FList(list) {}
  QSize sizeHint(const QStyleOptionViewItem &, const QModelIndex &) const override {
    return QSize(TKidePreviewThumbnails::PictureWidth + 2 * Pad, PictureHeight + Label + 2 * Pad);
  }
  void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override {
    const QRect cell = option.rect;
    const bool current = option.state & QStyle::State_Selected;
    if (current)
      painter->fillRect(cell, option.palette.highlight());
    const QRect frame(cell.left() + Pad, cell.top() + Pad, TKidePreviewThumbnails::PictureWidth, PictureHeight);
    // The image belongs to the cache and a later insert may delete it, so the pointer must not be
    // kept beyond this paint.
    if (const QImage *picture = FList->Picture(index.row())) {
      // Layout units, not device pixels: an image 192 pixels wide at a ratio of 2 takes 96 here.
      const QSize s = picture->deviceIndependentSize().toSize();
      const QRect at(frame.left() + (frame.width() - s.width()) / 2, frame.top() + (frame.height() - s.height()) / 2, s.width(),
                     s.height());
      painter->drawImage(at, *picture);
      painter->setPen(QColor(0x60, 0x60, 0x60));
      painter->drawRect(at.adjusted(0, 0, -1, -1));
    } else {
      painter->fillRect(frame, QColor(0xF4, 0xF4, 0xF4));
      painter->setPen(QColor(0x60, 0x60, 0x60));
      painter->drawRect(frame.adjusted(0, 0, -1, -1));
    }
    painter->setPen(current ? option.palette.highlightedText().color() : option.palette.text().color());
    painter->drawText(QRect(cell.left(), frame.bottom() + 1, cell.width(), Label), Qt::AlignCenter, index.data().toString());
  }

private:
  TKidePreviewThumbnails *FList;
};

} // namespace

void TKideThumbnailModel::SetStore(TKidePageStore *store) {
  beginResetModel();
  FStore = store;
  FRows = store ? store->Count() : 0;
  endResetModel();
}

void TKideThumbnailModel::PagesAdded() {
  const int count = FStore ? FStore->Count() : 0;
  if (count <= FRows)
    return;
  // Rows are announced before FRows changes, as the model contract asks; going from 3 pages to 5
  // inserts rows 3 to 4.
  beginInsertRows({}, FRows, count - 1);
  FRows = count;
  endInsertRows();
}

int TKideThumbnailModel::rowCount(const QModelIndex &parent) const { return parent.isValid() ? 0 : FRows; }

QVariant TKideThumbnailModel::data(const QModelIndex &index, int role) const {
  if (!index.isValid() || index.row() >= FRows)
    return {};
  if (role == Qt::DisplayRole)
    return QString::number(index.row() + 1);
  if (role == Qt::ToolTipRole)
    return Trans(QStringLiteral("Page %1")).arg(index.row() + 1);
  return {};
}

TKidePreviewThumbnails::TKidePreviewThumbnails(QWidget *parent) : QListView(parent) {
  setObjectName(QStringLiteral("PreviewThumbnails"));
  setModel(&FModel);
  setItemDelegate(new TThumbnailDelegate(this));
  // Lets the list take one item's size for the rest instead of measuring a long report row by row.
  setUniformItemSizes(true);
  setSelectionMode(QAbstractItemView::SingleSelection);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setFixedWidth(PictureWidth + 2 * Pad + style()->pixelMetric(QStyle::PM_ScrollBarExtent) + 2 * frameWidth());
  FDraw.setSingleShot(true);
  // Zero interval: drawing starts once the event loop has handled what is waiting.
  FDraw.setInterval(0);
  connect(&FDraw, &QTimer::timeout, this, &TKidePreviewThumbnails::DrawPending);
  connect(this, &QListView::clicked, this, [this](const QModelIndex &index) { emit pageChosen(index.row()); });
  connect(this, &QListView::activated, this, [this](const QModelIndex &index) { emit pageChosen(index.row()); });
}

void TKidePreviewThumbnails::SetStore(TKidePageStore *store) {
  // Pictures are keyed by page number alone, so those of the former store would show up under the
  // new one.
  FPictures.clear();
  FPending.clear();
  FModel.SetStore(store);
}

void TKidePreviewThumbnails::PagesAdded() { FModel.PagesAdded(); }

void TKidePreviewThumbnails::Refresh() {
  FPictures.clear();
  viewport()->update();
}

void TKidePreviewThumbnails::SetCurrentPage(int index) {
  const QModelIndex i = FModel.index(index, 0);
  // Stopping when the page is marked already leaves the list where the user scrolled it. Setting
  // the index emits neither clicked nor activated, so pageChosen does not echo back.
  if (!i.isValid() || currentIndex() == i)
    return;
  setCurrentIndex(i);
  scrollTo(i);
}

const QImage *TKidePreviewThumbnails::Picture(int index) {
  if (const QImage *picture = FPictures.object(index))
    return picture;
  // A set, so a row painted several times before its turn waits once.
  FPending.insert(index);
  if (!FDraw.isActive())
    FDraw.start();
  return nullptr;
}

void TKidePreviewThumbnails::DrawPending() {
  TKidePageStore *store = FModel.Store();
  if (!store)
    return;
  QElapsedTimer clock;
  clock.start();
  const qreal ratio = devicePixelRatioF();
  const QRect seen = viewport()->rect();
  // The time is checked between pages, so one slow page can overrun the slice; what is left goes
  // on at the next timeout.
  while (!FPending.empty() && clock.elapsed() < DrawSliceMs) {
    const int index = *FPending.begin();
    FPending.erase(FPending.begin());
    // Pages scrolled past meanwhile wait until they are seen again.
    const QModelIndex mi = FModel.index(index, 0);
    if (!mi.isValid() || !visualRect(mi).intersects(seen) || index >= store->Count())
      continue;
    const std::shared_ptr<const TKidePage> page = store->Page(index);
    // The smaller scale wins so that the whole page fits: for letter, 96 / 8.5 = 11.29 and 124 /
    // 11 = 11.27, so 11.27 dots per inch, doubled on a screen of ratio 2.
    const double fit = std::min(PictureWidth / page->Width(), PictureHeight / page->Height());
    const double dpi = fit * ratio;
    auto picture = std::make_unique<QImage>(KideRenderPage(*page, dpi, store->PageCount()));
    picture->setDevicePixelRatio(ratio);
    const int bytes = static_cast<int>(picture->sizeInBytes());
    // The cache takes ownership and counts bytes against KeptBytes, dropping the least recently
    // used pictures to make room.
    FPictures.insert(index, picture.release(), bytes);
    update(mi);
  }
  if (!FPending.empty())
    FDraw.start();
}
