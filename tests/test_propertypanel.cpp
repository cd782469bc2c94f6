// The property panel over a real designer selection: which rows a selection gets, editing
// through the in-place editor with keys and mouse, and the faults a panel easily has:
// a refresh that writes, a merge that drops shared properties, half-merged rows, copied
// passwords, and paging or splitting in a panel too small for them.

#include "test_propertypanel_fixture.h"

#include "propertypanel/kidepropeditors.h"

#include "kvcore/kverror.h"
#include "kvcore/kvpropedit.h"

#include <QApplication>
#include <QClipboard>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QLabel>
#include <QScrollBar>
#include <QSplitter>
#include <QTest>
#include <QToolButton>

namespace {

// Two classes whose property names sort differently by character code than without
// regard to case: "ZOrder" before "alpha" by code, after it by letters.
class TPanelCaseA : public TKivoControl {
  KIVO_CLASS(TPanelCaseA)
public:
  int Z = 0, A = 0;
  // Stands behind the "Password" property, which TPanelCaseB lacks, so a selection of both classes
  // must not show that row.
  QString Secret;
};
class TPanelCaseB : public TKivoControl {
  KIVO_CLASS(TPanelCaseB)
public:
  int Z = 0, A = 0;
};
// Registers the pair for each class on its own. The two classes then share no property record,
// just the same names and types, and the panel has to match the records to make one row of them.
template <class T> void CaseProps(TKivoClassInfo &cls) {
  cls.AddProperty(kvprop::Ord<T>(QStringLiteral("ZOrder"), TypeInfoInteger(), [](const T &o) { return o.Z; },
                                 [](T &o, std::int64_t v) { o.Z = static_cast<int>(v); }));
  cls.AddProperty(kvprop::Ord<T>(QStringLiteral("alpha"), TypeInfoInteger(), [](const T &o) { return o.A; },
                                 [](T &o, std::int64_t v) { o.A = static_cast<int>(v); }));
}
KIVO_IMPLEMENT_CLASS(TPanelCaseA, TKivoControl::StaticClass(), KIVO_FACTORY(TPanelCaseA)) {
  CaseProps<TPanelCaseA>(cls);
  cls.AddProperty(kvprop::Str<TPanelCaseA>(QStringLiteral("Password"), [](const TPanelCaseA &o) { return o.Secret; },
                                           [](TPanelCaseA &o, const QString &v) { o.Secret = v; }));
}
KIVO_IMPLEMENT_CLASS(TPanelCaseB, TKivoControl::StaticClass(), KIVO_FACTORY(TPanelCaseB)) { CaseProps<TPanelCaseB>(cls); }

// A control with an enumeration of nine short values and one of three.
class TPanelListy : public TKivoControl {
  KIVO_CLASS(TPanelListy)
public:
  int Nine = 0, Three = 0;
};
KIVO_IMPLEMENT_CLASS(TPanelListy, TKivoControl::StaticClass(), KIVO_FACTORY(TPanelListy)) {
  using T = TPanelListy;
  // Static, so the types outlive this function and the properties can go on referring to them.
  // Nine values are one more than the eight rows the list shows at once and three are fewer, which
  // covers both heights. Values count from 0, so 2 in Three is "b3".
  static const TKivoTypeInfo *nine = MakeEnumType(QStringLiteral("TPanelNine"), {"a1", "a2", "a3", "a4", "a5", "a6", "a7", "a8", "a9"});
  static const TKivoTypeInfo *three = MakeEnumType(QStringLiteral("TPanelThree"), {"b1", "b2", "b3"});
  cls.AddProperty(kvprop::Ord<T>(QStringLiteral("Nine"), nine, [](const T &o) { return o.Nine; }, [](T &o, std::int64_t v) { o.Nine = int(v); }));
  cls.AddProperty(kvprop::Ord<T>(QStringLiteral("Three"), three, [](const T &o) { return o.Three; }, [](T &o, std::int64_t v) { o.Three = int(v); }));
}

// An editor that cannot be made for a component named "Bad", standing for any failure
// part way through a rebuild.
class TFailingEditor : public TKivoIntegerPropertyEditor {
  KIVO_TOOL_CLASS(TFailingEditor, TKivoIntegerPropertyEditor)
public:
  // Looks through all the instances, so the editor is made for "A1" alone but refused for "A1" and
  // "Bad" together. The error leaves the constructor after the base part is built, when the panel
  // is already in the middle of its work.
  TFailingEditor(const TKivoPropInfo *prop, const TKivoPersistentList &instances) : TKivoIntegerPropertyEditor(prop, instances) {
    for (TKivoPersistent *p : instances)
      if (auto *c = dynamic_cast<TKivoComponent *>(p); c && c->Name() == QLatin1String("Bad"))
        KivoError(QStringLiteral("editor refused"));
  }
};

// Installs an editor finder for the duration of a test.
class TEditorHook {
public:
  // Keeps the finder found at construction and puts it back in the destructor, so the global is
  // restored even when a failed assertion returns early from the test.
  explicit TEditorHook(TRegisterFindPropertyEditorClassHook hook) : FSaved(RegisterFindPropertyEditorClassHook) {
    RegisterFindPropertyEditorClassHook = hook;
  }
  ~TEditorHook() { RegisterFindPropertyEditorClassHook = FSaved; }

private:
  TRegisterFindPropertyEditorClassHook FSaved;
};

// Names are tested before types, so "ZOrder" gets the failing editor although it is a plain
// integer. That does no harm in tests with no component named "Bad".
const TKivoPropertyEditorClass *TestEditors(const TKivoTypeInfo *type, const TKivoClassInfo *, const QString &name) {
  if (name == QLatin1String("ZOrder"))
    return TFailingEditor::StaticClass();
  if (name == QLatin1String("Password"))
    return TKidePasswordPropertyEditor::StaticClass();
  if (type == TypeInfoColor())
    return TKideColorPropertyEditor::StaticClass();
  if (type == TKivoFont::StaticClass()->TypeInfo())
    return TKideFontPropertyEditor::StaticClass();
  // No choice made here; such a property, "alpha" for one, still gets a row with an ordinary
  // editor.
  return nullptr;
}

class PropertyPanelTest : public PanelFixture {};

} // namespace

