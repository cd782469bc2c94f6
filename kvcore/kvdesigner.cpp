/*
 * Implements the plain page designer, a widget that paints the components of one page, along with
 * the geometry and parenting tests made on controls. A new page, zoom factor, border or scroll
 * position ends in Modified, which resets the view, then the handles, and asks for a repaint.
 * Painting walks the page's component tree and turns page units into pixels through the view. Page
 * and designer point at each other, so both sides of that link are kept up here. The zoom tool
 * flag and CurrentDesigner are shared by all designers.
 */
#include "kvcore/kvdesigner.h"

#include "kvcore/kvdefine.h"
#include "kvcore/kvproj.h"

#include <QPainter>
#include <algorithm>

TKivoDesigner *CurrentDesigner = nullptr;

namespace {
// One zoom tool for every designer: the toolbar switches it, whichever page is shown.
bool GZoomTool = false;
} // namespace

TKivoRect KivoRect(double x1, double y1, double x2, double y2) { return TKivoRect{x1, y1, x2, y2}.Normalized(); }

bool KivoRectInRect(const TKivoRect &inner, const TKivoRect &outer) {
  return inner.Left >= outer.Left && inner.Right <= outer.Right && inner.Top >= outer.Top && inner.Bottom <= outer.Bottom;
}

TKivoRect KivoPageRect(const TKivoControl *control) {
  if (!control)
    return {};
  // With the page's Left at 2, a control whose absolute Left is 3 comes out at 1.
  TKivoRect r = control->AbsoluteRect();
  // AbsoluteRect counts the page's own Left and Top in; the page frame starts at the sheet.
  if (const TKivoPage *page = control->Page()) {
    r.Left -= page->Left();
    r.Right -= page->Left();
    r.Top -= page->Top();
    r.Bottom -= page->Top();
  }
  return r;
}

bool KivoClassAcceptsParent(const TKivoClassInfo *cls, const TKivoClassInfo *parentClass) {
  if (!cls || !parentClass)
    return false;
  // The class's prototype answers for it. Without a prototype that is a component, the test falls
  // back to accepting any control class as parent.
  if (auto *proto = dynamic_cast<const TKivoComponent *>(cls->Prototype()))
    return proto->AcceptsParent(parentClass);
  return parentClass->InheritsFrom(TKivoControl::StaticClass());
}

bool KivoContainerAccepts(const TKivoControl *container, const TKivoClassInfo *cls) {
  if (!container)
    return false;
  if (!cls || cls == TKivoComponent::StaticClass())
    return container->IsContainer();
  return container->AcceptsChild(cls) && KivoClassAcceptsParent(cls, container->ClassType());
}

// ---------------------------------------------------------------------------

TKivoDesignerManager::~TKivoDesignerManager() = default;

TKivoDesigner::TKivoDesigner(QWidget *parent) : QWidget(parent), FGridPen(QColor(0xE0, 0xE0, 0xE0)) {
  // Every frame is painted whole, so the background need not be erased first.
  setAttribute(Qt::WA_OpaquePaintEvent);
  setMouseTracking(true);
  resize(60, 30);
  // Modified uses the handles and the view without a nil check, so both must exist before any
  // setter runs.
  FPips = std::make_unique<TKivoDesignerPips>(this);
  FView = std::make_unique<TKivoDesignerView>(this);
}

TKivoDesigner::~TKivoDesigner() {
  if (CurrentDesigner == this)
    CurrentDesigner = nullptr;
  // The page may have been handed to another designer since, and that newer link must survive.
  if (TKivoPage *p = Page(); p && p->Designer() == this)
    p->SetDesigner(nullptr);
  FView.reset();
  FSelection.reset();
  FPips.reset();
}

TKivoPage *TKivoDesigner::Page() const { return static_cast<TKivoPage *>(FPage.Get()); }

void TKivoDesigner::SetPage(TKivoPage *page) {
  TKivoPage *old = Page();
  if (old && old != page && old->Designer() == this)
    old->SetDesigner(nullptr);
  FPage.Set(page);
  if (page)
    page->SetDesigner(this);
  // Comes last so that the view and the handles reset against the new page, which already names
  // this designer.
  Modified();
}

void TKivoDesigner::SetGridPen(const QPen &pen) {
  FGridPen = pen;
  update();
}

void TKivoDesigner::SetMinimumBorder(double value) {
  if (value < 0)
    return;
  FMinimumBorder = value;
  Modified();
}

void TKivoDesigner::SetZoomFactor(double value) {
  if (value < KivoMinZoom || value > KivoMaxZoom)
    return;
  FZoomFactor = value;
  Modified();
}

bool KivoZoomTool() { return GZoomTool; }

