// The commands on the selection, with the environment around them: the alignment commands
// over a small page (three controls side by side, one container with a child, locked
// controls left alone, tap steps, sizes and the stacking order), the one table they are
// named in, and the selection-wide style setters.

#include "test_propertypanel_fixture.h"

#include "context/kidealigncommands.h"
#include "kvcore/components/kvtext.h"
#include "shell/menumanager.h"

#include <QMenu>
#include <QSignalSpy>

#include <array>
#include <vector>

namespace {

// A component without a place, to see that the commands that place leave it out.
class TAlignPlain : public TKivoComponent {
  KIVO_CLASS(TAlignPlain)
};
// The parent class is TKivoComponent and not a control class, so it has no bounds. The tests
// therefore insert it with CreateKivo and InsertChild instead of Add, which takes a position and a
// size.
KIVO_IMPLEMENT_CLASS(TAlignPlain, TKivoComponent::StaticClass(), KIVO_FACTORY(TAlignPlain)) {}

class SelectionCommandsTest : public PanelFixture {
protected:
  void SetUp() override {
    // The base setup goes first, because Add below needs the page to put the controls on.
    PanelFixture::SetUp();
    // The distance of one tap: StepLeft takes A from 1 to 0.75 and Wider takes its width from 1 to
    // 1.25. Quarters are exact in binary, so repeated steps add no rounding.
    TapDist = 0.25;
    // The order of these three calls is also the stacking order: A, B and C get the indexes 0, 1
    // and 2, which the ordering test counts on.
    A = Add<TKivoRectangle>("A", 1.0, 1.0, 1.0, 0.5);
    B = Add<TKivoRectangle>("B", 3.0, 2.0, 2.0, 1.0);
    C = Add<TKivoRectangle>("C", 4.0, 4.0, 0.5, 2.0);
  }
  // The fields stand in the order left, top, width, height, which the rows of expected boxes rely
  // on.
  struct TBox {
    double L, T, W, H;
  };
  static TBox Box(const TKivoControl *c) { return {c->Left(), c->Top(), c->Width(), c->Height()}; }
  static TKideSelectionCommands &Commands() { return Context()->SelectionCommands(); }
  TKivoRectangle *A = nullptr, *B = nullptr, *C = nullptr;
};

// The code serves only to name the failing command in the message; it has no part in the
// comparison.
void ExpectBox(const TKivoControl *c, double l, double t, double w, double h, int code) {
  EXPECT_DOUBLE_EQ(c->Left(), l) << c->Name().toStdString() << " code " << code;
  EXPECT_DOUBLE_EQ(c->Top(), t) << c->Name().toStdString() << " code " << code;
  EXPECT_DOUBLE_EQ(c->Width(), w) << c->Name().toStdString() << " code " << code;
  EXPECT_DOUBLE_EQ(c->Height(), h) << c->Name().toStdString() << " code " << code;
}

} // namespace