TEST_F(PropertyPanelTest, TypingAValueSetsItOnEverySelectedComponentAndMarksTheProject) {
  auto *a = Add<TKivoRectangle>("R1", 0, 0, 1, 1);
  auto *b = Add<TKivoRectangle>("R2", 1, 0, 2, 1);
  auto *c = Add<TKivoRectangle>("R3", 2, 0, 3, 1);
  Select({a, b, c});
  EXPECT_EQ(Panel->PropertyTypeStr(), "(multiple): Rectangle components");
  EXPECT_EQ(Form->PropertyTypePanel()->text(), " (multiple): Rectangle components");
  GoTo("Width");
  EXPECT_EQ(Edit()->text(), ""); // the widths differ
  // Showing the blank for differing widths must not count as an edit.
  EXPECT_FALSE(DataChanged());
  QTest::keyClicks(Edit(), "2.5");
  EXPECT_TRUE(Panel->EditorModified());
  QTest::keyClick(Edit(), Qt::Key_Return);
  for (TKivoRectangle *r : {a, b, c})
    EXPECT_DOUBLE_EQ(r->Width(), 2.5);
  EXPECT_TRUE(DataChanged());
  // The box shows the value read back and formatted, "2.500", not the "2.5" that was typed.
  EXPECT_EQ(Edit()->text(), "2.500");
  EXPECT_FALSE(Panel->EditorModified());
  EXPECT_TRUE(Messages.isEmpty());

  // A text that is no value changes nothing, says why and shows the value again.
  QTest::keyClicks(Edit(), "x");
  // Whether the x replaced the text or was added to it, "x" or "2.500x", it is no number.
  QTest::keyClick(Edit(), Qt::Key_Return);
  EXPECT_EQ(Messages.size(), 1);
  EXPECT_DOUBLE_EQ(a->Width(), 2.5);
  EXPECT_EQ(Edit()->text(), "2.500");
}

