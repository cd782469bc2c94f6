// The main window in the whole environment: menus, shortcut entries, window state, the
// keyboard routing driven with real key events on the real page designer and property
// panel, the select commands, help, the Tools and context menus, the timeout dialog.
#include "environment_fixture.h"

#include "context/ikideprojecttree.h"

#include "kvcore/components/kvband.h"
#include "kvcore/components/kvtext.h"
#include "kvcore/kvdefine.h"
#include "kvcore/kvprocs.h"
#include "kvcore/kvtoolevents.h"
#include "registry/kideregcompeditor.h"
#include "registry/kideregprojeditor.h"
#include "registry/kideregtoolwindow.h"
#include "shell/dataconerrorform.h"
#include "shell/datalinkerrors.h"
#include "shell/helpviewer.h"
#include "shell/helpwindow.h"
#include "shell/menumanager.h"

#include <QClipboard>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QSignalSpy>
#include <QStatusBar>
#include <QTabWidget>
#include <QTimer>

namespace {

// Counts the key presses that reach a widget, i.e. that the routing let through.
class KeyCounter : public QObject {
public:
  // Qt drops the filter when this object is destroyed, so a counter may be a local variable that
  // dies before the widget it watches.
  explicit KeyCounter(QWidget *w) { w->installEventFilter(this); }
  QList<int> Keys;

protected:
  // Returns false so that the key goes on to the widget: the counter watches and does not change
  // what the key does. Just presses are counted, so one click of a key counts once and not twice.
  bool eventFilter(QObject *, QEvent *e) override {
    if (e->type() == QEvent::KeyPress)
      Keys << static_cast<QKeyEvent *>(e)->key();
    return false;
  }
};

// A project editor that contributes Tools menu items.
class TestToolEditor : public TKivoMasterProjectEditor {
  KIVO_TOOL_CLASS(TestToolEditor, TKivoMasterProjectEditor)
public:
  // Parent is the Id of the item above, or 0 for the top level.
  struct TItem {
    QString Caption;
    int Id, Parent;
  };
  // The tests register the class and never hold the editor object itself, so what it offers and
  // what it ran pass through static members. They outlive a test and have to be set anew for the
  // next.
  static inline std::vector<TItem> Items;
  static inline QList<int> Ran;
  void AddToMenu(const TAddMenuItemProc &add) override {
    for (const TItem &i : Items)
      add(this, i.Caption, i.Id, i.Parent);
  }
  void RunFromMenu(int id) override { Ran << id; }
};

// A component editor with two commands, the second below the first.
class TestComponentEditor : public TKivoComponentEditor {
  KIVO_TOOL_CLASS(TestComponentEditor, TKivoComponentEditor)
public:
  using TKivoComponentEditor::TKivoComponentEditor;
  static inline QList<int> Ran;
  // With 1, the Id of the first command, "Sub" goes into a submenu of it.
  static inline int ParentOfSecond = 1;
  void AddToMenu(const TAddMenuItemProc &add) override {
    add(nullptr, QStringLiteral("Edit &Text..."), 1, 0);
    add(nullptr, QStringLiteral("Sub"), 2, ParentOfSecond);
  }
  void RunFromMenu(int id) override { Ran << id; }
};

class OtherComponentEditor : public TKivoComponentEditor {
  KIVO_TOOL_CLASS(OtherComponentEditor, TKivoComponentEditor)
public:
  using TKivoComponentEditor::TKivoComponentEditor;
  // A single item with a caption of its own, so that a test can tell this editor's menu from that
  // of TestComponentEditor.
  void AddToMenu(const TAddMenuItemProc &add) override { add(nullptr, QStringLiteral("Other"), 7, 0); }
};

// The sample project, shown: its list page with the title band and the texts in it.
class MainFormTest : public EnvironmentTest {
protected:
  // Page, band and text are looked up by name and cast, which gives null when the name or the type
  // does not fit. The assertions then end the setup, and the test body does not run with null
  // pointers.
  void SetUp() override {
    EnvironmentTest::SetUp();
    Load(Sample());
    ASSERT_NE(Page(), nullptr);
    Band = dynamic_cast<TKivoBand *>(Page()->FindComponent(QStringLiteral("TitleBand")));
    ASSERT_NE(Band, nullptr);
    Title = dynamic_cast<TKivoText *>(Page()->FindComponent(QStringLiteral("TitleText")));
    ASSERT_NE(Title, nullptr);
  }
  // Gives the focus to the designer for "designer" and to the property editor for any other name.
  // The events have to be processed before the check, since the change of focus may still be
  // queued.
  QWidget *Focus(const char *where) {
    QWidget *w = qstrcmp(where, "designer") == 0 ? static_cast<QWidget *>(Designer()) : PanelEditor();
    w->setFocus();
    QApplication::processEvents();
    EXPECT_EQ(QApplication::focusWidget(), w) << where;
    return w;
  }

  TKivoBand *Band = nullptr;
  TKivoText *Title = nullptr;
  // A reference, so it shows what is added to the list later in the test too.
  const QList<QUrl> &Opened = Door.Urls;
};

// Shows a separator as "-", so that one comparison covers captions, order and grouping.
QStringList Captions(const QList<QAction *> &actions) {
  QStringList out;
  for (QAction *a : actions)
    out << (a->isSeparator() ? QStringLiteral("-") : a->text());
  return out;
}

} // namespace

