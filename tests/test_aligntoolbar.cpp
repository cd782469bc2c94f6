// The alignment palette in the whole environment: its twenty buttons made from the
// alignment command table, the order and tap groups shown as the settings say with the
// toolbar closing up around hidden ones, each button running its command on the selection
// after a value typed in the property panel is committed, and no page open.

#include "test_toolbar_fixture.h"

#include "context/kidealigncommands.h"
#include "shell/aligntoolbar.h"
#include "shell/aligntoolbarform.h"

#include "kvcore/components/kvshape.h"
#include "kvcore/kvdefine.h"
#include "kvcore/kvtoolevents.h"

#include <array>

namespace {

// Drives the alignment toolbar with real clicks and compares the result with known positions or
// with the same command run directly. The fixture puts three rectangles on the page and shows the
// toolbar; tests find a button through its palette action, click it and read back the bounds, the
// stacking index or the project's changed flag. Which groups show and how far a tap moves are
// global settings, so a test sets them before the step that uses them. The layout helpers read the
// toolbar's child widgets directly.
class AlignToolbarTest : public ToolbarFixture {
protected:
  void SetUp() override {
    ToolbarFixture::SetUp();
    Palette = AlignmentPaletteForm();
    ASSERT_NE(Palette, nullptr);
    Bar = ShowToolbar(TAlignmentToolbar::StaticClass());
    ASSERT_NE(Bar, nullptr);
    // No two of the three share a left, right, top or bottom edge, a width or a height, so
    // aligning or equating them has something to change.
    A = Add<TKivoRectangle>(QStringLiteral("A"), 1, 1, 1, 0.5);
    B = Add<TKivoRectangle>(QStringLiteral("B"), 3, 2, 2, 1);
    C = Add<TKivoRectangle>(QStringLiteral("C"), 4, 4, 0.5, 2);
  }
  void TearDown() override {
    // These are globals that outlive the fixture; left false, they would hide groups in the next
    // test.
    ShowOrderButtons = ShowTapButtons = true;
    ToolbarFixture::TearDown();
  }
  // Repeats the bounds given in SetUp and also unlocks C, so a test that wants C locked must lock
  // it after this call. Stacking order and selection are left as they are.
  void Place() {
    A->SetBounds(1, 1, 1, 0.5);
    B->SetBounds(3, 2, 2, 1);
    C->SetBounds(4, 4, 0.5, 2);
    C->SetLocked(false);
  }
  using TBoxes = std::array<std::array<double, 4>, 3>;
  // Copies the numbers, so a result taken before the next Place stays comparable. The order is A,
  // B, C, each as left, top, width, height.
  TBoxes Boxes() const {
    TBoxes out;
    const TKivoControl *cs[] = {A, B, C};
    for (int i = 0; i < 3; ++i)
      out[static_cast<size_t>(i)] = {cs[i]->Left(), cs[i]->Top(), cs[i]->Width(), cs[i]->Height()};
    return out;
  }
  // The controls shown on the toolbar from left to right: a button's image name, or "|"
  // for a separator.
  QStringList Shown() const {
    QStringList out;
    // children() gives the order of insertion, not of position, so the list reads left to right
    // only while the two agree; ExpectNoGaps checks that they do.
    for (QObject *child : Bar->children()) {
      auto *w = qobject_cast<QWidget *>(child);
      // isHidden tells whether the widget itself was hidden, whatever the state of its parents.
      if (!w || w->isHidden())
        continue;
      auto *b = qobject_cast<TKivoDesignButton *>(w);
      out << (b ? b->ImageBase() : QStringLiteral("|"));
    }
    return out;
  }
  // Shown controls follow each other without gaps, and the toolbar is as wide as they are.
  void ExpectNoGaps() const {
    int x = 0;
    for (QObject *child : Bar->children()) {
      auto *w = qobject_cast<QWidget *>(child);
      if (!w || w->isHidden())
        continue;
      EXPECT_EQ(w->x(), x) << w->objectName().toStdString();
      x += w->width();
    }
    // The bar is one pixel wider than its contents: shown widths of 23 and 8 would put the second
    // control at 23 and make the bar 32 wide.
    EXPECT_EQ(Bar->width(), x + 1);
  }
  TAlignmentPaletteForm *Palette = nullptr;
  TToolbarPanel *Bar = nullptr;
  TKivoRectangle *A = nullptr, *B = nullptr, *C = nullptr;
};

// The later groups start with their own separator and this one does not, so joining the lists
// never leaves a separator at either end.
const QStringList AlignGroup = {
    "AlignLeft", "AlignHCenter", "AlignRight",  "AlignCenterH", "AlignSpaceH", "AlignWidth", "|",
    "AlignTop",  "AlignVCenter", "AlignBottom", "AlignCenterV", "AlignSpaceV", "AlignHeight"};
const QStringList OrderGroup = {"|", "MoveForward", "MoveBehind", "BringToFront", "SendToBack"};
const QStringList TapGroup = {"|", "TapLeft", "TapRight", "TapUp", "TapDown"};

struct TGroupCase {
  const char *Name;
  bool Order, Tap;
  QStringList Shown;
};

// Covers the four combinations of the two flags. The lists have to stay defined above this table,
// because globals of one source file are initialised in the order they are written.
const TGroupCase GroupCases[] = {
    {"BothGroupsShown", true, true, AlignGroup + OrderGroup + TapGroup},
    {"WithoutTheOrderButtonsTheTapSeparatorFollowsTheAlignments", false, true, AlignGroup + TapGroup},
    {"WithoutTheTapButtons", true, false, AlignGroup + OrderGroup},
    {"WithNeitherOnlyTheTwelveAlignmentsAndTheirSeparator", false, false, AlignGroup},
};

class AlignGroupTest : public AlignToolbarTest, public ::testing::WithParamInterface<TGroupCase> {};

} // namespace