TEST_F(PropertyPanelTest, EscapeRestoresTheValueAndNothingIsApplied) {
  // Equal heights give the row a common value, so Escape has "1.000" to bring back; differing ones
  // would show a blank.
  auto *a = Add<TKivoRectangle>("R1", 0, 0, 1, 1);
  auto *b = Add<TKivoRectangle>("R2", 0, 0, 1, 1);
  Select({a, b});
  GoTo("Height");
  Edit()->selectAll();
  QTest::keyClicks(Edit(), "7");
  QTest::keyClick(Edit(), Qt::Key_Escape);
  EXPECT_EQ(Edit()->text(), "1.000");
  EXPECT_FALSE(Panel->EditorModified());
  // Leaving the row or rebuilding would apply a pending edit; there is none.
  GoTo("Left");
  Select({a});
  EXPECT_DOUBLE_EQ(a->Height(), 1.0);
  EXPECT_DOUBLE_EQ(b->Height(), 1.0);
  EXPECT_FALSE(DataChanged());
}

// Name is listed for one component and missing for two, though both have it. The strict comparison
// of neighbours at the end checks the order and also rules out the same path appearing twice.
TEST_F(PropertyPanelTest, OnlyPropertiesEverySelectedComponentHasAreShown) {
  auto *text = Add<TKivoText>("T1", 0, 0, 1, 1);
  auto *rect = Add<TKivoRectangle>("R1", 0, 0, 1, 1);
  Select({text});
  EXPECT_EQ(Panel->PropertyTypeStr(), "T1: Text component");
  EXPECT_TRUE(RowPaths().contains("Text"));
  EXPECT_TRUE(RowPaths().contains("Name"));
  Select({text, rect});
  EXPECT_EQ(Panel->PropertyTypeStr(), "(multiple selections)");
  const QStringList rows = RowPaths();
  for (const char *lacking : {"Text", "FillStyle", "LineWidth", "Font", "Name"})
    EXPECT_FALSE(rows.contains(lacking)) << lacking;
  for (const char *shared : {"BackColor", "ForeColor", "Height", "Left", "Locked", "Tag", "Top", "Visible", "Width"})
    EXPECT_TRUE(rows.contains(shared)) << shared;
  // Every row edits every selected component.
  for (int i = 0; i < Panel->PropCount(); ++i)
    EXPECT_EQ(Panel->GetEditor(i)->InstanceCount(), 2) << Panel->Row(i)->Path.toStdString();
  // Rows are in name order, letters without regard to case.
  for (int i = 1; i < Panel->PropCount(); ++i)
    EXPECT_LT(KideComparePropNames(Panel->Row(i - 1)->Path, Panel->Row(i)->Path), 0);
}

// Merging two sorted lists side by side works only if the merge compares as the sort did. By code
// Z (90) comes before a (97), by letters after it; if the two disagreed, the merge would step past
// a name that both lists hold.
TEST_F(PropertyPanelTest, SortAndMergeAgreeSoNoSharedPropertyIsDropped) {
  auto *a = Add<TPanelCaseA>("A1", 0, 0, 1, 1);
  auto *b = Add<TPanelCaseB>("B1", 0, 0, 1, 1);
  Select({a, b});
  const QStringList rows = RowPaths();
  EXPECT_TRUE(rows.contains("alpha"));
  EXPECT_TRUE(rows.contains("ZOrder"));
  EXPECT_FALSE(rows.contains("Password"));
  EXPECT_LT(rows.indexOf("alpha"), rows.indexOf("ZOrder"));
  // Two instances show that the row joins the separate records of both classes, not just the first
  // one's.
  EXPECT_EQ(Panel->GetEditor(Panel->IndexOfRow("ZOrder"))->InstanceCount(), 2);
}

TEST_F(PropertyPanelTest, ARefreshShowsValuesButNeverWritesThem) {
  auto *a = Add<TKivoRectangle>("R1", 0, 0, 1, 1);
  auto *b = Add<TKivoRectangle>("R2", 0, 0, 3, 1);
  Select({a, b});
  GoTo("Width");
  ASSERT_EQ(Edit()->text(), "");
  b->SetWidth(1.0); // changed behind the panel's back, then announced
  Panel->Modified(false);
  EXPECT_EQ(Edit()->text(), "1.000");
  // QLineEdit sends textChanged for text set by the program as well as for typing, so a refresh
  // must not be taken for an edit; the row would write it back when left.
  EXPECT_FALSE(Panel->EditorModified());
  a->SetWidth(4.0);
  Panel->Modified(false);
  // With widths 4 and 1 the row is blank again, and that blank must not be written to either of
  // them.
  EXPECT_EQ(Edit()->text(), "");
  // Leaving the row and rebuilding must leave both widths as they are.
  GoTo("Height");
  Panel->BeginUpdate();
  Panel->EndUpdate();
  EXPECT_DOUBLE_EQ(a->Width(), 4.0);
  EXPECT_DOUBLE_EQ(b->Width(), 1.0);
}