// Runs each command from the same starting boxes. The first selected control, A, is the reference
// for the aligning and same-size commands, B is locked and must stay at 3, 2, 2, 1 in each row,
// and C shows the effect. The centring commands use the page instead and the taps use TapDist, so
// there A changes too.
TEST_F(SelectionCommandsTest, EachCodeOverThreeControlsWithALockedMiddleOne) {
  // Selected A, B, C with B locked; the page is 8.5 x 11.
  using K = TKideAlign;
  struct TCase {
    TKideAlign Code;
    // The boxes of A, B and C after one command. HCenters: A's centre is 1 + 0.5 = 1.5, so C, 0.5
    // wide, goes to 1.25. Bottoms: A ends at 1.5, so C, 2 high, goes to -0.5; a control may leave
    // the page. HCenterInParent: A goes to (8.5 - 1) / 2 = 3.75, and C to (8.5 - 0.5) / 2 = 4,
    // where it already was.
    std::array<TBox, 3> Expected;
  } cases[] = {
      {K::Lefts, {{{1, 1, 1, .5}, {3, 2, 2, 1}, {1, 4, .5, 2}}}},
      {K::HCenters, {{{1, 1, 1, .5}, {3, 2, 2, 1}, {1.25, 4, .5, 2}}}},
      {K::Rights, {{{1, 1, 1, .5}, {3, 2, 2, 1}, {1.5, 4, .5, 2}}}},
      {K::HCenterInParent, {{{3.75, 1, 1, .5}, {3, 2, 2, 1}, {4, 4, .5, 2}}}},
      {K::SameWidth, {{{1, 1, 1, .5}, {3, 2, 2, 1}, {4, 4, 1, 2}}}},
      {K::Tops, {{{1, 1, 1, .5}, {3, 2, 2, 1}, {4, 1, .5, 2}}}},
      {K::VCenters, {{{1, 1, 1, .5}, {3, 2, 2, 1}, {4, .25, .5, 2}}}},
      {K::Bottoms, {{{1, 1, 1, .5}, {3, 2, 2, 1}, {4, -.5, .5, 2}}}},
      {K::VCenterInParent, {{{1, 5.25, 1, .5}, {3, 2, 2, 1}, {4, 4.5, .5, 2}}}},
      {K::SameHeight, {{{1, 1, 1, .5}, {3, 2, 2, 1}, {4, 4, .5, .5}}}},
      {K::StepLeft, {{{.75, 1, 1, .5}, {3, 2, 2, 1}, {3.75, 4, .5, 2}}}},
      {K::StepRight, {{{1.25, 1, 1, .5}, {3, 2, 2, 1}, {4.25, 4, .5, 2}}}},
      {K::StepUp, {{{1, .75, 1, .5}, {3, 2, 2, 1}, {4, 3.75, .5, 2}}}},
      {K::StepDown, {{{1, 1.25, 1, .5}, {3, 2, 2, 1}, {4, 4.25, .5, 2}}}},
      {K::Narrower, {{{1, 1, .75, .5}, {3, 2, 2, 1}, {4, 4, .25, 2}}}},
      {K::Wider, {{{1, 1, 1.25, .5}, {3, 2, 2, 1}, {4, 4, .75, 2}}}},
      {K::Shorter, {{{1, 1, 1, .25}, {3, 2, 2, 1}, {4, 4, .5, 1.75}}}},
      {K::Taller, {{{1, 1, 1, .75}, {3, 2, 2, 1}, {4, 4, .5, 2.25}}}},
  };
  for (const TCase &c : cases) {
    // Each row starts from the same boxes, so that no result depends on the command before it.
    A->SetBounds(1, 1, 1, .5);
    B->SetBounds(3, 2, 2, 1);
    C->SetBounds(4, 4, .5, 2);
    B->SetLocked(true);
    Select({A, B, C});
    // Cleared after the setup and just before the command, so the mark checked below can only come
    // from KivoAlign.
    ProjectManager->ClearChanged();
    Commands().KivoAlign(c.Code);
    const TKivoControl *controls[] = {A, B, C};
    for (int i = 0; i < 3; ++i) {
      const TBox &e = c.Expected[static_cast<size_t>(i)];
      ExpectBox(controls[i], e.L, e.T, e.W, e.H, static_cast<int>(c.Code));
    }
    EXPECT_TRUE(DataChanged()) << "code " << static_cast<int>(c.Code);
  }
}

// A lock keeps a control from being changed, not from being measured: B and C still go to A's left
// edge at 1.
TEST_F(SelectionCommandsTest, ALockedReferenceStillServesAsTheReference) {
  A->SetLocked(true);
  Select({A, B, C});
  Commands().KivoAlign(TKideAlign::Lefts);
  EXPECT_DOUBLE_EQ(A->Left(), 1.0);
  EXPECT_DOUBLE_EQ(B->Left(), 1.0);
  EXPECT_DOUBLE_EQ(C->Left(), 1.0);
}

