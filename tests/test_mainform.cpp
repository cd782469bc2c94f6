// The main window: menus, shortcut entries, window state, keyboard routing with real key
// events, the menu manager's Tools and context menus, help, the timeout dialog.
#include "kivo_test.h"
#include "kvcore/kvclass.h"
#include "kvcore/kvdesigner.h"
#include "kvcore/kvprocs.h"
#include "kvcore/kvtoolevents.h"
#include "shell/dataconerrorform.h"
#include "shell/datalinkerrors.h"
#include "shell/helpviewer.h"
#include "shell/mainform.h"
#include "shell/menumanager.h"
#include "shell/shellguard.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QStandardItemModel>
#include <QStatusBar>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QTreeView>
#include <QVBoxLayout>

namespace {

// Counts the key presses that reach a widget, i.e. that the routing let through.
class KeyCounter : public QObject {
public:
  explicit KeyCounter(QWidget *w) { w->installEventFilter(this); }
  int Presses = 0;
  QList<int> Keys;

protected:
  bool eventFilter(QObject *, QEvent *e) override {
    if (e->type() == QEvent::KeyPress) {
      ++Presses;
      Keys << static_cast<QKeyEvent *>(e)->key();
    }
    return false;
  }
};

class TestSelection : public TKivoDesignerSelection {
public:
  using TKivoDesignerSelection::TKivoDesignerSelection;
  int Deleted = 0;
  int Posted = 0;
  void DeleteSelection() override { ++Deleted; }
  void CopySelection() override {}
  void PasteSelection() override {}
  void MoveSelection(double, double) override {}
  void AlignSelection(int) override {}
  void PostChanges() override { ++Posted; }
};

class TestPropertyPanel : public QWidget, public IKivoPropertyPanel {
public:
  explicit TestPropertyPanel(QWidget *parent) : QWidget(parent) {
    auto *l = new QVBoxLayout(this);
    Editor = new QLineEdit(this);
    l->addWidget(Editor);
  }
  QLineEdit *Editor;
  QList<int> Aligns;
  QString Pasted;
  int Exits = 0;
  QString EditorName = QStringLiteral("Text");
  TKivoPropertyViewState State;
  bool EditorFocused() const override { return Editor->hasFocus(); }
  void FocusEditor() override { Editor->setFocus(); }
  void PasteText(const QString &text) override { Pasted += text; }
  void KivoAlign(int code) override { Aligns << code; }
  void ListEditorExit() override { ++Exits; }
  QString CurrentEditorName() const override { return EditorName; }
  void BeginUpdate() override {}
  void EndUpdate() override {}
  void ApplyViewState(const TKivoPropertyViewState &s) override { State = s; }
  TKivoPropertyViewState ViewState() const override { return State; }
};

class TestTree : public QTreeView, public IKivoProjectTree {
public:
  explicit TestTree(QWidget *parent) : QTreeView(parent) {}
  QWidget *TreeControl() const override { return const_cast<TestTree *>(this); }
  QModelIndex FindNode(TKivoComponent *) const override { return {}; }
  void FullyVisible(const QModelIndex &) override {}
};

class TestPageDesigner : public QWidget, public IKivoPageDesignerWindow {
public:
  explicit TestPageDesigner(QWidget *parent) : QWidget(parent) {
    auto *l = new QVBoxLayout(this);
    Tabs = new QTabWidget(this);
    l->addWidget(Tabs);
    Designer = new TKivoDesigner;
    Designer->setFocusPolicy(Qt::StrongFocus);
    auto selection = std::make_unique<TestSelection>(Designer);
    Selection = selection.get();
    Designer->SetSelection(std::move(selection));
    Tabs->addTab(Designer, QStringLiteral("Page1"));
  }
  QTabWidget *Tabs;
  TKivoDesigner *Designer;
  TestSelection *Selection;
  QList<int> TabMoves;
  QWidget *TabControl() const override { return Tabs; }
  void SelectNextTab(int delta) override { TabMoves << delta; }
};

class TestEdit : public IKivoEditCommands {
public:
  QStringList Calls;
  void UpdateEnabledStates() override { Calls << QStringLiteral("Update"); }
  void UndoDelete() override { Calls << QStringLiteral("Undo"); }
  void Cut() override { Calls << QStringLiteral("Cut"); }
  void Copy() override { Calls << QStringLiteral("Copy"); }
  void Paste() override { Calls << QStringLiteral("Paste"); }
  void Delete() override { Calls << QStringLiteral("Delete"); }
};

// A project editor that contributes Tools menu items.
class TestToolEditor : public TKivoMasterProjectEditor {
  KIVO_TOOL_CLASS(TestToolEditor, TKivoMasterProjectEditor)
public:
  struct TItem {
    QString Caption;
    int Id, Parent;
  };
  std::vector<TItem> Items;
  QList<int> Ran;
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
  void AddToMenu(const TAddMenuItemProc &add) override { add(nullptr, QStringLiteral("Other"), 7, 0); }
};

class MainFormTest : public KivoTest {
protected:
  void SetUp() override {
    KivoTest::SetUp();
    qputenv("KIVO_PATH", QByteArray(KIVO_SOURCE_DIR "/resources"));
    MenuManagerStart();
    CreateShortCutProc = &KideCreateShortCut;
    KivoShowMessageHook = [this](QWidget *, const QString &m) { Messages << m; };
    KivoOpenUrlHook = [this](const QUrl &u) {
      Opened << u;
      return true;
    };
    KivoExecDialogHook = [this](QDialog *d) {
      Dialogs << d->objectName();
      return 0;
    };
    Form = std::make_unique<TMainForm>();
    Panel = new TestPropertyPanel(Form->panlRight);
    Form->panlRight->layout()->addWidget(Panel);
    Tree = new TestTree(Form->panlLeft);
    Form->panlLeft->layout()->addWidget(Tree);
    Pages = new TestPageDesigner(Form->DesignerControl);
    Form->DesignerControl->addTab(Pages, QStringLiteral("Page Designer"));
    KivoShellHooks.PropertyPanel = Panel;
    KivoShellHooks.ProjectTree = Tree;
    KivoShellHooks.PageDesigner = Pages;
    KivoShellHooks.EditCommands = &Edit;
    CurrentDesigner = Pages->Designer;

    Page = std::make_unique<TKivoPage>();
    Page->SetNameQuiet(QStringLiteral("Page1"));
    Child = Page->InsertChild(std::make_unique<TKivoControl>());
    Child->SetNameQuiet(QStringLiteral("Text1"));
  }
  void TearDown() override {
    CurrentDesigner = nullptr;
    Form.reset();
    KivoShellHooks = TKivoShellHooks();
    KivoShowMessageHook = nullptr;
    KivoOpenUrlHook = nullptr;
    KivoExecDialogHook = nullptr;
    CreateShortCutProc = nullptr;
    MenuManagerStop();
    qunsetenv("KIVO_PATH");
    KivoTest::TearDown();
  }
  void ShowForm() {
    Form->show();
    Form->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(Form.get()));
  }
  QWidget *Focus(const char *where) {
    QWidget *w = nullptr;
    if (qstrcmp(where, "designer") == 0)
      w = Pages->Designer;
    else if (qstrcmp(where, "tree") == 0)
      w = Tree;
    else
      w = Panel->Editor;
    w->setFocus();
    QApplication::processEvents();
    EXPECT_EQ(QApplication::focusWidget(), w) << where;
    return w;
  }
  void Select(TKivoComponent *c) {
    Pages->Selection->ClearSelection();
    if (c)
      Pages->Selection->SelectControl(c);
  }

