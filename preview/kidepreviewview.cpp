/*
 * Shows a store's pages in a scroll area: the layout gives rectangles in content pixels, Offset
 * moves them into the viewport, and painting replays the page records there at the layout's
 * factor. Zoom changes go through ApplyZoom, which sets the factor, then the scroll ranges, then
 * tells listeners. FCurrent follows the scrolling through scrollContentsBy, except while
 * FFollowingScroll is off, when the method that moves the bars settles the current page itself.
 * SetStore empties the layout, and PagesAdded takes in whatever pages the store has beyond those
 * laid out.
 */
#include "preview/kidepreviewview.h"

#include "preview/kidepagestore.h"

#include "engine/kidepagerecord.h"

#include "kvcore/kvdefine.h"

#include <QImage>
#include <QPainter>
#include <QPaintEvent>
#include <QScreen>
#include <QScrollBar>
#include <QStyle>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>

namespace {

// Red is in the lowest byte: 0x0000FF is pure red.
QColor Rgb(TColor c) { return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF); }

Qt::PenStyle GridPen(int style) {
  switch (style) {
  case 1: return Qt::DashLine;
  case 2: return Qt::DotLine;
  case 3: return Qt::DashDotLine;
  case 4: return Qt::DashDotDotLine;
  case 5: return Qt::NoPen;
  default: return Qt::SolidLine;
  }
}

const QColor BackdropColor(0x80, 0x86, 0x8E);
const QColor ShadowColor(0x30, 0x34, 0x3A);
const QColor Found(255, 226, 60);
const QColor FoundCurrent(255, 150, 30);

} // namespace

TKidePreviewView::TKidePreviewView(QWidget *parent) : QAbstractScrollArea(parent) {
  setObjectName(QStringLiteral("PreviewView"));
  viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
  setFocusPolicy(Qt::StrongFocus);
  horizontalScrollBar()->setSingleStep(20);
  verticalScrollBar()->setSingleStep(20);
  FZoom = std::clamp(PreviewZoomFactor, MinZoom, MaxZoom);
}

// At least 1, because FittedZoom divides by it; 96 stands in when the widget has no screen.
double TKidePreviewView::DotsPerInch() const {
  const QScreen *s = screen();
  return s ? std::max(1.0, std::round(s->logicalDotsPerInchX())) : 96.0;
}

double TKidePreviewView::Factor() const { return DotsPerInch() * FZoom / 100.0; }

void TKidePreviewView::SetStore(TKidePageStore *store) {
  FStore = store;
  FLayout.Clear();
  // With -1 here, the new store's first page is signalled as a change even if page 0 was current
  // before.
  FCurrent = -1;
  FMatchPage = FMatchItem = -1;
  PagesAdded();
}

void TKidePreviewView::PagesAdded() {
  const int count = FStore ? FStore->Count() : 0;
  const bool first = FLayout.Count() == 0 && count > 0;
  for (int i = FLayout.Count(); i < count; ++i)
    FLayout.Append(FStore->PageSize(i));
  if (first) {
    // A fitted zoom needs a paper to fit, so it is worked out when the first page arrives; keeping
    // the mode lets later resizes fit again.
    ApplyZoom(FMode == TZoomMode::Percent ? FZoom : FittedZoom(), true);
    SetCurrent(0);
  } else {
    UpdateScrollBars();
  }
  viewport()->update();
}

// Content smaller than the view is centred, larger content is moved by the scroll bar, separately
// for x and y. Content 600 wide in a view of 1000 starts at x = 200; content 2000 wide scrolled by
// 300 starts at -300.
QPoint TKidePreviewView::Offset() const {
  const QSize content = FLayout.ContentSize();
  const QSize view = viewport()->size();
  const int x = content.width() < view.width() ? (view.width() - content.width()) / 2 : -horizontalScrollBar()->value();
  const int y = content.height() < view.height() ? (view.height() - content.height()) / 2 : -verticalScrollBar()->value();
  return QPoint(x, y);
}

QRect TKidePreviewView::PageRectInView(int index) const { return FLayout.PageRect(index).translated(Offset()); }

