// Mouse input on a real designer control, driven by Qt Test mouse events: creating by
// dragging out a rectangle, moving on a 0.1-inch grid, resizing by a handle, rubber
// bands with their modifier keys, clicks with Shift, Ctrl and Alt, and the zoom tool.

#include "kivo_test.h"

#include "context/kidecontext.h"
#include "designer/kidedesigner.h"
#include "designer/kidedesignerinput.h"
#include "designer/kidedesignerlist.h"
#include "designer/kidedesignerpips.h"
#include "context/kidedesignerprefs.h"
#include "designer/kidedesignerselection.h"
#include "designer/kidedesignerview.h"
#include "kvcore/components/kvcomponents.h"
#include "kvcore/kvdefine.h"
#include "kvcore/kvprocs.h"
#include "kvcore/kvproj.h"

#include <QMouseEvent>
#include <QSignalSpy>
#include <QTest>
#include <functional>
#include <vector>

namespace {

// Drives a shown designer with synthetic mouse events and checks what its input code leaves in the
// page, the selection and the context. The fixture builds a page at 96 pixels to the inch; tests
// name places in inches, the view turns them into pixels, and small helpers deliver press, move
// and release. The plain tests follow single gestures, while the table of modes runs five
// operations twice: once with a proper release and once with the release lost. The hook for added
// components is a global, so the fixture swaps it in before a test and puts the old one back after
// it.
std::vector<TKivoComponent *> GAnnounced;
// Keeps the bare pointer without owning it. The list outlives the page of a test, which is why
// SetUp empties it before the next one.
void RecordAdded(TKivoComponent *c) { GAnnounced.push_back(c); }

// The parent takes ownership and the returned pointer is borrowed from it. The place is in inches
// relative to the parent: a text at 1, 0.5 in a band at 0.5, 6 lies at 1.5, 6.5 on the page.
TKivoText *AddText(TKivoComponent *parent, const QString &name, double l, double t, double w, double h) {
  auto c = CreateKivo<TKivoText>();
  c->SetNameQuiet(name);
  c->SetBounds(l, t, w, h);
  return static_cast<TKivoText *>(parent->InsertChild(std::move(c)));
}

// The designer is built on raw pointers to the context and the page, so both have to exist before
// it and go after it.
class DesignerInputTest : public KivoTest {
protected:
  void SetUp() override {
    KivoTest::SetUp();
    // Preferences are globals and a test here changes one of them (SnapToGrid), so the defaults
    // are put back before a designer is built.
    ResetPreferenceDefaults();
    ResetDesignerPreferenceDefaults();
    StandardComponentClasses();
    Context = std::make_unique<TKideContext>();
    GAnnounced.clear();
    // Saved so that TearDown can restore it; otherwise later tests would go on recording into
    // GAnnounced.
    FSavedAdd = AddComponentProc;
    AddComponentProc = RecordAdded;
    FPage = CreateKivo<TKivoPage>();
    FPage->SetNameQuiet(QStringLiteral("Page1"));
    FDesigner = std::make_unique<TKIDEDesigner>(Context.get(), FPage.get());
    // Fixes the scale whatever the screen is: at 100 % one inch is 96 pixels, and the pixel
    // offsets in the tests (96 for an inch, 48 for half of one) depend on it.
    FDesigner->ViewEx()->SetDPI(96, 96);
    // 12.5 by 13.5 inches at this scale, so that places such as 6, 7 lie within the window.
    FDesigner->resize(1200, 1300);
    FDesigner->SetZoomTool(false);
    FDesigner->show();
    // A failure here skips the test body, but googletest still runs TearDown. The designer exists
    // by now, so TearDown can use it.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(FDesigner.get()));
    FDesigner->Modified();
  }
  void TearDown() override {
    FDesigner->SetZoomTool(false);
    // The designer goes first because it was given raw pointers to the page and the context.
    FDesigner.reset();
    FPage.reset();
    AddComponentProc = FSavedAdd;
    Context.reset();
    KivoTest::TearDown();
  }
  TKIDEDesignerSelection *Sel() const { return FDesigner->SelectionEx(); }
  TKIDEDesignerView *View() const { return FDesigner->ViewEx(); }
  // Goes through the view at the moment of the call, so the result holds for the current zoom and
  // scroll position only. Call it again after either changes.
  QPoint Px(double x, double y) const { return QPoint(View()->XI2D(x), View()->YI2D(y)); }

