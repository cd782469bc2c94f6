/*
 * Keeps the list of report component classes and gives each its group, visibility and toolbar
 * button. The core's hook feeds the list; each new record makes its class known to the streams,
 * then lets the stored settings hide it or move it to another group. Buttons come only from
 * CreateButton, which needs a visible component, a named group with a toolbar, and a host. Records
 * borrow their groups, so a group that goes must first be passed to ForgetGroup.
 */
#include "registry/kideregcomponent.h"

#include "registry/kidereggroup.h"
#include "registry/kideregistryhost.h"

#include "kvcore/kvdefine.h"
#include "kvcore/kverror.h"
#include "kvcore/kvsettings.h"
#include "kvcore/kvtool.h"
#include "kvcore/kvtrans.h"
#include "kvcore/kvtypinfo.h"

#include <QImage>

TKivoComponentList *KivoComponentList = nullptr;

namespace {
void RegisterComponents(const QString &groupName, const std::vector<const TKivoClassInfo *> &classes) {
  if (!KivoComponentList)
    return;
  for (const TKivoClassInfo *cls : classes) {
    if (!cls)
      continue;
    RegisterStatus(KivoFormat(Trans(QStringLiteral("Registering %s component...")), {KideClassDisplayName(cls->ClassName())}));
    // The name decides what is a duplicate, not the class pointer, and case is ignored: with
    // "Memo" listed, a class named "MEMO" is skipped, though its status message has already gone
    // out.
    if (KivoComponentList->Find(cls->ClassName()))
      continue;
    TKivoGroupReg *group = KivoGroupList ? KivoGroupList->Find(groupName) : nullptr;
    KivoComponentList->Add(std::make_unique<TKivoComponentReg>(group, cls));
  }
}
} // namespace

TKivoComponentReg::TKivoComponentReg(TKivoGroupReg *groupReg, const TKivoComponentClass *componentClass)
    : FGroupReg(groupReg), FComponentClass(componentClass) {
  RegisterKivoClass(componentClass);
  TKivoSettingsLock lock(QStringLiteral("Component_") + componentClass->ClassName());
  FHidden = KivoSettings->ReadBool(QStringLiteral("Hidden"), false);
  // The stored group wins over the registered one. With "Standard" registered and "Charts" stored,
  // the record moves to "Charts"; if no such group is listed, it ends up with no group and so gets
  // no button. An empty or equal value changes nothing.
  const QString current = GroupName();
  const QString group = KivoSettings->ReadString(QStringLiteral("Group"), current);
  if (!group.isEmpty() && group.compare(current, Qt::CaseInsensitive) != 0)
    FGroupReg = KivoGroupList ? KivoGroupList->Find(group) : nullptr;
}

// FButton is a QPointer, so it is already null, and the delete does nothing, when the toolbar
// destroyed the button first.
TKivoComponentReg::~TKivoComponentReg() {
  delete FButton.data();
  // A package's class must not stay findable once its code is gone; the environment's
  // own classes stay registered for the streams.
  if (PackageReg())
    UnregisterKivoClass(FComponentClass);
}

QString TKivoComponentReg::GroupName() const {
  return FGroupReg ? FGroupReg->Name() : QString();
}

void TKivoComponentReg::CreateButton() {
  if (FHidden || !FGroupReg || FGroupReg->Name().isEmpty())
    return;
  QWidget *container = FGroupReg->ContainerControl();
  if (!container)
    KivoError(Trans(QStringLiteral("Component group %0:s not found when registering %1:s"))
                  .replace(QLatin1String("%0:s"), FGroupReg->Name())
                  .replace(QLatin1String("%1:s"), FComponentClass->ClassName()));
  TKideRegistryHost *host = KideRegistryHost();
  if (!host)
    return;
  // A repeated call replaces the old button instead of adding a second one.
  delete FButton.data();
  const QString hint = KivoFormat(Trans(QStringLiteral("%s component")), {KideClassDisplayName(FComponentClass->ClassName())});
  FButton = host->CreateDesignButton(container, KideOwnString(FComponentClass->ClassName()), hint);
}

TKivoComponentReg *TKivoComponentList::Find(const QString &name) const {
  return FindIf([&](const TKivoComponentReg &r) { return r.ComponentClass()->ClassName().compare(name, Qt::CaseInsensitive) == 0; });
}

TKivoComponentReg *TKivoComponentList::Find(const TKivoComponentClass *componentClass) const {
  return FindIf([&](const TKivoComponentReg &r) { return r.ComponentClass() == componentClass; });
}

// Without this, GroupName and CreateButton would read a group that has been freed.
void TKivoComponentList::ForgetGroup(const TKivoGroupReg *group) {
  for (const auto &r : *this)
    if (r->FGroupReg == group)
      r->FGroupReg = nullptr;
}

void KIDERegComponentStart() {
  if (KivoComponentList)
    return;
  KivoComponentList = new TKivoComponentList;
  RegisterKivoComponentsHook = RegisterComponents;
}

void KIDERegComponentStop() {
  if (RegisterKivoComponentsHook == RegisterComponents)
    RegisterKivoComponentsHook = nullptr;
  delete std::exchange(KivoComponentList, nullptr);
}
