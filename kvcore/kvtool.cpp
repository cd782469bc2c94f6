/*
 * Carries out the shared behaviour of the extension bases and passes registration calls on to the
 * environment. Each registration function forwards its arguments to a global function pointer; the
 * lookups and the event handler registration have a fallback of their own for when that pointer is
 * null. Modules announce procedures through RegisterProc, often from static initialisers, and
 * CallRegisters runs them later, so the hooks have to be set before CallRegisters for their
 * registrations to arrive. The hooks, the announced procedures and the handlers kept here are
 * process-wide and used without locking.
 */
#include "kvcore/kvtool.h"

#include "kvcore/kvclass.h"
#include "kvcore/kvtoolevents.h"

#include <QHash>
#include <QLayout>
#include <QVBoxLayout>
#include <exception>

// Walks up the parent chain comparing addresses, not names, so two class references with equal
// names stay distinct. A null ancestor gives false, since the loop ends before a null is ever
// compared.
bool TKivoToolClass::InheritsFrom(const TKivoToolClass *ancestor) const {
  for (const TKivoToolClass *c = this; c; c = c->ClassParent())
    if (c == ancestor)
      return true;
  return false;
}

// ---------------------------------------------------------------------------------------
// Project editors

const TKivoProjectEditorClass *TKivoProjectEditor::StaticClass() {
  // The base reacts to nothing, so there is no point in making one.
  static const TKivoProjectEditorClass info(QStringLiteral("TKivoProjectEditor"), nullptr, nullptr);
  return &info;
}

TKivoProjectEditor::~TKivoProjectEditor() = default;

// The count is copied to a local because the member no longer exists after the delete. A result of
// 0 tells the caller that the pointer is dead.
int TKivoProjectEditor::Release() {
  const int count = --FRefCount;
  if (count == 0)
    delete this;
  return count;
}

void TKivoProjectEditor::DetachFromEventHandlers() {
  // Hold the editor while it leaves, so it is not freed under the loop; the reference
  // is given back at the end, which frees it when the handlers were its only holders.
  TKivoRef<TKivoProjectEditor> self;
  // With a count of zero no reference is taken, because dropping it again would go from 1 to 0 and
  // delete an editor that nobody had counted. For an editor held by two handlers alone the count
  // goes from 2 to 3, down to 1 as they let go, and to 0 when self is destroyed, so no member may
  // be touched after that.
  if (FRefCount > 0)
    self = TKivoRef<TKivoProjectEditor>(this);
  for (TKivoEventHandler *handler : KivoEventHandlers())
    handler->RemoveEditor(this);
}

// A new editor starts with a count of 0 and the returned reference raises it to 1, so discarding
// the result frees the editor at once. The class must not be null, and one without a factory, such
// as TKivoProjectEditor itself, raises an error.
TKivoRef<TKivoProjectEditor> CreateProjectEditor(const TKivoProjectEditorClass *cls) {
  return TKivoRef<TKivoProjectEditor>(cls->NewInstance());
}

// ---------------------------------------------------------------------------------------
// Toolbars

TKivoCreateToolbarButtonProc CreateToolbarButtonProc = nullptr;
TKivoCreateToolbarSeparatorProc CreateToolbarSeparatorProc = nullptr;

const TKivoProjectToolbarClass *TKivoProjectToolbar::StaticClass() {
  static const TKivoProjectToolbarClass info(QStringLiteral("TKivoProjectToolbar"), nullptr,
                                             TKivoProjectToolbarClass::FactoryFor<TKivoProjectToolbar>());
  return &info;
}

// The procedure's result is returned even when it is null, in which case AddItem leaves the list
// alone.
QWidget *TKivoProjectToolbar::AddButton(QAction *action, const QString &imageName, int tag, int groupIndex) {
  if (!CreateToolbarButtonProc)
    return nullptr;
  QWidget *button = CreateToolbarButtonProc(action, imageName, tag, groupIndex);
  AddItem(button);
  return button;
}

