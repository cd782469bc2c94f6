/*
 * Builds the designer's main window and routes its keys and commands. Construction applies the
 * theme, builds the layout, menus and actions and hands the window to the context; Initialize
 * later loads settings and fills the Tools menu and the shortcut table. Keys come in through an
 * event filter on the whole application, are turned into virtual key codes and pass through
 * FormKeyDown and FormKeyPress, which mark a key as handled by zeroing it. Commands go on to the
 * edit commands, the selection commands or the context's panels, and a panel that is not there
 * makes its command do nothing. Closing saves the state and emits Closed, which ends the event
 * loop of ShowModal; destruction withdraws the window from the context and the registries.
 */
#include "shell/mainform.h"

#include "shell/kidekeyrouter.h"
#include "shell/mainformregistry.h"

#include "context/ikidepagedesignerwindow.h"
#include "context/kidealigncommands.h"
#include "context/ikidepreferences.h"
#include "context/ikideprojecttree.h"
#include "context/kidecontext.h"
#include "context/kideguard.h"
#include "registry/kideregcompeditor.h"
#include "registry/kideregdesigner.h"
#include "registry/kideregprojeditor.h"
#include "registry/kideregtoolbar.h"
#include "registry/kideregtoolwindow.h"
#include "context/kidedesignerprefs.h"
#include "shell/editcommands.h"
#include "shell/toolbardock.h"
#include "shell/toolbarpalette.h"

#include "kvcore/components/kvstyle.h"
#include "kvcore/kvclass.h"
#include "kvcore/kvdefine.h"
#include "kvcore/kvdesigner.h"
#include "kvcore/kvprocs.h"
#include "kvcore/kvproj.h"
#include "kvcore/kvsettings.h"
#include "kvcore/kvtoolevents.h"
#include "kvcore/kvtrans.h"
#include "shell/aboutdialog.h"
#include "shell/designertoolbarform.h"
#include "shell/imagemanager.h"
#include "shell/kidetheme.h"
#include "shell/themesettings.h"
#include "shell/dataconerrorform.h"
#include "shell/datalinkerrors.h"
#include "shell/helpviewer.h"
#include "shell/helpwindow.h"
#include "shell/menumanager.h"

#include <algorithm>

#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QEventLoop>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPixmapCache>
#include <QProgressBar>
#include <QScreen>
#include <QSplitter>
#include <QStatusBar>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>
#include <QWindow>


namespace {
// Packs a virtual key code and the Ctrl flag into one 16-bit shortcut. Letters are passed as
// capitals, whose character codes equal their virtual key codes.
constexpr TKivoShortCut16 Ctrl(int vk) { return static_cast<TKivoShortCut16>(scKivoCtrl | vk); }

// Whether the focus lies in control or one of its children.
bool HasFocusWithin(const QWidget *control) {
  if (!control)
    return false;
  // The focus widget is null while no window of the application is active, so nothing counts as
  // focused then.
  const QWidget *focus = QApplication::focusWidget();
  // isAncestorOf does not count a widget as its own ancestor, hence the separate comparison. It
  // also stays within one window, so focus in a dialog opened from the control does not count.
  return focus && (focus == control || control->isAncestorOf(focus));
}

// Gives the caption as the user reads it: "&Save && Close" becomes "Save & Close".
QString StripAccel(QString caption) {
  // "&&" is a literal ampersand; a single one marks the access key.
  caption.replace(QStringLiteral("&&"), QStringLiteral("\x01"));
  // By now the doubled ampersands are parked as a control character; without that step this
  // removal would take both halves of a literal one.
  caption.remove(QLatin1Char('&'));
  caption.replace(QStringLiteral("\x01"), QStringLiteral("&"));
  return caption;
}

// Null both when there is no current designer and when its selection is empty, so callers need a
// single test.
TKivoComponent *FirstSelected() {
  TKivoDesignerSelection *selection = KivoCurrentSelection();
  return selection && selection->Count() > 0 ? selection->Items(0) : nullptr;
}
} // namespace

// Shrinks and moves a wanted window rectangle until it lies inside the available area. An empty
// area, as when no screen is known, leaves the rectangle as it was.
QRect KivoFitOnScreen(const QRect &wanted, const QRect &available) {
  if (available.isEmpty())
    return wanted;
  // The size is capped, raised to at least 200 x 150, then capped again, since the area itself may
  // be smaller than that minimum. On an area of 1920 x 1040 a wanted 3000 x 100 becomes 1920 x
  // 150.
  QRect r(wanted.topLeft(), wanted.size().boundedTo(available.size()).expandedTo(QSize(200, 150)).boundedTo(available.size()));
  // QRect::right() is left + width - 1, hence the + 1: in an area from 0 to 1919 a window 800 wide
  // may start at 1120 at most. The size already fits the area, so the upper bound never drops
  // below the lower one, which std::clamp requires.
  r.moveLeft(std::clamp(r.left(), available.left(), available.right() - r.width() + 1));
  r.moveTop(std::clamp(r.top(), available.top(), available.bottom() - r.height() + 1));
  return r;
}

// The cast is unchecked and holds as long as the main window set in the context is a TMainForm, as
// FormCreate sets it. Null before that and after FormDestroy has withdrawn the window.
TMainForm *MainForm() {
  TKideContext *context = KideContext();
  IKideMainWindow *window = context ? context->MainWindow() : nullptr;
  return window ? static_cast<TMainForm *>(window) : nullptr;
}

// The selection belongs to the current designer, so it changes with the designer; fetch it anew
// for each command instead of keeping the pointer.
TKivoDesignerSelection *KivoCurrentSelection() {
  TKideContext *context = KideContext();
  TKivoDesigner *designer = context ? context->CurrentDesigner() : nullptr;
  return designer ? designer->Selection() : nullptr;
}

// Sets up process-wide hooks and uses no window instance, so it does not depend on a main form
// being there.
void MainFormModuleStart() {
  LogDataLinkError = &KideLogDataLinkError;
  RegisterProc(QStringLiteral("IDE"), &RegisterToolMenuEventHandler);
}

// ---------------------------------------------------------------------------------------
// Life cycle

TMainForm::TMainForm(TKideContext *context, QWidget *parent)
    : QMainWindow(parent), FContext(context), FEditCommands(std::make_unique<TKideEditCommands>(context, this)),
      FActionList(std::make_unique<TKideShortCutList>()) {
  // The shortcut table exists from here on, though empty: AddShortCut uses it without a test, and
  // BuildActionList fills it.
  setObjectName(QStringLiteral("MainForm"));
  FormCreate();
}

// FormDestroy runs here, while the members and the child widgets still exist; the QWidget base
// deletes the children afterwards. The guard gets null as its window because this one is already
// being destroyed.
TMainForm::~TMainForm() {
  KivoGuard(nullptr, [this] { FormDestroy(); });
}