  // The point is in the designer's own widget coordinates. A press without a matching Release
  // leaves the operation running, which is how the lost release is played below.
  void Press(QPoint p, Qt::KeyboardModifiers m = Qt::NoModifier, Qt::MouseButton b = Qt::LeftButton) {
    QTest::mousePress(FDesigner.get(), b, m, p);
  }
  void Release(QPoint p, Qt::KeyboardModifiers m = Qt::NoModifier, Qt::MouseButton b = Qt::LeftButton) {
    QTest::mouseRelease(FDesigner.get(), b, m, p);
  }
  // A move with the left button held, as the window system sends it during a drag.
  void MoveHeld(QPoint p, Qt::KeyboardModifiers m = Qt::NoModifier) {
    // A move has no button of its own: the fourth argument stays NoButton and the fifth says what
    // is held. That held LeftButton keeps an operation going; the same event with NoButton there
    // ends it.
    QMouseEvent e(QEvent::MouseMove, p, FDesigner->mapToGlobal(p), Qt::NoButton, Qt::LeftButton, m);
    // Delivered before the call returns, so a test can check the effect on its next line.
    QApplication::sendEvent(FDesigner.get(), &e);
  }
  // Press and release at the same point with no move between them, so an operation sees a
  // rectangle without extent.
  void Click(QPoint p, Qt::KeyboardModifiers m = Qt::NoModifier) { QTest::mouseClick(FDesigner.get(), Qt::LeftButton, m, p); }
  // Moves halfway first and then to the end, so the last move already stands where the release
  // comes. The modifiers are the same for the whole gesture.
  void DragTo(QPoint from, QPoint to, Qt::KeyboardModifiers m = Qt::NoModifier) {
    Press(from, m);
    MoveHeld((from + to) / 2, m);
    MoveHeld(to, m);
    Release(to, m);
  }

  // Declared ahead of the page and the designer: members are destroyed in reverse order, so the
  // designer would go first even without the resets in TearDown.
  std::unique_ptr<TKideContext> Context;
  std::unique_ptr<TKivoPage> FPage;
  std::unique_ptr<TKIDEDesigner> FDesigner;
  TKivoComponentProc FSavedAdd = nullptr;
};

} // namespace

TEST_F(DesignerInputTest, CreateByDraggingOutASnappedRectangle) {
  // Set up before the creation starts, so it catches two signals: the start and the end. The
  // second one, at index 1, has to carry a null class.
  QSignalSpy ended(Context.get(), &TKideContext::creationModeChanged);
  Context->StartCreation(TKivoText::StaticClass(), false);
  // The corners snap to tenths: 1.02 and 2.03 become 1.0 and 2.0, 3.04 and 2.58 become 3.0 and
  // 2.6. That leaves a width of 2.0 and a height of 0.6.
  DragTo(Px(1.02, 2.03), Px(3.04, 2.58));
  ASSERT_EQ(FPage->ChildCount(), 1);
  auto *t = dynamic_cast<TKivoText *>(FPage->Child(0));
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(t->Name(), QStringLiteral("Text1"));
  EXPECT_EQ(t->Owner(), FPage.get());
  EXPECT_NEAR(t->Left(), 1.0, 1e-9);
  EXPECT_NEAR(t->Top(), 2.0, 1e-9);
  EXPECT_NEAR(t->Width(), 2.0, 1e-9);
  EXPECT_NEAR(t->Height(), 0.6, 1e-9);
  // Exactly one announcement, and of the very component that is on the page.
  EXPECT_EQ(GAnnounced, std::vector<TKivoComponent *>{t});
  EXPECT_EQ(Sel()->Count(), 1);
  EXPECT_TRUE(Sel()->IsSelected(t));
  EXPECT_FALSE(Sel()->FocusRectActive());
  EXPECT_EQ(Context->CreationClass(), nullptr) << "creation mode ends";
  ASSERT_EQ(ended.count(), 2) << "the toolbars hear that it ended";
  EXPECT_EQ(ended.at(1).at(0).value<const TKivoClassInfo *>(), nullptr);
}

