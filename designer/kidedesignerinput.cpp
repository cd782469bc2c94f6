/*
 * Turns mouse events, palette drags and project tree drops into operations on the page: creating,
 * sizing, dragging, rubber band selection and zooming. MouseDown chooses an operation and stores
 * it in FMode, MouseMove carries it on, and Finish ends it, whether by a release, a lost release,
 * a new press or a palette drop. Sizing and dragging run inside an edit step that BeginStep opens
 * and CommitStep closes, while new components go through Place, which records a step of its own.
 * Pointer positions are pixels of the designer; the view converts them to page measures and back.
 */
#include "designer/kidedesignerinput.h"

#include "context/ikidepagedesignerwindow.h"
#include "context/ikidemainwindow.h"
#include "context/kidecontext.h"
#include "context/kidedesignerprefs.h"
#include "context/kidemirror.h"
#include "context/kideeditrecorder.h"
#include "designer/kidedesigner.h"
#include "designer/kidedesignerlist.h"
#include "designer/kidedesignerpainter.h"
#include "designer/kidedesignerpips.h"
#include "designer/kidedesignerselection.h"
#include "designer/kidedesignerview.h"
#include "kvcore/components/kvband.h"
#include "kvcore/components/kvshape.h"
#include "kvcore/kvdefine.h"
#include "kvcore/kvprocs.h"
#include "kvcore/kvproj.h"
#include "kvcore/kvtoolevents.h"
#include "kvcore/kvtrans.h"

#include <QBitmap>
#include <QCursor>
#include <QLocale>
#include <QPainter>
#include <QPixmap>
#include <algorithm>
#include <cmath>

namespace {
void MarkChanged() {
  if (ProjectManager)
    ProjectManager->SetDataChanged();
}

void PanelModified(TKideContext *context, bool refresh) {
  if (context)
    context->Modified(refresh);
}

// Ctrl by itself centres the view; together with Shift or Alt it belongs to the selection
// commands, so those must not match here.
bool OnlyCtrl(Qt::KeyboardModifiers m) {
  return (m & Qt::ControlModifier) && !(m & Qt::ShiftModifier) && !(m & Qt::AltModifier);
}

// Writes ten decimals and strips the trailing zeros: 0.125 becomes "0.1250000000" and gives 3,
// while 2 gives 0.
int DecimalsOf(double v) {
  QString s = QString::number(v, 'f', 10);
  const qsizetype dot = s.indexOf(QLatin1Char('.'));
  if (dot < 0)
    return 0;
  s = s.mid(dot + 1);
  while (s.endsWith(QLatin1Char('0')))
    s.chop(1);
  return static_cast<int>(s.size());
}

TKivoRect Shifted(const TKivoRect &r, double dx, double dy) { return {r.Left + dx, r.Top + dy, r.Right + dx, r.Bottom + dy}; }
TKivoPoint Middle(const TKivoRect &r) { return {(r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2}; }

// Which edges the handles of a plain control move (numbered clockwise from the top left).
TKideMovingEdges EdgesOfPip(int index) {
  // Handle 0 moves the left and top edges, handle 3 the right edge alone, handle 5 the bottom edge
  // alone.
  TKideMovingEdges e;
  e.Left = index == 0 || index == 6 || index == 7;
  e.Right = index == 2 || index == 3 || index == 4;
  e.Top = index == 0 || index == 1 || index == 2;
  e.Bottom = index == 4 || index == 5 || index == 6;
  return e;
}
} // namespace

TKIDEDesignerInput::TKIDEDesignerInput(TKIDEDesigner *designer) : TKivoDesignerManager(designer) {}

TKIDEDesignerInput::~TKIDEDesignerInput() = default;

// Must run before the first change, because the recorder notes the controls' places here. A
// recorder still held is discarded uncommitted, and without a context the operation goes on
// unrecorded.
void TKIDEDesignerInput::BeginStep(const QString &one, const QString &many, const std::vector<TKivoComponent *> &controls) {
  TKideContext *context = Context();
  FStep.reset();
  if (!context)
    return;
  FStep = std::make_unique<TKideEditRecorder>(context->SelectionCommands().Edits(), one, many);
  FStep->WatchPlaces(controls);
}

void TKIDEDesignerInput::CommitStep() {
  // Moved out first, so FStep is already empty while Commit runs and a second call does nothing.
  if (std::unique_ptr<TKideEditRecorder> step = std::move(FStep))
    step->Commit();
}

TKIDEDesigner *TKIDEDesignerInput::Des() const { return static_cast<TKIDEDesigner *>(Designer()); }

QCursor TKIDEDesignerInput::ZoomInCursor() {
  static const QCursor cursor = [] {
    QPixmap pm(32, 32);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing, true);
    // The wide white strokes lie under the narrower black ones and leave a light rim, which keeps
    // the lens visible on dark ground.
    p.setPen(QPen(Qt::white, 4));
    p.drawEllipse(QRectF(3, 3, 16, 16));
    p.drawLine(QPointF(17, 17), QPointF(27, 27));
    p.setPen(QPen(Qt::black, 2));
    p.drawEllipse(QRectF(3, 3, 16, 16));
    p.drawLine(QPointF(17, 17), QPointF(27, 27));
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setPen(QPen(Qt::black, 1));
    p.drawLine(7, 11, 15, 11);
    p.drawLine(11, 7, 11, 15);
    p.end();
    // The hot spot is the middle of the lens: 3 + 16 / 2 = 11 on both axes.
    return QCursor(pm, 11, 11);
  }();
  return cursor;
}

// Drops a leading T and then "Kivo" in any case, and counts up from 1 until the owner knows no
// such name: TKivoLine gives Line1, or Line2 if Line1 is taken. Without an owner the first
// candidate is used; without a class the base is "Component".
QString TKIDEDesignerInput::UniqueName(const TKivoComponent *owner, const TKivoClassInfo *cls) {
  QString base = cls ? cls->ClassName() : QStringLiteral("Component");
  if (base.startsWith(QLatin1Char('T')))
    base = base.mid(1);
  if (base.toUpper().startsWith(QLatin1String("KIVO")))
    base = base.mid(4);
  for (int i = 1;; ++i) {
    const QString candidate = base + QString::number(i);
    if (!owner || !owner->FindComponent(candidate))
      return candidate;
  }
}