  std::unique_ptr<TMainForm> Form;
  TestPropertyPanel *Panel = nullptr;
  TestTree *Tree = nullptr;
  TestPageDesigner *Pages = nullptr;
  TestEdit Edit;
  std::unique_ptr<TKivoPage> Page;
  TKivoComponent *Child = nullptr;
  QStringList Messages;
  QList<QUrl> Opened;
  QStringList Dialogs;
};

QStringList Captions(const QList<QAction *> &actions) {
  QStringList out;
  for (QAction *a : actions)
    out << (a->isSeparator() ? QStringLiteral("-") : a->text());
  return out;
}

} // namespace

TEST_F(MainFormTest, MenusAndCaptionsAreTheEnvironmentsOwn) {
  EXPECT_EQ(MainForm, Form.get());
  EXPECT_EQ(Captions(Form->menuMainForm->actions()),
            (QStringList{QStringLiteral("&Edit"), QStringLiteral("&Tools"), QStringLiteral("&Help")}));
  EXPECT_EQ(Captions(Form->Edit1->actions()),
            (QStringList{"&Undo Delete", "Cu&t", "&Copy", "&Paste", "&Delete", "-", "Pr&eferences..."}));
  EXPECT_EQ(Captions(Form->Help1->actions()).mid(0, 2), (QStringList{"&Contents", "&Designer"}));
  EXPECT_EQ(Captions(Form->Help1->actions()).mid(4), (QStringList{"Ti&ps and Tricks", "-", "&About"}));
  EXPECT_EQ(Captions(Form->ControlPopup->actions()),
            (QStringList{"&Align", "Ce&nter", "&Space", "Si&ze", "&Order", "Open Tree", "-", "Cu&t", "&Copy", "&Paste",
                         "&Delete"}));
  EXPECT_EQ(Captions(Form->ControlMenu1->menu()->actions()),
            (QStringList{"&Left Edges", "&Horizontal Centers", "&Right Edges", "&Top Edges", "&Vertical Centers",
                         "&Bottom Edges"}));
  QList<int> tags;
  for (QAction *a : Form->Move1->menu()->actions())
    tags << KivoMenuTag(a);
  EXPECT_EQ(tags, (QList<int>{13, 14, 15, 16}));
  EXPECT_EQ(Form->StatusPanels[0]->text(), QStringLiteral("Data Connection:"));
  EXPECT_EQ(Form->StatusPanels[2]->width(), 330);
  EXPECT_EQ(MenuManager->ToolsMenu(), Form->ToolsMenu);
  EXPECT_EQ(MenuManager->ControlPopup(), Form->ControlPopup);
  Form->MouseChange(QStringLiteral("1.00 : 2.00"));
  EXPECT_EQ(Form->StatusPanels[2]->text(), QStringLiteral("1.00 : 2.00"));
}

