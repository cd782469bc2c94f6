#include "host/kideenvironment.h"

#include "context/kidecontext.h"
#include "host/kidedesigner.h"
#include "host/kidedialogs.h"
#include "host/kidemodules.h"
#include "host/kideshelldefs.h"
#include "kvcore/kvdata.h"
#include "kvcore/kverror.h"
#include "kvcore/kvproj.h"
#include "kvcore/kvtrans.h"
#include "language/loadlanguage.h"
#include "shell/imagemanager.h"
#include "shell/kidetheme.h"

#include <QApplication>
#include <QPointer>
#include <QThreadPool>
#include <QToolTip>
#include <cstdlib>
#include <exception>
#include <memory>
#include <vector>

// What an exit() from inside the window's event handling leaves to the process's end.
// Not file-local: the stores into them must stay, as what they hold stays reachable only
// through them.
QApplication *GKeptApplication = nullptr;
TKideContext *GKeptContext = nullptr;
TKivoDataSystem *GKeptDataSystem = nullptr;

namespace {

bool GExists = false;
// Only set when the host had no application object of its own.
std::unique_ptr<QApplication> GOwnApplication;
std::vector<QPointer<QObject>> GApplicationOwned;
// Made before the modules start, as several of them hand their rooms to it.
std::unique_ptr<TKideContext> GContext;
TKideDialogs GDialogs;
std::unique_ptr<TKivoDataSystem> GDataSystem;

void EnsureApplication() {
  if (QCoreApplication *app = QCoreApplication::instance()) {
    if (!qobject_cast<QApplication *>(app))
      KivoError(Trans("The designer needs a QApplication, but the host made a plain Qt application object"));
    return;
  }
  if (!KideDisplayAvailable())
    KivoError(Trans("No display server: set DISPLAY or WAYLAND_DISPLAY, or QT_QPA_PLATFORM=offscreen"));
  // QApplication keeps references to both for its whole life.
  static int argc = 1;
  static char arg0[] = "kivo";
  static char *argv[] = {arg0, nullptr};
  GOwnApplication = std::make_unique<QApplication>(argc, argv);
}

void CreateProjectManager() {
  TKivoProjectManager *pm = KivoContainerControl->AdoptProjectManager(std::make_unique<TKivoProjectManager>());
  ::ProjectManager = pm;
  pm->SetName(QStringLiteral("KivoProject"));
}

// Frees the owned objects, always the first one left, as freeing one may free others.
void FreeApplicationOwned() {
  QToolTip::hideText();
  while (!GApplicationOwned.empty()) {
    QPointer<QObject> first = GApplicationOwned.front();
    GApplicationOwned.erase(GApplicationOwned.begin());
    delete first.data();
  }
  // Windows close their children with deleteLater; those go now, not at some later turn
  // of a loop the host may never run again.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// A host may end without KivoFree, or call it from an atexit handler of its own: the
// application object and the windows would then go after Qt's own statics (and ours made
// on first use), which crashes. Handlers run in the reverse order of their registration,
// so this one is registered again after each step that may make such statics, and runs
// before any of them is destroyed.
void FreeAtExit() {
  if (!GExists)
    return;
  // exit() called from inside the window's event handling (a save procedure, a host's
  // own event while DesignerShow runs): freeing the windows and the application now would
  // pull them out from under the dispatch that called exit, which never returns. The
  // process ends with them; held by these pointers they stay reachable, and the statics
  // that owned them no longer free them after Qt's own statics are gone. Qt's worker
  // threads (image conversion) would otherwise still run while those statics go: they end
  // first.
  if (KideDesignerBusy()) {
    GKeptApplication = GOwnApplication.release();
    GKeptContext = GContext.release();
    GKeptDataSystem = GDataSystem.release();
    QThreadPool::globalInstance()->waitForDone();
    return;
  }
  try {
    KideEnvironmentFree();
  } catch (...) {
    // The process is ending; nobody is left to tell.
  }
}

} // namespace

void KideGuardExit() {
  // Statics are made on the first rounds; a host that cycles for ever needs no more.
  static int registrations = 0;
  if (registrations < 256 && std::atexit(FreeAtExit) == 0)
    ++registrations;
}

bool KideDisplayAvailable() {
  const QString platform = qEnvironmentVariable("QT_QPA_PLATFORM").section(QLatin1Char(':'), 0, 0).trimmed();
  const bool needsX = platform.isEmpty() || platform == QLatin1String("xcb");
  const bool needsWayland = platform.isEmpty() || platform.startsWith(QLatin1String("wayland"));
  if (!needsX && !needsWayland)
    return true; // offscreen, minimal, vnc, eglfs, linuxfb: no display server to reach
  return (needsX && !qEnvironmentVariableIsEmpty("DISPLAY")) ||
         (needsWayland && !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"));
}

bool KideEnvironmentExists() { return GExists; }

void KideAddApplicationOwned(QObject *object) {
  if (object)
    GApplicationOwned.emplace_back(object);
}

void KideEnvironmentCreate(IKideDialogs *dialogs) {
  if (GExists)
    return;
  EnsureApplication();
  GExists = true;
  GContext = std::make_unique<TKideContext>();
  GContext->SetDialogs(dialogs ? dialogs : &GDialogs);
  StartKideModules(*GContext);
  LoadLanguage();
  CreateProjectManager();
  GDataSystem = std::make_unique<TKivoDataSystem>();
  KivoDataSystem = GDataSystem.get();
  if (ImageManager)
    ImageManager->ProcessModule(KivoLibraryImageModule);
  KideGuardExit();
}

void KideEnvironmentFree() {
  if (!GExists)
    return;
  // Every step runs, so that one failure does not keep the rest alive; the first
  // failure passes on at the end.
  std::exception_ptr first;
  auto step = [&first](auto &&fn) {
    try {
      fn();
    } catch (...) {
      if (!first)
        first = std::current_exception();
    }
  };
  // The data system goes first, its global cleared before the object is freed.
  step([] {
    KivoDataSystem = nullptr;
    GDataSystem.reset();
  });
  step(FreeApplicationOwned);
  // A host with windows of its own gets its look back once ours are gone.
  step(KivoRestoreHostLook);
  step(KideDesignerForget);
  step([] { StopKideModules(*GContext); });
  step([] { GContext.reset(); });
  GExists = false;
  step([] { GOwnApplication.reset(); });
  if (first)
    std::rethrow_exception(first);
}
