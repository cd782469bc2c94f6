// The page under the hand, in the whole environment: alignment guides while moving and
// sizing (edges, middles, equal gaps, Alt, the zoom), components dragged from a component
// toolbar, a field dropped at a band's bottom, lines drawn the way the drag runs, the text
// dialog of a memo's lines, and what locked components and a background colour do.

#include "environment_fixture.h"

#include "context/kidedesignerprefs.h"
#include "context/kideeditstack.h"
#include "designer/kidedesignerinput.h"
#include "designer/kidedesignerpips.h"
#include "designer/kidedesignerview.h"
#include "kvcore/components/kvband.h"
#include "kvcore/components/kvshape.h"
#include "kvcore/components/kvtext.h"
#include "kvcore/kvdefine.h"
#include "kvcore/kvstream.h"
#include "propertypanel/kidedialogeditors.h"
#include "shell/designbutton.h"
#include "shell/designertoolbarform.h"

#include <QTemporaryDir>

#include <QMenu>
#include <QPlainTextEdit>
#include <QStatusBar>
#include <QToolButton>

namespace {

// The whole project as bytes. Two results being equal means that an undo restored everything that
// is saved, not just the property a test looks at.
QByteArray Saved() {
  TMemoryStream stream;
  ProjectManager->SaveToStream(stream);
  return stream.ToByteArray();
}

// An empty page at 100 % with the grid off and guides on at a distance of 5 pixels. Positions are
// in inches, so one pixel is 1/96 inch at this zoom.
class GuidesTest : public EnvironmentTest {
protected:
  void SetUp() override {
    EnvironmentTest::SetUp();
    LoadNewProject();
    ShowWindow();
    ASSERT_NE(Designer(), nullptr);
    SnapToGrid = false;
    ShowGuides = true;
    GuideDistance = 5;
    Designer()->SetZoomFactor(100);
    // Brings the part of the page that the tests use to the middle of the window, so that the
    // simulated mouse finds the components in view.
    Designer()->ViewEx()->CenterWindow(2.0, 2.0);
  }
  void TearDown() override {
    // These switches are globals and would otherwise carry over into the next test. They are put
    // back here even if a test stopped halfway at an assertion.
    SnapToGrid = true;
    ShowGuides = true;
    EnvironmentTest::TearDown();
  }
  // Puts a component straight into its parent, which takes ownership; the returned pointer is only
  // borrowed. Bounds count from the parent's corner, not the page's. The hit index is marked out
  // of date, as the component was added behind its back and a later press has to find it.
  template <class T = TKivoText> T *Add(TKivoComponent *parent, const QString &name, double l, double t, double w, double h) {
    auto c = CreateKivo<T>();
    c->SetNameQuiet(name);
    c->SetBounds(l, t, w, h);
    auto *made = static_cast<T *>(parent->InsertChild(std::move(c)));
    Designer()->ViewEx()->InvalidateHitIndex();
    Designer()->Modified();
    return made;
  }
  // Pixels per inch at the present zoom, for instance 96 at 100 % and 48 at 50 %.
  static double XF() { return Designer()->ViewEx()->XFactor(); }
  // Presses at from, moves there in steps and, unless held, lets go.
  // Keys held while moving: Alt at the press would be the window system's, so it is
  // pressed once the drag has begun.
  static void Drag(QPoint from, QPoint to, Qt::KeyboardModifiers mods = {}, bool release = true) {
    QTest::mousePress(Designer(), Qt::LeftButton, mods & ~Qt::AltModifier, from);
    // Four moves instead of one jump, so that a drag can begin and then continue. The fourth step
    // is 4 / 4 of the way and lands exactly on the end point.
    for (int i = 1; i <= 4; ++i) {
      const QPoint at = from + (to - from) * i / 4;
      QMouseEvent e(QEvent::MouseMove, at, Designer()->mapToGlobal(at), Qt::NoButton, Qt::LeftButton, mods);
      QApplication::sendEvent(Designer(), &e);
    }
    // Without the release the drag stays open and its guides can be inspected. The test must then
    // release the button itself at the same point.
    if (release)
      QTest::mouseRelease(Designer(), Qt::LeftButton, mods, to);
  }
  // Drags c by whole pixels so that its left would come to left without guides.
  static void DragLeftTo(TKivoControl *c, double left, Qt::KeyboardModifiers mods = {}) {
    // Starting at the centre keeps clear of the sizing handles. The distance is rounded to whole
    // pixels, so the control arrives up to half a pixel beside the wanted place.
    const QPoint from = Centre(c);
    Drag(from, from + QPoint(static_cast<int>(std::lround((left - c->Left()) * XF())), 0), mods);
  }
  static TKideEditStack &Edits() { return Context()->SelectionCommands().Edits(); }
  static QString StatusText() { return Form()->StatusBar->currentMessage(); }
};

// ---------------------------------------------------------------------------------------
// Guides

struct TSnapCase {
  const char *What;
  double Offset;             // inches past the guide the hand leaves the left edge
  Qt::KeyboardModifiers Mods;
  bool Snaps;
};

class GuideSnapTest : public GuidesTest, public ::testing::WithParamInterface<TSnapCase> {};

TEST_P(GuideSnapTest, ALeftEdgeComesToTheNeighboursLeftOnlyWithinTheDistance) {
  const TSnapCase &c = GetParam();
  // B is 0.6 wide and A is 1.0, so with the left edges close the middles still lie at least eleven
  // pixels apart and cannot be what attracts B.
  TKivoText *a = Add(Page(), QStringLiteral("A"), 1.0, 1.0, 1.0, 0.25);
  TKivoText *b = Add(Page(), QStringLiteral("B"), 2.5, 2.0, 0.6, 0.25);
  SelectOnly(b);
  DragLeftTo(b, a->Left() + c.Offset, c.Mods);
  // What the hand really travelled after rounding to pixels. At 96 pixels per inch an offset of 8
  // / 96 stays 8 pixels, and B ends about 0.083 inch right of A.
  const double px = std::lround(c.Offset * XF()) / XF();
  if (c.Snaps)
    EXPECT_DOUBLE_EQ(b->Left(), a->Left());
  else
    EXPECT_NEAR(b->Left(), a->Left() + px, 1e-9);
  EXPECT_DOUBLE_EQ(b->Top(), 2.0) << "nothing pulls it up or down";
}

// Measured against the distance of 5: 3 and 4 pixels are inside, one on each side of the edge, and
// 8 is outside. The last row would snap by its distance and fails to only because Alt is held.
INSTANTIATE_TEST_SUITE_P(Guides, GuideSnapTest,
                         ::testing::Values(TSnapCase{"three pixels right of it", 3 / 96.0, {}, true},
                                           TSnapCase{"four pixels left of it", -4 / 96.0, {}, true},
                                           TSnapCase{"eight pixels right of it", 8 / 96.0, {}, false},
                                           TSnapCase{"three pixels off with Alt held", 3 / 96.0, Qt::AltModifier, false}),
                         KivoCaseNameOf<TSnapCase>);

TEST_F(GuidesTest, MiddlesComeBeforeEdgesAndEachAxisOnItsOwn) {
  Add(Page(), QStringLiteral("A"), 1.0, 1.0, 1.0, 0.25);
  // The width of 0.92 makes edge and middle compete. With the left at 1.0104 the middle is at
  // 1.4704, about three pixels from A's 1.5, while the left edge is only one pixel off.
  TKivoText *b = Add(Page(), QStringLiteral("B"), 3.0, 1.6, 0.92, 0.3);
  SelectOnly(b);
  // The left one pixel from A's left, the middle three from A's middle: the middle wins.
  const QPoint from = Centre(b);
  const int dx = static_cast<int>(std::lround((1.0 + 1 / 96.0 - b->Left()) * XF()));
  // And the top two pixels below A's bottom: pulled up to it on its own axis.
  const int dy = static_cast<int>(std::lround((1.25 + 2 / 96.0 - b->Top()) * XF()));
  // Held without a release, because the guides exist only during the drag.
  Drag(from, from + QPoint(dx, dy), {}, false);
  const TKideGuides &guides = Designer()->Input()->Guides();
  ASSERT_FALSE(guides.Lines().empty()) << "the guides show while the drag goes on";
  bool middleShown = false, bottomShown = false;
  for (const TKideGuides::TLine &l : guides.Lines()) {
    // The line has to span both controls: from A's top at 1.0 down to B's bottom, which is 1.25 +
    // 0.3 = 1.55 once B is snapped.
    middleShown = middleShown || (l.Vertical && std::fabs(l.At - 1.5) < 1e-9 && l.From <= 1.0 && l.To >= 1.55);
    bottomShown = bottomShown || (!l.Vertical && std::fabs(l.At - 1.25) < 1e-9);
  }
  EXPECT_TRUE(middleShown) << "a line from A down to B through both middles";
  EXPECT_TRUE(bottomShown);
  QTest::mouseRelease(Designer(), Qt::LeftButton, {}, from + QPoint(dx, dy));
  // The middle at 1.5 puts the left at 1.04, so the nearer left edge did lose.
  EXPECT_NEAR(b->Left() + b->Width() / 2, 1.5, 1e-9);
  EXPECT_NEAR(b->Top(), 1.25, 1e-9);
  EXPECT_TRUE(Designer()->Input()->Guides().Lines().empty()) << "gone with the release";
}

TEST_F(GuidesTest, EqualGapsBetweenThreeInARowAreShownAndSnapped) {
  // A ends at 1.5 and C begins at 2.0, a gap of 0.5. C ends at 2.5, so B continues the row evenly
  // with its left at 3.0.
  Add(Page(), QStringLiteral("A"), 1.0, 2.0, 0.5, 0.25);
  Add(Page(), QStringLiteral("C"), 2.0, 2.0, 0.5, 0.25); // 0.5 after A
  TKivoText *b = Add(Page(), QStringLiteral("B"), 3.3, 2.6, 0.5, 0.25);
  SelectOnly(b);
  // Into the row, its left three pixels past 0.5 after C.
  const QPoint from = Centre(b);
  const QPoint to = from + QPoint(static_cast<int>(std::lround((3.0 + 3 / 96.0 - b->Left()) * XF())),
                                  static_cast<int>(std::lround((2.0 - b->Top()) * XF())));
  Drag(from, to, {}, false);
  const auto &gaps = Designer()->Input()->Guides().Gaps();
  // Both equal gaps are shown, the existing one and the one being made, so that the user sees what
  // B is being matched to.
  ASSERT_EQ(gaps.size(), 2u) << "A to C and C to B";
  for (const TKideGuides::TGap &g : gaps) {
    EXPECT_TRUE(g.Horizontal);
    EXPECT_NEAR(g.To - g.From, 0.5, 1e-9);
  }
  QTest::mouseRelease(Designer(), Qt::LeftButton, {}, to);
  EXPECT_NEAR(b->Left(), 3.0, 1e-9);
  EXPECT_NEAR(b->Top(), 2.0, 1e-9);
  // Between two: the middle of the room between them.
  TKivoText *m = Add(Page(), QStringLiteral("M"), 1.0, 3.5, 0.3, 0.25);
  // M ends at 1.3 and N begins at 2.0, which leaves 0.7. Less K's width of 0.2 that is 0.5, or
  // 0.25 on each side, so K belongs at 1.55. The row at 3.5 keeps away from the first one at 2.0.
  TKivoText *n = Add(Page(), QStringLiteral("N"), 2.0, 3.5, 0.3, 0.25);
  TKivoText *k = Add(Page(), QStringLiteral("K"), 1.62, 4.3, 0.2, 0.25);
  (void)m;
  (void)n;
  SelectOnly(k);
  const QPoint kf = Centre(k);
  Drag(kf, kf + QPoint(static_cast<int>(std::lround((1.55 + 2 / 96.0 - k->Left()) * XF())),
                       static_cast<int>(std::lround((3.5 - k->Top()) * XF()))));
  EXPECT_NEAR(k->Left(), 1.55, 1e-9) << "0.25 from M's right and from N's left";
}

TEST_F(GuidesTest, TheDistanceIsOnScreenPixelsAtEveryZoom) {
  for (const double zoom : {50.0, 400.0}) {
    SCOPED_TRACE(zoom);
    // A new project for each zoom, so that the first round's A and B are not there as extra
    // neighbours. The grid is switched off again after the load, so the result does not depend on
    // what loading leaves there.
    LoadNewProject();
    SnapToGrid = false;
    Designer()->SetZoomFactor(zoom);
    Designer()->ViewEx()->CenterWindow(1.3, 1.4);
    QApplication::processEvents();
    TKivoText *a = Add(Page(), QStringLiteral("A"), 1.0, 1.0, 0.25, 0.25);
    TKivoText *b = Add(Page(), QStringLiteral("B"), 1.5, 1.6, 0.3, 0.25);
    SelectOnly(b);
    // 0.08 inch from A's left: 4 pixels at 50 %, 31 at 400 %.
    DragLeftTo(b, a->Left() + 0.08);
    // The same 0.08 inch is 3.84, so 4 pixels at 48 per inch, within 5. At 384 per inch it is
    // 30.7, so 31 pixels, and B stays near 1.081.
    if (zoom == 50.0)
      EXPECT_DOUBLE_EQ(b->Left(), 1.0);
    else
      EXPECT_GT(b->Left(), 1.07);
  }
}

TEST_F(GuidesTest, AGuideWinsOverTheGridWithinItsDistanceAndTheToolbarSwitchTurnsThemOff) {
  SnapToGrid = true;
  GridSpacing = 0.1;
  // A lies off the grid on purpose: 1.03 can only come from the guide and 1.1 only from the grid.
  TKivoText *a = Add(Page(), QStringLiteral("A"), 1.03, 1.0, 1.0, 0.25);
  TKivoText *b = Add(Page(), QStringLiteral("B"), 2.5, 2.0, 0.6, 0.25);
  SelectOnly(b);
  DragLeftTo(b, 1.03 + 2 / 96.0);
  EXPECT_NEAR(b->Left(), a->Left(), 1e-9) << "the guide, not the grid's 1.1";
  ASSERT_NE(DesignerToolbarForm(), nullptr);
  // Goes through the toolbar's action and not the global, so the switch itself is tested too.
  DesignerToolbarForm()->actnShowGuides->trigger();
  EXPECT_FALSE(ShowGuides);
  b->SetLeft(2.5);
  DragLeftTo(b, 1.03 + 2 / 96.0);
  // The hand moves about -1.45 inch, which becomes -1.4 in whole steps of 0.1, and 2.5 - 1.4 =
  // 1.1.
  EXPECT_NEAR(b->Left(), 1.1, 1e-9) << "the grid alone: 2.5 moved by whole tenths";
  DesignerToolbarForm()->actnShowGuides->trigger();
  EXPECT_TRUE(ShowGuides);
}

TEST_F(GuidesTest, ASizingHandleComesToTheNeighboursRightEdge) {
  TKivoText *a = Add(Page(), QStringLiteral("A"), 1.0, 1.0, 1.5, 0.25);
  TKivoText *b = Add(Page(), QStringLiteral("B"), 1.2, 1.8, 0.6, 0.25);
  SelectOnly(b);
  // The right-middle handle, let go three pixels short of A's right.
  const QPoint handle = Px(b->Left() + b->Width(), b->Top() + b->Height() / 2);
  Drag(handle, handle + QPoint(static_cast<int>(std::lround((2.5 - 3 / 96.0 - 1.8) * XF())), 0));
  EXPECT_NEAR(b->Left() + b->Width(), a->Left() + a->Width(), 1e-9);
  // Only the dragged side moves, so B gets wider and its left stays where it was.
  EXPECT_DOUBLE_EQ(b->Left(), 1.2);
  // One undo has to bring back the full 0.6, although the drag was made of several mouse moves.
  Context()->SelectionCommands().Undo();
  EXPECT_NEAR(b->Width(), 0.6, 1e-9) << "the sizing is one step";
}

TEST_F(GuidesTest, AControlLeavingItsBandIsOutlinedIntoTheBandItWillLandIn) {
  auto *band1 = Add<TKivoBand>(Page(), QStringLiteral("Band1"), 0.5, 0.5, 7.5, 1.0);
  auto *band2 = Add<TKivoBand>(Page(), QStringLiteral("Band2"), 0.5, 2.0, 7.5, 1.0);
  // T's top is 0.3 inside Band1, so 0.8 on the page. Moved down by 1.5 it is at 2.3, well within
  // Band2, which reaches from 2.0 to 3.0.
  TKivoText *t = Add(band1, QStringLiteral("T"), 1.0, 0.3, 1.0, 0.25);
  SelectOnly(t);
  const QPoint from = Centre(t);
  Drag(from, from + QPoint(0, static_cast<int>(std::lround(1.5 * XF()))), {}, false);
  // While the drag goes on the target is only announced. The control changes its parent with the
  // release, after which Landing is null again.
  EXPECT_EQ(Designer()->Input()->Landing(), band2);
  QTest::mouseRelease(Designer(), Qt::LeftButton, {}, from + QPoint(0, static_cast<int>(std::lround(1.5 * XF()))));
  EXPECT_EQ(t->Parent(), band2);
  EXPECT_EQ(Designer()->Input()->Landing(), nullptr);
}

// ---------------------------------------------------------------------------------------
// Drag from the palette

class PaletteDragTest : public GuidesTest {
protected:
  // Only a visible button will do, since a press on one in a hidden toolbar would be no real use
  // of it. The result is null if there is none.
  static TKivoDesignButton *TextButton() {
    for (TKivoDesignButton *b : Form()->findChildren<TKivoDesignButton *>())
      if (b->PlacedClass() == TKivoText::StaticClass() && b->isVisible())
        return b;
    return nullptr;
  }
  // A move of the pointer held down since the press on the button, at a designer point.
  static void MoveOver(TKivoDesignButton *button, QPoint designerPoint) {
    // The point is turned into screen coordinates and from there into the button's own, where it
    // usually lies far outside the button's rectangle.
    const QPoint screen = Designer()->mapToGlobal(designerPoint);
    QMouseEvent e(QEvent::MouseMove, button->mapFromGlobal(screen), screen, Qt::NoButton, Qt::LeftButton, {});
    QApplication::sendEvent(button, &e);
  }
  static void ReleaseOver(TKivoDesignButton *button, QPoint designerPoint) {
    const QPoint screen = Designer()->mapToGlobal(designerPoint);
    // In a release the left button is the one that changed and none is still held, which is why
    // the two button arguments are the reverse of those in MoveOver.
    QMouseEvent e(QEvent::MouseButtonRelease, button->mapFromGlobal(screen), screen, Qt::LeftButton, Qt::NoButton, {});
    QApplication::sendEvent(button, &e);
  }
};

TEST_F(PaletteDragTest, ADroppedTextGoesIntoTheBandUnderTheDropAndIsOneStep) {
  auto *band = Add<TKivoBand>(Page(), QStringLiteral("Band1"), 0.5, 1.0, 7.5, 1.0);
  TKivoDesignButton *button = TextButton();
  ASSERT_NE(button, nullptr);
  // Counted after the band was added, so the difference at the end is the drop alone.
  const int steps = Edits().Count();
  QTest::mousePress(button, Qt::LeftButton, {}, button->rect().center());
  MoveOver(button, Px(2.0, 1.2));
  MoveOver(button, Px(3.0, 1.4));
  EXPECT_EQ(Designer()->Input()->Landing(), band) << "the band it will go into is outlined";
  ReleaseOver(button, Px(3.0, 1.4));
  ASSERT_EQ(band->ChildCount(), 1);
  auto *made = dynamic_cast<TKivoText *>(band->Children().front().get());
  ASSERT_NE(made, nullptr);
  // One pixel of tolerance, because the drop point was rounded to whole pixels before it was
  // turned back into inches.
  EXPECT_NEAR(made->AbsoluteRect().Left, 3.0, 1.0 / XF());
  EXPECT_NEAR(made->AbsoluteRect().Top, 1.4, 1.0 / XF());
  // Compared with a fresh text instead of a number, so the test stays right if the default size
  // changes.
  EXPECT_DOUBLE_EQ(made->Width(), TKivoText().Width()) << "the default size";
  EXPECT_TRUE(Sel()->IsSelected(made));
  EXPECT_EQ(Context()->CreationClass(), nullptr) << "a drag is no choice of the button";
  EXPECT_EQ(Edits().Count(), steps + 1);
  // One undo removes the dropped text and leaves the band, which was not added by the drop.
  Context()->SelectionCommands().Undo();
  EXPECT_EQ(band->ChildCount(), 0);
  // A click still chooses the class for placing, as before.
  QTest::mouseClick(button, Qt::LeftButton, {}, button->rect().center());
  EXPECT_EQ(Context()->CreationClass(), TKivoText::StaticClass());
  Context()->EndCreationMode(true);
}

TEST_F(PaletteDragTest, EscapeDuringTheDragPlacesNothing) {
  TKivoDesignButton *button = TextButton();
  ASSERT_NE(button, nullptr);
  // The page may already have children, so the test compares the count before and after and does
  // not expect zero.
  const int children = Page()->ChildCount();
  QTest::mousePress(button, Qt::LeftButton, {}, button->rect().center());
  MoveOver(button, Px(3.0, 2.0));
  // Escape goes to the widget with the keyboard focus, as a real key would, and to the form if
  // nothing has it.
  QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : Form(), Qt::Key_Escape);
  // The button is still held when Escape comes. The late release must not drop anything, because
  // the drag is already over.
  ReleaseOver(button, Px(3.0, 2.0));
  EXPECT_EQ(Page()->ChildCount(), children);
  EXPECT_EQ(Context()->CreationClass(), nullptr);
  EXPECT_EQ(Designer()->Input()->Landing(), nullptr);
}