TEST_F(MainFormTest, BuildActionListCreatesEveryEntryInOrderWithDefaults) {
  Form->BuildActionList();
  const TKivoShortCutList &list = Form->ActionList();
  ASSERT_EQ(list.Count(), 46);
  EXPECT_EQ(list.Items(0)->Name(), QStringLiteral("Kivo@Edit Menu Actions"));
  EXPECT_TRUE(list.Items(0)->IsHeader());
  EXPECT_EQ(list.Items(1)->ActionItem(), Form->UndoDeleteMI);
  EXPECT_EQ(list.Items(1)->Key1(), 0x4000 | 'Z');
  EXPECT_EQ(Form->UndoDeleteMI->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_Z));
  EXPECT_EQ(list.FindCommand(Form->UnloadPageMI)->Key1(), 16499);
  EXPECT_EQ(list.FindCommand(Form->ToggleDesignerMI)->Key1(), 122);
  EXPECT_EQ(list.FindCommand(Form->SelectPrevAI)->Name(), QStringLiteral("Kivo@Select Previous"));
  EXPECT_EQ(list.Items(list.Count() - 1)->Name(), QStringLiteral("Kivo@Tools Menu Actions"));
  // Rebuilding empties the list first.
  const int count = list.Count();
  Form->BuildActionList();
  EXPECT_EQ(Form->ActionList().Count(), count);
}

TEST_F(MainFormTest, StoredTwoStrokeShortCutIsShownNowhereOnTheMenu) {
  {
    TKivoSettingsLock lock(QStringLiteral("ShortCuts"));
    KivoSettings->WriteString(QStringLiteral("Kivo@Copy Selection"), QStringLiteral("16459;66"));
    KivoSettings->WriteString(QStringLiteral("Kivo@Paste Selection"), QStringLiteral("0;66"));
  }
  Form->BuildActionList();
  TKivoShortCut *copy = Form->ActionList().FindCommand(Form->CopyMI);
  EXPECT_EQ(copy->KeyText(), QStringLiteral("Ctrl+K+B"));
  EXPECT_TRUE(Form->CopyMI->shortcut().isEmpty());
  EXPECT_EQ(Form->ActionList().FindCommand(Form->PasteMI)->Key1(), 0);
  EXPECT_TRUE(Form->PasteMI->shortcut().isEmpty());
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
  Form->LoadState(true);
  EXPECT_EQ(Form->size(), QSize(640, 480));
  EXPECT_EQ(Panel->State.SplitPosition, 127); // 200 is more than the panel allows
  EXPECT_EQ(Panel->State.DescHeight, 120);
  EXPECT_FALSE(Panel->State.ShowPropertyDesc);
  EXPECT_TRUE(Panel->State.ShowChangedProps);
  EXPECT_FALSE(Panel->State.ExcludeNSPProps);

  Panel->State.SplitPosition = 90;
  Form->resize(700, 500);
  Form->SaveState();
  KivoSettingsReopen(); // what reached the file
  TKivoSettingsLock lock(QStringLiteral("Editor"));
  EXPECT_EQ(KivoSettings->ReadInteger(QStringLiteral("Width"), 0), 700);
  EXPECT_EQ(KivoSettings->ReadInteger(QStringLiteral("Height"), 0), 500);
  EXPECT_EQ(KivoSettings->ReadInteger(QStringLiteral("State"), -1), 0);
  EXPECT_EQ(KivoSettings->ReadInteger(QStringLiteral("PropertyWidth"), 0), 90);
  EXPECT_EQ(KivoSettings->ReadInteger(QStringLiteral("PropertyDescHeight"), 0), 120);
  EXPECT_FALSE(KivoSettings->ReadBool(QStringLiteral("ShowPropertyDesc"), true));
  EXPECT_FALSE(KivoSettings->ReadBool(QStringLiteral("ExcludeNSPProps"), true));
}