TKideContext *TKIDEDesignerInput::Context() const { return Des() ? Des()->Context() : nullptr; }

void TKIDEDesignerInput::FocusPageControl() {
  // The page control's focus commits a value typed in the property panel, before the
  // press changes the selection it belongs to.
  TKideContext *context = Context();
  if (IKidePageDesignerWindow *window = context ? context->PageDesignerWindow() : nullptr)
    window->FocusPageControl();
  else if (TKIDEDesigner *d = Des())
    d->setFocus(Qt::MouseFocusReason);
}

TKIDEDesignerInput::TPointer TKIDEDesignerInput::Analyse(const QPoint &p) const {
  TPointer at;
  TKIDEDesigner *d = Des();
  if (!d)
    return at;
  // Handles come first because they lie over the controls they belong to. The page is the last
  // resort, so with a page shown Object is not null, and callers compare it with the page to
  // recognise empty ground.
  at.Pip = d->PipsEx()->FindPipAt(p);
  if (at.Pip)
    at.Object = at.Pip->Control();
  if (!at.Object)
    at.Object = d->ViewEx()->FindControlAtPt(p);
  if (!at.Object)
    at.Object = d->Page();
  return at;
}

void TKIDEDesignerInput::SelectOnly(TKivoComponent *c) {
  TKIDEDesignerSelection *sel = Des()->SelectionEx();
  // A control that is already selected leaves the selection as it is, so pressing on one of
  // several selected controls drags them all.
  if (sel->IsSelected(c))
    return;
  TKideSelectionUpdate bracket(Context());
  sel->ClearSelection();
  sel->SelectControl(c);
}

// The cases are tested in a fixed order and the first match wins: Ctrl alone centres the view even
// over a handle, a chosen creation class comes before sizing, and sizing before the zoom tool.
// Moving a case changes which gesture wins.
void TKIDEDesignerInput::MouseDown(Qt::MouseButton button, Qt::KeyboardModifiers shift, const QPoint &p) {
  TKIDEDesigner *d = Des();
  if (!d || !d->Page())
    return;
  TKIDEDesignerSelection *sel = d->SelectionEx();
  TKivoPage *page = d->Page();
  // A rubber band or zoom rectangle left over from the last operation never outlives it.
  if (sel->FocusRectActive())
    sel->HideFocusRect();
  // A right press merely adjusts the selection; the popup menu and zooming out follow on the
  // release. Over the empty page the selection stays, so the menu can still act on it.
  if (button == Qt::RightButton) {
    const TPointer at = Analyse(p);
    if (at.Object && at.Object != page) {
      if (shift & Qt::ShiftModifier)
        sel->ToggleControl(at.Object);
      else
        SelectOnly(at.Object);
    }
    return;
  }
  if (button != Qt::LeftButton)
    return;
  // A press while an operation is still on (its release went elsewhere) ends it first.
  if (FMode != TKideInputMode::Idle)
    Finish(false, shift, p);

  FocusPageControl();
  // The hit test waits for Finish and the focus change, as ending a drag can move controls into
  // another container.
  const TPointer at = Analyse(p);
  const bool shiftKey = shift & Qt::ShiftModifier, ctrl = shift & Qt::ControlModifier, alt = shift & Qt::AltModifier;
  TKIDEDesignerView *view = d->ViewEx();

  if (OnlyCtrl(shift)) {
    view->CenterWindow(view->XD2I(p.x()), view->YD2I(p.y()));
    return;
  }
  TKideContext *context = Context();
  if (const TKivoClassInfo *cls = context ? context->CreationClass() : nullptr) {
    if (BeginCreating(cls, p))
      return;
    // No place takes the class: creation ends and the press is an ordinary click.
    context->EndCreationMode(true);
    SelectOnly(at.Object);
    BeginDragging(p);
    return;
  }
  // Handles size a single selected control. With a locked one the status bar says so and the press
  // goes on to the cases below, as if it had hit the control itself.
  if (at.Pip && dynamic_cast<TKivoControl *>(at.Object) && sel->Count() == 1 && at.Pip->Control()) {
    if (!at.Pip->Control()->Locked()) {
      BeginSizing(at.Pip, p);
      return;
    }
    SayLocked({at.Pip->Control()});
  }
  if (d->ZoomTool()) {
    Begin(TKideInputMode::Zooming, p);
    return;
  }
  // Ctrl with Alt starts a band even over a control, which is how a selection can begin inside a
  // container that covers the page.
  if (at.Object == page || (ctrl && alt)) {
    BeginRubberBand(at, shiftKey, p);
    return;
  }
  if (shiftKey && ctrl) {
    sel->SelectChildren(at.Object);
  } else if (shiftKey && alt) {
    sel->SelectType(at.Object->ProjectItem(), at.Object->ClassType());
  } else if (alt) {
    // Alt alone is left to the window system.
  } else if (shiftKey) {
    sel->ToggleControl(at.Object);
  } else {
    SelectOnly(at.Object);
    BeginDragging(p);
  }
}

void TKIDEDesignerInput::Begin(TKideInputMode mode, const QPoint &start) {
  FMode = mode;
  FStartPoint = start;
}

// Finds the container for the new component, falling back to the page if that accepts the class
// and is not locked. The choice is kept in the view's ParentControl, where Place reads it on
// release. With no taker it returns false, leaves ParentControl null and doesn't change the mode.
bool TKIDEDesignerInput::BeginCreating(const TKivoClassInfo *cls, const QPoint &p) {
  TKIDEDesigner *d = Des();
  TKIDEDesignerView *view = d->ViewEx();
  TKivoPage *page = d->Page();
  TKivoComponent *parent = view->FindContainerAtPt(p, cls);
  if (!parent && KivoClassAcceptsParent(cls, page->ClassType()) && !page->Locked())
    parent = page;
  view->SetParentControl(parent);
  if (!parent)
    return false;
  Begin(TKideInputMode::Creating, view->SnapPoint(p));
  return true;
}