TEST_F(PropertyPanelTest, AFailedRebuildLeavesNoRowCoveringPartOfTheSelection) {
  TEditorHook hook(TestEditors);
  auto *a = Add<TPanelCaseA>("A1", 0, 0, 1, 1);
  auto *bad = Add<TPanelCaseA>("Bad", 0, 0, 1, 1);
  // Shows first that the hook alone does not stop a build: the failure below comes from adding
  // "Bad".
  Select({a});
  ASSERT_GT(Panel->PropCount(), 0);
  Select({a, bad});
  // One message means the error was caught and reported, not let out through the selection.
  EXPECT_EQ(Messages.size(), 1);
  EXPECT_EQ(Panel->PropCount(), 0);
  // A hold left standing after the failure would keep later selections from being rebuilt.
  EXPECT_EQ(Panel->HoldUpdate(), 0);
  // The next selection builds normally again.
  Select({a});
  EXPECT_GT(Panel->PropCount(), 0);
  for (int i = 0; i < Panel->PropCount(); ++i)
    EXPECT_EQ(Panel->GetEditor(i)->InstanceCount(), 1);
}

TEST_F(PropertyPanelTest, APasswordIsShownMaskedAndNeverCopied) {
  TEditorHook hook(TestEditors);
  auto *a = Add<TPanelCaseA>("A1", 0, 0, 1, 1);
  a->Secret = "hunter2";
  Select({a});
  GoTo("Password");
  EXPECT_EQ(Edit()->echoMode(), QLineEdit::Password);
  // A known text on the clipboard tells "nothing copied" from "something else copied".
  QApplication::clipboard()->setText("before");
  Edit()->selectAll();
  Panel->CopyData();
  EXPECT_EQ(QApplication::clipboard()->text(), "before");
  // An ordinary row copies its selected text.
  GoTo("alpha");
  Edit()->selectAll();
  Panel->CopyData();
  EXPECT_EQ(QApplication::clipboard()->text(), "0");
  // The same edit box serves each row in turn, so the masking has to be taken off again when the
  // row changes.
  EXPECT_EQ(Edit()->echoMode(), QLineEdit::Normal);
}

TEST_F(PropertyPanelTest, TheCurrentRowSurvivesARebuild) {
  auto *r1 = Add<TKivoRectangle>("R1", 0, 0, 1, 1);
  auto *r2 = Add<TKivoRectangle>("R2", 0, 0, 1, 1);
  auto *t1 = Add<TKivoText>("T1", 0, 0, 1, 1);
  Select({r1});
  // With no earlier row to return to, a new selection starts on Name and not on the first row.
  EXPECT_EQ(Panel->Row(Panel->ItemIndex())->Path, "Name");
  GoTo("FillStyle");
  Select({r1, r2});
  EXPECT_EQ(Panel->Row(Panel->ItemIndex())->Path, "FillStyle");
  EXPECT_FALSE(Edit()->isHidden());
  EXPECT_EQ(Edit()->text(), "bsSolid");
  // Gone from the rows: Name takes over, or the first row when there is no Name.
  Select({t1});
  EXPECT_EQ(Panel->Row(Panel->ItemIndex())->Path, "Name");
  Select({t1, r1});
  // Name was current, but it is not offered for several components, so the first row is taken.
  EXPECT_EQ(Panel->ItemIndex(), 0);
}

TEST_F(PropertyPanelTest, NestedBracketsRebuildOnceAndAStrayEndRebuilds) {
  auto *r1 = Add<TKivoRectangle>("R1", 0, 0, 1, 1);
  auto *r2 = Add<TKivoRectangle>("R2", 0, 0, 1, 1);
  Select({});
  const long long before = Context()->SelectionRebuildCount();
  // Two begins bring the hold to 2. The first end leaves it at 1 and there are still no rows; the
  // second brings it to 0 and makes the one rebuild for both controls.
  Panel->BeginUpdate();
  Panel->BeginUpdate();
  Sel()->SelectControl(r1);
  Sel()->SelectControl(r2);
  Panel->EndUpdate();
  EXPECT_EQ(Panel->PropCount(), 0);
  Panel->EndUpdate();
  EXPECT_EQ(Context()->SelectionRebuildCount(), before + 1);
  EXPECT_EQ(Panel->GetEditor(0)->InstanceCount(), 2);
  // An end without a begin still rebuilds, but the hold must stay at 0. At -1, the next begin
  // would only bring it back to 0 and would hold nothing.
  Panel->EndUpdate();
  EXPECT_EQ(Context()->SelectionRebuildCount(), before + 2);
  EXPECT_EQ(Panel->HoldUpdate(), 0);
}

