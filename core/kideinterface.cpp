#include "core/kideinterface.h"

#include "context/ikidemainwindow.h"
#include "context/kidecontext.h"
#include "core/kidecomponentnames.h"
#include "core/kideinterface_compression.h"
#include "core/kideopenitem.h"
#include "kvcore/kvprocs.h"
#include "kvcore/kvproj.h"

TKivoComponent *KideFindGlobalComponent(const QString &name) {
  if (name.compare(QLatin1String("ProjectManager"), Qt::CaseInsensitive) == 0)
    return ProjectManager;
  return nullptr;
}

namespace {
// A component going away needs nothing from the environment here.
void KideDeleteComponent(TKivoComponent *) {}

// Shortcut entries belong to the main window's action list; without a window there is no
// list to hold them.
void KideCreateShortCut(const QString &desc, QObject *command, const QString &name, std::uint16_t key1,
                        std::uint16_t key2) {
  if (TKideContext *context = KideContext())
    if (IKideMainWindow *window = context->MainWindow())
      window->AddShortCut(desc, command, name, key1, key2);
}
} // namespace

void InstallKideInterface() {
  InstallCompressionCallbacks();
  ModifiedProc = &KideModified;
  OpenProjectItemProc = &KideOpenProjectItem;
  AddComponentProc = &KideAddComponent;
  DeleteComponentProc = &KideDeleteComponent;
  GetComponentNamesProc = &KideGetComponentNames;
  KivoNameChangeProc = &KideNameChange;
  ProjectChangeProc = &KideProjectChange;
  RegisterFindGlobalComponentProc(&KideFindGlobalComponent);
  CreateShortCutProc = &KideCreateShortCut;
}
