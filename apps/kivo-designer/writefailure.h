#pragma once
// Why a project file could not be written, in words the user can act on: a full disk, a
// read-only folder or disk, a folder without permission, a missing folder. The system's
// own text for such failures is often no help ("Unknown error" for a full disk).

#include <QString>

// The reason writing needed bytes to path failed; systemError when nothing better is known.
QString DescribeWriteFailure(const QString &path, qint64 needed, const QString &systemError);