// The order matters. The control popup must exist before the edit commands can watch it, and the
// context learns of the window once its menus and actions are there. UpdateRoomCommands touches
// items from both CreateMenus and CreateActions, so it comes after both.
void TMainForm::FormCreate() {
  // Styles are the application's, as the host's windows share the designer's look.
  KivoEnsureTheme();
  // The fallback covers two cases: no image manager to name a theme, and a theme that could not be
  // applied.
  if (!ImageManager || !KivoApplyTheme(ImageManager->ThemeName()))
    KivoApplyFallbackStyle();

  setWindowTitle(KivoTitle);
  QFont f = font();
  // The former family stays second in the list for systems without Tahoma. The size is set in
  // pixels, so it does not grow with the screen's DPI as a point size would.
  f.setFamilies({QStringLiteral("Tahoma"), f.family()});
  f.setPixelSize(11);
  setFont(f);
  FirstStartGeometry();

  CreateLayout();
  CreateMenus();
  FEditCommands->WatchControlPopup(ControlPopup);
  CreateActions();
  FContext->SetMainWindow(this, this);
  KideConnectMainFormRegistries(this);

  if (MenuManager) {
    MenuManager->SetToolsMenu(ToolsMenu);
    MenuManager->SetControlPopup(ControlPopup);
  }
  // The signal tells of later changes alone, so the update is also called once directly. With this
  // window as the receiver the connection ends when the window is destroyed.
  connect(FContext, &TKideContext::roomsChanged, this, [this] { UpdateRoomCommands(); });
  UpdateRoomCommands();
  FormTrans(this);
  connect(&FContext->SelectionCommands().Edits(), &TKideEditStack::changed, this,
          [this] { KivoGuard(this, [this] { UpdateUndoItems(); }); });
  // Gives Undo and Redo their first captions. It comes after FormTrans because these two captions
  // are translated by UpdateUndoItems itself, together with the name of the step.
  UpdateUndoItems();
  // The window sees every key before the focused control does.
  qApp->installEventFilter(this);
}

// Stacks the toolbar dock above a splitter with the left side, the page tabs and the right side.
// Their places in the splitter, 0, 1 and 2, are used as fixed indexes by SideWidth and
// ApplySideWidths.
void TMainForm::CreateLayout() {
  auto *central = new QWidget(this);
  central->setObjectName(QStringLiteral("CentralWidget"));
  auto *layout = new QVBoxLayout(central);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  panlTop = new QWidget(central);
  panlTop->setObjectName(QStringLiteral("ToolbarDock"));
  auto *topLayout = new QVBoxLayout(panlTop);
  topLayout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(panlTop);

  Splitter = new QSplitter(Qt::Horizontal, central);
  Splitter->setObjectName(QStringLiteral("Splitter"));
  Splitter->setHandleWidth(4);
  Splitter->setChildrenCollapsible(false);
  auto makeSide = [this](const char *name, int width) {
    auto *panel = new QWidget(Splitter);
    panel->setObjectName(QString::fromLatin1(name));
    panel->setMinimumWidth(20);
    auto *l = new QVBoxLayout(panel);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(0);
    panel->resize(width, panel->height());
    return panel;
  };
  panlLeft = makeSide("panlLeft", 153);
  panlMain = new QWidget(Splitter);
  panlMain->setObjectName(QStringLiteral("panlMain"));
  auto *mainLayout = new QVBoxLayout(panlMain);
  mainLayout->setContentsMargins(2, 2, 2, 2);
  FDesignerControl = new QTabWidget(panlMain);
  FDesignerControl->setObjectName(QStringLiteral("FDesignerControl"));
  FDesignerControl->setDocumentMode(true);
  // Neither the tab control nor its bar takes the focus by click or Tab key. Key routing depends
  // on which area has the focus, so changing tabs must not move it.
  FDesignerControl->setFocusPolicy(Qt::NoFocus);
  FDesignerControl->tabBar()->setFocusPolicy(Qt::NoFocus);
  mainLayout->addWidget(FDesignerControl);
  panlRight = makeSide("panlRight", 120);
  // addWidget moves a widget that is already in the splitter to the end, so these three calls
  // settle the order however the panels were inserted when they were created as its children.
  Splitter->addWidget(panlLeft);
  Splitter->addWidget(panlMain);
  Splitter->addWidget(panlRight);
  // When the window is resized the page takes the difference; the sides keep their widths.
  Splitter->setStretchFactor(0, 0);
  Splitter->setStretchFactor(1, 1);
  Splitter->setStretchFactor(2, 0);
  // The page gets what a width of 713 leaves beside both sides and two handles of 4 pixels: 713 -
  // 153 - 120 - 8 = 432. QSplitter scales these numbers to the width it really has.
  Splitter->setSizes({153, 713 - 153 - 120 - 8, 120});
  layout->addWidget(Splitter, 1);
  setCentralWidget(central);
  setFocusProxy(FDesignerControl);
  connect(FDesignerControl, &QTabWidget::currentChanged, this,
          [this](int index) { KivoGuard(this, [this, index] { DesignerTabChanged(index); }); });

  StatusBar = new QStatusBar(this);
  StatusBar->setObjectName(QStringLiteral("StatusBar"));
  StatusBar->setSizeGripEnabled(true);
  StatusBar->setFixedHeight(20);
  StatusBar->setStyleSheet(QStringLiteral("QStatusBar::item { border: none; }"));
  const int widths[4] = {90, 24, 330, 50};
  for (int i = 0; i < 4; ++i) {
    StatusPanels[i] = new QLabel(StatusBar);
    StatusPanels[i]->setObjectName(QStringLiteral("StatusPanel%1").arg(i));
    // The first panel's text decides its width where the font is wider than designed.
    if (i == 0)
      StatusPanels[i]->setMinimumWidth(widths[i]);
    else
      StatusPanels[i]->setFixedWidth(widths[i]);
    StatusPanels[i]->setContentsMargins(4, 0, 4, 0);
    StatusBar->addWidget(StatusPanels[i]);
  }
  StatusPanels[0]->setText(QStringLiteral("Data Connection:"));
  StatusPanels[2]->setFrameShape(QFrame::StyledPanel);
  setStatusBar(StatusBar);
}

// Makes an item owned by this window, with its click going to a member function through KivoGuard.
// A null handler leaves the click unconnected, as for items that just open a submenu; a null menu
// leaves the item in no menu, as NewAction wants it.
QAction *TMainForm::NewItem(QMenu *menu, const char *name, const QString &caption, void (TMainForm::*handler)()) {
  auto *item = new QAction(caption, this);
  item->setObjectName(QString::fromLatin1(name));
  if (handler)
    connect(item, &QAction::triggered, this, [this, handler] { KivoGuard(this, [this, handler] { (this->*handler)(); }); });
  if (menu)
    menu->addAction(item);
  return item;
}

// Unlike NewItem, all alignment items share one handler and differ by their tag, the numeric value
// of the command's code. The tag is captured by value, so the click does not depend on the command
// reference staying alive.
QAction *TMainForm::NewAlignItem(QMenu *menu, const TKideAlignCommand &command) {
  auto *item = new QAction(QString::fromLatin1(command.MenuCaption), this);
  item->setObjectName(QString::fromLatin1(command.Name));
  const int tag = static_cast<int>(command.Code);
  KivoSetMenuTag(item, tag);
  connect(item, &QAction::triggered, this, [this, tag] { KivoGuard(this, [this, tag] { AlignClick(tag); }); });
  menu->addAction(item);
  return item;
}

QAction *TMainForm::AlignAction(TKideAlign code) const {
  // Codes start at 1 and slots at 0. A code of 0 wraps round to the largest size_t and so fails
  // the bounds test below, giving null instead of a wrong item.
  const size_t i = static_cast<size_t>(code) - 1;
  return i < FAlignItems.size() ? FAlignItems[i] : nullptr;
}

