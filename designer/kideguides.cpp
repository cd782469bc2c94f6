/*
 * Turns a container's child boxes into sorted edge lists and spans, then looks up a moving box in
 * them. Begin sets the page that makes the object active, and the first query for a container
 * builds its index, which is kept until End. SnapMove and SnapEdges only return offsets. The
 * caller applies them and passes the resulting box to Show, which collects the lines and gaps that
 * Paint draws. Coordinates stay in page units until Paint converts them.
 */
#include "designer/kideguides.h"

#include <algorithm>
#include <cmath>

namespace {
// Two positions this close are one alignment: far below anything a screen shows, far
// above what adding offsets to page positions loses.
constexpr double Same = 1e-6;
// How many neighbours a search for the next one in a row looks at before it gives up:
// the walk stays short on any page, and a row so crowded has nearer guides anyway.
constexpr int MaxWalk = 64;
// How far past its ends a guide line is drawn, in pixels.
constexpr int LineOverhang = 4;

// One box on one axis: Lo..Hi along it, ALo..AHi across it.
struct TSpan {
  double Lo, Hi, ALo, AHi;
};

// The comparison is strict, so boxes that merely touch across the axis do not count as being in
// one row.
bool Across(const TSpan &a, const TSpan &b) { return a.ALo < b.AHi && b.ALo < a.AHi; }
} // namespace

struct TKideGuides::TIndex {
  // X and Y also hold the container's own edges and the margins, while the span lists hold
  // children only, so equal gaps are measured between children alone.
  std::vector<TEdge> X, Y; // sorted by At
  // The children as spans of each axis: by their end (to find the one before a box) and
  // by their start (the one after).
  std::vector<TSpan> BeforeX, AfterX, BeforeY, AfterY;

  // The nearest child before s in its row (its end at most slack past s's start).
  const TSpan *Before(const std::vector<TSpan> &sorted, const TSpan &s, double slack) const {
    // Finds the first end beyond s.Lo + slack and walks back from it, so the nearest end comes
    // first. With s.Lo 5 and slack 0.1, a child ending at 5.1 still qualifies.
    auto it = std::upper_bound(sorted.begin(), sorted.end(), s.Lo + slack, [](double v, const TSpan &e) { return v < e.Hi; });
    for (int n = 0; it != sorted.begin() && n < MaxWalk; ++n) {
      --it;
      // The start must also lie before s, which keeps out a box of no width at the same place,
      // including s itself when it is a filed child.
      if (it->Lo < s.Lo && Across(*it, s))
        return &*it;
    }
    return nullptr;
  }
  // The nearest child after s in its row (its start at most slack before s's end).
  const TSpan *After(const std::vector<TSpan> &sorted, const TSpan &s, double slack) const {
    auto it = std::lower_bound(sorted.begin(), sorted.end(), s.Hi - slack, [](const TSpan &e, double v) { return e.Lo < v; });
    for (int n = 0; it != sorted.end() && n < MaxWalk; ++n, ++it)
      if (it->Hi > s.Hi && Across(*it, s))
        return &*it;
    return nullptr;
  }
};

// Defined here, where TIndex is complete, because destroying the unique_ptr values in FIndexes
// needs its full type.
TKideGuides::TKideGuides() = default;
TKideGuides::~TKideGuides() = default;

// A null page leaves the guides inactive, and the snap calls then return no offset.
void TKideGuides::Begin(const TKivoPage *page, std::unordered_set<const TKivoComponent *> moving) {
  End();
  FPage = page;
  FMoving = std::move(moving);
}

void TKideGuides::End() {
  FPage = nullptr;
  FMoving.clear();
  FIndexes.clear();
  ClearShown();
  FIndexBuilds = 0;
}

void TKideGuides::ClearShown() {
  FLines.clear();
  FGaps.clear();
}