TEST_F(DesignerInputTest, CreationClickPlacesDefaultSizeAndRepeatsWithShiftAndNamesUniquely) {
  // The second argument asks for a repeating creation; with false the mode ends after one
  // component, as in the test above.
  Context->StartCreation(TKivoText::StaticClass(), true);
  AddText(FPage.get(), QStringLiteral("text1"), 6, 6, 1, 0.25); // taken, in another case
  // There is no rectangle to take a size from, so the text gets the default 1 by 0.25. The place
  // still snaps: 2.03 to 2.0 and 3.06 to 3.1.
  Click(Px(2.03, 3.06));
  ASSERT_EQ(FPage->ChildCount(), 2);
  auto *t = static_cast<TKivoText *>(FPage->Child(1));
  EXPECT_EQ(t->Name(), QStringLiteral("Text2"));
  EXPECT_NEAR(t->Left(), 2.0, 1e-9);
  EXPECT_NEAR(t->Top(), 3.1, 1e-9);
  EXPECT_DOUBLE_EQ(t->Width(), 1.0);
  EXPECT_DOUBLE_EQ(t->Height(), 0.25);
  EXPECT_EQ(Context->CreationClass(), TKivoText::StaticClass()) << "a repeating creation stays on";
  // Creation is still on, so a plain click makes another text. Text1 (as "text1") and Text2 are
  // taken, which leaves Text3.
  Click(Px(4, 4));
  EXPECT_EQ(FPage->Child(2)->Name(), QStringLiteral("Text3"));
  // Numbers are counted for the name of the class: three texts on the page do not keep the first
  // rectangle from being 1.
  EXPECT_EQ(TKIDEDesignerInput::UniqueName(FPage.get(), TKivoRectangle::StaticClass()), QStringLiteral("Rectangle1"));
}

TEST_F(DesignerInputTest, CreationWhereNothingTakesTheClassEndsAndClicksNormally) {
  auto *t = AddText(FPage.get(), QStringLiteral("T"), 1, 1, 2, 1);
  Context->StartCreation(TKivoPage::StaticClass(), false); // a page goes into no page
  // The press has to do two things: give up the creation, and then act as an ordinary press, which
  // selects the text under it and starts a drag.
  Press(Px(1.5, 1.5));
  EXPECT_EQ(Context->CreationClass(), nullptr);
  EXPECT_TRUE(Sel()->IsSelected(t));
  EXPECT_TRUE(Sel()->Dragging());
  Release(Px(1.5, 1.5));
  EXPECT_EQ(FPage->ChildCount(), 1);
}

TEST_F(DesignerInputTest, MovesOnATenthInchGridBySnappedOffsets) {
  auto *t = AddText(FPage.get(), QStringLiteral("T"), 1, 1, 2, 1);
  auto *off = AddText(FPage.get(), QStringLiteral("Off"), 4.03, 1, 1, 1);
  // Both are selected before the press. T is pressed below, and since it is already selected the
  // press must not reduce the selection to T alone.
  Sel()->SelectControl(off);
  Sel()->SelectControl(t);
  FDesigner->Modified();
  const QPoint start = Px(1.5, 1.5);
  Press(start); // on a selected control: the whole selection drags
  ASSERT_TRUE(Sel()->Dragging());
  EXPECT_EQ(Sel()->Count(), 2);
  struct Step {
    int dx, dy;
    double left, top;
  };
  // 4 pixels are 0.042 inch and snap to nothing; 5 pixels are 0.052 and snap to 0.1.
  for (const Step &s : {Step{4, 0, 1.0, 1.0}, Step{5, 0, 1.1, 1.0}, Step{5, 4, 1.1, 1.0}, Step{-5, 5, 0.9, 1.1}, Step{0, 0, 1.0, 1.0}}) {
    SCOPED_TRACE(testing::Message() << s.dx << "," << s.dy);
    // The offset counts from the press point and not from the previous move. So the order of the
    // steps does not matter, and 0, 0 at the end brings the control back to 1.0 after it stood at
    // 0.9.
    MoveHeld(start + QPoint(s.dx, s.dy));
    EXPECT_NEAR(t->Left(), s.left, 1e-9);
    EXPECT_NEAR(t->Top(), s.top, 1e-9);
  }
  MoveHeld(start + QPoint(5, 0));
  // The offset is what snaps, not the position: 4.03 plus 0.1 gives 4.13, where snapping the
  // position would give 4.1.
  EXPECT_NEAR(off->Left(), 4.13, 1e-9) << "an off-grid control keeps its offset from the grid";
  // Its handles follow the control.
  EXPECT_EQ(FDesigner->PipsEx()->FindPipAt(Px(1.1, 1.0))->Control(), t);
  Release(start + QPoint(5, 0));
  EXPECT_FALSE(Sel()->Dragging());
  // The list of dragged controls lives only as long as the drag; the release has to empty it.
  EXPECT_TRUE(Sel()->DragList().empty());
}

