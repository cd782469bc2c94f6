/*
 * Keeps the project designers and gives each a tab in the host's designer area. A designer is
 * first registered as a project editor; its record here only points to that editor record and
 * reaches the instance through it. RebuildDesigners makes the tab sheets and connects the
 * designers to them, while Disconnect undoes this for one record, both before a rebuild and when
 * the record is destroyed.
 */
#include "registry/kideregdesigner.h"

#include "registry/kideregistryhost.h"
#include "registry/kideregprojeditor.h"

#include "kvcore/kvdefine.h"
#include "kvcore/kverror.h"
#include "kvcore/kvtrans.h"

#include <QTabWidget>

TKivoProjectDesignerList *KivoProjectDesignerList = nullptr;

namespace {
void RegisterProjectDesigner(const TKivoProjectDesignerClass *designerClass) {
  if (!KivoProjectDesignerList || !designerClass || KivoProjectDesignerList->Find(designerClass))
    return;
  RegisterStatus(KivoFormat(Trans(QStringLiteral("Registering %s project designer...")), {KideClassDisplayName(designerClass->ClassName())}));
  // This has to come first: the lookup below finds the editor record it makes, and without that
  // record there is nothing for the designer record to point to.
  RegisterKivoProjectEditor(designerClass);
  TKivoProjectEditorReg *editorReg = KivoProjectEditorList ? KivoProjectEditorList->Find(designerClass) : nullptr;
  if (!editorReg)
    KivoError(Trans(QStringLiteral("The project designer %1 could not be registered as a project editor")).arg(designerClass->ClassName()));
  KivoProjectDesignerList->Add(std::make_unique<TKivoProjectDesignerReg>(editorReg));
}

// The designer lets go of its sheet before the sheet is deleted. The deletion also clears the
// record's QPointer, so a second call returns at once.
void Disconnect(TKivoProjectDesignerReg &r) {
  if (!r.ContainerControl())
    return;
  if (TKivoProjectDesigner *d = dynamic_cast<TKivoProjectDesigner *>(r.EditorReg() ? r.EditorReg()->Editor() : nullptr))
    d->Disconnect();
  delete r.ContainerControl();
}
} // namespace

// IndexOf compares addresses only, so the check does not read an editor record that may already be
// destroyed.
TKivoProjectDesignerReg::~TKivoProjectDesignerReg() {
  // The editor record may have gone first (its package list ends earlier at stop).
  if (FEditorReg && KivoProjectEditorList && KivoProjectEditorList->IndexOf(FEditorReg) >= 0)
    Disconnect(*this);
  else
    delete FContainerControl.data();
}

TKivoProjectDesigner *TKivoProjectDesignerReg::Designer() const {
  auto *designer = dynamic_cast<TKivoProjectDesigner *>(FEditorReg ? FEditorReg->Editor() : nullptr);
  if (!designer)
    KivoError(Trans(QStringLiteral("Invalid class typecast")));
  return designer;
}

TKivoProjectDesignerReg *TKivoProjectDesignerList::Find(const TKivoProjectDesignerClass *designerClass) const {
  return FindIf([&](const TKivoProjectDesignerReg &r) { return r.EditorReg() && r.EditorReg()->EditorClass() == designerClass; });
}

// The old tabs go even when there is no host or page control to build new ones in; the designers
// then stay without a tab.
void TKivoProjectDesignerList::RebuildDesigners() {
  for (const auto &r : *this)
    Disconnect(*r);
  TKideRegistryHost *host = KideRegistryHost();
  QTabWidget *pages = host ? host->DesignerControl() : nullptr;
  if (!pages)
    return;
  for (const auto &r : *this) {
    auto *sheet = new TToolTabSheet(host->MainWindow());
    // Set before Designer(), which may raise: the record then already tracks the sheet, and the
    // next Disconnect deletes it.
    r->SetContainerControl(sheet);
    TKivoProjectDesigner *designer = r->Designer();
    pages->addTab(sheet, KideOwnString(designer->Title()));
    // count() already includes the new sheet, so the first tab in an empty control is named
    // "ToolTabSheet_1".
    sheet->setObjectName(QStringLiteral("ToolTabSheet_%1").arg(pages->count()));
    sheet->ProjectDesignerReg = r.get();
    designer->Connect(sheet);
  }
}

void KIDERegProjectDesignerStart() {
  if (KivoProjectDesignerList)
    return;
  KivoProjectDesignerList = new TKivoProjectDesignerList;
  RegisterKivoProjectDesignerHook = RegisterProjectDesigner;
}

void KIDERegProjectDesignerStop() {
  if (RegisterKivoProjectDesignerHook == RegisterProjectDesigner)
    RegisterKivoProjectDesignerHook = nullptr;
  delete std::exchange(KivoProjectDesignerList, nullptr);
}
