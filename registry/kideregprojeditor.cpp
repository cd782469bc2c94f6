#include "registry/kideregprojeditor.h"

#include "registry/kideregistryhost.h"

#include "context/ikidemenumanager.h"
#include "context/kidecontext.h"

#include "kvcore/kvdefine.h"
#include "kvcore/kvtrans.h"

#include <QDebug>
#include <algorithm>
#include <vector>

TKivoProjectEditorList *KivoProjectEditorList = nullptr;

namespace {
void RegisterProjectEditor(const TKivoProjectEditorClass *editorClass) {
  if (!KivoProjectEditorList || !editorClass || KivoProjectEditorList->Find(editorClass))
    return;
  RegisterStatus(KivoFormat(Trans(QStringLiteral("Registering %s project editor...")), {KideClassDisplayName(editorClass->ClassName())}));
  KivoProjectEditorList->Add(std::make_unique<TKivoProjectEditorReg>(editorClass));
}
} // namespace

TKivoProjectEditorReg::TKivoProjectEditorReg(const TKivoProjectEditorClass *editorClass) : FEditorClass(editorClass) {
  IEditor = CreateProjectEditor(editorClass);
  FEditor = IEditor.Get();
}

TKivoProjectEditorReg::~TKivoProjectEditorReg() {
  // The Tools menu items of this editor go with it, so none refers to it afterwards.
  if (TKideContext *context = KideContext(); context && FEditor)
    if (IKideMenuManager *menus = context->MenuManager())
      menus->RemoveEditorItems(FEditor);
  if (!FEditor)
    return;
  FEditor->DetachFromEventHandlers();
  // Anyone still holding the editor now would call into the package after it went, so
  // its module is kept mapped rather than pulled from under that holder.
  if (PackageReg() && FEditor->RefCount() > 1) {
    qWarning("Project editor %s of package %s is still in use; the package stays loaded",
             qPrintable(FEditorClass->ClassName()), qPrintable(PackageReg()->FileName()));
    PackageReg()->KeepLoaded();
  }
  IEditor.Reset();
}

TKivoProjectEditorReg *TKivoProjectEditorList::Find(const TKivoProjectEditorClass *editorClass) const {
  return FindIf([&](const TKivoProjectEditorReg &r) { return r.EditorClass() == editorClass; });
}



void KIDERegProjectEditorStart() {
  if (KivoProjectEditorList)
    return;
  KivoProjectEditorList = new TKivoProjectEditorList;
  RegisterKivoProjectEditorHook = RegisterProjectEditor;
}

void KIDERegProjectEditorStop() {
  if (RegisterKivoProjectEditorHook == RegisterProjectEditor)
    RegisterKivoProjectEditorHook = nullptr;
  delete std::exchange(KivoProjectEditorList, nullptr);
}
