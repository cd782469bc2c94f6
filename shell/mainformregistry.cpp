#include "shell/mainformregistry.h"

#include "registry/kideregcompeditor.h"
#include "registry/kideregdesigner.h"
#include "registry/kideregprojeditor.h"
#include "registry/kideregtoolbar.h"
#include "registry/kideregtoolwindow.h"
#include "shell/mainform.h"
#include "shell/shellhooks.h"
#include "shell/toolbardock.h"
#include "shell/toolbarpalette.h"
#include "kvcore/kverror.h"

#include <QLayout>
#include <memory>

namespace {

class TMainFormRegistryHost : public TToolbarRegistryHost {
public:
  TMainFormRegistryHost(TMainForm *form, TToolbarDock *dock) : TToolbarRegistryHost(dock), FForm(form) {}
  QWidget *MainWindow() const override { return FForm; }
  int ToolbarHeight() const override { return Dock() ? Dock()->RowSize() : 40; }
  QWidget *ToolWindowArea(bool right) const override { return right ? FForm->panlRight : FForm->panlLeft; }
  QTabWidget *DesignerControl() const override { return FForm->DesignerControl; }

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
  SetKideRegistryHost(GHost.get());
  // Tool windows registered for an earlier window come into this one.
  if (KivoProjectToolWindowList)
    for (int i = 0; i < KivoProjectToolWindowList->Count(); ++i)
      KivoProjectToolWindowList->Items(i)->Place();

  auto &h = KivoShellHooks;
  h.RebuildComponentToolbars = [] {
    if (KivoProjectToolbarList)
      KivoProjectToolbarList->RebuildComponentToolbars();
  };
  h.LoadToolbarSettings = [] {
    if (KivoProjectToolbarList)
      KivoProjectToolbarList->LoadSettings();
    if (TToolbarDock *d = KivoToolbarDock(); d && d->ToolbarPalette()) {
      d->ToolbarPalette()->LoadSettings();
      // The window opens on the first component group, not on the last one docked.
      d->ToolbarPalette()->ShowTab(0);
    }
  };
  h.SaveToolbarSettings = [] {
    if (KivoProjectToolbarList)
      KivoProjectToolbarList->SaveSettings();
    if (TToolbarDock *d = KivoToolbarDock(); d && d->ToolbarPalette())
      d->ToolbarPalette()->SaveSettings();
  };
  h.LoadToolWindowSettings = [] {
    if (KivoProjectToolWindowList)
      KivoProjectToolWindowList->LoadSettings();
  };
  h.SaveToolWindowSettings = [] {
    if (KivoProjectToolWindowList)
      KivoProjectToolWindowList->SaveSettings();
  };
  h.RealignToolbarDock = [] {
    if (TToolbarDock *d = KivoToolbarDock())
      d->ForceRealign();
  };
  h.RebuildDesigners = [] {
    if (KivoProjectDesignerList)
      KivoProjectDesignerList->RebuildDesigners();
  };
  h.ProjectEditorCount = [] { return KivoProjectEditorList ? KivoProjectEditorList->Count() : 0; };
  h.ProjectEditorRegistered = [](TKivoProjectEditor *editor) {
    return KivoProjectEditorList &&
           KivoProjectEditorList->FindIf([&](const TKivoProjectEditorReg &r) { return r.Editor() == editor; });
  };
  h.FindComponentEditorClass = [](const TKivoClassInfo *cls) -> const TKivoComponentEditorClass * {
    return KivoComponentEditorList ? KivoComponentEditorList->FindEditorMatch(cls) : nullptr;
  };
}

void KideDisconnectMainFormRegistries(TMainForm *) {
  // Designers leave the window's tabs first: what they lent the tabs outlives the window.
  if (KivoProjectDesignerList)
    for (int i = 0; i < KivoProjectDesignerList->Count(); ++i) {
      TKivoProjectDesignerReg *reg = KivoProjectDesignerList->Items(i);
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
  auto &h = KivoShellHooks;
  h.RebuildComponentToolbars = nullptr;
  h.LoadToolbarSettings = nullptr;
  h.SaveToolbarSettings = nullptr;
  h.LoadToolWindowSettings = nullptr;
  h.SaveToolWindowSettings = nullptr;
  h.RealignToolbarDock = nullptr;
  h.RebuildDesigners = nullptr;
  h.ProjectEditorCount = nullptr;
  h.ProjectEditorRegistered = nullptr;
  h.FindComponentEditorClass = nullptr;
  SetKideRegistryHost(nullptr);
  GHost.reset();
}