void TKIDEDesignerInput::BeginSizing(TKivoPip *pip, const QPoint &p) {
  pip->BeginDrag(p);
  FSizingPip = pip;
  FGuides.Begin(Des()->Page(), {pip->Control()});
  BeginStep(Trans(QStringLiteral("Size %1")), Trans(QStringLiteral("Size %1 Components")), {pip->Control()});
  Begin(TKideInputMode::Sizing, p);
}

// Shift keeps the current selection, and the release then toggles what the band covers. Without
// Shift the selection is emptied at the press, so a plain click on the empty page deselects
// everything.
void TKIDEDesignerInput::BeginRubberBand(const TPointer &at, bool adding, const QPoint &p) {
  TKIDEDesigner *d = Des();
  TKivoPage *page = d->Page();
  if (!adding)
    d->SelectionEx()->ClearSelection();
  TKivoComponent *parent = page;
  if (at.Object != page)
    parent = d->ViewEx()->FindContainerAtPt(p, TKivoComponent::StaticClass());
  // Over a control that holds nothing the band selects among the page's children.
  FSelectParent.Set(parent ? parent : page);
  Begin(TKideInputMode::RubberBand, p);
}

// Runs for every plain press on a control, also when it turns out to be a mere click: nothing
// moves until MoveDragging is called. All state of the last drag is reset here before the new one
// is gathered.
void TKIDEDesignerInput::BeginDragging(const QPoint &p) {
  TKIDEDesignerSelection *sel = Des()->SelectionEx();
  sel->StartDragAll();
  std::vector<TKivoComponent *> dragged;
  dragged.reserve(sel->DragList().size());
  for (const TDragItem &item : sel->DragList())
    dragged.push_back(item.Control.Get());
  BeginStep(Trans(QStringLiteral("Move %1")), Trans(QStringLiteral("Move %1 Components")), dragged);
  Begin(TKideInputMode::Dragging, p);
  // The box the guides pull: what the drag moves, the locked controls left out.
  FGuideBoxValid = false;
  FLockedSaid = false;
  FDragClass = nullptr;
  FDraggedSet.clear();
  for (TKivoComponent *c : dragged) {
    // Locked controls go into the set as well, though they add nothing to the box or the drag
    // class.
    FDraggedSet.insert(c);
    auto *control = static_cast<TKivoControl *>(c);
    if (!control || control->Locked())
      continue;
    const TKivoRect r = control->AbsoluteRect();
    // The first unlocked control starts the box and the others widen it: spans 1 to 2 and 3 to 5
    // give 1 to 5. If every control is locked the box stays invalid, and the drag shows neither
    // guides nor a landing place.
    if (!FGuideBoxValid)
      FGuideBox = r;
    FGuideBox = {std::min(FGuideBox.Left, r.Left), std::min(FGuideBox.Top, r.Top), std::max(FGuideBox.Right, r.Right),
                 std::max(FGuideBox.Bottom, r.Bottom)};
    FGuideBoxValid = true;
    // The class of the first unlocked control stands for the whole drag when a container is
    // sought.
    if (!FDragClass)
      FDragClass = control->ClassType();
  }
  FLandingSearch = std::make_unique<TKideDropSearch>(FDraggedSet);
  FGuides.Begin(Des()->Page(), FDraggedSet);
}

// Asked anew on each move, so pressing or releasing Alt during a drag switches the guides at once.
bool TKIDEDesignerInput::GuidesOn(Qt::KeyboardModifiers shift) { return ShowGuides && !(shift & Qt::AltModifier); }

// Turns the preference from pixels into page measures, so the pull reaches equally far on the
// screen at any zoom: 6 pixels at a factor of 96 are 0.0625. One pixel is the least.
double TKIDEDesignerInput::GuideTolX() const { return std::max(1, GuideDistance) / Des()->ViewEx()->XFactor(); }
double TKIDEDesignerInput::GuideTolY() const { return std::max(1, GuideDistance) / Des()->ViewEx()->YFactor(); }

// Falls back to the page when the search finds no container for the class, so callers get a place
// to land in any case. The search object is kept between moves and dropped when the drag ends.
TKivoComponent *TKIDEDesignerInput::LandingAt(const TKivoPoint &pt, const TKivoClassInfo *cls) {
  TKivoPage *page = Des()->Page();
  if (!FLandingSearch)
    FLandingSearch = std::make_unique<TKideDropSearch>(FDraggedSet);
  if (TKivoComponent *into = FLandingSearch->Within(page, pt, cls))
    return into;
  return page;
}

void TKIDEDesignerInput::SayLocked(const std::vector<const TKivoComponent *> &locked) {
  TKideContext *context = Context();
  if (IKideMainWindow *window = context ? context->MainWindow() : nullptr; window && !locked.empty())
    window->StatusMessage(KideLockedText(locked));
}

