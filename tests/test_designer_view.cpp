// The designer control's view and painter: the arithmetic of the environment's view as a
// table (factors, centring, the odd pixel, zoom limits and steps, zoom to a rectangle,
// snapping with halves to even, hit test order through the index), the rulers, and
// what a frame shows (gradient, grid, handles, a page that cannot be measured).

#include "kivo_test.h"

#include "designer/kidedesigner.h"
#include "context/kidecontext.h"
#include "designer/kidedesignerlist.h"
#include "designer/kidedesignerpainter.h"
#include "context/kidedesignerprefs.h"
#include "designer/kidedesignerselection.h"
#include "designer/kidedesignerview.h"
#include "designer/kideruler.h"
#include "kvcore/components/kvcomponents.h"
#include "kvcore/kvdefine.h"
#include "kvcore/kvproj.h"

#include <QDir>
#include <QFile>
#include <QFrame>
#include <QGridLayout>
#include <QScrollBar>
#include <QTemporaryDir>
#include <functional>
#include <random>

namespace {

// Turns a pixel into the TColor layout, with red in the lowest byte and blue in the highest: an
// RGB of 12 34 56 in hex reads as 0x563412, and pure blue as 0xFF0000.
TColor PixelColor(const QImage &img, int x, int y) {
  const QRgb c = img.pixel(x, y);
  return qRed(c) | (qGreen(c) << 8) | (qBlue(c) << 16);
}

// Bounds are relative to the parent, which takes over the control; the returned pointer is valid
// while the parent keeps it.
TKivoText *AddText(TKivoComponent *parent, const QString &name, double l, double t, double w, double h) {
  auto c = CreateKivo<TKivoText>();
  c->SetNameQuiet(name);
  c->SetBounds(l, t, w, h);
  return static_cast<TKivoText *>(parent->InsertChild(std::move(c)));
}

// A designer on a free-standing page, without report or project manager, with both scroll bars
// attached.
class DesignerViewTest : public KivoTest {
protected:
  void SetUp() override {
    KivoTest::SetUp();
    ResetPreferenceDefaults();
    ResetDesignerPreferenceDefaults();
    StandardComponentClasses();
    Context = std::make_unique<TKideContext>();
    FPage = CreateKivo<TKivoPage>(); // 8.5 x 11 inches
    FPage->SetNameQuiet(QStringLiteral("Page1"));
    FDesigner = std::make_unique<TKIDEDesigner>(Context.get(), FPage.get());
    // The scroll bars are members that TearDown leaves alone, so they are still alive when it
    // destroys the designer that points to them.
    FHorz = std::make_unique<QScrollBar>(Qt::Horizontal);
    FVert = std::make_unique<QScrollBar>(Qt::Vertical);
    FDesigner->SetHorzScrollBar(FHorz.get());
    FDesigner->SetVertScrollBar(FVert.get());
    View()->SetDPI(96, 96);
    FDesigner->resize(1200, 1400);
    FDesigner->Modified();
  }
  void TearDown() override {
    FDesigner.reset();
    FPage.reset();
    Context.reset();
    // Tests change preference globals such as GridStyle and SnapToGrid; the reset keeps them from
    // reaching the next test.
    ResetDesignerPreferenceDefaults();
    KivoTest::TearDown();
  }
  TKIDEDesignerView *View() const { return FDesigner->ViewEx(); }

  std::unique_ptr<TKideContext> Context;
  std::unique_ptr<TKivoPage> FPage;
  std::unique_ptr<TKIDEDesigner> FDesigner;
  std::unique_ptr<QScrollBar> FHorz, FVert;
};

} // namespace

TEST_F(DesignerViewTest, ArithmeticTable) {
  struct Case {
    const char *what;
    int width;
    double zoom;
    double xfactor;
    // The empty pixels left and right of the bordered page, the largest scroll position, and the
    // pixel where page position 0 falls.
    int addLeft, addRight, barMax, pageZeroAt;
  };
  // The page with its 1-inch border is Round(10.5 * 96 * zoom / 100) pixels wide.
  const Case cases[] = {
      {"narrow page is centred", 1200, 100, 96, 96, 96, 0, 192},
      {"odd leftover pixel goes right", 1201, 100, 96, 96, 97, 0, 192},
      {"75 % is 72 pixels per inch", 1200, 75, 72, (1200 - 756) / 2, 1200 - 756 - 222, 0, 222 + 72},
      {"wide page scrolls from 0", 500, 100, 96, 0, 0, 1008 - 500, 96},
      {"400 % scrolls", 1200, 400, 384, 0, 0, 4032 - 1200, 384},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    FDesigner->resize(c.width, 1400);
    FDesigner->SetZoomFactor(c.zoom);
    FDesigner->Modified();
    EXPECT_DOUBLE_EQ(View()->XFactor(), c.xfactor);
    // At 1200 pixels and 100 % the bordered page takes 1008, leaving 192, or 96 on either side. At
    // 1201 the leftover is 193, split into 96 and 97.
    EXPECT_EQ(View()->AddLeft(), c.addLeft);
    EXPECT_EQ(View()->AddRight(), c.addRight);
    EXPECT_EQ(FHorz->maximum(), c.barMax);
    // Page zero lies behind the left margin and the 1-inch border: 96 + 96 = 192 at 100 %, and 222
    // + 72 = 294 at 75 %. A page wider than the window has no margin, so the border alone counts.
    EXPECT_EQ(View()->XI2D(0), c.pageZeroAt);
    EXPECT_DOUBLE_EQ(View()->XD2I(c.pageZeroAt), 0.0);
  }
}

