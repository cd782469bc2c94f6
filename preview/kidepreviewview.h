#pragma once
// The pages of a preview on screen: drawn on demand from the page records of the store
// (no page is kept as an image), continuous or one page at a time, at a zoom given in
// percent or fitted to the view's width or to whole pages. The preferences' preview
// options (Printing) are followed: the page's shadow, the grid, monochrome display.
//
// Ctrl+wheel zooms about the pointer in steps of the preview zoom step; the wheel scrolls
// (Shift+wheel sideways), and in single page view goes on to the next or previous page at
// the page's end. Words found are marked on the pages.

#include "preview/kidepreviewlayout.h"

#include "kvcore/kvclass.h"

#include <QAbstractScrollArea>
#include <QString>
#include <vector>

class TKidePageStore;

class TKidePreviewView : public QAbstractScrollArea {
  Q_OBJECT
public:
  enum class TZoomMode { Percent, PageWidth, WholePage };
  static constexpr double MinZoom = 10;
  static constexpr double MaxZoom = 1000;

  explicit TKidePreviewView(QWidget *parent = nullptr);

  // The pages shown; nil shows none. The view follows the store as pages are added.
  void SetStore(TKidePageStore *store);
  // The store has new pages (or a page count): laid out and drawn where they show.
  void PagesAdded();

  // The page shown (continuous: the one that takes most of the view), from 0; -1 with none.
  int CurrentPage() const { return FCurrent; }
  // Shows the page from its top.
  void GoToPage(int index);

  // The zoom as it is now, in percent, whatever the mode.
  double Zoom() const { return FZoom; }
  TZoomMode ZoomMode() const { return FMode; }
  void SetZoom(double percent);
  void SetZoomMode(TZoomMode mode);
  // Zooms by steps of the preview zoom step (negative: out), keeping the point of the page
  // under the viewport point where it is.
  void ZoomBy(int steps, QPoint about);
  // Pixels per inch at the zoom.
  double Factor() const;

  bool Continuous() const { return FLayout.Continuous(); }
  void SetContinuous(bool continuous);

  // The text to mark on the pages (any case), and the one match that is current: an item
  // of a page, scrolled into view.
  void SetSearchText(const QString &text);
  void SetCurrentMatch(int page, int item);
  const QString &SearchText() const { return FSearch; }

  const TKidePreviewLayout &Layout() const { return FLayout; }
  // The pages the last paint drew, and how many paints there were.
  const std::vector<int> &PaintedPages() const { return FPainted; }
  long long PaintCount() const { return FPaints; }
  // Where a page is drawn in the viewport now.
  QRect PageRectInView(int index) const;

signals:
  void currentPageChanged(int index);
  void zoomChanged(double percent);

protected:
  void paintEvent(QPaintEvent *event) override;
  void resizeEvent(QResizeEvent *event) override;
  void wheelEvent(QWheelEvent *event) override;
  void scrollContentsBy(int dx, int dy) override;

private:
  void PaintPages(QPainter &painter, const QRect &area);
  void PaintGrid(QPainter &painter, int index, const QRect &pageRect);
  void PaintMarks(QPainter &painter, int index, const QRect &pageRect);
  void ApplyZoom(double percent, bool keepMode);
  void UpdateScrollBars();
  void UpdateCurrent();
  void SetCurrent(int index);
  // The content's offset in the viewport: minus the scrolling, plus centring when the
  // content is smaller than the viewport.
  QPoint Offset() const;
  double DotsPerInch() const;
  double FittedZoom() const;

  TKidePageStore *FStore = nullptr;
  TKidePreviewLayout FLayout;
  double FZoom = 100;
  TZoomMode FMode = TZoomMode::Percent;
  int FCurrent = -1;
  QString FSearch;
  int FMatchPage = -1, FMatchItem = -1;
  std::vector<int> FPainted;
  long long FPaints = 0;
  bool FFollowingScroll = true;
};
