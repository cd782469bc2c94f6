#pragma once
// The project file the host keeps on disk, and the save procedures the designer calls.

#include "kivo/kivo.h"

#include <QByteArray>
#include <QString>

class THostProject {
public:
  // path may be empty (a new project) or name a file that does not exist yet.
  explicit THostProject(QString path, bool interactive);

  const QString &Path() const { return FPath; }
  // Reads the file; false with a message when it cannot be read.
  bool Read(QByteArray &bytes, QString &error) const;
  // Whether the bytes are a project the designer can open; the reason when not.
  // Needs the designer's environment (it supplies the stream decompression).
  static bool Check(const QByteArray &bytes, QString &error);

  // Replaces the file atomically; the old file stays untouched when writing fails.
  bool Write(const QByteArray &bytes, QString &error);
  // Whether these are the bytes last read from or written to the file.
  bool OnDisk(const QByteArray &bytes) const { return FHaveDiskBytes && bytes == FDiskBytes; }
  void SetDiskBytes(const QByteArray &bytes);

  // Asks the user for a file name to save under; false when cancelled or not interactive.
  bool AskPath();

  // Given to DesignerCreate with this object as the host data.
  static void SaveProc(const void *buffer, int32_t size, void *userData);
  static void SaveAsProc(const void *buffer, int32_t size, void *userData);

private:
  void SaveWithMessage(const QByteArray &bytes);
  QString FPath;
  bool FInteractive;
  QByteArray FDiskBytes;
  bool FHaveDiskBytes = false;
};

// Reports a failure on standard error and, when interactive, in a message box.
void HostMessage(bool interactive, const QString &text);
