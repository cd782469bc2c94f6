#pragma once
// The environment's events and the handlers that broadcast them to project editors.
//
// Each event interface below is one family of events. A project editor takes part in a
// family by deriving from its interface; TKivoMasterProjectEditor derives from all of
// them, so an editor derived from it overrides just the events it cares about. Each of
// the six event handler globals broadcasts one family to the editors attached to it, in
// the order they were attached:
//
//   ProjectEventHandler->PrepareViewChange(true);
//   if (!ApplicationEventHandler->BeforeAppClose()) return;
//
// A global that has no registered handler yet behaves as a handler with no editors:
// broadcasts reach no one and every question is answered yes.

#include "kvcore/kvglobal.h"
#include "kvcore/kvtool.h"

#include <QPoint>
#include <QString>
#include <functional>
#include <memory>
#include <vector>

class QMenuBar;
class TKivoComponent;
class TKivoDataObject;
class TKivoGlobalPage;
class TKivoPage;
class TKivoReport;

// ---------------------------------------------------------------------------------------
// Event interfaces. Every slot does nothing, or agrees, until overridden.

// Start-up, state, menus, shortcuts and closing of the environment.
class KVCORE_API IKivoApplicationEvents {
public:
  virtual ~IKivoApplicationEvents() = default;
  // Once, after every registration has run and the main window exists.
  virtual void Initialize() {}
  virtual void LoadState() {}
  virtual void SaveState() {}
  // Creates the editor's shortcut entries (KivoCreateShortCut).
  virtual void AddShortCuts() {}
  // Merges the editor's own menus into the main window's menu bar.
  virtual void MergeMenu(QMenuBar *mainMenu) { (void)mainMenu; }
  // Whether the environment may close.
  virtual bool BeforeAppClose() { return true; }
  // Whether the environment's own About dialog may be shown.
  virtual bool ShowAboutDialog() { return true; }
  // May change the title the main window shows.
  virtual void GetAppTitle(QString &title) { (void)title; }
  // The first designer has been shown.
  virtual void AfterAppOpen() {}
};

// Opening and creating whole projects.
class KVCORE_API IKivoProjectEvents {
public:
  virtual ~IKivoProjectEvents() = default;
  // Brackets a change of what the project shows; newProject when a project is opened or
  // created rather than another report activated.
  virtual void PrepareViewChange(bool newProject) { (void)newProject; }
  virtual void AfterViewChange(bool newProject) { (void)newProject; }
  virtual void AfterProjectOpen() {}
};

// Creating the items of a project. Each Before... may refuse.
class KVCORE_API IKivoProjectItemEvents {
public:
  virtual ~IKivoProjectItemEvents() = default;
  virtual bool BeforeNewReport() { return true; }
  // report is nil when creating it failed.
  virtual void AfterNewReport(TKivoReport *report) { (void)report; }
  virtual bool BeforeNewGlobalPage() { return true; }
  virtual void AfterNewGlobalPage(TKivoGlobalPage *page) { (void)page; }
  virtual bool BeforeNewReportPage() { return true; }
  virtual void AfterNewReportPage(TKivoPage *page) { (void)page; }
  virtual bool BeforeNewDataObject() { return true; }
  virtual void AfterNewDataObject(TKivoDataObject *dataObject) { (void)dataObject; }
};

// The page designer: pages shown, zoom, placing components, the context menu.
class KVCORE_API IKivoPageDesignerEvents {
public:
  virtual ~IKivoPageDesignerEvents() = default;
  // Brings the tab of the page the component lies on to the front.
  virtual void ShowPage(TKivoComponent *component) { (void)component; }
  // Opens the component context menu at a screen point.
  virtual void ShowControlPopup(const QPoint &screenPoint) { (void)screenPoint; }
  // Whether the designer tab may change.
  virtual bool BeforePageChange() { return true; }
  virtual void AfterPageChange() {}
  virtual void AfterZoomChange() {}
  virtual void AfterZoomToolChange() {}
  virtual void AfterNewComponent(TKivoComponent *component) { (void)component; }
};

// The property panel: its selection and its edits.
class KVCORE_API IKivoPropertyPanelEvents {
public:
  virtual ~IKivoPropertyPanelEvents() = default;
  // A command is about to make component the only selected one.
  virtual void SelectComponent(TKivoComponent *component) { (void)component; }
  // The panel has rebuilt its rows for a changed selection.
  virtual void AfterSelectionChange() {}
  // Properties of the selection were changed through the panel.
  virtual void AfterPropertiesModified() {}
};