TEST_F(DesignerInputTest, LockedControlsStayPut) {
  auto *t = AddText(FPage.get(), QStringLiteral("T"), 1, 1, 2, 1);
  t->SetLocked(true);
  const QPoint start = Px(1.5, 1.5);
  Press(start);
  // 40 pixels are 0.417 inch, far beyond the half step of 0.05 at which an unlocked control would
  // start to move.
  MoveHeld(start + QPoint(40, 40));
  Release(start + QPoint(40, 40));
  EXPECT_DOUBLE_EQ(t->Left(), 1);
  // Nor by its handle.
  Press(Px(3, 2));
  // The press before this was at 3, 2, the bottom right corner, where a resize would begin for an
  // unlocked control.
  MoveHeld(Px(3, 2) + QPoint(40, 40));
  Release(Px(3, 2) + QPoint(40, 40));
  EXPECT_DOUBLE_EQ(t->Width(), 2);
}

TEST_F(DesignerInputTest, ResizesByAHandleAndTurnsOverTheOppositeEdge) {
  auto *t = AddText(FPage.get(), QStringLiteral("T"), 1, 1, 2, 1);
  Sel()->SelectControl(t);
  // The handles have to stand at the selected control before the press, or the press at its corner
  // would not find one.
  FDesigner->Modified();
  const QPoint corner = Px(3, 2); // handle 4, bottom right
  Press(corner);
  ASSERT_NE(FDesigner->Input()->SizingPip(), nullptr);
  EXPECT_EQ(FDesigner->Input()->SizingPip()->Index(), 4);
  MoveHeld(corner + QPoint(10, 29)); // 0.104 and 0.302 inch
  EXPECT_NEAR(t->Width(), 2.1, 1e-9);
  EXPECT_NEAR(t->Height(), 1.3, 1e-9);
  // 240 pixels to the left are 2.5 inches, which takes the right edge from 3 to 0.5. The opposite
  // edge stays at 1 and becomes the right one, so the control spans 0.5 to 1.
  MoveHeld(corner + QPoint(-2 * 96 - 48, 0)); // past the left edge by half an inch
  EXPECT_NEAR(t->Left(), 0.5, 1e-9);
  EXPECT_NEAR(t->Width(), 0.5, 1e-9);
  EXPECT_EQ(FDesigner->Input()->SizingPip()->Index(), 6) << "the handle took the left side's role";
  Release(corner + QPoint(-2 * 96 - 48, 0));
  EXPECT_EQ(FDesigner->Input()->Mode(), TKideInputMode::Idle);
}

TEST_F(DesignerInputTest, RubberBandSelectsWhatLiesInsideAndShiftAdds) {
  auto *a = AddText(FPage.get(), QStringLiteral("A"), 1, 1, 1, 0.5);
  auto *b = AddText(FPage.get(), QStringLiteral("B"), 3, 1, 1, 0.5);
  auto *c = AddText(FPage.get(), QStringLiteral("C"), 1, 4, 1, 0.5);
  // Selected beforehand and outside the first band, to show that a band without Shift replaces the
  // selection: the count after it is 2, not 3.
  Sel()->SelectControl(c);
  // The band spans 0.5 to 4.5 across and 0.5 to 2 down. A ends at 2 across and B at 4, so both lie
  // wholly inside.
  DragTo(Px(0.5, 0.5), Px(4.5, 2));
  EXPECT_EQ(Sel()->Count(), 2);
  EXPECT_TRUE(Sel()->IsSelected(a));
  EXPECT_TRUE(Sel()->IsSelected(b));
  EXPECT_FALSE(Sel()->FocusRectActive());
  // With Shift the band toggles what it covers and keeps the rest.
  DragTo(Px(0.5, 3.5), Px(2.5, 5), Qt::ShiftModifier);
  EXPECT_EQ(Sel()->Count(), 3);
  EXPECT_TRUE(Sel()->IsSelected(c));
  // Partly covered controls are left alone.
  DragTo(Px(0.5, 0.5), Px(1.5, 2));
  // The band ends at 1.5 and A at 2, so A is not taken. The three controls selected before are
  // dropped all the same, which leaves none.
  EXPECT_EQ(Sel()->Count(), 0);
}

