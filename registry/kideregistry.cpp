/*
 * Brings the registry up and down by walking one table of start and stop functions, so a new
 * module needs a single row and both directions follow from it. The row's position matters because
 * records reach into other modules' lists while they are destroyed.
 */
#include "registry/kideregistry.h"

#include "registry/kidepackages.h"
#include "registry/kideregcompeditor.h"
#include "registry/kideregcomponent.h"
#include "registry/kideregdataobject.h"
#include "registry/kideregdesigner.h"
#include "registry/kidereggroup.h"
#include "registry/kidereghandler.h"
#include "registry/kideregfunction.h"
#include "registry/kideregprojeditor.h"
#include "registry/kideregpropeditor.h"
#include "registry/kideregtoolbar.h"
#include "registry/kideregtoolwindow.h"

#include "propertypanel/kidepropvisibility.h"

namespace {
struct TModule {
  void (*Start)();
  void (*Stop)();
};
// The order the package manager sees the lists in, which is also the order a package's
// records are withdrawn in.
constexpr TModule Modules[] = {
    {KIDEPackagesStart, KIDEPackagesStop},
    {KIDERegComponentStart, KIDERegComponentStop},
    {KIDERegComponentEditorStart, KIDERegComponentEditorStop},
    {KIDERegDataObjectStart, KIDERegDataObjectStop},
    {KIDERegEventHandlerStart, KIDERegEventHandlerStop},
    {KIDERegFunctionStart, KIDERegFunctionStop},
    {KIDERegGroupStart, KIDERegGroupStop},
    {KIDERegProjectDesignerStart, KIDERegProjectDesignerStop},
    {KIDERegProjectEditorStart, KIDERegProjectEditorStop},
    {KIDERegProjectToolbarStart, KIDERegProjectToolbarStop},
    {KIDERegProjectToolWindowStart, KIDERegProjectToolWindowStop},
    {KIDEPropVisibilityStart, KIDEPropVisibilityStop},
    {KIDERegPropertyEditorStart, KIDERegPropertyEditorStop},
};
} // namespace

void KIDERegistryStart() {
  for (const TModule &m : Modules)
    m.Start();
}

void KIDERegistryStop() {
  // Going backwards, project editors are stopped before event handlers, so an editor can still be
  // detached from live handlers. Toolbars are stopped before groups, so at this point a group's
  // destructor finds no toolbar list and skips that step.
  for (auto it = std::rbegin(Modules); it != std::rend(Modules); ++it)
    it->Stop();
}