void TKidePreviewView::UpdateScrollBars() {
  const QSize content = FLayout.ContentSize();
  const QSize view = viewport()->size();
  horizontalScrollBar()->setPageStep(view.width());
  verticalScrollBar()->setPageStep(view.height());
  horizontalScrollBar()->setRange(0, std::max(0, content.width() - view.width()));
  verticalScrollBar()->setRange(0, std::max(0, content.height() - view.height()));
}

double TKidePreviewView::FittedZoom() const {
  if (FLayout.Count() == 0)
    return FZoom;
  const int index = std::max(0, FCurrent);
  const QSizeF paper = FLayout.Paper(index);
  const double dpi = DotsPerInch();
  // The view less the margins, and less a scroll bar's width that a fitted page may still
  // need in continuous view.
  const double bar = style()->pixelMetric(QStyle::PM_ScrollBarExtent);
  const double w = viewport()->width() - 2.0 * TKidePreviewLayout::Margin - (FLayout.Continuous() ? bar : 0);
  const double h = viewport()->height() - 2.0 * TKidePreviewLayout::Margin;
  const double byWidth = w / (paper.width() * dpi) * 100.0;
  const double byHeight = h / (paper.height() * dpi) * 100.0;
  const double zoom = FMode == TZoomMode::PageWidth ? byWidth : std::min(byWidth, byHeight);
  // Rounded down to a tenth so that the page does not outgrow the room. Letter at 96 dpi in a
  // continuous view of 1000 by 800 with a 16 pixel bar: the width allows 952 / 816 = 116.6 %, the
  // height 768 / 1056 = 72.7 %, and the whole page takes the smaller.
  return std::clamp(std::floor(zoom * 10) / 10, MinZoom, MaxZoom);
}

void TKidePreviewView::ApplyZoom(double percent, bool keepMode) {
  if (!keepMode)
    FMode = TZoomMode::Percent;
  FZoom = std::clamp(percent, MinZoom, MaxZoom);
  // The factor comes before the scroll ranges, which are computed from it, and both before the
  // signal, so that listeners read the new geometry.
  FLayout.SetFactor(Factor());
  UpdateScrollBars();
  viewport()->update();
  emit zoomChanged(FZoom);
}

void TKidePreviewView::SetZoom(double percent) {
  // Taken before ApplyZoom, whose new scroll ranges can move the bars and, through
  // scrollContentsBy, change FCurrent.
  const int page = FCurrent;
  ApplyZoom(percent, false);
  if (page >= 0)
    GoToPage(page);
}

void TKidePreviewView::SetZoomMode(TZoomMode mode) {
  FMode = mode;
  // Percent keeps the present zoom and merely ends the fitting on resize.
  if (mode == TZoomMode::Percent)
    return;
  const int page = FCurrent;
  ApplyZoom(FittedZoom(), true);
  if (page >= 0)
    GoToPage(page);
}

void TKidePreviewView::ZoomBy(int steps, QPoint about) {
  if (FLayout.Count() == 0)
    return;
  // With a step of 10, a fitted 72.7 goes up to 80 or down to 70, and from 80 to 90 or 70. The
  // 1e-9 keeps a zoom that is a hair off a multiple from being counted as the wrong one.
  const double step = std::max(1, PreviewZoomInc);
  // Steps land on multiples of the step, from wherever a fitted zoom left it.
  double target = steps > 0 ? std::floor((FZoom + 1e-9) / step + steps) * step : std::ceil((FZoom - 1e-9) / step + steps) * step;
  target = std::clamp(target, MinZoom, MaxZoom);
  if (target == FZoom)
    return;
  // The page point under the pointer, in inches of its page.
  const QPoint offset = Offset();
  const int index = FLayout.PageAt(about.y() - offset.y());
  const QRect before = FLayout.PageRect(index).translated(offset);
  const double oldFactor = FLayout.Factor();
  // May be negative or beyond the paper when the pointer is in a margin or gap; the same sum
  // turned round still finds the place.
  const QPointF inches((about.x() - before.left()) / oldFactor, (about.y() - before.top()) / oldFactor);
  ApplyZoom(target, false);
  const QRect after = FLayout.PageRect(index);
  const QPointF content(after.left() + inches.x() * FLayout.Factor(), after.top() + inches.y() * FLayout.Factor());
  // The bars move one after the other, so the current page is worked out once, after both are in
  // place.
  FFollowingScroll = false;
  // The content point less its place in the view is the scroll value that keeps it under the
  // pointer. The bars clamp it, so near the edges the point may shift.
  horizontalScrollBar()->setValue(static_cast<int>(std::lround(content.x() - about.x())));
  verticalScrollBar()->setValue(static_cast<int>(std::lround(content.y() - about.y())));
  FFollowingScroll = true;
  UpdateCurrent();
}