TEST_F(MainFormTest, MenusAndCaptionsAreTheEnvironmentsOwn) {
  EXPECT_EQ(Captions(Form()->menuMainForm->actions()),
            (QStringList{QStringLiteral("&Edit"), QStringLiteral("&Tools"), QStringLiteral("&Help")}));
  EXPECT_EQ(Captions(Form()->Edit1->actions()),
            (QStringList{"&Undo", "&Redo", "&Undo Delete", "Cu&t", "&Copy", "&Paste", "&Delete", "-", "Pr&eferences..."}));
  // The first two items and those from the fifth on are compared; the third and fourth are left
  // open.
  EXPECT_EQ(Captions(Form()->Help1->actions()).mid(0, 2), (QStringList{"&Contents", "&Designer"}));
  EXPECT_EQ(Captions(Form()->Help1->actions()).mid(4), (QStringList{"Ti&ps and Tricks", "-", "&About"}));
  EXPECT_EQ(Captions(Form()->ControlPopup->actions()),
            (QStringList{"&Align", "Ce&nter", "&Space", "Si&ze", "&Order", "Open Tree", "-", "Cu&t", "&Copy", "&Paste",
                         "&Delete"}));
  EXPECT_EQ(Captions(Form()->ControlMenu1->menu()->actions()),
            (QStringList{"&Left Edges", "&Horizontal Centers", "&Right Edges", "&Top Edges", "&Vertical Centers",
                         "&Bottom Edges"}));
  // The Move items are known by their tags and not by their captions, so the numbers and their
  // order are fixed here.
  QList<int> tags;
  for (QAction *a : Form()->Move1->menu()->actions())
    tags << KivoMenuTag(a);
  EXPECT_EQ(tags, (QList<int>{13, 14, 15, 16}));
  EXPECT_EQ(Form()->StatusPanels[0]->text(), QStringLiteral("Data Connection:"));
  EXPECT_EQ(Form()->StatusPanels[2]->width(), 330);
  EXPECT_EQ(MenuManager->ToolsMenu(), Form()->ToolsMenu);
  EXPECT_EQ(MenuManager->ControlPopup(), Form()->ControlPopup);
  // The position text goes to the third status panel, whose width was checked above.
  Form()->MouseChange(QStringLiteral("1.00 : 2.00"));
  EXPECT_EQ(Form()->StatusPanels[2]->text(), QStringLiteral("1.00 : 2.00"));
  EXPECT_EQ(Form()->windowTitle(), KivoTitle + QStringLiteral(" - KivoProject"));
}

TEST_F(MainFormTest, CommandsOfRoomsNotBuiltAreDisabled) {
  // Every room is built: the commands of one are available exactly while it is there.
  const QList<QAction *> treeCommands{Form()->GotoTreeNode1, Form()->GotoTreeNodeAI, Form()->ExpandAllAI,
                                      Form()->CollapseAllAI};
  ASSERT_NE(Context()->ProjectTree(), nullptr);
  for (QAction *a : treeCommands)
    EXPECT_TRUE(a->isEnabled()) << a->objectName().toStdString();
  // SetProjectTree takes the interface and the QObject of the same tree, so the cast has to be
  // made while the tree can still be asked for. Both are needed again to put it back.
  IKideProjectTree *tree = Context()->ProjectTree();
  auto *treeObject = dynamic_cast<QObject *>(tree);
  // Without a tree its four commands must go grey at once. The tree is set again below, so that
  // the environment ends the test with what it had at the start.
  Context()->SetProjectTree(nullptr, nullptr);
  for (QAction *a : treeCommands)
    EXPECT_FALSE(a->isEnabled()) << a->objectName().toStdString();
  Context()->SetProjectTree(tree, treeObject);
  EXPECT_TRUE(Form()->ExpandAllAI->isEnabled());
  ASSERT_NE(Context()->Preferences(), nullptr);
  EXPECT_TRUE(Form()->PreferencesMI->isEnabled());
}

TEST_F(MainFormTest, BuildActionListCreatesEveryEntryInOrderWithDefaults) {
  Form()->BuildActionList();
  const TKideShortCutList &list = Form()->ActionList();
  // The window's own 49 entries, then the project toolbar's 13, the designer toolbar's 9,
  // the zoom toolbar's 14 and the font toolbar's 7.
  ASSERT_EQ(list.Count(), 49 + 13 + 9 + 14 + 7);
  EXPECT_EQ(list.Items(0)->Name(), QStringLiteral("Kivo@Edit Menu Actions"));
  EXPECT_TRUE(list.Items(0)->IsHeader());
  // Undo first, so that Ctrl+Z, which Undo Delete shows too, runs Undo.
  EXPECT_EQ(list.Items(1)->ActionItem(), Form()->UndoMI);
  // A key is stored as one number: 0x4000 stands for Ctrl and the low part is the key, so Ctrl+Z
  // is 16384 + 90 = 16474. The actions' own shortcuts below show the same keys in Qt's form.
  EXPECT_EQ(list.Items(1)->Key1(), 0x4000 | 'Z');
  EXPECT_EQ(list.Items(2)->ActionItem(), Form()->RedoMI);
  EXPECT_EQ(list.Items(2)->Key1(), 0x4000 | 'Y');
  EXPECT_EQ(list.Items(3)->ActionItem(), Form()->RedoAlternateAI);
  EXPECT_EQ(list.Items(3)->Key1(), 0x6000 | 'Z');
  EXPECT_EQ(list.Items(4)->ActionItem(), Form()->UndoDeleteMI);
  EXPECT_EQ(list.Items(4)->Key1(), 0x4000 | 'Z');
  EXPECT_EQ(Form()->UndoDeleteMI->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_Z));
  EXPECT_EQ(Form()->RedoMI->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_Y));
  // 16499 is 0x4000 + 115, so it is a key with Ctrl, while the 122 on the next line has no
  // modifier.
  EXPECT_EQ(list.FindCommand(Form()->UnloadPageMI)->Key1(), 16499);
  EXPECT_EQ(list.FindCommand(Form()->ToggleDesignerMI)->Key1(), 122);
  EXPECT_EQ(list.FindCommand(Form()->SelectPrevAI)->Name(), QStringLiteral("Kivo@Select Previous"));
  // The heading of the Tools menu closes the list, so this project adds no tool items after it.
  EXPECT_EQ(list.Items(list.Count() - 1)->Name(), QStringLiteral("Kivo@Tools Menu Actions"));
  // Rebuilding empties the list first.
  const int count = list.Count();
  Form()->BuildActionList();
  EXPECT_EQ(Form()->ActionList().Count(), count);
}

