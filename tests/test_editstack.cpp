// Undo and redo in the whole environment, as a user meets them: every kind of edit undone
// and redone with the saved project compared byte for byte, the rules by which steps merge,
// what an undo shows, the saved state following the stack, steps whose components are gone,
// the bound of the stack, and a seeded walk of random edits undone and redone.
#include "environment_fixture.h"

#include "context/ikidehostsave.h"
#include "context/kidecomponentpath.h"
#include "context/kideenvironmentprefs.h"
#include "designer/kidedesignerinput.h"
#include "designer/kidedesignerpips.h"
#include "designer/kidedesignerview.h"
#include "projecttree/formgetdataview.h"
#include "projecttree/kideprojecttreeform.h"
#include "shell/projecttoolbarform.h"

#include "kvcore/components/kvband.h"
#include "kvcore/components/kvdatatext.h"
#include "kvcore/components/kvfont.h"
#include "kvcore/components/kvshape.h"
#include "kvcore/components/kvtext.h"
#include "kvcore/kvdata.h"
#include "kvcore/kvdatafield.h"
#include "kvcore/kvdataview.h"
#include "kvcore/kvdefine.h"
#include "kvcore/kvdesignerpips.h"
#include "registry/kideregcomponent.h"

#include <QDir>
#include <QFile>
#include <QListWidget>
#include <QMessageBox>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QPushButton>
#include <QTest>
#include <functional>
#include <random>

