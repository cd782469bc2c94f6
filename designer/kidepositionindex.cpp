/*
 * Sorts controls into hash cells by their top-left corner, so that Occupied compares only those in
 * the nine cells around a point, plus the ones Add could not give a cell.
 */
#include "designer/kidepositionindex.h"

#include "kvcore/kvclass.h"
#include "kvcore/kvdesigner.h"

#include <cmath>

std::size_t TKidePositionIndex::TCellHash::operator()(const TCell &c) const noexcept {
  // The hex literal does not fit a signed 64-bit value, so it is unsigned and the product wraps
  // instead of overflowing.
  return std::hash<std::int64_t>()(c.X * 0x9E3779B97F4A7C15LL ^ c.Y);
}

bool TKidePositionIndex::CellOf(double x, double y, TCell &cell) {
  // Below 2^63, about 9.2e18, so the casts and the steps of one to a neighbouring cell stay in
  // range.
  constexpr double limit = 4.0e18;
  const double cx = std::floor(x / KivoFloatTolerance), cy = std::floor(y / KivoFloatTolerance);
  if (!(std::fabs(cx) < limit && std::fabs(cy) < limit)) // NaN fails too
    return false;
  cell = {static_cast<std::int64_t>(cx), static_cast<std::int64_t>(cy)};
  return true;
}

void TKidePositionIndex::Add(const TKivoControl *control) {
  ++FCount;
  TCell cell{};
  if (CellOf(control->Left(), control->Top(), cell))
    FCells.emplace(cell, control);
  else
    FFarOut.push_back(control);
}

bool TKidePositionIndex::Occupied(double left, double top, const TKivoControl *except) const {
  auto at = [&](const TKivoControl *c) { return c != except && FEQ(c->Left(), left) && FEQ(c->Top(), top); };
  TCell cell{};
  if (CellOf(left, top, cell)) {
    for (std::int64_t dx = -1; dx <= 1; ++dx)
      for (std::int64_t dy = -1; dy <= 1; ++dy) {
        const auto [first, last] = FCells.equal_range(TCell{cell.X + dx, cell.Y + dy});
        for (auto it = first; it != last; ++it)
          if (at(it->second))
            return true;
      }
  }
  for (const TKivoControl *c : FFarOut)
    if (at(c))
      return true;
  return false;
}
