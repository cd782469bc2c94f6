#include "shell/menumanager.h"

#include "context/kidecontext.h"
#include "context/kideguard.h"
#include "kvcore/kvclass.h"
#include "kvcore/kvdesigner.h"
#include "registry/kideregcompeditor.h"
#include "registry/kideregprojeditor.h"
#include "shell/mainform.h"

#include <QMenu>

TKivoMenuManager *MenuManager = nullptr;
TKivoToolMenuEventHandler *ToolMenuEventHandler = nullptr;

namespace {
// An action without this property reads as tag 0, which is why a parent id of 0 can mean top
// level.
const char *const TagProperty = "kivoTag";

// Depth first below the actions of menu: the first whose tag is tag and that accept takes.
QAction *FindTagged(const QList<QAction *> &actions, int tag, const std::function<bool(QAction *)> &accept) {
  for (QAction *a : actions) {
    if (a->isSeparator())
      continue;
    // A tag match that accept refuses does not end the search; the submenu of that item is still
    // looked through.
    if (KivoMenuTag(a) == tag && accept(a))
      return a;
    if (a->menu())
      if (QAction *found = FindTagged(a->menu()->actions(), tag, accept))
        return found;
  }
  return nullptr;
}

// Null while no main window lives; the callers that create items then use the menu itself as
// owner.
QWidget *ItemOwner() { return MainForm(); }

// A parent item only opens its submenu; its own command goes.
void DropClickHandler(QAction *item) { QObject::disconnect(item, &QAction::triggered, nullptr, nullptr); }
} // namespace

int KivoMenuTag(const QAction *item) { return item ? item->property(TagProperty).toInt() : 0; }
void KivoSetMenuTag(QAction *item, int tag) { item->setProperty(TagProperty, tag); }

// QAction::setMenu does not take ownership, so the new menu belongs to owner until
// KivoFreeMenuItem deletes it.
QMenu *KivoSubMenu(QAction *item, QWidget *owner) {
  if (QMenu *menu = item->menu())
    return menu;
  auto *menu = new QMenu(owner);
  menu->setTitle(item->text());
  item->setMenu(menu);
  return menu;
}

void KivoFreeMenuItem(QAction *item) {
  if (!item)
    return;
  if (QMenu *menu = item->menu()) {
    item->setMenu(nullptr);
    // The children usually belong to the main window, not to this submenu, so deleting the menu
    // alone would leave them alive. They are freed one by one first, along with their own
    // submenus.
    const auto children = menu->actions();
    for (QAction *child : children)
      KivoFreeMenuItem(child);
    delete menu;
  }
  delete item;
}

namespace {
// The list does not own its items: the constructor adds each one and the destructor takes it out,
// whoever deletes it.
std::vector<TToolMenuItem *> &ToolMenuItems() {
  static std::vector<TToolMenuItem *> items;
  return items;
}
} // namespace

const std::vector<TToolMenuItem *> &TToolMenuItem::LiveItems() { return ToolMenuItems(); }

TToolMenuItem::~TToolMenuItem() { std::erase(ToolMenuItems(), this); }

TToolMenuItem::TToolMenuItem(const QString &caption, int tag, TKivoProjectEditor *registeredEditor, QObject *owner)
    : QAction(caption, owner), FProjectEditorReg(registeredEditor) {
  ToolMenuItems().push_back(this);
  KivoSetMenuTag(this, tag);
  connect(this, &QAction::triggered, this, [this] {
    KivoGuard(MainForm(), [this] {
      // An item created without a registered editor stays visible but does nothing when clicked.
      if (TKivoProjectEditor *editor = ProjectEditorReg())
        TKivoToolMenuEventHandler::RunFromMenuSingleEditor(KivoMenuTag(this), editor);
    });
  });
}

TKivoMenuManager::~TKivoMenuManager() = default;

