/*
 * Turns exceptions into messages, and lets hooks stand in for message boxes and modal dialogs.
 * KivoGuard reports through KivoShowMessage, so an installed message hook receives its failures
 * too.
 */
#include "context/kideguard.h"

#include "kvcore/kvdefine.h"
#include "kvcore/kverror.h"
#include "kvcore/kvtrans.h"

#include <QDialog>
#include <QMessageBox>
#include <exception>

TKivoShowMessageHook KivoShowMessageHook;
TKivoExecDialogHook KivoExecDialogHook;

void KivoShowMessage(QWidget *parent, const QString &message) {
  if (KivoShowMessageHook) {
    KivoShowMessageHook(parent, message);
    return;
  }
  QMessageBox::warning(parent, KivoTitle, message);
}

bool KivoGuard(QWidget *parent, const std::function<void()> &fn) noexcept {
  // The outer try covers the handlers: an exception thrown while showing a message would otherwise
  // leave this noexcept function and terminate the program.
  try {
    try {
      fn();
      return true;
    } catch (const EKivoError &e) {
      KivoShowMessage(parent, e.Message());
    } catch (const std::exception &e) {
      KivoShowMessage(parent, QString::fromUtf8(e.what()));
    } catch (...) {
      KivoShowMessage(parent, Trans(QStringLiteral("An unknown error occurred.")));
    }
  } catch (...) {
    // Showing the message failed as well; nothing more can be done from inside a slot.
  }
  return false;
}

int KivoExecDialog(QDialog *dialog) {
  if (KivoExecDialogHook)
    return KivoExecDialogHook(dialog);
  return dialog->exec();
}
