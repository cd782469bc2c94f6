#include "core/kideinterface.h"

#include "core/kideinterface_compression.h"
#include "kvcore/kvprocs.h"
#include "kvcore/kvproj.h"

TKivoComponent *KideFindGlobalComponent(const QString &name) {
  if (name.compare(QLatin1String("ProjectManager"), Qt::CaseInsensitive) == 0)
    return ProjectManager;
  return nullptr;
}

void InstallKideInterface() {
  InstallCompressionCallbacks();
  RegisterFindGlobalComponentProc(&KideFindGlobalComponent);
}
