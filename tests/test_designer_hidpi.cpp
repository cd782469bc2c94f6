// The page designer on screens of any pixel ratio: the frame is composed in device
// pixels, so lines stay one device pixel wide and text and ruler labels are drawn at the
// screen's resolution, not enlarged from a frame of the designer's own pixels. ctest runs
// these cases again at 150 % and 200 % (QT_SCALE_FACTOR), where a frame drawn at 100 %
// and scaled up would show wide or blurred lines.
#include "environment_fixture.h"

#include "designer/kidedesignerpainter.h"
#include "designer/kideruler.h"

#include <cmath>

namespace {

class DesignerHiDpiTest : public EnvironmentTest {
protected:
  void SetUp() override {
    EnvironmentTest::SetUp();
    ShowWindow(); // the new project's empty page, on the screen
    ASSERT_NE(Designer(), nullptr);
    ASSERT_NE(Page(), nullptr);
    ASSERT_EQ(Page()->ChildCount(), 0);
    Ratio = Designer()->devicePixelRatioF();
    const QByteArray scale = qgetenv("QT_SCALE_FACTOR");
    if (!scale.isEmpty()) {
      ASSERT_DOUBLE_EQ(Ratio, scale.toDouble()) << "the screen has the scale the run asked for";
    }
  }
  qreal Ratio = 1;
};

} // namespace

TEST_F(DesignerHiDpiTest, TheFrameHoldsADevicePixelForEveryPixelOfTheScreen) {
  ASSERT_TRUE(Designer()->Painter()->RenderFrame());
  const QImage &frame = Designer()->Painter()->Frame();
  EXPECT_DOUBLE_EQ(frame.devicePixelRatio(), Ratio);
  EXPECT_EQ(frame.width(), static_cast<int>(std::ceil((Designer()->width() + 1) * Ratio)));
  EXPECT_EQ(frame.height(), static_cast<int>(std::ceil((Designer()->height() + 1) * Ratio)));
}

TEST_F(DesignerHiDpiTest, AGridLineIsOneDevicePixelWithWhitePageOnEitherSide) {
  ASSERT_TRUE(Designer()->Painter()->RenderFrame());
  const QImage &frame = Designer()->Painter()->Frame();
  const TKivoDesignerView *view = Designer()->View();
  // Between two horizontal grid lines, across the vertical one at one inch.
  const int row = static_cast<int>(std::lround(view->YI2D(0.55) * Ratio));
  const int around = static_cast<int>(std::lround(view->XI2D(1.0) * Ratio));
  const QRgb grid = Designer()->GridPen().color().rgb(), white = qRgb(255, 255, 255);
  QList<int> gridColumns;
  for (int x = around - 3; x <= around + 3; ++x) {
    const QRgb c = frame.pixel(x, row) & 0xFFFFFF;
    if (c == (grid & 0xFFFFFF))
      gridColumns << x;
    else
      EXPECT_EQ(c, white & 0xFFFFFF) << "column " << x << ": only grid or page, nothing in between";
  }
  EXPECT_EQ(gridColumns.size(), 1) << "one device pixel wide";
}

TEST_F(DesignerHiDpiTest, RulerLabelsAreDotsOfBlackOnTheRulerWithoutBlur) {
  TKideRulerBox *ruler = Designer()->XRuler();
  ASSERT_NE(ruler, nullptr);
  const QImage shot = ruler->grab().toImage().convertToFormat(QImage::Format_RGB32);
  ASSERT_DOUBLE_EQ(shot.devicePixelRatio(), Ratio);
  const QRgb fill = qRgb(0xD0, 0xF0, 0xF0), black = qRgb(0, 0, 0);
  int blackDots = 0, others = 0;
  // The band the labels are drawn in: below the frame line, above the ticks.
  for (int y = static_cast<int>(std::ceil(3 * Ratio)); y < static_cast<int>(11 * Ratio); ++y)
    for (int x = static_cast<int>(std::ceil(28 * Ratio)); x < shot.width() - static_cast<int>(2 * Ratio); ++x) {
      const QRgb c = shot.pixel(x, y);
      if (c == black)
        ++blackDots;
      else if (c != fill)
        ++others;
    }
  EXPECT_GT(blackDots, 0) << "the labels are there";
  EXPECT_EQ(others, 0) << "no grey from scaling the glyphs";
}