TEST_F(MainFormTest, StoredTwoStrokeShortCutIsShownNowhereOnTheMenu) {
  {
    // The block ends the lock before the list is built from these settings.
    TKivoSettingsLock lock(QStringLiteral("ShortCuts"));
    // The two strokes are parted by a semicolon: 16459 is 0x4000 + 75, Ctrl+K, and 66 is the
    // letter B.
    KivoSettings->WriteString(QStringLiteral("Kivo@Copy Selection"), QStringLiteral("16459;66"));
    // A second stroke without a first one is no shortcut: the entry gets 0 as its key and the menu
    // shows nothing.
    KivoSettings->WriteString(QStringLiteral("Kivo@Paste Selection"), QStringLiteral("0;66"));
  }
  Form()->BuildActionList();
  TKivoShortCut *copy = Form()->ActionList().FindCommand(Form()->CopyMI);
  EXPECT_EQ(copy->KeyText(), QStringLiteral("Ctrl+K+B"));
  // A menu item can show a single key here, so one that needs two strokes stays blank instead of
  // showing its first stroke as if that were enough.
  EXPECT_TRUE(Form()->CopyMI->shortcut().isEmpty());
  EXPECT_EQ(Form()->ActionList().FindCommand(Form()->PasteMI)->Key1(), 0);
  EXPECT_TRUE(Form()->PasteMI->shortcut().isEmpty());
}

TEST_F(MainFormTest, LoadStateAndSaveStateRoundTripSectionEditor) {
  {
    TKivoSettingsLock lock(QStringLiteral("Editor"));
    KivoSettings->WriteInteger(QStringLiteral("Left"), 40);
    KivoSettings->WriteInteger(QStringLiteral("Top"), 30);
    KivoSettings->WriteInteger(QStringLiteral("Width"), 640);
    KivoSettings->WriteInteger(QStringLiteral("Height"), 480);
    KivoSettings->WriteInteger(QStringLiteral("PropertyWidth"), 200);
    KivoSettings->WriteInteger(QStringLiteral("PropertyDescHeight"), 120);
    KivoSettings->WriteBool(QStringLiteral("ShowPropertyDesc"), false);
    KivoSettings->WriteBool(QStringLiteral("ExcludeNSPProps"), false);
  }
  // The environment already loaded its state in SetUp, before these values were written, so they
  // have to be loaded again.
  Form()->LoadState(true);
  EXPECT_EQ(Form()->size(), QSize(640, 480));
  const TKidePropertyViewState view = PropertyPanelForm()->ViewState();
  EXPECT_EQ(view.SplitPosition, 127); // 200 is more than the panel allows
  EXPECT_EQ(view.DescHeight, 120);
  EXPECT_FALSE(view.ShowPropertyDesc);
  // This one was not written above, so true is its default.
  EXPECT_TRUE(view.ShowChangedProps);
  EXPECT_FALSE(view.ExcludeNSPProps);

  // Gives the state values that differ from the stored ones. Saving has to write the 90 and the
  // new size, not the 200 and 640 that were loaded.
  Panel()->SetSplitPos(90);
  Form()->resize(700, 500);
  Form()->SaveState();
  KivoSettingsReopen(); // what reached the file
  TKivoSettingsLock lock(QStringLiteral("Editor"));
  EXPECT_EQ(KivoSettings->ReadInteger(QStringLiteral("Width"), 0), 700);
  EXPECT_EQ(KivoSettings->ReadInteger(QStringLiteral("Height"), 0), 500);
  // The default of -1 tells a stored 0 from a value that was not saved at all. In the same way the
  // two flags below are read with true as default, so that just a stored false passes.
  EXPECT_EQ(KivoSettings->ReadInteger(QStringLiteral("State"), -1), 0);
  EXPECT_EQ(KivoSettings->ReadInteger(QStringLiteral("PropertyWidth"), 0), 90);
  EXPECT_EQ(KivoSettings->ReadInteger(QStringLiteral("PropertyDescHeight"), 0), 120);
  EXPECT_FALSE(KivoSettings->ReadBool(QStringLiteral("ShowPropertyDesc"), true));
  EXPECT_FALSE(KivoSettings->ReadBool(QStringLiteral("ExcludeNSPProps"), true));
}

TEST_F(MainFormTest, FirstStartFillsMostOfTheScreenWithBothSidePanels) {
  // The fixture's settings folder is empty: this is a first start.
  const QRect available = QApplication::primaryScreen()->availableGeometry();
  // Asks for four fifths of the screen less one pixel for rounding: at a width of 1000 the window
  // must be at least 799 wide.
  EXPECT_GE(Form()->width(), std::min(available.width(), available.width() * 4 / 5 - 1));
  EXPECT_GE(Form()->height(), std::min(available.height(), available.height() * 4 / 5 - 1));
  EXPECT_TRUE(available.contains(Form()->frameGeometry().center()));
  // The panels are measured after the window is shown, since their widths come from the layout.
  ShowWindow();
  EXPECT_GE(Form()->panlLeft->width(), 180) << "room for the property panel's names and values";
  EXPECT_GE(Form()->panlRight->width(), 150);
  EXPECT_GT(Pages()->EditorPC->width(), Form()->width() / 3);
  // The keys go to the page, so that a first Delete does not edit the page's name.
  EXPECT_TRUE(Form()->DesignerFocused());
}

TEST_F(MainFormTest, StoredGeometryIsKeptOnTheScreen) {
  const QRect available = QApplication::primaryScreen()->availableGeometry();
  {
    // The values lie at the ends of the 32-bit range, where a sum such as Top plus Height no
    // longer fits. LoadState has to bring them back to the screen without relying on such a sum.
    TKivoSettingsLock lock(QStringLiteral("Editor"));
    KivoSettings->WriteInteger(QStringLiteral("Left"), -2147483647);
    KivoSettings->WriteInteger(QStringLiteral("Top"), 2147483647);
    KivoSettings->WriteInteger(QStringLiteral("Width"), 2147483647);
    KivoSettings->WriteInteger(QStringLiteral("Height"), 2147483647);
  }
  Form()->LoadState(true);
  EXPECT_LE(Form()->width(), available.width());
  EXPECT_LE(Form()->height(), available.height());
  // Just the top left corner has to lie on the screen; together with the two size limits this
  // keeps the window within reach.
  EXPECT_TRUE(available.contains(Form()->geometry().topLeft()));
}