// Builds the index on the first request and returns the same one afterwards, so children moved or
// added during the drag are not noticed until the next Begin. A null container gets the margins
// only.
const TKideGuides::TIndex &TKideGuides::IndexOf(const TKivoComponent *container) {
  std::unique_ptr<TIndex> &slot = FIndexes[container];
  if (slot)
    return *slot;
  slot = std::make_unique<TIndex>();
  TIndex &index = *slot;
  ++FIndexBuilds;
  auto add = [&](const TKivoRect &r) {
    const double mx = (r.Left + r.Right) / 2, my = (r.Top + r.Bottom) / 2;
    index.X.push_back({r.Left, r.Top, r.Bottom, kStart});
    index.X.push_back({mx, r.Top, r.Bottom, kMiddle});
    index.X.push_back({r.Right, r.Top, r.Bottom, kEnd});
    index.Y.push_back({r.Top, r.Left, r.Right, kStart});
    index.Y.push_back({my, r.Left, r.Right, kMiddle});
    index.Y.push_back({r.Bottom, r.Left, r.Right, kEnd});
  };
  TKivoPoint origin;
  const auto *holder = dynamic_cast<const TKivoControl *>(container);
  // Child positions are relative to their container, so its page position is added to them. In a
  // container at 2, a child with left 0.5 and width 1 files 2.5, 3 and 3.5.
  if (holder && container != FPage) {
    const TKivoRect r = holder->AbsoluteRect();
    origin = {r.Left, r.Top};
    add(r);
  }
  if (FPage) {
    // The margins: the printable area's edges and its middle.
    const double w = FPage->Width(), h = FPage->Height();
    // The margins go into every container's index, so they also pull boxes inside nested
    // containers. With width 8.5 and margins 1 and 0.5, the edges are 1 and 8 and the middle is
    // 4.5.
    add({FPage->MarginLeft(), FPage->MarginTop(), w - FPage->MarginRight(), h - FPage->MarginBottom()});
  }
  if (container) {
    const size_t n = container->Children().size();
    index.X.reserve(index.X.size() + 3 * n);
    index.Y.reserve(index.Y.size() + 3 * n);
    for (const auto &child : container->Children()) {
      const TKivoControl *c = child->AsControl();
      if (!c || FMoving.count(c))
        continue;
      const TKivoRect r{origin.X + c->Left(), origin.Y + c->Top(), origin.X + c->Left() + c->Width(),
                        origin.Y + c->Top() + c->Height()};
      add(r);
      index.BeforeX.push_back({r.Left, r.Right, r.Top, r.Bottom});
      index.BeforeY.push_back({r.Top, r.Bottom, r.Left, r.Right});
    }
  }
  auto byAt = [](const TEdge &a, const TEdge &b) { return a.At < b.At; };
  std::sort(index.X.begin(), index.X.end(), byAt);
  std::sort(index.Y.begin(), index.Y.end(), byAt);
  index.AfterX = index.BeforeX;
  index.AfterY = index.BeforeY;
  std::sort(index.BeforeX.begin(), index.BeforeX.end(), [](const TSpan &a, const TSpan &b) { return a.Hi < b.Hi; });
  std::sort(index.BeforeY.begin(), index.BeforeY.end(), [](const TSpan &a, const TSpan &b) { return a.Hi < b.Hi; });
  std::sort(index.AfterX.begin(), index.AfterX.end(), [](const TSpan &a, const TSpan &b) { return a.Lo < b.Lo; });
  std::sort(index.AfterY.begin(), index.AfterY.end(), [](const TSpan &a, const TSpan &b) { return a.Lo < b.Lo; });
  return index;
}

// Scans the sorted edges from v - tol to v + tol and keeps the closest of the wanted kind. Starts
// and ends are interchangeable, so a left edge can meet a right one. For v 3 and edges 2.95 and
// 3.08, D is -0.05.
TKideGuides::TPick TKideGuides::Nearest(const std::vector<TEdge> &edges, double v, double tol, bool middle) {
  TPick pick;
  auto it = std::lower_bound(edges.begin(), edges.end(), v - tol, [](const TEdge &e, double x) { return e.At < x; });
  for (; it != edges.end() && it->At <= v + tol; ++it) {
    if ((it->Kind == kMiddle) != middle)
      continue;
    const double d = it->At - v;
    if (!pick.Found || std::fabs(d) < std::fabs(pick.D)) {
      pick.Found = true;
      pick.D = d;
    }
  }
  return pick;
}

// Only a strictly closer candidate replaces the best, so on a tie the one offered first stays.
void TKideGuides::Better(TPick &best, TPick candidate) {
  if (candidate.Found && (!best.Found || std::fabs(candidate.D) < std::fabs(best.D)))
    best = std::move(candidate);
}