TEST_F(DesignerViewTest, ZoomLimitsAndStepsUseTheEnvironmentsIncrement) {
  struct Case {
    const char *what;
    int increment;
    double from;
    bool in;
    double expected;
  };
  // Steps add or subtract the increment and are then held at the limits: 1590 + 25 = 1615 becomes
  // 1600, and 20 - 25 = -5 becomes 10.
  const Case cases[] = {
      {"in stops at 1600", 25, 1590, true, 1600}, {"out stops at 10", 25, 20, false, 10},
      {"in by the preference", 50, 100, true, 150}, {"out by the preference", 50, 100, false, 50},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    ZoomIncrement = c.increment;
    FDesigner->SetZoomFactor(c.from);
    if (c.in)
      View()->ZoomIn(4, 5);
    else
      View()->ZoomOut();
    EXPECT_DOUBLE_EQ(FDesigner->ZoomFactor(), c.expected);
  }
  FDesigner->SetZoomFactor(100);
  // Unlike a step, a zoom set directly outside 10 to 1600 is ignored and not moved to the nearest
  // limit; 9.99 and 1600.01 lie just outside.
  for (double bad : {5.0, 9.99, 1600.01, 2000.0}) {
    FDesigner->SetZoomFactor(bad);
    EXPECT_DOUBLE_EQ(FDesigner->ZoomFactor(), 100);
  }
}

TEST_F(DesignerViewTest, ZoomToRectTable) {
  FDesigner->resize(801, 601); // 800 x 600 usable pixels
  struct Case {
    const char *what;
    double x1, y1, x2, y2;
    double expected;
  };
  // The smaller of the two fitting factors wins. The wide case allows 800 / 768, about 104 %, by
  // width but 625 % by height, so the width decides; the tall case gives 600 / 480 = 125 % by
  // height. A side of length zero is left out.
  const Case cases[] = {
      {"zero height: the width decides", 1, 3, 5, 3, 800.0 / (4 * 96) * 100},
      {"wide rectangle: the width decides", 0, 0, 8, 1, 800.0 / (8 * 96) * 100},
      {"tall rectangle: the height decides", 0, 0, 1, 5, 600.0 / (5 * 96) * 100},
      {"tiny rectangle stops at 1600", 1, 1, 1.01, 1.01, 1600},
      {"huge rectangle stops at 10", 0, 0, 500, 500, 10},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_NEAR(View()->ZoomToRect(c.x1, c.y1, c.x2, c.y2), c.expected, 1e-9);
    // The call both returns the new zoom and applies it, so both are checked.
    EXPECT_NEAR(FDesigner->ZoomFactor(), c.expected, 1e-9);
  }
  FDesigner->SetZoomFactor(130);
  // A point has neither width nor height to fit, so the current 130 stays.
  EXPECT_DOUBLE_EQ(View()->ZoomToRect(2, 2, 2, 2), 130) << "a point keeps the zoom";
}

TEST_F(DesignerViewTest, CenteringScrollsAndRedrawsTheRulers) {
  // Small on purpose: at 200 % the bordered page is 10.5 * 192 = 2016 pixels wide, so there is
  // room to scroll to the wanted centre.
  FDesigner->resize(500, 400);
  FDesigner->SetZoomFactor(200);
  FDesigner->Modified();
  View()->CenterWindow(4, 5);
  // Scrolling moves by whole pixels, so the centre may miss by up to two of them, at 192 pixels
  // per inch.
  EXPECT_NEAR(View()->CenterWidth(), 4, 2.0 / 192);
  EXPECT_NEAR(View()->CenterHeight(), 5, 2.0 / 192);
}

TEST_F(DesignerViewTest, SnappingTableRoundsHalvesToEven) {
  struct Case {
    bool snap;
    double spacing, value, expected;
  };
  // With spacing 0.5, 0.25 is half a step and goes to 0, 0.75 is 1.5 steps and goes to 2, and 1.25
  // is 2.5 steps and also goes to 2, which gives 1.0. With snapping off or a spacing of 0 the
  // value comes back unchanged.
  const Case cases[] = {
      {true, 0.1, 0.26, 0.3},  {true, 0.1, 0.24, 0.2},  {true, 0.5, 0.25, 0.0}, {true, 0.5, 0.75, 1.0},
      {true, 0.5, 1.25, 1.0},  {true, 0.5, -0.25, 0.0}, {false, 0.1, 0.26, 0.26}, {true, 0.0, 0.26, 0.26},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(testing::Message() << "snap " << c.snap << " spacing " << c.spacing << " value " << c.value);
    SnapToGrid = c.snap;
    GridSpacing = c.spacing;
    EXPECT_NEAR(View()->SnapX(c.value), c.expected, 1e-12);
    EXPECT_NEAR(View()->SnapY(c.value), c.expected, 1e-12);
  }
}