// The outer two controls stay and only those between them move, so with two selected there is
// nothing to do and the project must stay unmarked.
TEST_F(SelectionCommandsTest, SpaceEquallyMovesOnlyTheMiddleControlsAndOnlyControls) {
  // Two change nothing.
  Select({A, B});
  ProjectManager->ClearChanged();
  Commands().KivoAlign(TKideAlign::SpaceH);
  EXPECT_DOUBLE_EQ(B->Left(), 3.0);
  EXPECT_FALSE(DataChanged());
  // Three by Left order A(1), B(3), C(4): C is last though B reaches further right.
  // Span 1 .. 4.5, widths 3.5, gap 0: B moves to 2.
  auto *plain = static_cast<TAlignPlain *>(Page->InsertChild(CreateKivo<TAlignPlain>()));
  plain->SetNameQuiet("Plain");
  // Selected in reverse and with the placeless component among them. The result is the same as for
  // A, B, C, so the order comes from the positions and not from the selection, and the component
  // takes no share of the span.
  Select({C, plain, B, A});
  Commands().KivoAlign(TKideAlign::SpaceH);
  EXPECT_DOUBLE_EQ(A->Left(), 1.0);
  EXPECT_DOUBLE_EQ(B->Left(), 2.0);
  EXPECT_DOUBLE_EQ(C->Left(), 4.0);
  EXPECT_TRUE(DataChanged());
  // Vertically: A(1, h .5), B(2, h 1), C(4, h 2): span 1 .. 6, heights 3.5, gap .75.
  Commands().KivoAlign(TKideAlign::SpaceV);
  // A ends at 1.5, and the gap of 0.75 puts B at 2.25. B then ends at 3.25, and the same gap leads
  // to 4, where C already stands.
  EXPECT_DOUBLE_EQ(B->Top(), 2.25);
  EXPECT_DOUBLE_EQ(A->Top(), 1.0);
  EXPECT_DOUBLE_EQ(C->Top(), 4.0);
}

// A child's position is relative to its container, so it travels along when the container moves;
// stepping it as well would move it twice. A width is not carried along in that way, so the
// resizing taps apply to both.
TEST_F(SelectionCommandsTest, TapsMoveTheTopLevelAndResizeEveryControl) {
  auto *box = Add<TKivoRectangle>("Box", 5, 5, 2, 2);
  auto *child = Add<TKivoRectangle>("Child", .5, .5, 1, 1, box);
  Select({box, child});
  Commands().KivoAlign(TKideAlign::StepRight);
  EXPECT_DOUBLE_EQ(box->Left(), 5.25);
  EXPECT_DOUBLE_EQ(child->Left(), .5);
  Commands().KivoAlign(TKideAlign::Wider);
  EXPECT_DOUBLE_EQ(box->Width(), 2.25);
  EXPECT_DOUBLE_EQ(child->Width(), 1.25);
}

TEST_F(SelectionCommandsTest, SameWidthMarksAndReflectsOnlyWhatItSet) {
  auto *mirror = Add<TKivoRectangle>("M", 0, 6, 1, 1);
  // Builds a chain: M mirrors C, and F mirrors M. A width set on M therefore has to reach F,
  // though F is not selected.
  mirror->SetMirror(C);
  auto *follower = Add<TKivoRectangle>("F", 6, 6, 1, 1);
  follower->SetMirror(mirror);
  // B comes first, so its width of 2 is the one that is copied.
  Select({B, mirror, A});
  Commands().KivoAlign(TKideAlign::SameWidth);
  EXPECT_DOUBLE_EQ(mirror->Width(), 2.0);
  // A value set on a mirroring control must be marked as its own. The reference B and the
  // untouched Height get no such mark.
  EXPECT_TRUE(mirror->IsOverridden("Width"));
  EXPECT_DOUBLE_EQ(follower->Width(), 2.0); // reflected from its mirrored control
  EXPECT_FALSE(B->IsOverridden("Width"));
  EXPECT_FALSE(mirror->IsOverridden("Height"));
}