void TKIDEDesignerInput::StatusText(const QPoint &p, const TPointer &at) {
  TKIDEDesigner *d = Des();
  TKIDEDesignerView *view = d->ViewEx();
  const double uf = TKIDEDesignerView::UnitsFactor();
  // The grid decides the precision: a spacing of 0.25 shows two decimals, 0.0625 is cut to the
  // limit of three. Without snapping it is three.
  const int decimals = SnapToGrid ? std::min(3, DecimalsOf(GridSpacing)) : 3;
  const QLocale locale;
  auto fmt = [&](double v) { return locale.toString(v, 'f', decimals); };
  auto x = [&](double v) { return SnapToGrid ? view->SnapX(v) : v; };
  auto y = [&](double v) { return SnapToGrid ? view->SnapY(v) : v; };
  TKIDEDesignerSelection *sel = d->SelectionEx();
  QString text;
  // While a band is shown the text gives its starting point and its size instead of a component's
  // name. The size is taken as an absolute value, so dragging up or left doesn't make it negative.
  if (sel->FocusRectActive()) {
    const double sx = view->XD2I(FStartPoint.x()), sy = view->YD2I(FStartPoint.y());
    const double px = view->XD2I(p.x()), py = view->YD2I(p.y());
    text = KivoFormat(Trans(QStringLiteral(" Loc: %s x %s     Size: %s, %s")),
                 {fmt(x(sx) * uf), fmt(y(sy) * uf), fmt(x(std::fabs(px - sx)) * uf), fmt(y(std::fabs(py - sy)) * uf)});
  } else {
    text = KivoFormat(Trans(QStringLiteral(" Loc: %s x %s")), {fmt(x(view->XD2I(p.x())) * uf), fmt(y(view->YD2I(p.y())) * uf)});
    if (at.Object)
      text += QStringLiteral("       [") + at.Object->Name() + QLatin1Char(']');
  }
  FMouseStatusEvent(text);
}

// Hit tests the remembered position again, because the component that was there may have been
// renamed or deleted. During an operation it does nothing; the next move writes the text anyway.
void TKIDEDesignerInput::RefreshStatus() {
  TKIDEDesigner *d = Des();
  if (!FPointer || !FMouseStatusEvent || FMode != TKideInputMode::Idle || !d || !d->Page())
    return;
  StatusText(*FPointer, Analyse(*FPointer));
}

void TKIDEDesignerInput::PointerLeft() {
  if (!FPointer)
    return;
  FPointer.reset();
  if (FMouseStatusEvent)
    FMouseStatusEvent(QString());
}

// The order follows what a press would do: the zoom tool hides everything else, and with two or
// more controls selected the handles can't size, so their cursors are not offered.
void TKIDEDesignerInput::UpdateCursor(const TPointer &at) {
  TKIDEDesigner *d = Des();
  if (d->ZoomTool())
    SetDesignerCursor(ZoomInCursor());
  else if (d->SelectionEx()->Count() >= 2)
    SetDesignerCursor(Qt::ArrowCursor);
  else if (at.Pip && at.Pip->Control() && !at.Pip->Control()->Locked())
    SetDesignerCursor(at.Pip->Cursor());
  else if (auto *c = dynamic_cast<TKivoControl *>(at.Object); c && at.Object != d->Page())
    SetDesignerCursor(c->Cursor());
  else
    SetDesignerCursor(Qt::ArrowCursor);
}

void TKIDEDesignerInput::SetDesignerCursor(const QCursor &cursor) {
  TKIDEDesigner *d = Des();
  // Avoids setting an equal cursor on each move. Drawn cursors all report the shape BitmapCursor,
  // so for them an equal shape proves nothing and they are set every time.
  if (d->cursor().shape() != cursor.shape() || cursor.shape() == Qt::BitmapCursor)
    d->setCursor(cursor);
}

void TKIDEDesignerInput::MouseMove(Qt::MouseButtons buttons, Qt::KeyboardModifiers shift, const QPoint &p) {
  TKIDEDesigner *d = Des();
  if (!d || !d->Page())
    return;
  const TPointer at = Analyse(p);
  FPointer = p;
  if (FMouseStatusEvent)
    StatusText(p, at);
  d->Painter()->DrawRulers(p.x(), p.y());
  UpdateCursor(at);
  if (FMode == TKideInputMode::Idle)
    return;
  // The release went to another window: the operation ends where it is.
  if (!(buttons & Qt::LeftButton)) {
    Finish(false, shift, p);
    return;
  }
  switch (FMode) {
  case TKideInputMode::Creating: MoveCreating(p); break;
  case TKideInputMode::RubberBand:
  case TKideInputMode::Zooming: MoveBand(p); break;
  case TKideInputMode::Sizing: MoveSizing(p, shift); break;
  case TKideInputMode::Dragging: MoveDragging(p, shift); break;
  case TKideInputMode::Idle: break;
  }
}

// The corners are put in order before snapping, so the drag may go in any direction. If both snap
// to the same column or row, one pixel is added there, so the rectangle doesn't collapse.
void TKIDEDesignerInput::MoveCreating(const QPoint &p) {
  TKIDEDesignerView *view = Des()->ViewEx();
  const int sx = FStartPoint.x(), sy = FStartPoint.y();
  QPoint a = view->SnapPoint(QPoint(std::min(p.x(), sx), std::min(p.y(), sy)));
  QPoint b = view->SnapPoint(QPoint(std::max(p.x(), sx), std::max(p.y(), sy)));
  if (a.x() == b.x())
    b.rx() += 1;
  if (a.y() == b.y())
    b.ry() += 1;
  Des()->SelectionEx()->ShowFocusRect(a.x(), a.y(), b.x(), b.y());
}

void TKIDEDesignerInput::MoveBand(const QPoint &p) {
  const int sx = FStartPoint.x(), sy = FStartPoint.y();
  // The margin of one pixel gives the band an extent even while the pointer is still at its start.
  Des()->SelectionEx()->ShowFocusRect(std::min(p.x(), sx) - 1, std::min(p.y(), sy) - 1, std::max(p.x(), sx) + 1,
                                      std::max(p.y(), sy) + 1);
}