bool TKivoDesigner::ZoomTool() const { return GZoomTool; }

void TKivoDesigner::SetZoomTool(bool value) { GZoomTool = value; }

void TKivoDesigner::Modified() {
  FView->Reset();
  FPips->Reset();
  update();
}

void TKivoDesigner::Paint(QPainter &painter) {
  // Covers the whole widget because Qt does not erase an opaque widget; otherwise old pixels would
  // stay around the page.
  painter.fillRect(rect(), palette().window());
  if (TKivoPage *page = Page())
    PagePaintCaller(page, painter);
}

void TKivoDesigner::paintEvent(QPaintEvent *) {
  QPainter painter(this);
  Paint(painter);
}

namespace {
double UnitsFactor() {
  double f = ProjectManager ? ProjectManager->UnitsFactor() : ProjectUnitsFactor;
  // A factor that cannot be divided by would put every grid line at the same place.
  return f > 0 ? f : 1.0;
}
} // namespace

double TKivoDesigner::GetGridHorz() const {
  if (GridSpacing <= 0)
    return 0;
  // A spacing of 0.25 with 4 grid lines and a factor of 2 gives 0.25 * 4 / 2 = 0.5 page units.
  // GridLines below 1 counts as 1.
  return GridSpacing * std::max(1, GridLines) / UnitsFactor();
}

double TKivoDesigner::GetGridVert() const { return GetGridHorz(); }

double TKivoDesigner::GetSnapHorz() const {
  if (!SnapToGrid || GridSpacing <= 0)
    return 0;
  return GridSpacing / UnitsFactor();
}

double TKivoDesigner::GetSnapVert() const { return GetSnapHorz(); }

void TKivoDesigner::ConnectBar(QPointer<QScrollBar> &slot, QScrollBar *bar, Qt::Orientation orientation) {
  // Setting the same bar again must not connect it twice, or one scroll would run ScrollChanged
  // twice.
  if (slot == bar)
    return;
  if (slot)
    QObject::disconnect(slot, nullptr, this, nullptr);
  slot = bar;
  if (bar)
    QObject::connect(bar, &QScrollBar::valueChanged, this, [this, orientation](int) { ScrollChanged(orientation); });
}

void TKivoDesigner::SetHorzScrollBar(QScrollBar *bar) { ConnectBar(FHorzScrollBar, bar, Qt::Horizontal); }

void TKivoDesigner::SetVertScrollBar(QScrollBar *bar) { ConnectBar(FVertScrollBar, bar, Qt::Vertical); }

void TKivoDesigner::ScrollChanged(Qt::Orientation) { Modified(); }

void TKivoDesigner::SetView(std::unique_ptr<TKivoDesignerView> view) {
  if (view)
    FView = std::move(view);
}

void TKivoDesigner::SetSelection(std::unique_ptr<TKivoDesignerSelection> selection) { FSelection = std::move(selection); }

void TKivoDesigner::SetPips(std::unique_ptr<TKivoDesignerPips> pips) {
  if (pips)
    FPips = std::move(pips);
}

// ---------------------------------------------------------------------------

namespace {
QRect PixelRect(const TKivoDesignerView &view, const TKivoRect &r) {
  const int l = view.XI2D(r.Left), t = view.YI2D(r.Top);
  // QRect's corner constructor includes both corners, hence the - 1: edges at pixels 10 and 30
  // cover 10 to 29, and a neighbour starting at 30 does not overlap.
  return QRect(QPoint(l, t), QPoint(view.XI2D(r.Right) - 1, view.YI2D(r.Bottom) - 1));
}

void PaintChildren(const TKivoComponent *parent, const TKivoDesignerView &view, QPainter &painter) {
  for (const auto &child : parent->Children()) {
    auto *control = dynamic_cast<const TKivoControl *>(child.get());
    if (!control)
      continue;
    const QRect r = PixelRect(view, KivoPageRect(control));
    TKivoPaintContext ctx;
    ctx.XFactor = view.XFactor();
    ctx.YFactor = view.YFactor();
    ctx.Designing = true;
    ctx.Rect = QRectF(r.left(), r.top(), r.width(), r.height());
    painter.save();
    control->Paint(painter, ctx);
    // The clip is set after the container has painted itself, so it limits only the children.
    // Nested containers narrow it further, and restore lifts it before the next sibling.
    if (control->ChildCount() > 0) {
      // Children show only inside their container, as they print.
      painter.setClipRect(r, Qt::IntersectClip);
      PaintChildren(control, view, painter);
    }
    painter.restore();
  }
}
} // namespace

void PagePaintCaller(TKivoPage *page, QPainter &painter) {
  if (!page || !page->Designer())
    return;
  PaintChildren(page, *page->Designer()->View(), painter);
}