TKideGuides::TPick TKideGuides::Spacing(const TIndex &index, const TKivoRect &box, double tol, bool horizontal) {
  const std::vector<TSpan> &before = horizontal ? index.BeforeX : index.BeforeY;
  const std::vector<TSpan> &after = horizontal ? index.AfterX : index.AfterY;
  const TSpan s = horizontal ? TSpan{box.Left, box.Right, box.Top, box.Bottom} : TSpan{box.Top, box.Bottom, box.Left, box.Right};
  const double w = s.Hi - s.Lo;
  // Places the gap mark in the middle of the stretch both boxes share: 0..4 and 2..6 give 3.
  auto across = [](const TSpan &a, const TSpan &b) { return (std::max(a.ALo, b.ALo) + std::min(a.AHi, b.AHi)) / 2; };
  TPick best;
  const TSpan *b = index.Before(before, s, tol);
  const TSpan *c = index.After(after, s, tol);
  if (b)
    if (const TSpan *a = index.Before(before, *b, 0)) {
      // ... a, b, box: the box as far from b as b is from a.
      const double gap = b->Lo - a->Hi;
      // With a at 0..1, b at 2..3 and the box starting at 4.05, the gap is 1 and d is 3 + 1 - 4.05
      // = -0.05.
      const double d = b->Hi + gap - s.Lo;
      // Neighbours that touch or overlap have no gap to repeat.
      if (gap > 0 && std::fabs(d) <= tol) {
        TPick pick{true, d, {}};
        pick.Gaps.push_back({horizontal, a->Hi, b->Lo, across(*a, *b)});
        pick.Gaps.push_back({horizontal, b->Hi, s.Lo + d, across(*b, s)});
        Better(best, std::move(pick));
      }
    }
  if (c)
    if (const TSpan *e = index.After(after, *c, 0)) {
      // box, c, e: the box as far from c as c is from e.
      const double gap = e->Lo - c->Hi;
      // Mirrors the case above: with c at 3..4 and e at 5..6, a box ending at 2.05 gets d = 3 - 1
      // - 2.05 = -0.05.
      const double d = c->Lo - gap - s.Hi;
      if (gap > 0 && std::fabs(d) <= tol) {
        TPick pick{true, d, {}};
        pick.Gaps.push_back({horizontal, s.Hi + d, c->Lo, across(s, *c)});
        pick.Gaps.push_back({horizontal, c->Hi, e->Lo, across(*c, *e)});
        Better(best, std::move(pick));
      }
    }
  if (b && c) {
    // b, box, c: the box in the middle between them.
    const double room = c->Lo - b->Hi - w;
    // Half the free room goes on each side. If b ends at 1, c starts at 5 and the box is 2 wide,
    // room is 2 and the box should start at 2.
    const double d = b->Hi + room / 2 - s.Lo;
    if (room > 0 && std::fabs(d) <= tol) {
      TPick pick{true, d, {}};
      pick.Gaps.push_back({horizontal, b->Hi, s.Lo + d, across(*b, s)});
      pick.Gaps.push_back({horizontal, s.Hi + d, c->Lo, across(s, *c)});
      Better(best, std::move(pick));
    }
  }
  return best;
}

TKideGuideSnap TKideGuides::SnapMove(const TKivoComponent *container, const TKivoRect &box, double tolX, double tolY) {
  TKideGuideSnap snap;
  if (!Active())
    return snap;
  const TIndex &index = IndexOf(container);
  // Treats each axis alone. A middle within tolerance wins even when an edge is closer; edges and
  // equal gaps compete by distance only when no middle is found.
  auto axis = [&](const std::vector<TEdge> &edges, double lo, double hi, double tol, bool horizontal, bool &snapped, double &d) {
    TPick pick = Nearest(edges, (lo + hi) / 2, tol, true);
    if (!pick.Found) {
      Better(pick, Nearest(edges, lo, tol, false));
      Better(pick, Nearest(edges, hi, tol, false));
      Better(pick, Spacing(index, box, tol, horizontal));
    }
    snapped = pick.Found;
    d = pick.D;
  };
  axis(index.X, box.Left, box.Right, tolX, true, snap.SnappedX, snap.DX);
  axis(index.Y, box.Top, box.Bottom, tolY, false, snap.SnappedY, snap.DY);
  return snap;
}