TEST_F(DesignerInputTest, CtrlAltBandOverAPlainControlFallsBackToThePage) {
  auto *big = AddText(FPage.get(), QStringLiteral("Big"), 0.5, 0.5, 7, 5);
  // Lies over Big but is a child of the page, so a band that belongs to the page can select it.
  auto *a = AddText(FPage.get(), QStringLiteral("A"), 1, 1, 1, 0.5);
  (void)big;
  Press(Px(0.8, 0.8), Qt::ControlModifier | Qt::AltModifier);
  // The press is on Big at a spot A does not cover. A text holds no children to choose from, so
  // the band works on the page.
  EXPECT_EQ(FDesigner->Input()->SelectParent(), FPage.get());
  MoveHeld(Px(2.5, 2), Qt::ControlModifier | Qt::AltModifier);
  Release(Px(2.5, 2), Qt::ControlModifier | Qt::AltModifier);
  // The band from 0.8 to 2.5 across and 0.8 to 2 down encloses A. Big reaches far beyond it and is
  // left out.
  EXPECT_EQ(Sel()->Count(), 1);
  EXPECT_TRUE(Sel()->IsSelected(a));
  // Over a container the band selects among its children.
  auto band = CreateKivo<TKivoBand>();
  band->SetNameQuiet(QStringLiteral("Band1"));
  band->SetBounds(0.5, 6, 7, 2);
  auto *bd = FPage->InsertChild(std::move(band));
  // Lies at 1.5, 6.5 on the page and ends at 2.5, 7, inside the band dragged below from 1.2, 6.2
  // to 2.8, 7.5.
  auto *inner = AddText(bd, QStringLiteral("Inner"), 1, 0.5, 1, 0.5);
  FDesigner->Modified();
  Press(Px(1.2, 6.2), Qt::ControlModifier | Qt::AltModifier);
  EXPECT_EQ(FDesigner->Input()->SelectParent(), bd);
  MoveHeld(Px(2.8, 7.5), Qt::ControlModifier | Qt::AltModifier);
  Release(Px(2.8, 7.5), Qt::ControlModifier | Qt::AltModifier);
  EXPECT_TRUE(Sel()->IsSelected(inner));
  EXPECT_EQ(Sel()->Count(), 1);
}

TEST_F(DesignerInputTest, ClicksWithModifierKeys) {
  auto *a = AddText(FPage.get(), QStringLiteral("A"), 1, 1, 1, 0.5);
  auto *b = AddText(FPage.get(), QStringLiteral("B"), 3, 1, 1, 0.5);
  auto shape = CreateKivo<TKivoRectangle>();
  shape->SetNameQuiet(QStringLiteral("R"));
  shape->SetBounds(5, 1, 1, 1);
  FPage->InsertChild(std::move(shape));
  // The clicks build on one another: A alone, then A and B, then B alone. Alt and Ctrl leave it at
  // B, and Shift+Alt brings A back. Changing one click changes what the later checks expect.
  Click(Px(1.5, 1.2));
  EXPECT_EQ(Sel()->Count(), 1);
  Click(Px(3.5, 1.2), Qt::ShiftModifier);
  EXPECT_EQ(Sel()->Count(), 2) << "Shift adds";
  Click(Px(1.5, 1.2), Qt::ShiftModifier);
  EXPECT_FALSE(Sel()->IsSelected(a)) << "Shift on a selected one removes it";
  Click(Px(1.5, 1.2), Qt::AltModifier);
  EXPECT_FALSE(Sel()->IsSelected(a)) << "Alt alone does nothing";
  const int hpos = FDesigner->HorzScrollBar() ? FDesigner->HorzScrollBar()->value() : 0;
  Click(Px(1.5, 1.2), Qt::ControlModifier);
  EXPECT_EQ(Sel()->Count(), 1) << "Ctrl only centres";
  EXPECT_TRUE(Sel()->IsSelected(b));
  (void)hpos;
  // The point is worked out anew, so it still hits A if the Ctrl click moved the view. Selecting
  // by type takes A and B but not the rectangle, hence 2.
  Click(Px(1.5, 1.2), Qt::ShiftModifier | Qt::AltModifier);
  EXPECT_EQ(Sel()->Count(), 2) << "Shift+Alt selects every text of the page";
  EXPECT_TRUE(Sel()->IsSelected(a));
  // A right click on an unselected control selects only it.
  QTest::mouseClick(FDesigner.get(), Qt::RightButton, Qt::NoModifier, Px(5.5, 1.5));
  // Both texts were selected before the right click on the rectangle, so a count of 1 shows that
  // they were dropped.
  EXPECT_EQ(Sel()->Count(), 1);
}

TEST_F(DesignerInputTest, ShiftCtrlSelectsTheChildren) {
  auto band = CreateKivo<TKivoBand>();
  band->SetNameQuiet(QStringLiteral("Band1"));
  band->SetBounds(0.5, 0.5, 7, 2);
  auto *bd = FPage->InsertChild(std::move(band));
  AddText(bd, QStringLiteral("I1"), 1, 0.5, 1, 0.5);
  AddText(bd, QStringLiteral("I2"), 3, 0.5, 1, 0.5);
  FDesigner->Modified();
  // 6, 2 is on the band but on neither text, which lie at 1.5 to 2.5 and 3.5 to 4.5 across.
  Click(Px(6, 2), Qt::ShiftModifier | Qt::ControlModifier);
  // The two children only: the clicked band is not selected with them.
  EXPECT_EQ(Sel()->Count(), 2);
  EXPECT_EQ(Sel()->Items(0)->Name(), QStringLiteral("I1"));
}

