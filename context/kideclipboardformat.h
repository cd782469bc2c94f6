#pragma once
// The clipboard format that carries copied components. Every environment uses the same
// name, so components copied in one process can be pasted in another.

#include <QString>

inline QString KivoComponentClipboardFormat() { return QStringLiteral("KIVO Component"); }
