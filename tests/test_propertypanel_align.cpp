// The alignment commands over a small page: three controls side by side, one container
// with a child, locked controls left alone, tap steps, sizes and the stacking order.

#include "test_propertypanel_fixture.h"

#include <array>
#include <vector>

namespace {

// A component without a place, to see that the commands that place leave it out.
class TAlignPlain : public TKivoComponent {
  // Derives from TKivoComponent rather than TKivoControl, so it has no bounds for the alignment
  // codes to read or set.
  KIVO_CLASS(TAlignPlain)
};
KIVO_IMPLEMENT_CLASS(TAlignPlain, TKivoComponent::StaticClass(), KIVO_FACTORY(TAlignPlain)) {}

// A, B and C are inserted in that order, so they start at sibling indexes 0, 1 and 2. Sizes and
// positions are multiples of a quarter, which doubles hold exactly, and the tap step of .25 keeps
// them so.
class PanelAlignTest : public PanelFixture {
protected:
  void SetUp() override {
    PanelFixture::SetUp();
    TapDist = 0.25;
    A = Add<TKivoRectangle>("A", 1.0, 1.0, 1.0, 0.5);
    B = Add<TKivoRectangle>("B", 3.0, 2.0, 2.0, 1.0);
    C = Add<TKivoRectangle>("C", 4.0, 4.0, 0.5, 2.0);
  }
  struct TBox {
    double L, T, W, H;
  };
  static TBox Box(const TKivoControl *c) { return {c->Left(), c->Top(), c->Width(), c->Height()}; }
  TKivoRectangle *A = nullptr, *B = nullptr, *C = nullptr;
};

// The code only labels a failure, so that a mismatch inside the table loop tells which row it came
// from.
void ExpectBox(const TKivoControl *c, double l, double t, double w, double h, int code) {
  EXPECT_DOUBLE_EQ(c->Left(), l) << c->Name().toStdString() << " code " << code;
  EXPECT_DOUBLE_EQ(c->Top(), t) << c->Name().toStdString() << " code " << code;
  EXPECT_DOUBLE_EQ(c->Width(), w) << c->Name().toStdString() << " code " << code;
  EXPECT_DOUBLE_EQ(c->Height(), h) << c->Name().toStdString() << " code " << code;
}

} // namespace

// The first selected control, A, is the reference for codes 1 to 3, 6 to 9 and 12. Code 2 lines up
// centres: A's lies at 1 + .5 = 1.5, so C, .5 wide, goes to 1.25. Codes 4 and 10 centre a control
// on the page instead: A gets Left (8.5 - 1) / 2 = 3.75, and C gets (8.5 - .5) / 2 = 4, where it
// already was. Codes 17 to 24 shift or resize by TapDist. B keeps its box throughout.
TEST_F(PanelAlignTest, EachCodeOverThreeControlsWithALockedMiddleOne) {
  // Selected A, B, C with B locked; the page is 8.5 x 11.
  struct TCase {
    int Code;
    // In the order A, B, C, matched by index with the controls array in the loop.
    std::array<TBox, 3> Expected;
  } cases[] = {
      {1, {{{1, 1, 1, .5}, {3, 2, 2, 1}, {1, 4, .5, 2}}}},
      {2, {{{1, 1, 1, .5}, {3, 2, 2, 1}, {1.25, 4, .5, 2}}}},
      {3, {{{1, 1, 1, .5}, {3, 2, 2, 1}, {1.5, 4, .5, 2}}}},
      {4, {{{3.75, 1, 1, .5}, {3, 2, 2, 1}, {4, 4, .5, 2}}}},
      {6, {{{1, 1, 1, .5}, {3, 2, 2, 1}, {4, 4, 1, 2}}}},
      {7, {{{1, 1, 1, .5}, {3, 2, 2, 1}, {4, 1, .5, 2}}}},
      {8, {{{1, 1, 1, .5}, {3, 2, 2, 1}, {4, .25, .5, 2}}}},
      {9, {{{1, 1, 1, .5}, {3, 2, 2, 1}, {4, -.5, .5, 2}}}},
      {10, {{{1, 5.25, 1, .5}, {3, 2, 2, 1}, {4, 4.5, .5, 2}}}},
      {12, {{{1, 1, 1, .5}, {3, 2, 2, 1}, {4, 4, .5, .5}}}},
      {17, {{{.75, 1, 1, .5}, {3, 2, 2, 1}, {3.75, 4, .5, 2}}}},
      {18, {{{1.25, 1, 1, .5}, {3, 2, 2, 1}, {4.25, 4, .5, 2}}}},
      {19, {{{1, .75, 1, .5}, {3, 2, 2, 1}, {4, 3.75, .5, 2}}}},
      {20, {{{1, 1.25, 1, .5}, {3, 2, 2, 1}, {4, 4.25, .5, 2}}}},
      {21, {{{1, 1, .75, .5}, {3, 2, 2, 1}, {4, 4, .25, 2}}}},
      {22, {{{1, 1, 1.25, .5}, {3, 2, 2, 1}, {4, 4, .75, 2}}}},
      {23, {{{1, 1, 1, .25}, {3, 2, 2, 1}, {4, 4, .5, 1.75}}}},
      {24, {{{1, 1, 1, .75}, {3, 2, 2, 1}, {4, 4, .5, 2.25}}}},
  };
  for (const TCase &c : cases) {
    // The previous row moved or resized these controls, so each row starts again from the same
    // boxes.
    A->SetBounds(1, 1, 1, .5);
    B->SetBounds(3, 2, 2, 1);
    C->SetBounds(4, 4, .5, 2);
    B->SetLocked(true);
    Select({A, B, C});
    // Cleared after the boxes and the lock are set, so the flag checked at the end of the row
    // comes from the command.
    ProjectManager->ClearChanged();
    Panel->KivoAlign(c.Code);
    const TKivoControl *controls[] = {A, B, C};
    for (int i = 0; i < 3; ++i) {
      const TBox &e = c.Expected[static_cast<size_t>(i)];
      // Results may leave the page: code 9 lines up bottoms, A ends at 1.5, and C, 2 high, gets
      // Top -.5.
      ExpectBox(controls[i], e.L, e.T, e.W, e.H, c.Code);
    }
    EXPECT_TRUE(DataChanged()) << "code " << c.Code;
  }
}