TEST_F(MainFormTest, LoadStateWithoutSettingsUsesTheDefaults) {
  KivoShellHooks.PropertyPanel = nullptr;
  Form->LoadState(true);
  EXPECT_EQ(Form->size(), QSize(600, 440));
  EXPECT_FALSE(Form->isMaximized());
  Form->SaveState();
  TKivoSettingsLock lock(QStringLiteral("Editor"));
  EXPECT_EQ(KivoSettings->ReadInteger(QStringLiteral("PropertyWidth"), 0), 75);
  EXPECT_EQ(KivoSettings->ReadInteger(QStringLiteral("PropertyDescHeight"), 0), 89);
  EXPECT_TRUE(KivoSettings->ReadBool(QStringLiteral("ShowChangedProps"), false));
}

// One key with the focus somewhere and something selected: where did it go?
struct TRouteCase {
  const char *What;
  const char *FocusOn; // "designer", "tree" or "panel"
  const char *Selected; // "none", "page", "child"
  int Key;
  Qt::KeyboardModifiers Mods;
  bool ReachesControl;
  QList<int> Aligns;
  int Deleted;
  const char *SelectedAfter;
  QStringList EditCalls;
};

class MainFormRouteTest : public MainFormTest, public ::testing::WithParamInterface<TRouteCase> {};

TEST_P(MainFormRouteTest, KeyGoesWhereTheRoutingSays) {
  const TRouteCase &c = GetParam();
  ShowForm();
  Form->BuildActionList();
  const QString sel = QString::fromLatin1(c.Selected);
  Select(sel == QLatin1String("page") ? static_cast<TKivoComponent *>(Page.get())
                                      : sel == QLatin1String("child") ? Child : nullptr);
  QWidget *target = Focus(c.FocusOn);
  KeyCounter counter(target);
  Edit.Calls.clear();
  QTest::keyClick(target, static_cast<Qt::Key>(c.Key), c.Mods);
  EXPECT_EQ(counter.Keys.contains(c.Key), c.ReachesControl) << c.What;
  EXPECT_EQ(Panel->Aligns, c.Aligns) << c.What;
  EXPECT_EQ(Pages->Selection->Deleted, c.Deleted) << c.What;
  const QString after = Pages->Selection->Count() == 0 ? QStringLiteral("none")
                        : Pages->Selection->Items(0) == Page.get() ? QStringLiteral("page")
                                                                   : QStringLiteral("child");
  EXPECT_EQ(after, QString::fromLatin1(c.SelectedAfter)) << c.What;
  // Pressing the modifier itself is a key with exactly that modifier: it updates the Edit
  // commands' states as well.
  QStringList expected = c.EditCalls;
  if (c.Mods != Qt::NoModifier)
    expected.prepend(QStringLiteral("Update"));
  EXPECT_EQ(Edit.Calls, expected) << c.What;
  EXPECT_TRUE(Messages.isEmpty()) << c.What;
}