TEST_F(PropertyPanelTest, HeadersNameTheSelection) {
  Report->SetNameQuiet("Report1");
  TKivoPage *page2 = Report->NewPage();
  Select({Report});
  EXPECT_EQ(Panel->PropertyTypeStr(), "Report1: Report component");
  // Components of one class are named by it, "(multiple): Page components"; a page with a report
  // falls back to "(multiple selections)".
  Select({Page, page2});
  EXPECT_EQ(Panel->PropertyTypeStr(), "(multiple): Page components");
  for (int i = 0; i < Panel->PropCount(); ++i)
    EXPECT_TRUE(Panel->Row(i)->Options & peMultiSelect);
  Select({Page, Report});
  EXPECT_EQ(Panel->PropertyTypeStr(), "(multiple selections)");
  Select({});
  // The form puts a space before the panel's text, and shows this one when nothing is selected.
  EXPECT_EQ(Form->PropertyTypePanel()->text(), " (none)");
  EXPECT_TRUE(Form->lablPropTitle()->text().isEmpty());
  EXPECT_TRUE(Form->memoPropDesc()->toPlainText().isEmpty());
}

TEST_F(PropertyPanelTest, ALockedSelectionOffersOnlyItsLockRows) {
  auto *box = Add<TKivoRectangle>("Box", 0, 0, 4, 4);
  box->SetLocked(true);
  auto *inner = Add<TKivoRectangle>("Inner", 1, 1, 1, 1, box);
  Select({box});
  EXPECT_TRUE(Panel->PropsLocked());
  EXPECT_EQ(Panel->Row(Panel->ItemIndex())->Path, "Locked");
  const int locked = Panel->ItemIndex();
  // Asking for another row is refused and the current one stays.
  Panel->SetItemIndex(Panel->IndexOfRow("Width"));
  EXPECT_EQ(Panel->ItemIndex(), locked);
  // Unlocking through the row is what a locked selection allows.
  QTest::mouseDClick(Edit(), Qt::LeftButton);
  // A double click steps a value to its next one, here from true to false.
  EXPECT_FALSE(box->Locked());
  // A control locked by its container cannot be edited at all.
  box->SetLocked(true);
  // The inner control's own lock was not set; it is held by its parent's. No row of its own could
  // release it, so there is no lock row and the edit box is hidden.
  Select({inner});
  EXPECT_TRUE(Panel->PropsLocked());
  EXPECT_FALSE(Panel->ShowLockedProp());
  EXPECT_TRUE(Edit()->isHidden());
}

TEST_F(PropertyPanelTest, KeysMoveBetweenRowsWithinTheirEnds) {
  auto *r = Add<TKivoRectangle>("R1", 0, 0, 1, 1);
  Select({r});
  Panel->SetItemIndex(0);
  QTest::keyClick(Edit(), Qt::Key_Up);
  EXPECT_EQ(Panel->ItemIndex(), 0);
  QTest::keyClick(Edit(), Qt::Key_Down);
  EXPECT_EQ(Panel->ItemIndex(), 1);
  QTest::keyClick(Edit(), Qt::Key_PageUp);
  // A page up from row 1 stops at row 0; it must not run past the start, just as a page down stays
  // on the last row.
  EXPECT_EQ(Panel->ItemIndex(), 0);
  const int last = Panel->PropCount() - 1;
  Panel->SetItemIndex(last);
  QTest::keyClick(Edit(), Qt::Key_Down);
  EXPECT_EQ(Panel->ItemIndex(), last);
  QTest::keyClick(Edit(), Qt::Key_PageDown);
  EXPECT_EQ(Panel->ItemIndex(), last);
}