void TKIDEDesignerInput::MoveSizing(const QPoint &p, Qt::KeyboardModifiers shift) {
  TKIDEDesigner *d = Des();
  TKIDEDesignerView *view = d->ViewEx();
  TKivoPip *pip = FSizingPip;
  // The handle may have gone with its control's selection meanwhile.
  bool alive = false;
  // FSizingPip is a plain pointer that may be stale. It is compared with the handles that exist
  // now and is not followed until one of them matches.
  for (int i = 0; i < d->PipsEx()->Count() && !alive; ++i)
    alive = d->PipsEx()->Items(i) == pip;
  if (!alive || !pip->Control() || pip->Control()->Locked())
    return;
  TKivoControl *control = pip->Control();
  // The travel is measured from the press, not from the last move, so rounding and snapping do not
  // add up: 24 pixels at a factor of 96 are 0.25.
  const double rx = (p.x() - pip->MouseStart().x()) / view->XFactor();
  const double ry = (p.y() - pip->MouseStart().y()) / view->YFactor();
  double dx = view->SnapX(rx), dy = view->SnapY(ry);
  // Handles of controls that place their own (lines) move as the control says: no guides.
  const bool plain = !dynamic_cast<IKivoPipOwner *>(control);
  const TKivoComponent *container = control->Parent();
  const size_t shown = FGuides.Lines().size();
  if (plain && GuidesOn(shift)) {
    const TKideMovingEdges edges = EdgesOfPip(pip->Index());
    // The handle's starting bounds are relative to the parent control, the guides work in the
    // page's frame, so the parent's origin is added before the edges this handle moves are
    // shifted.
    const TKivoPoint origin = control->ParentControl() ? control->ParentControl()->AbsoluteOrigin() : TKivoPoint{};
    const TKivoRect start = pip->StartBounds();
    TKivoRect moved{origin.X + start.Left, origin.Y + start.Top, origin.X + start.Right, origin.Y + start.Bottom};
    if (edges.Left)
      moved.Left += rx;
    if (edges.Right)
      moved.Right += rx;
    if (edges.Top)
      moved.Top += ry;
    if (edges.Bottom)
      moved.Bottom += ry;
    // The guides get the unsnapped travel and return the correction that is still missing. With a
    // travel of 0.98 and a guide at 1.0 the correction is 0.02, and the sum of 1.0 replaces the
    // grid's value. An axis without a guide keeps the grid.
    const TKideGuideSnap snap = FGuides.SnapEdges(container, moved, edges, GuideTolX(), GuideTolY());
    if (snap.SnappedX)
      dx = rx + snap.DX;
    if (snap.SnappedY)
      dy = ry + snap.DY;
  }
  if (FNE(dx, 0) || FNE(dy, 0)) {
    KivoPipMove(*pip, dx, dy);
    MarkChanged();
    // The next move's hit test would otherwise still find the control at its old bounds.
    view->InvalidateHitIndex();
    d->update();
  }
  // Uses the bounds read back after the move, so the lines shown fit where the control really
  // ended up.
  if (plain && GuidesOn(shift))
    FGuides.Show(container, control->AbsoluteRect());
  else
    FGuides.ClearShown();
  if (shown != FGuides.Lines().size())
    d->update();
}

void TKIDEDesignerInput::MoveDragging(const QPoint &p, Qt::KeyboardModifiers shift) {
  TKIDEDesigner *d = Des();
  TKIDEDesignerView *view = d->ViewEx();
  const double rx = (p.x() - FStartPoint.x()) / view->XFactor();
  const double ry = (p.y() - FStartPoint.y()) / view->YFactor();
  double dx = view->SnapX(rx), dy = view->SnapY(ry);
  // The landing place and the counts of lines and gaps are noted before they change. The end of
  // the method compares them to repaint when the outline or guides changed though the controls did
  // not move.
  const TKivoComponent *landed = FLanding.Get();
  const size_t lines = FGuides.Lines().size(), gaps = FGuides.Gaps().size();
  if (FGuideBoxValid) {
    // Within its distance a guide wins over the grid, each axis on its own.
    if (GuidesOn(shift)) {
      // Starts from the raw travel so that the grid can't hold the box away from a nearby guide.
      // The middle of the box decides which container's guides apply.
      const TKivoRect moved = Shifted(FGuideBox, rx, ry);
      const TKideGuideSnap snap = FGuides.SnapMove(LandingAt(Middle(moved), FDragClass), moved, GuideTolX(), GuideTolY());
      if (snap.SnappedX)
        dx = rx + snap.DX;
      if (snap.SnappedY)
        dy = ry + snap.DY;
    }
    const TKivoRect placed = Shifted(FGuideBox, dx, dy);
    // Looked up a second time, since the pull of grid or guide may have carried the middle across
    // a container's border.
    TKivoComponent *into = LandingAt(Middle(placed), FDragClass);
    if (GuidesOn(shift))
      FGuides.Show(into, placed);
    else
      FGuides.ClearShown();
    // The page needs no outline: it is where everything else goes.
    FLanding.Set(into == d->Page() ? nullptr : into);
  }
  // Called with zero offsets too, so a drag brought back to its start is also passed on.
  d->SelectionEx()->MoveSelection(dx, dy);
  if (FNE(dx, 0) || FNE(dy, 0)) {
    // Said once per drag and not before something would really move, so a plain click on a locked
    // control stays silent.
    if (!FLockedSaid) {
      std::vector<const TKivoComponent *> locked;
      for (const TDragItem &item : d->SelectionEx()->DragList())
        if (auto *c = static_cast<const TKivoControl *>(item.Control.Get()); c && c->Locked())
          locked.push_back(c);
      SayLocked(locked);
      FLockedSaid = true;
    }
    PanelModified(Context(), false);
    d->update();
  } else if (landed != FLanding.Get() || lines != FGuides.Lines().size() || gaps != FGuides.Gaps().size()) {
    d->update();
  }
}

void TKIDEDesignerInput::Place(std::unique_ptr<TKivoComponent> owned, const QPoint &p, bool fromRect, const QString &one,
                               const QString &many) {
  // The caller must have set the view's ParentControl. The recorder has to see the state from
  // before PlaceNow, hence the watching first. The page is watched besides the parent because
  // PlaceNow turns to it when the parent refuses the class.
  TKideContext *context = Context();
  if (!context) {
    PlaceNow(std::move(owned), p, fromRect);
    return;
  }
  TKideEditRecorder step(context->SelectionCommands().Edits(), one, many);
  step.WatchChildren(Des()->ViewEx()->ParentControl());
  step.WatchChildren(Des()->Page());
  // A drop into a band may make the band taller.
  if (TKivoComponent *parent = Des()->ViewEx()->ParentControl(); parent && parent != Des()->Page())
    step.WatchPlaces({parent});
  PlaceNow(std::move(owned), p, fromRect);
  step.Commit();
}

