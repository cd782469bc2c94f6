#include "shell/colorpaintbox.h"

#include "kvcore/components/kvstyle.h"

#include <QMouseEvent>
#include <QPainter>

TColorPaintBox::TColorPaintBox(QWidget *AOwner) : QWidget(AOwner) {
  // A right click sets the background colour; neither the swatch nor the toolbar under
  // it opens a menu then.
  setContextMenuPolicy(Qt::PreventContextMenu);
  setAttribute(Qt::WA_OpaquePaintEvent);
}

void TColorPaintBox::SetCaption(const QString &caption) {
  if (caption == FCaption)
    return;
  FCaption = caption;
  update();
}

void TColorPaintBox::SetTextColor(TColor color) {
  FTextColor = color;
  update();
}

void TColorPaintBox::SetActive(bool active) {
  if (active == FActive)
    return;
  FActive = active;
  update();
}

void TColorPaintBox::SetColor(TColor color) {
  if (color == FColor)
    return;
  FColor = color;
  update();
}

TColor TColorPaintBox::FillColor() const {
  // $FF00FF is the transparent colour of the platform's bitmaps; a swatch of it would
  // show what lies behind, so it is filled with the next colour.
  return FColor == 0x00FF00FF ? 0x00FF00FE : FColor;
}

void TColorPaintBox::paintEvent(QPaintEvent *) {
  QPainter p(this);
  if (FActive) {
    p.fillRect(rect(), KivoColorToQColor(FillColor()));
    if (!FCaption.isEmpty()) {
      p.setPen(KivoColorToQColor(FTextColor));
      p.drawText(QRect(3, 4, width() - 3, height() - 4), Qt::AlignLeft | Qt::AlignTop, FCaption);
    }
    return;
  }
  p.fillRect(rect(), KivoColorToQColor(0xC0C0C0));
  p.setPen(KivoColorToQColor(0x808080));
  p.drawLine(0, 0, width(), height());
  p.drawLine(width() - 1, 0, -1, height());
}

void TColorPaintBox::mousePressEvent(QMouseEvent *event) {
  if (event->button() == Qt::RightButton)
    emit rightPressed(this);
  FPressed = event->button() == Qt::LeftButton;
  event->accept();
}

void TColorPaintBox::mouseReleaseEvent(QMouseEvent *event) {
  const bool click = FPressed && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint());
  FPressed = false;
  event->accept();
  if (click)
    emit clicked(this);
}

void TColorPaintBox::mouseDoubleClickEvent(QMouseEvent *event) {
  event->accept();
  if (event->button() == Qt::LeftButton)
    emit doubleClicked(this);
  else if (event->button() == Qt::RightButton)
    emit rightPressed(this);
}
