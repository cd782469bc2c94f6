/*
 * Converts between page units and designer pixels, and builds snapping, zooming, scrolling and hit
 * testing on that conversion. Reset derives the offsets and factors from the page, zoom, designer
 * size and scroll bars; the conversions use these stored values until Reset or SetDPI renews them.
 * Zooming therefore sets the zoom first and centres afterwards. Hit tests turn a pixel into a page
 * point once and then search the control tree from the last child to the first.
 */
#include "kvcore/kvdesignerview.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QSignalBlocker>
#include <algorithm>

TKivoDesignerView::TKivoDesignerView(TKivoDesigner *designer) : TKivoDesignerManager(designer) {
  QScreen *screen = designer ? designer->screen() : nullptr;
  if (!screen)
    screen = QGuiApplication::primaryScreen();
  if (screen) {
    // At least 1, because the factor made from this is a divisor in the pixel to page conversion.
    // Without any screen the default of 96 stays.
    FXDPI = std::max(1, qRound(screen->logicalDotsPerInchX()));
    FYDPI = std::max(1, qRound(screen->logicalDotsPerInchY()));
  }
}

void TKivoDesignerView::SetDPI(int xdpi, int ydpi) {
  if (xdpi <= 0 || ydpi <= 0)
    return;
  FXDPI = xdpi;
  FYDPI = ydpi;
  // Zero marks the factors as stale, so the next conversion computes them again. The offsets keep
  // their old values until Reset.
  FXFactor = FYFactor = 0;
}

double TKivoDesignerView::Zoom() const { return Designer() ? Designer()->ZoomFactor() : 100.0; }

double TKivoDesignerView::Border() const { return Designer() ? Designer()->MinimumBorder() : 0.0; }

// Pixels per page unit, computed on first use: 96 dpi at zoom 150 gives 144.
double TKivoDesignerView::XFactor() const {
  if (FXFactor == 0)
    FXFactor = FXDPI * Zoom() / 100.0;
  return FXFactor;
}

double TKivoDesignerView::YFactor() const {
  if (FYFactor == 0)
    FYFactor = FYDPI * Zoom() / 100.0;
  return FYFactor;
}

// With a border of 0.5, a factor of 96 and an offset of -48, page x 1 becomes 1.5 * 96 - 48 = 96;
// XD2IAbs takes 96 back to (96 + 48) / 96 - 0.5 = 1.
int TKivoDesignerView::XI2DAbs(double v) const { return static_cast<int>(Round((v + Border()) * XFactor())) + FAddLeft; }

int TKivoDesignerView::YI2DAbs(double v) const { return static_cast<int>(Round((v + Border()) * YFactor())) + FAddTop; }

double TKivoDesignerView::XD2IAbs(int p) const { return (p - FAddLeft) / XFactor() - Border(); }

double TKivoDesignerView::YD2IAbs(int p) const { return (p - FAddTop) / YFactor() - Border(); }

namespace {
// With step 0.25, 0.37 is 1.48 steps, rounds to 1 and gives 0.25. A step of zero or less returns
// the value unchanged and avoids the division.
double Snap(double v, double step) { return step > 0 ? static_cast<double>(Round(v / step)) * step : v; }
} // namespace

double TKivoDesignerView::SnapX(double v) const { return Snap(v, Designer() ? Designer()->GetSnapHorz() : 0); }

double TKivoDesignerView::SnapY(double v) const { return Snap(v, Designer() ? Designer()->GetSnapVert() : 0); }

QPoint TKivoDesignerView::SnapPoint(const QPoint &p) const {
  // The grid of a container starts at its own corner, so snap relative to it.
  TKivoPoint origin;
  if (auto *c = dynamic_cast<TKivoControl *>(ParentControl()); c && !dynamic_cast<TKivoPage *>(c)) {
    const TKivoRect r = KivoPageRect(c);
    origin = {r.Left, r.Top};
  }
  // Container at 1.1, step 0.25, point at page x 1.5: the distance 0.4 snaps to 0.5, so the result
  // is 1.6 and not a multiple of 0.25 on the page.
  return QPoint(XI2DAbs(SnapX(XD2IAbs(p.x()) - origin.X) + origin.X), YI2DAbs(SnapY(YD2IAbs(p.y()) - origin.Y) + origin.Y));
}

