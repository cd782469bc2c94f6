#pragma once
// The environment context: one object, made when the environment is created, through which
// the rooms reach each other. It hands out each room's interface (nil while that room is not
// made, so a command that needs it is disabled rather than silently empty), keeps the state
// several rooms share (the current designer, the selection's update bracket, the creation
// mode of the component toolbars, the tree's drag record), and carries the broadcasts
// between rooms as signals. Every connection of those signals is made in one function,
// KideWireRooms (host/kidewiring.cpp), so a reader finds in one place where each event goes.
//
//   TKideContext *ctx = KideContext();
//   if (IKidePropertyPanel *panel = ctx->PropertyPanel())
//     panel->FocusEditor();
//   TKideSelectionUpdate bracket(ctx); // one rebuild of everything that shows the selection

#include "context/kidealigncommands.h"
#include "context/kideselectioncommands.h"
#include "context/kidetreedrag.h"

#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QStringList>
#include <optional>
#include <utility>
#include <vector>

class IKideAppearance;
class IKideDataWizard;
class IKideDialogs;
class IKideHostSave;
class IKideImageManager;
class IKideMainWindow;
class IKideMenuManager;
class IKidePageDesignerWindow;
class IKidePreferences;
class IKideProjectTree;
class IKidePropertyPanel;
class IKideReportRunner;
class IKideToolbar;
class TKideRegistryHost;
class TKivoClassInfo;
class TKivoComponent;
class TKivoDesigner;
class TKivoPage;

class TKideContext : public QObject {
  Q_OBJECT
public:
  explicit TKideContext(QObject *parent = nullptr);
  ~TKideContext() override;

  // --- the rooms; a room sets itself when it is made and clears itself when it goes. The
  // object given with a room is followed: once it is destroyed the room reads as absent.
  IKideMainWindow *MainWindow() const { return Room(FMainWindow); }
  IKidePageDesignerWindow *PageDesignerWindow() const { return Room(FPageDesignerWindow); }
  IKidePropertyPanel *PropertyPanel() const { return Room(FPropertyPanel); }
  IKideProjectTree *ProjectTree() const { return Room(FProjectTree); }
  IKideMenuManager *MenuManager() const { return Room(FMenuManager); }
  IKidePreferences *Preferences() const { return Room(FPreferences); }
  TKideRegistryHost *RegistryHost() const { return Room(FRegistryHost); }
  IKideHostSave *HostSave() const { return Room(FHostSave); }
  IKideDataWizard *DataWizard() const { return Room(FDataWizard); }
  IKideImageManager *ImageManager() const { return Room(FImageManager); }
  IKideAppearance *Appearance() const { return Room(FAppearance); }
  IKideReportRunner *ReportRunner() const { return Room(FReportRunner); }
  void SetMainWindow(IKideMainWindow *room, QObject *object) { SetRoom(FMainWindow, room, object); }
  void SetPageDesignerWindow(IKidePageDesignerWindow *room, QObject *object) { SetRoom(FPageDesignerWindow, room, object); }
  void SetPropertyPanel(IKidePropertyPanel *room, QObject *object) { SetRoom(FPropertyPanel, room, object); }
  void SetProjectTree(IKideProjectTree *room, QObject *object) { SetRoom(FProjectTree, room, object); }
  void SetMenuManager(IKideMenuManager *room, QObject *object) { SetRoom(FMenuManager, room, object); }
  void SetPreferences(IKidePreferences *room, QObject *object) { SetRoom(FPreferences, room, object); }
  void SetRegistryHost(TKideRegistryHost *room, QObject *object) { SetRoom(FRegistryHost, room, object); }
  void SetHostSave(IKideHostSave *room, QObject *object) { SetRoom(FHostSave, room, object); }
  void SetDataWizard(IKideDataWizard *room, QObject *object) { SetRoom(FDataWizard, room, object); }
  void SetImageManager(IKideImageManager *room, QObject *object) { SetRoom(FImageManager, room, object); }
  void SetAppearance(IKideAppearance *room, QObject *object) { SetRoom(FAppearance, room, object); }
  void SetReportRunner(IKideReportRunner *room, QObject *object) { SetRoom(FReportRunner, room, object); }
  // The dialog door: every message, modal dialog, question, colour and font choice and
  // link goes through it. The environment installs its own when it is made; nil before.
  IKideDialogs *Dialogs() const { return FDialogs; }
  void SetDialogs(IKideDialogs *dialogs) { FDialogs = dialogs; }
  // The names of the rooms present now, in a fixed order.
  QStringList Rooms() const;
  // The objects of the rooms that are QObjects, for the lifetime of connections to them;
  // nil while the room is absent.
  QObject *PageDesignerWindowObject() const { return RoomObject(FPageDesignerWindow); }
  QObject *PropertyPanelObject() const { return RoomObject(FPropertyPanel); }
  QObject *ProjectTreeObject() const { return RoomObject(FProjectTree); }

