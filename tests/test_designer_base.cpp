// The designer bases: the view's arithmetic (conversions, zoom, snapping, hit testing
// through nested containers), the sizing handles and the handle-move resize, the plain
// selection, and the designer's life with its page.

#include "kivo_test.h"

#include "kvcore/kvdefine.h"
#include "kvcore/kvdesigner.h"
#include "kvcore/kverror.h"
#include "kvcore/kvproj.h"

#include <QImage>
#include <QPainter>
#include <QScrollBar>
#include <cmath>
#include <vector>

namespace {

// A plain control that paints itself in one colour, so pictures show where it landed.
class TDesTestLeaf : public TKivoControl {
  KIVO_CLASS(TDesTestLeaf)
public:
  void Paint(QPainter &painter, const TKivoPaintContext &ctx) const override { painter.fillRect(ctx.Rect, Qt::green); }
};

// A container for any control but a page.
class TDesTestBox : public TKivoControl {
  KIVO_CLASS(TDesTestBox)
public:
  bool AcceptsChild(const TKivoClassInfo *cls) const override {
    return cls && cls->InheritsFrom(TKivoControl::StaticClass()) && !cls->InheritsFrom(TKivoPage::StaticClass());
  }
  void Paint(QPainter &painter, const TKivoPaintContext &ctx) const override { painter.fillRect(ctx.Rect, Qt::blue); }
};

// A container that takes leaves only.
class TDesTestPickyBox : public TKivoControl {
  KIVO_CLASS(TDesTestPickyBox)
public:
  bool AcceptsChild(const TKivoClassInfo *cls) const override { return cls && cls->InheritsFrom(TDesTestLeaf::StaticClass()); }
};

KIVO_IMPLEMENT_CLASS(TDesTestLeaf, TKivoControl::StaticClass(), KIVO_FACTORY(TDesTestLeaf)) {}
KIVO_IMPLEMENT_CLASS(TDesTestBox, TKivoControl::StaticClass(), KIVO_FACTORY(TDesTestBox)) {}
KIVO_IMPLEMENT_CLASS(TDesTestPickyBox, TKivoControl::StaticClass(), KIVO_FACTORY(TDesTestPickyBox)) {}

// The parts of a selection that need the environment are not exercised here.
class TTestSelection : public TKivoDesignerSelection {
public:
  using TKivoDesignerSelection::TKivoDesignerSelection;
  void DeleteSelection() override {}
  void CopySelection() override {}
  void PasteSelection() override {}
  void MoveSelection(double, double) override {}
  void AlignSelection(int) override {}
  void BeginUpdate() override { ++Begins; }
  void EndUpdate() override { ++Ends; }
  int Begins = 0, Ends = 0;
  std::vector<std::pair<TKivoComponent *, bool>> Changes;

protected:
  void SelectionChanged(TKivoComponent *c, bool selected) override { Changes.emplace_back(c, selected); }
};

template <class T> T *Place(TKivoComponent *parent, const QString &name, double l, double t, double w, double h) {
  auto c = CreateKivo<T>();
  c->SetNameQuiet(name);
  c->SetBounds(l, t, w, h);
  return static_cast<T *>(parent->InsertChild(std::move(c)));
}

class DesignerBaseTest : public KivoTest {
protected:
  void SetUp() override {
    KivoTest::SetUp();
    ResetPreferenceDefaults();
    FPage = CreateKivo<TKivoPage>(); // 8.5 x 11
    FPage->SetNameQuiet(QStringLiteral("Page1"));
    FDesigner = std::make_unique<TKivoDesigner>();
    FDesigner->SetSelection(std::make_unique<TTestSelection>(FDesigner.get()));
    View()->SetDPI(96, 96);
    Resize(401, 301);
    FDesigner->SetPage(FPage.get());
  }
  void TearDown() override {
    FDesigner.reset();
    FPage.reset();
    ResetPreferenceDefaults();
    KivoTest::TearDown();
  }
  void Resize(int w, int h) {
    FDesigner->resize(w, h);
    FDesigner->Modified();
  }
  TKivoDesignerView *View() const { return FDesigner->View(); }
  TTestSelection *Sel() const { return static_cast<TTestSelection *>(FDesigner->Selection()); }
  TKivoDesignerPips *Pips() const { return FDesigner->Pips(); }
  TKivoPage *Page() const { return FPage.get(); }
  QPoint Px(double x, double y) const { return {View()->XI2D(x), View()->YI2D(y)}; }