void TKidePreviewView::SetContinuous(bool continuous) {
  if (continuous == FLayout.Continuous())
    return;
  const int page = std::max(0, FCurrent);
  FLayout.SetContinuous(continuous);
  // Set in both directions, since single page view gives a rectangle just to this page.
  FLayout.SetSingle(page);
  UpdateScrollBars();
  if (FLayout.Count() > 0)
    GoToPage(page);
  viewport()->update();
}

void TKidePreviewView::GoToPage(int index) {
  if (FLayout.Count() == 0)
    return;
  index = std::clamp(index, 0, FLayout.Count() - 1);
  // Near the end of the report the scroll range stops short and another page may fill more of the
  // view; with following off, the page asked for still becomes current.
  FFollowingScroll = false;
  if (!FLayout.Continuous()) {
    FLayout.SetSingle(index);
    UpdateScrollBars();
    verticalScrollBar()->setValue(0);
  } else {
    // Leaves the gap visible above the page: page 0 scrolls to 16 - 16 = 0, a second letter page
    // at factor 96 to 1088 - 16 = 1072.
    verticalScrollBar()->setValue(FLayout.PageRect(index).top() - TKidePreviewLayout::Gap);
  }
  FFollowingScroll = true;
  SetCurrent(index);
  viewport()->update();
}

void TKidePreviewView::SetCurrent(int index) {
  if (index == FCurrent)
    return;
  FCurrent = index;
  emit currentPageChanged(index);
}

void TKidePreviewView::UpdateCurrent() {
  if (FLayout.Count() == 0)
    return;
  if (!FLayout.Continuous()) {
    SetCurrent(FLayout.Single());
    return;
  }
  // The page that takes most of the view; the first of equals.
  const int top = -Offset().y(), bottom = top + viewport()->height();
  const auto [first, last] = FLayout.PagesBetween(top, bottom);
  // The start value serves a view that meets no page, where the loop does not run.
  int best = std::clamp(first, 0, FLayout.Count() - 1), most = -1;
  for (int i = first; i <= last; ++i) {
    const QRect r = FLayout.PageRect(i);
    const int shown = std::min(bottom, r.bottom()) - std::max(top, r.top());
    // With letter pages at factor 96 and a view from 700 to 1500, page 0 shows 1071 - 700 = 371
    // pixels and page 1 shows 1500 - 1088 = 412, so page 1 becomes current.
    if (shown > most) {
      most = shown;
      best = i;
    }
  }
  SetCurrent(best);
}

void TKidePreviewView::scrollContentsBy(int, int) {
  // Repaints the viewport instead of shifting its pixels, as painting works from Offset.
  viewport()->update();
  if (FFollowingScroll)
    UpdateCurrent();
}

void TKidePreviewView::resizeEvent(QResizeEvent *event) {
  QAbstractScrollArea::resizeEvent(event);
  if (FMode != TZoomMode::Percent && FLayout.Count() > 0) {
    // Kept for the same reason as in SetZoom: fitting again may scroll, and the page is then
    // brought back to the top of the view.
    const int page = FCurrent;
    ApplyZoom(FittedZoom(), true);
    GoToPage(page);
  } else {
    UpdateScrollBars();
  }
}

