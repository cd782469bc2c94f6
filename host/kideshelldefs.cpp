/*
 * Owns the container control and the recent-project list in file-local unique pointers, and
 * publishes them through two raw globals that ShellDefsStart sets and ShellDefsStop clears.
 */
#include "host/kideshelldefs.h"

#include "kvcore/kvproj.h"

TKivoContainerControl *KivoContainerControl = nullptr;
QStringList *KivoRecentProjects = nullptr;

namespace {
std::unique_ptr<TKivoContainerControl> GContainerControl;
std::unique_ptr<QStringList> GRecentProjects;
} // namespace

TKivoContainerControl::TKivoContainerControl() = default;

TKivoContainerControl::~TKivoContainerControl() {
  // The core's global must not outlive the manager it names.
  if (FProjectManager && ::ProjectManager == FProjectManager.get())
    ::ProjectManager = nullptr;
}

TKivoProjectManager *TKivoContainerControl::AdoptProjectManager(std::unique_ptr<TKivoProjectManager> manager) {
  // Must precede the assignment below, which deletes the old manager. The new manager is not put
  // into the core's global here.
  if (FProjectManager && ::ProjectManager == FProjectManager.get())
    ::ProjectManager = nullptr;
  FProjectManager = std::move(manager);
  return FProjectManager.get();
}

void ShellDefsStart() {
  if (!GContainerControl)
    GContainerControl = std::make_unique<TKivoContainerControl>();
  if (!GRecentProjects)
    GRecentProjects = std::make_unique<QStringList>();
  KivoContainerControl = GContainerControl.get();
  KivoRecentProjects = GRecentProjects.get();
}

void ShellDefsStop() {
  // Cleared before the objects are freed, so code run by their destructors finds null here.
  KivoContainerControl = nullptr;
  KivoRecentProjects = nullptr;
  GContainerControl.reset();
  GRecentProjects.reset();
}
