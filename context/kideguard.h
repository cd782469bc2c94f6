#pragma once
// The guard every command and event handler of the environment runs under, so that no
// exception leaves a Qt slot: a failure is shown as a message box with its text. Modal
// dialogs run through one function as well, so tests can answer them without a user.

#include <QString>
#include <functional>

class QDialog;
class QWidget;

// Shows a message to the user; replaced by tests to see the message without a box.
using TKivoShowMessageHook = std::function<void(QWidget *parent, const QString &message)>;
extern TKivoShowMessageHook KivoShowMessageHook;

// Shows the (already translated) message through the hook, or in a message box.
void KivoShowMessage(QWidget *parent, const QString &message);

// Runs fn; a failure shows its message and is not passed on. Returns whether fn completed.
bool KivoGuard(QWidget *parent, const std::function<void()> &fn) noexcept;

// Runs a modal dialog and returns its result; tests replace the runner to answer it.
using TKivoExecDialogHook = std::function<int(QDialog *dialog)>;
extern TKivoExecDialogHook KivoExecDialogHook;
int KivoExecDialog(QDialog *dialog);
