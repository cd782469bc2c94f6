#include "writefailure.h"

#include <QDir>
#include <QFileInfo>
#include <QLocale>
#include <QStorageInfo>

namespace {
// A file takes whole blocks, and the temporary copy needs its own; less free space than
// this on top of the bytes themselves counts as a full disk.
constexpr qint64 BlockSlack = 64 * 1024;

QString Size(qint64 bytes) { return QLocale::c().formattedDataSize(bytes, 1, QLocale::DataSizeTraditionalFormat); }
} // namespace

QString DescribeWriteFailure(const QString &path, qint64 needed, const QString &systemError) {
  const QFileInfo file(path);
  const QString folder = QDir::toNativeSeparators(file.absolutePath());
  const QFileInfo dir(file.absolutePath());
  if (!dir.exists())
    return QStringLiteral("the folder %1 does not exist").arg(folder);
  if (!dir.isDir())
    return QStringLiteral("%1 is not a folder").arg(folder);
  const QStorageInfo storage(file.absolutePath());
  if (storage.isValid() && storage.isReadOnly())
    return QStringLiteral("the disk that holds %1 is read-only").arg(folder);
  if (!dir.isWritable()) {
    // Without write permission for its owner the folder is read-only for everyone;
    // otherwise it belongs to someone else, who did not let this user write there.
    if (!dir.permission(QFileDevice::WriteOwner))
      return QStringLiteral("the folder %1 is read-only").arg(folder);
    return QStringLiteral("you have no permission to write in the folder %1").arg(folder);
  }
  if (file.exists() && !file.isWritable())
    return QStringLiteral("the file %1 is read-only").arg(QDir::toNativeSeparators(file.absoluteFilePath()));
  if (storage.isValid() && storage.bytesAvailable() >= 0 && storage.bytesAvailable() < needed + BlockSlack)
    return QStringLiteral("the disk is full (%1 free, %2 needed)").arg(Size(storage.bytesAvailable()), Size(needed));
  return systemError;
}