void TKIDEDesignerInput::PlaceNow(std::unique_ptr<TKivoComponent> owned, const QPoint &p, bool fromRect) {
  TKIDEDesigner *d = Des();
  TKIDEDesignerView *view = d->ViewEx();
  TKIDEDesignerSelection *sel = d->SelectionEx();
  TKivoPage *page = d->Page();
  TKivoComponent *parent = view->ParentControl();
  if (!parent || !parent->AcceptsChild(owned->ClassType()))
    parent = page;
  // If the page refuses the class too, the component is destroyed on return and nothing has
  // changed on the page.
  if (!parent->AcceptsChild(owned->ClassType()))
    return;
  // Owner and name are set before the insertion, so the component joins its parent under a name
  // the page doesn't have yet. After the insertion the parent owns it and c just points to it.
  owned->SetOwner(page);
  owned->SetNameQuiet(UniqueName(page, owned->ClassType()));
  MarkChanged();
  TKivoComponent *c = parent->InsertChild(std::move(owned));
  if (auto *control = dynamic_cast<TKivoControl *>(c)) {
    TKivoPoint origin;
    if (auto *pc = dynamic_cast<TKivoControl *>(parent); pc && pc != page) {
      const TKivoRect r = KivoPageRect(pc);
      origin = {r.Left, r.Top};
    }
    // The parent's corner is subtracted before snapping, so the grid is counted from that corner
    // and not from the page's. For the page itself the origin stays 0, 0.
    auto rel = [&](const QPoint &q) {
      return TKivoPoint{view->SnapX(view->XD2I(q.x()) - origin.X), view->SnapY(view->YD2I(q.y()) - origin.Y)};
    };
    const TKivoPoint end = rel(p);
    const QRect fr = sel->FocusRect();
    // A rectangle of more than two pixels in either direction gives the component its bounds. A
    // mere click, or a drop, keeps the size it was made with and sets its position alone.
    if (fromRect && sel->FocusRectActive() && (fr.right() - fr.left() > 2 || fr.bottom() - fr.top() > 2)) {
      const TKivoPoint start = rel(FStartPoint);
      control->SetBoundsRect(KivoRect(start.X, start.Y, end.X, end.Y));
      DirectLine(control, FStartPoint, p);
    } else {
      control->SetPos(end.X, end.Y);
      if (!fromRect)
        FitIntoBand(control);
    }
  }
  view->InvalidateHitIndex();
  d->update();
  // Not earlier, as the bounds above are read from this rectangle.
  sel->HideFocusRect();
  // The handlers hear of the new component before it is selected, so they know it when the
  // selection change arrives.
  PageDesignerEventHandler->AfterNewComponent(c);
  AddComponent(c);
  TKideSelectionUpdate bracket(Context());
  sel->ClearSelection();
  sel->SelectControl(c);
}

void TKIDEDesignerInput::FitIntoBand(TKivoControl *control) {
  auto *band = dynamic_cast<TKivoBand *>(control->Parent());
  if (!band || control->Top() + control->Height() <= band->Height() + KivoFloatTolerance)
    return;
  if (control->Height() <= band->Height() + KivoFloatTolerance) {
    control->SetTop(band->Height() - control->Height());
    return;
  }
  control->SetTop(0);
  if (band->MayGrow() && !band->Locked()) {
    band->SetHeight(control->Height());
    KivoControlBoundsChanged(band);
  }
}

void TKIDEDesignerInput::DirectLine(TKivoControl *control, const QPoint &from, const QPoint &to) const {
  auto *line = dynamic_cast<TKivoLine *>(control);
  if (!line)
    return;
  // Within about 15 degrees of an axis the line runs along it and has no extent across
  // it; otherwise it joins the corners the drag joined.
  constexpr double Steep = 0.27;
  const int w = std::abs(to.x() - from.x()), h = std::abs(to.y() - from.y());
  // A drag 100 wide and 20 high counts as horizontal, since 20 is below 27. The line moves to the
  // middle of the drawn height first; clearing the height before that would lose the measure.
  if (h <= w * Steep) {
    line->SetLineDirection(TKivoLineDirection::ldHorizontal);
    line->SetTop(line->Top() + line->Height() / 2);
    line->SetHeight(0);
  } else if (w <= h * Steep) {
    line->SetLineDirection(TKivoLineDirection::ldVertical);
    line->SetLeft(line->Left() + line->Width() / 2);
    line->SetWidth(0);
  } else {
    // True when both axes run the same way, right and down or left and up: either way the line
    // falls from left to right.
    const bool down = (to.x() > from.x()) == (to.y() > from.y());
    line->SetLineDirection(down ? TKivoLineDirection::ldDiagonalDown : TKivoLineDirection::ldDiagonalUp);
  }
}