TEST_F(MainFormTest, ToolWindowWidthsFromTheSettingsAreApplied) {
  {
    TKivoSettingsLock lock(QStringLiteral("ToolWindows"));
    KivoSettings->WriteInteger(QStringLiteral("LeftWidth"), 310);
    KivoSettings->WriteInteger(QStringLiteral("RightWidth"), 170);
  }
  // At 1200 pixels the panels of 310 and 170 leave about 720 for the middle, so neither width has
  // to give way to the layout.
  Form()->resize(1200, 800);
  ShowWindow();
  // The settings were written after the environment had started, so the widths are read again
  // here. The layout applies them when the events are processed.
  KivoProjectToolWindowList->LoadSettings();
  QApplication::processEvents();
  EXPECT_EQ(Form()->panlLeft->width(), 310);
  EXPECT_EQ(Form()->panlRight->width(), 170);
  // Saving takes the width from the panel on the screen, so it must give back the 310 that was
  // loaded.
  Form()->SaveState();
  TKivoSettingsLock lock(QStringLiteral("ToolWindows"));
  EXPECT_EQ(KivoSettings->ReadInteger(QStringLiteral("LeftWidth"), 0), 310);
}

// One key with the focus somewhere and something selected: where did it go and what did
// it do to the selected component?
enum class TEffect { None, Deleted, MovedLeft, MovedDown, Wider, Taller, Cut, Copied, Pasted };

// FocusOn and Selected set the scene, Key and Mods are the input, and the rest is what must come
// of it. ReachesControl tells whether the focused widget still saw the key, apart from what the
// key did: Delete in the designer does both.
struct TRouteCase {
  const char *What;
  const char *FocusOn;  // "designer" or "panel"
  const char *Selected; // "page" or "text"
  int Key;
  Qt::KeyboardModifiers Mods;
  bool ReachesControl;
  TEffect Effect;
  const char *SelectedAfter; // "page", "band", "text" or "none"
};

// GoogleTest finds this function by its argument's type and prints the description of a failing
// case instead of its bytes.
void PrintTo(const TRouteCase &c, std::ostream *os) { *os << c.What; }

class MainFormRouteTest : public MainFormTest, public ::testing::WithParamInterface<TRouteCase> {};

TEST_P(MainFormRouteTest, KeyGoesWhereTheRoutingSays) {
  const TRouteCase &c = GetParam();
  ShowWindow();
  // What lies on the clipboard afterwards must come from this key, not from an earlier case.
  QApplication::clipboard()->clear();
  const bool onPage = qstrcmp(c.Selected, "page") == 0;
  SelectOnly(onPage ? static_cast<TKivoComponent *>(Page()) : Title);
  // Holds the edges and not the size, so the width before the key is Right minus Left.
  const TKivoRect before{Title->Left(), Title->Top(), Title->Left() + Title->Width(), Title->Top() + Title->Height()};
  const int bandChildren = Band->ChildCount();
  QWidget *target = Focus(c.FocusOn);
  // The counter goes in after the focus is set and watches the very widget that gets the key.
  KeyCounter counter(target);
  QTest::keyClick(target, static_cast<Qt::Key>(c.Key), c.Mods);

  EXPECT_EQ(counter.Keys.contains(c.Key), c.ReachesControl);
  // A deleted and a cut text both leave the band with one child fewer. This has to be known first,
  // since Title may be read just while the band still holds it.
  const bool gone = Band->ChildCount() < bandChildren;
  EXPECT_EQ(gone, c.Effect == TEffect::Deleted || c.Effect == TEffect::Cut);
  if (!gone) {
    // The four values are checked whatever the effect. A move to the left must change Left by one
    // TapDist and leave the top, the width and the height as they were.
    EXPECT_NEAR(Title->Left(), before.Left - (c.Effect == TEffect::MovedLeft ? TapDist : 0), 1e-9);
    EXPECT_NEAR(Title->Top(), before.Top + (c.Effect == TEffect::MovedDown ? TapDist : 0), 1e-9);
    EXPECT_NEAR(Title->Width(), before.Right - before.Left + (c.Effect == TEffect::Wider ? TapDist : 0), 1e-9);
    EXPECT_NEAR(Title->Height(), before.Bottom - before.Top + (c.Effect == TEffect::Taller ? TapDist : 0), 1e-9);
  }
  const QMimeData *mime = QApplication::clipboard()->mimeData();
  // Asks for the component format, so plain text that a key copied from the property editor does
  // not count as a copied component.
  const bool onClipboard = mime && mime->hasFormat(KivoComponentClipboardFormat());
  EXPECT_EQ(onClipboard, c.Effect == TEffect::Cut || c.Effect == TEffect::Copied);
  // After the deletion the selection is empty, which reads as "none". An unexpected component is
  // reported under its own name, which makes a failure easier to read.
  TKivoComponent *first = Sel()->Count() > 0 ? Sel()->Items(0) : nullptr;
  const QString after = !first ? QStringLiteral("none") : first == Page() ? QStringLiteral("page")
                        : first == Band                                 ? QStringLiteral("band")
                        : first == Title                                ? QStringLiteral("text")
                                                                        : first->Name();
  EXPECT_EQ(after, QString::fromLatin1(c.SelectedAfter));
  EXPECT_TRUE(Messages.isEmpty()) << Messages.join(QLatin1Char('\n')).toStdString();
}