namespace {

// Serialises the whole project as it stands now. Two results that compare equal mean the project
// would be saved identically, so a property that is never written to the stream cannot be checked
// this way.
QByteArray Saved() {
  TMemoryStream stream;
  ProjectManager->SaveToStream(stream);
  return stream.ToByteArray();
}

// The helpers are static where they can be, so that the lambdas of the case tables and
// TRandomEdits, which are not members, can drive the same designer, menus and panel by qualified
// calls.
class EditStackTest : public EnvironmentTest {
public:
  // UndoLimit outlives a test. Resetting it here covers a test that lowered or raised it and then
  // left early through a failed ASSERT, before its own reset at the end.
  void TearDown() override {
    UndoLimit = DefaultUndoLimit;
    EnvironmentTest::TearDown();
  }
  // Has to come first in a test: it loads the sample, shows the window and fills the three
  // pointers that the cases use. The assert catches a sample whose components were renamed or
  // changed class.
  void OpenSample() {
    Load(Sample());
    ShowWindow();
    Title = dynamic_cast<TKivoText *>(Page()->FindComponent(QStringLiteral("TitleText")));
    Rule = dynamic_cast<TKivoControl *>(Page()->FindComponent(QStringLiteral("TitleRule")));
    Band = dynamic_cast<TKivoBand *>(Page()->FindComponent(QStringLiteral("TitleBand")));
    ASSERT_TRUE(Title && Rule && Band);
  }
  static TKideEditStack &Edits() { return Context()->SelectionCommands().Edits(); }
  static TKideSelectionCommands &Commands() { return Context()->SelectionCommands(); }
  // A left-button drag on the page, in a few moves as a hand makes it.
  static void Drag(QPoint from, QPoint to, Qt::KeyboardModifiers mods = {}) {
    // The modifiers go with the press and the release. QTest::mouseMove takes none, so the moves
    // in between carry no modifier of their own.
    QTest::mousePress(Designer(), Qt::LeftButton, mods, from);
    // Multiplying before dividing makes the last move land exactly on the target. For an offset of
    // (96, 30) the moves are at (24, 8), (48, 15), (72, 23) and (96, 30), since QPoint rounds its
    // quotients.
    for (int i = 1; i <= 4; ++i)
      QTest::mouseMove(Designer(), from + (to - from) * i / 4);
    QTest::mouseRelease(Designer(), Qt::LeftButton, mods, to);
  }
  static void FocusDesigner() {
    // The action is a toggle, so it is triggered just when the designer lacks the focus.
    if (!Form()->DesignerFocused())
      Form()->ToggleDesignerMI->trigger();
  }
  // A key pressed with the designer focused.
  static void Key(Qt::Key key, Qt::KeyboardModifiers mods = {}) {
    if (!Form()->DesignerFocused())
      Form()->ToggleDesignerMI->trigger();
    ASSERT_TRUE(Form()->DesignerFocused());
    // The key goes to whatever widget has the focus, not to a widget named here, so it takes the
    // route of a real key press. The assert above guarantees that this is the designer's side and
    // not, say, the panel's editor.
    QTest::keyClick(QApplication::focusWidget(), key, mods);
  }
  // Selects the component anew, replaces the whole text of the row's editor and commits with
  // Return. Two calls in a row for the same component therefore include a reselection, which the
  // merge cases rely on being no barrier to merging. A nested row must be expanded before this is
  // called.
  static void Enter(TKivoComponent *c, const QString &row, const QString &text) {
    SelectOnly(c);
    GoTo(row);
    PanelEditor()->setText(text);
    QTest::keyClick(PanelEditor(), Qt::Key_Return);
  }
  static void Select(std::initializer_list<TKivoComponent *> list) {
    // The bracket lives to the end of the function, so that clearing and selecting fall within one
    // selection update. Components are added in list order, and the random walk later reads
    // Items(0) of such a selection.
    TKideSelectionUpdate bracket(Context());
    Sel()->ClearSelection();
    for (TKivoComponent *c : list)
      Sel()->SelectControl(c);
  }
  // Goes through the menu item, so a step that exists while the item is disabled fails here. The
  // function returns void because a gtest ASSERT can only be used in such a function.
  static void Undo() {
    ASSERT_TRUE(Form()->UndoMI->isEnabled());
    Form()->UndoMI->trigger();
  }
  static void Redo() {
    ASSERT_TRUE(Form()->RedoMI->isEnabled());
    Form()->RedoMI->trigger();
  }
  // Picks the sample's customers in the data connection dialog when it opens.
  void AnswerConnectionDialog() {
    // Installs an answer and returns; nothing is opened yet. The lambda captures nothing, so it
    // can be called at any later time in the test. It returns 0, which is QDialog::Rejected, for a
    // dialog of another class or when the connection is not listed.
    AnswerDialog = [](QDialog *d) {
      auto *form = qobject_cast<TGetDataConnectionForm *>(d);
      if (!form)
        return 0;
      const QList<QListWidgetItem *> items = form->ConnectionLB->findItems(QStringLiteral("Sample Customers"), Qt::MatchExactly);
      if (items.isEmpty())
        return 0;
      form->ConnectionLB->setCurrentItem(items.front());
      items.front()->setSelected(true);
      // A disabled button ignores click(), so the button is enabled explicitly instead of
      // depending on the list's signals having done so.
      form->butnNext->setEnabled(true);
      form->butnNext->click();
      // The click has already finished the dialog, so its own result is passed on and not a fixed
      // code.
      return form->result();
    };
  }
  // Plain pointers into the loaded project, whose components are owned by their parents. They are
  // null before OpenSample and must not be followed once an edit has deleted the component; after
  // a deletion is undone, look the component up by name.
  TKivoText *Title = nullptr;
  TKivoControl *Rule = nullptr;
  TKivoBand *Band = nullptr;
};

// ---------------------------------------------------------------------------------------
// Every kind of edit, undone and redone

struct TStepCase {
  // Describes the case and also supplies its name in the test list, so it should differ from the
  // others in the table.
  const char *What;
  std::function<void(EditStackTest &)> Prepare; // unrecorded: selections, the clipboard
  // Must change the saved bytes and leave exactly one new step, or the test stops before it tries
  // any undo.
  std::function<void(EditStackTest &)> Edit;
  QString Text; // the step's name; a trailing '*' matches any rest
};

// gtest finds this by argument-dependent lookup and prints the description in failure messages
// instead of dumping the bytes of the struct.
void PrintTo(const TStepCase &c, std::ostream *os) { *os << c.What; }

class EditStepTest : public EditStackTest, public ::testing::WithParamInterface<TStepCase> {};

// Takes the saved bytes on both sides of one edit, then crosses the edit several times: by the
// menu first, then by the shortcuts. Every crossing must land on one of the two snapshots exactly,
// so a loss that builds up over repeated undo and redo is caught too.
TEST_P(EditStepTest, UndoGivesBackTheSavedBytesBeforeAndRedoThoseAfter) {
  const TStepCase &c = GetParam();
  OpenSample();
  // A nullptr in the table becomes an empty std::function, which would throw if it were called.
  if (c.Prepare)
    c.Prepare(*this);
  const QByteArray before = Saved();
  // Counted after the preparation, so the check below measures the edit alone.
  const int steps = Edits().Count();
  c.Edit(*this);
  const QByteArray after = Saved();
  // Without this, an edit that did nothing would pass all the comparisons that follow. It is an
  // ASSERT because the rest has no meaning then.
  ASSERT_NE(after, before) << "the edit changed the project";
  ASSERT_EQ(Edits().Count(), steps + 1) << "one step";
  const QString text = Edits().UndoText();
  // The star itself is cut off before comparing: "Move *" would accept any text that starts with
  // "Move ".
  if (c.Text.endsWith(QLatin1Char('*')))
    EXPECT_TRUE(text.startsWith(c.Text.chopped(1))) << text.toStdString();
  else
    EXPECT_EQ(text, c.Text);
  // The menu must name the step on top. After the undo the same name has to turn up on the Redo
  // item, as checked below.
  EXPECT_EQ(Form()->UndoMI->text(), QStringLiteral("&Undo ") + text);

  Undo();
  EXPECT_EQ(Saved(), before) << "undo";
  EXPECT_EQ(Form()->RedoMI->text(), QStringLiteral("&Redo ") + text);
  Redo();
  EXPECT_EQ(Saved(), after) << "redo";
  // And back once more, by the keys.
  QTest::keyClick(Form(), Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(Saved(), before) << "Ctrl+Z";
  QTest::keyClick(Form(), Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
  EXPECT_EQ(Saved(), after) << "Ctrl+Shift+Z";
  // Undoes once more so that Ctrl+Y, the second shortcut for redo, has a step to bring back.
  QTest::keyClick(Form(), Qt::Key_Z, Qt::ControlModifier);
  QTest::keyClick(Form(), Qt::Key_Y, Qt::ControlModifier);
  EXPECT_EQ(Saved(), after) << "Ctrl+Y";
  // None of the crossings may have shown the user a message, for example that a step can no longer
  // be undone.
  EXPECT_TRUE(Messages.isEmpty()) << Messages.join(QLatin1Char('\n')).toStdString();
}

const TStepCase StepCases[] = {
    {"a text placed from the component toolbar", nullptr,
     [](EditStackTest &) {
       // Clicking the class's button chooses what the next drag on the page creates; the drag then
       // gives its place and size. The new text takes the first free default name, hence Text1 in
       // the step's name.
       QTest::mouseClick(KivoComponentList->Find(TKivoText::StaticClass())->Button(), Qt::LeftButton);
       EditStackTest::Drag(EditStackTest::Px(1.0, 5.0), EditStackTest::Px(3.0, 5.5));
     },
     "Create Text1"},
    {"a text dragged with the mouse", nullptr,
     [](EditStackTest &t) { EditStackTest::Drag(EditStackTest::Centre(t.Title), EditStackTest::Centre(t.Title) + QPoint(96, 30)); },
     "Move TitleText"},
    {"two controls dragged together into another container",
     [](EditStackTest &t) { EditStackTest::Select({t.Title, t.Rule}); },
     [](EditStackTest &t) {
       // Shift keeps the selection: the press on a selected control drags them all.
       const QPoint from = EditStackTest::Centre(t.Title);
       EditStackTest::Drag(from, from + QPoint(0, 140));
       // Makes sure the case tests a change of parent. A drag that ended inside the same band
       // would also give one step named "Move 2 Components" and pass without covering it.
       ASSERT_NE(t.Title->Parent(), t.Band) << "it went into the container it was let go over";
     },
     "Move 2 Components"},
    {"a text sized by its handle", [](EditStackTest &t) { EditStackTest::SelectOnly(t.Title); },
     [](EditStackTest &t) {
       const TKivoRect r = KivoPageRect(t.Title);
       // Presses on the bottom right corner of the selected text, where its sizing handle is.
       // Pressing further inside would drag the text and give a Move step.
       EditStackTest::Drag(EditStackTest::Px(r.Right, r.Bottom), EditStackTest::Px(r.Right, r.Bottom) + QPoint(48, 20));
     },
     "Size TitleText"},
    {"a nudge by Ctrl and an arrow key", [](EditStackTest &t) { EditStackTest::SelectOnly(t.Title); },
     [](EditStackTest &) { EditStackTest::Key(Qt::Key_Right, Qt::ControlModifier); }, "Move TitleText"},
    {"a size step by Shift and an arrow key", [](EditStackTest &t) { EditStackTest::SelectOnly(t.Title); },
     [](EditStackTest &) { EditStackTest::Key(Qt::Key_Down, Qt::ShiftModifier); }, "Size TitleText"},
    {"a band deleted with its children", [](EditStackTest &t) { EditStackTest::SelectOnly(t.Band); },
     [](EditStackTest &) {
       // The band's children go and come back within the same step, which is why the byte
       // comparison matters more here than the step count.
       EditStackTest::FocusDesigner();
       EditStackTest::Form()->DeleteMI->trigger();
     },
     "Delete TitleBand"},
    {"two texts cut", [](EditStackTest &t) { EditStackTest::Select({t.Title, t.Rule}); },
     [](EditStackTest &) {
       EditStackTest::FocusDesigner();
       EditStackTest::Form()->CutMI->trigger();
     },
     "Cut 2 Components"},
    {"a copied text pasted into its band",
     [](EditStackTest &t) {
       // The copy is made during preparation because filling the clipboard is no edit. The band is
       // selected afterwards as the place to paste into, and since TitleText is still there the
       // pasted text becomes TitleText1.
       EditStackTest::SelectOnly(t.Title);
       EditStackTest::FocusDesigner();
       EditStackTest::Form()->CopyMI->trigger();
       EditStackTest::SelectOnly(t.Band);
     },
     [](EditStackTest &) { EditStackTest::Form()->PasteMI->trigger(); }, "Paste TitleText1"},
    {"a field of a data view dropped from the project tree", nullptr,
     [](EditStackTest &) {
       // No mouse drag takes place: the context's shared drag record is filled in by hand, as a
       // drag from the tree would leave it, and the drop is delivered straight to the designer's
       // input.
       TKideTreeDrag &drag = EditStackTest::Context()->TreeDrag();
       drag.Item.Set(ProjectManager->FindKivoComponent(QStringLiteral("Customers.name")));
       drag.Kind = TKideDragKind::dkDataField;
       drag.FieldName = QStringLiteral("name");
       drag.FieldSize = 60;
       drag.Shift = Qt::ControlModifier;
       // Stops here if the sample has no such field, so that the drop is not tried with an empty
       // item.
       ASSERT_TRUE(drag.Item);
       EditStackTest::Designer()->Input()->DragDrop(drag.TreeControl.data(), EditStackTest::Px(1.0, 4.0));
     },
     "Drop DataText1"},
    {"a text typed into the property panel", nullptr,
     [](EditStackTest &t) { EditStackTest::Enter(t.Title, QStringLiteral("Text"), QStringLiteral("Customers")); }, "Text"},
    {"a font size set in the property panel", nullptr,
     [](EditStackTest &t) {
       // The title is selected first because IndexOfRow looks among the rows of the current
       // selection, and Font.Size can be reached only once the Font row is expanded.
       EditStackTest::SelectOnly(t.Title);
       EditStackTest::Panel()->SetExpanded(EditStackTest::Panel()->IndexOfRow(QStringLiteral("Font")), true);
       EditStackTest::Enter(t.Title, QStringLiteral("Font.Size"), QStringLiteral("22"));
       // Confirms that the nested value reached the component. The step is named after the outer
       // property, Font, not after the row that was typed into.
       ASSERT_EQ(t.Title->Font().Size(), 22);
     },
     "Font"},
    {"a rename in the property panel", nullptr,
     [](EditStackTest &t) { EditStackTest::Enter(t.Title, QStringLiteral("Name"), QStringLiteral("Heading")); },
     "Rename Heading"},
    {"a page turned in the property panel", nullptr,
     [](EditStackTest &) { EditStackTest::Enter(EditStackTest::Page(), QStringLiteral("Orientation"), QStringLiteral("poLandscape")); },
     "Orientation"},
    {"a fore colour from the colour toolbar", [](EditStackTest &t) { EditStackTest::Select({t.Title, t.Rule}); },
     [](EditStackTest &) { EditStackTest::Commands().SetForeColor(0x000000FF); }, "Fore Color"},
    {"a back colour from the colour toolbar", [](EditStackTest &t) { EditStackTest::SelectOnly(t.Title); },
     [](EditStackTest &) { EditStackTest::Commands().SetBackColor(0x0000FF00); }, "Back Color"},
    {"a fill from the fill toolbar", [](EditStackTest &) {
       EditStackTest::SelectOnly(EditStackTest::Page()->FindComponent(QStringLiteral("SummaryBox")));
     },
     [](EditStackTest &) { EditStackTest::Commands().SetFillStyle(3); }, "Fill"},
    {"a line from the line toolbar", [](EditStackTest &t) { EditStackTest::SelectOnly(t.Rule); },
     [](EditStackTest &) { EditStackTest::Commands().SetLine(0, 4); }, "Line Width"},
    {"a line style from the line toolbar", [](EditStackTest &t) { EditStackTest::SelectOnly(t.Rule); },
     [](EditStackTest &) { EditStackTest::Commands().SetLineStyle(2); }, "Line Style"},
    {"bold from the font toolbar", [](EditStackTest &t) { EditStackTest::SelectOnly(t.Title); },
     [](EditStackTest &t) {
       // The style is set to the opposite of what the title has, so the edit changes something
       // whether the sample's title is bold or not.
       TKivoFont bold;
       bold.SetStyle(t.Title->Font().HasStyle(fsBold) ? std::int64_t{0} : std::int64_t{fsBold});
       EditStackTest::Commands().SetFont(3, bold);
     },
     "Font"},
    {"a justification from the font toolbar", [](EditStackTest &t) { EditStackTest::SelectOnly(t.Title); },
     [](EditStackTest &) { EditStackTest::Commands().SetSelFontJustify(3); }, "Justify"},
    {"left edges aligned from the component menu", [](EditStackTest &t) { EditStackTest::Select({t.Rule, t.Title}); },
     [](EditStackTest &) { EditStackTest::Form()->AlignAction(TKideAlign::Rights)->trigger(); }, "Align Right Edges"},
    {"a control sent to the back", [](EditStackTest &t) { EditStackTest::SelectOnly(t.Rule); },
     [](EditStackTest &) { EditStackTest::Form()->AlignAction(TKideAlign::Back)->trigger(); }, "Send To Back"},
    {"a report page from the project toolbar", nullptr,
     [](EditStackTest &) { ProjectToolbarForm()->actnNewReportPage->trigger(); }, "New Page"},
    {"a global page from the project toolbar", nullptr,
     [](EditStackTest &) { ProjectToolbarForm()->actnNewGlobalPage->trigger(); }, "New Global Page"},
    {"a report from the project toolbar", nullptr,
     [](EditStackTest &) { ProjectToolbarForm()->actnNewReport->trigger(); }, "New Report"},
    {"the shown page deleted", [](EditStackTest &) { EditStackTest::SelectOnly(EditStackTest::Page()); },
     [](EditStackTest &) {
       EditStackTest::FocusDesigner();
       EditStackTest::Form()->DeleteMI->trigger();
     },
     "Delete ListPage"},
    {"the report deleted from the project tree",
     [](EditStackTest &) { EditStackTest::SelectOnly(ProjectManager->ActiveReport()); },
     [](EditStackTest &) { ProjectTreeForm()->DeleteReport1->trigger(); }, "Delete CustomerList"},
    {"a data view made by the connection dialog", [](EditStackTest &t) { t.AnswerConnectionDialog(); },
     [](EditStackTest &) { ProjectToolbarForm()->actnNewDataObject->trigger(); }, "New Data View"},
};

INSTANTIATE_TEST_SUITE_P(Edits, EditStepTest, ::testing::ValuesIn(StepCases), KivoCaseNameOf<TStepCase>);

TEST_F(EditStackTest, ADataViewRefreshedFromItsDatabaseIsOneStepUndoneAndRedone) {
  OpenSample();
  // A database of our own, whose table changes under the view.
  const QString database = ConfigDir() + QStringLiteral("/shop.db");
  // Runs statements on a connection of its own name, apart from the one the data system uses for
  // the view, and closes it again each time so that no handle on the file stays open between the
  // schema changes.
  auto run = [&database](const QStringList &statements) {
    const QString name = QStringLiteral("edit-stack-refresh");
    {
      // The inner block destroys the QSqlDatabase and the queries before removeDatabase is called;
      // Qt complains of a connection still in use if a handle outlives it.
      QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
      db.setDatabaseName(database);
      ASSERT_TRUE(db.open());
      for (const QString &statement : statements)
        ASSERT_TRUE(QSqlQuery(db).exec(statement)) << statement.toStdString();
    }
    QSqlDatabase::removeDatabase(name);
  };
  // The table as the view first sees it: id, name and price.
  run({QStringLiteral("CREATE TABLE items (id INTEGER, name VARCHAR(20), price NUMERIC(8, 2))")});
  QDir().mkpath(ConfigDir() + QStringLiteral("/kivo"));
  // The connection is declared in the data system's own file and then read by UpdateConnections,
  // so the database must be named there before the update.
  QFile ini(TKivoDataSystem::ConnectionsFile());
  ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
  ini.write(QStringLiteral("[Shop]\nDriver=SQLite\nDatabase=%1\nTable=items\n").arg(database).toUtf8());
  ini.close();
  KivoDataSystem->UpdateConnections();
  const TKivoDataConnection *shop = KivoDataSystem->FindConnection(QStringLiteral("Shop"));
  ASSERT_NE(shop, nullptr);
  TKivoBaseDataView *view = CreateDataView(*shop);
  ASSERT_NE(view, nullptr);
  // Creating the view may itself be recorded. Clearing the stack makes the refresh the first step,
  // so its count can be compared with 1.
  Edits().Clear();
  // The new table covers the three ways a field can change: price is gone, added is new, and name
  // stays but with another type.
  run({QStringLiteral("DROP TABLE items"), QStringLiteral("CREATE TABLE items (id INTEGER, name BLOB, added DATE)")});
  // Answers Yes to whatever the refresh asks.
  AnswerDialog = [](QDialog *) { return static_cast<int>(QMessageBox::Yes); };

  const QByteArray before = Saved();
  SelectOnly(view);
  ProjectTreeForm()->Refresh1->trigger();
  const QByteArray after = Saved();
  ASSERT_NE(after, before);
  ASSERT_EQ(Edits().Count(), 1);
  EXPECT_EQ(Edits().UndoText(), QStringLiteral("Refresh Shop"));
  Undo();
  EXPECT_EQ(Saved(), before);
  // Reads the names in field order, so the comparisons below also check that undo puts a field
  // back in its old position.
  auto fields = [](const TKivoBaseDataView *v) {
    QStringList names;
    for (int i = 0; i < v->FieldCount(); ++i)
      names << v->Field(i)->FieldName();
    return names;
  };
  // The database still has the new table at this point, so price can only have come from the step
  // and not from reading the table again. The view pointer is still in use, too: the step changes
  // the view in place.
  EXPECT_EQ(fields(view), (QStringList{"id", "name", "price"}));
  // Field(2) is price after the undo; a tree that was not refreshed would have no node for it.
  EXPECT_TRUE(ProjectTreeForm()->FindNode(view->Field(2))) << "the tree lists the fields put back";
  Redo();
  EXPECT_EQ(Saved(), after);
  EXPECT_EQ(fields(view), (QStringList{"id", "name", "added"}));
  EXPECT_TRUE(Messages.isEmpty()) << Messages.join(QLatin1Char('\n')).toStdString();
}

// ---------------------------------------------------------------------------------------
// Steps as people think of them

struct TMergeCase {
  const char *What;
  // Runs on a freshly loaded sample with an empty stack, so Steps is the whole count and not a
  // difference.
  std::function<void(EditStackTest &)> Edits;
  int Steps;          // on the stack afterwards
  const char *Top;    // the name of the step on top, nullptr for none
};

void PrintTo(const TMergeCase &c, std::ostream *os) { *os << c.What; }

class MergeRuleTest : public EditStackTest, public ::testing::WithParamInterface<TMergeCase> {};

// Checks the count and the name on top first, then undoes everything. The last comparison holds
// for every case whatever the merging did: a merge that lost the earliest old value would have the
// right count and still fail there.
TEST_P(MergeRuleTest, StepsMergeAsTheUserMeantThem) {
  const TMergeCase &c = GetParam();
  OpenSample();
  const QByteArray before = Saved();
  c.Edits(*this);
  EXPECT_EQ(Edits().Count(), c.Steps);
  // With nothing left to undo the text is an empty string, which stands for a null Top.
  EXPECT_EQ(Edits().UndoText(), c.Top ? QString::fromLatin1(c.Top) : QString());
  // However they merged, undoing them all gives the project back.
  while (Edits().CanUndo())
    Undo();
  EXPECT_EQ(Saved(), before);
}

const TMergeCase MergeCases[] = {
    {"typing into a value that applies at once is one step",
     [](EditStackTest &t) {
       // Three commits in one row without leaving it. The series ends on False and not on True
       // because a merged step that returns to its starting value disappears, as the case for
       // typing back shows.
       EditStackTest::SelectOnly(t.Title);
       EditStackTest::GoTo(QStringLiteral("Visible"));
       for (const char *v : {"False", "True", "False"}) {
         EditStackTest::PanelEditor()->setText(QString::fromLatin1(v));
         QTest::keyClick(EditStackTest::PanelEditor(), Qt::Key_Return);
       }
     },
     1, "Visible"},
    {"a text typed and committed twice is one step",
     [](EditStackTest &t) {
       EditStackTest::Enter(t.Title, QStringLiteral("Text"), QStringLiteral("Cust"));
       EditStackTest::Enter(t.Title, QStringLiteral("Text"), QStringLiteral("Customers"));
     },
     1, "Text"},
    {"typing back to the value it had leaves no step",
     [](EditStackTest &t) {
       // The old text is read before the first edit. The second commit merges into the first step,
       // whose old and new values are then equal, so the step is removed and not kept as an empty
       // one.
       const QString old = t.Title->Text();
       EditStackTest::Enter(t.Title, QStringLiteral("Text"), QStringLiteral("Other"));
       EditStackTest::Enter(t.Title, QStringLiteral("Text"), old);
     },
     0, nullptr},
    {"an arrow key held is one step",
     [](EditStackTest &t) {
       // Six presses to the right and one down make seven moves. The change of direction does not
       // start a new step: it is the same kind of edit on the same component.
       EditStackTest::SelectOnly(t.Title);
       for (int i = 0; i < 6; ++i)
         EditStackTest::Key(Qt::Key_Right, Qt::ControlModifier);
       EditStackTest::Key(Qt::Key_Down, Qt::ControlModifier);
     },
     1, "Move TitleText"},
    {"moving and then sizing by the keys are two steps",
     [](EditStackTest &t) {
       // Both presses use the same arrow on the same component, and only the modifier differs:
       // Ctrl moves and Shift sizes. The kind of edit is therefore what keeps the steps apart.
       EditStackTest::SelectOnly(t.Title);
       EditStackTest::Key(Qt::Key_Right, Qt::ControlModifier);
       EditStackTest::Key(Qt::Key_Right, Qt::ShiftModifier);
     },
     2, "Size TitleText"},
    {"the same colour property twice is one step",
     [](EditStackTest &t) {
       EditStackTest::SelectOnly(t.Title);
       EditStackTest::Commands().SetForeColor(0x000000FF);
       EditStackTest::Commands().SetForeColor(0x0000FF00);
     },
     1, "Fore Color"},
    {"another property starts a new step",
     [](EditStackTest &t) {
       EditStackTest::SelectOnly(t.Title);
       EditStackTest::Commands().SetForeColor(0x000000FF);
       EditStackTest::Commands().SetBackColor(0x0000FF00);
     },
     2, "Back Color"},
    {"the same property of other components starts a new step",
     [](EditStackTest &t) {
       // The colour is the same both times, so the different component alone makes the second
       // step.
       EditStackTest::SelectOnly(t.Title);
       EditStackTest::Commands().SetForeColor(0x000000FF);
       EditStackTest::SelectOnly(t.Rule);
       EditStackTest::Commands().SetForeColor(0x000000FF);
     },
     2, "Fore Color"},
    {"two drags are two steps",
     [](EditStackTest &t) {
       // Each drag is a gesture of its own and stays a step, unlike repeated key presses. The
       // centre is computed again for the second drag because the title has moved by then and the
       // press must still hit it.
       EditStackTest::Drag(EditStackTest::Centre(t.Title), EditStackTest::Centre(t.Title) + QPoint(20, 0));
       EditStackTest::Drag(EditStackTest::Centre(t.Title), EditStackTest::Centre(t.Title) + QPoint(20, 0));
     },
     2, "Move TitleText"},
    {"a command that changes nothing leaves no step",
     [](EditStackTest &t) {
       EditStackTest::SelectOnly(t.Title);
       // Sets the colour the title already has, so the value before and after is equal and nothing
       // is recorded.
       EditStackTest::Commands().SetForeColor(t.Title->ForeColor());
       EditStackTest::Form()->AlignAction(TKideAlign::Lefts)->trigger(); // one control: nothing to align to
       EditStackTest::SelectOnly(EditStackTest::Page());
       EditStackTest::Commands().SetForeColor(0x000000FF); // a page has no fore colour
     },
     0, nullptr},
    {"a click that moves nothing leaves no step",
     [](EditStackTest &t) { EditStackTest::ClickOnPage(EditStackTest::Centre(t.Title)); }, 0, nullptr},
};

INSTANTIATE_TEST_SUITE_P(Rules, MergeRuleTest, ::testing::ValuesIn(MergeCases), KivoCaseNameOf<TMergeCase>);

// ---------------------------------------------------------------------------------------
// What undo shows

TEST_F(EditStackTest, UndoBringsThePageOfTheChangeToTheFrontWithWhatItTouchedSelected) {
  OpenSample();
  TKivoPage *list = Page();
  TKivoReport *report = ProjectManager->ActiveReport();
  // Takes whichever of the first two pages is not the list page, so the test does not depend on
  // their order in the sample.
  TKivoPage *labels = report->GetPage(0) == list ? report->GetPage(1) : report->GetPage(0);
  PageDesignerEventHandler->ShowPage(labels);
  ASSERT_EQ(Page(), labels);
  auto *label = dynamic_cast<TKivoControl *>(labels->FindComponent(QStringLiteral("LabelSheet")));
  ASSERT_NE(label, nullptr);
  const double left = label->Left();
  SelectOnly(label);
  Key(Qt::Key_Right, Qt::ControlModifier);
  // Moves away on purpose: another page is in front and another component selected when the undo
  // runs, so both have to be changed by the undo itself.
  PageDesignerEventHandler->ShowPage(list);
  SelectOnly(Title);
  ASSERT_EQ(Page(), list);

  Undo();
  EXPECT_EQ(Page(), labels) << "its page is in front";
  EXPECT_DOUBLE_EQ(label->Left(), left);
  ASSERT_EQ(Sel()->Count(), 1);
  EXPECT_EQ(Sel()->Items(0), label) << "what it touched is selected";
  // The panel has to follow the selection that the undo made, without a click from the user.
  EXPECT_EQ(Panel()->PropertyTypeStr(), QStringLiteral("LabelSheet: Region component"));
  EXPECT_TRUE(ProjectTreeForm()->FindNode(label)) << "the tree lists it";
  // Selection alone is not enough: the row must show the restored number and not the one from
  // before the undo.
  GoTo(QStringLiteral("Left"));
  EXPECT_EQ(PanelEditor()->text().toDouble(), left) << "the panel shows the value it is back at";
}

TEST_F(EditStackTest, UndoDeleteUndoesTheDeletionOnTopAndNothingElse) {
  OpenSample();
  SelectOnly(Title);
  FocusDesigner();
  Form()->DeleteMI->trigger();
  SelectOnly(Rule);
  Form()->DeleteMI->trigger();
  ASSERT_TRUE(Form()->UndoDeleteMI->isEnabled());
  // The deletions come back in reverse order: the first trigger restores TitleRule, the second
  // TitleText. That works because after the first undo the older deletion is on top of the stack.
  Form()->UndoDeleteMI->trigger();
  Form()->UndoDeleteMI->trigger();
  EXPECT_NE(Band->FindComponent(QStringLiteral("TitleText")), nullptr) << "both deletions are undone, one after the other";
  EXPECT_NE(Band->FindComponent(QStringLiteral("TitleRule")), nullptr);
  // A step on top that is no deletion is not Undo Delete's.
  SelectOnly(Band->FindComponent(QStringLiteral("TitleText")));
  Commands().SetForeColor(0x000000FF);
  EXPECT_FALSE(Form()->UndoDeleteMI->isEnabled());
  const QByteArray colored = Saved();
  // Triggered in spite of being disabled: the colour step on top must stay done either way.
  Form()->UndoDeleteMI->trigger();
  EXPECT_EQ(Saved(), colored);
}

// ---------------------------------------------------------------------------------------
// The saved state follows the stack

namespace {
// File-level because the save callback is a plain function and can capture nothing. It outlives a
// test, so the test that uses it clears it first.
QList<QByteArray> GSaves;
void RecordSave(const void *buffer, std::int32_t size, void *) {
  // This QByteArray constructor copies the bytes, so the record does not depend on the caller's
  // buffer after the callback returns.
  GSaves << QByteArray(static_cast<const char *>(buffer), size);
}
} // namespace

// Supplies a save procedure to the environment, so that saving from the toolbar reaches RecordSave
// and the unsaved mark can be followed.
class EditStackSaveTest : public EditStackTest {
public:
  TDesignerSaveProc SaveProc() const override { return &RecordSave; }
  static bool Unsaved() { return Context()->HostSave()->Unsaved(); }
};

TEST_F(EditStackSaveTest, UndoingBackToTheSavedStateClearsTheUnsavedMark) {
  GSaves.clear();
  OpenSample();
  EXPECT_FALSE(Unsaved());
  SelectOnly(Title);
  // Three states follow: A as loaded, B with the colour, C with the nudge as well. The project is
  // saved at B, so the mark must be off at B and on at both A and C, from whichever side each is
  // reached.
  Commands().SetForeColor(0x000000FF);
  EXPECT_TRUE(Unsaved());
  ProjectToolbarForm()->actnProjectSave->trigger();
  // One call of the save procedure shows that the project was really handed over and the mark not
  // merely cleared.
  ASSERT_EQ(GSaves.size(), 1);
  EXPECT_FALSE(Unsaved());
  EXPECT_FALSE(ProjectToolbarForm()->Caption().endsWith(QLatin1Char('*')));

  Key(Qt::Key_Right, Qt::ControlModifier);
  EXPECT_TRUE(Unsaved());
  EXPECT_TRUE(ProjectToolbarForm()->Caption().endsWith(QLatin1Char('*')));
  Undo();
  EXPECT_FALSE(Unsaved()) << "back at the state saved";
  EXPECT_FALSE(ProjectToolbarForm()->Caption().endsWith(QLatin1Char('*')));
  // A has fewer edits than the saved state but differs from it just the same, so stepping back
  // past the save must set the mark again.
  Undo();
  EXPECT_TRUE(Unsaved()) << "before the state saved";
  Redo();
  EXPECT_FALSE(Unsaved());
  Redo();
  EXPECT_TRUE(Unsaved());

  // A change the stack does not know of makes the saved state unreachable.
  Undo();
  ASSERT_FALSE(Unsaved());
  // Reports a change with no step behind it. The nudge and its undo then return the stack to the
  // position of the save, yet the mark stays on, because that position no longer stands for the
  // bytes that were saved.
  ProjectManager->SetDataChanged();
  Key(Qt::Key_Down, Qt::ControlModifier);
  Undo();
  EXPECT_TRUE(Unsaved());
}

// ---------------------------------------------------------------------------------------
// Safe by construction

TEST_F(EditStackTest, AStepWhoseComponentsAreGoneIsDroppedWithTheStepsBeforeIt) {
  OpenSample();
  TKivoGlobalPage *global = ProjectManager->GetGlobalPage(0);
  ASSERT_NE(global, nullptr);
  // Opens the global page in the designer, so that its component can be selected and coloured like
  // any other.
  ProjectManager->ActiveReport()->LoadPage(global);
  ASSERT_EQ(Page(), global);
  auto *company = dynamic_cast<TKivoText *>(global->FindComponent(QStringLiteral("CompanyName")));
  ASSERT_NE(company, nullptr);
  SelectOnly(company);
  Commands().SetForeColor(0x000000FF); // step 1
  Commands().SetBackColor(0x0000FF00); // step 2
  // ShowPage is given a component here and brings the page that holds it to the front.
  PageDesignerEventHandler->ShowPage(Title);
  SelectOnly(Title);
  Commands().SetForeColor(0x00FF0000); // step 3, on the list page
  ASSERT_EQ(Edits().Count(), 3);
  // The global page goes outside the stack, as a package or a host might take it.
  ProjectManager->DeleteItem(global);

  // Undoing step 3 needs just the title, which still exists. The count stays 3 because it includes
  // undone steps that can be redone.
  Undo(); // step 3 is still whole
  EXPECT_EQ(Edits().Count(), 3);
  EXPECT_TRUE(Messages.isEmpty());
  // The menu item is still enabled here, as Undo() asserts: the loss is noticed when the undo is
  // tried, not when the page is deleted. Step 2 cannot be carried out, and step 1 lies beneath it,
  // so both go and 3 - 2 = 1 step is left.
  Undo(); // step 2 names a component that is gone
  ASSERT_EQ(Messages.size(), 1);
  EXPECT_EQ(Messages[0], QStringLiteral("\"Back Color\" can no longer be undone: what it changed is gone from the "
                                        "project, so it and the steps before it are dropped"));
  Messages.clear();
  EXPECT_EQ(Edits().Count(), 1) << "only the step above it stays, to be redone";
  EXPECT_FALSE(Edits().CanUndo());
  // The remaining step was already undone before the others were dropped, and it must still be
  // possible to redo it.
  Redo();
  EXPECT_EQ(Title->ForeColor(), 0x00FF0000u);
}

TEST_F(EditStackTest, UnloadingAPageKeepsItsStepsWhole) {
  OpenSample();
  TKivoGlobalPage *global = ProjectManager->GetGlobalPage(0);
  TKivoReport *report = ProjectManager->ActiveReport();
  report->LoadPage(global);
  auto *company = dynamic_cast<TKivoText *>(global->FindComponent(QStringLiteral("CompanyName")));
  // Taken after the page was opened, so that opening it does not count as a difference.
  const QByteArray before = Saved();
  SelectOnly(company);
  Key(Qt::Key_Right, Qt::ControlModifier);
  const QByteArray after = Saved();
  // Unloading closes the page's tab but leaves its components alive, unlike the deletion in the
  // test above, so the step still finds what it changed.
  report->UnloadPage(global);
  ASSERT_EQ(global->Tab(), nullptr);
  Undo();
  EXPECT_EQ(Saved(), before);
  EXPECT_NE(global->Tab(), nullptr) << "the page is opened to show the change";
  EXPECT_EQ(Page(), global);
  // Closes the page again so that the redo, too, starts without a tab.
  report->UnloadPage(global);
  Redo();
  EXPECT_EQ(Saved(), after);
}

TEST_F(EditStackTest, TheStackKeepsAsManyStepsAsThePreferenceSays) {
  OpenSample();
  SelectOnly(Title);
  Commands().SetForeColor(0x00000001);
  // Lowered after the first step is already on the stack, so the bound has to count steps that
  // were there before it changed.
  UndoLimit = 3;
  const QByteArray afterFirst = Saved();
  // Fore and back colour in turn: five steps that do not merge.
  for (TColor c = 2; c <= 5; ++c)
    c % 2 ? Commands().SetForeColor(c) : Commands().SetBackColor(c);
  // In order the steps are fore 1, back 2, fore 3, back 4, fore 5. With a bound of 3 the first two
  // are dropped and fore 3, back 4 and fore 5 remain.
  EXPECT_EQ(Edits().Count(), 3) << "the oldest went first";
  for (int i = 0; i < 3; ++i)
    Undo();
  EXPECT_FALSE(Edits().CanUndo());
  // Undoing fore 5, back 4 and fore 3 leads to fore 1 and back 2. Those two colours are part of
  // the project for good, as their steps are gone.
  EXPECT_EQ(Title->ForeColor(), 0x00000001u) << "back to where the three steps kept began";
  EXPECT_EQ(Title->BackColor(), 2u);
  // The first step's snapshot had the original back colour and the project now has 2, so the two
  // must differ.
  EXPECT_NE(Saved(), afterFirst);
  UndoLimit = DefaultUndoLimit;
}

} // namespace

// ---------------------------------------------------------------------------------------
// A seeded walk of random edits of every kind, with pages opened, closed and shown in
// between, undone to the first bytes and redone to the last

namespace {

// Draws every choice from one seeded generator, so a failing walk can be run again. The sequence
// depends on the number and order of the draws: a new case or one more Pick changes everything
// after it. The standard distributions may also give other numbers with another standard library.
class TRandomEdits {
public:
  explicit TRandomEdits(unsigned seed) : FRandom(seed) {}

  // Gives 0 to n - 1, both included. n must be at least 1, which is why callers test for an empty
  // page or a count of zero first. Pick(81) - 40, for example, ranges from -40 to 40.
  int Pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(FRandom); }
  double Between(double a, double b) { return std::uniform_real_distribution<double>(a, b)(FRandom); }

  // Components below the shown page, every one of them.
  static std::vector<TKivoComponent *> OnPage() {
    std::vector<TKivoComponent *> out;
    if (!EditStackTest::Page())
      return out;
    // Walks the tree with a stack of its own, taking the last child first. The order is the same
    // for the same tree, which the repeatability of the walk needs. The pointers hold until the
    // next edit, so the list is built anew for each draw.
    std::vector<TKivoComponent *> stack{EditStackTest::Page()};
    while (!stack.empty()) {
      TKivoComponent *c = stack.back();
      stack.pop_back();
      if (c != EditStackTest::Page())
        out.push_back(c);
      for (const auto &child : c->Children())
        stack.push_back(child.get());
    }
    return out;
  }
  TKivoComponent *AnyOnPage() {
    const std::vector<TKivoComponent *> all = OnPage();
    // Null stands for a page without components, and Step's branches turn it into a round that
    // does nothing.
    return all.empty() ? nullptr : all[static_cast<size_t>(Pick(static_cast<int>(all.size())))];
  }
  QPoint AnyPoint() { return EditStackTest::Px(Between(0.3, 7.5), Between(0.3, 10.0)); }

  // One random edit (or a look elsewhere between edits); the name of what was done.
  const char *Step() {
    TKivoReport *report = ProjectManager->ActiveReport();
    // Without a shown page there is nothing to draw from, so a page is made and the walk can go
    // on. This is reached before any draw, so it uses up no random number.
    if (!EditStackTest::Designer()) {
      ProjectToolbarForm()->actnNewReportPage->trigger();
      return "new page";
    }
    TKivoComponent *c = AnyOnPage();
    // The cast also gives null for a null component, so one test of control covers both an empty
    // page and a component that is no control.
    auto *control = dynamic_cast<TKivoControl *>(c);
    // Seventeen of the twenty values have a case of their own. Keys, toolbar styles and aligning
    // have two values each, and 17 to 19 fall to the default, so dragging several controls comes
    // up three times in twenty.
    switch (Pick(20)) {
    case 0: {
      static const TKivoClassInfo *const classes[] = {TKivoText::StaticClass(), TKivoRectangle::StaticClass(),
                                                      TKivoBand::StaticClass(), TKivoLine::StaticClass()};
      QTest::mouseClick(KivoComponentList->Find(classes[Pick(4)])->Button(), Qt::LeftButton);
      const QPoint at = AnyPoint();
      // Sizes run from 20 to 99 pixels across and from 10 to 49 down, so a placement is never a
      // mere click.
      EditStackTest::Drag(at, at + QPoint(20 + Pick(80), 10 + Pick(40)));
      return "create";
    }
    case 1:
      if (!control)
        return "nothing to drag";
      EditStackTest::SelectOnly(control);
      EditStackTest::Drag(EditStackTest::Centre(control), EditStackTest::Centre(control) + QPoint(Pick(81) - 40, Pick(81) - 40));
      return "drag";
    case 2: {
      if (!control)
        return "nothing to size";
      EditStackTest::SelectOnly(control);
      const TKivoRect r = KivoPageRect(control);
      // The offset runs from -10 to 30 in each direction, so controls grow more often than they
      // shrink.
      EditStackTest::Drag(EditStackTest::Px(r.Right, r.Bottom), EditStackTest::Px(r.Right, r.Bottom) + QPoint(Pick(41) - 10, Pick(41) - 10));
      return "size by a handle";
    }
    case 3:
    case 4: {
      if (!c)
        return "nothing to tap";
      EditStackTest::SelectOnly(c);
      static const Qt::Key keys[] = {Qt::Key_Left, Qt::Key_Right, Qt::Key_Up, Qt::Key_Down};
      const Qt::Key key = keys[Pick(4)];
      // One to three presses of the same arrow, with move or size drawn anew for each, so the walk
      // produces runs that merge as well as runs that do not.
      for (int n = 1 + Pick(3); n > 0; --n)
        EditStackTest::Key(key, Pick(2) ? Qt::ControlModifier : Qt::ShiftModifier);
      return "tap";
    }
    case 5:
      if (!c)
        return "nothing to delete";
      EditStackTest::SelectOnly(c);
      EditStackTest::FocusDesigner();
      (Pick(2) ? EditStackTest::Form()->DeleteMI : EditStackTest::Form()->CutMI)->trigger();
      return "delete or cut";
    case 6:
      if (!c)
        return "nothing to paste";
      EditStackTest::SelectOnly(c);
      EditStackTest::FocusDesigner();
      EditStackTest::Form()->CopyMI->trigger();
      // Pastes beside the original or directly on the page, so copies land at different depths.
      EditStackTest::SelectOnly(Pick(2) ? c->Parent() : EditStackTest::Page());
      EditStackTest::Form()->PasteMI->trigger();
      return "paste";
    case 7: {
      TKideTreeDrag &drag = EditStackTest::Context()->TreeDrag();
      drag.Item.Set(ProjectManager->FindKivoComponent(Pick(2) ? QStringLiteral("Customers.city") : QStringLiteral("Orders.total")));
      drag.Kind = TKideDragKind::dkDataField;
      drag.FieldName = Pick(2) ? QStringLiteral("city") : QStringLiteral("total");
      drag.FieldSize = 20;
      drag.Shift = Qt::ControlModifier;
      EditStackTest::Designer()->Input()->DragDrop(drag.TreeControl.data(), AnyPoint());
      return "drop from the tree";
    }
    case 8:
      if (!c)
        return "nothing to edit";
      // A text gets a new Text; any other component gets a number in Tag. The value drawn can
      // equal the present one, and then the round changes nothing.
      if (auto *text = dynamic_cast<TKivoText *>(c))
        EditStackTest::Enter(text, QStringLiteral("Text"), QStringLiteral("T%1").arg(Pick(1000)));
      else
        EditStackTest::Enter(c, QStringLiteral("Tag"), QString::number(Pick(1000)));
      return "panel value";
    case 9:
      if (!c)
        return "nothing to rename";
      // The counter keeps the names distinct. The x after the number keeps them distinct from
      // copies named by adding a digit: without it, a copy of Renamed1 could be called Renamed11,
      // which a later rename would also use.
      EditStackTest::Enter(c, QStringLiteral("Name"), QStringLiteral("Renamed%1x").arg(++FNames));
      return "rename";
    case 10:
    case 11: {
      if (!c)
        return "nothing to style";
      // The second draw may return the same component, so the selection holds one component at
      // times and two at others.
      EditStackTest::Select({c, AnyOnPage()});
      TKideSelectionCommands &commands = EditStackTest::Commands();
      switch (Pick(7)) {
      case 0: commands.SetForeColor(static_cast<TColor>(Pick(0xFFFFFF))); break;
      case 1: commands.SetBackColor(static_cast<TColor>(Pick(0xFFFFFF))); break;
      case 2: commands.SetFillStyle(Pick(8)); break;
      case 3: commands.SetLine(Pick(2), 1 + Pick(4)); break;
      case 4: commands.SetLineStyle(Pick(5)); break;
      case 5: {
        TKivoFont font;
        font.SetSize(6 + Pick(20));
        font.SetStyle(Pick(8));
        commands.SetFont(2 + Pick(4), font);
        break;
      }
      default: commands.SetSelFontJustify(1 + Pick(3)); break;
      }
      return "toolbar style";
    }
    case 12:
    case 13: {
      if (!c)
        return "nothing to align";
      EditStackTest::Select({c, AnyOnPage(), AnyOnPage()});
      // Draws a code from 1 up to that of Back. A code without a menu action gives null and is
      // passed over.
      const int code = 1 + Pick(static_cast<int>(TKideAlign::Back));
      if (QAction *action = EditStackTest::Form()->AlignAction(static_cast<TKideAlign>(code)))
        action->trigger();
      return "align or order";
    }
    case 14:
      switch (Pick(5)) {
      // Opens the connection dialog, so the test must have installed its answer before the walk
      // begins.
      case 4: ProjectToolbarForm()->actnNewDataObject->trigger(); return "new data view";
      case 0: ProjectToolbarForm()->actnNewReportPage->trigger(); return "new page";
      case 1: ProjectToolbarForm()->actnNewGlobalPage->trigger(); return "new global page";
      case 2:
        // Deletes a page only while another remains in the report.
        if (report && report->PageCount() > 1) {
          EditStackTest::SelectOnly(EditStackTest::Page());
          EditStackTest::FocusDesigner();
          EditStackTest::Form()->DeleteMI->trigger();
          return "delete a page";
        }
        return "no page to spare";
      default:
        EditStackTest::Enter(EditStackTest::Page(), QStringLiteral("Orientation"),
                             Pick(2) ? QStringLiteral("poLandscape") : QStringLiteral("poPortrait"));
        return "orientation";
      }
    case 15: {
      // Between edits: a global page opened or closed, another page shown.
      TKivoGlobalPage *global = ProjectManager->GlobalPageCount() ? ProjectManager->GetGlobalPage(Pick(ProjectManager->GlobalPageCount())) : nullptr;
      if (global && report) {
        // A tab means that the page is open, so it is closed, and otherwise opened. Steps on that
        // page must then be undone whichever way it was left.
        if (global->Tab())
          report->UnloadPage(global);
        else
          report->LoadPage(global);
      }
      if (report && report->PageCount() > 0)
        PageDesignerEventHandler->ShowPage(report->GetPage(Pick(report->PageCount())));
      // The test compares this text and "undo" literally to tell rounds that are no edits, so a
      // change of either must be made there as well.
      return "look elsewhere";
    }
    case 16:
      // A few steps back now and then: the next edit drops what they undid.
      for (int n = 1 + Pick(3); n > 0 && EditStackTest::Edits().CanUndo(); --n)
        EditStackTest::Commands().Undo();
      return "undo";
    default:
      if (!c)
        return "nothing to drag";
      EditStackTest::Select({c, AnyOnPage()});
      // The first item selected can be something other than a control, and then there is no centre
      // to drag from. Shift on the press keeps both selected.
      if (auto *first = dynamic_cast<TKivoControl *>(EditStackTest::Sel()->Items(0))) {
        const QPoint from = EditStackTest::Centre(first);
        EditStackTest::Drag(from, from + QPoint(Pick(61) - 30, Pick(61) - 30), Qt::ShiftModifier);
      }
      return "drag of several";
    }
  }

private:
  std::mt19937 FRandom;
  int FNames = 0;
};

} // namespace

TEST_F(EditStackTest, TwoThousandRandomEditsWithSeed20270102UndoToTheFirstBytesAndRedoToTheLast) {
  OpenSample();
  // Far above what 6000 rounds of a few steps each can push. If the bound were reached, the oldest
  // steps would be dropped and the first bytes could not be restored.
  UndoLimit = 100000;
  Confirm = true;
  AnswerConnectionDialog();
  const QByteArray first = Saved();
  TRandomEdits edits(20270102);
  // Covers a walk in which nothing has changed the project yet.
  QByteArray last = first;
  // Until 2,000 edits changed the project; looks, undos and edits that found nothing to
  // change come in between.
  int edited = 0;
  // The ceiling of 6000 rounds ends the loop if edits stop changing the project; the assert after
  // the loop then reports the shortfall.
  for (int i = 0; edited < 2000 && i < 6000; ++i) {
    SCOPED_TRACE(i);
    const QByteArray before = Saved();
    const std::string what = edits.Step();
    // Checked in every round, so the failure names the edit that caused the message, and the trace
    // gives its round.
    ASSERT_TRUE(Messages.isEmpty()) << what << ": " << Messages.join(QLatin1Char('\n')).toStdString();
    // What the top of the stack stands for: the project right after the last edit.
    if (what != "undo" && what != "look elsewhere")
      if (const QByteArray now = Saved(); now != before) {
        // Undo rounds must not touch this. After edits A and B and one undo the project is at A,
        // but B can still be redone, so redoing everything ends at B. If an edit C follows the
        // undo, B is dropped and C becomes the last state.
        last = now;
        ++edited;
      }
  }
  ASSERT_EQ(edited, 2000);
  // Calls the command directly and not through the menu helper, and runs to the bottom of the
  // stack from wherever the last round left it.
  while (Edits().CanUndo())
    Commands().Undo();
  EXPECT_EQ(Saved(), first) << "every step undone";
  // Goes past the position at which the walk stopped if its last rounds were undos, up to the
  // newest step on the stack.
  while (Edits().CanRedo())
    Commands().Redo();
  EXPECT_EQ(Saved(), last) << "every step redone";
  EXPECT_TRUE(Messages.isEmpty()) << Messages.join(QLatin1Char('\n')).toStdString();
  UndoLimit = DefaultUndoLimit;
}
