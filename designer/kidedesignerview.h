#pragma once
// The designer's view: the core's page/pixel arithmetic, kept in step with the rulers
// and scroll bars of the page tab, and a hit test indexed for pages with many
// components.

#include "kvcore/kvdesignerview.h"

#include <vector>

class TKIDEDesigner;

class TKIDEDesignerView : public TKivoDesignerView {
public:
  explicit TKIDEDesignerView(TKIDEDesigner *designer);

  // Shows or hides the rulers as the preference says (false then: the paint that the
  // change causes does the work), brings the factors and scroll ranges up to date and
  // redraws a ruler only when what it shows changed: where the page lies (the scroll
  // position, or the centring of a page narrower than the designer), the scale, the
  // units or the ruler's length.
  bool Reset() override;
  // Scrolls the point to the middle and redraws both rulers.
  void CenterWindow(double x, double y) override;
  // The environment's zoom step preference.
  double ZoomIncrement() const override;

  // Zooms to a factor (brought into 10 to 1600) so that the page point under a designer
  // pixel stays under it, as far as the scroll ranges reach; a page that becomes smaller
  // than the designer is centred instead.
  void ZoomAt(double zoom, const QPoint &pixel);
  // Scrolls by designer pixels (positive: towards the page's right and bottom), as far as
  // the scroll bars reach.
  void ScrollBy(int dx, int dy);

  // The topmost control at a designer point, as the core's hit test finds it, through an
  // index of the page's controls that is rebuilt after the page may have changed.
  TKivoControl *FindControlAtPt(const QPoint &p) const;
  TKivoControl *FindControlAt(double x, double y) const override;
  // The page may have changed: the next hit test rebuilds the index.
  void InvalidateHitIndex() const { FHitValid = false; }

  // The project's display units per inch; a factor that is not positive counts as 1.
  static double UnitsFactor();

private:
  struct THitEntry {
    TKivoRect R;
    TKivoControl *C;
  };
  void BuildHitIndex(TKivoPage *page) const;
  TKIDEDesigner *Des() const;

  // What a ruler showed when it was last asked to redraw.
  struct TRulerState {
    int Add = 0;
    double Factor = 0, Border = 0, Units = 0;
    int Length = -1, Area = -1;
    bool operator==(const TRulerState &) const = default;
  };
  TRulerState LastXRuler, LastYRuler;
  bool RulersDrawn = false;

  mutable bool FHitValid = false;
  mutable const TKivoPage *FHitPage = nullptr;
  mutable int FHitChildCount = -1;
  mutable double FHitSlop = 0; // inches: a few pixels at the zoom the index was built for
  mutable std::vector<THitEntry> FHitList;
  mutable std::vector<std::vector<int>> FCells;
  mutable std::vector<int> FLarge;
  mutable int FCellsX = 0, FCellsY = 0;
  mutable TKivoRect FBox;
  mutable double FCellW = 1, FCellH = 1;
};
