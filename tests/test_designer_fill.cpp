// The designer's screen on a page of many texts: the window's first frame shows every
// text at once (those it has no time for as bars) and the frames after it fill them in
// by themselves, to exactly the page a whole frame paints; a grab of the window is whole
// at once; a budget too small for the page, or none at all, still ends the filling; and
// texts too small to read at a zoom are bars until the zoom makes them legible.

#include "kivo_test.h"

#include "context/kidecontext.h"
#include "context/kidedesignerprefs.h"
#include "designer/kidedesigner.h"
#include "designer/kidedesignerpainter.h"
#include "designer/kidedesignerview.h"
#include "kvcore/components/kvcomponents.h"
#include "kvcore/components/kvpicture.h"
#include "kvcore/components/kvscreenpaint.h"
#include "kvcore/kvdefine.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTest>

namespace {

// Texts in a grid over the sheet, each holding its number, at points that are legible
// (about 9 pixels high) at 100 %.
constexpr int Columns = 40, Rows = 50;

bool IsDarkGrey(QRgb p) { return qGray(p) < 100 && qRed(p) == qGreen(p) && qGreen(p) == qBlue(p); }

class DesignerFillTest : public KivoTest {
protected:
  void SetUp() override {
    KivoTest::SetUp();
    ResetPreferenceDefaults();
    ResetDesignerPreferenceDefaults();
    FBudget = KivoPictureBudget();
    SetKivoPictureBudget(0); // no picture of an earlier test stands in
    SetKivoPictureBudget(FBudget);
    FPage = CreateKivo<TKivoPage>();
    FPage->SetNameQuiet(QStringLiteral("Page1"));
    for (int n = 0; n < Columns * Rows; ++n) {
      auto t = CreateKivo<TKivoText>();
      t->SetNameQuiet(QStringLiteral("T%1").arg(n));
      t->SetText(QString::number(n));
      t->Font().SetSize(7);
      t->SetBounds(0.2 + (n % Columns) * 0.2, 0.2 + (n / Columns) * 0.2, 0.18, 0.15);
      FPage->InsertChild(std::move(t));
    }
    FDesigner = std::make_unique<TKIDEDesigner>(&FContext, FPage.get());
    FDesigner->ViewEx()->SetDPI(96, 96);
    FDesigner->resize(1000, 1200);
    FDesigner->SetZoomFactor(100);
    FDesigner->Modified();
  }
  void TearDown() override {
    FDesigner.reset();
    FPage.reset();
    SetKivoPictureBudget(FBudget);
    ResetDesignerPreferenceDefaults();
    KivoTest::TearDown();
  }
  // Shows the designer and lets the window paint it as the screen does.
  void Show() {
    FDesigner->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(FDesigner.get()));
  }
  // Runs the event loop until no frame is left to fill in (or ten seconds have passed);
  // the number of frames it took.
  int Fill() {
    const int before = FDesigner->Painter()->FramesRendered();
    QElapsedTimer clock;
    clock.start();
    while (FDesigner->PaintPending() && clock.elapsed() < 10000)
      QCoreApplication::processEvents();
    return FDesigner->Painter()->FramesRendered() - before;
  }
  // What a frame that paints the whole page at once shows.
  QImage Whole() {
    EXPECT_TRUE(FDesigner->Painter()->RenderFrame());
    return FDesigner->Painter()->Frame().copy();
  }
  // A frame for the screen, as the window's paint makes it: fresh, with no picture made.
  // The fill-in of the shown frame ends first: a frame that goes on filling in may take a
  // whole display frame, which on a quick machine makes every picture at once.
  QImage FirstOnScreen() {
    Fill();
    SetKivoPictureBudget(0);
    SetKivoPictureBudget(FBudget);
    FDesigner->update();
    QCoreApplication::sendPostedEvents(FDesigner.get(), QEvent::UpdateRequest);
    return FDesigner->Painter()->Frame().copy();
  }

  std::int64_t FBudget = 0;
  TKideContext FContext;
  std::unique_ptr<TKivoPage> FPage;
  std::unique_ptr<TKIDEDesigner> FDesigner;
};

} // namespace