const TRouteCase RouteCases[] = {
    {"Delete in the designer deletes and still reaches it", "designer", "child", Qt::Key_Delete, Qt::NoModifier,
     true, {}, 1, "child", {}},
    {"Delete in the tree deletes too", "tree", "child", Qt::Key_Delete, Qt::NoModifier, true, {}, 1, "child", {}},
    {"Delete in the property editor is the editor's", "panel", "child", Qt::Key_Delete, Qt::NoModifier, true, {}, 0,
     "child", {}},
    {"Escape selects the parent", "designer", "child", Qt::Key_Escape, Qt::NoModifier, false, {}, 0, "page", {}},
    {"Escape with a page selected changes nothing but is consumed", "designer", "page", Qt::Key_Escape,
     Qt::NoModifier, false, {}, 0, "page", {}},
    {"Escape with nothing selected is consumed", "tree", "none", Qt::Key_Escape, Qt::NoModifier, false, {}, 0,
     "none", {}},
    {"Escape in the property editor is the editor's", "panel", "child", Qt::Key_Escape, Qt::NoModifier, true, {}, 0,
     "child", {}},
    {"Ctrl+Left in the designer moves the selection", "designer", "child", Qt::Key_Left, Qt::ControlModifier, false,
     {17}, 0, "child", {"Update"}},
    {"Ctrl+Down in the designer", "designer", "child", Qt::Key_Down, Qt::ControlModifier, false, {20}, 0, "child",
     {"Update"}},
    {"Ctrl+Left in the property panel moves nothing", "panel", "child", Qt::Key_Left, Qt::ControlModifier, true, {},
     0, "child", {"Update"}},
    {"Shift+Right in the designer widens", "designer", "child", Qt::Key_Right, Qt::ShiftModifier, false, {22}, 0,
     "child", {"Update"}},
    {"Shift+Up in the designer", "designer", "child", Qt::Key_Up, Qt::ShiftModifier, false, {23}, 0, "child",
     {"Update"}},
    {"Shift+Insert pastes", "panel", "none", Qt::Key_Insert, Qt::ShiftModifier, false, {}, 0, "none",
     {"Update", "Paste"}},
    {"Shift+Delete cuts", "designer", "child", Qt::Key_Delete, Qt::ShiftModifier, false, {}, 0, "child",
     {"Update", "Cut"}},
    {"Ctrl+Insert copies", "tree", "child", Qt::Key_Insert, Qt::ControlModifier, false, {}, 0, "child",
     {"Update", "Copy"}},
    {"Ctrl+C runs Copy through its entry", "designer", "child", Qt::Key_C, Qt::ControlModifier, false, {}, 0,
     "child", {"Update", "Copy"}},
    {"Ctrl+Z runs Undo Delete", "panel", "none", Qt::Key_Z, Qt::ControlModifier, false, {}, 0, "none",
     {"Update", "Undo"}},
    {"a key without entry reaches the control", "tree", "none", Qt::Key_Down, Qt::NoModifier, true, {}, 0, "none",
     {}},
};

INSTANTIATE_TEST_SUITE_P(Table, MainFormRouteTest, ::testing::ValuesIn(RouteCases));

TEST_F(MainFormTest, TwoStrokeShortCutRunsOnSecondStrokeAndAbsorbsItsCharacter) {
  ShowForm();
  Form->BuildActionList();
  QAction command(QStringLiteral("Run"));
  QSignalSpy runs(&command, &QAction::triggered);
  {
    TKivoSettingsLock lock(QStringLiteral("ShortCuts"));
    KivoSettings->WriteString(QStringLiteral("Test@Run"), QStringLiteral("16459;66"));
  }
  KivoCreateShortCut(QStringLiteral("Run"), &command, QStringLiteral("Test@Run"), 0, 0);
  QWidget *editor = Focus("panel");

  QTest::keyClick(editor, Qt::Key_K, Qt::ControlModifier);
  EXPECT_EQ(Form->ShortCut1, 16459);
  EXPECT_EQ(runs.count(), 0);
  // Modifiers pressed on their own keep the first stroke waiting.
  QTest::keyPress(editor, Qt::Key_Shift, Qt::ShiftModifier);
  QTest::keyRelease(editor, Qt::Key_Shift, Qt::NoModifier);
  QTest::keyPress(editor, Qt::Key_Control, Qt::ControlModifier);
  QTest::keyRelease(editor, Qt::Key_Control, Qt::NoModifier);
  EXPECT_EQ(Form->ShortCut1, 16459);

  QTest::keyClick(editor, Qt::Key_B);
  EXPECT_EQ(runs.count(), 1);
  EXPECT_EQ(Form->ShortCut1, 0);
  EXPECT_FALSE(Form->AbsorbKey);
  EXPECT_TRUE(Panel->Editor->text().isEmpty()); // the "b" was typed nowhere

  // Without the first stroke, B is just a character.
  QTest::keyClick(editor, Qt::Key_B);
  EXPECT_EQ(runs.count(), 1);
  EXPECT_EQ(Panel->Editor->text(), QStringLiteral("b"));

  // A first stroke followed by a key that completes nothing: the pending stroke is
  // dropped and the key does its usual work.
  QTest::keyClick(editor, Qt::Key_K, Qt::ControlModifier);
  QTest::keyClick(editor, Qt::Key_Q);
  EXPECT_EQ(Form->ShortCut1, 0);
  EXPECT_EQ(runs.count(), 1);
  EXPECT_EQ(Panel->Editor->text(), QStringLiteral("bq"));
}

