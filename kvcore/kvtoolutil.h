#pragma once
// Window helpers of the extension framework: dialogs and tool windows that reopen where
// the user left them, and notes the user may ask not to see again.

#include "kvcore/kvglobal.h"

#include <QString>

class QWidget;

// Readies a window for keeping its place: called once after it is created. Its size as
// designed is remembered, to fall back on when nothing is stored.
KVCORE_API void PrepareToolWin(QWidget *window);
// Puts the window where it was last (section "ToolWin_" + its object name, or its class
// name when it has none). A stored place that lies off every screen is moved back onto
// the nearest one; with nothing stored the window is centred on its parent window.
KVCORE_API void RestoreToolWin(QWidget *window);
// Stores the window's place and size for the next RestoreToolWin.
KVCORE_API void SaveToolWin(QWidget *window);
// The settings section that keeps the window's place.
KVCORE_API QString ToolWinSection(const QWidget *window);

// Shows a note with a "Don't show this message again" box, unless the user ticked it
// before; the choice is kept under key in the settings section "OptionalDialogs".
KVCORE_API void ShowOptionalDialog(const QString &caption, const QString &message, const QString &key,
                                   QWidget *parent = nullptr);
// Whether the note under key is no longer shown.
KVCORE_API bool OptionalDialogSuppressed(const QString &key);
KVCORE_API void SetOptionalDialogSuppressed(const QString &key, bool suppressed);
