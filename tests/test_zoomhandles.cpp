// The sizing handles as the frame shows them at every zoom: 5 x 5 squares with a black
// rim around a centre in the colour of the selection's kind (lime for one control, silver
// for several, red for a locked one), also where a handle reaches past the frame's edge.

#include "test_toolbar_fixture.h"

#include "designer/kidedesignerpainter.h"
#include "designer/kidedesignerview.h"

#include "kvcore/components/kvshape.h"

namespace {

struct THandleCase {
  const char *Name;
  double Zoom;
  int Selected; // how many of the two controls
  bool Locked;
  QRgb Centre;
};

const THandleCase HandleCases[] = {
    {"OneControlAtAQuarter", 25, 1, false, qRgb(0x00, 0xFF, 0x00)},
    {"OneControlAtFullSize", 100, 1, false, qRgb(0x00, 0xFF, 0x00)},
    {"TwoControlsAtFourTimes", 400, 2, false, qRgb(0xC0, 0xC0, 0xC0)},
    {"ALockedControlAtTheLargestZoom", 1600, 1, true, qRgb(0xFF, 0x00, 0x00)},
};

class ZoomHandleTest : public ToolbarFixture, public ::testing::WithParamInterface<THandleCase> {};

} // namespace

TEST_P(ZoomHandleTest, EveryHandleIsARimmedSquareInTheColourOfTheSelection) {
  const THandleCase &c = GetParam();
  auto *a = Add<TKivoRectangle>(QStringLiteral("A"), 1, 1, 1.5, 1);
  auto *b = Add<TKivoRectangle>(QStringLiteral("B"), 3, 3, 1, 1);
  a->SetLocked(c.Locked);
  Select(c.Selected == 2 ? std::initializer_list<TKivoComponent *>{a, b} : std::initializer_list<TKivoComponent *>{a});
  Designer->SetZoomFactor(c.Zoom);
  Designer->ViewEx()->CenterWindow(1.0, 1.0);
  Designer->Modified();
  TKIDEDesignerPainter *painter = Designer->Painter();
  ASSERT_TRUE(painter->RenderFrame());
  const QImage &frame = painter->Frame();
  TKivoDesignerView *v = Designer->View();
  int seen = 0;
  // The corners and the middles of the edges of A.
  for (double x : {1.0, 1.75, 2.5})
    for (double y : {1.0, 1.5, 2.0}) {
      if (x == 1.75 && y == 1.5)
        continue;
      const QPoint at(v->XI2D(x), v->YI2D(y));
      if (!QRect(2, 2, frame.width() - 4, frame.height() - 4).contains(at))
        continue;
      ++seen;
      for (int dy = -2; dy <= 2; ++dy)
        for (int dx = -2; dx <= 2; ++dx) {
          const bool rim = std::abs(dx) == 2 || std::abs(dy) == 2;
          EXPECT_EQ(frame.pixel(at.x() + dx, at.y() + dy), rim ? qRgb(0, 0, 0) : c.Centre)
              << "handle at " << x << "," << y << " pixel " << dx << "," << dy;
        }
    }
  EXPECT_GT(seen, 0) << "some handle lies inside the frame";
  // Handles past the frame's edges are cut off, not written outside the picture.
  Designer->ViewEx()->CenterWindow(0, 0);
  Designer->Modified();
  EXPECT_TRUE(painter->RenderFrame());
}

INSTANTIATE_TEST_SUITE_P(Table, ZoomHandleTest, ::testing::ValuesIn(HandleCases),
                         [](const ::testing::TestParamInfo<THandleCase> &info) {
                           return std::string(info.param.Name);
                         });
