#include "shell/pastewait.h"

#include "kvcore/kvtrans.h"

#include <QApplication>
#include <QCloseEvent>
#include <QCursor>
#include <QStatusBar>
#include <QWidget>

TKidePasteWait::TKidePasteWait(QWidget *window, QStatusBar *status) : FWindow(window), FStatus(status) {
  QApplication::setOverrideCursor(Qt::WaitCursor);
  if (FStatus) {
    FStatus->showMessage(Trans(QStringLiteral("Pasting the components from the clipboard...")));
    // The read that follows may hold the loop: the text is painted now.
    FStatus->repaint();
  }
  qApp->installEventFilter(this);
}

TKidePasteWait::~TKidePasteWait() {
  qApp->removeEventFilter(this);
  QApplication::restoreOverrideCursor();
  if (FStatus)
    FStatus->clearMessage();
  // Posted, they come after the paste's own work, in the order the user made them.
  for (auto &[receiver, event] : FHeld)
    if (receiver)
      QCoreApplication::postEvent(receiver, event.release());
  for (const QPointer<QWidget> &w : FCloses)
    if (w)
      QMetaObject::invokeMethod(w, &QWidget::close, Qt::QueuedConnection);
}

bool TKidePasteWait::eventFilter(QObject *watched, QEvent *event) {
  switch (event->type()) {
  case QEvent::ShortcutOverride:
    // Taken here, no menu shortcut runs; the key itself follows and is held.
    event->accept();
    return true;
  case QEvent::KeyPress:
  case QEvent::KeyRelease:
  case QEvent::MouseButtonPress:
  case QEvent::MouseButtonRelease:
  case QEvent::MouseButtonDblClick:
  case QEvent::Wheel:
    FHeld.emplace_back(watched, std::unique_ptr<QEvent>(event->clone()));
    return true;
  case QEvent::MouseMove:
  case QEvent::HoverMove:
    return true; // where the pointer went meanwhile matters to nobody
  case QEvent::Close:
    if (auto *w = qobject_cast<QWidget *>(watched); w && w->isWindow() && event->spontaneous()) {
      FCloses.emplace_back(w);
      event->ignore();
      return true;
    }
    return false;
  default:
    return false;
  }
}
