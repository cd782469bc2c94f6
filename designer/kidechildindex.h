#pragma once
// The children of one container filed by where they lie on the page, so that finding
// those under a point costs what lies near it, not a walk over every child. Made for one
// step (a drop) and thrown away: it does not follow later moves.
//
//   TKideChildIndex index(container, skipped);
//   for (TKivoControl *c : index.At(pt)) ...   // last in the painting order first

#include "kvcore/kvclass.h"

#include <unordered_set>
#include <vector>

class TKideChildIndex {
public:
  // Files the controls among container's children that are not in skip.
  TKideChildIndex(const TKivoComponent *container, const std::unordered_set<const TKivoComponent *> &skip);
  // The filed children whose page rectangle holds pt (page frame), the one painted last
  // first.
  std::vector<TKivoControl *> At(const TKivoPoint &pt) const;

private:
  struct TFiled {
    TKivoControl *Control;
    TKivoRect Rect;
    int Order; // the child's place among its siblings
  };
  int CellOf(double v, double origin, double size, int count) const;
  std::vector<TFiled> FFiled;
  // Children that span many cells are checked for every point instead of being filed in
  // each cell (a band across the page would otherwise be in a whole row of them).
  std::vector<int> FWide;
  std::vector<std::vector<int>> FCells;
  double FLeft = 0, FTop = 0, FCellW = 1, FCellH = 1;
  int FColumns = 0, FRows = 0;
};
