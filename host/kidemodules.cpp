#include "host/kidemodules.h"

#include "core/kideinterface.h"
#include "host/kideshelldefs.h"
#include "shell/mainform.h"
#include "shell/menumanager.h"

#include <exception>
#include <iterator>

namespace {

// One row per module. A module that arrives later takes its place in this order:
// package manager; the twelve registration lists; shell definitions; image manager;
// menu manager; design buttons; page designer control; toolbar popup; core hook
// procedures; data connection wizard; preferences; main window module.
const TKideModule GModules[] = {
    {"shell definitions", &ShellDefsStart, &ShellDefsStop},
    {"menu manager", &MenuManagerStart, &MenuManagerStop},
    {"core hook procedures", &InstallKideInterface, nullptr},
    {"main window module", &MainFormModuleStart, nullptr},
};

int GStarted = 0;

} // namespace

std::span<const TKideModule> KideModules() { return GModules; }

int StartedKideModuleCount() { return GStarted; }

void StartKideModules() {
  while (GStarted < static_cast<int>(std::size(GModules))) {
    const TKideModule &m = GModules[GStarted];
    if (m.Start)
      m.Start();
    ++GStarted;
  }
}

void StopKideModules() {
  std::exception_ptr first;
  while (GStarted > 0) {
    const TKideModule &m = GModules[--GStarted];
    try {
      if (m.Stop)
        m.Stop();
    } catch (...) {
      if (!first)
        first = std::current_exception();
    }
  }
  if (first)
    std::rethrow_exception(first);
}