TEST_F(MainFormTest, TypingInTheDesignerStartsEditingTheCurrentProperty) {
  ShowForm();
  Focus("designer");
  QTest::keyClick(Pages->Designer, Qt::Key_A);
  EXPECT_EQ(Panel->Pasted, QStringLiteral("a"));
  EXPECT_EQ(QApplication::focusWidget(), Panel->Editor);
  // In the editor itself characters are the editor's.
  QTest::keyClick(Panel->Editor, Qt::Key_C);
  EXPECT_EQ(Panel->Pasted, QStringLiteral("a"));
  EXPECT_EQ(Panel->Editor->text(), QStringLiteral("c"));
}

TEST_F(MainFormTest, F1OpensContextHelp) {
  ShowForm();
  Focus("designer");
  QTest::keyClick(Pages->Designer, Qt::Key_F1);
  ASSERT_EQ(Opened.size(), 1);
  EXPECT_EQ(Opened[0].toLocalFile(), QStringLiteral(KIVO_SOURCE_DIR "/resources/help/introduction.htm"));

  Select(Child); // with a selection, the current property's topic
  QTest::keyClick(Pages->Designer, Qt::Key_F1);
  ASSERT_EQ(Opened.size(), 2);
  EXPECT_EQ(Opened[1].toLocalFile(), QStringLiteral(KIVO_SOURCE_DIR "/resources/help/Text.htm"));

  Panel->EditorName = QStringLiteral("NoSuchProperty"); // no page of its own: the introduction
  QTest::keyClick(Pages->Designer, Qt::Key_F1);
  EXPECT_EQ(Opened.value(2).fileName(), QStringLiteral("introduction.htm"));

  Form->HelpContentsMI->trigger();
  EXPECT_EQ(Opened.value(3).fileName(), QStringLiteral("index.htm"));
  EXPECT_TRUE(QFileInfo::exists(Opened.value(3).toLocalFile()));
}

TEST_F(MainFormTest, SelectCommandsSelectOneComponent) {
  TKivoComponent *second = Page->InsertChild(std::make_unique<TKivoControl>());
  Select(Child);
  Form->SelectNextAI->trigger();
  EXPECT_EQ(Pages->Selection->Items(0), second);
  EXPECT_EQ(Panel->Exits, 1); // a pending edit was committed first
  Form->SelectNextAI->trigger(); // no next sibling: nothing happens
  EXPECT_EQ(Pages->Selection->Items(0), second);
  Form->SelectPrevAI->trigger();
  EXPECT_EQ(Pages->Selection->Items(0), Child);
  Form->SelectParentAI->trigger();
  EXPECT_EQ(Pages->Selection->Items(0), Page.get());
  Form->SelectFirstChildAI->trigger();
  EXPECT_EQ(Pages->Selection->Items(0), Child);
  Form->SelectNextLoadedPageAI->trigger();
  Form->SelectPrevLoadedPageAI->trigger();
  EXPECT_EQ(Pages->TabMoves, (QList<int>{1, -1}));
  // Expand and collapse have no handler: running their entries does nothing.
  Form->BuildActionList();
  Form->ActionList().FindCommand(Form->ExpandAllAI)->Execute();
  EXPECT_TRUE(Messages.isEmpty());
}

TEST_F(MainFormTest, AlignCommandsPostPendingChangesAndAlignByTag) {
  Form->AlignVerticalCentersMI->trigger();
  Form->SendToBackMI->trigger();
  EXPECT_EQ(Panel->Aligns, (QList<int>{8, 16}));
  EXPECT_EQ(Pages->Selection->Posted, 2);
}

TEST_F(MainFormTest, AboutAsksTheProjectEditorsAndShowsTheDialog) {
  Form->HelpAboutMI->trigger();
  EXPECT_EQ(Dialogs, QStringList{QStringLiteral("AboutDialog")});
}

TEST_F(MainFormTest, DataLinkErrorsAreReported) {
  MainFormModuleStart();
  ASSERT_EQ(LogDataLinkError, &KideLogDataLinkError);
  LogDataLinkError(QStringLiteral("Customers"), QStringLiteral("no such table"));
  EXPECT_EQ(Messages, QStringList{QStringLiteral("DataLink Error: Customers: no such table")});
}