TEST_F(DesignerViewTest, ALineOfNoHeightIsPickedWithinTwoPixels) {
  auto band = CreateKivo<TKivoBand>();
  band->SetNameQuiet(QStringLiteral("Band1"));
  band->SetBounds(0.5, 1, 7, 1);
  auto *b = static_cast<TKivoBand *>(FPage->InsertChild(std::move(band)));
  auto rule = CreateKivo<TKivoLine>();
  rule->SetNameQuiet(QStringLiteral("Rule"));
  rule->SetBounds(0.5, 0.5, 5, 0); // inside the band
  auto *inBand = static_cast<TKivoLine *>(b->InsertChild(std::move(rule)));
  auto upright = CreateKivo<TKivoLine>();
  upright->SetNameQuiet(QStringLiteral("Upright"));
  upright->SetBounds(7.8, 3, 0, 2); // on the page, of no width
  auto *onPage = static_cast<TKivoLine *>(FPage->InsertChild(std::move(upright)));
  FDesigner->Modified();
  // The qualified call through this pointer bypasses the override and runs the base class's own
  // search, so both ways are held to the same tolerance.
  const TKivoDesignerView *core = View();
  // The tolerance is counted in pixels and not in inches, so it has to hold at every zoom.
  for (int zoom : {50, 100, 400}) {
    SCOPED_TRACE(zoom);
    FDesigner->SetZoomFactor(zoom);
    // The line's top counts from its band: 1 + 0.5 = 1.5 on the page.
    const int y = View()->YI2DAbs(1.5), x = View()->XI2DAbs(3.0);
    const int ux = View()->XI2DAbs(7.8), uy = View()->YI2DAbs(4.0);
    for (int d : {-1, 0, 1}) {
      EXPECT_EQ(View()->FindControlAtPt(QPoint(x, y + d)), inBand) << d;
      EXPECT_EQ(View()->FindControlAtPt(QPoint(ux + d, uy)), onPage) << d;
      EXPECT_EQ(core->TKivoDesignerView::FindControlAtPt(QPoint(x, y + d)), inBand) << d;
    }
    // At 50 % five pixels are about 0.1 inch, so the point is near 1.6 and still inside the band,
    // which ends at 2.
    EXPECT_EQ(View()->FindControlAtPt(QPoint(x, y + 5)), b) << "farther off, the band is hit";
    // The upright line stands on the bare page, and a miss there gives null, not the page.
    EXPECT_EQ(View()->FindControlAtPt(QPoint(ux + 5, uy)), nullptr);
  }
}

TEST_F(DesignerViewTest, IndexedHitTestAgreesWithTheCoresWalk) {
  // Overlapping controls, one inside a band, one large over many cells.
  auto band = CreateKivo<TKivoBand>();
  band->SetNameQuiet(QStringLiteral("Band1"));
  band->SetBounds(0.5, 3, 7, 2);
  auto *b = static_cast<TKivoBand *>(FPage->InsertChild(std::move(band)));
  AddText(b, QStringLiteral("Inner"), 1, 0.5, 1, 0.5);
  // A fixed seed gives the same layout in every run, so a failing point can be found again.
  std::mt19937 rng(3);
  std::uniform_real_distribution<double> pos(0, 7.5), size(0.05, 1.5);
  for (int i = 0; i < 400; ++i)
    AddText(FPage.get(), QStringLiteral("T%1").arg(i), pos(rng), pos(rng), size(rng), size(rng));
  // Added last, it lies on top of everything and covers the whole sheet, so in the first round it
  // is the answer wherever it reaches.
  AddText(FPage.get(), QStringLiteral("Big"), 0, 0, 8.5, 11)->SetVisible(true);
  const TKivoDesignerView *core = View();
  for (int round = 0; round < 2; ++round) {
    // A probe every 7 pixels, 200 rows by 172 columns, which makes 34400 comparisons a round.
    for (int y = 0; y < 1400; y += 7)
      for (int x = 0; x < 1200; x += 7) {
        const QPoint p(x, y);
        ASSERT_EQ(View()->FindControlAtPt(p), core->TKivoDesignerView::FindControlAtPt(p)) << x << "," << y;
      }
    // The page changes: the big control goes to the bottom, so others show again.
    FPage->FindComponent(QStringLiteral("Big"))->SetIndex(0);
    // The order was changed without a call to Modified, so the index has to be told; otherwise it
    // could answer from the old order.
    View()->InvalidateHitIndex();
  }
  // The later of two overlapping controls is the one on top.
  auto *a = AddText(FPage.get(), QStringLiteral("A"), 9, 1, 1, 1);
  // A covers 9 to 10 across and C 9.5 to 10.5, so 9.7, 1.7 lies in both and 9.2, 1.2 in A alone.
  // No random control reaches past 7.5 + 1.5 = 9, and Big ends at 8.5, so nothing else interferes.
  auto *c = AddText(FPage.get(), QStringLiteral("C"), 9.5, 1.5, 1, 1);
  FDesigner->Modified();
  EXPECT_EQ(View()->FindControlAt(9.7, 1.7), c);
  EXPECT_EQ(View()->FindControlAt(9.2, 1.2), a);
}

TEST_F(DesignerViewTest, RulerTickSpacingAndLabels) {
  struct Case {
    // The s column is the number of labels per unit, so a label stands at every 1 / s: 5 means
    // every 0.2, and 0.5 means every 2.
    double ppu, s;
    int decimals;
  };
  // 96 pixels per inch: labels step by 1; 384 (400 %): by 0.2 with one decimal; 20: by 2.
  const Case cases[] = {{96, 1, 0}, {384, 5, 1}, {20, 0.5, 0}, {37.8, 0.5, 0}, {960, 10, 1}, {3840, 50, 2}};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.ppu);
    const double s = TKIDEDesignerPainter::TickSpacing(c.ppu);
    EXPECT_NEAR(s, c.s, 1e-12);
    // Dividing pixels per unit by labels per unit gives the pixels between labels: 384 / 5 = 76.8
    // and 20 / 0.5 = 40, the lower bound itself.
    EXPECT_GE(c.ppu / s, 40);
    EXPECT_LE(c.ppu / s, 100);
    // As many decimals as the step needs: 1 / 5 = 0.2 takes one, 1 / 50 = 0.02 takes two.
    EXPECT_EQ(TKIDEDesignerPainter::LabelDecimals(s), c.decimals);
  }
  // Zero and NaN are no usable scale, and 0 is the answer that says so; a caller must not divide
  // by it.
  EXPECT_EQ(TKIDEDesignerPainter::TickSpacing(0), 0);
  EXPECT_EQ(TKIDEDesignerPainter::TickSpacing(std::nan("")), 0);
  // A rounding remainder just below zero must not be labelled -0.0, while a real negative such as
  // -0.4 keeps its sign.
  EXPECT_EQ(TKIDEDesignerPainter::RulerLabel(-1e-17, 1), QStringLiteral("0.0"));
  EXPECT_EQ(TKIDEDesignerPainter::RulerLabel(-0.4, 1), QStringLiteral("-0.4"));
}