TEST_F(DesignerInputTest, ZoomToolClickDragShiftAndRightClick) {
  FDesigner->SetZoomTool(true);
  EXPECT_TRUE(FDesigner->ZoomTool());
  Click(Px(2, 2));
  // One step is 25 percentage points, from 100 to 125. The rest of the test starts from this zoom.
  EXPECT_DOUBLE_EQ(FDesigner->ZoomFactor(), 125) << "a click zooms in one step";
  EXPECT_FALSE(FDesigner->ZoomTool()) << "without Shift the tool switches off";
  EXPECT_FALSE(Sel()->FocusRectActive());

  FDesigner->SetZoomTool(true);
  FDesigner->resize(801, 601);
  FDesigner->Modified();
  // At 125 % an inch is 120 pixels, so the rectangle is 240 by 120 pixels, or 242 by 122 with its
  // rim. At 100 % that width is 193.6 pixels, and 800 over 193.6 gives about 413 %. The height
  // alone would allow about 615 %, so the width decides.
  const QPoint a = Px(1, 1), b = Px(3, 2);
  Press(a, Qt::ShiftModifier);
  MoveHeld(b, Qt::ShiftModifier);
  EXPECT_TRUE(Sel()->FocusRectActive());
  Release(b, Qt::ShiftModifier);
  EXPECT_TRUE(FDesigner->ZoomTool()) << "Shift keeps the tool on";
  EXPECT_FALSE(Sel()->FocusRectActive()) << "and the rectangle is gone before the next click";
  // The rectangle with its one-pixel rim, 2 inches and 2 pixels wide, fills 800 pixels.
  EXPECT_NEAR(FDesigner->ZoomFactor(), 800.0 / ((b.x() - a.x() + 2) / 120.0 * 96) * 100, 0.5);

  const double before = FDesigner->ZoomFactor();
  QTest::mouseClick(FDesigner.get(), Qt::RightButton, Qt::ShiftModifier, Px(2, 2));
  // A step down takes 25 off whatever the zoom is, here from about 413 to 388; it does not go to
  // the next multiple of 25.
  EXPECT_DOUBLE_EQ(FDesigner->ZoomFactor(), before - 25);
  EXPECT_TRUE(FDesigner->ZoomTool());
  QTest::mouseClick(FDesigner.get(), Qt::RightButton, Qt::NoModifier, Px(2, 2));
  EXPECT_FALSE(FDesigner->ZoomTool());
}

TEST_F(DesignerInputTest, StatusTextAndCursorFollowThePointer) {
  auto *t = AddText(FPage.get(), QStringLiteral("Text1"), 1, 1, 2, 1);
  QString status;
  FDesigner->Input()->SetMouseStatusEvent([&](const QString &s) { status = s; });
  // A move with no button held. 1.52 and 1.49 both snap to 1.5, and with snapping on the text
  // shows one decimal.
  QTest::mouseMove(FDesigner.get(), Px(1.52, 1.49));
  EXPECT_EQ(status, QStringLiteral(" Loc: 1.5 x 1.5       [Text1]"));
  EXPECT_EQ(FDesigner->cursor().shape(), t->Cursor());
  // With snapping off the text shows three decimals and the pointer's own place.
  SnapToGrid = false;
  QTest::mouseMove(FDesigner.get(), Px(5, 5));
  EXPECT_EQ(status, QStringLiteral(" Loc: 5.000 x 5.000       [Page1]"));
  EXPECT_EQ(FDesigner->cursor().shape(), Qt::ArrowCursor);
  // During a rubber band the text gives the start and the size.
  Press(Px(5, 5));
  MoveHeld(Px(5.5, 6));
  MoveHeld(Px(6, 7));
  // The start stays at the press point 5, 5 while the size follows the pointer: 6 - 5 across and 7
  // - 5 down.
  EXPECT_EQ(status, QStringLiteral(" Loc: 5.000 x 5.000     Size: 1.000, 2.000"));
  Release(Px(6, 7));
  FDesigner->SetZoomTool(true);
  QTest::mouseMove(FDesigner.get(), Px(5.5, 5));
  // BitmapCursor is the shape Qt reports for a cursor made from a picture, as the zoom tool has.
  EXPECT_EQ(FDesigner->cursor().shape(), Qt::BitmapCursor);
}