TKideGuideSnap TKideGuides::SnapEdges(const TKivoComponent *container, const TKivoRect &box, const TKideMovingEdges &edges,
                                      double tolX, double tolY) {
  TKideGuideSnap snap;
  if (!Active())
    return snap;
  const TIndex &index = IndexOf(container);
  // When both edges of an axis are flagged, the closer pull gives that axis its single offset.
  TPick x, y;
  if (edges.Left)
    Better(x, Nearest(index.X, box.Left, tolX, false));
  if (edges.Right)
    Better(x, Nearest(index.X, box.Right, tolX, false));
  if (edges.Top)
    Better(y, Nearest(index.Y, box.Top, tolY, false));
  if (edges.Bottom)
    Better(y, Nearest(index.Y, box.Bottom, tolY, false));
  snap = {x.Found, y.Found, x.D, y.D};
  return snap;
}

// Adds at most one line however many edges coincide, stretched to span them all and the box. A box
// at 2..3 aligned with an edge at 5..6 gets a line from 2 to 6.
void TKideGuides::AddLines(const std::vector<TEdge> &edges, double v, bool middle, bool vertical, double from, double to) {
  bool found = false;
  auto it = std::lower_bound(edges.begin(), edges.end(), v - Same, [](const TEdge &e, double x) { return e.At < x; });
  for (; it != edges.end() && it->At <= v + Same; ++it)
    if ((it->Kind == kMiddle) == middle) {
      found = true;
      from = std::min(from, it->From);
      to = std::max(to, it->To);
    }
  if (found)
    FLines.push_back({vertical, v, from, to});
}

// Expects the box after snapping, since only alignments within Same count. A box that reached an
// alignment without being pulled gets its line too.
void TKideGuides::Show(const TKivoComponent *container, const TKivoRect &box) {
  ClearShown();
  if (!Active())
    return;
  const TIndex &index = IndexOf(container);
  AddLines(index.X, box.Left, false, true, box.Top, box.Bottom);
  AddLines(index.X, (box.Left + box.Right) / 2, true, true, box.Top, box.Bottom);
  AddLines(index.X, box.Right, false, true, box.Top, box.Bottom);
  AddLines(index.Y, box.Top, false, false, box.Left, box.Right);
  AddLines(index.Y, (box.Top + box.Bottom) / 2, true, false, box.Left, box.Right);
  AddLines(index.Y, box.Bottom, false, false, box.Left, box.Right);
  for (bool horizontal : {true, false}) {
    // Spacing returns just its best pick, so at most one pair of equal gaps is shown per axis.
    TPick pick = Spacing(index, box, Same, horizontal);
    FGaps.insert(FGaps.end(), pick.Gaps.begin(), pick.Gaps.end());
  }
}

void TKideGuides::Paint(QPainter &p, const std::function<int(double)> &xi2d, const std::function<int(double)> &yi2d) const {
  if (FLines.empty() && FGaps.empty())
    return;
  p.save();
  p.setRenderHint(QPainter::Antialiasing, false);
  const QColor colour(0xE0, 0x20, 0x90);
  // A pen of width 0 is cosmetic: it stays one pixel wide whatever the painter's scale.
  p.setPen(QPen(colour, 0, Qt::SolidLine));
  for (const TLine &l : FLines) {
    if (l.Vertical) {
      const int x = xi2d(l.At);
      p.drawLine(x, yi2d(l.From) - LineOverhang, x, yi2d(l.To) + LineOverhang);
    } else {
      const int y = yi2d(l.At);
      p.drawLine(xi2d(l.From) - LineOverhang, y, xi2d(l.To) + LineOverhang, y);
    }
  }
  // A gap: a line between the two boxes with a short bar at either end.
  for (const TGap &g : FGaps) {
    if (g.Horizontal) {
      const int y = yi2d(g.Across), x1 = xi2d(g.From), x2 = xi2d(g.To);
      p.drawLine(x1, y, x2, y);
      p.drawLine(x1, y - 3, x1, y + 3);
      p.drawLine(x2, y - 3, x2, y + 3);
    } else {
      const int x = xi2d(g.Across), y1 = yi2d(g.From), y2 = yi2d(g.To);
      p.drawLine(x, y1, x, y2);
      p.drawLine(x - 3, y1, x + 3, y1);
      p.drawLine(x - 3, y2, x + 3, y2);
    }
  }
  p.restore();
}