TEST_F(DesignerViewTest, RulerVisibilityFollowsThePreference) {
  TKideRulerBox xr, yr;
  FDesigner->SetXRuler(&xr);
  FDesigner->SetYRuler(&yr);
  xr.hide();
  yr.hide();
  // Reset returns false when it had to change a ruler's visibility, in either direction, and true
  // once everything already matches the preference.
  EXPECT_FALSE(View()->Reset()) << "the rulers had to be shown first";
  EXPECT_FALSE(xr.isHidden());
  EXPECT_FALSE(yr.isHidden());
  EXPECT_TRUE(View()->Reset());
  DisplayRulers = false;
  EXPECT_FALSE(View()->Reset());
  EXPECT_TRUE(xr.isHidden());
  EXPECT_TRUE(View()->Reset());
  // The rulers are locals and die before the fixture's designer, so they are detached first.
  FDesigner->SetXRuler(nullptr);
  FDesigner->SetYRuler(nullptr);
}

TEST_F(DesignerViewTest, RulerMarksFollowTheMouseAndLeave) {
  TKIDEDesignerPainter *p = FDesigner->Painter();
  p->DrawRulers(10, 20);
  // The marks are kept at a fixed offset from the mouse, 10 + 27 across and 20 + 2 down. No ruler
  // is attached here; the positions are recorded all the same.
  EXPECT_EQ(p->LastXRulerPos(), 37);
  EXPECT_EQ(p->LastYRulerPos(), 22);
  p->EraseRulerLines();
  // A position of -1 means that no mark is drawn.
  EXPECT_EQ(p->LastXRulerPos(), -1);
  EXPECT_EQ(p->LastYRulerPos(), -1);
  DisplayRulers = false;
  // With the rulers switched off the call must not record a mark, so the -1 from the erase
  // remains.
  p->DrawRulers(10, 20);
  EXPECT_EQ(p->LastXRulerPos(), -1);
}

TEST_F(DesignerViewTest, FrameShowsGradientSheetGridAndOutline) {
  FDesigner->resize(1200, 1400);
  ASSERT_TRUE(FDesigner->Painter()->RenderFrame());
  const QImage &f = FDesigner->Painter()->Frame();
  // The frame is one pixel larger each way than the size given to resize.
  ASSERT_EQ(f.size(), QSize(1201, 1401));
  // Column 5 lies in the margin, far left of the sheet, so it shows the background gradient from
  // top to bottom.
  EXPECT_EQ(PixelColor(f, 5, 0), 0x000000) << "gradient starts black";
  EXPECT_EQ(PixelColor(f, 5, f.height() - 1), 0xF0F0D0) << "and ends in the bottom colour";
  EXPECT_EQ(PixelColor(f, 5, f.height() / 2 + 1), 0xC08000) << "passing the middle colour";
  TKivoDesignerView *v = View();
  // Outline at page 0; grid lines every 0.5 inch (0.1 x 5 lines), none at 0.
  EXPECT_EQ(PixelColor(f, v->XI2D(0), v->YI2D(1.25)), 0x000000);
  // A probe for one grid line uses 1.25 for the other coordinate, midway between the lines at 1.0
  // and 1.5, so a crossing line cannot give the right colour by accident.
  EXPECT_EQ(PixelColor(f, v->XI2D(1.25), v->YI2D(0.5)), 0xE0E0E0);
  EXPECT_EQ(PixelColor(f, v->XI2D(0.5), v->YI2D(1.25)), 0xE0E0E0);
  EXPECT_EQ(PixelColor(f, v->XI2D(1.25), v->YI2D(1.25)), 0xFFFFFF) << "sheet between grid lines";

  // Style 3 draws no grid; the pixel that was a grid line shows the white sheet.
  GridStyle = 3;
  ASSERT_TRUE(FDesigner->Painter()->RenderFrame());
  EXPECT_EQ(PixelColor(FDesigner->Painter()->Frame(), v->XI2D(1.25), v->YI2D(0.5)), 0xFFFFFF) << "no grid";
}

