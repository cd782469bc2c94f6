#pragma once
// Alignment guides. While controls are dragged or a control is sized, the left, middle and
// right (top, middle, bottom) of the other controls in the container they are over, that
// container's own edges and the page's margins pull the moving box to them when it comes
// within a few screen pixels, and a line is drawn along every alignment the box has.
// Equal gaps are found too: the box placed so that its gap to a neighbour in its row (or
// column) equals the gap between that neighbour and the next, or so that it sits in the
// middle between two neighbours.
//
// The edges of a container's children are filed once, sorted, the first time a drag asks
// about that container; a mouse move then costs a few binary searches and short walks,
// however many controls the page holds.
//
//   TKideGuides guides;
//   guides.Begin(page, dragged);                          // at the press
//   const TKideGuideSnap s = guides.SnapMove(container, box, tolX, tolY);
//   if (s.SnappedX) dx += s.DX; ...                        // a guide wins over the grid
//   guides.Show(container, finalBox);                      // the lines for the frame
//   guides.Paint(painter, xi2d, yi2d);                     // each frame, over the page
//   guides.End();                                          // at the release

#include "kvcore/kvclass.h"

#include <QPainter>
#include <functional>
#include <memory>
#include <unordered_map>
#include <unordered_set>
#include <vector>

// The offsets (page units) that bring a box onto its nearest guides, per axis.
struct TKideGuideSnap {
  bool SnappedX = false, SnappedY = false;
  double DX = 0, DY = 0;
};

// Which edges of a box a sizing handle moves.
struct TKideMovingEdges {
  bool Left = false, Right = false, Top = false, Bottom = false;
};

class TKideGuides {
public:
  // A guide line on the page (page frame): across X at At when Vertical, from From to To.
  struct TLine {
    bool Vertical;
    double At, From, To;
  };
  // A gap shown as one of equal ones: along X when Horizontal, at Across on the other axis.
  struct TGap {
    bool Horizontal;
    double From, To, Across;
  };

  TKideGuides();
  ~TKideGuides();

  // Starts a drag on page of the moving components (they and their children are no
  // guides); forgets what an earlier drag filed.
  void Begin(const TKivoPage *page, std::unordered_set<const TKivoComponent *> moving);
  void End();
  bool Active() const { return FPage != nullptr; }

  // Where the nearest guides of container within tolX, tolY (page units) would move box
  // (page frame), middles before edges; equal gaps count as edges.
  TKideGuideSnap SnapMove(const TKivoComponent *container, const TKivoRect &box, double tolX, double tolY);
  // The same for the edges a sizing handle moves: only those edges are pulled, to edges.
  TKideGuideSnap SnapEdges(const TKivoComponent *container, const TKivoRect &box, const TKideMovingEdges &edges,
                           double tolX, double tolY);
  // Makes the lines and gaps to draw for box where it is now: every guide it lies on.
  void Show(const TKivoComponent *container, const TKivoRect &box);
  void ClearShown();
  const std::vector<TLine> &Lines() const { return FLines; }
  const std::vector<TGap> &Gaps() const { return FGaps; }

  // Draws the lines and gaps; xi2d and yi2d turn page units into designer pixels.
  void Paint(QPainter &p, const std::function<int(double)> &xi2d, const std::function<int(double)> &yi2d) const;

  // How many containers had their edges filed since Begin (each once per drag).
  int IndexBuilds() const { return FIndexBuilds; }

private:
  struct TIndex;
  enum TKind { kStart, kMiddle, kEnd };
  struct TEdge {
    double At, From, To;
    TKind Kind;
  };
  // A candidate offset on one axis and the gaps it makes equal.
  struct TPick {
    bool Found = false;
    double D = 0;
    std::vector<TGap> Gaps;
  };
  const TIndex &IndexOf(const TKivoComponent *container);
  static TPick Nearest(const std::vector<TEdge> &edges, double v, double tol, bool middle);
  // The gap offsets along X (horizontal) or Y for box.
  static TPick Spacing(const TIndex &index, const TKivoRect &box, double tol, bool horizontal);
  static void Better(TPick &best, TPick candidate);
  void AddLines(const std::vector<TEdge> &edges, double v, bool middle, bool vertical, double from, double to);

  const TKivoPage *FPage = nullptr;
  std::unordered_set<const TKivoComponent *> FMoving;
  std::unordered_map<const TKivoComponent *, std::unique_ptr<TIndex>> FIndexes;
  std::vector<TLine> FLines;
  std::vector<TGap> FGaps;
  int FIndexBuilds = 0;
};