// ---------------------------------------------------------------------------------------
// Drops, lines, editors, refusals

TEST_F(GuidesTest, AFieldDroppedAtABandsBottomLiesInsideIt) {
  // Replaces the empty project of the fixture, since this test needs a real data field and bands
  // made for it.
  Load(Sample());
  ShowWindow();
  SnapToGrid = false;
  TKivoBand *band = nullptr;
  // Takes the first band at least 0.2 inch high, so that there is room to move a control up inside
  // it.
  for (const auto &child : Page()->Children())
    if (auto *b = dynamic_cast<TKivoBand *>(child.get()); b && !band && b->Height() >= 0.2)
      band = b;
  ASSERT_NE(band, nullptr);
  const TKivoRect r = band->AbsoluteRect();
  Designer()->ViewEx()->CenterWindow(r.Left + 1.0, r.Bottom);
  QApplication::processEvents();
  const int children = band->ChildCount();
  const double height = band->Height();
  TKideTreeDrag &drag = Context()->TreeDrag();
  // Fills in the drag record by hand the way a drag from the tree would leave it, so that DragDrop
  // can be called without a tree and its mouse.
  drag.Item.Set(ProjectManager->FindKivoComponent(QStringLiteral("Customers.name")));
  ASSERT_TRUE(drag.Item);
  drag.Kind = TKideDragKind::dkDataField;
  drag.FieldName = QStringLiteral("name");
  drag.FieldSize = 60;
  drag.Shift = Qt::ControlModifier;
  // Two pixels above the band's lower edge there is no room for a control, so one that kept its
  // top at the drop point would stick out.
  Designer()->Input()->DragDrop(drag.TreeControl.data(), Px(r.Left + 1.0, r.Bottom - 2 / XF()));
  // The new control is the last child, which is why back() finds it once the count has gone up by
  // one.
  ASSERT_EQ(band->ChildCount(), children + 1);
  auto *made = dynamic_cast<TKivoControl *>(band->Children().back().get());
  ASSERT_NE(made, nullptr);
  EXPECT_LE(made->Top() + made->Height(), band->Height() + 1e-9) << "moved up, not cut at the edge";
  EXPECT_GE(made->Top(), 0);
  // The band kept its height, so the control was fitted by moving up and not by making room.
  EXPECT_DOUBLE_EQ(band->Height(), height);
}