  // --- the toolbars that follow the context, in the order they were made. Each is followed
  // by its object: once that is destroyed the toolbar drops out.
  void AddToolbar(IKideToolbar *toolbar, QObject *object);
  std::vector<std::pair<IKideToolbar *, QObject *>> Toolbars() const;
  // The toolbar of that class made last and still there; nil when there is none.
  template <class T> T *Toolbar() const {
    for (auto r = FToolbars.rbegin(); r != FToolbars.rend(); ++r)
      if (auto *t = dynamic_cast<T *>(r->Interface); t && r->Object)
        return t;
    return nullptr;
  }

  // --- the current designer: the core's CurrentDesigner, changed only through here so that
  // whoever shows its selection hears of it
  TKivoDesigner *CurrentDesigner() const;
  void SetCurrentDesigner(TKivoDesigner *designer);

  // --- changes of the selection, batched: brackets nest, and selectionChanged is emitted
  // once when the outermost bracket closes (at once outside a bracket)
  void BeginSelectionUpdate();
  // With rebuild, the outermost end announces a change even when nothing inside asked.
  void EndSelectionUpdate(bool rebuild = false);
  void SelectionChanged();
  int SelectionUpdateDepth() const { return FUpdateDepth; }
  // How many times selectionChanged was emitted since the context was made.
  long long SelectionRebuildCount() const { return FRebuildCount; }
  // One component joined or left a selection.
  void ComponentSelectionChanged(TKivoComponent *component, bool selected) {
    emit componentSelected(component, selected);
  }

  // Values of components changed; with refresh whoever shows them builds anew.
  void Modified(bool refresh) { emit modified(refresh); }
  // The user changed values in the property panel.
  void PropertiesModified() { emit propertiesModified(); }
  // The image manager gave the registered components their images anew.
  void RegisteredImagesLoaded() { emit registeredImagesLoaded(); }
  // What the core and the commands announce; each raises the signal of its name, and only
  // the context raises them.
  void PageOpened(TKivoPage *page) { emit pageOpened(page); }
  void PageClosed(TKivoPage *page) { emit pageClosed(page); }
  void ComponentAdded(TKivoComponent *component) { emit componentAdded(component); }
  void ComponentRenamed(TKivoComponent *component, const QString &name) { emit componentRenamed(component, name); }
  void ReportClosed(TKivoComponent *report) { emit reportClosed(report); }
  void ComponentOrderChanged(TKivoComponent *component, TKideAlign code) { emit componentOrderChanged(component, code); }
  void ComponentParentChanged(TKivoComponent *component) { emit componentParentChanged(component); }
  void ProjectChanged() { emit projectChanged(); }

  // --- the creation mode of the component toolbars: the class chosen for placing, and
  // whether it stays chosen after a component is placed (chosen with Shift)
  const TKivoClassInfo *CreationClass() const { return FCreationClass; }
  bool RepeatCreation() const { return FRepeatCreation; }
  void StartCreation(const TKivoClassInfo *cls, bool repeat);
  // Ends creation mode; without force a repeating creation stays on.
  void EndCreationMode(bool forced);

  TKideTreeDrag &TreeDrag() { return FTreeDrag; }

  // --- where a paste puts the components: at this screen point while a paste from the
  // component context menu runs (see TKidePasteAt), beside what they would cover otherwise
  const std::optional<QPoint> &PastePoint() const { return FPastePoint; }
  void SetPastePoint(const std::optional<QPoint> &screenPoint) { FPastePoint = screenPoint; }

