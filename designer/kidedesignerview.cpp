/*
 * Ties the page to the pixels of the designer window: rulers, zooming, scrolling and finding the
 * control under the mouse. Reset brings the base view up to date and redraws a ruler only when the
 * values it depends on have changed. Hit testing goes through a grid of cells over the page's
 * direct children, built by BuildHitIndex on the first search after it became stale.
 * FindControlAtPt looks into one cell and leaves the search inside a child to KivoFindControlAt.
 */
#include "designer/kidedesignerview.h"

#include "designer/kidedesigner.h"
#include "designer/kidedesignerpainter.h"
#include "context/kidedesignerprefs.h"
#include "kvcore/kvdefine.h"
#include "kvcore/kvproj.h"

#include <algorithm>
#include <cmath>

TKIDEDesignerView::TKIDEDesignerView(TKIDEDesigner *designer) : TKivoDesignerView(designer) {}

TKIDEDesigner *TKIDEDesignerView::Des() const { return static_cast<TKIDEDesigner *>(Designer()); }

double TKIDEDesignerView::UnitsFactor() {
  const double f = ProjectManager ? ProjectManager->UnitsFactor() : ProjectUnitsFactor;
  // A factor that is zero, negative or not finite is replaced by 1.0, so that callers can divide
  // by it.
  return std::isfinite(f) && f > 0 ? f : 1.0;
}

double TKIDEDesignerView::ZoomIncrement() const { return ::ZoomIncrement; }

bool TKIDEDesignerView::Reset() {
  TKIDEDesigner *d = Des();
  if (!d)
    return true;
  QWidget *xr = d->XRuler(), *yr = d->YRuler();
  if (xr) {
    // Hidden rather than visible: a ruler of a window not shown yet is not visible either.
    if (DisplayRulers == xr->isHidden()) {
      // When the rulers' visibility has to change, only that is done, and false tells the caller
      // that the rest of the reset did not take place in this call.
      xr->setHidden(!DisplayRulers);
      if (yr)
        yr->setHidden(!DisplayRulers);
      d->update();
      return false;
    }
  }
  TKivoDesignerView::Reset();
  TKIDEDesignerPainter *painter = d->Painter();
  if (!painter)
    return true;
  const double uf = UnitsFactor();
  const QWidget *area = d->parentWidget() ? d->parentWidget() : d;
  // Holds the values that decide whether a ruler is redrawn. A missing ruler is recorded with
  // length -1, which no real widget has, so its later appearance counts as a change.
  const TRulerState x{AddLeft(), XFactor(), d->MinimumBorder(), uf, xr ? xr->width() : -1, area->width()};
  const TRulerState y{AddTop(), YFactor(), d->MinimumBorder(), uf, yr ? yr->height() : -1, area->height()};
  if (!RulersDrawn || !(x == LastXRuler)) {
    LastXRuler = x;
    painter->RedrawXRuler();
  }
  if (!RulersDrawn || !(y == LastYRuler)) {
    LastYRuler = y;
    painter->RedrawYRuler();
  }
  RulersDrawn = true;
  return true;
}

void TKIDEDesignerView::CenterWindow(double x, double y) {
  TKivoDesignerView::CenterWindow(x, y);
  if (TKIDEDesigner *d = Des(); d && d->Painter()) {
    d->Painter()->RedrawXRuler();
    d->Painter()->RedrawYRuler();
  }
}

void TKIDEDesignerView::ZoomAt(double zoom, const QPoint &pixel) {
  TKIDEDesigner *d = Des();
  if (!d || !std::isfinite(zoom))
    return;
  zoom = std::clamp(zoom, KivoMinZoom, KivoMaxZoom);
  // The page point under the pixel must be read at the old zoom, before SetZoomFactor; the second
  // Reset precedes the use of the new factors.
  Reset();
  const double x = XD2I(pixel.x()), y = YD2I(pixel.y());
  d->SetZoomFactor(zoom);
  Reset();
  // pixel = Round((page + border) * factor) - scroll position, solved for the position.
  const double mb = d->MinimumBorder();
  // With page x 10, border 1 and a new factor of 20 the point lies at 220; for it to stay under
  // pixel 100 the bar goes to 120. A bar without a range is left alone.
  if (QScrollBar *bar = d->HorzScrollBar(); bar && bar->maximum() > 0)
    bar->setValue(static_cast<int>(Round((x + mb) * XFactor())) - pixel.x());
  if (QScrollBar *bar = d->VertScrollBar(); bar && bar->maximum() > 0)
    bar->setValue(static_cast<int>(Round((y + mb) * YFactor())) - pixel.y());
  d->Modified();
}

void TKIDEDesignerView::ScrollBy(int dx, int dy) {
  TKIDEDesigner *d = Des();
  if (!d)
    return;
  // The scroll bar itself limits the value to its range, so large steps end at the edge.
  if (QScrollBar *bar = d->HorzScrollBar(); bar && dx != 0)
    bar->setValue(bar->value() + dx);
  if (QScrollBar *bar = d->VertScrollBar(); bar && dy != 0)
    bar->setValue(bar->value() + dy);
}

// ---------------------------------------------------------------------------