TEST_F(GuidesTest, AFieldTallerThanTheBandGrowsTheBandThatMayGrow) {
  // A height of 0.1 is too little for a memo, and only because the band may grow can the drop
  // succeed by enlarging it.
  auto *band = Add<TKivoBand>(Page(), QStringLiteral("Band1"), 0.5, 1.0, 7.5, 0.1);
  band->SetMayGrow(true);
  Context()->StartCreation(TKivoMemo::StaticClass(), false);
  // Placed by a drop (not drawn): the default memo is taller than the band.
  Designer()->ViewEx()->SetParentControl(band);
  // Made only to learn the default height. The assertion keeps the test meaningful: a memo no
  // taller than the band would need no growth.
  auto memo = CreateKivo<TKivoMemo>();
  const double tall = memo->Height();
  ASSERT_GT(tall, 0.1);
  Context()->EndCreationMode(true);
  TKivoDesignButton *button = nullptr;
  for (TKivoDesignButton *b : Form()->findChildren<TKivoDesignButton *>())
    if (b->PlacedClass() == TKivoMemo::StaticClass() && b->isVisible())
      button = b;
  // Checks only that a visible memo button exists. The drop below does not use it and calls the
  // page's drop handler directly.
  ASSERT_NE(button, nullptr);
  // The handler expects a screen point. 1.05 lies in the middle of the band, which reaches from
  // 1.0 to 1.1.
  Pages()->PaletteDragDrop(TKivoMemo::StaticClass(), Designer()->mapToGlobal(Px(2.0, 1.05)));
  ASSERT_EQ(band->ChildCount(), 1);
  EXPECT_NEAR(band->Height(), tall, 1e-9);
  // The top goes to 0, so the band needs exactly the memo's height and no more.
  EXPECT_DOUBLE_EQ(static_cast<TKivoControl *>(band->Children().front().get())->Top(), 0);
  Context()->SelectionCommands().Undo();
  EXPECT_EQ(band->ChildCount(), 0);
  EXPECT_NEAR(band->Height(), 0.1, 1e-9) << "the growth is part of the drop's step";
}

