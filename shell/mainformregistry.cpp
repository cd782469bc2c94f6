/*
 * Ties one main window to the registries through a single host object kept for the whole module.
 * Connecting builds the toolbar dock, wraps window and dock in the host, hands the host to the
 * context and then places the tool windows and toolbars that are already registered. Disconnecting
 * undoes this while the window still exists: designers first, then tool windows and toolbars, and
 * the host last.
 */
#include "shell/mainformregistry.h"

#include "context/kidecontext.h"
#include "kvcore/kverror.h"
#include "registry/kideregdesigner.h"
#include "registry/kideregtoolbar.h"
#include "registry/kideregtoolwindow.h"
#include "shell/imagemanager.h"
#include "shell/mainform.h"
#include "shell/toolbardock.h"

#include <QLayout>
#include <QSplitter>
#include <QTabWidget>
#include <cmath>
#include <memory>

namespace {

class TMainFormRegistryHost : public TToolbarRegistryHost {
public:
  TMainFormRegistryHost(TMainForm *form, TToolbarDock *dock) : TToolbarRegistryHost(dock), FForm(form) {}
  QWidget *MainWindow() const override { return FForm; }
  // The toolbar images' size and a margin of two on each side, at the screen's scale.
  int ToolbarHeight() const override {
    if (!ImageManager)
      return Dock() ? Dock()->RowSize() : 40;
    // At a scaling of 1.5 the margins add 6; at 1.2 the product 4.8 is rounded and adds 5.
    return ImageManager->ToolbarHeight() + static_cast<int>(std::nearbyint(4 * ImageManager->Scaling()));
  }
  QWidget *ToolWindowArea(bool right) const override { return right ? FForm->panlRight : FForm->panlLeft; }
  QTabWidget *DesignerControl() const override { return FForm->DesignerControl(); }
  int ToolWindowAreaWidth(bool right) const override { return FForm->SideWidth(right); }
  void SetToolWindowAreaWidth(bool right, int width) override { FForm->SetSideWidth(right, width); }

private:
  TMainForm *FForm;
};

std::unique_ptr<TMainFormRegistryHost> GHost;

} // namespace

void KideConnectMainFormRegistries(TMainForm *form) {
  auto *dock = new TToolbarDock(form);
  if (QLayout *top = form->panlTop->layout())
    top->addWidget(dock);
  GHost = std::make_unique<TMainFormRegistryHost>(form, dock);
  // The context has the host before the loops below run, so it is in place for every Place call.
  form->Context()->SetRegistryHost(GHost.get(), form);
  // Tool windows and project toolbars registered for an earlier window come into this one.
  if (KivoProjectToolWindowList)
    for (int i = 0; i < KivoProjectToolWindowList->Count(); ++i)
      KivoProjectToolWindowList->Items(i)->Place();
  if (KivoProjectToolbarList)
    for (int i = 0; i < KivoProjectToolbarList->Count(); ++i)
      KivoProjectToolbarList->Items(i)->Place();
}

void KideDisconnectMainFormRegistries(TMainForm *form) {
  // Designers leave the window's tabs first: what they lent the tabs outlives the window.
  if (KivoProjectDesignerList)
    for (int i = 0; i < KivoProjectDesignerList->Count(); ++i) {
      TKivoProjectDesignerReg *reg = KivoProjectDesignerList->Items(i);
      // An EKivoError from one designer is swallowed here, so its container control is still
      // cleared and the remaining designers still get their turn.
      try {
        if (TKivoProjectDesigner *designer = reg->Designer())
          designer->Disconnect();
      } catch (const EKivoError &) {
      }
      reg->SetContainerControl(nullptr);
    }
  if (KivoProjectToolWindowList)
    for (int i = 0; i < KivoProjectToolWindowList->Count(); ++i)
      KivoProjectToolWindowList->Items(i)->Unplace();
  if (KivoProjectToolbarList)
    for (int i = 0; i < KivoProjectToolbarList->Count(); ++i)
      KivoProjectToolbarList->Items(i)->Unplace();
  // A host that someone else has set since then stays. Ours must leave the context before the
  // reset, or the context would keep a pointer to a freed object.
  if (form->Context()->RegistryHost() == GHost.get())
    form->Context()->SetRegistryHost(nullptr, nullptr);
  GHost.reset();
}
