/*
 * Draws a scale beside the view's current page, reading the page's place, size and factor from the
 * view at each paint and keeping no copy of them. Signals of the view and its scroll bars just ask
 * for a repaint. The horizontal and vertical rulers share the same arithmetic along one axis and
 * differ when they draw.
 */
#include "preview/kidepreviewruler.h"

#include "preview/kidepreviewview.h"

#include <QPainter>
#include <QScrollBar>
#include <cmath>

TKidePreviewRuler::TKidePreviewRuler(TKidePreviewView *view, Qt::Orientation orientation, bool centimetres, QWidget *parent)
    : QWidget(parent), FView(view), FOrientation(orientation), FCentimetres(centimetres) {
  setObjectName(orientation == Qt::Horizontal ? QStringLiteral("PreviewHorzRuler") : QStringLiteral("PreviewVertRuler"));
  if (orientation == Qt::Horizontal)
    setFixedHeight(Thickness);
  else
    setFixedWidth(Thickness);
  const auto repaint = [this] { update(); };
  connect(view, &TKidePreviewView::zoomChanged, this, repaint);
  connect(view, &TKidePreviewView::currentPageChanged, this, repaint);
  connect(view->horizontalScrollBar(), &QScrollBar::valueChanged, this, repaint);
  connect(view->verticalScrollBar(), &QScrollBar::valueChanged, this, repaint);
}

QSize TKidePreviewRuler::sizeHint() const { return QSize(Thickness, Thickness); }

void TKidePreviewRuler::paintEvent(QPaintEvent *) {
  QPainter p(this);
  p.fillRect(rect(), palette().window());
  const int page = FView->CurrentPage();
  if (page < 0)
    return;
  const bool horizontal = FOrientation == Qt::Horizontal;
  // The page's edge in the view, in this ruler's pixels.
  const QRect r = FView->PageRectInView(page);
  // Both corners are mapped to the window, the common ancestor, so the scale meets the page even
  // where ruler and viewport start at different places.
  const QPoint origin = FView->viewport()->mapTo(this->window(), r.topLeft()) - mapTo(this->window(), QPoint(0, 0));
  const double start = horizontal ? origin.x() : origin.y();
  const double length = horizontal ? r.width() : r.height();
  const double pixelsPerUnit = FView->Factor() / (FCentimetres ? 2.54 : 1.0);
  // Ticks: ten to the centimetre, eight to the inch, fewer where they would crowd.
  const int parts = FCentimetres ? 10 : 8;
  int step = 1;
  // At factor 48 a centimetre is 18.9 pixels and a tenth 1.9, so step doubles to 4 (7.6 pixels)
  // and ticks fall at 0, 4 and 8 tenths.
  while (pixelsPerUnit / parts * step < 4 && step < parts)
    step *= 2;
  p.fillRect(horizontal ? QRectF(start, 0, length, height()) : QRectF(0, start, width(), length), palette().base());
  p.setPen(palette().text().color());
  QFont font = p.font();
  font.setPixelSize(9);
  p.setFont(font);
  const int extent = horizontal ? width() : height();
  // Rounded up so that a broken last unit gets its ticks: 8.5 inches gives 9.
  const int units = static_cast<int>(std::ceil(length / pixelsPerUnit));
  for (int u = 0; u <= units; ++u) {
    for (int t = 0; t < parts; t += step) {
      const double at = start + (u + double(t) / parts) * pixelsPerUnit;
      // Cuts what lies past the paper; the half pixel keeps a tick that falls on the edge itself.
      if (at > start + length + 0.5)
        break;
      // Skips instead of leaving the loop, since later ticks may still come into the ruler.
      if (at < -1 || at > extent + 1)
        continue;
      const int tick = t == 0 ? Thickness : (t * 2 == parts ? Thickness / 2 : Thickness / 4);
      const int pos = static_cast<int>(std::lround(at));
      if (horizontal)
        p.drawLine(pos, Thickness - tick, pos, Thickness);
      else
        p.drawLine(Thickness - tick, pos, Thickness, pos);
      if (t == 0 && u > 0) {
        const QString label = QString::number(u);
        if (horizontal)
          p.drawText(QRect(pos + 2, 0, 30, Thickness / 2 + 2), Qt::AlignLeft | Qt::AlignVCenter, label);
        else
          p.drawText(QRect(0, pos + 1, Thickness / 2 + 4, 12), Qt::AlignLeft | Qt::AlignTop, label);
      }
    }
  }
}
