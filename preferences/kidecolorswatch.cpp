/*
 * Paints the current colour onto the button's icon and, on a click, hands it to the environment's
 * picker; a chosen colour comes back through SetColor, so the value and the icon stay in step.
 */
#include "preferences/kidecolorswatch.h"

#include "context/ikidedialogs.h"
#include "context/kidecontext.h"
#include "context/kideguard.h"
#include "kvcore/kvtrans.h"

#include <QPainter>
#include <QPixmap>

namespace {
// The low byte is red: 0x0000FF gives red and 0xFF0000 blue.
QColor ToQColor(TColor c) { return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF); }
} // namespace

TKideColorSwatch::TKideColorSwatch(QWidget *parent) : QToolButton(parent) {
  setIconSize(QSize(40, 14));
  connect(this, &QToolButton::clicked, this, [this] { KivoGuard(this, [this] { Choose(); }); });
  SetColor(0);
}

void TKideColorSwatch::SetColor(TColor color) {
  FColor = color & 0xFFFFFF;
  QPixmap pixmap(iconSize());
  pixmap.fill(ToQColor(FColor));
  QPainter p(&pixmap);
  p.setPen(palette().color(QPalette::WindowText));
  // A one-pixel outline reaches one pixel past the rectangle's width and height, so it is shrunk
  // to keep the right and bottom edges visible.
  p.drawRect(pixmap.rect().adjusted(0, 0, -1, -1));
  setIcon(QIcon(pixmap));
}

void TKideColorSwatch::Choose() {
  TKideContext *context = KideContext();
  IKideDialogs *dialogs = context ? context->Dialogs() : nullptr;
  TColor color = FColor;
  if (dialogs && dialogs->PickColor(window(), color))
    SetColor(color);
  window()->activateWindow();
}