  std::unique_ptr<TKivoPage> FPage;
  std::unique_ptr<TKivoDesigner> FDesigner;
};

// ---------------------------------------------------------------------------

// Helpers that need no designer.
class DesignerHelperTest : public KivoTest {};

TEST_F(DesignerHelperTest, FloatsCompareWithTolerance) {
  struct Case {
    double a, b;
    bool equal;
  } cases[] = {
      {1.0, 1.0, true}, {25.4, 254.0 / 10.0, true}, {0.1 * 3, 0.3, true}, {1.0, 1.0 + 1e-9, true},
      {0.1, 0.1001, false}, {72.0, 72.000001, false}, {-1.0, 1.0, false},
  };
  for (const Case &c : cases) {
    EXPECT_EQ(FEQ(c.a, c.b), c.equal) << c.a << " vs " << c.b;
    EXPECT_EQ(FNE(c.a, c.b), !c.equal) << c.a << " vs " << c.b;
  }
}

TEST_F(DesignerBaseTest, ConversionsCentreANarrowPageAndScrollAWideOne) {
  struct Case {
    int dpi;
    double zoom, border;
    int width;
    int addLeft, addRight;
    double v;
    int pixel;
  } cases[] = {
      // 10.5 inches at 96 dpi are 1008 pixels: 192 left over in a 1200 pixel control.
      {96, 100, 1.0, 1200, 96, 96, 0.0, 192},
      {96, 100, 1.0, 1200, 96, 96, 8.5, 1008},
      // An odd leftover pixel goes to the right.
      {96, 100, 1.0, 1201, 96, 97, 0.0, 192},
      // Halves round to even: (0.25 + 1) * 2 = 2.5 gives 2, (0.75 + 1) * 2 = 3.5 gives 4.
      {2, 100, 1.0, 60, 19, 20, 0.25, 21},
      {2, 100, 1.0, 60, 19, 20, 0.75, 23},
      {2, 100, 1.0, 60, 19, 20, -1.0, 19},
      // Wider than the control and no scroll bar: position 0 shows the left border.
      {96, 50, 0.0, 300, 0, 0, 1.0, 48},
      {96, 200, 0.5, 300, 0, 0, 0.0, 96},
  };
  for (const Case &c : cases) {
    View()->SetDPI(c.dpi, c.dpi);
    FDesigner->SetZoomFactor(c.zoom);
    FDesigner->SetMinimumBorder(c.border);
    Resize(c.width, 301);
    SCOPED_TRACE(testing::Message() << "dpi " << c.dpi << " zoom " << c.zoom << " width " << c.width << " v " << c.v);
    EXPECT_DOUBLE_EQ(View()->XFactor(), c.dpi * c.zoom / 100);
    EXPECT_EQ(View()->AddLeft(), c.addLeft);
    EXPECT_EQ(View()->AddRight(), c.addRight);
    EXPECT_EQ(View()->XI2D(c.v), c.pixel);
    // Back to page units: the pixel's edge lies within one pixel of the value.
    EXPECT_NEAR(View()->XD2I(c.pixel), c.v, 1.0 / View()->XFactor());
  }
}

TEST_F(DesignerBaseTest, VerticalConversionsUseTheirOwnResolution) {
  View()->SetDPI(96, 72);
  FDesigner->SetMinimumBorder(1.0);
  Resize(2000, 2000);
  // 13 inches at 72 dpi are 936 pixels: 1064 left over, 532 on each side.
  EXPECT_DOUBLE_EQ(View()->YFactor(), 72.0);
  EXPECT_EQ(View()->AddTop(), 532);
  EXPECT_EQ(View()->AddBottom(), 532);
  EXPECT_EQ(View()->YI2D(0), 532 + 72);
  EXPECT_DOUBLE_EQ(View()->YD2I(532 + 72 + 36), 0.5);
  EXPECT_EQ(View()->XI2D(0), (2000 - 1008) / 2 + 96);
}

TEST_F(DesignerBaseTest, ScrollBarsFollowTheExtentAndShiftThePicture) {
  QScrollBar h(Qt::Horizontal), v(Qt::Vertical);
  FDesigner->SetHorzScrollBar(&h);
  FDesigner->SetVertScrollBar(&v);
  FDesigner->Modified();
  // 1008 x 1248 pixels of page and border in a 401 x 301 control.
  EXPECT_EQ(h.maximum(), 1008 - 401);
  EXPECT_EQ(h.pageStep(), 401);
  EXPECT_EQ(h.singleStep(), 10);
  EXPECT_EQ(v.maximum(), 1248 - 301);
  h.setValue(100);
  EXPECT_EQ(View()->AddLeft(), -100);
  EXPECT_EQ(View()->XI2D(0), -4);
  v.setValue(40);
  EXPECT_EQ(View()->AddTop(), -40);

  // Zoomed out until the page fits: centred, and the bar has nothing left to scroll.
  FDesigner->SetZoomFactor(25);
  EXPECT_EQ(h.maximum(), 0);
  EXPECT_EQ(View()->AddLeft(), (401 - 252) / 2);
}

TEST_F(DesignerBaseTest, CenterWindowScrollsThePointToTheMiddle) {
  QScrollBar h(Qt::Horizontal), v(Qt::Vertical);
  FDesigner->SetHorzScrollBar(&h);
  FDesigner->SetVertScrollBar(&v);
  FDesigner->Modified();
  struct Case {
    double x;
    int position;
  } cases[] = {
      // 96 * (1 + 4.25) - 402 / 2 = 303 (the visible width counts one pixel more).
      {4.25, 303},
      // Left of what can be scrolled: 0; right of it: the bar's maximum.
      {0.0, 0},
      {8.5, 607},
  };
  for (const Case &c : cases) {
    View()->CenterWindow(c.x, 5.5);
    EXPECT_EQ(h.value(), c.position) << c.x;
    EXPECT_EQ(View()->AddLeft(), -c.position) << c.x;
  }
  // The point given is now the middle of what is shown.
  View()->CenterWindow(4.25, 5.5);
  EXPECT_NEAR(View()->CenterWidth(), 4.25, 1.0 / 96);
  EXPECT_NEAR(View()->CenterHeight(), 5.5, 1.0 / 96);
}

TEST_F(DesignerBaseTest, ZoomFactorAndBorderIgnoreValuesOutOfRange) {
  struct Case {
    double value, expected;
  } zooms[] = {{5, 100}, {9.99, 100}, {10, 10}, {1600, 1600}, {1600.01, 1600}, {2000, 1600}, {75, 75}};
  for (const Case &c : zooms) {
    FDesigner->SetZoomFactor(c.value);
    EXPECT_DOUBLE_EQ(FDesigner->ZoomFactor(), c.expected) << c.value;
  }
  FDesigner->SetMinimumBorder(0.5);
  FDesigner->SetMinimumBorder(-1);
  EXPECT_DOUBLE_EQ(FDesigner->MinimumBorder(), 0.5);
  FDesigner->SetMinimumBorder(0);
  EXPECT_DOUBLE_EQ(FDesigner->MinimumBorder(), 0.0);
}

TEST_F(DesignerBaseTest, ZoomStepsStopAtTheLimits) {
  struct Case {
    double start;
    bool in;
    double expected;
  } cases[] = {{1590, true, 1600}, {1600, true, 1600}, {100, true, 125}, {20, false, 10}, {10, false, 10}, {100, false, 75}};
  for (const Case &c : cases) {
    FDesigner->SetZoomFactor(c.start);
    if (c.in)
      View()->ZoomIn(4.25, 5.5);
    else
      View()->ZoomOut();
    EXPECT_DOUBLE_EQ(FDesigner->ZoomFactor(), c.expected) << c.start << (c.in ? " in" : " out");
    EXPECT_DOUBLE_EQ(View()->XFactor(), 96 * c.expected / 100);
  }
  View()->SetZoomIncrement(50);
  FDesigner->SetZoomFactor(100);
  View()->ZoomIn(0, 0);
  EXPECT_DOUBLE_EQ(FDesigner->ZoomFactor(), 150);
}

TEST_F(DesignerBaseTest, ZoomToRectFitsByTheDecidingSide) {
  // The control is 401 x 301: 400 x 300 usable pixels, a ratio of 4 : 3.
  struct Case {
    double x1, y1, x2, y2;
    double zoom;
  } cases[] = {
      {0, 0, 2, 0, 400.0 / (2 * 96) * 100},  // no height: the width decides alone
      {2, 3, 0, 0, 300.0 / (3 * 96) * 100},  // corners in any order; 2 : 3 is taller than 4 : 3
      {0, 0, 4, 1, 400.0 / (4 * 96) * 100},  // wider than 4 : 3: the width decides
      {0, 0, 1, 3, 300.0 / (3 * 96) * 100},  // taller: the height decides
      {0, 0, 0.01, 0.01, 1600},              // would exceed the limit
      {0, 0, 100, 100, 10},                  // would fall below it
  };
  for (const Case &c : cases) {
    FDesigner->SetZoomFactor(100);
    const double zoom = View()->ZoomToRect(c.x1, c.y1, c.x2, c.y2);
    EXPECT_NEAR(zoom, c.zoom, 1e-9) << c.x1 << "," << c.y1 << " " << c.x2 << "," << c.y2;
    EXPECT_DOUBLE_EQ(FDesigner->ZoomFactor(), zoom);
  }
  // A rectangle without any extent keeps the zoom.
  FDesigner->SetZoomFactor(80);
  EXPECT_DOUBLE_EQ(View()->ZoomToRect(1, 1, 1, 1), 80);

  // The whole page with its 1-inch border: 13 inches high decide.
  View()->ZoomPage();
  EXPECT_NEAR(FDesigner->ZoomFactor(), 300.0 / (13 * 96) * 100, 1e-9);
  View()->ZoomPageWidth();
  EXPECT_NEAR(FDesigner->ZoomFactor(), 400.0 / (10.5 * 96) * 100, 1e-9);
}

TEST_F(DesignerBaseTest, ZoomSelectedFitsTheSelectedControlsWhereTheyAreShown) {
  auto *box = Place<TDesTestBox>(Page(), "Box", 2, 2, 3, 3);
  auto *inner = Place<TDesTestLeaf>(box, "Inner", 1.25, 1.25, 0.5, 0.5); // page 3.25 .. 3.75
  auto report = CreateKivo<TKivoReport>();
  CurrentDesigner = FDesigner.get();

  // Only a non-control selected: nothing changes.
  Sel()->SelectControl(report.get());
  View()->ZoomSelected();
  EXPECT_DOUBLE_EQ(FDesigner->ZoomFactor(), 100);

  QScrollBar h(Qt::Horizontal), v(Qt::Vertical);
  FDesigner->SetHorzScrollBar(&h);
  FDesigner->SetVertScrollBar(&v);
  Sel()->SelectControl(inner);
  View()->ZoomSelected();
  // 0.5 inches widened by 2% on each side, the height deciding.
  EXPECT_NEAR(FDesigner->ZoomFactor(), 300.0 / (0.52 * 96) * 100, 1e-9);
  // Centred on where the control is on the page, not on its place in the container.
  EXPECT_NEAR(View()->CenterWidth(), 3.5, 2.0 / View()->XFactor());
  EXPECT_NEAR(View()->CenterHeight(), 3.5, 2.0 / View()->YFactor());
  CurrentDesigner = nullptr;
}

// ---------------------------------------------------------------------------

TEST_F(DesignerBaseTest, SnappingRoundsToTheStepWithHalvesToEven) {
  SnapToGrid = true;
  struct Case {
    double spacing, v, expected;
  } cases[] = {
      {0.1, 0.26, 0.3},
      {0.1, 4.0 / 96, 0.0},  // a 4-pixel drag at 100%: nothing
      {0.1, 5.0 / 96, 0.1},  // 5 pixels: one step
      {0.1, -5.0 / 96, -0.1},
      {0.5, 0.25, 0.0},      // halves go to the even multiple
      {0.5, 0.75, 1.0},
      {0.5, 1.25, 1.0},
      {0.5, -0.75, -1.0},
      {0.25, 0.625, 0.5},
  };
  for (const Case &c : cases) {
    GridSpacing = c.spacing;
    EXPECT_DOUBLE_EQ(FDesigner->GetSnapHorz(), c.spacing);
    EXPECT_NEAR(View()->SnapX(c.v), c.expected, 1e-12) << c.spacing << " " << c.v;
    EXPECT_NEAR(View()->SnapY(c.v), c.expected, 1e-12) << c.spacing << " " << c.v;
  }
  SnapToGrid = false;
  EXPECT_EQ(FDesigner->GetSnapHorz(), 0);
  EXPECT_EQ(View()->SnapX(0.26), 0.26);
}

TEST_F(DesignerBaseTest, GridAndSnapStepsFollowTheProjectUnits) {
  TKivoProjectManager pm;
  TKivoProjectManager *saved = ::ProjectManager;
  ::ProjectManager = &pm;
  pm.SetUnitsFactor(25.4); // millimetres
  GridSpacing = 2.54;
  GridLines = 5;
  SnapToGrid = true;
  EXPECT_DOUBLE_EQ(FDesigner->GetSnapHorz(), 0.1);
  EXPECT_DOUBLE_EQ(FDesigner->GetSnapVert(), 0.1);
  // A grid line every five snap steps.
  EXPECT_DOUBLE_EQ(FDesigner->GetGridHorz(), 0.5);
  EXPECT_DOUBLE_EQ(FDesigner->GetGridVert(), 0.5);
  ::ProjectManager = saved;
}

TEST_F(DesignerBaseTest, SnapPointSnapsToTheGridOfTheParentContainer) {
  SnapToGrid = true;
  GridSpacing = 0.1;
  FDesigner->SetZoomFactor(400); // 384 pixels per inch, so page positions survive the pixels
  auto *outer = Place<TDesTestBox>(Page(), "Outer", 1.03, 1.03, 4, 4);
  auto *inner = Place<TDesTestBox>(outer, "Inner", 0.05, 0.05, 2, 2); // page 1.08
  struct Case {
    TKivoComponent *parent;
    double x, expected;
  } cases[] = {
      {Page(), 1.37, 1.4},
      {outer, 1.37, 1.33},
      // The inner grid runs from 1.08 on the page, not from its 0.05 inside the outer box.
      {inner, 1.37, 1.38},
      {inner, 1.29, 1.28},
  };
  for (const Case &c : cases) {
    View()->SetParentControl(c.parent);
    const QPoint p = View()->SnapPoint(Px(c.x, c.x));
    EXPECT_EQ(p, Px(c.expected, c.expected)) << c.parent->Name().toStdString() << " " << c.x;
  }
}

// ---------------------------------------------------------------------------

class DesignerHitTest : public DesignerBaseTest {
protected:
  void SetUp() override {
    DesignerBaseTest::SetUp();
    FDesigner->SetZoomFactor(400);
    A = Place<TDesTestBox>(Page(), "A", 1, 1, 4, 4);             // page 1 .. 5
    L1 = Place<TDesTestLeaf>(A, "L1", 0.5, 0.5, 1, 1);           // page 1.5 .. 2.5
    B = Place<TDesTestPickyBox>(A, "B", 2, 2, 1.5, 1.5);         // page 3 .. 4.5
    L2 = Place<TDesTestLeaf>(B, "L2", 0.25, 0.25, 0.5, 0.5);     // page 3.25 .. 3.75
    L3 = Place<TDesTestLeaf>(Page(), "L3", 0.2, 0.2, 0.5, 0.5);  // page 0.2 .. 0.7
    L4 = Place<TDesTestLeaf>(Page(), "L4", 0.4, 0.4, 0.5, 0.5);  // page 0.4 .. 0.9, above L3
  }
  TDesTestBox *A = nullptr;
  TDesTestPickyBox *B = nullptr;
  TDesTestLeaf *L1 = nullptr, *L2 = nullptr, *L3 = nullptr, *L4 = nullptr;
};

TEST_F(DesignerHitTest, FindControlFindsTheInnermostTopmostInThePageFrame) {
  struct Case {
    double x, y;
    TKivoControl *expected;
  } cases[] = {
      {0.3, 0.3, L3},
      {0.5, 0.5, L4},    // the later of two overlapping controls
      {1.2, 1.2, A},     // the container itself
      {2.0, 2.0, L1},    // inside A
      {2.25, 2.25, L1},  // though B's bounds relative to A would hold the point
      {3.5, 3.5, L2},    // inside B inside A
      {3.1, 3.1, B},
      {0.6, 1.2, nullptr},
      {6.0, 6.0, nullptr},
  };
  for (const Case &c : cases) {
    TKivoControl *hit = View()->FindControlAtPt(Px(c.x, c.y));
    EXPECT_EQ(hit, c.expected) << c.x << "," << c.y << " got " << (hit ? hit->Name().toStdString() : "none");
    EXPECT_EQ(View()->FindControlAt(c.x, c.y), c.expected) << c.x << "," << c.y;
  }
  // Locking changes what may be done to a control, not whether it is found.
  L2->SetLocked(true);
  EXPECT_EQ(View()->FindControlAt(3.5, 3.5), L2);
}

TEST_F(DesignerHitTest, FindContainerFindsTheInnermostThatTakesTheClass) {
  const TKivoClassInfo *leaf = TDesTestLeaf::StaticClass();
  const TKivoClassInfo *box = TDesTestBox::StaticClass();
  struct Case {
    double x, y;
    const TKivoClassInfo *cls;
    TKivoControl *expected;
  } cases[] = {
      {2.0, 2.0, leaf, A},      // over L1, which holds nothing
      {3.5, 3.5, leaf, B},      // over L2 inside B
      {3.1, 3.1, leaf, B},
      {3.5, 3.5, box, A},       // B takes leaves only: the next one out
      {1.2, 1.2, box, A},
      {0.3, 0.3, leaf, nullptr}, // leaves on the page hold nothing; the page is the caller's
      {6.0, 6.0, leaf, nullptr},
      {0.6, 1.2, leaf, nullptr}, // outside A in the page frame
      {3.5, 3.5, TKivoComponent::StaticClass(), A}, // any component: the innermost container
  };
  for (const Case &c : cases) {
    TKivoControl *hit = View()->FindContainerAtPt(Px(c.x, c.y), c.cls);
    EXPECT_EQ(hit, c.expected) << c.x << "," << c.y << " " << c.cls->ClassName().toStdString() << " got "
                               << (hit ? hit->Name().toStdString() : "none");
    EXPECT_EQ(View()->FindContainerAt(c.x, c.y, c.cls), c.expected);
  }
}

TEST_F(DesignerHelperTest, ClassLevelParentTest) {
  struct Case {
    const TKivoClassInfo *cls, *parent;
    bool accepts;
  } cases[] = {
      {TDesTestLeaf::StaticClass(), TKivoPage::StaticClass(), true},
      {TDesTestLeaf::StaticClass(), TDesTestBox::StaticClass(), true},
      {TDesTestLeaf::StaticClass(), TKivoReport::StaticClass(), false},
      {TKivoPage::StaticClass(), TKivoReport::StaticClass(), true},
      {TKivoPage::StaticClass(), TKivoPage::StaticClass(), false},
      {TKivoControl::StaticClass(), TKivoPage::StaticClass(), true}, // abstract: the rule of plain components
      {TDesTestLeaf::StaticClass(), nullptr, false},
  };
  for (const Case &c : cases)
    EXPECT_EQ(KivoClassAcceptsParent(c.cls, c.parent), c.accepts)
        << c.cls->ClassName().toStdString() << " in " << (c.parent ? c.parent->ClassName().toStdString() : "nil");
}

TEST_F(DesignerHitTest, ToggleRectTogglesChildrenWhollyInside) {
  // Around L3 and L4 (0.2 .. 0.9) but only part of A.
  const QRect band(Px(0.1, 0.1), Px(1.5, 1.5));
  View()->ToggleRect(Page(), band);
  EXPECT_EQ(Sel()->Count(), 2);
  EXPECT_TRUE(Sel()->IsSelected(L3));
  EXPECT_TRUE(Sel()->IsSelected(L4));
  EXPECT_EQ(Sel()->Begins, Sel()->Ends);

  // Inside a container: its children, in the page frame; nothing outside the parent.
  View()->ToggleRect(A, QRect(Px(1.4, 1.4), Px(4.6, 4.6)));
  EXPECT_TRUE(Sel()->IsSelected(L1));
  EXPECT_TRUE(Sel()->IsSelected(B));
  EXPECT_FALSE(Sel()->IsSelected(L2));
  // Toggling again deselects.
  View()->ToggleRect(Page(), band);
  EXPECT_FALSE(Sel()->IsSelected(L3));
  EXPECT_EQ(Sel()->Count(), 2);

  // An empty band toggles nothing and opens no update bracket.
  const int begins = Sel()->Begins;
  View()->ToggleRect(Page(), QRect(Px(6, 6), Px(7, 7)));
  EXPECT_EQ(Sel()->Begins, begins);
}

TEST_F(DesignerHitTest, PageComponentsPaintInThePageFrameClippedToContainers) {
  L2->SetBounds(0.25, 0.25, 3, 0.5); // runs out of B on the right (B ends at page 4.5)
  FDesigner->SetZoomFactor(100);
  Resize(1100, 1300); // the whole page in view
  QImage img(FDesigner->width() + 1, FDesigner->height() + 1, QImage::Format_RGB32);
  img.fill(Qt::white);
  QPainter painter(&img);
  PagePaintCaller(Page(), painter);
  painter.end();
  const QRgb green = QColor(Qt::green).rgb(), blue = QColor(Qt::blue).rgb(), white = QColor(Qt::white).rgb();
  auto at = [&](double x, double y) { return img.pixel(Px(x, y)); };
  EXPECT_EQ(at(2.0, 2.0), green);  // L1 at its page place
  EXPECT_EQ(at(1.2, 1.2), blue);   // A around it
  EXPECT_EQ(at(3.5, 3.5), green);  // L2 inside B
  EXPECT_EQ(at(4.4, 3.5), green);
  EXPECT_EQ(at(4.7, 3.5), blue);   // past B's edge: cut off, A shows
  EXPECT_EQ(at(0.3, 0.3), green);
  EXPECT_EQ(at(6.0, 6.0), white);
}

// ---------------------------------------------------------------------------

TEST_F(DesignerBaseTest, EightHandlesSitOnTheOutlineInThePageFrame) {
  auto *box = Place<TDesTestBox>(Page(), "Box", 1, 1, 5, 5);
  auto *c = Place<TDesTestLeaf>(box, "C", 1, 2, 2, 1); // page 2 .. 4, 3 .. 4
  Sel()->SelectControl(c);
  ASSERT_EQ(Pips()->Count(), 8);
  struct Case {
    double x, y;
    Qt::CursorShape cursor;
  } expected[] = {
      {2, 3, Qt::SizeFDiagCursor}, {3, 3, Qt::SizeVerCursor}, {4, 3, Qt::SizeBDiagCursor}, {4, 3.5, Qt::SizeHorCursor},
      {4, 4, Qt::SizeFDiagCursor}, {3, 4, Qt::SizeVerCursor}, {2, 4, Qt::SizeBDiagCursor}, {2, 3.5, Qt::SizeHorCursor},
  };
  for (int i = 0; i < 8; ++i) {
    TKivoPip *pip = Pips()->Items(i);
    EXPECT_EQ(pip->Index(), i);
    EXPECT_EQ(pip->Control(), c);
    EXPECT_DOUBLE_EQ(pip->X(), expected[i].x) << i;
    EXPECT_DOUBLE_EQ(pip->Y(), expected[i].y) << i;
    EXPECT_EQ(pip->Cursor(), expected[i].cursor) << i;
  }
  EXPECT_THROW(Pips()->Items(8), EKivoError);
  EXPECT_THROW(Pips()->Items(-1), EKivoError);
}

TEST_F(DesignerBaseTest, HandleHitTestUsesTheFivePixelSquare) {
  auto *a = Place<TDesTestLeaf>(Page(), "A", 1, 1, 1, 1);
  auto *b = Place<TDesTestLeaf>(Page(), "B", 2, 1, 1, 1); // its left handles lie on a's right ones
  Sel()->SelectControl(a);
  Sel()->SelectControl(b);
  const QPoint c = Px(1, 1); // a's handle 0
  struct Case {
    int dx, dy;
    bool hit;
  } cases[] = {{0, 0, true}, {-2, -2, true}, {2, 2, true}, {3, 0, false}, {0, 3, false}, {-3, 0, false}, {2, -3, false}};
  for (const Case &k : cases) {
    TKivoPip *pip = Pips()->FindPipAt(c + QPoint(k.dx, k.dy));
    EXPECT_EQ(pip != nullptr, k.hit) << k.dx << "," << k.dy;
    if (pip) {
      EXPECT_EQ(pip->Index(), 0);
    }
  }
  // Where handles of two controls overlap, the first added wins.
  TKivoPip *shared = Pips()->FindPipAt(Px(2, 1));
  ASSERT_NE(shared, nullptr);
  EXPECT_EQ(shared->Control(), a);
  EXPECT_EQ(shared->Index(), 2);
}

class DesignerPipMoveTest : public DesignerBaseTest {
protected:
  void SetUp() override {
    DesignerBaseTest::SetUp();
    Box = Place<TDesTestBox>(Page(), "Box", 1, 1, 6, 6);
    C = Place<TDesTestLeaf>(Box, "C", 1, 1, 2, 1); // relative 1 .. 3, 1 .. 2
    Sel()->SelectControl(C);
  }
  TKivoPip *Handle(int index) const {
    for (int i = 0; i < Pips()->Count(); ++i)
      if (Pips()->Items(i)->Index() == index)
        return Pips()->Items(i);
    return nullptr;
  }
  TDesTestBox *Box = nullptr;
  TDesTestLeaf *C = nullptr;
};

TEST_F(DesignerPipMoveTest, HandleMoveResizesFromTheStartBoundsAndSwitchesRoles) {
  struct Case {
    int index;
    double dx, dy;
    TKivoRect bounds; // relative to Box
    int role;
  } cases[] = {
      {4, 0.5, 0.25, {1, 1, 3.5, 2.25}, 4},
      {0, 0.5, 0.5, {1.5, 1.5, 3, 2}, 0},
      {1, 9.0, 0.5, {1, 1.5, 3, 2}, 1},     // a top handle ignores sideways motion
      {3, -1.0, 0, {1, 1, 2, 2}, 3},
      {7, 3.0, 0, {3, 1, 4, 2}, 3},         // left edge dragged past the right one
      {3, -2.5, 0, {0.5, 1, 1, 2}, 7},
      {5, 0, -1.5, {1, 0.5, 3, 1}, 1},      // bottom past top
      {0, 3.0, 2.0, {3, 2, 4, 3}, 4},       // corner past both: turns into the opposite corner
      {6, 2.5, 0, {3, 1, 3.5, 2}, 4},
      {7, 2.0, 0, {3, 1, 3, 2}, 7},         // meeting the opposite edge is not passing it
  };
  for (const Case &k : cases) {
    SCOPED_TRACE(testing::Message() << "handle " << k.index << " by " << k.dx << "," << k.dy);
    C->SetBounds(1, 1, 2, 1);
    Pips()->Remove(C);
    KivoCreatePips(C, *Pips());
    TKivoPip *pip = Handle(k.index);
    ASSERT_NE(pip, nullptr);
    pip->BeginDrag(QPoint(0, 0));
    const TKivoPoint start = pip->StartPos();
    KivoPipMove(*pip, k.dx, k.dy);
    EXPECT_EQ(C->GetBoundsRect(), k.bounds);
    EXPECT_EQ(pip->Index(), k.role);
    EXPECT_EQ(pip->Cursor(), KivoRectPipCursor(k.role));
    // Exactly one handle per role, all on the new outline.
    for (int i = 0; i < KivoPipCount; ++i) {
      TKivoPip *h = Handle(i);
      ASSERT_NE(h, nullptr) << i;
      const TKivoPoint p = KivoRectPipPosition(KivoPageRect(C), i);
      EXPECT_DOUBLE_EQ(h->X(), p.X) << i;
      EXPECT_DOUBLE_EQ(h->Y(), p.Y) << i;
    }
    // The dragged handle stays under the mouse along the axes it moves.
    if (k.index != 1 && k.index != 5) {
      EXPECT_DOUBLE_EQ(pip->X(), start.X + k.dx);
    }
    if (k.index != 3 && k.index != 7) {
      EXPECT_DOUBLE_EQ(pip->Y(), start.Y + k.dy);
    }
  }
}

TEST_F(DesignerPipMoveTest, DraggingBackAndForthAcrossTheOppositeEdge) {
  TKivoPip *pip = Handle(7);
  TKivoPip *right = Handle(3);
  pip->BeginDrag(QPoint(0, 0));
  struct Step {
    double dx;
    TKivoRect bounds;
    int role;
  } steps[] = {
      {3.0, {3, 1, 4, 2}, 3},
      {1.0, {2, 1, 3, 2}, 7},  // back on its own side
      {2.5, {3, 1, 3.5, 2}, 3},
      {-1.0, {0, 1, 3, 2}, 7},
  };
  for (const Step &s : steps) {
    KivoPipMove(*pip, s.dx, 0);
    EXPECT_EQ(C->GetBoundsRect(), s.bounds) << s.dx;
    EXPECT_EQ(pip->Index(), s.role) << s.dx;
    // The handle it passed takes the role it left.
    EXPECT_EQ(right->Index(), s.role == 3 ? 7 : 3) << s.dx;
    // The hit test at the mouse finds the same handle object, in its new role.
    EXPECT_EQ(Pips()->FindPipAt(QPoint(View()->XI2D(pip->StartPos().X + s.dx), View()->YI2D(pip->Y()))), pip) << s.dx;
  }
}

TEST_F(DesignerPipMoveTest, LockedControlsKeepTheirBoundsAndHandles) {
  C->SetLocked(true);
  TKivoPip *pip = Handle(7);
  pip->BeginDrag(QPoint(0, 0));
  KivoPipMove(*pip, 3.0, 0);
  EXPECT_EQ(C->GetBoundsRect(), (TKivoRect{1, 1, 3, 2}));
  EXPECT_EQ(pip->Index(), 7);
  EXPECT_DOUBLE_EQ(pip->X(), 2.0);
}

TEST_F(DesignerPipMoveTest, PipListUpdateSwitchAndRemove) {
  // Update of an index the control has no handle for changes nothing.
  Pips()->Update(42, C, 9, 9);
  for (int i = 0; i < Pips()->Count(); ++i)
    EXPECT_NE(Pips()->Items(i)->X(), 9);
  Pips()->Update(4, C, 9, 8);
  EXPECT_DOUBLE_EQ(Handle(4)->X(), 9);
  EXPECT_DOUBLE_EQ(Handle(4)->Y(), 8);
  // Moving the container carries the handles of what it holds along.
  Box->SetLeft(2);
  KivoControlBoundsChanged(Box);
  EXPECT_DOUBLE_EQ(Handle(0)->X(), 3);
  EXPECT_DOUBLE_EQ(Handle(4)->X(), 5);

  TKivoPip *zero = Handle(0);
  TKivoPip *two = Handle(2);
  Pips()->Switch(zero, 2);
  EXPECT_EQ(zero->Index(), 2);
  EXPECT_EQ(two->Index(), 0);
  EXPECT_EQ(zero->Cursor(), Qt::SizeBDiagCursor);
  EXPECT_EQ(two->Cursor(), Qt::SizeFDiagCursor);
  Pips()->Switch(zero, 42); // no such handle: nothing
  EXPECT_EQ(zero->Index(), 2);

  auto *other = Place<TDesTestLeaf>(Page(), "Other", 0, 0, 1, 1);
  Sel()->SelectControl(other);
  EXPECT_EQ(Pips()->Count(), 16);
  Sel()->DeselectControl(C);
  ASSERT_EQ(Pips()->Count(), 8);
  for (int i = 0; i < 8; ++i)
    EXPECT_EQ(Pips()->Items(i)->Control(), other);
}

// ---------------------------------------------------------------------------

TEST_F(DesignerBaseTest, SelectionKeepsOrderAndTellsEachChangeOnce) {
  auto *a = Place<TDesTestLeaf>(Page(), "A", 0, 0, 1, 1);
  auto *b = Place<TDesTestBox>(Page(), "B", 2, 0, 2, 2);
  auto *b1 = Place<TDesTestLeaf>(b, "B1", 0, 0, 1, 1);
  auto *b2 = Place<TDesTestBox>(b, "B2", 1, 1, 1, 1);
  Sel()->SelectControl(a);
  Sel()->SelectControl(a);
  Sel()->SelectControl(nullptr);
  EXPECT_EQ(Sel()->Count(), 1);
  EXPECT_EQ(Sel()->Changes.size(), 1u);
  Sel()->SelectChildren(b);
  ASSERT_EQ(Sel()->Count(), 3);
  EXPECT_EQ(Sel()->Items(0), a);
  EXPECT_EQ(Sel()->Items(1), b1);
  EXPECT_EQ(Sel()->Items(2), b2);
  EXPECT_EQ(Sel()->Items(3), nullptr);
  EXPECT_EQ(Sel()->Items(-1), nullptr);
  EXPECT_EQ(Sel()->FindControl(QStringLiteral("b1")), b1);
  EXPECT_EQ(Sel()->FindControl(QStringLiteral("nothing")), nullptr);

  Sel()->ToggleControl(b1);
  EXPECT_FALSE(Sel()->IsSelected(b1));
  EXPECT_EQ(Pips()->Count(), 16);

  // Exactly the class, not what derives from it, anywhere on the page.
  Sel()->ClearSelection();
  EXPECT_EQ(Pips()->Count(), 0);
  Sel()->SelectType(Page(), TDesTestBox::StaticClass());
  ASSERT_EQ(Sel()->Count(), 2);
  EXPECT_EQ(Sel()->Items(0), b);
  EXPECT_EQ(Sel()->Items(1), b2);
  EXPECT_EQ(Sel()->Begins, Sel()->Ends);

  // A component freed behind the selection's back drops out of it.
  b->Free();
  EXPECT_EQ(Sel()->Count(), 0);
}

TEST_F(DesignerBaseTest, DesignerAndPageKnowEachOtherWhileBothLive) {
  EXPECT_EQ(Page()->Designer(), FDesigner.get());
  auto other = CreateKivo<TKivoPage>();
  FDesigner->SetPage(other.get());
  EXPECT_EQ(Page()->Designer(), nullptr);
  EXPECT_EQ(other->Designer(), FDesigner.get());
  other.reset();
  EXPECT_EQ(FDesigner->Page(), nullptr);
  // A view without a page still answers.
  EXPECT_EQ(View()->FindControlAt(1, 1), nullptr);
  FDesigner->Modified();

  FDesigner->SetPage(Page());
  CurrentDesigner = FDesigner.get();
  FDesigner->SetZoomTool(true);
  TKivoDesigner second;
  EXPECT_TRUE(second.ZoomTool()); // one zoom tool for all designers
  FDesigner->SetZoomTool(false);
  FDesigner.reset();
  EXPECT_EQ(CurrentDesigner, nullptr);
  EXPECT_EQ(Page()->Designer(), nullptr);
}

} // namespace
