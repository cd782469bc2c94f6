#pragma once
// The extension framework: the bases that add-on code derives its project editors,
// designers, toolbars, tool windows and component editors from, the class references
// the registries key them by, and the registration functions that hand them to the
// environment through its hooks.
//
// A registration function does nothing until the environment has pointed its hook at
// its own registry; the core knows nothing of the lists behind the hooks.

#include "kvcore/kvglobal.h"
#include "kvcore/kverror.h"
#include "kvcore/kvtrans.h"

#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

class QAction;
class TKivoClassInfo;
class TKivoComponent;
class TKivoEventHandler;
class TKivoProjectEditor;

// ---------------------------------------------------------------------------------------
// Class references

// The class of an extension object: its name, its parent class and, in the typed
// subclass below, the factory that makes instances. Registries key on the address of
// this object, so each class has exactly one (made by KIVO_TOOL_CLASS).
class KVCORE_API TKivoToolClass {
public:
  TKivoToolClass(QString className, const TKivoToolClass *parent) : FClassName(std::move(className)), FParent(parent) {}
  TKivoToolClass(const TKivoToolClass &) = delete;
  TKivoToolClass &operator=(const TKivoToolClass &) = delete;
  virtual ~TKivoToolClass() = default;

  const QString &ClassName() const { return FClassName; }
  const TKivoToolClass *ClassParent() const { return FParent; }
  // True for the class itself and for every class it derives from.
  bool InheritsFrom(const TKivoToolClass *ancestor) const;
  virtual bool IsAbstract() const = 0;

private:
  QString FClassName;
  const TKivoToolClass *FParent;
};

// A class reference whose instances are Base objects built from Args.
template <class Base, class... Args> class TKivoToolClassOf : public TKivoToolClass {
public:
  using TFactory = Base *(*)(Args...);
  TKivoToolClassOf(QString className, const TKivoToolClass *parent, TFactory factory)
      : TKivoToolClass(std::move(className), parent), FFactory(factory) {}

  bool IsAbstract() const override { return FFactory == nullptr; }
  // A new instance the caller owns (a TKivoRef for project editors); raises the core's
  // error for a class that cannot be instantiated.
  Base *NewInstance(Args... args) const {
    if (!FFactory)
      KivoError(Trans("Cannot create an instance of the abstract class %1").arg(ClassName()));
    return FFactory(std::forward<Args>(args)...);
  }
  std::unique_ptr<Base> Create(Args... args) const { return std::unique_ptr<Base>(NewInstance(std::forward<Args>(args)...)); }

  // The factory for T, or nil when T cannot be built from Args (abstract classes).
  template <class T> static TFactory FactoryFor() {
    if constexpr (!std::is_abstract_v<T> && requires(Args... a) { new T(a...); })
      return [](Args... a) -> Base * { return new T(std::forward<Args>(a)...); };
    else
      return nullptr;
  }

private:
  TFactory FFactory;
};

