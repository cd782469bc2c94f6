#include "core/kideinterface.h"

#include "core/kidecomponentnames.h"
#include "core/kideinterface_compression.h"
#include "core/kideopenitem.h"
#include "kvcore/kvprocs.h"
#include "shell/shortcuts.h"
#include "kvcore/kvproj.h"

TKivoComponent *KideFindGlobalComponent(const QString &name) {
  if (name.compare(QLatin1String("ProjectManager"), Qt::CaseInsensitive) == 0)
    return ProjectManager;
  return nullptr;
}

namespace {
// A component going away needs nothing from the environment here.
void KideDeleteComponent(TKivoComponent *) {}
} // namespace

void InstallKideInterface() {
  InstallCompressionCallbacks();
  ModifiedProc = &KideModified;
  OpenProjectItemProc = &KideOpenProjectItem;
  AddComponentProc = &KideAddComponent;
  DeleteComponentProc = &KideDeleteComponent;
  GetComponentNamesProc = &KideGetComponentNames;
  KivoNameChangeProc = &KideNameChange;
  RegisterFindGlobalComponentProc(&KideFindGlobalComponent);
  CreateShortCutProc = &KideCreateShortCut;
}