TEST_F(DesignerInputTest, DropFromTheProjectTreeMirrorsWithCtrl) {
  auto *item = AddText(FPage.get(), QStringLiteral("Src"), 1, 1, 2.5, 0.75);
  // Plays the tree's widget. A bare object will do, as the test uses it only to identify the
  // source of the drag.
  QObject tree;
  Context->TreeDrag().TreeControl = &tree;
  Context->TreeDrag().Item.Set(item);
  Context->TreeDrag().Shift = Qt::ControlModifier;
  QObject stranger;
  // Only the source noted in the record is accepted, even though the record holds an item.
  EXPECT_FALSE(FDesigner->Input()->DragOver(&stranger));
  ASSERT_TRUE(FDesigner->Input()->DragOver(&tree));
  // The place snaps from 4.03 to 4.0, while the width of 2.5 comes from the dragged item.
  FDesigner->Input()->DragDrop(&tree, Px(4.03, 5.02));
  ASSERT_EQ(FPage->ChildCount(), 2);
  auto *m = static_cast<TKivoText *>(FPage->Child(1));
  EXPECT_EQ(m->Mirror(), item);
  EXPECT_EQ(m->Name(), QStringLiteral("Text1"));
  EXPECT_NEAR(m->Left(), 4.0, 1e-9);
  EXPECT_NEAR(m->Width(), 2.5, 1e-9);
  EXPECT_TRUE(Sel()->IsSelected(m));
  EXPECT_FALSE(Context->TreeDrag().Item.Get()) << "the tree's record is cleared";
  // Without Ctrl and without a text factory nothing is made.
  Context->TreeDrag().Item.Set(item);
  // Shift is not written again, so this counts on the first drop having reset it with the rest; a
  // Control left over would make another mirror.
  FDesigner->Input()->DragDrop(&tree, Px(4, 7));
  EXPECT_EQ(FPage->ChildCount(), 2);
  // The context outlives this function's local tree object, so it must not keep its address.
  Context->TreeDrag().TreeControl = nullptr;
}

// Each operation as the state machine runs it: what press begins it, what the move does and
// what the release leaves; then the same operation when its release is lost (the next move
// arrives with the button up).
struct TModeCase {
  const char *What;
  TKideInputMode Mode;
  // Prepares the page and the context for the operation as well as giving the point, so it may run
  // only once in a test.
  std::function<QPoint(TKideContext &, TKIDEDesigner &, TKivoPage &)> Setup; // gives the press point
  Qt::KeyboardModifiers Mods;
  QPoint Move;                                     // pixels from the press point
  std::function<bool(TKIDEDesigner &, TKivoPage &)> Released; // the release's effect
  std::function<bool(TKIDEDesigner &, TKivoPage &)> Lost;     // the effect when it is lost
};

// Googletest finds this by the type of its argument, so it has to stay in the namespace of
// TModeCase. Without it a failure would print the case as raw bytes.
void PrintTo(const TModeCase &c, std::ostream *os) { *os << c.What; }

class DesignerInputModeTest : public DesignerInputTest, public ::testing::WithParamInterface<TModeCase> {
protected:
  // Call this before Press: it adds the controls, starts the creation or switches on the tool that
  // decides which mode the press begins.
  QPoint Start() { return GetParam().Setup(*Context, *FDesigner, *FPage); }
};

// Does what Px does, but as a free function, because the cases below are built outside any
// fixture.
QPoint PixelOf(TKIDEDesigner &d, double x, double y) { return QPoint(d.View()->XI2D(x), d.View()->YI2D(y)); }

// The cast is unchecked: the child at this index has to be a text. The cases create only texts.
TKivoText *Text(TKivoPage &page, int i) { return static_cast<TKivoText *>(page.Child(i)); }