TEST_F(DesignerViewTest, ADraggedControlStaysUnderWhatLiesOverIt) {
  auto box = [&](const char *name, double l, TColor color) {
    auto shape = CreateKivo<TKivoRectangle>();
    shape->SetNameQuiet(QString::fromLatin1(name));
    shape->SetBounds(l, 1, 2, 2);
    shape->SetBackColor(color);
    return static_cast<TKivoRectangle *>(FPage->InsertChild(std::move(shape)));
  };
  auto *below = box("Below", 1, 0x00FF0000); // blue, painted first
  box("Over", 2, 0x000000FF);                 // red, painted over it
  GridStyle = 3;
  TKivoDesignerView *v = View();
  // Below covers 1 to 3 and Over 2 to 4, so 2.5 lies in both, and it stays in both as Below moves
  // right by these small steps.
  const int x = v->XI2D(2.5), y = v->YI2D(1.5); // away from the handles
  FDesigner->SelectionEx()->SelectControl(below);
  // Zero stands for a drag that has begun but not moved, which must already keep the order.
  for (double dx : {0.0, 0.25, 0.5}) {
    SCOPED_TRACE(dx);
    FDesigner->SelectionEx()->StartDragAll();
    FDesigner->SelectionEx()->MoveSelection(dx, 0);
    ASSERT_TRUE(FDesigner->Painter()->RenderFrame());
    EXPECT_EQ(PixelColor(FDesigner->Painter()->Frame(), x, y), 0x0000FF) << "the later control covers the dragged one";
    // The probe follows the control's current left edge and stays left of 2, where Over begins.
    EXPECT_EQ(PixelColor(FDesigner->Painter()->Frame(), v->XI2D(below->Left() + 0.1), y), 0xFF0000) << "the dragged one follows";
    FDesigner->SelectionEx()->EndDragAll();
  }
}

// Each frame of a drag is composed from a layer kept for the drag and what the drag
// changes; it must show exactly what a frame painted from nothing shows at the same
// positions. The layouts put dragged controls before, after and inside what they cross.
struct TDragLayout {
  const char *What;
  // Builds the controls on the page and returns those to drag.
  std::function<std::vector<TKivoControl *>(TKivoPage *)> Build;
  // The whole way of the drag in inches; the test first goes half of it.
  double Dx, Dy;
};

// Found by GoogleTest when it prints a parameter, so a failure shows the layout's description and
// not the raw bytes of the struct.
void PrintTo(const TDragLayout &c, std::ostream *os) { *os << c.What; }

// WithParamInterface adds the parameter to the existing fixture without bringing in a second
// ::testing::Test base.
class DragFrameTest : public DesignerViewTest, public ::testing::WithParamInterface<TDragLayout> {};

// Creates a control by class name, so that one helper serves bands, texts and rectangles. The
// colour is used for rectangles alone; for other classes the argument has no effect.
TKivoControl *Put(TKivoComponent *parent, TKivoPage *page, const char *cls, const char *name, double l, double t,
                  double w, double h, TColor color) {
  std::unique_ptr<TKivoComponent> c = CreateKivoComponent(FindKivoClass(QLatin1String(cls)));
  c->SetNameQuiet(QLatin1String(name));
  c->SetOwner(page);
  auto *control = static_cast<TKivoControl *>(parent->InsertChild(std::move(c)));
  control->SetBounds(l, t, w, h);
  if (auto *shape = dynamic_cast<TKivoRectangle *>(control))
    shape->SetBackColor(color);
  return control;
}

TEST_P(DragFrameTest, ShowsWhatAStillFrameShows) {
  GridStyle = 3;
  const std::vector<TKivoControl *> dragged = GetParam().Build(FPage.get());
  TKIDEDesignerSelection *sel = FDesigner->SelectionEx();
  for (TKivoControl *c : dragged)
    sel->SelectControl(c);
  sel->StartDragAll();
  // Two steps: the second frame starts from the layer the first one kept.
  sel->MoveSelection(GetParam().Dx / 2, GetParam().Dy / 2);
  ASSERT_TRUE(FDesigner->Painter()->RenderFrame());
  sel->MoveSelection(GetParam().Dx, GetParam().Dy);
  ASSERT_TRUE(FDesigner->Painter()->RenderFrame());
  // Two frames but one build: the second reused the layer. Without this check the comparison could
  // pass although every frame was painted from nothing.
  ASSERT_EQ(FDesigner->Painter()->StaticLayerBuilds(), 1);
  // A deep copy, because Frame returns a reference to the painter's own image and the next
  // RenderFrame paints a new picture.
  const QImage during = FDesigner->Painter()->Frame().copy();
  sel->EndDragAll();
  ASSERT_TRUE(FDesigner->Painter()->RenderFrame());
  const QImage still = FDesigner->Painter()->Frame();
  // The pixel loop reads both images by the size of one, so the sizes must agree first.
  ASSERT_EQ(during.size(), still.size());
  // Counts all differing pixels and does not stop at the first, so a failure tells how much of the
  // frame is wrong.
  int differing = 0;
  for (int y = 0; y < still.height(); ++y)
    for (int x = 0; x < still.width(); ++x)
      differing += during.pixel(x, y) != still.pixel(x, y) ? 1 : 0;
  EXPECT_EQ(differing, 0);
}