void TKIDEDesignerInput::PaletteDragMove(const TKivoClassInfo *cls, const QPoint &p) {
  TKIDEDesigner *d = Des();
  if (!d || !d->Page() || !cls)
    return;
  TKIDEDesignerView *view = d->ViewEx();
  // The probe is destroyed at the end of this block and never joins the page. If it is no control,
  // the size stays 1 by 0.25.
  if (FPaletteClass != cls) {
    // The size a new one has, taken once per class from a component made for the purpose.
    FPaletteClass = cls;
    FPaletteSize = {1, 0.25};
    std::unique_ptr<TKivoComponent> probe = CreateKivoComponent(cls);
    if (auto *control = dynamic_cast<TKivoControl *>(probe.get()))
      FPaletteSize = {control->Width(), control->Height()};
  }
  // The same search as in PaletteDragDrop, so the preview shows the container a drop would really
  // use.
  TKivoComponent *parent = view->FindContainerAtPt(p, cls);
  TKivoPage *page = d->Page();
  if (!parent && KivoClassAcceptsParent(cls, page->ClassType()) && !page->Locked())
    parent = page;
  view->SetParentControl(parent);
  const QPoint at = view->SnapPoint(p);
  const QRect before = FPaletteRect;
  const TKivoComponent *landed = FLanding.Get();
  // Shown where the drop will put it: moved up into a band it would reach out of.
  double top = view->YD2I(at.y());
  if (auto *band = dynamic_cast<TKivoBand *>(parent)) {
    // Follows FitIntoBand: in a band from 2.0 to 3.0, a height of 0.5 at 2.75 is shown from 2.5.
    // One taller than the band starts at the band's top.
    const TKivoRect b = band->AbsoluteRect();
    if (top + FPaletteSize.Y > b.Bottom)
      top = std::max(b.Top, b.Bottom - FPaletteSize.Y);
  }
  const double left = view->XD2I(at.x());
  // Without a container to take the class the rectangle is null, and PaintOverlay draws no
  // preview.
  FPaletteRect = parent ? QRect(QPoint(at.x(), view->YI2D(top)), QPoint(view->XI2D(left + FPaletteSize.X), view->YI2D(top + FPaletteSize.Y)))
                        : QRect();
  FLanding.Set(parent == page ? nullptr : parent);
  if (before != FPaletteRect || landed != FLanding.Get())
    d->update();
}

void TKIDEDesignerInput::PaletteDragLeave() {
  TKIDEDesigner *d = Des();
  // Noted before both are cleared, so the repaint is requested just when something was visible.
  const bool shown = !FPaletteRect.isNull() || FLanding.Get();
  FPaletteRect = QRect();
  FLanding.Set(nullptr);
  if (d && shown)
    d->update();
}

void TKIDEDesignerInput::PaletteDragDrop(const TKivoClassInfo *cls, const QPoint &p) {
  TKIDEDesigner *d = Des();
  // The preview is taken away first, also when the drop then places nothing.
  PaletteDragLeave();
  if (!d || !d->Page() || !cls)
    return;
  // A drop ends any operation the designer had going, as a press would.
  if (FMode != TKideInputMode::Idle)
    Finish(false, {}, p);
  TKIDEDesignerView *view = d->ViewEx();
  TKivoPage *page = d->Page();
  // Looked up after Finish, which may have moved dragged controls into other containers.
  TKivoComponent *parent = view->FindContainerAtPt(p, cls);
  if (!parent && KivoClassAcceptsParent(cls, page->ClassType()) && !page->Locked())
    parent = page;
  if (!parent)
    return;
  view->SetParentControl(parent);
  Place(CreateKivoComponent(cls), p, false, Trans(QStringLiteral("Create %1")), Trans(QStringLiteral("Create %1 Components")));
}

void TKIDEDesignerInput::PaintOverlay(QPainter &p) const {
  TKIDEDesigner *d = Des();
  if (!d)
    return;
  const TKIDEDesignerView *view = d->ViewEx();
  // FLanding serves both drags of existing controls and palette drags. It is null when the page
  // itself is the target, so no outline is drawn then.
  if (auto *into = dynamic_cast<const TKivoControl *>(FLanding.Get())) {
    const TKivoRect r = into->AbsoluteRect();
    p.save();
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(0x20, 0x90, 0xF0), 2, Qt::SolidLine));
    p.drawRect(QRect(QPoint(view->XI2D(r.Left), view->YI2D(r.Top)), QPoint(view->XI2D(r.Right) - 1, view->YI2D(r.Bottom) - 1)));
    p.restore();
  }
  if (!FPaletteRect.isNull()) {
    p.save();
    p.setBrush(Qt::NoBrush);
    // A pen of width 0 is cosmetic in Qt: one pixel wide whatever the painter's scale.
    p.setPen(QPen(QColor(0x20, 0x90, 0xF0), 0, Qt::DashLine));
    p.drawRect(FPaletteRect.adjusted(0, 0, -1, -1));
    p.restore();
  }
  FGuides.Paint(p, [view](double v) { return view->XI2D(v); }, [view](double v) { return view->YI2D(v); });
}

void TKIDEDesignerInput::MouseUp(Qt::MouseButton button, Qt::KeyboardModifiers shift, const QPoint &p, const QPoint &screen) {
  TKIDEDesigner *d = Des();
  if (!d || !d->Page())
    return;
  TKIDEDesignerSelection *sel = d->SelectionEx();
  TKIDEDesignerView *view = d->ViewEx();
  FLastShift = shift;
  FLastScreen = screen;
  if (button == Qt::RightButton) {
    // With the zoom tool on, a right click zooms out. Shift held at the release keeps the tool for
    // another click; without it the tool goes off and the toolbars are told.
    if (d->ZoomTool()) {
      view->ZoomOut();
      KideZoomTool = shift & Qt::ShiftModifier;
      if (!KideZoomTool)
        PageDesignerEventHandler->AfterZoomToolChange();
    } else if (sel->Count() > 0) {
      PageDesignerEventHandler->ShowControlPopup(screen);
    }
    return;
  }
  if (button != Qt::LeftButton)
    return;
  if (FMode != TKideInputMode::Idle)
    Finish(true, shift, p);
  FocusPageControl();
}