void TMainForm::CreateMenus() {
  menuMainForm = menuBar();
  menuMainForm->setObjectName(QStringLiteral("menuMainForm"));

  Edit1 = new QMenu(QStringLiteral("&Edit"), this);
  Edit1->setObjectName(QStringLiteral("Edit1"));
  Edit1->menuAction()->setProperty("groupIndex", 50);
  connect(Edit1, &QMenu::aboutToShow, this, [this] { KivoGuard(this, [this] { EditMenuShow(); }); });
  // Undo and Redo are created without captions; UpdateUndoItems writes them, as they name the step
  // concerned.
  UndoMI = NewItem(Edit1, "UndoMI", QString(), &TMainForm::UndoClick);
  RedoMI = NewItem(Edit1, "RedoMI", QString(), &TMainForm::RedoClick);
  UndoDeleteMI = NewItem(Edit1, "UndoDeleteMI", QStringLiteral("&Undo Delete"), &TMainForm::UndoDeleteClick);
  CutMI = NewItem(Edit1, "CutMI", QStringLiteral("Cu&t"), &TMainForm::CutClick);
  CopyMI = NewItem(Edit1, "CopyMI", QStringLiteral("&Copy"), &TMainForm::CopyClick);
  PasteMI = NewItem(Edit1, "PasteMI", QStringLiteral("&Paste"), &TMainForm::PasteClick);
  DeleteMI = NewItem(Edit1, "DeleteMI", QStringLiteral("&Delete"), &TMainForm::DeleteClick);
  Edit1->addSeparator();
  PreferencesMI = NewItem(Edit1, "PreferencesMI", QStringLiteral("Pr&eferences..."), &TMainForm::PreferencesClick);
  menuMainForm->addMenu(Edit1);

  ToolsMenu = new QMenu(QStringLiteral("&Tools"), this);
  ToolsMenu->setObjectName(QStringLiteral("ToolsMenu"));
  ToolsMenu->menuAction()->setProperty("groupIndex", 200);
  menuMainForm->addMenu(ToolsMenu);

  Help1 = new QMenu(QStringLiteral("&Help"), this);
  Help1->setObjectName(QStringLiteral("Help1"));
  Help1->menuAction()->setProperty("groupIndex", 200);
  HelpContentsMI = NewItem(Help1, "HelpContentsMI", QStringLiteral("&Contents"), &TMainForm::HelpContentsClick);
  HelpDesignerMI = NewItem(Help1, "HelpDesignerMI", QStringLiteral("&Designer"), &TMainForm::HelpDesignerClick);
  Help1->addSeparator();
  Website1 = NewItem(Help1, "Website1", QStringLiteral("Kivo on the &Web"), &TMainForm::WebsiteClick);
  TipsandTricks1 = NewItem(Help1, "TipsandTricks1", QStringLiteral("Ti&ps and Tricks"), &TMainForm::TipsClick);
  Help1->addSeparator();
  HelpAboutMI = NewItem(Help1, "HelpAboutMI", QStringLiteral("&About"), &TMainForm::HelpAboutClick);
  menuMainForm->addMenu(Help1);

  // This menu is attached to nothing the user can open. It holds commands that are reached by
  // shortcut. RedoAlternateAI runs the same handler as Redo and exists so that a second key can
  // have its own entry in the shortcut table.
  HiddenActions = new QMenu(this);
  HiddenActions->setObjectName(QStringLiteral("HiddenActions"));
  ToggleDesignerMI = NewItem(HiddenActions, "ToggleDesignerMI", QStringLiteral("Toggle Designer"),
                             &TMainForm::ToggleDesignerClick);
  UnloadPageMI = NewItem(HiddenActions, "UnloadPageMI", QStringLiteral("Unload Page"), &TMainForm::UnloadPageClick);
  RedoAlternateAI = NewItem(HiddenActions, "RedoAlternateAI", QStringLiteral("Redo"), &TMainForm::RedoClick);

  ControlPopup = new QMenu(this);
  ControlPopup->setObjectName(QStringLiteral("ControlPopup"));
  // Adds an item that opens a submenu. The callers keep just the item, and the menu is found again
  // through item->menu() when the alignment commands are added.
  auto subMenu = [this](const char *name, const QString &caption) {
    QAction *item = NewItem(ControlPopup, name, caption, nullptr);
    QMenu *menu = KivoSubMenu(item, this);
    menu->setObjectName(QString::fromLatin1(name) + QStringLiteral("Menu"));
    return std::pair{item, menu};
  };
  ControlMenu1 = subMenu("ControlMenu1", QStringLiteral("&Align")).first;
  Center1 = subMenu("Center1", QStringLiteral("Ce&nter")).first;
  Space1 = subMenu("Space1", QStringLiteral("&Space")).first;
  Size1 = subMenu("Size1", QStringLiteral("Si&ze")).first;
  Move1 = subMenu("Move1", QStringLiteral("&Order")).first;
  // Each submenu takes its commands from the one table, in code order (so the align menu
  // shows its horizontal half before the vertical one).
  const std::pair<TKideAlignGroup, QAction *> submenus[] = {{TKideAlignGroup::Align, ControlMenu1},
                                                            {TKideAlignGroup::Center, Center1},
                                                            {TKideAlignGroup::Space, Space1},
                                                            {TKideAlignGroup::Size, Size1},
                                                            {TKideAlignGroup::Order, Move1}};
  // A command goes to slot code - 1, where AlignAction looks for it, so a new code needs a slot in
  // FAlignItems. A command whose group has no submenu in the list above gets no item.
  for (const TKideAlignCommand &c : KivoAlignCommands())
    for (const auto &[group, item] : submenus)
      if (c.Group == group)
        FAlignItems[static_cast<size_t>(c.Code) - 1] = NewAlignItem(item->menu(), c);
  GotoTreeNode1 = NewItem(ControlPopup, "GotoTreeNode1", QStringLiteral("Open Tree"), &TMainForm::GotoTreeNodeClick);
  ControlPopup->addSeparator();
  Cut1 = NewItem(ControlPopup, "Cut1", QStringLiteral("Cu&t"), &TMainForm::CutClick);
  Copy1 = NewItem(ControlPopup, "Copy1", QStringLiteral("&Copy"), &TMainForm::CopyClick);
  Paste1 = NewItem(ControlPopup, "Paste1", QStringLiteral("&Paste"), &TMainForm::PasteClick);
  Delete1 = NewItem(ControlPopup, "Delete1", QStringLiteral("&Delete"), &TMainForm::DeleteClick);
}

// Makes a command that belongs to the window and not to a menu. The hint serves as text and
// tooltip; with an empty hint the action has no text, and the caller sets one if it wants it, as
// CreateActions does for expanding and collapsing the tree.
QAction *TMainForm::NewAction(const char *name, const QString &category, const QString &hint,
                              void (TMainForm::*handler)()) {
  QAction *action = NewItem(nullptr, name, QString(), handler);
  action->setProperty("category", category);
  if (!hint.isEmpty()) {
    action->setText(hint);
    action->setToolTip(hint);
  }
  KivoActions.append(action);
  addAction(action);
  return action;
}

void TMainForm::CreateActions() {
  const QString selection = QStringLiteral("Selection");
  const QString tree = QStringLiteral("Tree");
  SelectNextAI = NewAction("SelectNextAI", selection, QStringLiteral("Select Next"), &TMainForm::SelectNextClick);
  SelectPrevAI = NewAction("SelectPrevAI", selection, QStringLiteral("Select Previous"), &TMainForm::SelectPrevClick);
  SelectFirstChildAI = NewAction("SelectFirstChildAI", selection, QStringLiteral("Select First Child"),
                                 &TMainForm::SelectFirstChildClick);
  SelectParentAI = NewAction("SelectParentAI", selection, QStringLiteral("Select Parent"), &TMainForm::SelectParentClick);
  SelectCurrentPageAI = NewAction("SelectCurrentPageAI", selection, QStringLiteral("Select Current Page"),
                                  &TMainForm::SelectCurrentPageClick);
  SelectCurrentReportAI = NewAction("SelectCurrentReportAI", selection, QStringLiteral("Select Current Report"),
                                    &TMainForm::SelectCurrentReportClick);
  SelectProjectAI = NewAction("SelectProjectAI", selection, QStringLiteral("Select Project"), &TMainForm::SelectProjectClick);
  SelectNextLoadedPageAI = NewAction("SelectNextLoadedPageAI", selection, QStringLiteral("Select Next Page"),
                                     &TMainForm::SelectNextLoadedPageClick);
  SelectPrevLoadedPageAI = NewAction("SelectPrevLoadedPageAI", selection, QStringLiteral("Select Previous Page"),
                                     &TMainForm::SelectPrevLoadedPageClick);
  GotoTreeNodeAI = NewAction("GotoTreeNodeAI", tree, QString(), &TMainForm::GotoTreeNodeClick);
  ExpandAllAI = NewAction("ExpandAllAI", tree, QString(), &TMainForm::ExpandAllClick);
  ExpandAllAI->setText(QStringLiteral("&Expand All"));
  CollapseAllAI = NewAction("CollapseAllAI", tree, QString(), &TMainForm::CollapseAllClick);
  CollapseAllAI->setText(QStringLiteral("&Collapse All"));
}

