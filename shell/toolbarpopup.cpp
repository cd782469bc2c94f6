/*
 * Offers one shared menu that moves a toolbar into the palette or out of it. PopupFor remembers
 * the component it is opened on, UpdateItems shows the item that fits the target's InPalette
 * state, and a click asks Target again before it docks or undocks. The component is held weakly,
 * so one destroyed while the menu is open leaves a click with nothing to do.
 */
#include "shell/toolbarpopup.h"

#include "context/kideguard.h"
#include "shell/toolbarpalette.h"
#include "shell/toolbarpanel.h"

#include "kvcore/kvtrans.h"

namespace {
QPointer<TToolbarPopup> &Shared() {
  static QPointer<TToolbarPopup> popup;
  return popup;
}
} // namespace

TToolbarPopup::TToolbarPopup(QWidget *AOwner) : QMenu(AOwner) {
  setObjectName(QStringLiteral("ToolbarPopup"));
  DockMenuItem = addAction(Trans(QStringLiteral("Dock to Toolbar Palette")));
  DockMenuItem->setObjectName(QStringLiteral("DockMenuItem"));
  UndockMenuItem = addAction(Trans(QStringLiteral("Undock from Toolbar Palette")));
  UndockMenuItem->setObjectName(QStringLiteral("UndockMenuItem"));
  connect(DockMenuItem, &QAction::triggered, this, [this] { KivoGuard(nullptr, [this] { DockClick(); }); });
  connect(UndockMenuItem, &QAction::triggered, this, [this] { KivoGuard(nullptr, [this] { UndockClick(); }); });
  connect(this, &QMenu::aboutToShow, this, &TToolbarPopup::UpdateItems);
}

void TToolbarPopup::SetPopupComponent(QObject *component) {
  FPopupComponent = component;
  UpdateItems();
}

TToolbarPanel *TToolbarPopup::Target() const {
  if (auto *panel = qobject_cast<TToolbarPanel *>(FPopupComponent.data()))
    return panel;
  if (auto *palette = qobject_cast<TToolbarPalette *>(FPopupComponent.data()))
    return palette->ActiveControl();
  return nullptr;
}

// At most one item shows: a toolbar outside the palette gets the dock item, one in it the undock
// item, and without a target both are hidden.
void TToolbarPopup::UpdateItems() {
  TToolbarPanel *target = Target();
  DockMenuItem->setVisible(target && !target->InPalette());
  UndockMenuItem->setVisible(target && target->InPalette());
}

void TToolbarPopup::PopupFor(QObject *component, const QPoint &globalPos) {
  SetPopupComponent(component);
  // With neither item to offer there is nothing to open.
  if (Target())
    popup(globalPos);
}

void TToolbarPopup::DockClick() {
  if (TToolbarPanel *target = Target())
    target->DockPanel();
}

void TToolbarPopup::UndockClick() {
  if (TToolbarPanel *target = Target())
    target->UndockPanel();
}

TToolbarPopup *ToolbarPopup() {
  // The QPointer turns null when the menu is destroyed, so a call after ToolbarPopupStop makes a
  // new menu rather than returning a dangling pointer.
  if (!Shared())
    Shared() = new TToolbarPopup(nullptr);
  return Shared();
}

void ToolbarPopupStop() { delete Shared().data(); }
