// kivo-designer: opens a report project file in the Kivo designer and writes it back.
//
// It is a host like any other: it loads libkivo.so at run time and talks to it only
// through the seven functions of kivo/kivo.h. Project files are the designer's byte
// buffers, kept on disk unchanged.
#include "hostoptions.h"
#include "kivolibrary.h"
#include "projectfile.h"
#include "screenshot.h"

#include <QApplication>
#include <QFileInfo>
#include <QMessageBox>
#include <QTemporaryDir>
#include <cstdio>
#include <memory>

namespace {

enum { ExitOk = 0, ExitUsage = 1, ExitFile = 2 };

// After the window closed: the project as the designer holds it, when it differs from
// what is on disk. Saving from the toolbar does not reset the designer's changed
// state, so the bytes are compared with the file's.
bool UnsavedProject(const TKivoLibrary &kivo, const THostProject &project, QByteArray &bytes) {
  void *buffer = nullptr;
  int32_t size = 0;
  if (!kivo.DesignerSave(&buffer, &size) || !buffer || size < 0)
    return false;
  bytes = QByteArray(static_cast<const char *>(buffer), size);
  return !project.OnDisk(bytes);
}

int SaveOnClose(const TKivoLibrary &kivo, THostProject &project, TCloseAction action, bool interactive) {
  QByteArray bytes;
  if (!UnsavedProject(kivo, project, bytes) || action == TCloseAction::caDiscard)
    return ExitOk;
  if (action == TCloseAction::caAsk) {
    if (!interactive)
      return ExitOk;
    const QString name = project.Path().isEmpty() ? QStringLiteral("the new project") : QFileInfo(project.Path()).fileName();
    const auto answer = QMessageBox::question(nullptr, QStringLiteral("Kivo Designer"),
                                              QStringLiteral("Save the changes to %1?").arg(name),
                                              QMessageBox::Save | QMessageBox::Discard, QMessageBox::Save);
    if (answer != QMessageBox::Save)
      return ExitOk;
  }
  if (project.Path().isEmpty() && !project.AskPath()) {
    if (!interactive)
      HostMessage(false, QStringLiteral("a new project has no file name to be saved under; name one on the command line"));
    return interactive ? ExitOk : ExitFile;
  }
  QString error;
  if (!project.Write(bytes, error)) {
    HostMessage(interactive, error);
    return ExitFile;
  }
  return ExitOk;
}

} // namespace

int main(int argc, char **argv) {
  const THostOptions options = ParseHostOptions(argc, argv);
  if (options.Help) {
    std::fputs(qUtf8Printable(HostUsage()), stdout);
    return ExitOk;
  }
  if (!options.Error.isEmpty()) {
    std::fprintf(stderr, "kivo-designer: %s\n%s", qUtf8Printable(options.Error), qUtf8Printable(HostUsage()));
    return ExitUsage;
  }

  const bool screenshot = !options.Screenshot.isEmpty();
  // A screenshot needs no screen: without a display it is drawn offscreen.
  if (screenshot && !HostDisplayAvailable())
    qputenv("QT_QPA_PLATFORM", "offscreen");
  if (!HostDisplayAvailable()) {
    std::fprintf(stderr, "kivo-designer: no display server (DISPLAY and WAYLAND_DISPLAY are not set); "
                         "start it from a desktop session, or use --screenshot or QT_QPA_PLATFORM=offscreen\n");
    return ExitUsage;
  }
  // A screenshot shows the default window layout, and closing the window does not
  // touch the user's own settings.
  std::unique_ptr<QTemporaryDir> settings;
  if (screenshot) {
    settings = std::make_unique<QTemporaryDir>();
    qputenv("XDG_CONFIG_HOME", settings->path().toUtf8());
  }

  QApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("kivo-designer"));
  const bool interactive = !screenshot && QGuiApplication::platformName() != QLatin1String("offscreen") &&
                           QGuiApplication::platformName() != QLatin1String("minimal");

  TKivoLibrary kivo;
  QString error;
  if (!LoadKivoLibrary(KivoLibraryPath(), kivo, error)) {
    HostMessage(interactive, QStringLiteral("cannot load the designer library: %1").arg(error));
    return ExitUsage;
  }

  THostProject project(options.File.isEmpty() ? QString() : QFileInfo(options.File).absoluteFilePath(), interactive);
  QByteArray bytes;
  const bool existing = !project.Path().isEmpty() && QFileInfo::exists(project.Path());
  if (existing && !project.Read(bytes, error)) {
    HostMessage(interactive, error);
    return ExitFile;
  }

  kivo.KivoCreate(nullptr);
  if (existing && !THostProject::Check(bytes, error)) {
    HostMessage(interactive, QStringLiteral("%1 is not a project the designer can open, and was left as it is: %2")
                                 .arg(project.Path(), error));
    kivo.KivoFree();
    return ExitFile;
  }
  if (existing)
    project.SetDiskBytes(bytes);

  kivo.DesignerCreate(&project, &THostProject::SaveProc, &THostProject::SaveAsProc);
  // Without a file the designer starts on the environment's own new, empty project.
  if (existing)
    kivo.DesignerLoad(bytes.constData(), static_cast<int32_t>(bytes.size()));

  bool shot = false;
  if (screenshot)
    ScheduleScreenshot(options.Screenshot, QSize(1024, 700), &shot);
  kivo.DesignerShow();

  int result = ExitOk;
  if (screenshot)
    result = shot ? ExitOk : ExitFile;
  else
    result = SaveOnClose(kivo, project, options.OnClose, interactive);
  kivo.DesignerFree();
  kivo.KivoFree();
  return result;
}