TEST_F(PropertyPanelTest, PagingAndTheSplitLineWorkInATinyPanel) {
  auto *r = Add<TKivoRectangle>("R1", 0, 0, 1, 1);
  Select({r});
  // So low that a page holds no whole edit box.
  Form->PropertyScrollBox()->setFixedHeight(12);
  Form->PropertyScrollBox()->setFixedWidth(34);
  QApplication::processEvents();
  // The new sizes must have reached the layout before the panel measures itself, so the events are
  // processed first.
  Panel->ResizeToParent();
  // Starting at row 3 leaves rows on both sides. A page counted in whole rows would be 0 rows here
  // and the keys would do nothing, so a page must move by at least one.
  Panel->SetItemIndex(3);
  QTest::keyClick(Edit(), Qt::Key_PageDown);
  EXPECT_GT(Panel->ItemIndex(), 3);
  const int after = Panel->ItemIndex();
  QTest::keyClick(Edit(), Qt::Key_PageUp);
  EXPECT_LT(Panel->ItemIndex(), after);
  // The split line stays inside a panel narrower than its usual margins.
  ASSERT_LT(Panel->width(), 40);
  // The panel is under 40 wide, so its middle lies closer to the left edge than the 20 at which a
  // drag normally stops. A range built from fixed margins could end up with its lower end above
  // its upper one.
  Panel->SetSplitPos(Panel->width() / 2);
  QTest::mousePress(Panel, Qt::LeftButton, {}, QPoint(Panel->SplitPos(), 5));
  EXPECT_TRUE(Panel->MovingSplit());
  // Far beyond the right edge, so the position has to be cut back to the panel.
  QTest::mouseMove(Panel, QPoint(300, 5));
  QTest::mouseRelease(Panel, Qt::LeftButton, {}, QPoint(300, 5));
  EXPECT_GE(Panel->SplitPos(), 0);
  EXPECT_LE(Panel->SplitPos(), Panel->width());
}

TEST_F(PropertyPanelTest, DraggingTheSplitLineStopsAtItsMarginAndKeepsTheRow) {
  auto *r = Add<TKivoRectangle>("R1", 0, 0, 1, 1);
  Select({r});
  GoTo("Height");
  const int row = Panel->ItemIndex();
  // One pixel beside the line still takes hold of it. The press is at height 5, within the first
  // row, yet it must not make that row current.
  QTest::mousePress(Panel, Qt::LeftButton, {}, QPoint(Panel->SplitPos() + 1, 5));
  QTest::mouseMove(Panel, QPoint(5, 5));
  QTest::mouseRelease(Panel, Qt::LeftButton, {}, QPoint(5, 5));
  EXPECT_EQ(Panel->SplitPos(), 20);
  EXPECT_EQ(Panel->ItemIndex(), row);
  // A click elsewhere makes its row current.
  QTest::mouseClick(Panel, Qt::LeftButton, {}, QPoint(8, TKivoPropertyPanel::RowHeight * 2 + 5));
  // Two whole rows and 5 pixels down is inside the third row, which has index 2.
  EXPECT_EQ(Panel->ItemIndex(), 2);
}

TEST_F(PropertyPanelTest, TheDropDownListOpensAtItsSizeAndPicksAValue) {
  auto *l = Add<TPanelListy>("L1", 0, 0, 1, 1);
  Select({l});
  GoTo("Nine");
  EXPECT_FALSE(Panel->DropDownButton()->isHidden());
  // The rows that show whole, without scrolling: at most eight, the rest scrolls.
  auto wholeRows = [this] {
    // A row counts when its whole rectangle lies inside the viewport, so one cut off at the lower
    // edge is not counted.
    QListWidget *list = Panel->ListEditor();
    int rows = 0;
    for (int i = 0; i < list->count(); ++i)
      rows += list->viewport()->rect().contains(list->visualItemRect(list->item(i))) ? 1 : 0;
    return rows;
  };
  QTest::mouseClick(Panel->DropDownButton(), Qt::LeftButton);
  ASSERT_TRUE(Panel->ListOpen());
  EXPECT_EQ(wholeRows(), 8);
  // At least as wide as the value column, which runs from the split line to the panel's right
  // edge.
  EXPECT_GE(Panel->ListEditor()->width(), Panel->width() - Panel->SplitPos());
  Panel->OpenCloseList();
  EXPECT_FALSE(Panel->ListOpen());
  GoTo("Three");
  QTest::keyClick(Edit(), Qt::Key_Down, Qt::AltModifier);
  ASSERT_TRUE(Panel->ListOpen());
  EXPECT_EQ(wholeRows(), 3);
  // Moving the list's current row picks nothing yet; the Return after it does, and closes the
  // list.
  Panel->ListEditor()->setCurrentRow(2);
  QTest::keyClick(Panel->ListEditor(), Qt::Key_Return);
  EXPECT_EQ(l->Three, 2);
  EXPECT_FALSE(Panel->ListOpen());
  EXPECT_TRUE(DataChanged());
  // Double clicking steps to the next value and wraps after the last.
  QTest::mouseDClick(Edit(), Qt::LeftButton);
  // Three was 2, its last value, so the first double click wraps to 0 and the second goes on to 1.
  EXPECT_EQ(l->Three, 0);
  QTest::mouseDClick(Edit(), Qt::LeftButton);
  EXPECT_EQ(l->Three, 1);
}