// Declares the class reference of an extension class derived from ParentClass. The
// reference is made on first use and lives for the whole run.
#define KIVO_TOOL_CLASS(Class, ParentClass)                                                                            \
public:                                                                                                                \
  static const TToolClass *StaticClass() {                                                                             \
    static const TToolClass info(QStringLiteral(#Class), ParentClass::StaticClass(),                                  \
                                 TToolClass::template FactoryFor<Class>());                                            \
    return &info;                                                                                                      \
  }                                                                                                                    \
  const TKivoToolClass *ToolClass() const override { return StaticClass(); }                                           \
                                                                                                                       \
private:

// ---------------------------------------------------------------------------------------
// Counted references

// A counted reference to an object with AddRef and Release (project editors). The
// object frees itself when the last reference goes.
template <class T> class TKivoRef {
public:
  TKivoRef() = default;
  TKivoRef(T *p) : FPtr(p) { if (FPtr) FPtr->AddRef(); }
  TKivoRef(const TKivoRef &o) : TKivoRef(o.FPtr) {}
  TKivoRef(TKivoRef &&o) noexcept : FPtr(std::exchange(o.FPtr, nullptr)) {}
  template <class U> TKivoRef(const TKivoRef<U> &o) : TKivoRef(o.Get()) {}
  ~TKivoRef() { Reset(); }
  TKivoRef &operator=(TKivoRef o) noexcept { std::swap(FPtr, o.FPtr); return *this; }
  void Reset() { if (T *p = std::exchange(FPtr, nullptr)) p->Release(); }
  T *Get() const { return FPtr; }
  T *operator->() const { return FPtr; }
  T &operator*() const { return *FPtr; }
  explicit operator bool() const { return FPtr != nullptr; }
  bool operator==(const TKivoRef &o) const { return FPtr == o.FPtr; }

private:
  T *FPtr = nullptr;
};

// ---------------------------------------------------------------------------------------
// Project editors and designers

class TKivoProjectEditor;
using TKivoProjectEditorClass = TKivoToolClassOf<TKivoProjectEditor>;
// Project designers are project editors; their classes are project editor classes.
using TKivoProjectDesignerClass = TKivoProjectEditorClass;

// The procedure an editor calls to contribute a menu item: the editor, the item's
// caption, its command number and its parent's command number (0 for the top level).
using TAddMenuItemProc = std::function<void(TKivoProjectEditor *editor, const QString &caption, int id, int parentId)>;

// An extension that reacts to the environment's events. It is reference counted: the
// registration record that made it holds one reference and every event handler it is
// attached to holds another, so it lives until the last of them lets go. It takes part
// in the events of every event interface (kvtoolevents.h) it also derives from.
class KVCORE_API TKivoProjectEditor {
public:
  using TToolClass = TKivoProjectEditorClass;
  TKivoProjectEditor() = default;
  TKivoProjectEditor(const TKivoProjectEditor &) = delete;
  TKivoProjectEditor &operator=(const TKivoProjectEditor &) = delete;

  static const TKivoProjectEditorClass *StaticClass();
  virtual const TKivoToolClass *ToolClass() const { return StaticClass(); }
  QString ClassName() const { return ToolClass()->ClassName(); }

  int AddRef() { return ++FRefCount; }
  // Frees the editor when the count reaches zero.
  int Release();
  int RefCount() const { return FRefCount; }

  // Takes the editor out of every event handler it is attached to; done before the
  // package that holds its code goes. May free the editor when only handlers held it.
  void DetachFromEventHandlers();

protected:
  // Only Release frees an editor, so no reference is ever left dangling.
  virtual ~TKivoProjectEditor();

private:
  int FRefCount = 0;
};

// Makes a new editor of the class, held by the returned reference.
KVCORE_API TKivoRef<TKivoProjectEditor> CreateProjectEditor(const TKivoProjectEditorClass *cls);

// An editor that shows itself on a tab of the main window's designer area.
class KVCORE_API TKivoProjectDesigner : public TKivoProjectEditor {
  KIVO_TOOL_CLASS(TKivoProjectDesigner, TKivoProjectEditor)
public:
  // The tab caption.
  virtual QString Title() const { return ClassName(); }
  virtual void SelectionChanged() {}
  virtual void Modified() {}
  // The designer's tab became the active one, or stopped being it.
  virtual void Enter() {}
  virtual void Exit() {}
  // Shows the designer inside container (its tab sheet), and leaves it again.
  virtual void Connect(QWidget *container) { FContainer = container; }
  virtual void Disconnect() { FContainer = nullptr; }
  QWidget *Container() const { return FContainer; }

private:
  QPointer<QWidget> FContainer;
};

// ---------------------------------------------------------------------------------------
// Toolbars

class TKivoProjectToolbar;
using TKivoProjectToolbarClass = TKivoToolClassOf<TKivoProjectToolbar>;

// Creates a toolbar button for an action: the image base name, a tag and a group index
// (a negative group lets every button of the group be up at once). Returns the button.
using TKivoCreateToolbarButtonProc = QWidget *(*)(QAction *action, const QString &imageName, int tag, int groupIndex);
// Creates a separator, drawn as a line or left blank. Returns the separator.
using TKivoCreateToolbarSeparatorProc = QWidget *(*)(bool drawLine);
extern KVCORE_API TKivoCreateToolbarButtonProc CreateToolbarButtonProc;
extern KVCORE_API TKivoCreateToolbarSeparatorProc CreateToolbarSeparatorProc;

// A toolbar's content. BuildToolbar fills the item list; the environment then moves the
// items onto the visible toolbar panel, which owns them from then on.
class KVCORE_API TKivoProjectToolbar {
public:
  using TToolClass = TKivoProjectToolbarClass;
  TKivoProjectToolbar() = default;
  TKivoProjectToolbar(const TKivoProjectToolbar &) = delete;
  TKivoProjectToolbar &operator=(const TKivoProjectToolbar &) = delete;
  virtual ~TKivoProjectToolbar() = default;

  static const TKivoProjectToolbarClass *StaticClass();
  virtual const TKivoToolClass *ToolClass() const { return StaticClass(); }
  // The toolbar's component name is its class name.
  QString Name() const { return ToolClass()->ClassName(); }

  virtual void BuildToolbar() {}

  // The toolbar's title (also its hint and palette tab caption).
  const QString &Description() const { return FDescription; }
  void SetDescription(const QString &d) { FDescription = d; }

  // Through the environment's procedures; nil (and nothing added) while none is installed.
  QWidget *AddButton(QAction *action, const QString &imageName, int tag, int groupIndex);
  QWidget *AddSeparator(bool drawLine);
  // Puts a control of one's own on the toolbar; nil is ignored.
  void AddItem(QWidget *item);
  // The items in order, leaving out any destroyed since.
  QList<QWidget *> Items() const;
  int ItemCount() const { return static_cast<int>(Items().size()); }

private:
  QString FDescription;
  std::vector<QPointer<QWidget>> FItems;
};

// ---------------------------------------------------------------------------------------
// Tool windows

class TKivoProjectToolWindow;
using TKivoProjectToolWindowClass = TKivoToolClassOf<TKivoProjectToolWindow>;

// A window docked into one of the main window's side areas. The registration record owns
// it; SetParent puts it into the panel the environment made for it.
class KVCORE_API TKivoProjectToolWindow : public QWidget {
public:
  using TToolClass = TKivoProjectToolWindowClass;
  TKivoProjectToolWindow();
  static const TKivoProjectToolWindowClass *StaticClass();
  virtual const TKivoToolClass *ToolClass() const { return StaticClass(); }

  // Moves the tool window into container, filling it.
  virtual void SetParent(QWidget *container);
  // The tool window was docked somewhere else.
  virtual void DockChanged() {}

  const QString &Caption() const { return FCaption; }
  void SetCaption(const QString &c) { FCaption = c; }
  // 1 for the right-hand area, anything else for the left-hand one.
  std::uint8_t Side() const { return FSide; }
  void SetSide(std::uint8_t s) { FSide = s; }

private:
  QString FCaption;
  std::uint8_t FSide = 0;
};

// ---------------------------------------------------------------------------------------
// Component editors

class TKivoComponentEditor;
using TKivoComponentEditorClass = TKivoToolClassOf<TKivoComponentEditor, TKivoComponent *>;

// Commands ("verbs") offered for one component, at the top of its context menu.
class KVCORE_API TKivoComponentEditor {
public:
  using TToolClass = TKivoComponentEditorClass;
  explicit TKivoComponentEditor(TKivoComponent *component) : FComponent(component) {}
  TKivoComponentEditor(const TKivoComponentEditor &) = delete;
  TKivoComponentEditor &operator=(const TKivoComponentEditor &) = delete;
  virtual ~TKivoComponentEditor() = default;

  static const TKivoComponentEditorClass *StaticClass();
  virtual const TKivoToolClass *ToolClass() const { return StaticClass(); }
  TKivoComponent *Component() const { return FComponent; }

  virtual int GetVerbCount() const { return 0; }
  virtual QString GetVerb(int index) const;
  virtual void ExecuteVerb(int index);
  // The default action (a double click): the first verb, when there is one.
  virtual void Edit();

  // Adds one item per verb, command number = verb index + 1, at the top level.
  virtual void AddToMenu(const TAddMenuItemProc &addMenuItem);
  // Runs the command of an item that AddToMenu added; unknown numbers do nothing.
  virtual void RunFromMenu(int id);

private:
  TKivoComponent *FComponent;
};

// ---------------------------------------------------------------------------------------
// Registration functions and the hooks behind them

class TKivoEventHandler;
using TKivoEventHandlerClass = TKivoToolClassOf<TKivoEventHandler>;

using TRegisterKivoGroupHook = void (*)(const QString &name, const QString &description);
using TRegisterKivoComponentsHook = void (*)(const QString &groupName, const std::vector<const TKivoClassInfo *> &classes);
using TRegisterKivoComponentEditorHook = void (*)(const TKivoClassInfo *componentClass, const TKivoComponentEditorClass *editorClass);
using TRegisterKivoProjectEditorHook = void (*)(const TKivoProjectEditorClass *editorClass);
using TRegisterKivoProjectDesignerHook = void (*)(const TKivoProjectDesignerClass *designerClass);
using TRegisterKivoProjectToolbarHook = void (*)(const TKivoProjectToolbarClass *toolbarClass);
using TRegisterKivoProjectToolWindowHook = void (*)(const TKivoProjectToolWindowClass *toolWindowClass);
using TRegisterKivoFuncHook = void (*)(void *function, const QString &functionName, const QString &moduleName);
using TRegisterKivoEventHandlerHook = TKivoEventHandler *(*)(const TKivoEventHandlerClass *handlerClass);
using TRegisterKivoPropertiesHook = void (*)(const TKivoClassInfo *componentClass, const QString &level1, const QString &level2,
                                             const QString &dev, const QString &hide);
using TPropertyVisibleHook = bool (*)(const TKivoClassInfo *componentClass, const QString &propName);
using TRegisterKivoPropertyAliasHook = void (*)(const TKivoClassInfo *componentClass, const QString &propName, const QString &alias);
using TFindKivoPropertyAliasHook = QString (*)(const TKivoClassInfo *componentClass, const QString &propName);
using TSetPropDescHook = void (*)(const TKivoClassInfo *componentClass, const QString &propName, const QString &desc);
using TGetPropDescHook = QString (*)(const TKivoClassInfo *componentClass, const QString &propName);
using TRegisterKivoDataObjectHook = void (*)(const QString &name, const TKivoClassInfo *dataObjectClass);

extern KVCORE_API TRegisterKivoGroupHook RegisterKivoGroupHook;
extern KVCORE_API TRegisterKivoComponentsHook RegisterKivoComponentsHook;
extern KVCORE_API TRegisterKivoComponentEditorHook RegisterKivoComponentEditorHook;
extern KVCORE_API TRegisterKivoProjectEditorHook RegisterKivoProjectEditorHook;
extern KVCORE_API TRegisterKivoProjectDesignerHook RegisterKivoProjectDesignerHook;
extern KVCORE_API TRegisterKivoProjectToolbarHook RegisterKivoProjectToolbarHook;
extern KVCORE_API TRegisterKivoProjectToolWindowHook RegisterKivoProjectToolWindowHook;
extern KVCORE_API TRegisterKivoFuncHook RegisterKivoFuncHook;
extern KVCORE_API TRegisterKivoEventHandlerHook RegisterKivoEventHandlerHook;
extern KVCORE_API TRegisterKivoPropertiesHook RegisterKivoPropertiesHook;
extern KVCORE_API TPropertyVisibleHook PropertyVisibleHook;
extern KVCORE_API TRegisterKivoPropertyAliasHook RegisterKivoPropertyAliasHook;
extern KVCORE_API TFindKivoPropertyAliasHook FindKivoPropertyAliasHook;
extern KVCORE_API TSetPropDescHook SetPropDescHook;
extern KVCORE_API TGetPropDescHook GetPropDescHook;
extern KVCORE_API TRegisterKivoDataObjectHook RegisterKivoDataObjectHook;

KVCORE_API void RegisterKivoGroup(const QString &name, const QString &description);
KVCORE_API void RegisterKivoComponents(const QString &groupName, const std::vector<const TKivoClassInfo *> &classes);
KVCORE_API void RegisterKivoComponentEditor(const TKivoClassInfo *componentClass, const TKivoComponentEditorClass *editorClass);
KVCORE_API void RegisterKivoProjectEditor(const TKivoProjectEditorClass *editorClass);
KVCORE_API void RegisterKivoProjectDesigner(const TKivoProjectDesignerClass *designerClass);
KVCORE_API void RegisterKivoProjectToolbar(const TKivoProjectToolbarClass *toolbarClass);
KVCORE_API void RegisterKivoProjectToolWindow(const TKivoProjectToolWindowClass *toolWindowClass);
KVCORE_API void RegisterKivoFunc(void *function, const QString &functionName, const QString &moduleName);
// The handler registered for the class: the one made now, or the one made the first time
// the class was registered. Without an installed hook the core keeps one instance per
// class itself, so the same class always gives the same handler.
KVCORE_API TKivoEventHandler *RegisterKivoEventHandler(const TKivoEventHandlerClass *handlerClass);
template <class T> T *RegisterKivoEventHandler() { return static_cast<T *>(RegisterKivoEventHandler(T::StaticClass())); }
// The property lists of a class: names separated by ";" shown at every user level, from
// the intermediate level on, only at the developer level, and never.
KVCORE_API void RegisterKivoProperties(const TKivoClassInfo *componentClass, const QString &level1, const QString &level2,
                                       const QString &dev, const QString &hide);
// True without an installed hook.
KVCORE_API bool PropertyVisible(const TKivoClassInfo *componentClass, const QString &propName);
KVCORE_API void RegisterKivoPropertyAlias(const TKivoClassInfo *componentClass, const QString &propName, const QString &alias);
// The property's own name without an installed hook.
KVCORE_API QString FindKivoPropertyAlias(const TKivoClassInfo *componentClass, const QString &propName);
KVCORE_API void SetPropDesc(const TKivoClassInfo *componentClass, const QString &propName, const QString &desc);
// "No description available." without an installed hook.
KVCORE_API QString GetPropDesc(const TKivoClassInfo *componentClass, const QString &propName);
KVCORE_API void RegisterKivoDataObject(const QString &name, const TKivoClassInfo *dataObjectClass);

// ---------------------------------------------------------------------------------------
// Registration procedures

// A module's procedure that calls the registration functions above.
using TKivoRegisterProc = void (*)();

// Announces a registration procedure under a module (group) name such as "IDE"; the
// same procedure announced twice under one name is kept once.
KVCORE_API void RegisterProc(const QString &moduleName, TKivoRegisterProc proc);
// Withdraws an announcement, so the code of an unloading package is not called again.
KVCORE_API void UnregisterProc(const QString &moduleName, TKivoRegisterProc proc);
// Runs the procedures announced under moduleName (compared without regard to case), or
// every procedure for "*", in announcement order. A procedure that raises does not keep
// the others from running; the first failure is raised again once all have run.
KVCORE_API void CallRegisters(const QString &moduleName);