// The second half of start-up, run on the finished window. RebuildToolMenu has to precede
// BuildActionList, which walks the Tools menu to make the tools' shortcut entries; the other way
// round, items added here would have none.
void TMainForm::Initialize() {
  HelpFile = KivoHelpContentsFile();
  LoadState(true);
  if (ImageManager)
    ImageManager->LoadDesignerImages();
  if (KivoProjectDesignerList)
    KivoProjectDesignerList->RebuildDesigners();
  ApplicationEventHandler->Initialize();
  // The handler is global but captures this window, so it must be cleared before the window goes.
  // FormClose does that, and FormDestroy does it for a window that was never closed.
  DataConTimeoutHandler = [this](int progress, int limit, int operation, const QString &connection, bool first,
                                 std::uint8_t &result) {
    KivoGuard(this, [&] { DataConTimeout(progress, limit, operation, connection, first, result); });
  };
  if (KivoProjectToolbarList) {
    // The toolbars are built first, so that the stored settings find them when they are loaded.
    KivoProjectToolbarList->RebuildComponentToolbars();
    KivoProjectToolbarList->LoadSettings();
  }
  if (TToolbarDock *dock = KivoToolbarDock(); dock && dock->ToolbarPalette()) {
    dock->ToolbarPalette()->LoadSettings();
    // The window opens on the first component group, not on the last one docked.
    dock->ToolbarPalette()->ShowTab(0);
  }
  if (KivoProjectToolWindowList)
    KivoProjectToolWindowList->LoadSettings();
  if (MenuManager)
    MenuManager->SetAddingToolMenu(true);
  RebuildToolMenu();
  if (MenuManager)
    MenuManager->SetAddingToolMenu(false);
  BuildActionList();
  if (ImageManager)
    ImageManager->LoadRegisteredImages();
}

// Shows the window and waits in a local event loop until it is closed. The result is 0 in every
// case, also for a nested call made while the window is already modal, which returns at once.
int TMainForm::ShowModal() {
  if (FInModal)
    return 0;
  FInModal = true;
  FClosed = false;
  // Has to come before show(): Qt does not apply a changed modality to a window that is already
  // visible.
  setWindowModality(Qt::ApplicationModal);
  QEventLoop loop;
  const auto connection = connect(this, &TMainForm::Closed, &loop, &QEventLoop::quit);
  show();
  // The window may have been closed while it was being shown. Closed was then emitted before the
  // loop ran, the quit had no effect, and without this test the loop would wait for a signal that
  // has already passed.
  if (!FClosed)
    loop.exec(QEventLoop::DialogExec);
  disconnect(connection);
  FInModal = false;
  return 0;
}

// A width that still waits to be applied wins over the splitter's, so a caller reads back what it
// set even before the window is shown. 0 in FSideWidth means that none is waiting.
int TMainForm::SideWidth(bool right) const {
  if (FSideWidth[right])
    return FSideWidth[right];
  return Splitter->sizes().value(right ? 2 : 0);
}

void TMainForm::SetSideWidth(bool right, int width) {
  // The floor of 20 matches the panels' minimum width. It also keeps a stored width from being 0,
  // which would read as nothing waiting.
  FSideWidth[right] = std::max(20, width);
  // Before the splitter is visible it has no real sizes to share out, so the width stays stored
  // and showEvent applies it.
  if (Splitter->isVisible())
    ApplySideWidths();
}

void TMainForm::ApplySideWidths() {
  QList<int> sizes = Splitter->sizes();
  const int total = sizes.value(0) + sizes.value(1) + sizes.value(2);
  // Returning here leaves the stored widths in place for a later try.
  if (sizes.size() != 3 || total <= 0)
    return;
  // Takes each waiting width out of the page's share. With sizes 153, 432 and 120 and a stored
  // left width of 300, the limit is 705 - 120 - 200 = 385, so the left side gets 300 and the page
  // 432 + 153 - 300 = 285. A stored 600 would be cut to 385 and leave the page 200.
  for (int right = 0; right < 2; ++right) {
    if (!FSideWidth[right])
      continue;
    const int side = right ? 2 : 0;
    // The page keeps a usable width however wide the stored area is.
    const int width = std::clamp(FSideWidth[right], 20, std::max(20, total - sizes[2 - side] - 200));
    // What a side gains the page loses, so the total stays the same and setSizes has nothing to
    // rescale.
    sizes[1] += sizes[side] - width;
    sizes[side] = width;
    // Marks the width as applied. If it stayed, the next showEvent would undo what the user has
    // dragged since.
    FSideWidth[right] = 0;
  }
  Splitter->setSizes(sizes);
}

void TMainForm::showEvent(QShowEvent *event) {
  QMainWindow::showEvent(event);
  // Done before the test for spontaneous events, so waiting widths are applied on whichever show
  // event comes first with real sizes.
  ApplySideWidths();
  // A spontaneous event comes from the window system, as when a minimised window is restored. The
  // menus are merged and the focus is set already, so neither is done again.
  if (event->spontaneous())
    return;
  KivoGuard(this, [this] { FormShow(); });
  ConnectScreen();
}

void TMainForm::FormShow() {
  ApplicationEventHandler->MergeMenu(menuMainForm);
  // The keys belong to the page first, not to whatever editor happens to come first.
  if (IKidePageDesignerWindow *pages = FContext->PageDesignerWindow())
    pages->FocusPageControl();
}

// Follows the DPI of the screen the window is on. The native window handle exists once the window
// has been shown, so this is called from showEvent; a connection already held means that an
// earlier show has done the work.
void TMainForm::ConnectScreen() {
  QWindow *window = windowHandle();
  if (!window || FScreenConnection)
    return;
  // Moves the DPI connection from the former screen to the given one, so one screen at a time is
  // listened to. Disconnecting the empty connection of the first call does nothing. The lambda is
  // copied into the handler below, which works because its state lives in the window's member.
  auto follow = [this](QScreen *screen) {
    disconnect(FScreenConnection);
    if (!screen)
      return;
    FScreenConnection = connect(screen, &QScreen::logicalDotsPerInchChanged, this, [this](qreal dpi) {
      KivoGuard(this, [this, dpi] { DpiChanged(qRound(dpi)); });
    });
  };
  follow(window->screen());
  // Moving to another screen changes the DPI without either screen reporting a change of its own,
  // so the new value is passed on here. The screen can be null while none is attached.
  connect(window, &QWindow::screenChanged, this, [this, follow](QScreen *screen) {
    follow(screen);
    if (screen)
      KivoGuard(this, [this, screen] { DpiChanged(qRound(screen->logicalDotsPerInchY())); });
  });
}

void TMainForm::DpiChanged(int newDpi) {
  if (ImageManager)
    ImageManager->ChangeScale(0, newDpi);
  if (TToolbarDock *dock = KivoToolbarDock())
    dock->ForceRealign();
}

// close() delivers the close event before it returns, so the flag covers exactly this one close
// and a later one asks again.
void TMainForm::CloseWithoutAsking() {
  FCloseWithoutAsking = true;
  close();
  FCloseWithoutAsking = false;
}

