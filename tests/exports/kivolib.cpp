/*
 * Loads the library by path as a host would and hands the tests its seven entry points, the sample
 * project's bytes, the designer window and the resident memory size. The entry points and the
 * bytes are each built on first use and kept for the life of the process, and a failure while
 * building them ends it with status 2. Closing the designer runs on a chain of timers, which has
 * to be posted before the blocking show call.
 */
#include "kivolib.h"

#include <QApplication>
#include <QFile>
#include <QMainWindow>
#include <QTimer>
#include <cstdio>
#include <cstdlib>
#include <dlfcn.h>
#include <unistd.h>

namespace {

[[noreturn]] void Die(const char *what, const char *detail) {
  std::fprintf(stderr, "%s: %s\n", what, detail);
  std::exit(2);
}

template <class F> void Resolve(void *handle, const char *name, F &slot) {
  slot = reinterpret_cast<F>(dlsym(handle, name));
  if (!slot)
    Die("libkivo.so does not export", name);
}

// Keeps trying until the window shows, as the loop may start before it is visible.
void CloseWhenShown(void (*whileShown)(), int triesLeft) {
  // 500 tries left means the first try, which runs without delay. The 500 after it come 10 ms
  // apart, so the one with 0 left gives up after about 5 seconds.
  QTimer::singleShot(triesLeft == 500 ? 0 : 10, qApp, [=] {
    QMainWindow *w = DesignerWindow();
    if (w && w->isVisible()) {
      if (whileShown)
        whileShown();
      w->close();
    } else if (triesLeft > 0) {
      CloseWhenShown(whileShown, triesLeft - 1);
    } else {
      Die("the designer window", "did not show within five seconds");
    }
  });
}

} // namespace

const TKivoExports &Kivo() {
  static const TKivoExports exports = [] {
    const char *path = KIVO_BINARY_DIR "/lib/libkivo.so";
    void *handle = dlopen(path, RTLD_NOW | RTLD_LOCAL);
    if (!handle)
      Die("cannot load libkivo.so", dlerror());
    TKivoExports e{};
    Resolve(handle, "KivoCreate", e.KivoCreate);
    Resolve(handle, "KivoFree", e.KivoFree);
    Resolve(handle, "DesignerCreate", e.DesignerCreate);
    Resolve(handle, "DesignerLoad", e.DesignerLoad);
    Resolve(handle, "DesignerShow", e.DesignerShow);
    Resolve(handle, "DesignerSave", e.DesignerSave);
    Resolve(handle, "DesignerFree", e.DesignerFree);
    return e;
  }();
  return exports;
}

const QByteArray &SampleProject() {
  static const QByteArray bytes = [] {
    QFile f(QStringLiteral(KIVO_BINARY_DIR "/examples/sample.kvp"));
    if (!f.open(QIODevice::ReadOnly))
      Die("cannot read the sample project", qPrintable(f.fileName()));
    return f.readAll();
  }();
  return bytes;
}

QMainWindow *DesignerWindow() {
  if (!qApp)
    return nullptr;
  for (QWidget *w : QApplication::topLevelWidgets())
    if (auto *main = qobject_cast<QMainWindow *>(w))
      return main;
  return nullptr;
}

void PostCloseDesigner(void (*whileShown)()) { CloseWhenShown(whileShown, 500); }

long long ResidentBytes() {
  long long size = 0, resident = 0;
  if (FILE *f = std::fopen("/proc/self/statm", "r")) {
    if (std::fscanf(f, "%lld %lld", &size, &resident) != 2)
      resident = 0;
    std::fclose(f);
  }
  // statm counts pages: 1000 resident pages of 4096 bytes give 4096000. When the file cannot be
  // read the result is 0.
  return resident * sysconf(_SC_PAGESIZE);
}
