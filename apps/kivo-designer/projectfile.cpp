#include "projectfile.h"
#include "writefailure.h"
#include "kivolibrary.h"

#include "kvcore/kvproj.h"
#include "kvcore/kvregularfile.h"

#include <QApplication>
#include <QFile>
#include <QFileDialog>
#include <QDir>
#include <QFileInfo>
#include <QMainWindow>
#include <QMessageBox>
#include <QPushButton>
#include <QSaveFile>
#include <QStandardPaths>
#include <cstdio>

namespace {
// The user's documents folder, or the home folder where there is none.
QString DocumentsFolder() {
  const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
  return !documents.isEmpty() && QFileInfo(documents).isDir() ? documents : QDir::homePath();
}

QWidget *DialogParent() {
  if (QWidget *w = QApplication::activeModalWidget())
    return w;
  return QApplication::activeWindow();
}
} // namespace

void HostMessage(bool interactive, const QString &text) {
  std::fprintf(stderr, "kivo-designer: %s\n", qUtf8Printable(text));
  if (interactive)
    QMessageBox::warning(DialogParent(), QStringLiteral("Kivo Designer"), text);
}

bool OfferNewProject(bool interactive, const QString &text) {
  std::fprintf(stderr, "kivo-designer: %s\n", qUtf8Printable(text));
  if (!interactive)
    return false;
  QMessageBox box(QMessageBox::Warning, QStringLiteral("Kivo Designer"), text, QMessageBox::NoButton, DialogParent());
  box.setObjectName(QStringLiteral("DamagedProject"));
  box.setInformativeText(QStringLiteral("Start on a new project instead?"));
  QPushButton *start = box.addButton(QStringLiteral("&New Project"), QMessageBox::AcceptRole);
  QPushButton *quit = box.addButton(QStringLiteral("&Quit"), QMessageBox::RejectRole);
  box.setDefaultButton(start);
  box.setEscapeButton(quit);
  box.exec();
  return box.clickedButton() == start;
}

void CloseDesignerWindow() {
  for (QWidget *w : QApplication::topLevelWidgets())
    if (qobject_cast<QMainWindow *>(w) && w->isVisible())
      w->close();
}

THostProject::THostProject(QString path, bool interactive) : FPath(std::move(path)), FInteractive(interactive) {}

void THostProject::StartNew() {
  FPath.clear();
  FDiskBytes.clear();
  FHaveDiskBytes = false;
}

bool THostProject::Read(QByteArray &bytes, QString &error) const {
  QFile file(FPath);
  QString why;
  if (!KivoOpenRegularFile(file, why)) {
    error = QStringLiteral("cannot read %1: %2").arg(FPath, why);
    return false;
  }
  // The designer takes the size as a 32-bit count.
  if (file.size() > 0x7fffffff) {
    error = QStringLiteral("%1 is too large to be a project (%2 bytes)").arg(FPath).arg(file.size());
    return false;
  }
  bytes = file.readAll();
  if (file.error() != QFileDevice::NoError) {
    error = QStringLiteral("cannot read %1: %2").arg(FPath, file.errorString());
    return false;
  }
  return true;
}

bool THostProject::Load(const TKivoLibrary &kivo, const QByteArray &bytes, QString &error) {
  // The designer gives no word when a project cannot be read, but its project lives in
  // the core this host shares: a stream read in whole is counted there, and a failed
  // one leaves its reason. So the bytes are read once, by the load itself, and a
  // damaged file is reported and left alone instead of opening as an empty project
  // that a Save would write over it.
  const std::uint64_t before = ProjectManager ? ProjectManager->LoadedStreams() : 0;
  kivo.DesignerLoad(bytes.constData(), static_cast<int32_t>(bytes.size()));
  if (ProjectManager && ProjectManager->LoadedStreams() != before)
    return true;
  error = ProjectManager && !ProjectManager->LoadError().isEmpty() ? ProjectManager->LoadError()
                                                                 : QStringLiteral("the designer could not read it");
  return false;
}