// Most keys are tried with the focus in the designer and again in the property editor, with the
// same component selected, so the focus alone makes the difference. The clipboard keys in the
// property editor show neither effect nor arrival: the routing consumes them, but they act on the
// text and leave the component alone.
const TRouteCase RouteCases[] = {
    {"Delete in the designer deletes and still reaches it", "designer", "text", Qt::Key_Delete, Qt::NoModifier,
     true, TEffect::Deleted, "none"},
    {"Delete in the property editor is the editor's", "panel", "text", Qt::Key_Delete, Qt::NoModifier, true,
     TEffect::None, "text"},
    {"Escape selects the parent", "designer", "text", Qt::Key_Escape, Qt::NoModifier, false, TEffect::None, "band"},
    {"Escape with a page selected changes nothing but is consumed", "designer", "page", Qt::Key_Escape,
     Qt::NoModifier, false, TEffect::None, "page"},
    {"Escape in the property editor is the editor's", "panel", "text", Qt::Key_Escape, Qt::NoModifier, true,
     TEffect::None, "text"},
    {"Ctrl+Left in the designer moves the selection", "designer", "text", Qt::Key_Left, Qt::ControlModifier, false,
     TEffect::MovedLeft, "text"},
    {"Ctrl+Down in the designer", "designer", "text", Qt::Key_Down, Qt::ControlModifier, false, TEffect::MovedDown,
     "text"},
    {"Ctrl+Left in the property panel moves nothing", "panel", "text", Qt::Key_Left, Qt::ControlModifier, true,
     TEffect::None, "text"},
    {"Shift+Right in the designer widens", "designer", "text", Qt::Key_Right, Qt::ShiftModifier, false,
     TEffect::Wider, "text"},
    {"Shift+Down in the designer makes it taller", "designer", "text", Qt::Key_Down, Qt::ShiftModifier, false,
     TEffect::Taller, "text"},
    {"Shift+Delete cuts", "designer", "text", Qt::Key_Delete, Qt::ShiftModifier, false, TEffect::Cut, "none"},
    {"Ctrl+Insert copies", "designer", "text", Qt::Key_Insert, Qt::ControlModifier, false, TEffect::Copied, "text"},
    {"Ctrl+C runs Copy through its entry", "designer", "text", Qt::Key_C, Qt::ControlModifier, false,
     TEffect::Copied, "text"},
    // The clipboard keys follow the focus: in the property editor they act on its text.
    {"Ctrl+C in the property editor copies its text, not the component", "panel", "text", Qt::Key_C,
     Qt::ControlModifier, false, TEffect::None, "text"},
    {"Ctrl+X in the property editor cuts its text and leaves the component", "panel", "text", Qt::Key_X,
     Qt::ControlModifier, false, TEffect::None, "text"},
    {"Shift+Delete in the property editor cuts its text", "panel", "text", Qt::Key_Delete, Qt::ShiftModifier,
     false, TEffect::None, "text"},
    {"Ctrl+Insert in the property editor copies its text", "panel", "text", Qt::Key_Insert, Qt::ControlModifier,
     false, TEffect::None, "text"},
    {"Ctrl+Z with nothing deleted changes nothing", "designer", "text", Qt::Key_Z, Qt::ControlModifier, false,
     TEffect::None, "text"},
    {"a key without entry reaches the control", "designer", "text", Qt::Key_F7, Qt::NoModifier, true, TEffect::None,
     "text"},
};

INSTANTIATE_TEST_SUITE_P(Table, MainFormRouteTest, ::testing::ValuesIn(RouteCases),
                         [](const ::testing::TestParamInfo<TRouteCase> &info) {
                           // GoogleTest takes no spaces or signs in a test name. Other characters
                           // than letters and digits are dropped and the next one is made a
                           // capital, so "Shift+Delete cuts" becomes "ShiftDeleteCuts".
                           // Descriptions must still differ after that, because the names have to
                           // be unique.
                           QString name = QString::fromLatin1(info.param.What);
                           QString out;
                           bool upper = true;
                           for (QChar ch : name) {
                             if (!ch.isLetterOrNumber()) {
                               upper = true;
                               continue;
                             }
                             out += upper ? ch.toUpper() : ch;
                             upper = false;
                           }
                           return out.toStdString();
                         });

TEST_F(MainFormTest, TwoStrokeShortCutRunsOnSecondStrokeAndAbsorbsItsCharacter) {
  ShowWindow();
  SelectOnly(Title);
  // Comes before the entry is added below, because building empties the list and would remove it
  // again.
  Form()->BuildActionList();
  // The action sits in no menu and has no shortcut of its own, so just the entry in the list can
  // trigger it.
  QAction command(QStringLiteral("Run"));
  QSignalSpy runs(&command, &QAction::triggered);
  {
    TKivoSettingsLock lock(QStringLiteral("ShortCuts"));
    KivoSettings->WriteString(QStringLiteral("Test@Run"), QStringLiteral("16459;66"));
  }
  // Both default keys are 0, so the strokes can come from nowhere but the setting stored under
  // this name.
  KivoCreateShortCut(QStringLiteral("Run"), &command, QStringLiteral("Test@Run"), 0, 0);
  QWidget *editor = Focus("panel");
  // Starts from an empty text, so that whatever a stroke types can be seen exactly.
  PanelEditor()->clear();

  QTest::keyClick(editor, Qt::Key_K, Qt::ControlModifier);
  // The first stroke is kept here until the next key decides, and the command has not run yet.
  EXPECT_EQ(Form()->ShortCut1, 16459);
  EXPECT_EQ(runs.count(), 0);
  // Modifiers pressed on their own keep the first stroke waiting.
  QTest::keyPress(editor, Qt::Key_Shift, Qt::ShiftModifier);
  QTest::keyRelease(editor, Qt::Key_Shift, Qt::NoModifier);
  QTest::keyPress(editor, Qt::Key_Control, Qt::ControlModifier);
  QTest::keyRelease(editor, Qt::Key_Control, Qt::NoModifier);
  EXPECT_EQ(Form()->ShortCut1, 16459);

  QTest::keyClick(editor, Qt::Key_B);
  EXPECT_EQ(runs.count(), 1);
  EXPECT_EQ(Form()->ShortCut1, 0);
  // The flag that holds back the character of the second stroke must be down again, or the next
  // key typed would be lost.
  EXPECT_FALSE(Form()->AbsorbKey);
  EXPECT_TRUE(PanelEditor()->text().isEmpty()); // the "b" was typed nowhere

  // Without the first stroke, B is just a character.
  QTest::keyClick(editor, Qt::Key_B);
  EXPECT_EQ(runs.count(), 1);
  EXPECT_EQ(PanelEditor()->text(), QStringLiteral("b"));

  // A first stroke followed by a key that completes nothing: the pending stroke is
  // dropped and the key does its usual work.
  QTest::keyClick(editor, Qt::Key_K, Qt::ControlModifier);
  QTest::keyClick(editor, Qt::Key_Q);
  EXPECT_EQ(Form()->ShortCut1, 0);
  EXPECT_EQ(runs.count(), 1);
  // Q completes nothing after Ctrl+K, so it is typed behind the "b" that was there.
  EXPECT_EQ(PanelEditor()->text(), QStringLiteral("bq"));
}

