/*
 * Sorts a container's child controls into a square grid of cells over their joint bounds, so a
 * point lookup tests the controls of one cell plus the few very large ones. The constructor does
 * all the filing; At then reads it without changing it. Cells and the wide list hold positions in
 * FFiled, which must therefore not be reordered after filing.
 */
#include "designer/kidechildindex.h"

#include "kvcore/kvdesigner.h"

#include <algorithm>
#include <cmath>

namespace {
// A child filed in more cells than this is a wide one.
constexpr int MaxCellsPerChild = 16;
} // namespace

TKideChildIndex::TKideChildIndex(const TKivoComponent *container, const std::unordered_set<const TKivoComponent *> &skip) {
  if (!container)
    return;
  double right = 0, bottom = 0;
  bool any = false;
  for (int i = 0; i < container->ChildCount(); ++i) {
    auto *control = dynamic_cast<TKivoControl *>(container->Child(i));
    if (!control || skip.count(control))
      continue;
    const TKivoRect r = KivoPageRect(control);
    // The negated test also drops rectangles with NaN edges, and the sum is not finite as soon as
    // one edge is infinite.
    if (!(r.Right > r.Left && r.Bottom > r.Top) || !std::isfinite(r.Left + r.Right + r.Top + r.Bottom))
      continue; // holds no point
    FFiled.push_back({control, r, i});
    FLeft = any ? std::min(FLeft, r.Left) : r.Left;
    FTop = any ? std::min(FTop, r.Top) : r.Top;
    right = any ? std::max(right, r.Right) : r.Right;
    bottom = any ? std::max(bottom, r.Bottom) : r.Bottom;
    any = true;
  }
  if (FFiled.empty())
    return;
  // About one cell per child, at most 1024 on a side.
  const int side = std::clamp(static_cast<int>(std::sqrt(static_cast<double>(FFiled.size()))), 1, 1024);
  // 100 children give 10 by 10 cells, 99 give 9 by 9.
  FColumns = FRows = side;
  FCellW = std::max((right - FLeft) / FColumns, 1e-9);
  FCellH = std::max((bottom - FTop) / FRows, 1e-9);
  FCells.resize(static_cast<size_t>(FColumns) * FRows);
  for (int k = 0; k < static_cast<int>(FFiled.size()); ++k) {
    const TKivoRect &r = FFiled[static_cast<size_t>(k)].Rect;
    const int x0 = CellOf(r.Left, FLeft, FCellW, FColumns), x1 = CellOf(r.Right, FLeft, FCellW, FColumns);
    const int y0 = CellOf(r.Top, FTop, FCellH, FRows), y1 = CellOf(r.Bottom, FTop, FCellH, FRows);
    // A child over 4 by 4 cells is still filed in all 16; one over 5 by 4 goes to the wide list.
    if ((x1 - x0 + 1) * (y1 - y0 + 1) > MaxCellsPerChild) {
      FWide.push_back(k);
      continue;
    }
    for (int y = y0; y <= y1; ++y)
      for (int x = x0; x <= x1; ++x)
        FCells[static_cast<size_t>(y) * FColumns + x].push_back(k);
  }
}

// Clamps before the cast. The outermost right or bottom edge would land one past the last cell,
// and a point outside the grid gets a border cell, where the rectangle test in At turns it down.
int TKideChildIndex::CellOf(double v, double origin, double size, int count) const {
  const double cell = std::floor((v - origin) / size);
  return static_cast<int>(std::clamp(cell, 0.0, static_cast<double>(count - 1)));
}

std::vector<TKivoControl *> TKideChildIndex::At(const TKivoPoint &pt) const {
  std::vector<int> hits;
  auto test = [&](int k) {
    if (FFiled[static_cast<size_t>(k)].Rect.Contains(pt))
      hits.push_back(k);
  };
  for (int k : FWide)
    test(k);
  // NaN would pass through the clamp in CellOf and make the cast to int undefined.
  if (!FCells.empty() && std::isfinite(pt.X) && std::isfinite(pt.Y)) {
    const int x = CellOf(pt.X, FLeft, FCellW, FColumns), y = CellOf(pt.Y, FTop, FCellH, FRows);
    for (int k : FCells[static_cast<size_t>(y) * FColumns + x])
      test(k);
  }
  // A child is either wide or in cells, so no hit occurs twice.
  std::sort(hits.begin(), hits.end(), [this](int a, int b) { return FFiled[static_cast<size_t>(a)].Order > FFiled[static_cast<size_t>(b)].Order; });
  std::vector<TKivoControl *> out;
  out.reserve(hits.size());
  for (int k : hits)
    out.push_back(FFiled[static_cast<size_t>(k)].Control);
  return out;
}