double TKivoDesignerView::VisibleWidth() const {
  const int w = Designer() ? Designer()->width() : 0;
  // Taking the difference of two conversions cancels the offset and the border, leaving only
  // pixels divided by the factor.
  return XD2I(w + 1) - XD2I(0);
}

double TKivoDesignerView::VisibleHeight() const {
  const int h = Designer() ? Designer()->height() : 0;
  return YD2I(h + 1) - YD2I(0);
}

double TKivoDesignerView::CenterWidth() const { return XD2I(0) + VisibleWidth() / 2; }

double TKivoDesignerView::CenterHeight() const { return YD2I(0) + VisibleHeight() / 2; }

void TKivoDesignerView::CenterWindow(double x, double y) {
  TKivoDesigner *d = Designer();
  if (!d)
    return;
  // The scroll position is the pixel distance from the border's edge to the wanted left or top
  // side. For x = 5, no border, factor 96 and a visible width of 4 it is (5 - 2) * 96 = 288.
  // Negative targets become 0, and a bar with maximum 0 is left alone because that axis fits
  // entirely.
  const double mb = Border();
  // Both targets are taken before either bar moves, since moving one resets the view.
  const int h = static_cast<int>(std::max(0LL, Trunc(XFactor() * (mb + x - VisibleWidth() / 2))));
  const int v = static_cast<int>(std::max(0LL, Trunc(YFactor() * (mb + y - VisibleHeight() / 2))));
  if (QScrollBar *bar = d->HorzScrollBar(); bar && bar->maximum() > 0)
    bar->setValue(h);
  if (QScrollBar *bar = d->VertScrollBar(); bar && bar->maximum() > 0)
    bar->setValue(v);
}

double TKivoDesignerView::ZoomToRect(double x1, double y1, double x2, double y2) {
  TKivoDesigner *d = Designer();
  if (!d)
    return 100.0;
  const double w = std::fabs(x2 - x1), h = std::fabs(y2 - y1);
  const double cw = d->width() - 1, ch = d->height() - 1;
  double zoom = d->ZoomFactor();
  if (w > 0 || h > 0) {
    // The axis that fills up first decides the zoom. A rectangle of 8 by 2 in 960 by 480 pixels at
    // 96 dpi has ratio 4 against 2, so the width decides: 960 / (8 * 96) * 100 = 125. Testing for
    // zero height first avoids dividing by it.
    if (h == 0 || (ch > 0 && w / h >= cw / ch))
      zoom = cw / (w * FXDPI) * 100.0;
    else
      zoom = ch / (h * FYDPI) * 100.0;
    // At the lower limit a very large rectangle may still not fit; it is centred all the same.
    zoom = std::clamp(zoom, KivoMinZoom, KivoMaxZoom);
  }
  d->SetZoomFactor(zoom);
  CenterWindow((x1 + x2) / 2, (y1 + y2) / 2);
  d->update();
  return zoom;
}

void TKivoDesignerView::ZoomPage() {
  TKivoDesigner *d = Designer();
  TKivoPage *page = d ? d->Page() : nullptr;
  if (!page)
    return;
  const double mb = Border();
  ZoomToRect(-mb, -mb, page->Width() + mb, page->Height() + mb);
  d->update();
}

void TKivoDesignerView::ZoomPageWidth() {
  TKivoDesigner *d = Designer();
  TKivoPage *page = d ? d->Page() : nullptr;
  if (!page)
    return;
  const double mb = Border();
  // Taken before the zoom changes. Passing it as both top and bottom makes a rectangle of no
  // height, so the width alone sets the zoom.
  const double m = (YD2I(0) + YD2I(d->height() - 1)) / 2;
  ZoomToRect(-mb, m, page->Width() + mb, m);
}

bool TKivoDesignerView::SelectedBounds(TKivoRect &box) const {
  TKivoDesignerSelection *sel = CurrentDesigner ? CurrentDesigner->Selection() : nullptr;
  if (!sel)
    return false;
  // Starts inside out so that the first control sets all four sides. The box means something only
  // when the result is true.
  box = {9999999999.0, 9999999999.0, -9999999999.0, -9999999999.0};
  bool any = false;
  for (int i = 0; i < sel->Count(); ++i) {
    auto *c = dynamic_cast<TKivoControl *>(sel->Items(i));
    if (!c || dynamic_cast<TKivoPage *>(c))
      continue;
    // Page frame, so that controls inside containers count where they are shown.
    const TKivoRect r = KivoPageRect(c);
    box.Left = std::min(box.Left, r.Left);
    box.Top = std::min(box.Top, r.Top);
    box.Right = std::max(box.Right, r.Right);
    box.Bottom = std::max(box.Bottom, r.Bottom);
    any = true;
  }
  return any;
}