const TDragLayout DragLayouts[] = {
    {"a control dragged under a later one",
     [](TKivoPage *p) {
       // A move of 1.0 takes A's right edge from 3 to 4, past B's left edge at 3.5. B comes later
       // and has to cover it.
       auto *a = Put(p, p, "TKivoRectangle", "A", 1, 1, 2, 2, 0x00FF0000);
       Put(p, p, "TKivoRectangle", "B", 3.5, 1, 2, 2, 0x000000FF);
       return std::vector<TKivoControl *>{a};
     },
     1.0, 0.5},
    {"a control dragged over an earlier one",
     [](TKivoPage *p) {
       Put(p, p, "TKivoRectangle", "A", 1, 1, 2, 2, 0x00FF0000);
       // The reverse case: a move of -1.0 takes B's left edge from 3.5 to 2.5, over A, which ends
       // at 3.
       auto *b = Put(p, p, "TKivoRectangle", "B", 3.5, 1, 2, 2, 0x000000FF);
       return std::vector<TKivoControl *>{b};
     },
     -1.0, 0.5},
    {"a text dragged inside its band, under a later box of another band",
     [](TKivoPage *p) {
       auto *band1 = Put(p, p, "TKivoBand", "Band1", 0, 1, 8, 1, 0);
       // The text starts at 1 + 0.1 = 1.1 on the page and ends at 1.4. A move of 0.6 takes its
       // lower edge out of the reach of Band1, to 2.0, where Box begins in the next band.
       auto *text = Put(band1, p, "TKivoText", "T1", 1, 0.1, 2, 0.3, 0);
       static_cast<TKivoText *>(text)->SetText(QStringLiteral("dragged text"));
       auto *band2 = Put(p, p, "TKivoBand", "Band2", 0, 2, 8, 1, 0);
       auto *box = Put(band2, p, "TKivoRectangle", "Box", 1.5, 0.0, 1, 0.5, 0x0000FF00);
       (void)box;
       return std::vector<TKivoControl *>{text};
     },
     0.5, 0.6},
    {"a band dragged with its children over a later band",
     [](TKivoPage *p) {
       // Moved down by 1.2, the band covers 2.2 to 3.2 and runs into Band2 at 2.5. Inside then
       // covers 2.4 to 2.9 and meets Later, which starts at 2.6, so the children must keep the
       // order of their bands.
       auto *band1 = Put(p, p, "TKivoBand", "Band1", 0, 1, 8, 1, 0);
       Put(band1, p, "TKivoRectangle", "Inside", 1, 0.2, 1, 0.5, 0x00FF00FF);
       auto *band2 = Put(p, p, "TKivoBand", "Band2", 0, 2.5, 8, 1, 0);
       Put(band2, p, "TKivoRectangle", "Later", 1.2, 0.1, 1, 0.5, 0x0000FFFF);
       return std::vector<TKivoControl *>{band1};
     },
     0.3, 1.2},
    {"two controls dragged, a stay-put one between them in the order",
     [](TKivoPage *p) {
       auto *a = Put(p, p, "TKivoRectangle", "A", 1, 1, 1, 1, 0x00FF0000);
       // Painted between the two dragged ones. A moves to 1.75 across and slides under this box,
       // which covers 1.5 to 2.5, so painting all dragged controls last would be wrong.
       Put(p, p, "TKivoRectangle", "Middle", 1.5, 1.5, 1, 1, 0x0000FF00);
       auto *c = Put(p, p, "TKivoRectangle", "C", 3, 1, 1, 1, 0x000000FF);
       return std::vector<TKivoControl *>{a, c};
     },
     0.75, 0.25},
};

INSTANTIATE_TEST_SUITE_P(Layouts, DragFrameTest, ::testing::ValuesIn(DragLayouts),
                         [](const ::testing::TestParamInfo<TDragLayout> &info) {
                           // GoogleTest does not accept spaces or punctuation in parameter names,
                           // so they are dropped and the next letter is capitalised: "a control
                           // dragged under a later one" becomes AControlDraggedUnderALaterOne. Two
                           // descriptions must not shrink to the same name.
                           std::string name;
                           bool upper = true;
                           for (const char *c = info.param.What; *c; ++c) {
                             // The cast is needed because isalnum is undefined for a negative
                             // char.
                             if (!std::isalnum(static_cast<unsigned char>(*c))) {
                               upper = true;
                               continue;
                             }
                             name += upper ? static_cast<char>(std::toupper(static_cast<unsigned char>(*c))) : *c;
                             upper = false;
                           }
                           return name;
                         });

TEST_F(DesignerViewTest, GridOnTopCrossesComponents) {
  auto shape = CreateKivo<TKivoRectangle>();
  shape->SetNameQuiet(QStringLiteral("Box"));
  shape->SetBounds(1, 1, 2, 2);
  shape->SetBackColor(0x00FF0000); // blue
  FPage->InsertChild(std::move(shape));
  TKivoDesignerView *v = View();
  // On the horizontal grid line at 1.5 and one pixel beside the vertical line at 2.0, well inside
  // the box, which covers 1 to 3.
  const int x = v->XI2D(2.0) + 1, y = v->YI2D(1.5);
  ASSERT_TRUE(FDesigner->Painter()->RenderFrame());
  EXPECT_EQ(PixelColor(FDesigner->Painter()->Frame(), x, y), 0xFF0000) << "the component hides the grid";
  DrawGridOnTop = true;
  ASSERT_TRUE(FDesigner->Painter()->RenderFrame());
  EXPECT_EQ(PixelColor(FDesigner->Painter()->Frame(), x, y), 0xE0E0E0) << "the grid crosses the component";
}

TEST_F(DesignerViewTest, HandleColoursTellLockedSingleAndSeveral) {
  auto *a = AddText(FPage.get(), QStringLiteral("A"), 1, 1, 1, 0.5);
  auto *b = AddText(FPage.get(), QStringLiteral("B"), 3, 1, 1, 0.5);
  TKIDEDesignerSelection *sel = FDesigner->SelectionEx();
  TKivoDesignerView *v = View();
  // Paints a new frame for every question, since the selection or the lock has changed in between,
  // and reads the handle at the control's top left corner.
  auto pipColour = [&](TKivoControl *c) {
    EXPECT_TRUE(FDesigner->Painter()->RenderFrame());
    return PixelColor(FDesigner->Painter()->Frame(), v->XI2D(c->Left()), v->YI2D(c->Top()));
  };
  sel->SelectControl(a);
  // The colours have red in the low byte: green for a single control, red when it is locked, grey
  // for several, yellow for a single mirror.
  EXPECT_EQ(pipColour(a), 0x00FF00);
  a->SetLocked(true);
  EXPECT_EQ(pipColour(a), 0x0000FF);
  // Unlocked again, so that the next colours depend on the number selected alone.
  a->SetLocked(false);
  sel->SelectControl(b);
  EXPECT_EQ(pipColour(a), 0xC0C0C0);
  EXPECT_EQ(pipColour(b), 0xC0C0C0);
  b->SetMirror(a);
  sel->DeselectControl(a);
  EXPECT_EQ(pipColour(b), 0x00FFFF) << "a single mirror";
}

