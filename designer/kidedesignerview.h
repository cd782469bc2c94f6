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
  // redraws a ruler only when what it shows changed.
  bool Reset() override;
  // Scrolls the point to the middle and redraws both rulers.
  void CenterWindow(double x, double y) override;
  // The environment's zoom step preference.
  double ZoomIncrement() const override;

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

  int LastHorzPos = -1, LastVertPos = -1;
  double LastUnitsFactor = -1;
  int LastXRulerWidth = -1, LastYRulerHeight = -1;

  mutable bool FHitValid = false;
  mutable const TKivoPage *FHitPage = nullptr;
  mutable int FHitChildCount = -1;
  mutable std::vector<THitEntry> FHitList;
  mutable std::vector<std::vector<int>> FCells;
  mutable std::vector<int> FLarge;
  mutable int FCellsX = 0, FCellsY = 0;
  mutable TKivoRect FBox;
  mutable double FCellW = 1, FCellH = 1;
};