void TKivoDesignerView::ZoomSelected() {
  TKivoRect box;
  if (!SelectedBounds(box))
    return;
  const double mx = box.Width() * 0.02, my = box.Height() * 0.02;
  ZoomToRect(box.Left - mx, box.Top - my, box.Right + mx, box.Bottom + my);
  QCoreApplication::processEvents();
  // The zoom may have changed the scroll ranges; centre again on what is selected now.
  if (SelectedBounds(box))
    CenterWindow((box.Left + box.Right) / 2, (box.Top + box.Bottom) / 2);
}

void TKivoDesignerView::ZoomIn(double x, double y) {
  TKivoDesigner *d = Designer();
  if (!d)
    return;
  d->SetZoomFactor(std::min(KivoMaxZoom, d->ZoomFactor() + ZoomIncrement()));
  // Brings factors, offsets and scroll ranges to the new zoom first; CenterWindow computes its
  // targets from them and is held to those ranges.
  Reset();
  CenterWindow(x, y);
  d->update();
}

void TKivoDesignerView::ZoomOut() {
  TKivoDesigner *d = Designer();
  if (!d)
    return;
  // The middle has to be read before the zoom changes, since the conversion depends on it.
  const double cx = XD2I(d->width() / 2), cy = YD2I(d->height() / 2);
  d->SetZoomFactor(std::max(KivoMinZoom, d->ZoomFactor() - ZoomIncrement()));
  Reset();
  CenterWindow(cx, cy);
  d->update();
}

void TKivoDesignerView::ResetAxis(double pageExtent, int dpi, int client, QScrollBar *bar, int &addLow, int &addHigh) {
  // The border counts on both sides: a page of 8 with border 0.5 at 96 dpi and zoom 100 takes 9 *
  // 96 = 864 pixels. A client of 1000 leaves 136, split 68 and 68; a client of 600 gives a scroll
  // maximum of 264. An odd pixel goes to the high side.
  const int total = static_cast<int>(Round((pageExtent + 2 * Border()) * dpi * Zoom() / 100.0));
  // The bar is brought in line with what is computed here; its own change signal would
  // only ask for this same computation again.
  const QSignalBlocker blocker(bar);
  if (total < client) {
    addLow = (client - total) / 2;
    addHigh = client - total - addLow;
    if (bar)
      bar->setMaximum(0);
  } else {
    if (bar) {
      bar->setMinimum(0);
      if (bar->maximum() != total - client)
        bar->setMaximum(total - client);
      bar->setPageStep(client);
      bar->setSingleStep(10);
    }
    // Read after the range is set, because a shrinking maximum pulls the bar's value down with it.
    // Scrolled by 100, the offset is -100.
    addLow = bar ? -bar->value() : 0;
    addHigh = 0;
  }
}

bool TKivoDesignerView::Reset() {
  TKivoDesigner *d = Designer();
  if (!d)
    return true;
  TKivoPage *page = d->Page();
  ResetAxis(page ? page->Width() : 0, FXDPI, d->width(), d->HorzScrollBar(), FAddLeft, FAddRight);
  ResetAxis(page ? page->Height() : 0, FYDPI, d->height(), d->VertScrollBar(), FAddTop, FAddBottom);
  FXFactor = FXDPI * Zoom() / 100.0;
  FYFactor = FYDPI * Zoom() / 100.0;
  return true;
}

// ---------------------------------------------------------------------------

TKivoRect KivoHitRect(const TKivoControl *control, double slop) {
  // Only an axis thinner than slop grows, evenly on both sides: a line of height 0 with slop 0.04
  // gains 0.02 above and below and keeps its length.
  TKivoRect r = KivoPageRect(control);
  if (r.Width() < slop) {
    const double grow = (slop - r.Width()) / 2;
    r.Left -= grow;
    r.Right += grow;
  }
  if (r.Height() < slop) {
    const double grow = (slop - r.Height()) / 2;
    r.Top -= grow;
    r.Bottom += grow;
  }
  return r;
}

