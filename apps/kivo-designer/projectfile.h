#pragma once
// The project file the host keeps on disk, and the save procedures the designer calls.

#include "kivo/kivo.h"

struct TKivoLibrary;

#include <QByteArray>
#include <QString>

class THostProject {
public:
  // path may be empty (a new project) or name a file that does not exist yet.
  explicit THostProject(QString path, bool interactive);

  const QString &Path() const { return FPath; }
  // Reads the file; false with a message when it cannot be read.
  bool Read(QByteArray &bytes, QString &error) const;
  // Hands the bytes to the designer made last; false with the reason when it could not
  // read them (its project is then the new one it started with).
  static bool Load(const TKivoLibrary &kivo, const QByteArray &bytes, QString &error);

  // Replaces the file atomically; the old file stays untouched when writing fails.
  bool Write(const QByteArray &bytes, QString &error);
  // Whether these are the bytes last read from or written to the file.
  bool OnDisk(const QByteArray &bytes) const { return FHaveDiskBytes && bytes == FDiskBytes; }
  void SetDiskBytes(const QByteArray &bytes);

  // The project is a new one from now on, kept in no file until the user names one.
  void StartNew();

  // Asks the user for a file name to save under; false when cancelled or not interactive.
  // A new project's name is proposed in the user's documents folder.
  // elsewhere: after a failed write, starting in the home folder rather than the one
  // that failed.
  bool AskPath(bool elsewhere = false);

  // Given to DesignerCreate with this object as the host data. A save that does not
  // reach the disk says why and, with a user to ask, offers another place; when the
  // project is still not stored it is marked changed again in the designer, so the
  // designer keeps asking before its window closes.
  static void SaveProc(const void *buffer, int32_t size, void *userData);
  static void SaveAsProc(const void *buffer, int32_t size, void *userData);

  // Tells the designer's project (through the core the host shares with it) which file
  // holds it, for the window's caption.
  void PublishFileName() const;

private:
  // Writes the bytes to the file, or where the user chooses after a failure; false when
  // they are stored nowhere (the path is then what it was).
  bool Store(const QByteArray &bytes);
  // After a failed write: shows why and whether to save elsewhere.
  bool OfferSaveAs(const QString &error);
  void Saved(const QByteArray &bytes, bool stored);
  QString FPath;
  bool FInteractive;
  QByteArray FDiskBytes;
  bool FHaveDiskBytes = false;
};

// Reports a failure on standard error and, when interactive, in a message box.
void HostMessage(bool interactive, const QString &text);
// Reports a file that cannot be opened, and asks whether to start on a new project in its
// place; false when not interactive or when the user quits.
bool OfferNewProject(bool interactive, const QString &text);
// Closes the designer's window as its close button does, so that DesignerShow returns.
void CloseDesignerWindow();