TEST_F(MainFormTest, TypingInTheDesignerStartsEditingTheCurrentProperty) {
  ShowWindow();
  SelectOnly(Title);
  GoTo(QStringLiteral("Text"));
  Focus("designer");
  QTest::keyClick(Designer(), Qt::Key_A);
  EXPECT_EQ(QApplication::focusWidget(), PanelEditor());
  // The letter replaces the old value instead of joining it: the editor holds "a" alone, although
  // the text had a value before.
  EXPECT_EQ(PanelEditor()->text(), QStringLiteral("a"));
  QTest::keyClick(PanelEditor(), Qt::Key_B);
  // Return applies the value, and just then does the component get "ab".
  QTest::keyClick(PanelEditor(), Qt::Key_Return);
  EXPECT_EQ(Title->Text(), QStringLiteral("ab"));
}

TEST_F(MainFormTest, F1ShowsTheCurrentPropertysHelpPageInTheHelpWindow) {
  ShowWindow();
  // The window shows a page and goes to the back again, as a user leaves it for the page.
  auto shown = [this] {
    TKideHelpWindow *help = Form()->HelpWindow();
    if (!help || !help->isVisible())
      return QString();
    // An empty result means that no help window was open. Hiding the window after reading its page
    // makes sure that the next call sees a page that was newly shown.
    const QString file = help->Source().toLocalFile();
    help->hide();
    Form()->activateWindow();
    QApplication::processEvents();
    return file;
  };
  // With nothing selected there is no current property to explain, so the introduction appears.
  SelectOnly(nullptr);
  Focus("designer");
  QTest::keyClick(Designer(), Qt::Key_F1);
  EXPECT_EQ(shown(), QStringLiteral(KIVO_BINARY_DIR "/lib/help/introduction.htm"));

  SelectOnly(Title); // with a selection, the current property's topic
  GoTo(QStringLiteral("Width"));
  Focus("designer");
  QTest::keyClick(Designer(), Qt::Key_F1);
  EXPECT_EQ(shown(), QStringLiteral(KIVO_BINARY_DIR "/lib/help/Width.htm"));

  GoTo(QStringLiteral("Locked")); // no page of its own: the introduction
  // Any name other than "designer" gives the focus to the property editor, so F1 is tried from
  // there too.
  Focus("editor");
  QTest::keyClick(PanelEditor(), Qt::Key_F1);
  EXPECT_EQ(QFileInfo(shown()).fileName(), QStringLiteral("introduction.htm"));

  Form()->HelpContentsMI->trigger();
  EXPECT_EQ(QFileInfo(shown()).fileName(), QStringLiteral("index.htm"));
  EXPECT_TRUE(Opened.isEmpty()) << "the help needs no browser";
}

TEST_F(MainFormTest, SelectCommandsStepThroughSiblingsWrappingAround) {
  TKivoComponent *first = Band->Child(0);
  TKivoComponent *last = Band->Child(Band->ChildCount() - 1);
  // The two ends must differ, or stepping from one to the other would prove nothing.
  ASSERT_NE(first, last);
  SelectOnly(last);
  Form()->SelectNextAI->trigger();
  EXPECT_EQ(Sel()->Items(0), first) << "the last wraps to the first";
  Form()->SelectPrevAI->trigger();
  EXPECT_EQ(Sel()->Items(0), last) << "the first wraps to the last";
  Form()->SelectParentAI->trigger();
  EXPECT_EQ(Sel()->Items(0), Band);
  Form()->SelectFirstChildAI->trigger();
  EXPECT_EQ(Sel()->Items(0), first);
  // A text has no children, so the command has to leave the selection where it is and not empty
  // it.
  Form()->SelectFirstChildAI->trigger();
  EXPECT_EQ(Sel()->Items(0), first) << "no children: itself";
  Form()->SelectCurrentPageAI->trigger();
  EXPECT_EQ(Sel()->Items(0), Page());
  Form()->SelectCurrentReportAI->trigger();
  EXPECT_EQ(Sel()->Items(0), ProjectManager->ActiveReport());
  Form()->SelectProjectAI->trigger();
  EXPECT_EQ(Sel()->Items(0), ProjectManager);
  // The project is now selected, and the help topic follows the property that is current in the
  // panel.
  EXPECT_EQ(Form()->ContextHelpTopic(), QStringLiteral("Name.htm"));
  EXPECT_EQ(Panel()->PropertyTypeStr(), QStringLiteral("KivoProject: ProjectManager component"));
}

TEST_F(MainFormTest, TabCommandsMoveBetweenPagesAndAskFirst) {
  ShowWindow();
  const int tabs = Pages()->EditorPC->count();
  // With a single tab a step would end on the page it started from.
  ASSERT_GE(tabs, 2);
  const int start = Pages()->EditorPC->currentIndex();
  Form()->SelectNextLoadedPageAI->trigger();
  // The step wraps around: with 2 tabs and the second one current, (1 + 1) % 2 gives 0, the first.
  EXPECT_EQ(Pages()->EditorPC->currentIndex(), (start + 1) % tabs);
  Form()->SelectPrevLoadedPageAI->trigger();
  EXPECT_EQ(Pages()->EditorPC->currentIndex(), start);
}