TKivoControl *KivoFindControlAt(TKivoControl *control, const TKivoPoint &pt, double slop) {
  if (!control || !KivoHitRect(control, slop).Contains(pt))
    return nullptr;
  // The last child is painted last, so it is the one on top.
  for (int i = control->ChildCount() - 1; i >= 0; --i)
    if (TKivoControl *child = control->Child(i)->AsControl())
      if (TKivoControl *hit = KivoFindControlAt(child, pt, slop))
        return hit;
  // Reached only when no child was hit.
  return control;
}

TKivoControl *KivoFindContainerAt(TKivoControl *control, const TKivoPoint &pt, const TKivoClassInfo *cls) {
  if (!control || !KivoPageRect(control).Contains(pt))
    return nullptr;
  for (int i = control->ChildCount() - 1; i >= 0; --i)
    if (TKivoControl *child = control->Child(i)->AsControl())
      if (TKivoControl *hit = KivoFindContainerAt(child, pt, cls))
        return hit;
  // A control that cannot take cls yields to the one around it: over a label in a panel, the panel
  // is returned if it accepts cls. Unlike the control search, no slop is used here.
  return KivoContainerAccepts(control, cls) ? control : nullptr;
}

TKivoControl *TKivoDesignerView::FindControlAt(double x, double y) const {
  // Going through whole pixels gives the same answer as a mouse position there, at the cost of up
  // to half a pixel of rounding.
  return FindControlAtPt(QPoint(XI2DAbs(x), YI2DAbs(y)));
}

TKivoControl *TKivoDesignerView::FindContainerAt(double x, double y, const TKivoClassInfo *cls) const {
  return FindContainerAtPt(QPoint(XI2DAbs(x), YI2DAbs(y)), cls);
}

TKivoControl *TKivoDesignerView::FindControlAtPt(const QPoint &p) const {
  TKivoPage *page = Designer() ? Designer()->Page() : nullptr;
  if (!page)
    return nullptr;
  const TKivoPoint pt{XD2IAbs(p.x()), YD2IAbs(p.y())};
  // Must follow the conversion above, which fills FXFactor when it is still zero; HitSlop reads
  // the field directly and would return 0.
  const double slop = HitSlop();
  for (int i = page->ChildCount() - 1; i >= 0; --i)
    if (TKivoControl *child = page->Child(i)->AsControl())
      if (TKivoControl *hit = KivoFindControlAt(child, pt, slop))
        return hit;
  return nullptr;
}

double TKivoDesignerView::HitSlop() const {
  // Four pixels across: a line of no height is picked within two pixels of it.
  return FXFactor > 0 ? 4.0 / FXFactor : 0;
}

TKivoControl *TKivoDesignerView::FindContainerAtPt(const QPoint &p, const TKivoClassInfo *cls) const {
  TKivoPage *page = Designer() ? Designer()->Page() : nullptr;
  if (!page)
    return nullptr;
  const TKivoPoint pt{XD2IAbs(p.x()), YD2IAbs(p.y())};
  for (int i = page->ChildCount() - 1; i >= 0; --i)
    if (TKivoControl *child = page->Child(i)->AsControl())
      if (TKivoControl *hit = KivoFindContainerAt(child, pt, cls))
        return hit;
  return nullptr;
}

void TKivoDesignerView::ToggleRect(TKivoComponent *parent, const QRect &rect) {
  TKivoDesignerSelection *sel = Designer() ? Designer()->Selection() : nullptr;
  if (!parent || !sel)
    return;
  const TKivoRect area = KivoRect(XD2IAbs(rect.left()), YD2IAbs(rect.top()), XD2IAbs(rect.right()), YD2IAbs(rect.bottom()));
  bool toggled = false;
  for (int i = 0; i < parent->ChildCount(); ++i) {
    auto *c = dynamic_cast<TKivoControl *>(parent->Child(i));
    if (!c || !KivoRectInRect(KivoPageRect(c), area))
      continue;
    // The update is opened at the first match only, so a rectangle that encloses nothing triggers
    // no rebuild, and the closing call below stays paired with it.
    if (!toggled)
      sel->BeginUpdate();
    toggled = true;
    sel->ToggleControl(c);
  }
  if (toggled)
    sel->EndUpdate();
}