TEST_F(MainFormTest, TimeoutDialogCountsDownAndAnswersAbortAndPause) {
  Form->Initialize();
  ASSERT_TRUE(DataConTimeoutHandler);
  std::uint8_t result = 0;
  DataConTimeoutHandler(5, 105, 9, QStringLiteral("Orders"), true, result);
  TDataConErrorForm *dialog = Form->DataConErrorForm();
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(dialog->MainLabel->text(),
            QStringLiteral("Timeout error while attempting to perform Open operation on data connection \"Orders\"."));
  EXPECT_EQ(dialog->TimePB->maximum(), 100);
  EXPECT_EQ(dialog->TimePB->value(), 100);
  EXPECT_EQ(dialog->TimeLabel->text(), QStringLiteral("10 seconds"));
  EXPECT_EQ(result, 0);

  DataConTimeoutHandler(34, 105, 9, QStringLiteral("Orders"), false, result);
  EXPECT_EQ(dialog->TimePB->value(), 71);
  EXPECT_EQ(dialog->TimeLabel->text(), QStringLiteral("8 seconds")); // (71 + 9) div 10
  dialog->PauseButton->click();
  EXPECT_EQ(dialog->PauseButton->text(), QStringLiteral("&Resume"));
  DataConTimeoutHandler(40, 105, 9, QStringLiteral("Orders"), false, result);
  EXPECT_EQ(result, 2);
  dialog->AbortButton->click();
  DataConTimeoutHandler(41, 105, 9, QStringLiteral("Orders"), false, result);
  EXPECT_EQ(result, 1);

  QPointer<TDataConErrorForm> gone = dialog;
  DataConTimeoutHandler(0, 105, 9, QStringLiteral("Orders"), false, result);
  EXPECT_TRUE(gone.isNull());
  EXPECT_EQ(TDataConErrorForm::OperationName(4), QStringLiteral("Get Columns"));
  EXPECT_TRUE(TDataConErrorForm::OperationName(12).isEmpty());
}

TEST_F(MainFormTest, CloseAsksTheEditorsSavesStateAndEndsShowModal) {
  Form->Initialize();
  int released = 0;
  KivoShellHooks.ReleaseBaseReport = [&] { ++released; };
  QTimer::singleShot(0, Form.get(), [this] { Form->close(); });
  EXPECT_EQ(Form->ShowModal(), 0);
  EXPECT_FALSE(Form->isVisible());
  EXPECT_EQ(released, 1);
  EXPECT_FALSE(DataConTimeoutHandler);
  TKivoSettingsLock lock(QStringLiteral("Editor"));
  EXPECT_TRUE(KivoSettings->ValueExists(QStringLiteral("Width")));
}

TEST_F(MainFormTest, ToolsMenuIsBuiltFromProjectEditorsAndGetsShortCutEntries) {
  RegisterToolMenuEventHandler();
  ASSERT_NE(ToolMenuEventHandler, nullptr);
  TKivoRef<TKivoProjectEditor> ref(new TestToolEditor);
  TKivoRef<TKivoProjectEditor> otherRef(new TestToolEditor);
  auto *editor = static_cast<TestToolEditor *>(ref.Get());
  auto *other = static_cast<TestToolEditor *>(otherRef.Get());
  editor->Items = {{"&Reports", 10, 0}, {"&Run", 11, 10}, {"Check", 12, 10}, {"Orphan", 13, 99}};
  other->Items = {{"Foreign", 21, 10}}; // 10 is the first editor's: goes to the top level
  ToolMenuEventHandler->AddEditor(editor);
  ToolMenuEventHandler->AddEditor(other);
  KivoShellHooks.ProjectEditorCount = [] { return 2; };
  KivoShellHooks.ProjectEditorRegistered = [](TKivoProjectEditor *) { return true; };

  Form->Initialize();
  EXPECT_TRUE(Form->ToolsMenu->menuAction()->isVisible());
  EXPECT_EQ(Captions(Form->ToolsMenu->actions()), (QStringList{"&Reports", "Orphan", "Foreign"}));
  QAction *reports = Form->ToolsMenu->actions().at(0);
  ASSERT_NE(reports->menu(), nullptr);
  EXPECT_EQ(Captions(reports->menu()->actions()), (QStringList{"&Run", "Check"}));

  reports->menu()->actions().at(0)->trigger();
  Form->ToolsMenu->actions().at(2)->trigger();
  EXPECT_EQ(editor->Ran, QList<int>{11});
  EXPECT_EQ(other->Ran, QList<int>{21});
  reports->trigger(); // a parent item lost its command
  EXPECT_EQ(editor->Ran, QList<int>{11});

  const TKivoShortCut *run = Form->ActionList().FindName(QStringLiteral("TestToolEditor@Reports | Run"));
  ASSERT_NE(run, nullptr);
  EXPECT_EQ(run->Desc(), QStringLiteral("Reports | Run"));
  EXPECT_NE(Form->ActionList().FindName(QStringLiteral("TestToolEditor@Orphan")), nullptr);
  EXPECT_EQ(Form->ActionList().FindName(QStringLiteral("TestToolEditor@Reports")), nullptr);

  EXPECT_THROW(ToolMenuEventHandler->RunFromMenu(11), EKivoError);
  ToolMenuEventHandler->RemoveAllEditors();
}