// Ends the current operation. When released is false, creating, zooming and the rubber band are
// abandoned, while sizing and dragging keep what they reached and are committed.
void TKIDEDesignerInput::Finish(bool released, Qt::KeyboardModifiers shift, const QPoint &p) {
  TKIDEDesigner *d = Des();
  TKIDEDesignerSelection *sel = d->SelectionEx();
  const TKideInputMode mode = FMode;
  // Cleared before the ending runs, so anything called from there sees an idle designer and can't
  // end the same operation twice.
  FMode = TKideInputMode::Idle;
  switch (mode) {
  case TKideInputMode::Creating: EndCreating(released, p); break;
  case TKideInputMode::Zooming: EndZooming(released, shift, p); break;
  case TKideInputMode::RubberBand: EndRubberBand(released); break;
  case TKideInputMode::Sizing:
    FGuides.End();
    FSizingPip = nullptr;
    PanelModified(Context(), false);
    CommitStep();
    break;
  case TKideInputMode::Dragging:
    // Where the controls were let go, a lost release included, they join the container
    // they lie over, so none stays outside the one that shows it.
    if (sel->DropDragged())
      PanelModified(Context(), false);
    sel->EndDragAll();
    // Comes after DropDragged, so that a change of container falls into the same step as the move.
    CommitStep();
    FGuides.End();
    FLanding.Set(nullptr);
    // The search and the set hold plain pointers to components, which are good for this one drag
    // and must not outlive it.
    FLandingSearch.reset();
    FDraggedSet.clear();
    FGuideBoxValid = false;
    break;
  case TKideInputMode::Idle: break;
  }
}

void TKIDEDesignerInput::EndCreating(bool released, const QPoint &p) {
  TKIDEDesignerSelection *sel = Des()->SelectionEx();
  TKideContext *context = Context();
  // Only a release places the component; an operation that lost its release places nothing.
  if (released)
    if (const TKivoClassInfo *cls = context ? context->CreationClass() : nullptr)
      Place(CreateKivoComponent(cls), p, true, Trans(QStringLiteral("Create %1")), Trans(QStringLiteral("Create %1 Components")));
  sel->HideFocusRect();
  // Not forced, so a creation set to repeat stays on. After a lost release this is skipped and the
  // class stays chosen for another try.
  if (context && released)
    context->EndCreationMode(false);
}

void TKIDEDesignerInput::EndZooming(bool released, Qt::KeyboardModifiers shift, const QPoint &p) {
  TKIDEDesigner *d = Des();
  TKIDEDesignerSelection *sel = d->SelectionEx();
  TKIDEDesignerView *view = d->ViewEx();
  if (released) {
    const QRect r = sel->FocusRect();
    // A frame of more than 5 pixels in either direction is zoomed to; anything smaller counts as a
    // click and zooms in at the pointer. The margin MoveBand adds is part of the 5, so a slightly
    // unsteady click stays a click.
    if (sel->FocusRectActive() && (r.right() - r.left() > 5 || r.bottom() - r.top() > 5))
      view->ZoomToRect(view->XD2I(r.left()), view->YD2I(r.top()), view->XD2I(r.right()), view->YD2I(r.bottom()));
    else
      view->ZoomIn(view->XD2I(p.x()), view->YD2I(p.y()));
    KideZoomTool = shift & Qt::ShiftModifier;
    if (!KideZoomTool)
      PageDesignerEventHandler->AfterZoomToolChange();
  }
  // Hidden also while the tool stays on, so the next click starts from a clean frame.
  sel->HideFocusRect();
}

void TKIDEDesignerInput::EndRubberBand(bool released) {
  TKIDEDesigner *d = Des();
  TKIDEDesignerSelection *sel = d->SelectionEx();
  // A press without any movement has no band, so nothing is toggled.
  if (released && sel->FocusRectActive())
    d->ViewEx()->ToggleRect(FSelectParent.Get(), sel->FocusRect());
  sel->HideFocusRect();
}

bool TKIDEDesignerInput::DragOver(const QObject *source) const {
  TKideContext *context = Context();
  // Qt gives a null source for drags from another application, so those are refused, as is every
  // widget other than the project tree's control.
  return source && context && context->TreeDrag().TreeControl && source == context->TreeDrag().TreeControl.data();
}

void TKIDEDesignerInput::DragDrop(const QObject *, const QPoint &p) {
  TKIDEDesigner *d = Des();
  TKideContext *context = Context();
  TKivoPage *page = d ? d->Page() : nullptr;
  if (!page || !context) {
    if (context)
      context->TreeDrag().Clear();
    return;
  }
  TKIDEDesignerView *view = d->ViewEx();
  TKivoComponent *parent = view->FindContainerAtPt(p, TKivoControl::StaticClass());
  view->SetParentControl(parent ? parent : page);
  // The record is copied and cleared before anything is made, so the drag is over even if the
  // making fails.
  const TKideTreeDrag drag = context->TreeDrag();
  context->TreeDrag().Clear();
  const bool ctrl = drag.Shift & Qt::ControlModifier;
  std::unique_ptr<TKivoComponent> made;
  auto fromFactory = [&](TKivoCreateControlProc factory, bool sized) {
    if (!factory)
      return;
    // The factory may give nothing, and then nothing is placed. The field size is divided by 10 to
    // get the width: 25 gives 2.5.
    if (auto c = factory(page, drag.Item.Get(), drag.FieldName)) {
      // An item without a size keeps the width the factory gave, never none at all.
      if (sized && drag.FieldSize > 0)
        c->SetWidth(drag.FieldSize / 10);
      made = std::move(c);
    }
  };
  // Ctrl counts as it was when the drag began. With it a memo or data field becomes a data
  // control, and another control a new one of the same class and size that mirrors it; an item
  // that is no control makes nothing. Without Ctrl every kind goes to the text factory.
  if (ctrl && drag.Kind == TKideDragKind::dkMemoField) {
    fromFactory(CreateDataMemoControlProc, false);
  } else if (ctrl && drag.Kind == TKideDragKind::dkDataField) {
    fromFactory(CreateDataTextControlProc, true);
  } else if (ctrl) {
    if (auto *item = dynamic_cast<TKivoControl *>(drag.Item.Get())) {
      auto c = CreateKivoComponent(item->ClassType());
      if (auto *control = dynamic_cast<TKivoControl *>(c.get())) {
        control->SetWidth(item->Width());
        control->SetHeight(item->Height());
        control->SetMirror(item);
      }
      made = std::move(c);
    }
  } else {
    fromFactory(CreateTextControlProc, true);
  }
  if (made)
    Place(std::move(made), p, false, Trans(QStringLiteral("Drop %1")), Trans(QStringLiteral("Drop %1 Components")));
}
