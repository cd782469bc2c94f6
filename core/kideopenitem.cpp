#include "core/kideopenitem.h"

#include "context/kidecontext.h"
#include "kvcore/kvproj.h"

void KideOpenProjectItem(TKivoComponent *item, bool open) {
  TKideContext *context = KideContext();
  if (!item || !context)
    return;
  if (TKivoProjectManager *pm = item->ProjectManager(); pm && pm->Busy())
    return;
  if (auto *page = dynamic_cast<TKivoPage *>(item)) {
    if (open)
      context->PageOpened(page);
    else
      context->PageClosed(page);
    return;
  }
  if (dynamic_cast<TKivoReport *>(item) && !open)
    context->ReportClosed(item);
}

void KideNameChange(TKivoComponent *component, const QString &newName) {
  if (TKideContext *context = KideContext(); context && component)
    context->ComponentRenamed(component, newName);
}

void KideModified(bool refresh) {
  if (TKideContext *context = KideContext())
    context->Modified(refresh);
}

void KideAddComponent(TKivoComponent *component) {
  if (TKideContext *context = KideContext(); context && component)
    context->ComponentAdded(component);
}

void KideProjectChange(TKivoProjectManager *project) {
  if (TKideContext *context = KideContext(); context && project && project == ProjectManager)
    context->ProjectChanged();
}
