#pragma once
// The designer instance's main window: toolbar dock along the top, the two side panels
// tool windows dock into, the project designers' page control in the middle, the status
// bar; the Edit, Tools and Help menus, the component context menu, the shortcut entries
// of every command, and the keyboard routing that sends a key to the page designer, the
// project tree, the property panel or a shortcut.

#include "context/ikidemainwindow.h"
#include "context/kidealigncommands.h"
#include "context/ikidepropertypanel.h"
#include "kvcore/kvkeys.h"
#include "kvcore/kvtool.h"
#include "shell/dataconerrorform.h"
#include "shell/helpwindow.h"
#include "shell/kideshortcutlist.h"

#include <QHash>
#include <array>
#include <QMainWindow>
#include <QPointer>
#include <cstdint>
#include <memory>
#include <tuple>

class QAction;
class QLabel;
class QMenu;
class QSplitter;
class QStatusBar;
class QTabWidget;
class TKivoComponent;
class TKivoDesignerSelection;
class TKivoProjectDesigner;
class TKideContext;
class TKideEditCommands;

class TMainForm : public QMainWindow, public IKideMainWindow {
  Q_OBJECT
public:
  // Runs the creation handler (FormCreate).
  explicit TMainForm(TKideContext *context, QWidget *parent = nullptr);
  ~TMainForm() override;

  TKideContext *Context() const { return FContext; }

  // IKideMainWindow
  QWidget *Window() override { return this; }
  QTabWidget *DesignerControl() const override { return FDesignerControl; }
  void MouseChange(const QString &text) override;
  void StatusMessage(const QString &text) override;
  void AddShortCut(const QString &desc, QObject *command, const QString &name, std::uint16_t key1,
                   std::uint16_t key2) override;
  void SelectComponent(TKivoComponent *component) override;
  void SetCaption(const QString &caption) override { setWindowTitle(caption); }
  IKideShortCutList *ShortCuts() override { return FActionList.get(); }
  TKivoProjectDesigner *ActiveProjectDesigner() const override;

  // Once the tool forms exist and every registration has run: settings, images,
  // designers, toolbars, Tools menu, shortcuts, dynamic data links.
  void Initialize();
  // Shows the window modally and runs its loop until it closes; returns the modal result.
  int ShowModal();
  // Closes the window without the close question: the host asked for the designer to go.
  void CloseWithoutAsking();

  void LoadState(bool FromCreate);
  void SaveState();
  void BuildActionList();
  void RebuildToolMenu();
  // Commits a pending in-place edit of the property panel.
  void SaveEditorValues(QObject *Sender);
  // The window's handling of the system's change of the screen's logical DPI.
  void DpiChanged(int newDpi);
  // The data system's timeout notification (see DataConTimeoutHandler).
  void DataConTimeout(int progress, int limit, int operation, const QString &connection, bool firstCall,
                      std::uint8_t &result);
  TDataConErrorForm *DataConErrorForm() const { return FDataConErrorForm; }

  // Keyboard routing. Key is a virtual key code and Shift its modifier flags
  // (scKivoShift, scKivoCtrl, scKivoAlt); a consumed key is set to 0, a dropped
  // character to the null character.
  void FormKeyDown(int &Key, TKivoShortCut16 Shift);
  void FormKeyPress(QChar &Key);

  // The width of the left or right tool-window area. Until the window is first shown the
  // splitter has no room to share, so a width set before is kept and applied then.
  int SideWidth(bool right) const;
  void SetSideWidth(bool right, int width);

  // The registered project designer on a tab of DesignerControl; it gets Exit when its tab
  // is left and Enter when it is shown.
  TKivoProjectDesigner *TabDesigner(int index) const;

  TKideShortCutList &ActionList() { return *FActionList; }
  const TKideShortCutList &ActionList() const { return *FActionList; }
  TKivoShortCut16 ShortCut1 = 0;
  bool AbsorbKey = false;

  // Whether the page designer's tab control, the project tree's tree control, or the
  // property panel's editor has the focus.
  bool DesignerFocused() const;
  bool TreeFocused() const;
  bool PropertyEditorFocused() const;
  // Context help: the property panel's current editor's topic, or the introduction.
  QString ContextHelpTopic() const;
  // Shows a page of the help in the designer's own help window, made on first use.
  void ShowHelp(const QString &file);
  TKideHelpWindow *HelpWindow() const { return FHelpWindow.data(); }

  QMenuBar *menuMainForm = nullptr;
  QMenu *Edit1 = nullptr;
  // Undo and Redo name the step they would apply ("Undo Move 3 Components").
  QAction *UndoMI = nullptr, *RedoMI = nullptr;
  QAction *UndoDeleteMI = nullptr, *CutMI = nullptr, *CopyMI = nullptr, *PasteMI = nullptr, *DeleteMI = nullptr,
          *PreferencesMI = nullptr;
  QMenu *ToolsMenu = nullptr;
  QMenu *Help1 = nullptr;
  QAction *HelpContentsMI = nullptr, *HelpDesignerMI = nullptr, *Website1 = nullptr, *TipsandTricks1 = nullptr,
          *HelpAboutMI = nullptr;
  QMenu *HiddenActions = nullptr;
  QAction *ToggleDesignerMI = nullptr, *UnloadPageMI = nullptr;
  // Redo's second key (Ctrl+Shift+Z besides Ctrl+Y) has an entry of its own.
  QAction *RedoAlternateAI = nullptr;
  QMenu *ControlPopup = nullptr;
  QAction *ControlMenu1 = nullptr, *Center1 = nullptr, *Space1 = nullptr, *Size1 = nullptr, *Move1 = nullptr,
          *GotoTreeNode1 = nullptr, *Cut1 = nullptr, *Copy1 = nullptr, *Paste1 = nullptr, *Delete1 = nullptr;
  // The component menu's item of an alignment command (codes 1 to 16); nil for the others.
  QAction *AlignAction(TKideAlign code) const;
  // The action list KivoActions: commands without a menu item.
  QList<QAction *> KivoActions;
  QAction *SelectNextAI = nullptr, *SelectPrevAI = nullptr, *SelectFirstChildAI = nullptr, *SelectParentAI = nullptr,
          *SelectCurrentPageAI = nullptr, *SelectCurrentReportAI = nullptr, *SelectProjectAI = nullptr,
          *SelectNextLoadedPageAI = nullptr, *SelectPrevLoadedPageAI = nullptr, *GotoTreeNodeAI = nullptr,
          *ExpandAllAI = nullptr, *CollapseAllAI = nullptr;