TEST_F(PropertyPanelTest, ScrollingClosesAnOpenListAtTheNextPaint) {
  auto *l = Add<TPanelListy>("L1", 0, 0, 1, 1);
  Select({l});
  // Low enough that the rows do not fit, so there is a scroll bar to move; the assertion below
  // makes sure of it.
  Form->PropertyScrollBox()->setFixedHeight(80);
  QApplication::processEvents();
  Panel->ResizeToParent();
  ASSERT_FALSE(Form->PropertyScrollBar()->isHidden());
  GoTo("Nine");
  Panel->OpenCloseList();
  ASSERT_TRUE(Panel->ListOpen());
  Form->PropertyScrollBar()->setValue(Form->PropertyScrollBar()->value() + 20);
  // The list is closed while painting, not by the scroll itself. Unlike update(), which waits for
  // the event loop, repaint() draws at once, so the result can be checked on the next line.
  Panel->repaint();
  EXPECT_FALSE(Panel->ListOpen());
}

TEST_F(PropertyPanelTest, FontExpandsIntoItsPartsAndTheyEditEverySelectedFont) {
  TEditorHook hook(TestEditors);
  auto *t1 = Add<TKivoText>("T1", 0, 0, 1, 1);
  auto *t2 = Add<TKivoText>("T2", 0, 0, 1, 1);
  Select({t1, t2});
  const int font = Panel->IndexOfRow("Font");
  // The index is used directly below, so a missing row must end the test here.
  ASSERT_GE(font, 0);
  EXPECT_TRUE(Panel->Row(font)->Expandable);
  Panel->SetExpanded(font, true);
  // A part's path is its parent's name, a dot and its own name, and it becomes a row once the
  // parent is expanded.
  GoTo("Font.Size");
  Edit()->selectAll();
  QTest::keyClicks(Edit(), "14");
  QTest::keyClick(Edit(), Qt::Key_Return);
  EXPECT_DOUBLE_EQ(t1->Font().Size(), 14.0);
  EXPECT_DOUBLE_EQ(t2->Font().Size(), 14.0);
  // The parts stay open across a rebuild, and the dialog sets every font.
  Select({t1, t2});
  EXPECT_GE(Panel->IndexOfRow("Font.Size"), 0);
  // The font dialog is reached through a global function, replaced here so that no window waits
  // for a user. It is put back on the last line, so what lies between uses EXPECT: a failed ASSERT
  // would leave the test before that.
  const auto dialogProc = KideFontDialogProc;
  KideFontDialogProc = [](TKivoFont &f) {
    f.SetName("Courier New");
    return true;
  };
  GoTo("Font");
  QTest::mouseClick(Panel->EditButton(), Qt::LeftButton);
  EXPECT_EQ(t1->Font().Name(), "Courier New");
  EXPECT_EQ(t2->Font().Name(), "Courier New");
  // The dialog changed the name alone, so the size typed earlier must survive.
  EXPECT_DOUBLE_EQ(t2->Font().Size(), 14.0);
  KideFontDialogProc = dialogProc;
}