// One drag with the line tool and the direction the line must have. Negative distances run left or
// up.
struct TLineCase {
  const char *What;
  double DX, DY; // inches of the drag
  TKivoLineDirection Direction;
};

class LineToolTest : public GuidesTest, public ::testing::WithParamInterface<TLineCase> {};

TEST_P(LineToolTest, TheLineRunsTheWayTheDragRan) {
  const TLineCase &c = GetParam();
  // With a class chosen for creation, the drag that follows draws a new line on the page instead
  // of moving or selecting something.
  Context()->StartCreation(TKivoLine::StaticClass(), false);
  const QPoint from = Px(2.0, 2.0);
  Drag(from, from + QPoint(static_cast<int>(std::lround(c.DX * XF())), static_cast<int>(std::lround(c.DY * XF()))));
  TKivoLine *line = nullptr;
  // The page was empty before, so the last line found is the one just drawn.
  for (const auto &child : Page()->Children())
    if (auto *l = dynamic_cast<TKivoLine *>(child.get()))
      line = l;
  ASSERT_NE(line, nullptr);
  EXPECT_EQ(line->LineDirection(), c.Direction);
  if (c.Direction == TKivoLineDirection::ldHorizontal) {
    // A nearly level drag of 0.05 inch is flattened completely: the line has no height left that
    // would make it slant.
    EXPECT_DOUBLE_EQ(line->Height(), 0);
  }
  if (c.Direction == TKivoLineDirection::ldVertical) {
    EXPECT_DOUBLE_EQ(line->Width(), 0);
  }
}