  // Where the toolbar dock goes, until the toolbars bring their own.
  QWidget *panlTop = nullptr;
  QWidget *panlLeft = nullptr;
  QWidget *panlRight = nullptr;
  QWidget *panlMain = nullptr;
  QSplitter *Splitter = nullptr; // its two handles are the left and right splitters
  QTabWidget *FDesignerControl = nullptr;
  QStatusBar *StatusBar = nullptr;
  QLabel *StatusPanels[4] = {};
  // The platform help file: the help folder's contents page.
  QString HelpFile;

signals:
  void Closed();

protected:
  bool eventFilter(QObject *watched, QEvent *event) override;
  void closeEvent(QCloseEvent *event) override;
  void showEvent(QShowEvent *event) override;

private:
  // The key router runs the clipboard and alignment commands of its rows.
  friend class TKideKeyRouter;
  void FormCreate();
  void CreateMenus();
  void CreateActions();
  void CreateLayout();
  void FormShow();
  bool FormCloseQuery();
  void FormClose();
  void FormDestroy();
  QAction *NewItem(QMenu *menu, const char *name, const QString &caption, void (TMainForm::*handler)());
  QAction *NewAlignItem(QMenu *menu, const TKideAlignCommand &command);
  QAction *NewAction(const char *name, const QString &category, const QString &hint, void (TMainForm::*handler)());
  void AddToolMenuShortCuts(QMenu *menu, const QString &path);
  void ConnectScreen();
  bool RouteKeyEvent(QKeyEvent *event);
  bool ShortCutLookup(int &Key, TKivoShortCut16 Shift);
  void RunKivoAlign(TKideAlign code);
  TKidePropertyViewState PropertyViewState() const;
  // Commands whose room is absent are disabled, so the menus show what works.
  void UpdateRoomCommands();
  // The size of a first start: most of the screen, centred, so the page and both side
  // panels have room.
  void FirstStartGeometry();

  // Commands.
  void EditMenuShow();
  void UndoClick();
  void RedoClick();
  // The Undo and Redo items follow the edit stack.
  void UpdateUndoItems();
  void UndoDeleteClick();
  void CutClick();
  void CopyClick();
  void PasteClick();
  void DeleteClick();
  void PreferencesClick();
  void AlignClick(int tag);
  void SelectNextClick();
  void SelectPrevClick();
  void SelectFirstChildClick();
  void SelectParentClick();
  void SelectCurrentPageClick();
  void SelectCurrentReportClick();
  void SelectProjectClick();
  void SelectNextLoadedPageClick();
  void SelectPrevLoadedPageClick();
  void GotoTreeNodeClick();
  void ExpandAllClick();
  void CollapseAllClick();
  void ToggleDesignerClick();
  void UnloadPageClick();
  void HelpContentsClick();
  void HelpDesignerClick();
  void WebsiteClick();
  void TipsClick();
  void HelpAboutClick();
  void DesignerTabChanged(int index);

  void ApplySideWidths();
  std::array<QAction *, 16> FAlignItems{};
  TKideContext *FContext;
  int FSideWidth[2] = {0, 0}; // wanted widths not applied yet, 0 when none
  std::unique_ptr<TKideEditCommands> FEditCommands;
  std::unique_ptr<TKideShortCutList> FActionList;
  TKidePropertyViewState FPropertyView;
  QPointer<TDataConErrorForm> FDataConErrorForm;
  QPointer<TKideHelpWindow> FHelpWindow;
  QPointer<QWidget> FActiveTab;
  bool FClosed = false;
  bool FInModal = false;
  bool FCloseWithoutAsking = false;
  // A key routed when its shortcut override arrived, so its key press is not routed again.
  struct TRoutedKey {
    bool Valid = false;
    int Key = 0;
    Qt::KeyboardModifiers Modifiers;
    bool Consumed = false;
  } FRoutedKey;
  std::tuple<const void *, int, quint64, int> FLastSeen{nullptr, 0, 0, 0};
  QMetaObject::Connection FScreenConnection;
};

// A window rectangle moved and cut so that it lies on the available screen area.
QRect KivoFitOnScreen(const QRect &wanted, const QRect &available);
// The main window while it lives, as the environment context knows it.
TMainForm *MainForm();
// The selection the property panel shows: the current page designer's.
TKivoDesignerSelection *KivoCurrentSelection();
// The main window module's start: installs the data-link error reporter and announces the
// tool-menu handler's registration under "IDE".
void MainFormModuleStart();