void TKidePreviewView::wheelEvent(QWheelEvent *event) {
  if (event->modifiers() & Qt::ControlModifier) {
    const int delta = event->angleDelta().y();
    if (delta != 0)
      ZoomBy(delta > 0 ? 1 : -1, event->position().toPoint());
    event->accept();
    return;
  }
  QScrollBar *bar = verticalScrollBar();
  const int delta = event->angleDelta().y();
  if (!FLayout.Continuous() && !(event->modifiers() & Qt::ShiftModifier) && delta != 0 && FLayout.Count() > 0) {
    // At the end of a page the wheel goes on to the next one.
    if (delta < 0 && bar->value() >= bar->maximum() && FLayout.Single() + 1 < FLayout.Count()) {
      GoToPage(FLayout.Single() + 1);
      event->accept();
      return;
    }
    if (delta > 0 && bar->value() <= bar->minimum() && FLayout.Single() > 0) {
      GoToPage(FLayout.Single() - 1);
      // Going back opens the earlier page at its bottom, so reading upwards goes on without a
      // jump. This must follow GoToPage, which sets that page's scroll range.
      bar->setValue(bar->maximum());
      event->accept();
      return;
    }
  }
  if (event->modifiers() & Qt::ShiftModifier) {
    // The vertical wheel movement is used sideways: turning towards the user gives a negative
    // delta and moves the view right.
    horizontalScrollBar()->setValue(horizontalScrollBar()->value() - delta);
    event->accept();
    return;
  }
  QAbstractScrollArea::wheelEvent(event);
}

void TKidePreviewView::SetSearchText(const QString &text) {
  FSearch = text;
  viewport()->update();
}

void TKidePreviewView::SetCurrentMatch(int page, int item) {
  FMatchPage = page;
  FMatchItem = item;
  if (page >= 0 && FStore && page < FLayout.Count()) {
    // Page turning comes first, because in single page view PageRect is empty for a page that is
    // not shown.
    if (!FLayout.Continuous() && FLayout.Single() != page)
      GoToPage(page);
    const std::shared_ptr<const TKidePage> p = FStore->Page(page);
    if (item >= 0 && static_cast<size_t>(item) < p->Items().size()) {
      const TKivoRect &r = p->Items()[static_cast<size_t>(item)].Rect;
      const QRect pr = FLayout.PageRect(page);
      const double f = FLayout.Factor();
      const QRect mark(pr.left() + static_cast<int>(r.Left * f), pr.top() + static_cast<int>(r.Top * f),
                       std::max(1, static_cast<int>(r.Width() * f)), std::max(1, static_cast<int>(r.Height() * f)));
      // Into view with some room around it, unless it is in view already.
      const QRect seen(horizontalScrollBar()->value(), verticalScrollBar()->value(), viewport()->width(), viewport()->height());
      if (!seen.contains(mark)) {
        FFollowingScroll = false;
        // The match goes to the middle of the height; sideways the view moves when the match is
        // cut off there, putting its left edge a quarter of the width in.
        verticalScrollBar()->setValue(mark.center().y() - viewport()->height() / 2);
        if (mark.left() < seen.left() || mark.right() > seen.right())
          horizontalScrollBar()->setValue(mark.left() - viewport()->width() / 4);
        FFollowingScroll = true;
        UpdateCurrent();
      }
      // UpdateCurrent may have picked a neighbour that fills more of the view; the page holding
      // the match has to win.
      if (FLayout.Continuous())
        SetCurrent(page);
    }
  }
  viewport()->update();
}

void TKidePreviewView::paintEvent(QPaintEvent *event) {
  ++FPaints;
  // PaintPages notes here which pages it drew, and the monochrome pass below puts grids and marks
  // on those.
  FPainted.clear();
  QPainter painter(viewport());
  const QRect area = event->rect();
  if (!PreviewMonochrome) {
    PaintPages(painter, area);
    return;
  }
  // Monochrome: the pages are drawn in colour aside and shown in grey; the grid and the
  // marks of what was found keep their colour.
  const qreal ratio = viewport()->devicePixelRatioF();
  // Sized in device pixels for the exposed area alone, so a small repaint stays cheap and text
  // stays sharp on dense screens.
  QImage image((QSizeF(area.size()) * ratio).toSize(), QImage::Format_ARGB32_Premultiplied);
  image.setDevicePixelRatio(ratio);
  {
    // The block ends this painter before the image is converted. The translation brings the area's
    // corner to the image's origin, so PaintPages can go on using viewport coordinates.
    QPainter aside(&image);
    aside.translate(-area.topLeft());
    PaintPages(aside, area);
  }
  painter.drawImage(area.topLeft(), image.convertToFormat(QImage::Format_Grayscale8));
  for (int index : FPainted) {
    const QRect r = PageRectInView(index);
    painter.save();
    painter.setClipRect(r & area);
    PaintGrid(painter, index, r);
    painter.restore();
    if (!FSearch.isEmpty())
      PaintMarks(painter, index, r);
  }
}