void TMainForm::closeEvent(QCloseEvent *event) {
  // Starts as "no" unless asking is switched off, so a query that does not run to its end leaves
  // the window open.
  bool canClose = FCloseWithoutAsking;
  if (!canClose)
    KivoGuard(this, [&] { canClose = FormCloseQuery(); });
  if (!canClose) {
    event->ignore();
    return;
  }
  KivoGuard(this, [this] { FormClose(); });
  event->accept();
  // Set before the signal, as ShowModal tests this flag to learn of a close that happened before
  // its loop started.
  FClosed = true;
  emit Closed();
}

bool TMainForm::FormCloseQuery() { return ApplicationEventHandler->BeforeAppClose(); }

// Runs once the close is agreed and before the event is accepted. The timeout handler is dropped
// because it captures this window.
void TMainForm::FormClose() {
  SaveState();
  DataConTimeoutHandler = nullptr;
}

void TMainForm::FormDestroy() {
  // Comes first, so that no key is routed while the parts the routing uses are being taken away.
  qApp->removeEventFilter(this);
  KideDisconnectMainFormRegistries(this);
  if (MenuManager) {
    MenuManager->SetToolsMenu(nullptr);
    MenuManager->SetControlPopup(nullptr);
  }
  // A closed window has cleared the handler in FormClose, and whatever is set by now may belong to
  // another window. So it is cleared here just for a window destroyed without being closed.
  if (DataConTimeoutHandler && !FClosed)
    DataConTimeoutHandler = nullptr;
  // Another window may have taken this one's place in the context; its entry must stay.
  if (FContext && FContext->MainWindow() == this)
    FContext->SetMainWindow(nullptr, nullptr);
  // The entries refer to the window's actions, so the table goes while those still exist.
  FActionList.reset();
  // What Qt's styles drew for this window's widgets is cached under keys of the widgets'
  // own palettes, which no later window shares: left in the application's pixmap cache,
  // each designer a host opens would add its own set.
  QPixmapCache::clear();
}

// ---------------------------------------------------------------------------------------
// Shortcuts and the Tools menu

void TMainForm::BuildActionList() {
  // Emptied before it is filled, so that building it again does not double the entries.
  if (FActionList)
    FActionList->Clear();
  else
    FActionList = std::make_unique<TKideShortCutList>();
  // Adds a built-in command with an empty name and at most one key; 0 means no key. A null command
  // makes the entry a heading for those that follow it.
  auto entry = [](const char *desc, QObject *command, TKivoShortCut16 key1 = 0) {
    KivoCreateShortCut(QString::fromLatin1(desc), command, QString(), key1, 0);
  };
  entry("Edit Menu Actions", nullptr);
  // Undo comes before Undo Delete, which shares its key: the key undoes the step on top,
  // which is what Undo Delete undoes whenever it can.
  entry("Undo", UndoMI, Ctrl('Z'));
  entry("Redo", RedoMI, Ctrl('Y'));
  entry("Redo Alternate", RedoAlternateAI, static_cast<TKivoShortCut16>(scKivoCtrl | scKivoShift | 'Z'));
  entry("Undo Delete", UndoDeleteMI, Ctrl('Z'));
  entry("Cut Selection", CutMI, Ctrl('X'));
  entry("Copy Selection", CopyMI, Ctrl('C'));
  entry("Paste Selection", PasteMI, Ctrl('V'));
  // Listed without a key, because FormKeyDown handles Delete itself and acts on it just while the
  // page or the tree has the focus. F1 for Help Designer is handled there too.
  entry("Delete Selection", DeleteMI);
  entry("Help Menu Actions", nullptr);
  entry("Help Contents", HelpContentsMI);
  entry("Help Designer", HelpDesignerMI);
  entry("About Kivo", HelpAboutMI);
  // The alignment entries come from the command table, in its order within each header.
  auto alignEntries = [&](const char *header, auto &&accept) {
    entry(header, nullptr);
    for (const TKideAlignCommand &c : KivoAlignCommands())
      if (c.Description && accept(c))
        entry(c.Description, AlignAction(c.Code));
  };
  // The first two headers split the other groups by direction. Order commands are kept out of
  // both, whatever their Horizontal flag says, and follow under a header of their own.
  alignEntries("Horizontal Alignment Actions",
               [](const TKideAlignCommand &c) { return c.Group != TKideAlignGroup::Order && c.Horizontal; });
  alignEntries("Vertical Alignment Actions",
               [](const TKideAlignCommand &c) { return c.Group != TKideAlignGroup::Order && !c.Horizontal; });
  alignEntries("Order Actions", [](const TKideAlignCommand &c) { return c.Group == TKideAlignGroup::Order; });
  entry("Selection Actions", nullptr);
  entry("Select Previous", SelectPrevAI);
  entry("Select Next", SelectNextAI);
  entry("Select First Child", SelectFirstChildAI);
  entry("Select Parent", SelectParentAI);
  entry("Select Current Page", SelectCurrentPageAI);
  entry("Select Current Report", SelectCurrentReportAI);
  entry("Select Project", SelectProjectAI);
  entry("Select Next Page", SelectNextLoadedPageAI);
  entry("Select Previous Page", SelectPrevLoadedPageAI);
  entry("Open Project Tree to Selected", GotoTreeNodeAI);
  entry("Collapse Project Tree", CollapseAllAI);
  entry("Expand Project Tree", ExpandAllAI);
  entry("Designer Actions", nullptr);
  // Function keys have consecutive codes, so F1 + 3 is F4 and F1 + 10 is F11: Ctrl+F4 unloads the
  // page and F11 toggles the focus.
  entry("Unload Global Page", UnloadPageMI, Ctrl(KivoVK::F1 + 3));
  entry("Toggle Designer Focus", ToggleDesignerMI, KivoVK::F1 + 10);
  ApplicationEventHandler->AddShortCuts();
  entry("Tools Menu Actions", nullptr);
  AddToolMenuShortCuts(ToolsMenu, QString());
}

// Walks the menu and its submenus and makes one entry for each tool item. Separators and plain
// actions get none, and a submenu adds nothing but its caption to the path.
void TMainForm::AddToolMenuShortCuts(QMenu *menu, const QString &path) {
  for (QAction *action : menu->actions()) {
    if (action->isSeparator())
      continue;
    const QString caption = StripAccel(action->text());
    // Joins the captions from the top down: an item "To &File" in the submenu "&Export" is listed
    // as "Export | To File".
    const QString itemPath = path.isEmpty() ? caption : path + QStringLiteral(" | ") + caption;
    if (action->menu()) {
      AddToolMenuShortCuts(action->menu(), itemPath);
      continue;
    }
    auto *item = qobject_cast<TToolMenuItem *>(action);
    if (!item)
      continue;
    const QString editorName = item->ProjectEditorReg() ? item->ProjectEditorReg()->ClassName() : QString();
    // The name joins the editor's class and the path, as in "TSomeEditor@Export | To File". That
    // keeps equal paths of different editors apart; an item without an editor has nothing before
    // the @.
    KivoCreateShortCut(itemPath, item, editorName + QLatin1Char('@') + itemPath, 0, 0);
  }
}

// Lets the registered project editors add their items, then hides the whole menu unless an editor
// is registered and at least one item is more than a separator.
void TMainForm::RebuildToolMenu() {
  const int editors = KivoProjectEditorList ? KivoProjectEditorList->Count() : 0;
  if (editors > 0 && ToolMenuEventHandler && MenuManager)
    ToolMenuEventHandler->AddToMenu(MenuManager->AddMenuItemProc());
  // The toolbars' own project editors are registered too, and bring no items: a menu
  // without any would open on nothing.
  const QList<QAction *> items = ToolsMenu->actions();
  const bool any = std::any_of(items.begin(), items.end(), [](const QAction *a) { return !a->isSeparator(); });
  ToolsMenu->menuAction()->setVisible(editors > 0 && any);
}