// The lock keeps A from being changed, not from being measured: B goes from 3 to 1 and C from 4 to
// 1.
TEST_F(PanelAlignTest, ALockedReferenceStillServesAsTheReference) {
  A->SetLocked(true);
  Select({A, B, C});
  Panel->KivoAlign(1);
  EXPECT_DOUBLE_EQ(A->Left(), 1.0);
  EXPECT_DOUBLE_EQ(B->Left(), 1.0);
  EXPECT_DOUBLE_EQ(C->Left(), 1.0);
}

// The two outermost controls are the anchors, so there is nothing to space until a third lies
// between them.
TEST_F(PanelAlignTest, SpaceEquallyMovesOnlyTheMiddleControlsAndOnlyControls) {
  // Two change nothing.
  Select({A, B});
  ProjectManager->ClearChanged();
  Panel->KivoAlign(5);
  EXPECT_DOUBLE_EQ(B->Left(), 3.0);
  EXPECT_FALSE(DataChanged());
  // Three by Left order A(1), B(3), C(4): C is last though B reaches further right.
  // Span 1 .. 4.5, widths 3.5, gap 0: B moves to 2.
  auto *plain = static_cast<TAlignPlain *>(Page->InsertChild(CreateKivo<TAlignPlain>()));
  plain->SetNameQuiet("Plain");
  // Selected out of order on purpose: the controls are sorted by position, and Plain takes no part
  // in the count or the gaps.
  Select({C, plain, B, A});
  Panel->KivoAlign(5);
  EXPECT_DOUBLE_EQ(A->Left(), 1.0);
  EXPECT_DOUBLE_EQ(B->Left(), 2.0);
  EXPECT_DOUBLE_EQ(C->Left(), 4.0);
  EXPECT_TRUE(DataChanged());
  // Vertically: A(1, h .5), B(2, h 1), C(4, h 2): span 1 .. 6, heights 3.5, gap .75.
  Panel->KivoAlign(11);
  // A ends at 1.5, and the gap of .75 puts B at 2.25; it then ends at 3.25, again .75 above C.
  EXPECT_DOUBLE_EQ(B->Top(), 2.25);
  EXPECT_DOUBLE_EQ(A->Top(), 1.0);
  EXPECT_DOUBLE_EQ(C->Top(), 4.0);
}

