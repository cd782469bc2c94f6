/*
 * Keeps a colour button's icon in step with its colour and runs the picker on it. SetColor alone
 * stores and redraws, so the constructor and both branches of Choose go through it.
 */
#include "preferences/kidecolorswatch.h"

#include "context/ikidecolorpicker.h"
#include "context/kidecontext.h"
#include "context/kideguard.h"
#include "kvcore/kvtrans.h"

#include <QColorDialog>
#include <QPainter>
#include <QPixmap>

namespace {
// Red is the low byte: 0x0000FF gives pure red and 0xFF0000 pure blue, the reverse of Qt's own
// order.
QColor ToQColor(TColor c) { return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF); }
TColor FromQColor(const QColor &c) { return static_cast<TColor>(c.red() | (c.green() << 8) | (c.blue() << 16)); }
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
  // An outline reaches one pixel past the rectangle's size, so 39 by 13 fills the 40 by 14 icon
  // exactly.
  p.drawRect(pixmap.rect().adjusted(0, 0, -1, -1));
  setIcon(QIcon(pixmap));
}

void TKideColorSwatch::Choose() {
  // The environment's colour picker where there is one; the platform's dialog otherwise.
  TKideContext *context = KideContext();
  if (IKideColorPicker *picker = context ? context->ColorPicker() : nullptr) {
    // The picker works on a copy, so a cancel leaves FColor alone.
    TColor color = FColor;
    if (picker->PickColor(color, window()))
      SetColor(color);
    window()->activateWindow();
    return;
  }
  QColorDialog dialog(ToQColor(FColor), window());
  dialog.setObjectName(QStringLiteral("ColorDialog"));
  dialog.setWindowTitle(Trans(QStringLiteral("Color")));
  if (KivoExecDialog(&dialog) == QDialog::Accepted)
    SetColor(FromQColor(dialog.currentColor()));
  window()->activateWindow();
}