TEST_P(AlignGroupTest, TheGroupsShowAsTheSettingsSayWithoutGaps) {
  const TGroupCase &c = GetParam();
  ShowOrderButtons = c.Order;
  ShowTapButtons = c.Tap;
  ApplicationEventHandler->LoadState();
  EXPECT_EQ(Shown(), c.Shown);
  ExpectNoGaps();
  // Saving the settings applies them the same way, and showing a group again reopens it.
  ShowOrderButtons = ShowTapButtons = true;
  // For the rows that hid a group this reopens it; for the first row it checks that applying the
  // same settings again changes nothing.
  ApplicationEventHandler->SaveState();
  EXPECT_EQ(Shown(), AlignGroup + OrderGroup + TapGroup);
  ExpectNoGaps();
}

// The name becomes part of the test's name, so each must be unique and free of spaces and
// punctuation.
INSTANTIATE_TEST_SUITE_P(Table, AlignGroupTest, ::testing::ValuesIn(GroupCases),
                         [](const ::testing::TestParamInfo<TGroupCase> &info) { return std::string(info.param.Name); });

TEST_F(AlignToolbarTest, EveryActionCarriesItsCodeHintAndCategory) {
  // Fatal, since the loop below indexes twenty entries.
  ASSERT_EQ(Palette->alstAlignment.size(), 20);
  const char *hints[] = {"Align Left Edges",
                         "Align Horizontal Centers",
                         "Align Right Edges",
                         "Center Horizontally",
                         "Space Equally Horizontally",
                         "Equate Widths",
                         "Align Top Edges",
                         "Align Vertical Centers",
                         "Align Bottom Edges",
                         "Center Vertically",
                         "Space Equally Vertically",
                         "Equate Heights",
                         "Move Forward",
                         "Move Behind",
                         "Bring To Front",
                         "Send To Back",
                         "Tap Left",
                         "Tap Right",
                         "Tap Up",
                         "Tap Down"};
  // Codes start at 1 and the lists at 0: code 13 reads entry 12, "Move Forward", and is the first
  // of the Order category.
  for (int code = 1; code <= 20; ++code) {
    QAction *a = Palette->alstAlignment[code - 1];
    EXPECT_EQ(a->property("tag").toInt(), code);
    EXPECT_EQ(a->toolTip(), QString::fromLatin1(hints[code - 1]));
    EXPECT_EQ(a->text(), a->objectName()) << "the caption is the action's own name";
    EXPECT_EQ(a->property("category").toString(), code <= 12   ? QStringLiteral("Alignment")
                                                  : code <= 16 ? QStringLiteral("Order")
                                                               : QStringLiteral("Tap"));
    EXPECT_EQ(ButtonOf(Bar, a)->toolTip(), a->toolTip());
  }
  EXPECT_EQ(Palette->Action(TKideAlign::SpaceH)->objectName(), QStringLiteral("actnSpaceEquallyHorizontally"));
  EXPECT_EQ(Palette->Action(TKideAlign::Narrower), nullptr) << "the sizing taps have no button";
  EXPECT_EQ(Bar->Description(), QStringLiteral("Alignment"));
}