TEST_F(SelectionCommandsTest, OrderingMovesAmongSiblingsMarksTheProjectAndRepaints) {
  std::vector<std::pair<TKivoComponent *, TKideAlign>> tree;
  // Records each announced component with its code, so that the number of signals can be checked
  // as well as their content.
  QObject::connect(Context(), &TKideContext::componentOrderChanged, Context(),
                   [&](TKivoComponent *c, TKideAlign code) { tree.emplace_back(c, code); });
  Select({A});
  ProjectManager->ClearChanged();
  Commands().KivoAlign(TKideAlign::Front);
  // The highest index is the front: of three children A goes from 0 to 2.
  EXPECT_EQ(A->Index(), 2);
  EXPECT_TRUE(DataChanged());
  ASSERT_EQ(tree.size(), 1u);
  EXPECT_EQ(tree[0].second, TKideAlign::Front);
  Select({A});
  Commands().KivoAlign(TKideAlign::Back);
  EXPECT_EQ(A->Index(), 0);
  Commands().KivoAlign(TKideAlign::Forward);
  EXPECT_EQ(A->Index(), 1);
  Commands().KivoAlign(TKideAlign::Behind);
  EXPECT_EQ(A->Index(), 0);
  Commands().KivoAlign(TKideAlign::Behind); // already at the back
  EXPECT_EQ(A->Index(), 0);
  // Components without a place reorder too; locked ones stay.
  auto *plain = static_cast<TAlignPlain *>(Page->InsertChild(CreateKivo<TAlignPlain>(), 0));
  plain->SetNameQuiet("Plain");
  // The children are now Plain, A, B, C at 0 to 3. Plain goes to the end, which moves C from 3 to
  // 2 although the locked C itself is not reordered.
  C->SetLocked(true);
  Select({plain, C});
  Commands().KivoAlign(TKideAlign::Front);
  EXPECT_EQ(plain->Index(), Page->ChildCount() - 1);
  EXPECT_EQ(C->Index(), 2);
}

TEST_F(SelectionCommandsTest, UnknownCodesAndNonControlsDoNothing) {
  auto *plain = static_cast<TAlignPlain *>(Page->InsertChild(CreateKivo<TAlignPlain>()));
  Select({plain});
  // 0, 25 and -3 lie outside the table's range of 1 to 24. The others are real codes that find no
  // control to work on.
  for (int code : {0, 1, 5, 12, 18, 24, 25, -3}) {
    ProjectManager->ClearChanged();
    Commands().KivoAlign(static_cast<TKideAlign>(code));
    EXPECT_FALSE(DataChanged()) << code;
  }
  // With controls selected, 99 can only be refused for its value and not for want of something to
  // align.
  Select({A, B});
  Commands().KivoAlign(static_cast<TKideAlign>(99));
  ExpectBox(A, 1, 1, 1, .5, 99);
}

// Walks the table by number and checks both directions: from code to row, and from the menu item,
// action entry or key back to that row. A new command needs its row, its unique name, and a menu
// item or a key.
TEST_F(SelectionCommandsTest, TheTableNamesEveryCodeOnceAndTheMenusAndKeysAreMadeFromIt) {
  QSet<QString> names;
  for (int code = 1; code <= 24; ++code) {
    const TKideAlignCommand *c = KivoAlignCommand(code);
    ASSERT_NE(c, nullptr) << code;
    EXPECT_EQ(static_cast<int>(c->Code), code);
    EXPECT_FALSE(names.contains(QString::fromLatin1(c->Name))) << c->Name;
    names << QString::fromLatin1(c->Name);
    // The component menu holds the first sixteen, tagged with their codes; the tap commands
    // are keys only.
    QAction *item = MainForm()->AlignAction(c->Code);
    EXPECT_EQ(item != nullptr, c->Group != TKideAlignGroup::Tap) << c->Name;
    if (item) {
      EXPECT_EQ(KivoMenuTag(item), code);
      EXPECT_EQ(item->text(), QString::fromLatin1(c->MenuCaption));
      // The list is built before the search, so that the entry for this menu item can be found in
      // it.
      MainForm()->BuildActionList();
      const TKivoShortCut *entry = MainForm()->ActionList().FindCommand(item);
      ASSERT_NE(entry, nullptr) << c->Name;
      EXPECT_EQ(entry->Desc(), QString::fromLatin1(c->Description));
    } else {
      // A tap command has no menu item, so its key is the only way to it. Comparing the row found
      // by key with this row also proves that no two tap commands share a key.
      ASSERT_NE(c->Key, 0) << c->Name;
      EXPECT_EQ(KivoAlignCommandForKey(c->Key), c);
    }
  }
  EXPECT_EQ(KivoAlignCommand(0), nullptr);
  EXPECT_EQ(KivoAlignCommand(25), nullptr);
  EXPECT_EQ(KivoAlignCommandForKey(0), nullptr);
}

