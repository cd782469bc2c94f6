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

void StartPreferences(TKideContext &context);

// A module whose start or stop needs no context.
template <void (*F)()> void Plain(TKideContext &) { F(); }

// One row per module. A module that arrives later takes its place in this order:
// package manager; the twelve registration lists; shell definitions; image manager;
// menu manager; design buttons; page designer control; toolbar popup; core hook
// procedures; data connection wizard; report runner; project tree; preferences; main window
// module.
const TKideModule GModules[] = {
    {"package manager", &Plain<&KIDEPackagesStart>, &Plain<&KIDEPackagesStop>},
    {"components", &Plain<&KIDERegComponentStart>, &Plain<&KIDERegComponentStop>},
    {"component editors", &Plain<&KIDERegComponentEditorStart>, &Plain<&KIDERegComponentEditorStop>},
    {"data objects", &Plain<&KIDERegDataObjectStart>, &Plain<&KIDERegDataObjectStop>},
    {"event handlers", &Plain<&KIDERegEventHandlerStart>, &Plain<&KIDERegEventHandlerStop>},
    {"functions", &Plain<&KIDERegFunctionStart>, &Plain<&KIDERegFunctionStop>},
    {"component groups", &Plain<&KIDERegGroupStart>, &Plain<&KIDERegGroupStop>},
    {"project designers", &Plain<&KIDERegProjectDesignerStart>, &Plain<&KIDERegProjectDesignerStop>},
    {"project editors", &Plain<&KIDERegProjectEditorStart>, &Plain<&KIDERegProjectEditorStop>},
    {"project toolbars", &Plain<&KIDERegProjectToolbarStart>, &Plain<&KIDERegProjectToolbarStop>},
    {"project tool windows", &Plain<&KIDERegProjectToolWindowStart>, &Plain<&KIDERegProjectToolWindowStop>},
    {"property visibility and aliases", &Plain<&KidePropertyPanelStart>, &Plain<&KidePropertyPanelStop>},
    {"property editors", &Plain<&KIDERegPropertyEditorStart>, &Plain<&KIDERegPropertyEditorStop>},
    {"shell definitions", &Plain<&ShellDefsStart>, &Plain<&ShellDefsStop>},
    {"image manager", &KideImageManagerStart, &KideImageManagerStop},
    {"menu manager", &MenuManagerStart, &MenuManagerStop},
    {"design buttons", &Plain<&DesignButtonsStart>, &Plain<&DesignButtonsStop>},
    {"toolbar popup", nullptr, &Plain<&ToolbarPopupStop>},
    {"core hook procedures", &Plain<&InstallKideInterface>, nullptr},
    {"data connection wizard", &KideDataWizardStart, &KideDataWizardStop},
    {"report runner", &KideReportRunnerStart, &KideReportRunnerStop},
    {"project tree", &Plain<&KideProjectTreeStart>, &Plain<&KideProjectTreeStop>},
    {"preferences", &StartPreferences, &PreferencesStop},
    {"main window module", &Plain<&MainFormModuleStart>, nullptr},
};

// The preferences keep the shell's recent-project list, made by the shell definitions.
void StartPreferences(TKideContext &context) { PreferencesStart(context, KivoRecentProjects); }

int GStarted = 0;

} // namespace

std::span<const TKideModule> KideModules() { return GModules; }

int StartedKideModuleCount() { return GStarted; }

void StartKideModules(TKideContext &context) {
  while (GStarted < static_cast<int>(std::size(GModules))) {
    const TKideModule &m = GModules[GStarted];
    if (m.Start)
      m.Start(context);
    ++GStarted;
  }
}

void StopKideModules(TKideContext &context) {
  std::exception_ptr first;
  while (GStarted > 0) {
    const TKideModule &m = GModules[--GStarted];
    try {
      if (m.Stop)
        m.Stop(context);
    } catch (...) {
      if (!first)
        first = std::current_exception();
    }
  }
  if (first)
    std::rethrow_exception(first);
}