void TKivoMenuManager::SetControlPopup(QMenu *menu) {
  FControlPopup = menu;
  // The count describes items inserted into the previous menu, so it must not carry over to the
  // new one.
  FParentItems = 0;
}

TAddMenuItemProc TKivoMenuManager::AddMenuItemProc() {
  return [this](TKivoProjectEditor *editor, const QString &caption, int id, int parentId) {
    AddMenuItem(editor, caption, id, parentId);
  };
}

void TKivoMenuManager::AddMenuItem(TKivoProjectEditor *projectEditor, const QString &name, int id, int parentId) {
  if (FAddingToolMenu)
    AddToolMenuItem(projectEditor, name, id, parentId);
  else
    AddPopupItem(name, id, parentId);
}

void TKivoMenuManager::AddToolMenuItem(TKivoProjectEditor *projectEditor, const QString &name, int id, int parentId) {
  if (!FToolsMenu)
    return;
  const bool registered =
      projectEditor && KivoProjectEditorList &&
      KivoProjectEditorList->FindIf([&](const TKivoProjectEditorReg &r) { return r.Editor() == projectEditor; });
  QObject *owner = ItemOwner() ? static_cast<QObject *>(ItemOwner()) : static_cast<QObject *>(FToolsMenu.data());
  auto *item = new TToolMenuItem(name, id, registered ? projectEditor : nullptr, owner);
  QAction *parent = nullptr;
  // Two editors may use the same id. If both have an item 5, a child with parent 5 goes below the
  // one of its own editor; plain actions of the menu accept children from any editor. When no
  // parent is found, the item lands at the top level.
  if (parentId != 0)
    parent = FindTagged(FToolsMenu->actions(), parentId, [item](QAction *candidate) {
      auto *tool = qobject_cast<TToolMenuItem *>(candidate);
      return !tool || tool->ProjectEditorReg() == item->ProjectEditorReg();
    });
  if (parent) {
    KivoSubMenu(parent, ItemOwner())->addAction(item);
    DropClickHandler(parent);
  } else {
    FToolsMenu->addAction(item);
  }
}

void TKivoMenuManager::AddPopupItem(const QString &name, int id, int parentId) {
  if (!FControlPopup)
    return;
  QObject *owner = ItemOwner() ? static_cast<QObject *>(ItemOwner()) : static_cast<QObject *>(FControlPopup.data());
  auto *item = new QAction(name, owner);
  KivoSetMenuTag(item, id);
  QObject::connect(item, &QAction::triggered, item, [this, item] {
    KivoGuard(MainForm(), [this, item] { RunComponentEditorCommand(KivoMenuTag(item)); });
  });
  QAction *parent = nullptr;
  if (parentId != 0 && FParentItems > 1) {
    // FParentItems counts the editor's top-level items plus the separator after them. With a count
    // of 3, actions 0 and 1 are searched, and the separator and the window's own items are left
    // out.
    const QList<QAction *> editorItems = FControlPopup->actions().mid(0, FParentItems - 1);
    parent = FindTagged(editorItems, parentId, [](QAction *) { return true; });
  }
  if (parent) {
    KivoSubMenu(parent, ItemOwner())->addAction(item);
    DropClickHandler(parent);
    return;
  }
  QList<QAction *> actions = FControlPopup->actions();
  // The first item brings the separator, setting the count to 1. Inserting before index count - 1
  // then always means just above the separator, so items keep the order in which they were added:
  // the first goes before index 0, the second before index 1.
  if (FParentItems == 0) {
    auto *separator = new QAction(owner);
    separator->setSeparator(true);
    FControlPopup->insertAction(actions.value(0), separator);
    FParentItems = 1;
    actions = FControlPopup->actions();
  }
  FControlPopup->insertAction(actions.value(FParentItems - 1), item);
  ++FParentItems;
}

