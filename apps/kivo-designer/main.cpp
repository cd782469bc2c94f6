// kivo-designer: opens a report project file in the Kivo designer and writes it back.
//
// It is a host like any other: it loads libkivo.so at run time and talks to it only
// through the seven functions of kivo/kivo.h, and shares the core package with it (to
// learn whether the designer could read a file, and to name the file in the caption). Project
// files are the designer's byte buffers, kept on disk unchanged. Saving happens while the
// window is open, through the save procedures: the designer asks Save, Discard or Cancel
// before its window closes with unsaved work, so nothing is asked after it has gone.
#include "hostoptions.h"
#include "kivolibrary.h"
#include "projectfile.h"
#include "screenshot.h"

#include <QApplication>
#include <QFileInfo>
#include <QTimer>
#include <QTemporaryDir>
#include <cstdio>
#include <memory>

namespace {

enum { ExitOk = 0, ExitUsage = 1, ExitFile = 2 };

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
  // Off screen nobody can answer a question, unless a key script (for tests) stands in.
  const bool interactive = !screenshot && (!qEnvironmentVariableIsEmpty("KIVO_KEY_SCRIPT") ||
                                           (QGuiApplication::platformName() != QLatin1String("offscreen") &&
                                            QGuiApplication::platformName() != QLatin1String("minimal")));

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
  kivo.DesignerCreate(&project, &THostProject::SaveProc, &THostProject::SaveAsProc);
  // Without a file the designer starts on its own new project (a report with one page);
  // a file named on the command line that does not exist yet is where it is saved.
  QString damaged;
  if (existing) {
    if (THostProject::Load(kivo, bytes, error)) {
      project.SetDiskBytes(bytes);
    } else {
      damaged = QStringLiteral("%1 is not a project the designer can open, and was left as it is: %2")
                    .arg(project.Path(), error);
      if (!interactive) {
        HostMessage(false, damaged);
        kivo.DesignerFree();
        kivo.KivoFree();
        return ExitFile;
      }
      // A user is offered the designer's new project in its place, over the window that
      // shows it; its first Save asks for a name, so the damaged file is never written over.
      project.StartNew();
    }
  }
  project.PublishFileName();

  bool shot = false;
  if (screenshot)
    ScheduleScreenshot(options.Screenshot, QSize(1024, 700), &shot);
  bool quit = false;
  if (!damaged.isEmpty())
    QTimer::singleShot(0, &app, [&damaged, &quit] {
      if (!OfferNewProject(true, damaged)) {
        quit = true;
        CloseDesignerWindow();
      }
    });
  kivo.DesignerShow();

  const int result = (screenshot && !shot) || quit ? ExitFile : ExitOk;
  kivo.DesignerFree();
  kivo.KivoFree();
  return result;
}