TEST_F(PropertyPanelTest, AnEditReachesTheControlsThatMirrorTheEditedOne) {
  auto *master = Add<TKivoRectangle>("Master", 0, 0, 1, 1);
  auto *copy = Add<TKivoRectangle>("Copy", 3, 0, 1, 1);
  copy->SetMirror(master);
  Select({master});
  GoTo("Width");
  Edit()->selectAll();
  QTest::keyClicks(Edit(), "2");
  QTest::keyClick(Edit(), Qt::Key_Return);
  // Copy was 1 wide and follows its master to 2 without being selected.
  EXPECT_DOUBLE_EQ(copy->Width(), 2.0);
  // Editing the mirror makes the property its own; the menu reverts it.
  Select({copy});
  GoTo("Width");
  Edit()->selectAll();
  QTest::keyClicks(Edit(), "5");
  QTest::keyClick(Edit(), Qt::Key_Return);
  EXPECT_TRUE(copy->IsOverridden("Width"));
  EXPECT_TRUE(Panel->RowMirrorOverridden(Panel->ItemIndex()));
  // Brings the menu's items up to date for the current row, which the test needs because it opens
  // no menu. Triggering a disabled action does nothing in Qt, so the item must be enabled for the
  // revert to happen.
  Form->PreparePopup();
  EXPECT_TRUE(Form->RevertMirroredValueMI()->isEnabled());
  Form->RevertMirroredValueMI()->trigger();
  EXPECT_FALSE(copy->IsOverridden("Width"));
  // Back to the master's 2, not to the 1 it was created with.
  EXPECT_DOUBLE_EQ(copy->Width(), 2.0);
}

TEST_F(PropertyPanelTest, SettingsOfTheEditorSection) {
  {
    // The braces end the lock before the form loads its settings.
    TKivoSettingsLock lock("Editor");
    KivoSettings->WriteInteger("PropertyWidth", 200);
    KivoSettings->WriteBool("ShowPropertyDesc", false);
    KivoSettings->WriteInteger("PropertyDescHeight", 60);
  }
  Form->LoadSettings();
  // The stored 200 is cut to 127, while the 10 stored further down is taken as it is, although a
  // drag would stop at 20.
  EXPECT_EQ(Panel->SplitPos(), 127);
  EXPECT_TRUE(Form->PropertyDesc()->isHidden());
  // With the pane hidden the splitter's handle takes no room either, so there is nothing to drag
  // it open by.
  EXPECT_EQ(Form->PropertyDescSplitter()->handleWidth(), 0);
  Form->PropertyHintsMI()->trigger();
  EXPECT_TRUE(ShowPropertyDesc);
  EXPECT_FALSE(Form->PropertyDesc()->isHidden());
  QApplication::processEvents();
  // The height was loaded while the pane was hidden and is applied once it is shown; the layout
  // needs the events processed first.
  EXPECT_EQ(Form->PropertyDescSplitter()->sizes().value(1), 60);
  {
    TKivoSettingsLock lock("Editor");
    KivoSettings->WriteInteger("PropertyWidth", 10);
  }
  // The stored ShowPropertyDesc is still false, so this load also undoes the menu's change, and
  // false is what gets saved below.
  Form->LoadSettings();
  EXPECT_EQ(Panel->SplitPos(), 10);
  ShowChangedProps = false;
  Form->SaveSettings();
  // Reopened so that the checks read what was stored.
  KivoSettingsReopen();
  TKivoSettingsLock lock("Editor");
  // Each default differs from the value expected, 0 against 10 and true against false, so a key
  // that was never written fails the test.
  EXPECT_EQ(KivoSettings->ReadInteger("PropertyWidth", 0), 10);
  EXPECT_FALSE(KivoSettings->ReadBool("ShowChangedProps", true));
  EXPECT_FALSE(KivoSettings->ReadBool("ShowPropertyDesc", true));
}

TEST_F(PropertyPanelTest, TheDescriptionPaneNamesTheCurrentProperty) {
  auto *r = Add<TKivoRectangle>("R1", 0, 0, 1, 1);
  Select({r});
  GoTo("Width");
  EXPECT_EQ(Form->lablPropTitle()->text(), "Width property");
  EXPECT_EQ(Form->memoPropDesc()->toPlainText(), "Width of the component, in the project's units.");
  auto *l = Add<TPanelListy>("L1", 0, 0, 1, 1);
  Select({l});
  GoTo("Nine");
  // A property without a description gets this text, so the pane does not go on showing the one
  // for Width.
  EXPECT_EQ(Form->memoPropDesc()->toPlainText(), "No description available.");
}