QWidget *TKivoProjectToolbar::AddSeparator(bool drawLine) {
  if (!CreateToolbarSeparatorProc)
    return nullptr;
  QWidget *separator = CreateToolbarSeparatorProc(drawLine);
  AddItem(separator);
  return separator;
}

void TKivoProjectToolbar::AddItem(QWidget *item) {
  if (item)
    FItems.emplace_back(item);
}

// A QPointer turns null when its widget is destroyed, but its entry stays in FItems. After adding
// three items and losing the second, this returns two, so positions here need not match those in
// FItems.
QList<QWidget *> TKivoProjectToolbar::Items() const {
  QList<QWidget *> items;
  for (const QPointer<QWidget> &p : FItems)
    if (p)
      items.append(p.data());
  return items;
}

// ---------------------------------------------------------------------------------------
// Tool windows

TKivoProjectToolWindow::TKivoProjectToolWindow() : QWidget(nullptr) {}

const TKivoProjectToolWindowClass *TKivoProjectToolWindow::StaticClass() {
  static const TKivoProjectToolWindowClass info(QStringLiteral("TKivoProjectToolWindow"), nullptr,
                                                TKivoProjectToolWindowClass::FactoryFor<TKivoProjectToolWindow>());
  return &info;
}

void TKivoProjectToolWindow::SetParent(QWidget *container) {
  // As a Qt child the tool window is deleted along with container unless it is moved out first. A
  // null container makes it a parentless, hidden window.
  setParent(container);
  if (!container)
    return;
  QLayout *layout = container->layout();
  if (!layout) {
    // Constructing the layout on container also installs it there. Only a layout made here gets
    // zero margins and spacing; an existing one keeps its settings.
    layout = new QVBoxLayout(container);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
  }
  layout->addWidget(this);
  // Qt hides a widget when its parent changes, so without this the tool window would stay
  // invisible.
  show();
}

// ---------------------------------------------------------------------------------------
// Component editors

const TKivoComponentEditorClass *TKivoComponentEditor::StaticClass() {
  // FactoryFor needs a constructor taking a TKivoComponent pointer. A derived editor without one
  // gets a null factory and then counts as abstract.
  static const TKivoComponentEditorClass info(QStringLiteral("TKivoComponentEditor"), nullptr,
                                              TKivoComponentEditorClass::FactoryFor<TKivoComponentEditor>());
  return &info;
}

// Not reached from the menu methods while GetVerbCount returns 0; a class that raises the count
// should override this and ExecuteVerb too.
QString TKivoComponentEditor::GetVerb(int) const { return QString(); }

void TKivoComponentEditor::ExecuteVerb(int) {}

void TKivoComponentEditor::Edit() {
  if (GetVerbCount() > 0)
    ExecuteVerb(0);
}

void TKivoComponentEditor::AddToMenu(const TAddMenuItemProc &addMenuItem) {
  if (!addMenuItem)
    return;
  const int count = GetVerbCount();
  // Numbers start at 1 because 0 as a parent means the top level: three verbs get 1, 2 and 3. The
  // editor argument is null since a component editor is not a project editor.
  for (int i = 0; i < count; ++i)
    addMenuItem(nullptr, GetVerb(i), i + 1, 0);
}

// Undoes the shift made by AddToMenu against the current verb count. With three verbs, 3 runs verb
// 2, while 0 and 4 are ignored.
void TKivoComponentEditor::RunFromMenu(int id) {
  if (id >= 1 && id <= GetVerbCount())
    ExecuteVerb(id - 1);
}

// ---------------------------------------------------------------------------------------
// Registration functions

