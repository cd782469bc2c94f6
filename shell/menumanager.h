#pragma once
// The menu manager fills the main window's Tools menu with the commands of project
// editors, and the top of the component context menu with the commands of the component
// editor registered for the selected component. The tool-menu event handler carries the
// Tools menu's events to the project editors.

#include "context/ikidemenumanager.h"
#include "kvcore/kvtool.h"
#include "kvcore/kvtoolevents.h"

#include <QAction>
#include <QMenu>
#include <QPoint>
#include <QPointer>
#include <memory>
#include <vector>

class TKideContext;


// An item of the Tools menu, with the project editor whose registration contributed it
// (none when the editor is not registered). Its tag is the editor's command number.
class TToolMenuItem : public QAction {
  Q_OBJECT
public:
  TToolMenuItem(const QString &caption, int tag, TKivoProjectEditor *registeredEditor, QObject *owner);
  ~TToolMenuItem() override;
  TKivoProjectEditor *ProjectEditorReg() const { return FProjectEditorReg.Get(); }
  // Every item alive, so that an editor's items can go with its registration.
  static const std::vector<TToolMenuItem *> &LiveItems();

private:
  TKivoRef<TKivoProjectEditor> FProjectEditorReg;
};

// A menu item's tag: the number it stands for (an alignment code, a command number).
int KivoMenuTag(const QAction *item);
void KivoSetMenuTag(QAction *item, int tag);
// The item's submenu, made on first use and owned by owner.
QMenu *KivoSubMenu(QAction *item, QWidget *owner);
// Frees an item with its submenu and everything in it.
void KivoFreeMenuItem(QAction *item);

class TKivoMenuManager : public IKideMenuManager {
public:
  TKivoMenuManager() = default;
  ~TKivoMenuManager();
  TKivoMenuManager(const TKivoMenuManager &) = delete;
  TKivoMenuManager &operator=(const TKivoMenuManager &) = delete;

  int ParentItems() const { return FParentItems; }
  TKivoComponentEditor *ActiveCE() const { return FActiveCE.get(); }
  QMenu *ToolsMenu() const { return FToolsMenu; }
  void SetToolsMenu(QMenu *menu) { FToolsMenu = menu; }
  QMenu *ControlPopup() const { return FControlPopup; }
  void SetControlPopup(QMenu *menu);
  bool AddingToolMenu() const { return FAddingToolMenu; }
  void SetAddingToolMenu(bool value) { FAddingToolMenu = value; }

  // The procedure editors add their items with: to the Tools menu while AddingToolMenu is
  // set, otherwise to the top of the context menu for the active component editor.
  void AddMenuItem(TKivoProjectEditor *projectEditor, const QString &name, int id, int parentId);
  TAddMenuItemProc AddMenuItemProc();
  // Puts the selected component's editor items on top of the context menu and opens it.
  void ShowControlPopup(const QPoint &point) override;
  void RemoveEditorItems(TKivoProjectEditor *editor) override;

private:
  void AddToolMenuItem(TKivoProjectEditor *projectEditor, const QString &name, int id, int parentId);
  void AddPopupItem(const QString &name, int id, int parentId);
  void RunComponentEditorCommand(int id);

  int FParentItems = 0;
  std::unique_ptr<TKivoComponentEditor> FActiveCE;
  QPointer<QMenu> FToolsMenu;
  QPointer<QMenu> FControlPopup;
  bool FAddingToolMenu = false;
};

// The one menu manager, from MenuManagerStart to MenuManagerStop.
extern TKivoMenuManager *MenuManager;
void MenuManagerStart(TKideContext &context);
void MenuManagerStop(TKideContext &context);

// Broadcasts the Tools menu's events to the project editors that take part in them.
class TKivoToolMenuEventHandler : public TKivoEventHandlerOf<IKivoToolMenuEvents>, public IKivoToolMenuEvents {
  KIVO_TOOL_CLASS(TKivoToolMenuEventHandler, TKivoEventHandler)
public:
  ~TKivoToolMenuEventHandler() override;
  // Every attached editor adds its items through addMenuItem.
  void AddToMenu(const TAddMenuItemProc &addMenuItem) override;
  // A command number means something only to the editor that added the item, so this
  // raises; use RunFromMenuSingleEditor.
  void RunFromMenu(int id) override;
  static void RunFromMenuSingleEditor(int id, TKivoProjectEditor *editor);

protected:
  void HandleEvent(TKivoProjectEditor *editor, int eventId) override;

private:
  TAddMenuItemProc FAddMenuItem;
};

// The handler registered under "IDE"; nil until the registration procedures have run.
extern TKivoToolMenuEventHandler *ToolMenuEventHandler;
// The registration procedure announced under "IDE" by the menu and main window modules.
void RegisterToolMenuEventHandler();
