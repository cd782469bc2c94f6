#pragma once
// The guard every command and event handler of the environment runs under, so that no
// exception leaves a Qt slot: a failure is shown as a message box with its text. Messages
// and modal dialogs go through the environment's dialog door (context/ikidedialogs.h), so
// tests answer them without a user.

#include <QString>
#include <functional>

class QDialog;
class QWidget;

// Shows the (already translated) message through the environment's dialog door; before
// there is an environment, in a message box.
void KivoShowMessage(QWidget *parent, const QString &message);

// Runs fn; a failure shows its message and is not passed on. Returns whether fn completed.
bool KivoGuard(QWidget *parent, const std::function<void()> &fn) noexcept;

// Runs a modal dialog through the dialog door and returns its result; before there is an
// environment, the dialog runs by itself.
int KivoExecDialog(QDialog *dialog);
