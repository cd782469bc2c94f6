#pragma once
// The guard every command and event handler of the shell runs under, so that no
// exception leaves a Qt slot: a failure is shown as a message box with its text.

#include <QString>
#include <functional>

class QWidget;

// Shows a message to the user; replaced by tests to see the message without a box.
using TKivoShowMessageHook = std::function<void(QWidget *parent, const QString &message)>;
extern TKivoShowMessageHook KivoShowMessageHook;

// Shows the (already translated) message through the hook, or in a message box.
void KivoShowMessage(QWidget *parent, const QString &message);

// Runs fn; a failure shows its message and is not passed on. Returns whether fn completed.
bool KivoGuard(QWidget *parent, const std::function<void()> &fn) noexcept;