// Each command runs twice from the same start, first directly and then through its button, and the
// results must match. This proves that the button is wired to its command, not that the command is
// right; the tests below check actual positions.
TEST_F(AlignToolbarTest, EachButtonDoesWhatItsCommandDoes) {
  TapDist = 0.25;
  // The same start for every run: the three controls in place, C locked, A behind B.
  auto start = [this] {
    Place();
    // Has to follow Place, which unlocks C.
    C->SetLocked(true);
    A->SetIndex(0);
    B->SetIndex(1);
    Select({A, B, C});
  };
  for (int code = 1; code <= 20; ++code) {
    start();
    Context()->SelectionCommands().KivoAlign(static_cast<TKideAlign>(code));
    const TBoxes expected = Boxes();
    // The boxes say nothing about stacking, so A's index is kept as well to compare the order
    // commands.
    const int expectedIndex = A->Index();
    start();
    Click(ButtonOf(Bar, Palette->Action(static_cast<TKideAlign>(code))));
    EXPECT_EQ(Boxes(), expected) << "code " << code;
    EXPECT_EQ(A->Index(), expectedIndex) << "code " << code;
  }
  EXPECT_TRUE(Messages.isEmpty());
}

TEST_F(AlignToolbarTest, TapRightMovesEachUnlockedTopLevelControlAHundredthOfAnInch) {
  ASSERT_DOUBLE_EQ(TapDist, 0.01);
  // The child sits inside B and is selected along with it. If the tap moved it too, its own left
  // would become 0.11 and it would shift twice on the page.
  auto *child = Add<TKivoRectangle>(QStringLiteral("Child"), 0.1, 0.1, 0.2, 0.2, B);
  C->SetLocked(true);
  Select({A, B, C, child});
  Click(ButtonOf(Bar, Palette->Action(TKideAlign::StepRight)));
  EXPECT_DOUBLE_EQ(A->Left(), 1.01);
  EXPECT_DOUBLE_EQ(B->Left(), 3.01);
  EXPECT_DOUBLE_EQ(C->Left(), 4) << "a locked control stays";
  EXPECT_DOUBLE_EQ(child->Left(), 0.1) << "a child moves with its container, not on its own";
  EXPECT_TRUE(ProjectManager->DataChanged());
}

TEST_F(AlignToolbarTest, AValueTypedInThePanelIsCommittedBeforeTheSelectionIsArranged) {
  // B is the reference (selected first); both get the typed height of 3 before their
  // bottoms are aligned, so A's top lands on B's: 2 + 3 - 3.
  Select({B, A});
  GoTo(QStringLiteral("Height"));
  Edit()->setFocus();
  Edit()->selectAll();
  QTest::keyClicks(Edit(), QStringLiteral("3"));
  // Makes sure the typed value is still pending; had it been committed already, the click would
  // prove nothing.
  ASSERT_TRUE(Panel->EditorModified());
  Click(ButtonOf(Bar, Palette->Action(TKideAlign::Bottoms)));
  EXPECT_DOUBLE_EQ(A->Height(), 3);
  EXPECT_DOUBLE_EQ(B->Height(), 3);
  // Aligned before the commit, A would land at 2.5: B's bottom at 2 + 1, less A's old height of
  // 0.5.
  EXPECT_DOUBLE_EQ(A->Top(), 2) << "aligned after the typed height reached both";
  EXPECT_FALSE(Panel->EditorModified());
}

TEST_F(AlignToolbarTest, WithNoPageOpenEveryButtonDoesNothing) {
  LoadEmptyProject();
  ASSERT_EQ(Context()->CurrentDesigner(), nullptr);
  ShowToolbar(TAlignmentToolbar::StaticClass());
  for (QAction *a : Palette->alstAlignment)
    Click(ButtonOf(Bar, a));
  // The project must still count as unchanged after all the clicks, so a command that moved
  // nothing but marked it changed would fail here.
  EXPECT_FALSE(ProjectManager->DataChanged());
  EXPECT_TRUE(Messages.isEmpty());
}
