#pragma once
// The designer instance's main window: toolbar dock along the top, the two side panels
// tool windows dock into, the project designers' page control in the middle, the status
// bar; the Edit, Tools and Help menus, the component context menu, the shortcut entries
// of every command, and the keyboard routing that sends a key to the page designer, the
// project tree, the property panel or a shortcut.

#include "kvcore/kvkeys.h"
#include "kvcore/kvtool.h"
#include "shell/dataconerrorform.h"
#include "shell/shellhooks.h"
#include "shell/shortcuts.h"

#include <QHash>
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

class TMainForm : public QMainWindow {
  Q_OBJECT
public:
  // Runs the creation handler (FormCreate).
  explicit TMainForm(QWidget *parent = nullptr);
  ~TMainForm() override;

  // Once the tool forms exist and every registration has run: settings, images,
  // designers, toolbars, Tools menu, shortcuts, dynamic data links.
  void Initialize();
  // Shows the window modally and runs its loop until it closes; returns the modal result.
  int ShowModal();

  void LoadState(bool FromCreate);
  void SaveState();
  void BuildActionList();
  void RebuildToolMenu();
  // Commits a pending in-place edit of the property panel.
  void SaveEditorValues(QObject *Sender);
  // The page designer's text for the mouse position and the size being placed.
  void MouseChange(const QString &text);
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

  // The project designer tabs of DesignerControl; a tab added here gets Enter and Exit.
  int AddDesignerTab(TKivoProjectDesigner *designer, QWidget *sheet, const QString &caption);
  TKivoProjectDesigner *TabDesigner(int index) const;

  TKivoShortCutList &ActionList() { return *FActionList; }
  const TKivoShortCutList &ActionList() const { return *FActionList; }
  TKivoShortCut16 ShortCut1 = 0;
  bool AbsorbKey = false;

  // Whether the page designer's tab control, the project tree's tree control, or the
  // property panel's editor has the focus.
  bool DesignerFocused() const;
  bool TreeFocused() const;
  bool PropertyEditorFocused() const;
  // Selecting one component, as every select command does.
  void SelectComponent(TKivoComponent *component);
  // Context help: the property panel's current editor's topic, or the introduction.
  QString ContextHelpTopic() const;

  QMenuBar *menuMainForm = nullptr;
  QMenu *Edit1 = nullptr;
  QAction *UndoDeleteMI = nullptr, *CutMI = nullptr, *CopyMI = nullptr, *PasteMI = nullptr, *DeleteMI = nullptr,
          *PreferencesMI = nullptr;
  QMenu *ToolsMenu = nullptr;
  QMenu *Help1 = nullptr;
  QAction *HelpContentsMI = nullptr, *HelpDesignerMI = nullptr, *Website1 = nullptr, *TipsandTricks1 = nullptr,
          *HelpAboutMI = nullptr;
  QMenu *HiddenActions = nullptr;
  QAction *ToggleDesignerMI = nullptr, *UnloadPageMI = nullptr;
  QMenu *ControlPopup = nullptr;
  QAction *ControlMenu1 = nullptr, *Center1 = nullptr, *Space1 = nullptr, *Size1 = nullptr, *Move1 = nullptr,
          *GotoTreeNode1 = nullptr, *Cut1 = nullptr, *Copy1 = nullptr, *Paste1 = nullptr, *Delete1 = nullptr;
  QAction *AlignLeftEdgesMI = nullptr, *AlignHorizontalCentersMI = nullptr, *AlignRightEdgesMI = nullptr,
          *AlignTopEdgesMI = nullptr, *AlignVerticalCentersMI = nullptr, *AlignBottomEdgesMI = nullptr,
          *CenterHorizontallyMI = nullptr, *CenterVerticallyMI = nullptr, *SpaceHorizontallyMI = nullptr,
          *SpaceVerticallyMI = nullptr, *EquateWidthsMI = nullptr, *EquateHeightsMI = nullptr,
          *MoveForwardMI = nullptr, *MoveBehindMI = nullptr, *BringToFrontMI = nullptr, *SendToBackMI = nullptr;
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
  QTabWidget *DesignerControl = nullptr;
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
  void FormCreate();
  void CreateMenus();
  void CreateActions();
  void CreateLayout();
  void FormShow();
  bool FormCloseQuery();
  void FormClose();
  void FormDestroy();
  QAction *NewItem(QMenu *menu, const char *name, const QString &caption, void (TMainForm::*handler)());
  QAction *NewAlignItem(QMenu *menu, const char *name, const QString &caption, int tag);
  QAction *NewAction(const char *name, const QString &category, const QString &hint, void (TMainForm::*handler)());
  void AddToolMenuShortCuts(QMenu *menu, const QString &path);
  void ConnectScreen();
  bool RouteKeyEvent(QKeyEvent *event);
  bool ShortCutLookup(int &Key, TKivoShortCut16 Shift);
  void RunKivoAlign(int code);
  TKivoPropertyViewState PropertyViewState() const;

  // Commands.
  void EditMenuShow();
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
  void ToggleDesignerClick();
  void UnloadPageClick();
  void HelpContentsClick();
  void HelpDesignerClick();
  void WebsiteClick();
  void TipsClick();
  void HelpAboutClick();
  void DesignerTabChanged(int index);

  std::unique_ptr<TKivoShortCutList> FActionList;
  TKivoPropertyViewState FPropertyView;
  QPointer<TDataConErrorForm> FDataConErrorForm;
  QHash<QWidget *, TKivoRef<TKivoProjectEditor>> FTabDesigners;
  QPointer<QWidget> FActiveTab;
  bool FClosed = false;
  bool FInModal = false;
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

// The main window while it lives.
extern TMainForm *MainForm;
// The selection the property panel shows: the current page designer's.
TKivoDesignerSelection *KivoCurrentSelection();
// The main window module's start: installs the data-link error reporter and announces the
// tool-menu handler's registration under "IDE".
void MainFormModuleStart();
// Runs a modal dialog; tests replace it to answer without a user.
using TKivoExecDialogHook = std::function<int(QDialog *dialog)>;
extern TKivoExecDialogHook KivoExecDialogHook;
int KivoExecDialog(QDialog *dialog);