TEST_F(MainFormTest, AlignCommandsApplyATypedValueFirst) {
  ShowWindow();
  TKivoComponent *other = Band->FindComponent(QStringLiteral("ListCode"));
  ASSERT_NE(other, nullptr);
  {
    // Collects the changes to the selection into one update, which ends with the block. The panel
    // is then used with both components selected.
    TKideSelectionUpdate bracket(Context());
    Sel()->ClearSelection();
    Sel()->SelectControl(Title);
    Sel()->SelectControl(other);
  }
  GoTo(QStringLiteral("Top"));
  Focus("panel");
  PanelEditor()->selectAll();
  // The value is typed without Return, so it is still pending when the command starts. Aligning
  // has to apply it first; otherwise the tops would be lined up on the old value.
  QTest::keyClicks(PanelEditor(), QStringLiteral("0.3"));
  Form()->AlignAction(TKideAlign::Tops)->trigger();
  EXPECT_NEAR(Title->Top(), 0.3, 1e-9);
  EXPECT_NEAR(static_cast<TKivoControl *>(other)->Top(), 0.3, 1e-9);
}

TEST_F(MainFormTest, AboutAsksTheProjectEditorsAndShowsTheDialog) {
  Form()->HelpAboutMI->trigger();
  // The dialog is recorded by its name, and the whole list is compared, so it must have been
  // opened once and nothing else with it.
  EXPECT_EQ(Dialogs, QStringList{QStringLiteral("AboutDialog")});
}

TEST_F(MainFormTest, DataLinkErrorsAreReported) {
  // LogDataLinkError is a pointer that other code calls through. This shows that the environment
  // has put its own function there before the call is made.
  ASSERT_EQ(LogDataLinkError, &KideLogDataLinkError);
  LogDataLinkError(QStringLiteral("Customers"), QStringLiteral("no such table"));
  EXPECT_EQ(Messages, QStringList{QStringLiteral("DataLink Error: Customers: no such table")});
}

TEST_F(MainFormTest, TimeoutDialogCountsDownAndAnswersAbortAndPause) {
  ASSERT_TRUE(DataConTimeoutHandler);
  std::uint8_t result = 0;
  // The bar shows what is left: 105 less 5 is 100, which is also its maximum as this is the first
  // call. The label rounds up to whole seconds, (100 + 9) div 10 = 10.
  DataConTimeoutHandler(5, 105, 9, QStringLiteral("Orders"), true, result);
  TDataConErrorForm *dialog = Form()->DataConErrorForm();
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(dialog->MainLabel->text(),
            QStringLiteral("Timeout error while attempting to perform Open operation on data connection \"Orders\"."));
  EXPECT_EQ(dialog->TimePB->maximum(), 100);
  EXPECT_EQ(dialog->TimePB->value(), 100);
  EXPECT_EQ(dialog->TimeLabel->text(), QStringLiteral("10 seconds"));
  EXPECT_EQ(result, 0);

  DataConTimeoutHandler(34, 105, 9, QStringLiteral("Orders"), false, result);
  // 105 less 34 leaves 71.
  EXPECT_EQ(dialog->TimePB->value(), 71);
  EXPECT_EQ(dialog->TimeLabel->text(), QStringLiteral("8 seconds")); // (71 + 9) div 10
  // A click changes the dialog at once, but the caller learns of it through result at the next
  // call: 2 for a pause, 1 for an abort. Until a button is pressed it stays 0.
  dialog->PauseButton->click();
  EXPECT_EQ(dialog->PauseButton->text(), QStringLiteral("&Resume"));
  DataConTimeoutHandler(40, 105, 9, QStringLiteral("Orders"), false, result);
  EXPECT_EQ(result, 2);
  // Pressed while the pause is still on, so the abort must win over it.
  dialog->AbortButton->click();
  DataConTimeoutHandler(41, 105, 9, QStringLiteral("Orders"), false, result);
  EXPECT_EQ(result, 1);

  // The pointer turns null when the dialog is deleted. A call with 0 as its first number ends the
  // wait and has to delete it at once, since no events are processed before the check.
  QPointer<TDataConErrorForm> gone = dialog;
  DataConTimeoutHandler(0, 105, 9, QStringLiteral("Orders"), false, result);
  EXPECT_TRUE(gone.isNull());
  EXPECT_EQ(TDataConErrorForm::OperationName(4), QStringLiteral("Get Columns"));
  // A number without an operation gives an empty name and no error.
  EXPECT_TRUE(TDataConErrorForm::OperationName(12).isEmpty());
}

TEST_F(MainFormTest, CloseSavesStateAndEndsShowModal) {
  // The timer fires once the event loop inside ShowModal runs. Without it the call would wait for
  // a user and not return.
  QTimer::singleShot(0, Form(), [] { Form()->close(); });
  EXPECT_EQ(Form()->ShowModal(), 0);
  EXPECT_FALSE(Form()->isVisible());
  // The handler belongs to the window, so closing has to take it away before anyone calls it
  // again.
  EXPECT_FALSE(DataConTimeoutHandler);
  TKivoSettingsLock lock(QStringLiteral("Editor"));
  // The settings folder was empty at the start, so the value can be there just because closing
  // saved it.
  EXPECT_TRUE(KivoSettings->ValueExists(QStringLiteral("Width")));
}

class ToolsMenuTest : public MainFormTest {
protected:
  // The editor is registered before the designer exists, because the Tools menu is filled while
  // that is set up. Two items name 10 as their parent and go below "&Reports"; "Orphan" names 99,
  // which no item has, and ends up at the top level.
  void BeforeDesigner() override {
    TestToolEditor::Items = {{"&Reports", 10, 0}, {"&Run", 11, 10}, {"Check", 12, 10}, {"Orphan", 13, 99}};
    TestToolEditor::Ran.clear();
    RegisterProc(QStringLiteral("IDE"), &Register);
  }
  // Takes the registration back first, so that the environments of later tests start without these
  // items. It has to pass the same function that was registered.
  void TearDown() override {
    UnregisterProc(QStringLiteral("IDE"), &Register);
    MainFormTest::TearDown();
  }
  static void Register() { RegisterKivoProjectEditor(TestToolEditor::StaticClass()); }
};

