/*
 * Passes the core's callbacks on as signals of the environment context. Each handler asks for the
 * context anew and does nothing when there is none, and null components or projects are dropped
 * here, so the signal handlers don't get them.
 */
#include "core/kideopenitem.h"

#include "context/kidecontext.h"
#include "kvcore/kvproj.h"

void KideOpenProjectItem(TKivoComponent *item, bool open) {
  TKideContext *context = KideContext();
  if (!item || !context)
    return;
  // While the item's project manager is busy, opens and closes go untold.
  if (TKivoProjectManager *pm = item->ProjectManager(); pm && pm->Busy())
    return;
  if (auto *page = dynamic_cast<TKivoPage *>(item)) {
    if (open)
      emit context->pageOpened(page);
    else
      emit context->pageClosed(page);
    return;
  }
  // Reports are told of on closing; opening one emits nothing.
  if (dynamic_cast<TKivoReport *>(item) && !open)
    emit context->reportClosed(item);
}

void KideNameChange(TKivoComponent *component, const QString &newName) {
  if (TKideContext *context = KideContext(); context && component)
    emit context->componentRenamed(component, newName);
}

void KideModified(bool refresh) {
  if (TKideContext *context = KideContext())
    emit context->modified(refresh);
}

void KideAddComponent(TKivoComponent *component) {
  if (TKideContext *context = KideContext(); context && component)
    emit context->componentAdded(component);
}

void KideProjectChange(TKivoProjectManager *project) {
  if (TKideContext *context = KideContext(); context && project && project == ProjectManager)
    emit context->projectChanged();
}