void TKIDEDesignerView::BuildHitIndex(TKivoPage *page) const {
  FHitList.clear();
  FCells.clear();
  FLarge.clear();
  // The page, its child count and the slop are remembered to notice a stale index. It counts as
  // valid even for an empty page, whose empty FCells means that nothing can be hit.
  FHitPage = page;
  FHitChildCount = page ? page->ChildCount() : -1;
  FHitValid = true;
  FHitSlop = HitSlop();
  if (!page)
    return;
  FHitList.reserve(static_cast<size_t>(page->ChildCount()));
  // An inside-out box, so that the first rectangle sets all four sides.
  FBox = {1e300, 1e300, -1e300, -1e300};
  for (const auto &child : page->Children()) {
    auto *c = dynamic_cast<TKivoControl *>(child.get());
    if (!c)
      continue;
    const TKivoRect r = KivoHitRect(c, FHitSlop);
    // A rectangle that holds no point can never be hit; NaNs fail the test as well.
    if (!(r.Right > r.Left && r.Bottom > r.Top))
      continue;
    // Entries keep the child order, so a higher index means a control further on top; the search
    // depends on this.
    FHitList.push_back({r, c});
    FBox.Left = std::min(FBox.Left, r.Left);
    FBox.Top = std::min(FBox.Top, r.Top);
    FBox.Right = std::max(FBox.Right, r.Right);
    FBox.Bottom = std::max(FBox.Bottom, r.Bottom);
  }
  const int n = static_cast<int>(FHitList.size());
  if (n == 0 || !std::isfinite(FBox.Width()) || !std::isfinite(FBox.Height()))
    return;
  // About four controls per cell for an even spread, at most 128 cells a side.
  const int side = std::clamp(static_cast<int>(std::sqrt(n / 4.0)), 1, 128);
  FCellsX = FCellsY = side;
  FCellW = FBox.Width() / side;
  FCellH = FBox.Height() / side;
  FCells.assign(static_cast<size_t>(side) * side, {});
  // The clamp is needed at the far edge: x equal to FBox.Right works out to FCellsX, one past the
  // last column.
  auto cx = [&](double x) { return std::clamp(static_cast<int>(std::floor((x - FBox.Left) / FCellW)), 0, FCellsX - 1); };
  auto cy = [&](double y) { return std::clamp(static_cast<int>(std::floor((y - FBox.Top) / FCellH)), 0, FCellsY - 1); };
  for (int i = 0; i < n; ++i) {
    const TKivoRect &r = FHitList[static_cast<size_t>(i)].R;
    const int x0 = cx(r.Left), x1 = cx(r.Right), y0 = cy(r.Top), y1 = cy(r.Bottom);
    // Controls that span much of the page are checked for every point instead.
    if ((x1 - x0 + 1) * (y1 - y0 + 1) > 64) {
      // A control over 8 by 8 cells is still entered into each of its 64 cells; one over 9 by 8,
      // which makes 72, goes here.
      FLarge.push_back(i);
      continue;
    }
    for (int y = y0; y <= y1; ++y)
      for (int x = x0; x <= x1; ++x)
        FCells[static_cast<size_t>(y) * FCellsX + x].push_back(i);
  }
}

TKivoControl *TKIDEDesignerView::FindControlAtPt(const QPoint &p) const {
  TKivoPage *page = Designer() ? Designer()->Page() : nullptr;
  if (!page)
    return nullptr;
  // Moving or resizing a control changes none of the values compared here, so code that does this
  // has to call InvalidateHitIndex.
  if (!FHitValid || FHitPage != page || FHitChildCount != page->ChildCount() || FHitSlop != HitSlop())
    BuildHitIndex(page);
  if (FCells.empty())
    return nullptr;
  const TKivoPoint pt{XD2IAbs(p.x()), YD2IAbs(p.y())};
  if (!(pt.X >= FBox.Left && pt.X < FBox.Right && pt.Y >= FBox.Top && pt.Y < FBox.Bottom))
    return nullptr;
  const int x = std::clamp(static_cast<int>(std::floor((pt.X - FBox.Left) / FCellW)), 0, FCellsX - 1);
  const int y = std::clamp(static_cast<int>(std::floor((pt.Y - FBox.Top) / FCellH)), 0, FCellsY - 1);
  const std::vector<int> &cell = FCells[static_cast<size_t>(y) * FCellsX + x];
  // Both lists ascend in child order; walk them together from the topmost down.
  auto a = cell.rbegin(), ae = cell.rend();
  auto b = FLarge.rbegin(), be = FLarge.rend();
  // With 1 and 4 in the cell and 2 in FLarge the order is 4, 2, 1. An index is in one of the two
  // lists, never in both, so no control is tried twice.
  while (a != ae || b != be) {
    int i;
    if (b == be || (a != ae && *a > *b))
      i = *a++;
    else
      i = *b++;
    const THitEntry &e = FHitList[static_cast<size_t>(i)];
    // The rectangle is only a quick first test; if KivoFindControlAt finds nothing, the search
    // goes on with the control below.
    if (e.R.Contains(pt))
      if (TKivoControl *hit = KivoFindControlAt(e.C, pt, FHitSlop))
        return hit;
  }
  return nullptr;
}

TKivoControl *TKIDEDesignerView::FindControlAt(double x, double y) const {
  return FindControlAtPt(QPoint(XI2DAbs(x), YI2DAbs(y)));
}