TEST_F(SelectionCommandsTest, StyleSettersSkipLockedControlsAndMarkTheProject) {
  auto *r1 = Add<TKivoRectangle>("R1", 0, 0, 1, 1);
  auto *r2 = Add<TKivoRectangle>("R2", 0, 0, 1, 1);
  auto *t1 = Add<TKivoText>("T1", 0, 0, 1, 1);
  Select({});
  // With nothing selected the getters still answer, and these are the values they give.
  EXPECT_EQ(Commands().FillStyle(), 8);
  EXPECT_EQ(Commands().ForeColor(), 0x1FFFFFFF);
  // The locked R2 is selected with the others, so its unchanged colour of 0 shows that the setter
  // passes over it without stopping there: T1, which comes after it, is still coloured.
  r2->SetLocked(true);
  Select({r1, r2, t1});
  Commands().SetForeColor(0x0000FF);
  EXPECT_EQ(r1->ForeColor(), 0x0000FF);
  EXPECT_EQ(r2->ForeColor(), 0);
  EXPECT_EQ(t1->ForeColor(), 0x0000FF);
  EXPECT_TRUE(DataChanged());
  Commands().SetLine(1, 3.0);
  EXPECT_DOUBLE_EQ(r1->LineWidth(), 3.0);
  EXPECT_EQ(Commands().LineWidth(), 3.0);
  Commands().SetSelFontJustify(2);
  EXPECT_EQ(int(t1->FontJustify()), 2);
}

// Every setter, and SetLine as much as the others, tells the project editors once, and
// leaves the notices flowing for whatever changes next.
TEST_F(SelectionCommandsTest, EveryStyleChangeIsAnnouncedOnceAndSetLineHoldsNothingBack) {
  auto *r1 = Add<TKivoRectangle>("R1", 0, 0, 1, 1);
  Select({r1});
  // Counts the notices. The count is never reset, so the checks below compare running totals.
  struct TCounter : TKivoMasterProjectEditor {
    int Modified = 0;
    void AfterPropertiesModified() override { ++Modified; }
  };
  // ref holds the counter for the length of the test; the plain pointer beside it only gives
  // access to the Modified field.
  TKivoRef<TKivoProjectEditor> ref(new TCounter);
  auto *counter = static_cast<TCounter *>(ref.Get());
  PropertyPanelEventHandler->AddEditor(counter);
  Commands().SetLine(0, 2.0);
  EXPECT_EQ(counter->Modified, 1);
  Commands().SetForeColor(0x00FF00);
  EXPECT_EQ(counter->Modified, 2);
  GoTo("Width");
  // Taken after GoTo, so that any notice caused by moving to the row is left out and only the edit
  // is counted.
  const int before = counter->Modified;
  Edit()->setText("2.5");
  QTest::keyClick(Edit(), Qt::Key_Return);
  EXPECT_EQ(counter->Modified, before + 1) << "an edit in the panel after SetLine is announced as well";
  // Taken off the handler before ref goes out of scope, so the handler is not left with an editor
  // whose holder is gone.
  PropertyPanelEventHandler->RemoveEditor(counter);
}