// FActiveCE is already empty while the command runs, so showing the popup again from within the
// command cannot destroy the running editor.
void TKivoMenuManager::RunComponentEditorCommand(int id) {
  if (!FActiveCE)
    return;
  // The editor goes once its command has run, also when the command fails.
  std::unique_ptr<TKivoComponentEditor> editor = std::move(FActiveCE);
  editor->RunFromMenu(id);
}

void TKivoMenuManager::ShowControlPopup(const QPoint &point) {
  FAddingToolMenu = false;
  FActiveCE.reset();
  TKivoDesignerSelection *selection = KivoCurrentSelection();
  // With no selection or several components no editor is made, and the popup shows just its own
  // items.
  if (selection && selection->Count() == 1 && KivoComponentEditorList) {
    TKivoComponent *component = selection->Items(0);
    if (const TKivoComponentEditorClass *cls = KivoComponentEditorList->FindEditorMatch(component->ClassType()))
      FActiveCE = cls->Create(component);
  }
  if (FControlPopup) {
    // Removes the last showing's items and their separator from the front, one per count. Submenu
    // items are not counted, as they go with their parent.
    for (; FParentItems > 0; --FParentItems)
      KivoFreeMenuItem(FControlPopup->actions().value(0));
  }
  FParentItems = 0;
  if (FActiveCE)
    FActiveCE->AddToMenu(AddMenuItemProc());
  // popup returns at once, so the editor has to outlive this call in FActiveCE until a command is
  // chosen or the popup is shown again.
  if (FControlPopup)
    FControlPopup->popup(point);
}

void TKivoMenuManager::RemoveEditorItems(TKivoProjectEditor *editor) {
  // Works on a copy, because each deletion also erases the item from the live list.
  const std::vector<TToolMenuItem *> items = TToolMenuItem::LiveItems();
  for (TToolMenuItem *item : items)
    if (editor && item->ProjectEditorReg() == editor)
      delete item;
}

void MenuManagerStart(TKideContext &context) {
  if (!MenuManager)
    MenuManager = new TKivoMenuManager;
  context.SetMenuManager(MenuManager, nullptr);
  RegisterProc(QStringLiteral("IDE"), &RegisterToolMenuEventHandler);
}

void MenuManagerStop(TKideContext &context) {
  if (context.MenuManager() == MenuManager)
    context.SetMenuManager(nullptr, nullptr);
  delete MenuManager;
  MenuManager = nullptr;
}

TKivoToolMenuEventHandler::~TKivoToolMenuEventHandler() {
  if (ToolMenuEventHandler == this)
    ToolMenuEventHandler = nullptr;
}

// The callback is stored first because HandleEvent needs it when event 1 reaches an editor.
void TKivoToolMenuEventHandler::AddToMenu(const TAddMenuItemProc &addMenuItem) {
  FAddMenuItem = addMenuItem;
  BroadcastEvent(1);
}

// An id alone does not tell which project editor is meant, as editors may share ids.
void TKivoToolMenuEventHandler::RunFromMenu(int) {
  KivoError(Trans(QStringLiteral("Use RunFromMenuSingleEditor instead to execute menu commands.")));
}

void TKivoToolMenuEventHandler::RunFromMenuSingleEditor(int id, TKivoProjectEditor *editor) {
  // The cast yields null for a null editor and for one without tool menu events, and both are
  // passed over silently.
  if (auto *events = dynamic_cast<IKivoToolMenuEvents *>(editor))
    events->RunFromMenu(id);
}

void TKivoToolMenuEventHandler::HandleEvent(TKivoProjectEditor *editor, int eventId) {
  if (eventId != 1 || !FAddMenuItem)
    return;
  if (auto *events = dynamic_cast<IKivoToolMenuEvents *>(editor))
    events->AddToMenu(FAddMenuItem);
}

void RegisterToolMenuEventHandler() {
  ToolMenuEventHandler =
      static_cast<TKivoToolMenuEventHandler *>(RegisterKivoEventHandler(TKivoToolMenuEventHandler::StaticClass()));
}