  // The commands on the current selection that need no window.
  TKideSelectionCommands &SelectionCommands() { return FSelectionCommands; }

signals:
  // The outermost selection bracket opens: a value typed and not applied is applied now,
  // before the selection it belongs to changes.
  void selectionUpdateStarting();
  void selectionChanged();
  void componentSelected(TKivoComponent *component, bool selected);
  void currentDesignerChanged(TKivoDesigner *designer);
  // Values of components changed; with refresh whoever shows them builds anew.
  void modified(bool refresh);
  // The user changed values in the property panel (never when the panel only sets up an
  // editor): the project designer on the shown tab hears of it.
  void propertiesModified();
  // The project's changed state, its file name, or what the host has of it changed: the
  // caption follows.
  void projectChanged();
  // The core opened or closed a page, added a component, changed a name, closed a report.
  void pageOpened(TKivoPage *page);
  void pageClosed(TKivoPage *page);
  void componentAdded(TKivoComponent *component);
  void componentRenamed(TKivoComponent *component, const QString &name);
  void reportClosed(TKivoComponent *report);
  // An ordering command (Forward, Behind, Front, Back) moved a component among its siblings.
  void componentOrderChanged(TKivoComponent *component, TKideAlign code);
  // A component was moved into another container (dropped over another band or the page).
  void componentParentChanged(TKivoComponent *component);
  // A class was chosen on a component toolbar, or creation ended (nil).
  void creationModeChanged(const TKivoClassInfo *cls);
  // The image manager gave the registered components their tree images anew.
  void registeredImagesLoaded();
  void roomsChanged();

private:
  // A room that is a QObject is followed, so it reads as absent once it is gone.
  template <class I> struct TRoom {
    I *Interface = nullptr;
    QPointer<QObject> Object;
    bool Followed = false;
  };
  template <class I> static I *Room(const TRoom<I> &r) { return !r.Followed || r.Object ? r.Interface : nullptr; }
  template <class I> static QObject *RoomObject(const TRoom<I> &r) { return Room(r) ? r.Object.data() : nullptr; }
  template <class I> void SetRoom(TRoom<I> &r, I *room, QObject *object) {
    r.Interface = room;
    r.Object = room ? object : nullptr;
    r.Followed = room && object;
    emit roomsChanged();
  }

  // The context that was the environment's before this one; it is again when this one goes.
  TKideContext *FPrevious;
  TRoom<IKideMainWindow> FMainWindow;
  TRoom<IKidePageDesignerWindow> FPageDesignerWindow;
  TRoom<IKidePropertyPanel> FPropertyPanel;
  TRoom<IKideProjectTree> FProjectTree;
  TRoom<IKideMenuManager> FMenuManager;
  TRoom<IKidePreferences> FPreferences;
  TRoom<TKideRegistryHost> FRegistryHost;
  TRoom<IKideHostSave> FHostSave;
  TRoom<IKideDataWizard> FDataWizard;
  TRoom<IKideImageManager> FImageManager;
  TRoom<IKideAppearance> FAppearance;
  TRoom<IKideReportRunner> FReportRunner;
  IKideDialogs *FDialogs = nullptr;
  std::vector<TRoom<IKideToolbar>> FToolbars;
  QPointer<TKivoDesigner> FCurrentDesigner;
  int FUpdateDepth = 0;
  bool FChangePending = false;
  long long FRebuildCount = 0;
  const TKivoClassInfo *FCreationClass = nullptr;
  bool FRepeatCreation = false;
  TKideTreeDrag FTreeDrag;
  std::optional<QPoint> FPastePoint;
  TKideSelectionCommands FSelectionCommands{this};
};

// The environment's context, from the environment's creation to its end; nil otherwise.
// The one made last is the environment's while it lives.
TKideContext *KideContext();

// The environment's toolbar of that class, for the toolbar classes the core makes and calls
// with nothing that holds the context.
template <class T> T *KideToolbar() {
  TKideContext *context = KideContext();
  return context ? context->Toolbar<T>() : nullptr;
}

// Brackets a batch of selection changes, also when the scope is left by an exception.
class TKideSelectionUpdate {
public:
  explicit TKideSelectionUpdate(TKideContext *context) : FContext(context) {
    if (FContext)
      FContext->BeginSelectionUpdate();
  }
  ~TKideSelectionUpdate() {
    if (FContext)
      FContext->EndSelectionUpdate();
  }
  TKideSelectionUpdate(const TKideSelectionUpdate &) = delete;
  TKideSelectionUpdate &operator=(const TKideSelectionUpdate &) = delete;

private:
  QPointer<TKideContext> FContext;
};

// Sets the context's paste point for the life of the guard, also when an exception passes.
class TKidePasteAt {
public:
  TKidePasteAt(TKideContext *context, const std::optional<QPoint> &screenPoint) : FContext(context) {
    if (FContext)
      FContext->SetPastePoint(screenPoint);
  }
  ~TKidePasteAt() {
    if (FContext)
      FContext->SetPastePoint(std::nullopt);
  }
  TKidePasteAt(const TKidePasteAt &) = delete;
  TKidePasteAt &operator=(const TKidePasteAt &) = delete;

private:
  QPointer<TKideContext> FContext;
};