// Up to the right and down to the left are the same slope drawn from opposite ends, so both give
// ldDiagonalUp. The last two rows are slightly off, by 0.05 and 0.02 inch, and have to come out
// straight.
INSTANTIATE_TEST_SUITE_P(Lines, LineToolTest,
                         ::testing::Values(TLineCase{"down to the right", 1.0, 0.8, TKivoLineDirection::ldDiagonalDown},
                                           TLineCase{"up to the right", 1.0, -0.8, TKivoLineDirection::ldDiagonalUp},
                                           TLineCase{"down to the left", -1.0, 0.8, TKivoLineDirection::ldDiagonalUp},
                                           TLineCase{"short and nearly level", 0.5, 0.05, TKivoLineDirection::ldHorizontal},
                                           TLineCase{"straight down", 0.02, 1.0, TKivoLineDirection::ldVertical}),
                         KivoCaseNameOf<TLineCase>);

TEST_F(GuidesTest, TheMemoEditorKeepsThreeLinesThroughSaveAndLoad) {
  auto *memo = Add<TKivoMemo>(Page(), QStringLiteral("Memo1"), 1.0, 1.0, 2.0, 1.0);
  SelectOnly(memo);
  GoTo(QStringLiteral("Lines"));
  auto *button = Panel()->findChild<QToolButton *>(QStringLiteral("EditButton"));
  ASSERT_NE(button, nullptr);
  EXPECT_FALSE(button->isHidden()) << "the row has its ... button";
  // The real dialog, typed into and accepted with Ctrl+Enter.
  AnswerDialog = [](QDialog *d) {
    // The edit box is found by its object name. Any other dialog has none and is answered with 0,
    // which leaves the memo unchanged and makes the test fail below.
    auto *edit = d->findChild<QPlainTextEdit *>(QStringLiteral("TextDialogEdit"));
    if (!edit)
      return 0;
    edit->setPlainText(QStringLiteral("one\ntwo\nthree"));
    QTest::keyClick(edit, Qt::Key_Return, Qt::ControlModifier);
    // Returns what the dialog itself decided, so Ctrl+Enter must really have accepted it.
    return d->result();
  };
  button->click();
  EXPECT_EQ(memo->Lines(), QStringLiteral("one\ntwo\nthree"));
  EXPECT_TRUE(Dialogs.contains(QStringLiteral("TextDialog")));
  // Enter in the row's box opens it too; a cancelled dialog changes nothing.
  Dialogs.clear();
  AnswerDialog = [](QDialog *) { return 0; };
  GoTo(QStringLiteral("Lines"));
  // The handler now answers 0, so the dialog opens and is cancelled. The list of opened dialogs
  // was cleared before and shows that this key alone opened it.
  QTest::keyClick(PanelEditor(), Qt::Key_Return);
  EXPECT_EQ(Dialogs, QStringList{QStringLiteral("TextDialog")});
  EXPECT_EQ(memo->Lines(), QStringLiteral("one\ntwo\nthree"));
  const QByteArray bytes = Saved();
  Load(bytes);
  // The memo is looked up anew by name, because the old pointer belongs to the project that the
  // load replaced.
  auto *again = dynamic_cast<TKivoMemo *>(Page()->FindComponent(QStringLiteral("Memo1")));
  ASSERT_NE(again, nullptr);
  EXPECT_EQ(again->LineList(), (QStringList{QStringLiteral("one"), QStringLiteral("two"), QStringLiteral("three")}));
}