// Activating and running reports.
class KVCORE_API IKivoReportActionEvents {
public:
  virtual ~IKivoReportActionEvents() = default;
  virtual bool BeforeReportActivate(TKivoReport *report) { (void)report; return true; }
  virtual void AfterReportActivate() {}
  virtual bool BeforeReportPrint() { return true; }
  virtual void AfterReportPrint() {}
};

// The Tools menu: an editor adds its items, and runs the command of one of them.
class KVCORE_API IKivoToolMenuEvents {
public:
  virtual ~IKivoToolMenuEvents() = default;
  virtual void AddToMenu(const TAddMenuItemProc &addMenuItem) { (void)addMenuItem; }
  virtual void RunFromMenu(int id) { (void)id; }
};

// A project editor that takes part in every event family.
class KVCORE_API TKivoMasterProjectEditor : public TKivoProjectEditor,
                                            public IKivoApplicationEvents,
                                            public IKivoProjectEvents,
                                            public IKivoProjectItemEvents,
                                            public IKivoPageDesignerEvents,
                                            public IKivoPropertyPanelEvents,
                                            public IKivoReportActionEvents,
                                            public IKivoToolMenuEvents {
  KIVO_TOOL_CLASS(TKivoMasterProjectEditor, TKivoProjectEditor)
};

// ---------------------------------------------------------------------------------------
// Event handlers

// Broadcasts events to the project editors attached to it. Each attached editor is held
// by a counted reference. A broadcast goes to the editors attached when it began, in
// attach order; one detached meanwhile is skipped, one attached meanwhile waits for the
// next broadcast. An exception raised by an editor ends the broadcast and passes on.
class KVCORE_API TKivoEventHandler {
public:
  using TToolClass = TKivoEventHandlerClass;
  TKivoEventHandler();
  TKivoEventHandler(const TKivoEventHandler &) = delete;
  TKivoEventHandler &operator=(const TKivoEventHandler &) = delete;
  virtual ~TKivoEventHandler();

  static const TKivoEventHandlerClass *StaticClass();
  virtual const TKivoToolClass *ToolClass() const { return StaticClass(); }

  // Attaches an editor that serves this handler's events; true when it was attached now,
  // false when it was attached already or serves none of them.
  bool AddEditor(TKivoProjectEditor *editor);
  // Returns whether the editor was attached.
  bool RemoveEditor(TKivoProjectEditor *editor);
  void RemoveAllEditors();
  bool HasEditor(const TKivoProjectEditor *editor) const;
  int EditorCount() const { return static_cast<int>(FEditors.size()); }
  TKivoProjectEditor *Editor(int index) const { return FEditors.at(static_cast<size_t>(index)).Get(); }

  // Whether the editor takes part in this handler's events; the base takes every editor.
  virtual bool Serves(TKivoProjectEditor *editor) const { return editor != nullptr; }

  // Calls HandleEvent with the number for every attached editor. Handlers of the
  // environment that keep an event's arguments in fields use it.
  void BroadcastEvent(int eventId);

protected:
  virtual void HandleEvent(TKivoProjectEditor *editor, int eventId) { (void)editor; (void)eventId; }
  void ForEachEditor(const std::function<void(TKivoProjectEditor *)> &fn);
  // True when fn is true for every attached editor; asks no further after a refusal.
  bool AllAgree(const std::function<bool(TKivoProjectEditor *)> &fn);

private:
  std::vector<TKivoRef<TKivoProjectEditor>> FEditors;
  std::shared_ptr<bool> FAlive = std::make_shared<bool>(true);
};

// The handlers alive now, in the order they were made.
KVCORE_API std::vector<TKivoEventHandler *> KivoEventHandlers();

// A handler that attaches the editors deriving from the event interface I.
template <class I> class TKivoEventHandlerOf : public TKivoEventHandler {
public:
  bool Serves(TKivoProjectEditor *editor) const override { return dynamic_cast<I *>(editor) != nullptr; }

protected:
  template <class F> void Each(F &&f) {
    ForEachEditor([&](TKivoProjectEditor *e) {
      if (auto *i = dynamic_cast<I *>(e))
        f(*i);
    });
  }
  template <class F> bool All(F &&f) {
    return AllAgree([&](TKivoProjectEditor *e) {
      auto *i = dynamic_cast<I *>(e);
      return !i || f(*i);
    });
  }
};

