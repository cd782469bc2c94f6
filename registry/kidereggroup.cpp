/*
 * Keeps the registered component groups and unties a group from the rest of the registry when it
 * goes. Registration arrives through RegisterKivoGroupHook, which the start function points at
 * RegisterGroup, and ends in a record on KivoGroupList. Destroying a record reaches into the
 * component and toolbar lists, either of which may be gone by then.
 */
#include "registry/kidereggroup.h"

#include "registry/kideregcomponent.h"
#include "registry/kideregistryhost.h"
#include "registry/kideregtoolbar.h"

#include "kvcore/kvdefine.h"
#include "kvcore/kvtool.h"
#include "kvcore/kvtrans.h"

TKivoGroupList *KivoGroupList = nullptr;

namespace {
void RegisterGroup(const QString &name, const QString &description) {
  if (!KivoGroupList || KivoGroupList->Find(name))
    return;
  RegisterStatus(KivoFormat(Trans(QStringLiteral("Registering %s component group...")), {description}));
  KivoGroupList->Add(std::make_unique<TKivoGroupReg>(name, description));
}
} // namespace

TKivoGroupReg::TKivoGroupReg(const QString &name, const QString &description)
    : FName(KideOwnString(name)), FDescription(KideOwnString(description)) {}

TKivoGroupReg::~TKivoGroupReg() {
  if (KivoComponentList)
    KivoComponentList->ForgetGroup(this);
  if (KivoProjectToolbarList)
    KivoProjectToolbarList->RemoveComponentToolbar(this);
  // The QPointer is already null if removing the toolbar record destroyed this widget, and the
  // delete then does nothing.
  delete FContainerControl.data();
}

TKivoGroupReg *TKivoGroupList::Find(const QString &name) const {
  return FindIf([&](const TKivoGroupReg &g) { return g.Name().compare(name, Qt::CaseInsensitive) == 0; });
}

void KIDERegGroupStart() {
  if (KivoGroupList)
    return;
  KivoGroupList = new TKivoGroupList;
  RegisterKivoGroupHook = RegisterGroup;
}

void KIDERegGroupStop() {
  if (RegisterKivoGroupHook == RegisterGroup)
    RegisterKivoGroupHook = nullptr;
  delete std::exchange(KivoGroupList, nullptr);
}