// ---------------------------------------------------------------------------------------
// Keyboard routing

bool TMainForm::DesignerFocused() const {
  // An area that is not there counts as not focused. The tree and the property editor are treated
  // the same way below, so the key handling can ask without testing for them first.
  IKidePageDesignerWindow *pages = FContext->PageDesignerWindow();
  return pages && HasFocusWithin(pages->TabControl());
}

bool TMainForm::TreeFocused() const {
  IKideProjectTree *tree = FContext->ProjectTree();
  return tree && HasFocusWithin(tree->TreeControl());
}

bool TMainForm::PropertyEditorFocused() const {
  IKidePropertyPanel *panel = FContext->PropertyPanel();
  return panel && panel->EditorFocused();
}

// Looks a stroke up in the shortcut table. A handled key is set to 0, which is how RouteKeyEvent
// learns that it was consumed; a key that is not handled keeps its value for the caller.
bool TMainForm::ShortCutLookup(int &Key, TKivoShortCut16 Shift) {
  // A modifier pressed on its own is part of the next stroke, not a stroke: it keeps a
  // pending first stroke waiting.
  if (!FActionList || Key == KivoVK::Shift || Key == KivoVK::Control || Key == KivoVK::Menu)
    return false;
  // ShortCut1 is the first stroke of a two-stroke shortcut while the second is awaited, and 0
  // otherwise.
  const bool handled = FActionList->Lookup(KivoMakeShortCut(Key, Shift), ShortCut1);
  if (handled)
    Key = 0;
  return handled;
}

// A code that is not in the command table is ignored.
void TMainForm::RunKivoAlign(TKideAlign code) {
  if (KivoAlignCommand(code))
    FContext->SelectionCommands().KivoAlign(code);
}

// Tries three stages in turn. A waiting first stroke has the first claim on the key; then Shift or
// Ctrl alone goes to the key router and after it to the shortcut table; any other combination
// meets the fixed keys Escape, Delete and F1 before the table. A key that no shortcut completes
// goes on as an ordinary one.
void TMainForm::FormKeyDown(int &Key, TKivoShortCut16 Shift) {
  const bool modifierKey = Key == KivoVK::Shift || Key == KivoVK::Control || Key == KivoVK::Menu;
  if (ShortCut1 != 0 && !modifierKey) {
    int key = Key;
    if (ShortCutLookup(key, Shift)) {
      Key = 0;
      // The completing stroke may still produce a character. The flag has it dropped, so that it
      // is not typed into the property editor.
      AbsorbKey = true;
      return;
    }
  }
  // The flags are compared as a whole, so Ctrl+Shift+Z belongs to the other branch and reaches the
  // table through its default case.
  if (Shift == scKivoShift || Shift == scKivoCtrl) {
    // The menus refresh these states when they open. A key can run a command without any menu
    // opening, so the states are brought up to date first.
    FEditCommands->UpdateEnabledStates();
    if (!TKideKeyRouter::Route(*this, Key, Shift))
      ShortCutLookup(Key, Shift);
  } else {
    switch (Key) {
    case KivoVK::Escape:
      // Escape first puts the component toolbars back to the pointer.
      if (FContext->CreationClass() && (DesignerFocused() || TreeFocused())) {
        FContext->EndCreationMode(true);
        Key = 0;
        break;
      }
      // Each further Escape climbs one level. For a control inside a container on a page, the
      // first selects the container and the second the page; a third changes nothing, since a page
      // ends the climb, but is still consumed. With several controls selected, the first one's
      // parent is taken.
      if (DesignerFocused() || TreeFocused()) {
        TKivoDesignerSelection *selection = KivoCurrentSelection();
        TKivoComponent *first = FirstSelected();
        if (selection && first && !first->InheritsFrom(TKivoPage::StaticClass())) {
          TKivoComponent *parent = first->Parent();
          selection->ClearSelection();
          if (parent)
            selection->SelectControl(parent);
        }
        Key = 0;
      }
      break;
    case KivoVK::Delete:
      // With the focus elsewhere, as in a text field, nothing is deleted here and the key is left
      // to that control.
      if (DesignerFocused() || TreeFocused())
        if (TKivoDesignerSelection *selection = KivoCurrentSelection())
          selection->DeleteSelection();
      break;
    case KivoVK::F1:
      HelpDesignerClick();
      Key = 0;
      break;
    default:
      ShortCutLookup(Key, Shift);
    }
  }
}

// Gets the character of a key that FormKeyDown did not take. Setting Key to the null character
// marks it as consumed.
void TMainForm::FormKeyPress(QChar &Key) {
  if (AbsorbKey) {
    Key = QChar();
    AbsorbKey = false;
    return;
  }
  const ushort c = Key.unicode();
  // Printable ASCII and the upper half of Latin-1. Control characters such as Backspace (8) and
  // Delete (127) stay out, as do characters above 255.
  const bool typed = (c >= 32 && c <= 126) || (c >= 128 && c <= 255);
  IKidePropertyPanel *panel = FContext->PropertyPanel();
  // Typing on the page starts editing the current property: the editor gets the focus first and
  // then the character, so the first one typed is not lost.
  if (typed && DesignerFocused() && panel && !PropertyEditorFocused()) {
    panel->FocusEditor();
    panel->PasteText(QString(Key));
    Key = QChar();
  }
}

// Translates a Qt key event for FormKeyDown and returns whether the key was consumed. A key
// without a virtual key code gives 0 and is left alone; this must be tested first, since 0
// afterwards means consumed.
bool TMainForm::RouteKeyEvent(QKeyEvent *event) {
  int key = KivoVirtualKey(event->key(), event->modifiers().testFlag(Qt::KeypadModifier));
  if (key == 0)
    return false;
  TKivoShortCut16 shift = KivoShiftFlags(event->modifiers());
  // Qt reports Shift+Tab as a key of its own, Backtab. The flag is set here so that it counts as
  // shifted even if the modifiers do not say so.
  if (event->key() == Qt::Key_Backtab)
    shift |= scKivoShift;
  bool consumed = false;
  KivoGuard(this, [&] {
    FormKeyDown(key, shift);
    consumed = key == 0;
  });
  return consumed;
}

// Sees each key twice, first as a shortcut override and then as a key press. The key is routed on
// the first, the result is kept in FRoutedKey, and the press uses that result, so a command runs
// once per stroke.
bool TMainForm::eventFilter(QObject *watched, QEvent *event) {
  const QEvent::Type type = event->type();
  if (type != QEvent::ShortcutOverride && type != QEvent::KeyPress)
    return false;
  auto *widget = qobject_cast<QWidget *>(watched);
  // The filter sits on the application, so it also gets events of other windows and of objects
  // that are no widgets. Keys typed in a dialog belong to that dialog's window and pass untouched.
  if (!widget || widget->window() != this)
    return false;
  auto *keyEvent = static_cast<QKeyEvent *>(event);
  // A key the focused control leaves alone travels on to its parents; it was routed at the
  // first of them already.
  const auto seen = std::make_tuple(static_cast<const void *>(event), type, keyEvent->timestamp(), keyEvent->key());
  if (seen == FLastSeen)
    return false;
  FLastSeen = seen;
  if (type == QEvent::ShortcutOverride) {
    // The override comes first: routing now keeps the menus' own shortcuts from running a
    // command the routing runs as well.
    FRoutedKey = {true, keyEvent->key(), keyEvent->modifiers(), RouteKeyEvent(keyEvent)};
    // An accepted override makes Qt deliver the stroke as an ordinary key press instead of
    // matching it against shortcuts. That press then finds the result kept above.
    if (FRoutedKey.Consumed)
      keyEvent->accept();
    return FRoutedKey.Consumed;
  }
  bool consumed;
  // The kept result serves one press with the same key and modifiers. A press that had no matching
  // override, as one sent by code, is routed in the other branch, and a stale result is dropped
  // there.
  if (FRoutedKey.Valid && FRoutedKey.Key == keyEvent->key() && FRoutedKey.Modifiers == keyEvent->modifiers()) {
    consumed = FRoutedKey.Consumed;
    FRoutedKey.Valid = false;
  } else {
    FRoutedKey.Valid = false;
    consumed = RouteKeyEvent(keyEvent);
  }
  const QString text = keyEvent->text();
  if (consumed) {
    // A consumed key types nothing; the stroke that completed a shortcut leaves nothing to
    // absorb when its key produces no character.
    if (AbsorbKey && text.isEmpty())
      AbsorbKey = false;
    else if (AbsorbKey) {
      // Called for its effect on AbsorbKey: FormKeyPress clears the flag, which would otherwise
      // swallow the next character the user types.
      QChar c = text.at(0);
      FormKeyPress(c);
    }
    return true;
  }
  // Keys that produce no text, or more than one character, are not offered to FormKeyPress and go
  // to the focused control.
  if (text.size() == 1) {
    QChar c = text.at(0);
    KivoGuard(this, [&] { FormKeyPress(c); });
    if (c.isNull())
      return true;
  }
  return false;
}

