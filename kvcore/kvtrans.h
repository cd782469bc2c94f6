#pragma once
// The translation hook. Every text shown to the user passes through Trans; until the
// environment installs a lookup it returns its text unchanged.

#include "kvcore/kvglobal.h"

#include <QString>
#include <QStringList>

class QWidget;

using TTransFunc = QString (*)(const QString &);

// Callable as Trans("text"); the environment assigns its own lookup.
extern KVCORE_API TTransFunc Trans;
// Returns its argument; the value Trans has until a lookup is installed.
KVCORE_API QString TransIdentity(const QString &text);
// Marks a text that is translated where it is shown rather than where it is written (a
// caption in a table, a text a window's FormTrans translates), so that the translators'
// template has it: Translatable("Align &Left Edges"). Gives the text back unchanged.
constexpr const char *Translatable(const char *text) { return text; }

// The font character set of the loaded language (0 is the default set).
extern KVCORE_API int TransCharset;

// Fills each "%s" of a (translated) text in turn with the next argument; an argument's
// own "%s" is never filled again, and spare arguments or placeholders are left alone.
KVCORE_API QString KivoFormat(const QString &text, const QStringList &args);

// Text from outside (a name read from a damaged file) made fit to show in a message:
// control characters become "?", and a long text is cut to its first 64 characters.
KVCORE_API QString KivoPrintable(const QString &text);

// Passes the window title and every text-bearing child (labels, buttons, group
// boxes, check boxes, actions, menus, tab texts, tool tips) of a window through Trans.
KVCORE_API void FormTrans(QWidget *form);