TEST_F(MainFormTest, ToolsMenuIsHiddenWithoutProjectEditors) {
  Form->Initialize();
  EXPECT_FALSE(Form->ToolsMenu->menuAction()->isVisible());
}

TEST_F(MainFormTest, ContextMenuCarriesOnlyTheCurrentComponentEditorsItems) {
  const TKivoComponentEditorClass *editorClass = TestComponentEditor::StaticClass();
  KivoShellHooks.FindComponentEditorClass = [&](const TKivoClassInfo *cls) -> const TKivoComponentEditorClass * {
    return cls == TKivoPage::StaticClass() ? OtherComponentEditor::StaticClass() : editorClass;
  };
  const int fixedItems = Form->ControlPopup->actions().size();
  Select(Child);
  TestComponentEditor::ParentOfSecond = 1;
  MenuManager->ShowControlPopup(QPoint(10, 10));
  Form->ControlPopup->hide();
  EXPECT_EQ(MenuManager->ParentItems(), 2);
  EXPECT_EQ(Captions(Form->ControlPopup->actions()).mid(0, 3), (QStringList{"Edit &Text...", "-", "&Align"}));
  QAction *first = Form->ControlPopup->actions().at(0);
  ASSERT_NE(first->menu(), nullptr);
  first->menu()->actions().at(0)->trigger();
  EXPECT_EQ(TestComponentEditor::Ran, QList<int>{2});
  EXPECT_EQ(MenuManager->ActiveCE(), nullptr); // freed once its command ran

  // An unknown parent number puts the item at the top, above the separator.
  TestComponentEditor::ParentOfSecond = 42;
  MenuManager->ShowControlPopup(QPoint(10, 10));
  Form->ControlPopup->hide();
  EXPECT_EQ(Captions(Form->ControlPopup->actions()).mid(0, 3), (QStringList{"Edit &Text...", "Sub", "-"}));
  EXPECT_EQ(MenuManager->ParentItems(), 3);

  // Another class's editor replaces the items.
  Select(Page.get());
  MenuManager->ShowControlPopup(QPoint(10, 10));
  Form->ControlPopup->hide();
  EXPECT_EQ(Captions(Form->ControlPopup->actions()).mid(0, 3), (QStringList{"Other", "-", "&Align"}));
  EXPECT_EQ(Form->ControlPopup->actions().size(), fixedItems + 2);

  // No single selection: no editor items at all.
  Select(nullptr);
  MenuManager->ShowControlPopup(QPoint(10, 10));
  Form->ControlPopup->hide();
  EXPECT_EQ(MenuManager->ParentItems(), 0);
  EXPECT_EQ(Form->ControlPopup->actions().size(), fixedItems);
  TestComponentEditor::Ran.clear();
}

TEST_F(MainFormTest, DpiChangeRescalesImagesAndRealignsTheDock) {
  QList<std::pair<int, int>> scales;
  int realigned = 0;
  KivoShellHooks.ChangeScale = [&](int oldDpi, int newDpi) { scales.append({oldDpi, newDpi}); };
  KivoShellHooks.RealignToolbarDock = [&] { ++realigned; };
  Form->DpiChanged(144);
  EXPECT_EQ(scales, (QList<std::pair<int, int>>{{0, 144}}));
  EXPECT_EQ(realigned, 1);
}

TEST_F(MainFormTest, FailingCommandShowsItsMessageInsteadOfLeavingTheSlot) {
  struct Failing : TestEdit {
    void Paste() override { KivoError(QStringLiteral("Nothing to paste.")); }
  } failing;
  KivoShellHooks.EditCommands = &failing;
  Form->PasteMI->trigger();
  EXPECT_EQ(Messages, QStringList{QStringLiteral("Nothing to paste.")});
}

TEST_F(MainFormTest, Screenshot) {
  Form->resize(900, 600);
  Form->MouseChange(QStringLiteral("Left 1.250  Top 0.500"));
  ShowForm();
  const QImage image = Form->grab().toImage();
  EXPECT_EQ(image.width(), 900);
  const QString out = qEnvironmentVariable("KIVO_SCREENSHOT");
  if (!out.isEmpty())
    image.save(out);
}