// ---------------------------------------------------------------------------------------
// Commands

void TMainForm::SaveEditorValues(QObject *) {
  // The selection commands call this before they move the selection, so that a value still being
  // typed goes to the component it was typed for. The sender is not used.
  if (IKidePropertyPanel *panel = FContext->PropertyPanel())
    panel->CommitEdit();
}

void TMainForm::MouseChange(const QString &text) { StatusPanels[2]->setText(text); }

// Shown for six seconds. A temporary message can cover the panels meanwhile; they come back when
// it ends.
void TMainForm::StatusMessage(const QString &text) { StatusBar->showMessage(text, 6000); }

void TMainForm::AddShortCut(const QString &desc, QObject *command, const QString &name, std::uint16_t key1,
                            std::uint16_t key2) {
  // The parameter order differs from the shortcut's constructor: here the description comes first,
  // there the name.
  FActionList->Add(std::make_unique<TKivoShortCut>(name, desc, command, key1, key2));
}

// Ties commands to the areas they work on. Runs at creation and again whenever the context's rooms
// change, since the tree and the preferences can come and go while the window lives.
void TMainForm::UpdateRoomCommands() {
  const bool tree = FContext->ProjectTree() != nullptr;
  for (QAction *a : {GotoTreeNode1, GotoTreeNodeAI, ExpandAllAI, CollapseAllAI})
    a->setEnabled(tree);
  PreferencesMI->setEnabled(FContext->Preferences() != nullptr);
}

void TMainForm::EditMenuShow() {
  FEditCommands->UpdateEnabledStates();
  UpdateUndoItems();
}

void TMainForm::UndoClick() { FContext->SelectionCommands().Undo(); }
void TMainForm::RedoClick() { FContext->SelectionCommands().Redo(); }

// Captions, enabled states and the alternate Redo follow the edit stack together. With a step
// named "Move" the item reads "Undo Move"; with nothing to undo it falls back to the bare word and
// is disabled. The pattern is translated before the name goes in, so a language can place the name
// where it needs it.
void TMainForm::UpdateUndoItems() {
  const TKideEditStack &edits = FContext->SelectionCommands().Edits();
  UndoMI->setText(edits.CanUndo() ? Trans(QStringLiteral("&Undo %1")).arg(edits.UndoText()) : Trans(QStringLiteral("&Undo")));
  RedoMI->setText(edits.CanRedo() ? Trans(QStringLiteral("&Redo %1")).arg(edits.RedoText()) : Trans(QStringLiteral("&Redo")));
  UndoMI->setEnabled(edits.CanUndo());
  RedoMI->setEnabled(edits.CanRedo());
  RedoAlternateAI->setEnabled(edits.CanRedo());
  UndoDeleteMI->setEnabled(edits.UndoRemoves());
}
void TMainForm::UndoDeleteClick() { FEditCommands->UndoDelete(); }
void TMainForm::CutClick() { FEditCommands->Cut(); }
void TMainForm::CopyClick() { FEditCommands->Copy(); }
void TMainForm::PasteClick() { FEditCommands->Paste(); }
void TMainForm::DeleteClick() { FEditCommands->Delete(); }

void TMainForm::PreferencesClick() {
  IKidePreferences *preferences = FContext->Preferences();
  if (!preferences)
    return;
  preferences->ShowDialog(this);
  // The dialog's outcome is not asked for, so the grid colour is taken over either way. The pen is
  // copied and just its colour changed, which keeps the width and style of the grid lines.
  if (TKivoDesigner *designer = FContext->CurrentDesigner()) {
    QPen pen = designer->GridPen();
    pen.setColor(KivoColorToQColor(GridColor));
    designer->SetGridPen(pen);
  }
  if (TDesignerToolbarForm *designerToolbar = DesignerToolbarForm())
    designerToolbar->UpdateChecks();
}

void TMainForm::AlignClick(int tag) {
  // Clicking an alignment item posts the selection's pending changes before anything moves;
  // RunKivoAlign called on its own does not.
  if (TKivoDesignerSelection *selection = KivoCurrentSelection())
    selection->PostChanges();
  RunKivoAlign(static_cast<TKideAlign>(tag));
}

// Makes a component the sole selection, brings up its page and puts the focus in the property
// editor. Null is allowed and does nothing, so callers may pass the result of a search straight
// in.
void TMainForm::SelectComponent(TKivoComponent *component) {
  if (!component)
    return;
  PropertyPanelEventHandler->SelectComponent(component);
  // Brackets clearing and selecting, so that both count as one change and the empty selection
  // between them is not taken for a result. The end call must be reached also without a selection,
  // hence its place outside the test.
  FContext->BeginSelectionUpdate();
  if (TKivoDesignerSelection *selection = KivoCurrentSelection()) {
    selection->ClearSelection();
    selection->SelectControl(component);
  }
  FContext->EndSelectionUpdate(true);
  PageDesignerEventHandler->ShowPage(component);
  if (IKidePropertyPanel *panel = FContext->PropertyPanel())
    panel->FocusEditor();
}

void TMainForm::SelectNextClick() {
  SaveEditorValues(SelectNextAI);
  if (TKivoDesignerSelection *selection = KivoCurrentSelection())
    SelectComponent(selection->GetSelNext());
}

void TMainForm::SelectPrevClick() {
  SaveEditorValues(SelectPrevAI);
  if (TKivoDesignerSelection *selection = KivoCurrentSelection())
    SelectComponent(selection->GetSelPrev());
}

void TMainForm::SelectFirstChildClick() {
  SaveEditorValues(SelectFirstChildAI);
  if (TKivoDesignerSelection *selection = KivoCurrentSelection())
    SelectComponent(selection->GetSelFirstChild());
}

void TMainForm::SelectParentClick() {
  SaveEditorValues(SelectParentAI);
  if (TKivoDesignerSelection *selection = KivoCurrentSelection())
    SelectComponent(selection->GetSelParent());
}

void TMainForm::SelectCurrentPageClick() {
  SaveEditorValues(SelectCurrentPageAI);
  TKivoReport *report = ProjectManager ? ProjectManager->ActiveReport() : nullptr;
  // The page is looked up by its full name: page "Main" of report "Sales" is "Sales.Main". Nothing
  // happens while the report has no current page.
  if (report && !report->CurrentPageName().isEmpty())
    SelectComponent(ProjectManager->FindKivoComponent(report->Name() + QLatin1Char('.') + report->CurrentPageName()));
}

