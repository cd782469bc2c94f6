/*
 * Holds two kinds of toolbar record in one list. A project toolbar owns a toolbar object whose
 * items are moved onto a panel by Place and taken off by Unplace, so they can pass from one main
 * window to the next. A component toolbar has only a panel and a pointer to its group, and is
 * thrown away and rebuilt from KivoGroupList. Panels are held in QPointers, since a parent widget
 * may delete them first.
 */
#include "registry/kideregtoolbar.h"

#include "registry/kideregcomponent.h"
#include "registry/kidereggroup.h"
#include "registry/kideregistryhost.h"

#include "kvcore/kvdefine.h"
#include "kvcore/kvtrans.h"

TKivoProjectToolbarList *KivoProjectToolbarList = nullptr;

namespace {
void RegisterProjectToolbar(const TKivoProjectToolbarClass *toolbarClass) {
  if (!KivoProjectToolbarList || !toolbarClass || KivoProjectToolbarList->Find(toolbarClass))
    return;
  RegisterStatus(KivoFormat(Trans(QStringLiteral("Registering %s project toolbar...")), {KideClassDisplayName(toolbarClass->ClassName())}));
  // Count is read before Add, so the tag equals the index: with three records present the new one
  // gets 3.
  KivoProjectToolbarList->Add(std::make_unique<TKivoProjectToolbarReg>(toolbarClass, KivoProjectToolbarList->Count()));
}
} // namespace

TKivoProjectToolbarReg::TKivoProjectToolbarReg(const TKivoProjectToolbarClass *toolbarClass, int tag)
    : FToolbarClass(toolbarClass), FTag(tag) {
  FToolbarReg = toolbarClass->Create();
  // Place goes through the items, so they have to be built first.
  FToolbarReg->BuildToolbar();
  Place();
}

void TKivoProjectToolbarReg::Place() {
  TKideRegistryHost *host = KideRegistryHost();
  // An existing panel ends the call, so Place can be repeated without making a second one.
  if (FComponentToolbar || FToolbarInst || !FToolbarReg || !host)
    return;
  try {
    FToolbarInst = host->CreateToolbarPanel(FTag, KideOwnString(FToolbarClass->ClassName()),
                                            KideOwnString(FToolbarReg->Description()));
    for (QWidget *item : FToolbarReg->Items())
      host->AddToolbarItem(FToolbarInst, item);
  } catch (...) {
    // Items already moved are taken back off before the half-filled panel is deleted.
    Unplace();
    throw;
  }
}

void TKivoProjectToolbarReg::Unplace() {
  if (FComponentToolbar || !FToolbarReg)
    return;
  // Deleting a panel deletes its children, so the items leave it first. One that sits under
  // another parent is left there.
  for (QWidget *item : FToolbarReg->Items())
    if (item->parentWidget() == FToolbarInst) {
      item->hide();
      item->setParent(nullptr);
    }
  delete FToolbarInst.data();
}

TKivoProjectToolbarReg::TKivoProjectToolbarReg(TKivoGroupReg *groupReg) : FComponentToolbar(true), FGroupReg(groupReg) {
  if (TKideRegistryHost *host = KideRegistryHost())
    FToolbarInst = host->CreateComponentToolbar(groupReg->Name(), groupReg->Description());
  // Without a host this stores null, and the group has no toolbar until a rebuild with a host.
  groupReg->SetContainerControl(FToolbarInst);
}

TKivoProjectToolbarReg::~TKivoProjectToolbarReg() {
  // The buttons' actions may belong to the toolbar object; the buttons go first, those on
  // no panel (between two windows) too.
  delete FToolbarInst.data();
  if (FToolbarReg)
    for (QWidget *item : FToolbarReg->Items())
      if (!item->parent())
        delete item;
  FToolbarReg.reset();
}

void TKivoProjectToolbarReg::Show() {
  if (TKideRegistryHost *host = KideRegistryHost(); host && FToolbarInst)
    host->SetToolbarActive(FToolbarInst, true);
}

void TKivoProjectToolbarReg::Hide() {
  if (TKideRegistryHost *host = KideRegistryHost(); host && FToolbarInst)
    host->SetToolbarActive(FToolbarInst, false);
}

TKivoProjectToolbarReg *TKivoProjectToolbarList::Find(const TKivoProjectToolbarClass *toolbarClass) const {
  return FindIf([&](const TKivoProjectToolbarReg &r) { return !r.ComponentToolbar() && r.ToolbarClass() == toolbarClass; });
}

void TKivoProjectToolbarList::RebuildComponentToolbars() {
  // Removal shifts the records behind it, so the walk runs from the end and skips none.
  for (int i = Count() - 1; i >= 0; --i)
    if (Items(i)->ComponentToolbar())
      Remove(Items(i));
  if (KivoGroupList)
    for (const auto &group : *KivoGroupList)
      Add(std::make_unique<TKivoProjectToolbarReg>(group.get()));
  // Buttons come last because the toolbars they sit on were made in the loop above.
  if (KivoComponentList)
    for (const auto &component : *KivoComponentList)
      component->CreateButton();
}

void TKivoProjectToolbarList::RemoveComponentToolbar(const TKivoGroupReg *group) {
  // The group may be in the middle of its destructor, so its pointer is only compared, not
  // followed.
  for (int i = Count() - 1; i >= 0; --i)
    if (Items(i)->ComponentToolbar() && Items(i)->GroupReg() == group)
      Remove(Items(i));
}

void TKivoProjectToolbarList::LoadSettings() {
  TKideRegistryHost *host = KideRegistryHost();
  if (!host)
    return;
  for (const auto &r : *this)
    if (r->ToolbarInst())
      host->LoadToolbarSettings(r->ToolbarInst());
}

void TKivoProjectToolbarList::SaveSettings() {
  TKideRegistryHost *host = KideRegistryHost();
  if (!host)
    return;
  for (const auto &r : *this)
    if (r->ToolbarInst())
      host->SaveToolbarSettings(r->ToolbarInst());
}

void TKivoProjectToolbarList::ResizeToolbars() {
  TKideRegistryHost *host = KideRegistryHost();
  if (!host)
    return;
  const int height = host->ToolbarHeight();
  for (const auto &r : *this)
    if (QWidget *panel = r->ToolbarInst())
      panel->resize(panel->width(), height);
}

void KIDERegProjectToolbarStart() {
  if (KivoProjectToolbarList)
    return;
  KivoProjectToolbarList = new TKivoProjectToolbarList;
  RegisterKivoProjectToolbarHook = RegisterProjectToolbar;
}

void KIDERegProjectToolbarStop() {
  if (RegisterKivoProjectToolbarHook == RegisterProjectToolbar)
    RegisterKivoProjectToolbarHook = nullptr;
  delete std::exchange(KivoProjectToolbarList, nullptr);
}