TRegisterKivoGroupHook RegisterKivoGroupHook = nullptr;
// These pointers are constant-initialised, so they already read as null when another module's
// static initialiser registers something.
TRegisterKivoComponentsHook RegisterKivoComponentsHook = nullptr;
TRegisterKivoComponentEditorHook RegisterKivoComponentEditorHook = nullptr;
TRegisterKivoProjectEditorHook RegisterKivoProjectEditorHook = nullptr;
TRegisterKivoProjectDesignerHook RegisterKivoProjectDesignerHook = nullptr;
TRegisterKivoProjectToolbarHook RegisterKivoProjectToolbarHook = nullptr;
TRegisterKivoProjectToolWindowHook RegisterKivoProjectToolWindowHook = nullptr;
TRegisterKivoFuncHook RegisterKivoFuncHook = nullptr;
TRegisterKivoEventHandlerHook RegisterKivoEventHandlerHook = nullptr;
TRegisterKivoPropertiesHook RegisterKivoPropertiesHook = nullptr;
TPropertyVisibleHook PropertyVisibleHook = nullptr;
TRegisterKivoPropertyAliasHook RegisterKivoPropertyAliasHook = nullptr;
TFindKivoPropertyAliasHook FindKivoPropertyAliasHook = nullptr;
TSetPropDescHook SetPropDescHook = nullptr;
TGetPropDescHook GetPropDescHook = nullptr;
TRegisterKivoDataObjectHook RegisterKivoDataObjectHook = nullptr;

// A call made while the hook is null is lost, not queued; setting the hook later does not replay
// it.
void RegisterKivoGroup(const QString &name, const QString &description) {
  if (RegisterKivoGroupHook)
    RegisterKivoGroupHook(name, description);
}

void RegisterKivoComponents(const QString &groupName, const std::vector<const TKivoClassInfo *> &classes) {
  if (RegisterKivoComponentsHook)
    RegisterKivoComponentsHook(groupName, classes);
}

void RegisterKivoComponentEditor(const TKivoClassInfo *componentClass, const TKivoComponentEditorClass *editorClass) {
  if (RegisterKivoComponentEditorHook)
    RegisterKivoComponentEditorHook(componentClass, editorClass);
}

void RegisterKivoProjectEditor(const TKivoProjectEditorClass *editorClass) {
  if (RegisterKivoProjectEditorHook)
    RegisterKivoProjectEditorHook(editorClass);
}

// The designer and editor class types are the same alias, so the compiler cannot catch a class
// passed to the wrong one of the two functions.
void RegisterKivoProjectDesigner(const TKivoProjectDesignerClass *designerClass) {
  if (RegisterKivoProjectDesignerHook)
    RegisterKivoProjectDesignerHook(designerClass);
}

void RegisterKivoProjectToolbar(const TKivoProjectToolbarClass *toolbarClass) {
  if (RegisterKivoProjectToolbarHook)
    RegisterKivoProjectToolbarHook(toolbarClass);
}

void RegisterKivoProjectToolWindow(const TKivoProjectToolWindowClass *toolWindowClass) {
  if (RegisterKivoProjectToolWindowHook)
    RegisterKivoProjectToolWindowHook(toolWindowClass);
}

void RegisterKivoFunc(void *function, const QString &functionName, const QString &moduleName) {
  if (RegisterKivoFuncHook)
    RegisterKivoFuncHook(function, functionName, moduleName);
}

namespace {
// The handlers the core keeps itself while no registry is installed, one per class, so
// the event handler globals work before (and without) the environment.
std::vector<std::unique_ptr<TKivoEventHandler>> &OwnEventHandlers() {
  // The list of live handlers must outlast these, which leave it when they are freed.
  (void)KivoEventHandlers();
  // Function statics are destroyed in reverse order of construction, so the call above must stay
  // ahead of this line.
  static std::vector<std::unique_ptr<TKivoEventHandler>> handlers;
  return handlers;
}
} // namespace

TKivoEventHandler *RegisterKivoEventHandler(const TKivoEventHandlerClass *handlerClass) {
  if (!handlerClass)
    return nullptr;
  // Once a hook is set, its answer is final and the list kept here is no longer consulted.
  if (RegisterKivoEventHandlerHook)
    return RegisterKivoEventHandlerHook(handlerClass);
  auto &own = OwnEventHandlers();
  // The match is exact: a handler of a derived class does not stand in for its parent.
  for (const auto &h : own)
    if (h->ToolClass() == handlerClass)
      return h.get();
  // Create raises for an abstract class before the list changes. The list owns the handler, and
  // the returned pointer stays valid as the vector grows because only the unique_ptrs move.
  own.push_back(handlerClass->Create());
  return own.back().get();
}