TEST_F(DesignerFillTest, TheFirstFrameShowsBarsAndTheNextFillThemInToTheWholePage) {
  Show();
  const QImage first = FirstOnScreen();
  TKIDEDesignerPainter *painter = FDesigner->Painter();
  ASSERT_TRUE(FDesigner->PaintPending()) << "a page of 2,000 texts is not made in a frame of " << TKIDEDesignerPainter::FillFirstMs
                                         << " ms; made " << painter->LastMade() << ", left " << painter->LastDeferred();
  EXPECT_GE(painter->LastMade(), TKivoScreenPaint::MinPictures);
  EXPECT_EQ(painter->LastMade() + painter->LastDeferred(), Columns * Rows) << "every text is shown, made or standing in";
  EXPECT_GT(Fill(), 0);
  EXPECT_FALSE(FDesigner->PaintPending());
  const QImage filled = painter->Frame().copy();
  const QImage whole = Whole();
  EXPECT_NE(first, whole) << "the first frame shows bars where the glyphs come";
  EXPECT_EQ(filled, whole) << "the frames that filled in end where one frame of the whole page does";
  // The first frame already shows every text where it is: ink in each text's box.
  TKivoDesignerView *v = FDesigner->View();
  int empty = 0;
  for (const auto &child : FPage->Children()) {
    auto *c = static_cast<TKivoControl *>(child.get());
    const QRect box(QPoint(v->XI2D(c->Left()) + 1, v->YI2D(c->Top()) + 1), QPoint(v->XI2D(c->Left() + c->Width()) - 2, v->YI2D(c->Top() + c->Height()) - 2));
    bool inked = false;
    for (int y = box.top(); y <= box.bottom() && !inked; ++y)
      for (int x = box.left(); x <= box.right() && !inked; ++x)
        inked = qGray(first.pixel(x, y)) < 200;
    empty += !inked;
  }
  EXPECT_EQ(empty, 0);
}

TEST_F(DesignerFillTest, AGrabOfTheWindowIsWholeAtOnce) {
  Show();
  const QImage whole = Whole();
  SetKivoPictureBudget(0);
  SetKivoPictureBudget(FBudget);
  const QImage grabbed = FDesigner->grab().toImage().convertToFormat(QImage::Format_RGB32);
  EXPECT_FALSE(FDesigner->PaintPending());
  EXPECT_EQ(grabbed, whole.copy(0, 0, FDesigner->width(), FDesigner->height()));
}

TEST_F(DesignerFillTest, ABudgetTooSmallForThePageOrNoneStillEndsTheFilling) {
  Show();
  for (int megabytes : {0, 1}) {
    SCOPED_TRACE(megabytes);
    PictureCacheMB = megabytes;
    KideApplyPictureCache();
    FirstOnScreen();
    // A frame or two find out that the pictures do not stay; then each frame paints all.
    // (Filling that never ended would run frame after frame until Fill gives up; other
    // repaints of the window may come in between, so the bound is loose.)
    EXPECT_LE(Fill(), 20);
    EXPECT_FALSE(FDesigner->PaintPending());
    EXPECT_EQ(FDesigner->Painter()->Frame(), Whole());
  }
}

TEST_F(DesignerFillTest, TextsTooSmallToReadAreBarsUntilTheZoomMakesThemLegible) {
  // 7 points are 9.3 pixels at 100 %: legible; at 25 % 2.3 pixels: bars, and no picture.
  struct Case {
    double Zoom;
    bool Greeked;
  };
  for (const Case &c : {Case{25, true}, Case{100, false}, Case{30, true}, Case{75, false}}) {
    SCOPED_TRACE(c.Zoom);
    FDesigner->SetZoomFactor(c.Zoom);
    FDesigner->Modified();
    SetKivoPictureBudget(0);
    SetKivoPictureBudget(FBudget);
    const QImage frame = Whole();
    EXPECT_EQ(KivoPictureCount() == 0, c.Greeked);
    // The text T0 at its place: greeked, a bar of even grey; drawn, dark glyph pixels
    // (grey ones: at 25 % the page's red margin line runs through its box).
    TKivoDesignerView *v = FDesigner->View();
    auto *t0 = static_cast<TKivoControl *>(FPage->Child(0));
    int dark = 0;
    for (int y = v->YI2D(t0->Top()); y < v->YI2D(t0->Top() + t0->Height()); ++y)
      for (int x = v->XI2D(t0->Left()); x < v->XI2D(t0->Left() + t0->Width()); ++x)
        dark += IsDarkGrey(frame.pixel(x, y));
    EXPECT_EQ(dark > 0, !c.Greeked) << dark << " dark pixels";
  }
}