// Moving and sizing treat a selected child differently. Box carries its child along, so the
// child's own Left stays .5 and it isn't shifted twice; a width isn't inherited that way, so code
// 22 widens both.
TEST_F(PanelAlignTest, TapsMoveTheTopLevelAndResizeEveryControl) {
  auto *box = Add<TKivoRectangle>("Box", 5, 5, 2, 2);
  auto *child = Add<TKivoRectangle>("Child", .5, .5, 1, 1, box);
  Select({box, child});
  Panel->KivoAlign(18);
  EXPECT_DOUBLE_EQ(box->Left(), 5.25);
  EXPECT_DOUBLE_EQ(child->Left(), .5);
  Panel->KivoAlign(22);
  EXPECT_DOUBLE_EQ(box->Width(), 2.25);
  EXPECT_DOUBLE_EQ(child->Width(), 1.25);
}

// B is first and gives the width of 2. M mirrors C, so a width set on M must be marked as
// overridden. F isn't selected and gets its 2 through its mirror M. B, the reference, gets no
// mark, nor does M's untouched Height.
TEST_F(PanelAlignTest, SameWidthMarksAndReflectsOnlyWhatItSet) {
  auto *mirror = Add<TKivoRectangle>("M", 0, 6, 1, 1);
  mirror->SetMirror(C);
  auto *follower = Add<TKivoRectangle>("F", 6, 6, 1, 1);
  follower->SetMirror(mirror);
  Select({B, mirror, A});
  Panel->KivoAlign(6);
  EXPECT_DOUBLE_EQ(mirror->Width(), 2.0);
  EXPECT_TRUE(mirror->IsOverridden("Width"));
  EXPECT_DOUBLE_EQ(follower->Width(), 2.0); // reflected from its mirrored control
  EXPECT_FALSE(B->IsOverridden("Width"));
  EXPECT_FALSE(mirror->IsOverridden("Height"));
}

TEST_F(PanelAlignTest, OrderingMovesAmongSiblingsMarksTheProjectAndRepaints) {
  std::vector<std::pair<TKivoComponent *, int>> tree;
  QObject::connect(Context(), &TKideContext::componentOrderChanged, Context(),
                   [&](TKivoComponent *c, int code) { tree.emplace_back(c, code); });
  Select({A});
  ProjectManager->ClearChanged();
  Panel->KivoAlign(15);
  // Code 15 brings A to the front, the last of three siblings. Below, 16 sends it to the back at
  // index 0, 13 steps it one forward and 14 one back.
  EXPECT_EQ(A->Index(), 2);
  EXPECT_TRUE(DataChanged());
  ASSERT_EQ(tree.size(), 1u);
  EXPECT_EQ(tree[0].second, 15);
  Select({A});
  Panel->KivoAlign(16);
  EXPECT_EQ(A->Index(), 0);
  Panel->KivoAlign(13);
  EXPECT_EQ(A->Index(), 1);
  Panel->KivoAlign(14);
  EXPECT_EQ(A->Index(), 0);
  Panel->KivoAlign(14); // already at the back
  EXPECT_EQ(A->Index(), 0);
  // Components without a place reorder too; locked ones stay.
  auto *plain = static_cast<TAlignPlain *>(Page->InsertChild(CreateKivo<TAlignPlain>(), 0));
  plain->SetNameQuiet("Plain");
  C->SetLocked(true);
  Select({plain, C});
  Panel->KivoAlign(15);
  // Plain went in at index 0 and pushed C to 3. Its move to the end frees the lowest place, so the
  // locked C drops to 2 without being moved itself.
  EXPECT_EQ(plain->Index(), Page->ChildCount() - 1);
  EXPECT_EQ(C->Index(), 2);
}

TEST_F(PanelAlignTest, UnknownCodesAndNonControlsDoNothing) {
  auto *plain = static_cast<TAlignPlain *>(Page->InsertChild(CreateKivo<TAlignPlain>()));
  Select({plain});
  // 0, 25 and -3 are no codes at all; the others are valid but find no control to work on. 13 to
  // 16 are left out because they do reorder a component like this one.
  for (int code : {0, 1, 5, 12, 18, 24, 25, -3}) {
    ProjectManager->ClearChanged();
    Panel->KivoAlign(code);
    EXPECT_FALSE(DataChanged()) << code;
  }
  Select({A, B});
  Panel->KivoAlign(99);
  ExpectBox(A, 1, 1, 1, .5, 99);
}
