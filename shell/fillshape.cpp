/*
 * Paints one sample of a fill and reports a press together with the shape itself, so a single
 * handler can serve many shapes.
 */
#include "shell/fillshape.h"

#include "kvcore/components/kvstyle.h"

#include <QMouseEvent>
#include <QPainter>

TFillShape::TFillShape(Qt::BrushStyle style, QWidget *AOwner) : QWidget(AOwner), FStyle(style) {
  // Keeps a right press with this widget, so it arrives in mousePressEvent and no parent opens a
  // menu for it.
  setContextMenuPolicy(Qt::PreventContextMenu);
}

void TFillShape::SetBrushColor(TColor color) {
  if (color == FBrushColor)
    return;
  FBrushColor = color;
  update();
}

void TFillShape::SetPenColor(TColor color) {
  if (color == FPenColor)
    return;
  FPenColor = color;
  update();
}

void TFillShape::paintEvent(QPaintEvent *) {
  QPainter p(this);
  // A solid fill has no outline of its own; every other shape shows its outline.
  if (FStyle == Qt::SolidPattern)
    p.setPen(Qt::NoPen);
  else
    p.setPen(KivoColorToQColor(FPenColor));
  p.setBrush(QBrush(KivoColorToQColor(FBrushColor), FStyle));
  // A one-pixel outline is drawn one pixel beyond the rectangle's size: 20 wide would touch column
  // 20, outside 0 to 19.
  p.drawRect(FStyle == Qt::SolidPattern ? rect() : rect().adjusted(0, 0, -1, -1));
}

void TFillShape::mousePressEvent(QMouseEvent *event) {
  event->accept();
  emit pressed(this);
}