TEST_F(DesignerViewTest, UnitsFactorZeroAndUnreadableBackgroundDoNotStopPainting) {
  TKivoProjectManager pm;
  TKivoProjectManager *saved = ProjectManager;
  ProjectManager = &pm;
  pm.SetUnitsFactor(0);
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QString old = QDir::currentPath();
  // The background picture is looked up in the current directory while a designer is constructed,
  // so the directory is switched for just that moment and put back afterwards.
  QDir::setCurrent(dir.path());
  {
    QFile f(QStringLiteral("kivoback.bmp"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("BM this is not a picture");
  }
  // The fixture's designer was made before the file existed, so the test needs one of its own.
  auto designer = std::make_unique<TKIDEDesigner>(Context.get(), FPage.get());
  QDir::setCurrent(old);
  EXPECT_FALSE(designer->Painter()->HasBackBitmap());
  designer->resize(800, 600);
  TKideRulerBox xr, yr;
  xr.resize(800, 25);
  yr.resize(25, 600);
  designer->SetXRuler(&xr);
  designer->SetYRuler(&yr);
  EXPECT_FALSE(designer->Painter()->RenderFrame()) << "the rulers are shown first";
  ASSERT_TRUE(designer->Painter()->RenderFrame());
  const QImage frame = designer->Painter()->Frame();
  TKivoDesignerView *v = designer->View();
  EXPECT_EQ(PixelColor(frame, v->XI2D(1.05), v->YI2D(1.05)), 0xFFFFFF) << "the sheet stays white";
  // Grabbing makes the rulers paint themselves, which has to work with a units factor of 0 as
  // well.
  const QImage rx = xr.grab().toImage(), ry = yr.grab().toImage();
  EXPECT_FALSE(rx.isNull());
  EXPECT_FALSE(ry.isNull());
  designer->SetXRuler(nullptr);
  designer->SetYRuler(nullptr);
  // The designer goes while pm is still the global manager, and the old pointer returns before pm
  // itself is destroyed.
  designer.reset();
  ProjectManager = saved;
}

TEST_F(DesignerViewTest, ReadableBackgroundIsTiledOverTheSheet) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  QImage tile(7, 5, QImage::Format_RGB32);
  // One flat colour, so the expected pixel does not depend on where a tile begins.
  tile.fill(QColor(0x12, 0x34, 0x56));
  ASSERT_TRUE(tile.save(dir.filePath(QStringLiteral("kivoback.bmp")), "BMP"));
  const QString old = QDir::currentPath();
  QDir::setCurrent(dir.path());
  auto designer = std::make_unique<TKIDEDesigner>(Context.get(), FPage.get());
  QDir::setCurrent(old);
  ASSERT_TRUE(designer->Painter()->HasBackBitmap());
  designer->View()->SetDPI(96, 96);
  designer->resize(1200, 1400);
  GridStyle = 3;
  ASSERT_TRUE(designer->Painter()->RenderFrame());
  TKivoDesignerView *v = designer->View();
  EXPECT_EQ(PixelColor(designer->Painter()->Frame(), v->XI2D(4), v->YI2D(5)), 0x563412);
  // Almost at the corner of the 8.5 by 11 sheet, where a sheet that is no multiple of the 7 by 5
  // tile needs cut tiles.
  EXPECT_EQ(PixelColor(designer->Painter()->Frame(), v->XI2D(8.49), v->YI2D(10.99)), 0x563412) << "to the last pixel";
}

TEST_F(DesignerViewTest, DesignerListMakesTheFirstCurrentAndForgetsTheDead) {
  Context->SetCurrentDesigner(nullptr);
  // Constructing a designer does not enter it in the list; that takes the call below.
  ASSERT_TRUE(KideDesignerList().empty());
  KideDesignerListAdd(FDesigner.get());
  // The first entry becomes current both in the global pointer and in the context, and the two
  // must agree.
  EXPECT_EQ(CurrentDesigner, FDesigner.get());
  EXPECT_EQ(Context->CurrentDesigner(), FDesigner.get());
  {
    TKivoPage other;
    TKIDEDesigner second(Context.get(), &other);
    KideDesignerListAdd(&second);
    EXPECT_EQ(KideDesignerList().size(), 2u);
    // A later entry joins the list without taking over as current.
    EXPECT_EQ(CurrentDesigner, FDesigner.get());
  }
  // The second designer left the list on its own when its scope ended; nobody removed it by hand.
  EXPECT_EQ(KideDesignerList().size(), 1u);
  FDesigner.reset();
  EXPECT_TRUE(KideDesignerList().empty());
}

// ---------------------------------------------------------------------------

namespace {
// The page tab's arrangement: rulers above and left, the designer in a panel with a
// 2-pixel border, scroll bars right and below.
struct TTab {
  // Adding the widgets to the layouts makes them descendants of Root, which deletes them with
  // itself; the plain pointers below do not own anything.
  QWidget Root;
  TKideRulerBox *XRuler, *YRuler;
  QFrame *Panel;
  QScrollBar *Horz, *Vert;
  TKIDEDesigner *Designer;
  TTab(TKideContext *context, TKivoPage *page) {
    auto *grid = new QGridLayout(&Root);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setSpacing(0);
    XRuler = new TKideRulerBox;
    XRuler->setFixedHeight(25);
    YRuler = new TKideRulerBox;
    YRuler->setFixedWidth(25);
    Panel = new QFrame;
    Panel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    Panel->setLineWidth(2);
    auto *inner = new QGridLayout(Panel);
    // Keeps the designer clear of the panel's 2-pixel border.
    inner->setContentsMargins(2, 2, 2, 2);
    Horz = new QScrollBar(Qt::Horizontal);
    Vert = new QScrollBar(Qt::Vertical);
    // Fills the square where the two 25-pixel rulers would meet, so that both start level with the
    // panel.
    auto *corner = new QWidget;
    corner->setFixedSize(25, 25);
    grid->addWidget(corner, 0, 0);
    grid->addWidget(XRuler, 0, 1);
    grid->addWidget(YRuler, 1, 0);
    grid->addWidget(Panel, 1, 1);
    grid->addWidget(Vert, 1, 2);
    grid->addWidget(Horz, 2, 1);
    Designer = new TKIDEDesigner(context, page, Panel);
    inner->addWidget(Designer);
    Designer->SetXRuler(XRuler);
    Designer->SetYRuler(YRuler);
    Designer->SetHorzScrollBar(Horz);
    Designer->SetVertScrollBar(Vert);
    Designer->ViewEx()->SetDPI(96, 96);
  }
};
} // namespace

TEST_F(DesignerViewTest, ScreenshotsAt75And400PercentShowRulersGridAndSelection) {
  auto band = CreateKivo<TKivoBand>();
  band->SetNameQuiet(QStringLiteral("Header"));
  band->SetBounds(0.5, 0.5, 7.5, 1.2);
  auto *b = static_cast<TKivoBand *>(FPage->InsertChild(std::move(band)));
  auto *title = AddText(b, QStringLiteral("Title"), 0.2, 0.35, 3, 0.4);
  title->SetText(QStringLiteral("Quarterly report"));
  title->Font().SetSize(18);
  auto *date = AddText(b, QStringLiteral("Date"), 5.2, 0.45, 2, 0.3);
  date->SetText(QStringLiteral("31.03.2024"));
  auto shape = CreateKivo<TKivoRectangle>();
  shape->SetNameQuiet(QStringLiteral("Frame1"));
  shape->SetBounds(0.5, 2.1, 3.5, 1.6);
  shape->SetBackColor(0x00F5E6D2);
  FPage->InsertChild(std::move(shape));
  auto line = CreateKivo<TKivoLine>();
  line->SetNameQuiet(QStringLiteral("Rule1"));
  line->SetBounds(0.5, 1.9, 7.5, 0);
  FPage->InsertChild(std::move(line));
  auto *body = AddText(FPage.get(), QStringLiteral("Body"), 4.4, 2.2, 3.4, 0.3);
  body->SetText(QStringLiteral("Sales by region"));
  // The page is handed over to the designer of the tab, so the fixture's own goes first.
  FDesigner.reset();

  TTab tab(Context.get(), FPage.get());
  tab.Root.resize(900, 700);
  tab.Root.show();
  TKIDEDesignerSelection *sel = tab.Designer->SelectionEx();
  sel->SelectControl(title);
  sel->SelectControl(FPage->FindComponent(QStringLiteral("Frame1")));
  struct Shot {
    double zoom;
    const char *file;
    double centreX, centreY;
  };
  // The centres keep the upper left corner of Frame1 in the window. At 400 % it lies 1.1 * 384,
  // about 422 pixels, left of the centre and 0.6 * 384, about 230, below it.
  for (const Shot &s : {Shot{75, "designer-75.png", 4.25, 3}, Shot{400, "designer-400.png", 1.6, 1.5}}) {
    SCOPED_TRACE(s.file);
    tab.Designer->SetZoomFactor(s.zoom);
    tab.Designer->Modified();
    tab.Designer->ViewEx()->CenterWindow(s.centreX, s.centreY);
    tab.Designer->Modified();
    const QImage img = tab.Root.grab().toImage();
    ASSERT_FALSE(img.isNull());
    // The ruler shows black tick marks on its light face; the designer shows handles.
    const QPoint rulerAt = tab.XRuler->mapTo(&tab.Root, QPoint(0, 0));
    int ticks = 0;
    // Walks along one row of the ruler and counts black pixels, so it needs no knowledge of where
    // the ticks fall at this zoom.
    for (int x = 27; x < tab.XRuler->width(); ++x)
      ticks += PixelColor(img, rulerAt.x() + x, rulerAt.y() + 18) == 0;
    EXPECT_GT(ticks, 10);
    TKivoDesignerView *v = tab.Designer->View();
    // The handle sits on the corner of Frame1 at 0.5, 2.1; the position is carried from the
    // designer to the grabbed root widget.
    const QPoint handle = tab.Designer->mapTo(&tab.Root, QPoint(v->XI2D(0.5), v->YI2D(2.1)));
    EXPECT_EQ(PixelColor(img, handle.x(), handle.y()), 0xC0C0C0) << "silver handle of a selection of two";
    // The pictures are left in the build directory for a look by eye, and a new run overwrites
    // them.
    EXPECT_TRUE(img.save(QStringLiteral(KIVO_BINARY_DIR "/") + QLatin1String(s.file)));
  }
  sel->ClearSelection();
}
