/*
 * Turns an exception thrown by shell code into a message: the guard picks the text by exception
 * type and passes it to the message function, which prefers the hook to a modal box.
 */
#include "shell/shellguard.h"

#include "kvcore/kvdefine.h"
#include "kvcore/kverror.h"
#include "kvcore/kvtrans.h"
#include "shell/shellhooks.h"

#include <QMessageBox>
#include <exception>

TKivoShellHooks KivoShellHooks;
TKivoShowMessageHook KivoShowMessageHook;

void KivoShowMessage(QWidget *parent, const QString &message) {
  if (KivoShowMessageHook) {
    KivoShowMessageHook(parent, message);
    return;
  }
  QMessageBox::warning(parent, KivoTitle, message);
}

bool KivoGuard(QWidget *parent, const std::function<void()> &fn) noexcept {
  // The outer try covers the handlers below as well. A throw from the hook or the box would
  // otherwise leave a noexcept function and end the process.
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