void TKidePreviewView::PaintPages(QPainter &painter, const QRect &area) {
  painter.fillRect(area, BackdropColor);
  if (!FStore || FLayout.Count() == 0)
    return;
  const QPoint offset = Offset();
  // The band starts a shadow's depth higher, since a page that ends just above the area can still
  // cast its shadow into it.
  const auto [first, last] = FLayout.PagesBetween(area.top() - offset.y() - PreviewShadowDepth, area.bottom() - offset.y());
  const int shadow = std::max(0, PreviewShadowDepth);
  for (int i = first; i <= last; ++i) {
    const QRect r = FLayout.PageRect(i).translated(offset);
    if (!r.adjusted(0, 0, shadow, shadow).intersects(area))
      continue;
    if (shadow > 0)
      painter.fillRect(r.translated(shadow, shadow), ShadowColor);
    const std::shared_ptr<const TKidePage> page = FStore->Page(i);
    painter.save();
    // Keeps items that reach over the paper's edge off the backdrop and the neighbouring pages.
    painter.setClipRect(r & area);
    painter.fillRect(r, Qt::white);
    const double f = FLayout.Factor();
    page->Paint(painter, TKideReplayMap{f, f, 0, r.topLeft()}, FStore->PageCount());
    if (!PreviewMonochrome)
      PaintGrid(painter, i, r);
    painter.restore();
    if (!FSearch.isEmpty() && !PreviewMonochrome)
      PaintMarks(painter, i, r);
    FPainted.push_back(i);
  }
}

void TKidePreviewView::PaintGrid(QPainter &painter, int index, const QRect &pageRect) {
  if (PreviewGridHoriz <= 0 && PreviewGridVert <= 0)
    return;
  const double f = FLayout.Factor();
  // A pen of width 0 is cosmetic: lines stay one pixel wide at any zoom.
  painter.setPen(QPen(Rgb(PreviewGridColor), 0, GridPen(PreviewGridPenStyle)));
  const QSizeF paper = FLayout.Paper(index);
  // Paper 8.5 inches wide with a spacing of 1 gets lines at 1 to 8 and none on the edge itself.
  // The limit on n bounds the work when the spacing is tiny.
  for (int n = 1; PreviewGridHoriz > 0 && n * PreviewGridHoriz < paper.width() && n < 10000; ++n) {
    // Rounded from n each time rather than added up, so rounding errors do not grow across the
    // page.
    const int x = pageRect.left() + static_cast<int>(std::lround(n * PreviewGridHoriz * f));
    painter.drawLine(x, pageRect.top(), x, pageRect.bottom());
  }
  for (int n = 1; PreviewGridVert > 0 && n * PreviewGridVert < paper.height() && n < 10000; ++n) {
    const int y = pageRect.top() + static_cast<int>(std::lround(n * PreviewGridVert * f));
    painter.drawLine(pageRect.left(), y, pageRect.right(), y);
  }
}

void TKidePreviewView::PaintMarks(QPainter &painter, int index, const QRect &pageRect) {
  const std::shared_ptr<const TKidePage> page = FStore->Page(index);
  const double f = FLayout.Factor();
  painter.save();
  painter.setClipRect(pageRect);
  // Multiplying tints white paper and leaves black text black, so marks can be laid over a page
  // already painted.
  painter.setCompositionMode(QPainter::CompositionMode_Multiply);
  const auto &items = page->Items();
  for (size_t n = 0; n < items.size(); ++n) {
    if (items[n].Print == TKidePrintText::None)
      continue;
    // The same test as KidePreviewFind, so what the search stops at is also marked, and n can be
    // compared with FMatchItem.
    if (!page->ItemText(items[n], FStore->PageCount()).contains(FSearch, Qt::CaseInsensitive))
      continue;
    const TKivoRect &r = items[n].Rect;
    const QRectF mark(pageRect.left() + r.Left * f, pageRect.top() + r.Top * f, r.Width() * f, r.Height() * f);
    const bool current = index == FMatchPage && static_cast<int>(n) == FMatchItem;
    painter.fillRect(mark, current ? FoundCurrent : Found);
  }
  painter.restore();
}
