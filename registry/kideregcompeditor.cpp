/*
 * Keeps the component editors announced through the core's registration hook and picks one for a
 * given class. Each new pair of class and editor goes to the front of the list, and lookups walk
 * it from the front, so a newer record overrides older ones. Before start and after stop the list
 * pointer is null and registrations are dropped.
 */
#include "registry/kideregcompeditor.h"

#include "registry/kideregistryhost.h"

#include "kvcore/kvdefine.h"
#include "kvcore/kvtrans.h"
#include "kvcore/kvtypinfo.h"

TKivoComponentEditorList *KivoComponentEditorList = nullptr;

namespace {
void RegisterComponentEditor(const TKivoClassInfo *componentClass, const TKivoComponentEditorClass *editorClass) {
  if (!KivoComponentEditorList || !componentClass || !editorClass || KivoComponentEditorList->Find(componentClass, editorClass))
    return;
  RegisterStatus(KivoFormat(Trans(QStringLiteral("Registering %s component editor...")), {KideClassDisplayName(editorClass->ClassName())}));
  KivoComponentEditorList->Insert(0, std::make_unique<TKivoComponentEditorReg>(componentClass, editorClass));
}
} // namespace

TKivoComponentEditorReg *TKivoComponentEditorList::Find(const TKivoClassInfo *controlClass,
                                                        const TKivoComponentEditorClass *editorClass) const {
  return FindIf([&](const TKivoComponentEditorReg &r) { return r.ControlClass() == controlClass && r.EditorClass() == editorClass; });
}

// Recency beats closeness: when an editor for an ancestor was registered after one for the class
// itself, the ancestor's editor is returned.
const TKivoComponentEditorClass *TKivoComponentEditorList::FindEditorMatch(const TKivoClassInfo *controlClass) const {
  if (!controlClass)
    return nullptr;
  const TKivoComponentEditorReg *r =
      FindIf([&](const TKivoComponentEditorReg &e) { return controlClass->InheritsFrom(e.ControlClass()); });
  return r ? r->EditorClass() : nullptr;
}

void KIDERegComponentEditorStart() {
  if (KivoComponentEditorList)
    return;
  KivoComponentEditorList = new TKivoComponentEditorList;
  RegisterKivoComponentEditorHook = RegisterComponentEditor;
}

void KIDERegComponentEditorStop() {
  // A hook that someone else has installed since start is left in place.
  if (RegisterKivoComponentEditorHook == RegisterComponentEditor)
    RegisterKivoComponentEditorHook = nullptr;
  delete std::exchange(KivoComponentEditorList, nullptr);
}