TEST_F(ToolsMenuTest, ToolsMenuIsBuiltFromProjectEditorsAndGetsShortCutEntries) {
  EXPECT_TRUE(Form()->ToolsMenu->menuAction()->isVisible());
  EXPECT_EQ(Captions(Form()->ToolsMenu->actions()), (QStringList{"&Reports", "Orphan"}));
  QAction *reports = Form()->ToolsMenu->actions().at(0);
  ASSERT_NE(reports->menu(), nullptr);
  EXPECT_EQ(Captions(reports->menu()->actions()), (QStringList{"&Run", "Check"}));

  reports->menu()->actions().at(0)->trigger();
  EXPECT_EQ(TestToolEditor::Ran, QList<int>{11});
  // An item with a submenu just opens it, so the list must still hold the single 11.
  reports->trigger(); // a parent item lost its command
  EXPECT_EQ(TestToolEditor::Ran, QList<int>{11});

  // The entry's name is the editor's class, an "@" and the path of captions without their
  // ampersands. "Reports" itself runs nothing and gets no entry.
  const TKivoShortCut *run = Form()->ActionList().FindName(QStringLiteral("TestToolEditor@Reports | Run"));
  ASSERT_NE(run, nullptr);
  EXPECT_EQ(run->Desc(), QStringLiteral("Reports | Run"));
  EXPECT_NE(Form()->ActionList().FindName(QStringLiteral("TestToolEditor@Orphan")), nullptr);
  EXPECT_EQ(Form()->ActionList().FindName(QStringLiteral("TestToolEditor@Reports")), nullptr);
  // The handler takes its commands from the menu items; a direct call with an Id is refused.
  EXPECT_THROW(ToolMenuEventHandler->RunFromMenu(11), EKivoError);
}

TEST_F(MainFormTest, ContextMenuOpensOnARightClickWithTheComponentEditorsItems) {
  ShowWindow();
  RegisterKivoComponentEditor(TKivoText::StaticClass(), TestComponentEditor::StaticClass());
  RegisterKivoComponentEditor(TKivoBand::StaticClass(), OtherComponentEditor::StaticClass());
  // Counted before an editor has added anything, for the comparison with the second menu below.
  const int fixedItems = Form()->ControlPopup->actions().size();
  TestComponentEditor::ParentOfSecond = 1;
  TestComponentEditor::Ran.clear();

  // A right click on the text selects it and opens the menu there.
  QTest::mouseClick(Designer(), Qt::RightButton, {}, Centre(Title));
  ASSERT_TRUE(Form()->ControlPopup->isVisible());
  Form()->ControlPopup->hide();
  EXPECT_EQ(Sel()->Count(), 1);
  EXPECT_EQ(Sel()->Items(0), Title);
  EXPECT_EQ(MenuManager->ParentItems(), 2);
  // The editor's items come before the fixed ones, parted by a separator. "Sub" is not among them
  // because it hangs below the first item.
  EXPECT_EQ(Captions(Form()->ControlPopup->actions()).mid(0, 3), (QStringList{"Edit &Text...", "-", "&Align"}));
  QAction *firstItem = Form()->ControlPopup->actions().at(0);
  ASSERT_NE(firstItem->menu(), nullptr);
  // Runs "Sub", so the editor must get its Id, 2, and not that of the item above it.
  firstItem->menu()->actions().at(0)->trigger();
  EXPECT_EQ(TestComponentEditor::Ran, QList<int>{2});
  EXPECT_EQ(MenuManager->ActiveCE(), nullptr); // freed once its command ran

  // Another class's editor replaces the items.
  SelectOnly(Band);
  MenuManager->ShowControlPopup(QPoint(10, 10));
  Form()->ControlPopup->hide();
  EXPECT_EQ(Captions(Form()->ControlPopup->actions()).mid(0, 3), (QStringList{"Other", "-", "&Align"}));
  // "Other" and its separator make two more than the fixed items. A higher number would mean that
  // the text editor's items had stayed in the menu.
  EXPECT_EQ(Form()->ControlPopup->actions().size(), fixedItems + 2);

  // The menu's Order command reaches the selection.
  SelectOnly(Title);
  Form()->AlignAction(TKideAlign::Front)->trigger();
  // The front is the last place among the band's children, so the index is one less than their
  // count.
  EXPECT_EQ(Title->Index(), Band->ChildCount() - 1);
}

TEST_F(MainFormTest, FailingCommandShowsItsMessageInsteadOfLeavingTheSlot) {
  auto *mime = new QMimeData;
  // The data carries the component format but no component: a byte of value 5 and seven letters, 8
  // bytes in all. Paste is therefore tried and fails while reading.
  mime->setData(KivoComponentClipboardFormat(), QByteArray("\x05garbage", 8));
  // The clipboard takes over the object, so the test must not delete it.
  QApplication::clipboard()->setMimeData(mime);
  ShowWindow();
  SelectOnly(Band);
  Focus("designer");
  const int before = Band->ChildCount();
  Form()->PasteMI->trigger();
  // The error has to end as one message, because an exception must not travel out of a slot
  // through Qt's event handling.
  ASSERT_EQ(Messages.size(), 1);
  EXPECT_EQ(Band->ChildCount(), before) << "damaged data pastes nothing";
}

TEST_F(MainFormTest, Screenshot) {
  Form()->resize(900, 600);
  Form()->MouseChange(QStringLiteral("Left 1.250  Top 0.500"));
  ShowWindow();
  const QImage image = Form()->grab().toImage();
  EXPECT_EQ(image.width(), 900);
  // The picture is saved just when this variable names a file; otherwise the test checks its width
  // and leaves nothing behind.
  const QString out = qEnvironmentVariable("KIVO_SCREENSHOT");
  if (!out.isEmpty())
    image.save(out);
}
