#pragma once
// What the main window reaches in the rooms that come with their own windows: the
// property panel, the project tree, the page designer window, the Edit commands, the
// preferences, toolbars and tool windows, the image manager and the registries. Each
// room sets its hook while it lives; an unset hook makes the commands that need it do
// nothing, so the window works before those rooms exist.

#include "kvcore/kvglobal.h"

#include <QModelIndex>
#include <QString>
#include <functional>

class QWidget;
class TKivoComponent;
class TKivoClassInfo;
class TKivoProjectEditor;
template <class Base, class... Args> class TKivoToolClassOf;
class TKivoComponentEditor;
using TKivoComponentEditorClass = TKivoToolClassOf<TKivoComponentEditor, TKivoComponent *>;

// The property panel's view options, kept by the main window in section "Editor".
struct TKivoPropertyViewState {
  int SplitPosition = 75;
  int DescHeight = 89;
  bool ShowPropertyDesc = true;
  bool ShowChangedProps = true;
  bool ExcludeNSPProps = true;
  bool operator==(const TKivoPropertyViewState &) const = default;
};

class IKivoPropertyPanel {
public:
  virtual ~IKivoPropertyPanel() = default;
  // Whether the panel's in-place editor has the keyboard focus.
  virtual bool EditorFocused() const = 0;
  virtual void FocusEditor() = 0;
  // Starts editing the current property with typed text.
  virtual void PasteText(const QString &text) = 0;
  // Aligns, moves or sizes the selection by an alignment code.
  virtual void KivoAlign(int code) = 0;
  // Commits a pending in-place edit.
  virtual void ListEditorExit() = 0;
  // The name of the current row's property editor, the help topic of the panel.
  virtual QString CurrentEditorName() const = 0;
  virtual void BeginUpdate() = 0;
  virtual void EndUpdate() = 0;
  virtual void ApplyViewState(const TKivoPropertyViewState &state) = 0;
  virtual TKivoPropertyViewState ViewState() const = 0;
};

class IKivoProjectTree {
public:
  virtual ~IKivoProjectTree() = default;
  // The tree control; keys count as the tree's while it or a child has the focus.
  virtual QWidget *TreeControl() const = 0;
  // The first node whose data refers to the component, or an invalid index.
  virtual QModelIndex FindNode(TKivoComponent *component) const = 0;
  // Expands the node's parents and scrolls it into view.
  virtual void FullyVisible(const QModelIndex &node) = 0;
};

class IKivoPageDesignerWindow {
public:
  virtual ~IKivoPageDesignerWindow() = default;
  // The tab control with one designer per tab; keys count as the designer's while it or
  // a child has the focus.
  virtual QWidget *TabControl() const = 0;
  // Moves to the next (delta 1) or previous (-1) visible tab, wrapping.
  virtual void SelectNextTab(int delta) = 0;
};

class IKivoEditCommands {
public:
  virtual ~IKivoEditCommands() = default;
  virtual void UpdateEnabledStates() = 0;
  virtual void UndoDelete() = 0;
  virtual void Cut() = 0;
  virtual void Copy() = 0;
  virtual void Paste() = 0;
  virtual void Delete() = 0;
};

struct TKivoShellHooks {
  IKivoPropertyPanel *PropertyPanel = nullptr;
  IKivoProjectTree *ProjectTree = nullptr;
  IKivoPageDesignerWindow *PageDesigner = nullptr;
  IKivoEditCommands *EditCommands = nullptr;

  // Preferences: environment settings and the modal dialog.
  std::function<void()> LoadPreferences;
  std::function<void()> SavePreferences;
  std::function<void(QWidget *owner)> ShowPreferences;
  std::function<TColor()> DesignerGridColor;
  // Toolbars and tool windows.
  std::function<void()> RebuildComponentToolbars;
  std::function<void()> LoadToolbarSettings;
  std::function<void()> SaveToolbarSettings;
  std::function<void()> LoadToolWindowSettings;
  std::function<void()> SaveToolWindowSettings;
  std::function<void()> RealignToolbarDock;
  // The image manager.
  std::function<QString()> ThemeName;
  std::function<void()> LoadDesignerImages;
  std::function<void()> LoadRegisteredImages;
  std::function<void(int oldDpi, int newDpi)> ChangeScale;
  // The registries.
  std::function<void()> RebuildDesigners;
  std::function<int()> ProjectEditorCount;
  std::function<bool(TKivoProjectEditor *editor)> ProjectEditorRegistered;
  std::function<const TKivoComponentEditorClass *(const TKivoClassInfo *componentClass)> FindComponentEditorClass;
  // Data: the dynamic data links of a folder, and the end of the global base report.
  std::function<void(const QString &folder)> AddDynamicDataLinks;
  std::function<void()> ReleaseBaseReport;
};

extern TKivoShellHooks KivoShellHooks;

// Calls a hook when it is set.
template <class F, class... A> void KivoCallHook(const F &hook, A &&...args) {
  if (hook)
    hook(std::forward<A>(args)...);
}