void RegisterKivoProperties(const TKivoClassInfo *componentClass, const QString &level1, const QString &level2,
                            const QString &dev, const QString &hide) {
  if (RegisterKivoPropertiesHook)
    RegisterKivoPropertiesHook(componentClass, level1, level2, dev, hide);
}

bool PropertyVisible(const TKivoClassInfo *componentClass, const QString &propName) {
  return PropertyVisibleHook ? PropertyVisibleHook(componentClass, propName) : true;
}

void RegisterKivoPropertyAlias(const TKivoClassInfo *componentClass, const QString &propName, const QString &alias) {
  if (RegisterKivoPropertyAliasHook)
    RegisterKivoPropertyAliasHook(componentClass, propName, alias);
}

QString FindKivoPropertyAlias(const TKivoClassInfo *componentClass, const QString &propName) {
  return FindKivoPropertyAliasHook ? FindKivoPropertyAliasHook(componentClass, propName) : propName;
}

void SetPropDesc(const TKivoClassInfo *componentClass, const QString &propName, const QString &desc) {
  if (SetPropDescHook)
    SetPropDescHook(componentClass, propName, desc);
}

// The fallback text covers a missing hook only; an installed hook decides what to return for a
// property without a description.
QString GetPropDesc(const TKivoClassInfo *componentClass, const QString &propName) {
  return GetPropDescHook ? GetPropDescHook(componentClass, propName) : Trans(QStringLiteral("No description available."));
}

void RegisterKivoDataObject(const QString &name, const TKivoClassInfo *dataObjectClass) {
  if (RegisterKivoDataObjectHook)
    RegisterKivoDataObjectHook(name, dataObjectClass);
}

// ---------------------------------------------------------------------------------------
// Registration procedures

namespace {
struct TAnnouncedProc {
  QString ModuleName;
  TKivoRegisterProc Proc;
};
std::vector<TAnnouncedProc> &AnnouncedProcs() {
  // Made on first use: modules announce from their static initialisers.
  static std::vector<TAnnouncedProc> procs;
  return procs;
}
} // namespace

// Procedure and name together identify an entry. One procedure under "IDE" and "ide" is kept once,
// but under two different names it is kept twice, and "*" then runs it twice.
void RegisterProc(const QString &moduleName, TKivoRegisterProc proc) {
  if (!proc)
    return;
  auto &procs = AnnouncedProcs();
  for (const TAnnouncedProc &p : procs)
    if (p.Proc == proc && p.ModuleName.compare(moduleName, Qt::CaseInsensitive) == 0)
      return;
  procs.push_back({moduleName, proc});
}

void UnregisterProc(const QString &moduleName, TKivoRegisterProc proc) {
  auto &procs = AnnouncedProcs();
  std::erase_if(procs, [&](const TAnnouncedProc &p) {
    return p.Proc == proc && p.ModuleName.compare(moduleName, Qt::CaseInsensitive) == 0;
  });
}

// Entries stay in the list after running, so a second call runs the same procedures again. A name
// that matches nothing does nothing.
void CallRegisters(const QString &moduleName) {
  const bool all = moduleName == QLatin1String("*");
  // A procedure may announce or withdraw others while it runs; work on what was
  // announced when the call began.
  const std::vector<TAnnouncedProc> procs = AnnouncedProcs();
  std::exception_ptr firstFailure;
  // If A withdraws B while running, B still runs in this pass, and a C that A announces waits for
  // the next call. The code behind a withdrawn procedure must therefore stay loaded until this
  // call ends.
  for (const TAnnouncedProc &p : procs) {
    if (!all && p.ModuleName.compare(moduleName, Qt::CaseInsensitive) != 0)
      continue;
    try {
      p.Proc();
    } catch (...) {
      // Holding the exception_ptr keeps the exception alive beyond this handler; later failures
      // are dropped.
      if (!firstFailure)
        firstFailure = std::current_exception();
    }
  }
  if (firstFailure)
    std::rethrow_exception(firstFailure);
}