TEST_F(GuidesTest, APictureFileIsCheckedBeforeItIsTaken) {
  QTemporaryDir dir;
  QImage image(20, 10, QImage::Format_RGB32);
  image.fill(Qt::red);
  const QString good = dir.filePath(QStringLiteral("red.png"));
  ASSERT_TRUE(image.save(good));
  // The name ends in .png but the content is plain text, so a check that only looked at the ending
  // would accept it.
  QFile bad(dir.filePath(QStringLiteral("notes.png")));
  ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
  bad.write("no picture at all");
  bad.close();
  // One buffer serves all three calls. It holds the good picture's bytes when the bad file is
  // tried, and the refusal has to empty it so that no caller takes the old data for the new
  // file's.
  QByteArray data;
  EXPECT_EQ(KidePictureProblem(good, data), QString());
  EXPECT_FALSE(data.isEmpty());
  EXPECT_EQ(KidePictureProblem(bad.fileName(), data), QStringLiteral("notes.png is no picture."));
  EXPECT_TRUE(data.isEmpty());
  // A file that cannot be opened has its own message, distinct from one that opens but holds no
  // picture.
  EXPECT_EQ(KidePictureProblem(dir.filePath(QStringLiteral("gone.png")), data), QStringLiteral("gone.png cannot be read."));
}