bool THostProject::Write(const QByteArray &bytes, QString &error) {
  QSaveFile file(FPath);
  // The flush must succeed before the commit: Qt's commit does not notice that writing
  // the buffered bytes failed (a full disk) and would put an empty file in the old one's
  // place.
  const bool written = file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.flush();
  if (!written)
    file.cancelWriting();
  if (!written || !file.commit()) {
    const QString reason = DescribeWriteFailure(FPath, bytes.size(), file.errorString());
    error = QStringLiteral("cannot save the project to %1: %2").arg(FPath, reason);
    return false;
  }
  SetDiskBytes(bytes);
  return true;
}

void THostProject::SetDiskBytes(const QByteArray &bytes) {
  FDiskBytes = bytes;
  FHaveDiskBytes = true;
}

bool THostProject::AskPath(bool elsewhere) {
  if (!FInteractive)
    return false;
  // A new project is proposed in the documents folder, not wherever the program was started.
  QString start = FPath.isEmpty() ? QDir(DocumentsFolder()).filePath(QStringLiteral("untitled.kvp")) : FPath;
  // After a failed write the folder that failed is no place to start looking.
  if (elsewhere)
    start = QDir(QDir::homePath()).filePath(QFileInfo(start).fileName());
  QString path = QFileDialog::getSaveFileName(DialogParent(), QStringLiteral("Save Project As"), start,
                                              QStringLiteral("Kivo projects (*.kvp);;All files (*)"));
  if (path.isEmpty())
    return false;
  if (QFileInfo(path).suffix().isEmpty())
    path += QStringLiteral(".kvp");
  FPath = path;
  FHaveDiskBytes = false;
  return true;
}

bool THostProject::OfferSaveAs(const QString &error) {
  QString text = error + QLatin1Char('.');
  text[0] = text[0].toUpper();
  QMessageBox box(QMessageBox::Warning, QStringLiteral("Kivo Designer"), text, QMessageBox::NoButton, DialogParent());
  box.setObjectName(QStringLiteral("SaveFailed"));
  box.setInformativeText(QStringLiteral("Your changes are still in the designer. Save them somewhere else?"));
  QPushButton *saveAs = box.addButton(QStringLiteral("Save &As..."), QMessageBox::AcceptRole);
  box.addButton(QMessageBox::Cancel);
  box.setDefaultButton(saveAs);
  box.exec();
  return box.clickedButton() == saveAs;
}

bool THostProject::Store(const QByteArray &bytes) {
  const QString before = FPath;
  const bool hadDiskBytes = FHaveDiskBytes;
  QString error;
  while (!Write(bytes, error)) {
    std::fprintf(stderr, "kivo-designer: %s\n", qUtf8Printable(error));
    if (!FInteractive || !OfferSaveAs(error) || !AskPath(true)) {
      FPath = before;
      FHaveDiskBytes = hadDiskBytes;
      return false;
    }
  }
  return true;
}

void THostProject::Saved(const QByteArray &bytes, bool stored) {
  if (stored)
    PublishFileName();
  // Bytes that are not on disk are work the designer must not count as saved.
  else if (!OnDisk(bytes) && ProjectManager)
    ProjectManager->SetDataChanged();
}

void THostProject::PublishFileName() const {
  if (ProjectManager)
    ProjectManager->SetFileName(FPath);
}

void THostProject::SaveProc(const void *buffer, int32_t size, void *userData) {
  auto *self = static_cast<THostProject *>(userData);
  // The buffer is the library's only during this call: copy it first.
  const QByteArray bytes(static_cast<const char *>(buffer), size > 0 ? size : 0);
  if (self->FPath.isEmpty() && !self->AskPath()) {
    if (!self->FInteractive)
      HostMessage(false, QStringLiteral("the new project has no file name to be saved under"));
    self->Saved(bytes, false);
    return;
  }
  self->Saved(bytes, self->Store(bytes));
}

void THostProject::SaveAsProc(const void *buffer, int32_t size, void *userData) {
  auto *self = static_cast<THostProject *>(userData);
  const QByteArray bytes(static_cast<const char *>(buffer), size > 0 ? size : 0);
  const QString before = self->FPath;
  const bool hadDiskBytes = self->FHaveDiskBytes;
  if (!self->AskPath()) {
    // Cancelled: the project is as saved as it was before.
    self->Saved(bytes, false);
    return;
  }
  const bool stored = self->Store(bytes);
  if (!stored) {
    self->FPath = before;
    self->FHaveDiskBytes = hadDiskBytes;
  }
  self->Saved(bytes, stored);
}
