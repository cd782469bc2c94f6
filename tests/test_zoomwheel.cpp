// The wheel and the touchpad on the page designer, in the whole environment: the wheel
// scrolls the page (Shift sideways), Ctrl and the wheel or a pinch zoom about the pointer
// so that the point under it stays there, and the rulers show the page's 0 where the page
// is after every step, also after the page changes its width.

#include "test_toolbar_fixture.h"

#include "context/kidedesignerprefs.h"
#include "designer/kidedesignerpainter.h"
#include "designer/kidedesignerview.h"
#include "shell/zoomtoolbarform.h"

#include <QComboBox>
#include <QNativeGestureEvent>
#include <QPointingDevice>
#include <QWheelEvent>
#include <cmath>

namespace {

class ZoomWheelTest : public ToolbarFixture {
protected:
  void SetUp() override {
    ToolbarFixture::SetUp();
    View = Designer->ViewEx();
    View->SetDPI(96, 96);
    ASSERT_GT(Designer->width(), 200);
    ASSERT_GT(Designer->height(), 200);
    ASSERT_EQ(ZoomIncrement, 25);
  }
  void Wheel(QPoint at, QPoint angle, Qt::KeyboardModifiers mods = {}, QPoint pixels = {}) {
    QWheelEvent event(at, Designer->mapToGlobal(at), pixels, angle, Qt::NoButton, mods, Qt::NoScrollPhase, false);
    QApplication::sendEvent(Designer, &event);
  }
  void Pinch(QPoint at, double value) {
    QNativeGestureEvent event(Qt::ZoomNativeGesture, QPointingDevice::primaryPointingDevice(), 2, at, at,
                              Designer->mapToGlobal(at), value, QPointF());
    QApplication::sendEvent(Designer, &event);
  }
  // Zoomed in far enough that the page scrolls both ways, with its middle shown.
  void ZoomedIntoTheMiddle(double zoom) {
    Designer->SetZoomFactor(zoom);
    View->Reset();
    View->CenterWindow(4.25, 5.5);
    ASSERT_GT(Designer->HorzScrollBar()->maximum(), 0);
    ASSERT_GT(Designer->VertScrollBar()->maximum(), 0);
  }
  // The rulers were painted since the last change and show the page's 0 where it is.
  void ExpectRulersFollow(const char *when) {
    QApplication::processEvents();
    TKIDEDesignerPainter *painter = Designer->Painter();
    EXPECT_EQ(painter->PaintedXOrigin(), View->XI2D(0) + 27) << when;
    EXPECT_EQ(painter->PaintedYOrigin(), View->YI2D(0) + 2) << when;
  }
  TKIDEDesignerView *View = nullptr;
};

struct TZoomAboutCase {
  const char *Name;
  double X, Y;     // the pointer, as parts of the designer's width and height
  int Angle;       // wheel units, 120 a notch; 0 for a pinch
  double Pinch;    // the pinch's scale step
  double Expected; // the zoom after, from 400
};

const TZoomAboutCase ZoomAboutCases[] = {
    {"ANotchInAtTheMiddle", 0.5, 0.5, 120, 0, 500},
    {"ANotchInNearTheTopLeft", 0.1, 0.1, 120, 0, 500},
    {"TwoNotchesOutNearTheBottomRight", 0.9, 0.85, -240, 0, 256},
    {"HalfANotchInFromAFineWheel", 0.3, 0.7, 60, 0, 400 * std::sqrt(1.25)},
    {"APinchOpeningByAFifth", 0.7, 0.2, 0, 0.2, 480},
    {"APinchClosingByAQuarter", 0.25, 0.6, 0, -0.25, 300},
};

class ZoomAboutTest : public ZoomWheelTest, public ::testing::WithParamInterface<TZoomAboutCase> {};

} // namespace

TEST_P(ZoomAboutTest, ThePointUnderThePointerStaysUnderIt) {
  const TZoomAboutCase &c = GetParam();
  ZoomedIntoTheMiddle(400);
  const QPoint at(static_cast<int>(Designer->width() * c.X), static_cast<int>(Designer->height() * c.Y));
  const double x = View->XD2I(at.x()), y = View->YD2I(at.y());
  if (c.Angle != 0)
    Wheel(at, QPoint(0, c.Angle), Qt::ControlModifier);
  else
    Pinch(at, c.Pinch);
  EXPECT_NEAR(Designer->ZoomFactor(), c.Expected, 1e-9);
  EXPECT_EQ(View->XI2D(x), at.x());
  EXPECT_EQ(View->YI2D(y), at.y());
  EXPECT_EQ(ZoomToolbarForm()->ZoomCB->currentText(), KivoZoomText(c.Expected)) << "the zoom box follows";
  ExpectRulersFollow(c.Name);
}

INSTANTIATE_TEST_SUITE_P(Table, ZoomAboutTest, ::testing::ValuesIn(ZoomAboutCases),
                         [](const ::testing::TestParamInfo<TZoomAboutCase> &info) {
                           return std::string(info.param.Name);
                         });