TEST_F(GuidesTest, ALockedComponentSaysWhyItStays) {
  auto *field = Add(Page(), QStringLiteral("NameField"), 1.0, 1.0, 1.0, 0.25);
  field->SetLocked(true);
  SelectOnly(field);
  // The signal is emitted by hand, as if the menu were opening, because the items are enabled or
  // disabled at that moment.
  emit Form()->Edit1->aboutToShow();
  EXPECT_FALSE(Form()->DeleteMI->isEnabled()) << "only locked ones are selected";
  // Called directly, past the disabled menu item, so the command itself has to refuse a locked
  // component and say so.
  Sel()->DeleteSelection();
  EXPECT_EQ(Page()->FindComponent(QStringLiteral("NameField")), field);
  EXPECT_EQ(StatusText(), QStringLiteral("NameField is locked"));
  // Cleared, so that the same message further down can only come from the attempted drag.
  Form()->StatusBar->clearMessage();
  const QPoint from = Centre(field);
  Drag(from, from + QPoint(40, 0));
  EXPECT_DOUBLE_EQ(field->Left(), 1.0);
  EXPECT_EQ(StatusText(), QStringLiteral("NameField is locked"));
  // With an unlocked one beside it, Delete is there and takes that one only.
  auto *other = Add(Page(), QStringLiteral("Other"), 3.0, 1.0, 1.0, 0.25);
  // Adds to the selection, which now holds one locked and one unlocked component. The menu signal
  // is sent again to bring the item up to date.
  Sel()->SelectControl(other);
  emit Form()->Edit1->aboutToShow();
  EXPECT_TRUE(Form()->DeleteMI->isEnabled());
}