// The lost release divides the cases. Creating, zooming and the rubber band act on release, so
// without one they leave nothing behind. Sizing and dragging change the control with every move,
// so it stays where the last held move put it. The table is built before main runs, so its
// functions may touch the designer only when they are called.
const TModeCase ModeCases[] = {
    {"creating places a component where the rectangle ends", TKideInputMode::Creating,
     [](TKideContext &ctx, TKIDEDesigner &d, TKivoPage &) {
       ctx.StartCreation(TKivoText::StaticClass(), false);
       return PixelOf(d, 1, 1);
     },
     {}, QPoint(96, 48),
     [](TKIDEDesigner &, TKivoPage &p) { return p.ChildCount() == 1 && std::abs(Text(p, 0)->Width() - 1) < 1e-9; },
     [](TKIDEDesigner &, TKivoPage &p) { return p.ChildCount() == 0; }},
    {"sizing resizes the one selected control", TKideInputMode::Sizing,
     [](TKideContext &, TKIDEDesigner &d, TKivoPage &p) {
       // A resize needs the control selected beforehand, since the press has to land on a handle.
       // 96 pixels to the right make the width 3 instead of 2.
       d.SelectionEx()->SelectControl(AddText(&p, QStringLiteral("T"), 1, 1, 2, 1));
       d.Modified();
       return PixelOf(d, 3, 2);
     },
     {}, QPoint(96, 0),
     [](TKIDEDesigner &, TKivoPage &p) { return std::abs(Text(p, 0)->Width() - 3) < 1e-9; },
     [](TKIDEDesigner &, TKivoPage &p) { return std::abs(Text(p, 0)->Width() - 3) < 1e-9; }},
    {"zooming zooms to the rectangle", TKideInputMode::Zooming,
     [](TKideContext &, TKIDEDesigner &d, TKivoPage &) {
       d.SetZoomTool(true);
       return PixelOf(d, 1, 1);
     },
     {}, QPoint(96, 96),
     [](TKIDEDesigner &d, TKivoPage &) { return d.ZoomFactor() > 100 && !d.ZoomTool(); },
     [](TKIDEDesigner &d, TKivoPage &) { return d.ZoomFactor() == 100 && !d.SelectionEx()->FocusRectActive(); }},
    {"a rubber band selects what it covers", TKideInputMode::RubberBand,
     [](TKideContext &, TKIDEDesigner &d, TKivoPage &p) {
       // The text ends at 1.5 and the band, two inches from 0.5, at 2.5, so the text lies wholly
       // inside.
       AddText(&p, QStringLiteral("A"), 1, 1, 0.5, 0.5);
       return PixelOf(d, 0.5, 0.5);
     },
     {}, QPoint(192, 192),
     [](TKIDEDesigner &d, TKivoPage &p) { return d.SelectionEx()->IsSelected(p.Child(0)); },
     [](TKIDEDesigner &d, TKivoPage &) { return d.SelectionEx()->Count() == 0 && !d.SelectionEx()->FocusRectActive(); }},
    {"dragging moves the selection", TKideInputMode::Dragging,
     [](TKideContext &, TKIDEDesigner &d, TKivoPage &p) {
       // Not selected in advance: the press itself selects the text and begins the drag.
       AddText(&p, QStringLiteral("A"), 1, 1, 1, 0.5);
       return PixelOf(d, 1.5, 1.2);
     },
     {}, QPoint(96, 0),
     [](TKIDEDesigner &d, TKivoPage &p) { return std::abs(Text(p, 0)->Left() - 2) < 1e-9 && d.SelectionEx()->DragList().empty(); },
     [](TKIDEDesigner &d, TKivoPage &p) { return std::abs(Text(p, 0)->Left() - 2) < 1e-9 && d.SelectionEx()->DragList().empty(); }},
};

TEST_P(DesignerInputModeTest, APressBeginsItAMoveRunsItAndTheReleaseEndsIt) {
  const TModeCase &c = GetParam();
  const QPoint start = Start();
  Press(start, c.Mods);
  EXPECT_EQ(FDesigner->Input()->Mode(), c.Mode);
  // The operation has to survive more than one move, so the mode is checked only after the second.
  MoveHeld(start + c.Move / 2, c.Mods);
  MoveHeld(start + c.Move, c.Mods);
  EXPECT_EQ(FDesigner->Input()->Mode(), c.Mode);
  Release(start + c.Move, c.Mods);
  EXPECT_EQ(FDesigner->Input()->Mode(), TKideInputMode::Idle);
  EXPECT_TRUE(c.Released(*FDesigner, *FPage));
}

TEST_P(DesignerInputModeTest, AMoveWithTheButtonUpEndsItWhereItIs) {
  const TModeCase &c = GetParam();
  const QPoint start = Start();
  Press(start, c.Mods);
  MoveHeld(start + c.Move / 2, c.Mods);
  MoveHeld(start + c.Move, c.Mods);
  // The release went to another window: the next move comes with no button held.
  QMouseEvent up(QEvent::MouseMove, start + c.Move, FDesigner->mapToGlobal(start + c.Move), Qt::NoButton, Qt::NoButton, {});
  QApplication::sendEvent(FDesigner.get(), &up);
  // The move without a button must end the mode by itself, since no release is ever sent here.
  EXPECT_EQ(FDesigner->Input()->Mode(), TKideInputMode::Idle);
  EXPECT_TRUE(c.Lost(*FDesigner, *FPage));
}

// Two tests over five cases make ten; a new row in the table gets both without further code.
INSTANTIATE_TEST_SUITE_P(Modes, DesignerInputModeTest, ::testing::ValuesIn(ModeCases),
                         KivoCaseNameOf<TModeCase>);
