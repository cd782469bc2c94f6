/*
 * Keeps window places and dismissed notes in the settings. PrepareToolWin records the designed
 * size, SaveToolWin writes the geometry and RestoreToolWin reads it back, so the first should run
 * before the last. Both writers of settings close their section lock before calling Save.
 */
#include "kvcore/kvtoolutil.h"

#include "kvcore/kvsettings.h"
#include "kvcore/kvtrans.h"

#include <QCheckBox>
#include <QGuiApplication>
#include <QMessageBox>
#include <QScreen>
#include <QWidget>

namespace {
const char *const DesignSizeProperty = "kivoDesignSize";

QRect ClampToScreens(QRect r) {
  const QList<QScreen *> screens = QGuiApplication::screens();
  if (screens.isEmpty())
    return r;
  // Any overlap with a screen is enough, so a window partly outside keeps its place.
  for (QScreen *s : screens)
    if (s->availableGeometry().intersects(r))
      return r;
  // Off every screen (a monitor that is gone): bring it onto the nearest one.
  QScreen *nearest = screens.front();
  qint64 best = -1;
  for (QScreen *s : screens) {
    const QPoint d = s->availableGeometry().center() - r.center();
    // Squared distances rank the screens without a root, and 64-bit products keep large offsets
    // from overflowing.
    const qint64 dist = qint64(d.x()) * d.x() + qint64(d.y()) * d.y();
    if (best < 0 || dist < best) {
      best = dist;
      nearest = s;
    }
  }
  const QRect area = nearest->availableGeometry();
  // Shrinking comes first, since std::clamp needs an upper bound no lower than the lower one.
  // QRect::right() is left + width - 1, hence the + 1: for an area from 0 to 1919 and a width of
  // 400, the largest left is 1520.
  r.setSize(r.size().boundedTo(area.size()));
  r.moveLeft(std::clamp(r.left(), area.left(), area.right() - r.width() + 1));
  r.moveTop(std::clamp(r.top(), area.top(), area.bottom() - r.height() + 1));
  return r;
}
} // namespace

QString ToolWinSection(const QWidget *window) {
  QString name = window->objectName();
  if (name.isEmpty())
    name = QString::fromLatin1(window->metaObject()->className());
  return QStringLiteral("ToolWin_") + name;
}

void PrepareToolWin(QWidget *window) {
  if (!window)
    return;
  window->setProperty(DesignSizeProperty, window->size());
}

void RestoreToolWin(QWidget *window) {
  if (!window)
    return;
  QRect r;
  {
    TKivoSettingsLock lock(ToolWinSection(window));
    if (KivoSettings->ValueExists(QStringLiteral("Left")) && KivoSettings->ValueExists(QStringLiteral("Top"))) {
      // Without PrepareToolWin the property yields an invalid size, and the current size serves
      // instead.
      const QSize design = window->property(DesignSizeProperty).toSize().isValid()
                               ? window->property(DesignSizeProperty).toSize()
                               : window->size();
      r = QRect(KivoSettings->ReadInteger(QStringLiteral("Left"), 0), KivoSettings->ReadInteger(QStringLiteral("Top"), 0),
                KivoSettings->ReadInteger(QStringLiteral("Width"), design.width()),
                KivoSettings->ReadInteger(QStringLiteral("Height"), design.height()));
    }
  }
  // With no stored place r is still the default, invalid rectangle, so control falls through to
  // centring.
  if (r.isValid() && r.width() > 0 && r.height() > 0) {
    const QRect placed = ClampToScreens(r);
    window->resize(placed.size().expandedTo(window->minimumSize()));
    window->move(placed.topLeft());
    return;
  }
  if (QWidget *parent = window->parentWidget() ? window->parentWidget()->window() : nullptr) {
    const QPoint centre = parent->frameGeometry().center();
    window->move(centre - QPoint(window->width() / 2, window->height() / 2));
  }
}

void SaveToolWin(QWidget *window) {
  if (!window)
    return;
  {
    TKivoSettingsLock lock(ToolWinSection(window));
    // pos() includes the window frame, as move() does, while width and height leave it out, as
    // resize() does; the pairs must match or the window drifts.
    const QPoint pos = window->pos();
    KivoSettings->WriteInteger(QStringLiteral("Left"), pos.x());
    KivoSettings->WriteInteger(QStringLiteral("Top"), pos.y());
    KivoSettings->WriteInteger(QStringLiteral("Width"), window->width());
    KivoSettings->WriteInteger(QStringLiteral("Height"), window->height());
  }
  KivoSettings->Save();
}

bool OptionalDialogSuppressed(const QString &key) {
  TKivoSettingsLock lock(QStringLiteral("OptionalDialogs"));
  return KivoSettings->ReadBool(key, false);
}

// Turning a note back on deletes its key, and reading a missing key gives false.
void SetOptionalDialogSuppressed(const QString &key, bool suppressed) {
  {
    TKivoSettingsLock lock(QStringLiteral("OptionalDialogs"));
    if (suppressed)
      KivoSettings->WriteBool(key, true);
    else
      KivoSettings->DeleteKey(key);
  }
  KivoSettings->Save();
}

void ShowOptionalDialog(const QString &caption, const QString &message, const QString &key, QWidget *parent) {
  if (OptionalDialogSuppressed(key))
    return;
  QMessageBox box(QMessageBox::Information, caption, message, QMessageBox::Ok, parent);
  box.setObjectName(QStringLiteral("OptionalDialog"));
  auto *check = new QCheckBox(Trans(QStringLiteral("Don't show this message again")), &box);
  box.setCheckBox(check);
  box.exec();
  // An unticked box writes nothing, so the note appears again next time.
  if (check->isChecked())
    SetOptionalDialogSuppressed(key, true);
}