TEST_F(GuidesTest, ABackColourForATransparentTextTurnsTransparentOffInOneStep) {
  auto *text = Add(Page(), QStringLiteral("Text1"), 1.0, 1.0, 1.0, 0.25);
  ASSERT_TRUE(text->Transparent());
  SelectOnly(text);
  // The state to compare with after each undo. It is taken after the text was added and before any
  // colour is set.
  const QByteArray before = Saved();
  const int steps = Edits().Count();
  Context()->SelectionCommands().SetBackColor(0x00FFFF);
  EXPECT_EQ(text->BackColor(), 0x00FFFFu);
  EXPECT_FALSE(text->Transparent());
  // Two properties change, the colour and Transparent, yet only one step is added, so a single
  // undo takes back both.
  EXPECT_EQ(Edits().Count(), steps + 1);
  Context()->SelectionCommands().Undo();
  EXPECT_TRUE(text->Transparent());
  EXPECT_EQ(Saved(), before);
  // Typed into the property panel: the same, in the panel's one step.
  SelectOnly(text);
  GoTo(QStringLiteral("BackColor"));
  // The panel reads the text as a hexadecimal number after the $, so $0000FF00 is the value
  // 0x00FF00.
  PanelEditor()->setText(QStringLiteral("$0000FF00"));
  QTest::keyClick(PanelEditor(), Qt::Key_Return);
  EXPECT_EQ(text->BackColor(), 0x00FF00u);
  EXPECT_FALSE(text->Transparent());
  EXPECT_EQ(Edits().Count(), steps + 1) << "the toolbar's step was undone and dropped by this one";
  Context()->SelectionCommands().Undo();
  EXPECT_TRUE(text->Transparent());
  EXPECT_EQ(Saved(), before);
}

} // namespace