void TMainForm::SelectCurrentReportClick() {
  SaveEditorValues(SelectCurrentReportAI);
  if (ProjectManager)
    SelectComponent(ProjectManager->ActiveReport());
}

void TMainForm::SelectProjectClick() {
  SaveEditorValues(SelectProjectAI);
  SelectComponent(ProjectManager);
}

void TMainForm::SelectNextLoadedPageClick() {
  if (IKidePageDesignerWindow *pages = FContext->PageDesignerWindow())
    pages->SelectNextTab(1);
  if (IKidePropertyPanel *panel = FContext->PropertyPanel())
    panel->FocusEditor();
}

void TMainForm::SelectPrevLoadedPageClick() {
  if (IKidePageDesignerWindow *pages = FContext->PageDesignerWindow())
    pages->SelectNextTab(-1);
  if (IKidePropertyPanel *panel = FContext->PropertyPanel())
    panel->FocusEditor();
}

void TMainForm::GotoTreeNodeClick() {
  TKivoComponent *first = FirstSelected();
  if (IKideProjectTree *tree = FContext->ProjectTree(); tree && first)
    tree->ShowNode(first);
}

void TMainForm::ExpandAllClick() {
  if (IKideProjectTree *tree = FContext->ProjectTree())
    tree->ExpandAll();
}

void TMainForm::CollapseAllClick() {
  if (IKideProjectTree *tree = FContext->ProjectTree())
    tree->CollapseAll();
}

// From the page the focus goes to the property editor; from anywhere else, the project tree
// included, it goes to the page.
void TMainForm::ToggleDesignerClick() {
  if (DesignerFocused()) {
    if (IKidePropertyPanel *panel = FContext->PropertyPanel())
      panel->FocusEditor();
  } else if (IKidePageDesignerWindow *pages = FContext->PageDesignerWindow()) {
    if (QWidget *tabs = pages->TabControl())
      tabs->setFocus(Qt::ShortcutFocusReason);
  }
}

void TMainForm::UnloadPageClick() {
  TKivoDesigner *designer = FContext->CurrentDesigner();
  TKivoPage *page = designer ? designer->Page() : nullptr;
  TKivoReport *report = ProjectManager ? ProjectManager->ActiveReport() : nullptr;
  // Just global pages are unloaded; for any other page the command does nothing.
  if (page && report && page->IsGlobalPage())
    report->UnloadPage(page);
}

void TMainForm::ShowHelp(const QString &file) {
  // The help window is made on first use, as a child of this window, and used again for later
  // pages.
  if (!FHelpWindow)
    FHelpWindow = new TKideHelpWindow(this);
  FHelpWindow->ShowPage(file);
}

void TMainForm::HelpContentsClick() { ShowHelp(KivoHelpContentsFile()); }

// Names the help page for the property being edited, so "Color" gives "Color.htm". Without a
// focused editor or a selection, or when the panel names no property, it is the introduction.
QString TMainForm::ContextHelpTopic() const {
  TKivoDesignerSelection *selection = KivoCurrentSelection();
  const bool selected = selection && selection->Count() > 0;
  IKidePropertyPanel *panel = FContext->PropertyPanel();
  if (panel && (PropertyEditorFocused() || selected)) {
    const QString name = panel->CurrentPropertyName();
    if (!name.isEmpty())
      return name + QStringLiteral(".htm");
  }
  return QStringLiteral("introduction.htm");
}

void TMainForm::HelpDesignerClick() { ShowHelp(KivoHelpTopicFile(ContextHelpTopic())); }

void TMainForm::WebsiteClick() { KivoOpenWebPage(this, QUrl(KivoWebSiteUrl)); }

void TMainForm::TipsClick() { KivoOpenWebPage(this, QUrl(KivoTipsUrl)); }

void TMainForm::HelpAboutClick() {
  // A false answer from the application's handler suppresses the built-in dialog.
  if (!ApplicationEventHandler->ShowAboutDialog())
    return;
  TAboutDialog dialog(this);
  KivoExecDialog(&dialog);
}

// ---------------------------------------------------------------------------------------
// Designer tabs

namespace {
// The registered project designer a tab of DesignerControl shows, if any.
TKivoProjectDesigner *SheetDesigner(QWidget *sheet) {
  // The cast gives null for a null widget and for a tab of another type, so any content of the tab
  // control can be passed.
  auto *tab = dynamic_cast<TToolTabSheet *>(sheet);
  return tab && tab->ProjectDesignerReg ? tab->ProjectDesignerReg->Designer() : nullptr;
}
} // namespace

// QTabWidget::widget returns null for an index out of range, including the -1 that stands for no
// current tab, and the result is then null too.
TKivoProjectDesigner *TMainForm::TabDesigner(int index) const { return SheetDesigner(FDesignerControl->widget(index)); }

TKivoProjectDesigner *TMainForm::ActiveProjectDesigner() const {
  return FDesignerControl ? TabDesigner(FDesignerControl->currentIndex()) : nullptr;
}

// Tells the designer being left before the one being entered. FActiveTab remembers the former tab
// as a widget, because the signal brings the new index alone and indexes shift when tabs are added
// or removed. After the last tab is gone the index is -1: the old designer is left and none is
// entered.
void TMainForm::DesignerTabChanged(int index) {
  if (TKivoProjectDesigner *left = SheetDesigner(FActiveTab))
    left->Exit();
  FActiveTab = FDesignerControl->widget(index);
  if (TKivoProjectDesigner *designer = TabDesigner(index))
    designer->Enter();
}

// ---------------------------------------------------------------------------------------
// Data connection timeouts

void TMainForm::DataConTimeout(int progress, int limit, int operation, const QString &connection, bool firstCall,
                               std::uint8_t &result) {
  // These two values end the wait: the form goes, and the result is left as the caller set it.
  // Deleting is harmless when there is no form.
  if (progress == 0 || progress == -1) {
    delete FDataConErrorForm.data();
    return;
  }
  if (firstCall) {
    // A form left from an earlier wait is replaced, so at most one is open.
    delete FDataConErrorForm.data();
    FDataConErrorForm = new TDataConErrorForm(this);
    FDataConErrorForm->TimePB->setRange(0, limit - progress);
    QString text =
        Trans(QStringLiteral("Timeout error while attempting to perform %0:s operation on data connection \"%1:s\"."));
    // QString::arg does not know this placeholder style, so the texts are put in by hand. The
    // connection's name goes in last, which keeps a placeholder that happens to be part of it from
    // being replaced.
    text.replace(QStringLiteral("%0:s"), TDataConErrorForm::OperationName(operation));
    text.replace(QStringLiteral("%1:s"), connection);
    FDataConErrorForm->MainLabel->setText(text);
    FDataConErrorForm->adjustSize();
    FDataConErrorForm->move(geometry().center() - FDataConErrorForm->rect().center());
    FDataConErrorForm->show();
  }
  TDataConErrorForm *form = FDataConErrorForm;
  // Without a form there are no buttons to ask, so the caller's result stands.
  if (!form)
    return;
  const int remaining = limit - progress;
  // Calls can come more often than the value changes; comparing first saves needless repainting.
  if (form->TimePB->value() != remaining) {
    form->TimePB->setValue(remaining);
    // The counter runs in tenths of a second and is rounded up: 295 left gives (295 + 9) / 10 = 30
    // seconds, and a last single tenth still shows 1.
    const QString text = QString::number((remaining + 9) / 10) + QLatin1Char(' ') + Trans(QStringLiteral("seconds"));
    if (form->TimeLabel->text() != text)
      form->TimeLabel->setText(text);
  }
  // 1 asks the caller to abort and 2 to pause, with abort winning if both are set. If neither is,
  // the result stays as it came in.
  if (form->AbortReport())
    result = 1;
  else if (form->PauseReport())
    result = 2;
}