TEST_F(ZoomWheelTest, CtrlWheelStopsAtTheZoomLimits) {
  ZoomedIntoTheMiddle(1500);
  const QPoint at = Designer->rect().center();
  Wheel(at, QPoint(0, 360), Qt::ControlModifier);
  EXPECT_EQ(Designer->ZoomFactor(), 1600);
  Designer->SetZoomFactor(12);
  Wheel(at, QPoint(0, -360), Qt::ControlModifier);
  EXPECT_EQ(Designer->ZoomFactor(), 10);
  // Zooming out until the page is smaller than the designer centres it.
  const double border = Designer->MinimumBorder();
  const int left = View->XI2D(-border), right = Designer->width() - View->XI2D(Page->Width() + border);
  EXPECT_GT(left, 0);
  EXPECT_LE(std::abs(left - right), 1);
  ExpectRulersFollow("at the smallest zoom");
}

struct TScrollCase {
  const char *Name;
  QPoint Angle;
  QPoint Pixels;
  Qt::KeyboardModifiers Mods;
  QPoint Moved; // how far the scroll bars move: horizontal, vertical
};

// Three lines a notch, ten pixels a line.
const TScrollCase ScrollCases[] = {
    {"ANotchDownScrollsThePageDown", {0, -120}, {}, {}, {0, 30}},
    {"ANotchUpScrollsThePageUp", {0, 120}, {}, {}, {0, -30}},
    {"ShiftTurnsTheWheelSideways", {0, -120}, {}, Qt::ShiftModifier, {30, 0}},
    {"ASidewaysWheelScrollsSideways", {120, 0}, {}, {}, {-30, 0}},
    {"ATouchpadScrollsByItsPixels", {0, -40}, {-3, -7}, {}, {3, 7}},
};

class ScrollWheelTest : public ZoomWheelTest, public ::testing::WithParamInterface<TScrollCase> {};

TEST_P(ScrollWheelTest, TheWheelScrollsThePage) {
  const TScrollCase &c = GetParam();
  ZoomedIntoTheMiddle(300);
  const int h = Designer->HorzScrollBar()->value(), v = Designer->VertScrollBar()->value();
  const double zoom = Designer->ZoomFactor();
  const double x = View->XD2I(100), y = View->YD2I(100);
  Wheel(Designer->rect().center(), c.Angle, c.Mods, c.Pixels);
  EXPECT_EQ(Designer->HorzScrollBar()->value() - h, c.Moved.x());
  EXPECT_EQ(Designer->VertScrollBar()->value() - v, c.Moved.y());
  EXPECT_EQ(Designer->ZoomFactor(), zoom);
  // The page moved under the designer by what the bars moved.
  EXPECT_EQ(View->XI2D(x), 100 - c.Moved.x());
  EXPECT_EQ(View->YI2D(y), 100 - c.Moved.y());
  ExpectRulersFollow(c.Name);
}

INSTANTIATE_TEST_SUITE_P(Table, ScrollWheelTest, ::testing::ValuesIn(ScrollCases),
                         [](const ::testing::TestParamInfo<TScrollCase> &info) {
                           return std::string(info.param.Name);
                         });

TEST_F(ZoomWheelTest, AWheelTurnedDuringADragMovesNothing) {
  ZoomedIntoTheMiddle(300);
  const int v = Designer->VertScrollBar()->value();
  QWheelEvent event(QPointF(50, 50), Designer->mapToGlobal(QPointF(50, 50)), QPoint(), QPoint(0, -120), Qt::LeftButton,
                    Qt::NoModifier, Qt::NoScrollPhase, false);
  QApplication::sendEvent(Designer, &event);
  EXPECT_EQ(Designer->VertScrollBar()->value(), v);
}

TEST_F(ZoomWheelTest, TheRulersOriginFollowsThePageWhenItsWidthChanges) {
  // Small enough that the page is centred in the designer: turning it moves its left edge
  // without any scroll bar moving.
  Designer->SetZoomFactor(25);
  ExpectRulersFollow("before the turn");
  ASSERT_EQ(Designer->HorzScrollBar()->maximum(), 0);
  const int before = View->XI2D(0);
  Select({Page});
  GoTo(QStringLiteral("Orientation"));
  PanelEditor()->setText(QStringLiteral("poLandscape"));
  QTest::keyClick(PanelEditor(), Qt::Key_Return);
  ASSERT_DOUBLE_EQ(Page->Width(), 11.0);
  QApplication::processEvents();
  ASSERT_NE(View->XI2D(0), before) << "the page's left edge moved";
  ExpectRulersFollow("after the turn");
  // And back through the property panel's width of the page.
  GoTo(QStringLiteral("Orientation"));
  PanelEditor()->setText(QStringLiteral("poPortrait"));
  QTest::keyClick(PanelEditor(), Qt::Key_Return);
  ExpectRulersFollow("after turning back");
}