class KVCORE_API TKivoApplicationEventHandler : public TKivoEventHandlerOf<IKivoApplicationEvents> {
  KIVO_TOOL_CLASS(TKivoApplicationEventHandler, TKivoEventHandler)
public:
  void Initialize();
  void LoadState();
  void SaveState();
  void AddShortCuts();
  void MergeMenu(QMenuBar *mainMenu);
  bool BeforeAppClose();
  bool ShowAboutDialog();
  // The title after every editor had its say, starting from title.
  QString GetAppTitle(const QString &title);
  void AfterAppOpen();
};

class KVCORE_API TKivoProjectEventHandler : public TKivoEventHandlerOf<IKivoProjectEvents> {
  KIVO_TOOL_CLASS(TKivoProjectEventHandler, TKivoEventHandler)
public:
  void PrepareViewChange(bool newProject);
  void AfterViewChange(bool newProject);
  void AfterProjectOpen();
};

class KVCORE_API TKivoProjectItemEventHandler : public TKivoEventHandlerOf<IKivoProjectItemEvents> {
  KIVO_TOOL_CLASS(TKivoProjectItemEventHandler, TKivoEventHandler)
public:
  bool BeforeNewReport();
  void AfterNewReport(TKivoReport *report);
  bool BeforeNewGlobalPage();
  void AfterNewGlobalPage(TKivoGlobalPage *page);
  bool BeforeNewReportPage();
  void AfterNewReportPage(TKivoPage *page);
  bool BeforeNewDataObject();
  void AfterNewDataObject(TKivoDataObject *dataObject);
};

class KVCORE_API TKivoPageDesignerEventHandler : public TKivoEventHandlerOf<IKivoPageDesignerEvents> {
  KIVO_TOOL_CLASS(TKivoPageDesignerEventHandler, TKivoEventHandler)
public:
  void ShowPage(TKivoComponent *component);
  void ShowControlPopup(const QPoint &screenPoint);
  bool BeforePageChange();
  void AfterPageChange();
  void AfterZoomChange();
  void AfterZoomToolChange();
  void AfterNewComponent(TKivoComponent *component);
};

class KVCORE_API TKivoPropertyPanelEventHandler : public TKivoEventHandlerOf<IKivoPropertyPanelEvents> {
  KIVO_TOOL_CLASS(TKivoPropertyPanelEventHandler, TKivoEventHandler)
public:
  void SelectComponent(TKivoComponent *component);
  void AfterSelectionChange();
  void AfterPropertiesModified();
};

class KVCORE_API TKivoReportActionEventHandler : public TKivoEventHandlerOf<IKivoReportActionEvents> {
  KIVO_TOOL_CLASS(TKivoReportActionEventHandler, TKivoEventHandler)
public:
  bool BeforeReportActivate(TKivoReport *report);
  void AfterReportActivate();
  bool BeforeReportPrint();
  void AfterReportPrint();
};

// Clears every event handler global that refers to handler (done by its destructor).
KVCORE_API void KivoForgetEventHandler(TKivoEventHandler *handler);

// One of the six globals: the registered handler of its class, or, while there is none,
// an idle one without editors. The core's registration procedure (announced under the
// module name "KvCore", run by CallRegisters) registers the six classes and fills the
// globals; a handler that is freed clears the global that refers to it.
template <class T> class TKivoEventHandlerGlobal {
public:
  T *Get() const { return static_cast<T *>(FInstance); }
  void Set(T *handler) { FInstance = handler; }
  explicit operator bool() const { return FInstance != nullptr; }
  T *operator->() const { return FInstance ? Get() : Idle(); }

private:
  friend void KivoForgetEventHandler(TKivoEventHandler *handler);
  static T *Idle() {
    static T idle;
    return &idle;
  }
  TKivoEventHandler *FInstance = nullptr;
};

extern KVCORE_API TKivoEventHandlerGlobal<TKivoApplicationEventHandler> ApplicationEventHandler;
extern KVCORE_API TKivoEventHandlerGlobal<TKivoProjectEventHandler> ProjectEventHandler;
extern KVCORE_API TKivoEventHandlerGlobal<TKivoProjectItemEventHandler> ProjectItemEventHandler;
extern KVCORE_API TKivoEventHandlerGlobal<TKivoPageDesignerEventHandler> PageDesignerEventHandler;
extern KVCORE_API TKivoEventHandlerGlobal<TKivoPropertyPanelEventHandler> PropertyPanelEventHandler;
extern KVCORE_API TKivoEventHandlerGlobal<TKivoReportActionEventHandler> ReportActionEventHandler;

// Registers the six handler classes and points the globals at the handlers it gets back.
KVCORE_API void RegisterKivoEventHandlers();
