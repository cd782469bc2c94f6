#include "kvcore/kvregularfile.h"

#include "kvcore/kvtrans.h"

#include <QFileInfo>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

bool KivoIsRegularFile(const QString &path) { return QFileInfo(path).isFile(); }

bool KivoOpenRegularFile(QFile &file, QString &why) {
  const QString path = file.fileName();
  if (path.startsWith(QLatin1Char(':'))) {
    if (file.open(QIODevice::ReadOnly))
      return true;
    why = file.errorString();
    return false;
  }
  // Qt has no open that cannot wait: a FIFO is opened without waiting for a writer, then
  // told apart by what the open descriptor is, so nothing can be swapped in between.
  const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) {
    why = QString::fromLocal8Bit(std::strerror(errno));
    return false;
  }
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    why = S_ISDIR(st.st_mode) ? Trans(QStringLiteral("it is a folder, not a file"))
                              : Trans(QStringLiteral("it is not a regular file"));
    return false;
  }
  const int flags = ::fcntl(fd, F_GETFL);
  if (flags >= 0)
    ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
  if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
    ::close(fd);
    why = file.errorString();
    return false;
  }
  return true;
}
