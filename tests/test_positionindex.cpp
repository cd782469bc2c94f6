// The index of controls by their top-left corner that placing pasted copies asks: equal
// within the designer's tolerance, across the index's cell borders, at the edges of the
// page's range, and never for a place that is no number.
#include "kivo_test.h"

#include "designer/kidepositionindex.h"
#include "kvcore/components/kvshape.h"
#include "kvcore/kvdesigner.h"

#include <cmath>
#include <limits>
#include <memory>
#include <vector>

namespace {

struct TCornerCase {
  const char *What;
  double Left, Top;       // the indexed control's corner
  double AskLeft, AskTop; // where the index is asked
  bool Occupied;
};

class PositionIndex : public ::testing::TestWithParam<TCornerCase> {};

TEST_P(PositionIndex, FindsAControlExactlyWhereItSits) {
  const TCornerCase &c = GetParam();
  TKivoRectangle control;
  control.SetBounds(c.Left, c.Top, 1, 1);
  TKidePositionIndex index;
  index.Add(&control);
  EXPECT_EQ(index.Occupied(c.AskLeft, c.AskTop), c.Occupied);
  EXPECT_EQ(index.Occupied(c.AskLeft, c.AskTop), FEQ(control.Left(), c.AskLeft) && FEQ(control.Top(), c.AskTop))
      << "as FEQ says";
  EXPECT_FALSE(index.Occupied(c.AskLeft, c.AskTop, &control)) << "the control itself is passed over";
}

constexpr double Tol = KivoFloatTolerance;
constexpr double NaN = std::numeric_limits<double>::quiet_NaN();
constexpr double Inf = std::numeric_limits<double>::infinity();

const TCornerCase CornerCases[] = {
    {"the same corner", 1.25, 2.5, 1.25, 2.5, true},
    {"just inside the tolerance", 1.0, 1.0, 1.0 + 0.9 * Tol, 1.0 - 0.9 * Tol, true},
    {"across a cell border", 3 * Tol - 0.1 * Tol, 0, 3 * Tol + 0.1 * Tol, 0, true},
    {"just outside the tolerance", 1.0, 1.0, 1.0 + 1.5 * Tol, 1.0, false},
    {"another row", 1.0, 1.0, 1.0, 1.1, false},
    {"negative corners", -0.5, -7.25, -0.5, -7.25, true},
    {"the far corner of the range", 1000, -1000, 1000, -1000, true},
    {"a place that is no number", 0, 0, NaN, 0, false},
    {"an endless place", 0, 0, Inf, -Inf, false},
};

INSTANTIATE_TEST_SUITE_P(Cases, PositionIndex, ::testing::ValuesIn(CornerCases), KivoCaseNameOf<TCornerCase>);

TEST(PositionIndexMany, AnswersForEachOfAGridOfControls) {
  std::vector<std::unique_ptr<TKivoRectangle>> controls;
  TKidePositionIndex index;
  for (int i = 0; i < 100; ++i) {
    controls.push_back(std::make_unique<TKivoRectangle>());
    controls.back()->SetBounds(0.1 * (i % 10), 0.1 * (i / 10), 0.05, 0.05);
    index.Add(controls.back().get());
  }
  EXPECT_EQ(index.Count(), 100);
  for (int i = 0; i < 100; ++i) {
    EXPECT_TRUE(index.Occupied(0.1 * (i % 10), 0.1 * (i / 10))) << i;
    EXPECT_FALSE(index.Occupied(0.1 * (i % 10) + 0.05, 0.1 * (i / 10))) << i;
  }
}

} // namespace
