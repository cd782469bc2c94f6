#include "context/kideguard.h"

#include "context/ikidedialogs.h"
#include "context/kidecontext.h"

#include "kvcore/kvdefine.h"
#include "kvcore/kverror.h"
#include "kvcore/kvtrans.h"

#include <QDialog>
#include <QMessageBox>
#include <exception>

namespace {
// The guard is called from everywhere, also where nothing holds the context.
IKideDialogs *Door() {
  TKideContext *context = KideContext();
  return context ? context->Dialogs() : nullptr;
}
} // namespace

void KivoShowMessage(QWidget *parent, const QString &message) {
  if (IKideDialogs *dialogs = Door()) {
    dialogs->ShowMessage(parent, message);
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
  if (IKideDialogs *dialogs = Door())
    return dialogs->ExecDialog(dialog);
  return dialog->exec();
}
