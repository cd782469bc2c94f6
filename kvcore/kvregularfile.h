#pragma once
// Opening a file the designer reads (settings, connections, pictures, packages, scripts):
// only a regular file is opened. A FIFO in its place would hold the open call until some
// other process writes to it, which may be never, and a device or a socket is no file of
// ours either.
//
//   QFile file(path);
//   QString why;
//   if (!KivoOpenRegularFile(file, why))
//     KivoError(Trans("%1 cannot be read: %2").arg(path, why));
//
// Paths into the compiled resources (":/...") are opened as they are.

#include "kvcore/kvglobal.h"

#include <QFile>
#include <QString>

// Opens file for reading when its name (after symbolic links) is a regular file; otherwise
// leaves it closed and sets why to the reason in words.
KVCORE_API bool KivoOpenRegularFile(QFile &file, QString &why);
// Whether path names a regular file, after symbolic links.
KVCORE_API bool KivoIsRegularFile(const QString &path);
