/*
 * Starts the environment's modules from a fixed table and stops them again in reverse. Both
 * directions share one counter that tells how far the table has been worked through, so a stop
 * undoes just the rows whose start went through. Table order is dependency order: the preferences
 * read a list that the shell definitions make, so their row has to come later.
 */
#include "host/kidemodules.h"

#include "core/kideinterface.h"
#include "host/kideshelldefs.h"
#include "preferences/kidepreferences.h"
#include "projecttree/kidedatawizard.h"
#include "projecttree/kideprojecttreeroom.h"
#include "propertypanel/kidepropertypanelform.h"
#include "registry/kidepackages.h"
#include "runner/kidereportrunner.h"
#include "registry/kideregcompeditor.h"
#include "registry/kideregcomponent.h"
#include "registry/kideregdataobject.h"
#include "registry/kideregdesigner.h"
#include "registry/kideregfunction.h"
#include "registry/kidereggroup.h"
#include "registry/kidereghandler.h"
#include "registry/kideregprojeditor.h"
#include "registry/kideregpropeditor.h"
#include "registry/kideregtoolbar.h"
#include "registry/kideregtoolwindow.h"
#include "shell/designbutton.h"
#include "shell/imagemanagerroom.h"
#include "shell/mainform.h"
#include "shell/menumanager.h"
#include "shell/toolbarpopup.h"

#include <exception>
#include <iterator>

namespace {

// Declared early because the table takes its address. The list pointer is read when the row runs,
// not when the table is built; until the shell definitions have started it is nil.
void StartPreferences();

// One row per module. A module that arrives later takes its place in this order:
// package manager; the twelve registration lists; shell definitions; image manager;
// menu manager; design buttons; page designer control; toolbar popup; core hook
// procedures; data connection wizard; report runner; project tree; preferences; main window
// module.
const TKideModule GModules[] = {
    {"package manager", &KIDEPackagesStart, &KIDEPackagesStop},
    {"components", &KIDERegComponentStart, &KIDERegComponentStop},
    {"component editors", &KIDERegComponentEditorStart, &KIDERegComponentEditorStop},
    {"data objects", &KIDERegDataObjectStart, &KIDERegDataObjectStop},
    {"event handlers", &KIDERegEventHandlerStart, &KIDERegEventHandlerStop},
    {"functions", &KIDERegFunctionStart, &KIDERegFunctionStop},
    {"component groups", &KIDERegGroupStart, &KIDERegGroupStop},
    {"project designers", &KIDERegProjectDesignerStart, &KIDERegProjectDesignerStop},
    {"project editors", &KIDERegProjectEditorStart, &KIDERegProjectEditorStop},
    {"project toolbars", &KIDERegProjectToolbarStart, &KIDERegProjectToolbarStop},
    {"project tool windows", &KIDERegProjectToolWindowStart, &KIDERegProjectToolWindowStop},
    {"property visibility and aliases", &KidePropertyPanelStart, &KidePropertyPanelStop},
    {"property editors", &KIDERegPropertyEditorStart, &KIDERegPropertyEditorStop},
    {"shell definitions", &ShellDefsStart, &ShellDefsStop},
    {"image manager", &KideImageManagerStart, &KideImageManagerStop},
    {"menu manager", &MenuManagerStart, &MenuManagerStop},
    {"design buttons", &DesignButtonsStart, &DesignButtonsStop},
    {"toolbar popup", nullptr, &ToolbarPopupStop},
    {"core hook procedures", &InstallKideInterface, nullptr},
    {"data connection wizard", &KideDataWizardStart, &KideDataWizardStop},
    {"report runner", &KideReportRunnerStart, &KideReportRunnerStop},
    {"project tree", &KideProjectTreeStart, &KideProjectTreeStop},
    {"preferences", &StartPreferences, &PreferencesStop},
    {"main window module", &MainFormModuleStart, nullptr},
};

// The preferences keep the shell's recent-project list, made by the shell definitions.
void StartPreferences() { PreferencesStart(KivoRecentProjects); }

// Both the count of started rows and the index of the next one. If the row at index 3 throws, this
// stays 3 and a stop covers rows 2, 1 and 0.
int GStarted = 0;

} // namespace

std::span<const TKideModule> KideModules() { return GModules; }

int StartedKideModuleCount() { return GStarted; }

void StartKideModules() {
  while (GStarted < static_cast<int>(std::size(GModules))) {
    const TKideModule &m = GModules[GStarted];
    // A row without a start still counts as started, since it may have a stop, as the toolbar
    // popup does.
    if (m.Start)
      m.Start();
    // Counted only once the start has returned. A row that throws halfway gets no stop, so its
    // start has to clean up after itself; another call retries that row.
    ++GStarted;
  }
}

void StopKideModules() {
  std::exception_ptr first;
  while (GStarted > 0) {
    // The count drops before the stop runs, so a stop that throws is not run twice and the loop
    // still moves on.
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
