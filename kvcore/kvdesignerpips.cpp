/*
 * Keeps the list of sizing handles and turns the drag of one into new bounds for its control.
 * KivoCreatePips fills the list; during a drag, KivoPipMove computes bounds from those BeginDrag
 * recorded and the total offset since then, so rounding does not build up from step to step.
 * KivoControlBoundsChanged then moves the handles of the control and its descendants to match. A
 * control that implements IKivoPipOwner replaces creation, placement and dragging with its own;
 * the others use the eight-handle functions. Positions are stored in page units and become pixels
 * only in GetScreenRect.
 */
#include "kvcore/kvdesignerpips.h"

#include "kvcore/kverror.h"
#include "kvcore/kvtrans.h"

#include <algorithm>
#include <utility>

TKivoPip::TKivoPip(int index, TKivoControl *control, TKivoDesigner *designer, Qt::CursorShape cursor, double x, double y)
    : FIndex(index), FControl(control), FDesigner(designer), FCursor(cursor), FX(x), FY(y) {}

void TKivoPip::BeginDrag(const QPoint &p) {
  FMouseStart = p;
  // The bounds are relative to the parent while FX and FY are in the page frame; the two must not
  // be mixed, though an offset applies equally to both.
  if (TKivoControl *c = Control())
    FStartBounds = c->GetBoundsRect();
  FStartPos = {FX, FY};
}

void TKivoPip::Reset() {
  if (TKivoControl *c = Control()) {
    const TKivoPoint p = KivoPipPosition(c, FIndex);
    Move(p.X, p.Y);
  }
}

void TKivoPip::Move(double x, double y) {
  FX = x;
  FY = y;
}

QRect TKivoPip::GetScreenRect() const {
  if (!FDesigner)
    return {};
  const TKivoDesignerView *view = FDesigner->View();
  // Two pixels on either side of the centre: a handle at pixel 40 covers 38 to 42, whatever the
  // zoom.
  return QRect(view->XI2D(FX) - 2, view->YI2D(FY) - 2, 5, 5);
}

// ---------------------------------------------------------------------------

TKivoDesignerPips::TKivoDesignerPips(TKivoDesigner *designer) : TKivoDesignerManager(designer) {}

TKivoDesignerPips::~TKivoDesignerPips() = default;

int TKivoDesignerPips::Count() const { return static_cast<int>(FPipList.size()); }

TKivoPip *TKivoDesignerPips::Items(int index) const {
  if (index < 0 || index >= Count())
    KivoError(Trans("Sizing handle index %1 out of range").arg(index));
  return FPipList[static_cast<size_t>(index)].get();
}

void TKivoDesignerPips::Add(int index, TKivoControl *control, Qt::CursorShape cursor, double x, double y) {
  FPipList.push_back(std::make_unique<TKivoPip>(index, control, Designer(), cursor, x, y));
}

void TKivoDesignerPips::Update(int index, TKivoControl *control, double x, double y) {
  for (auto &pip : FPipList)
    if (pip->Control() == control && pip->Index() == index) {
      pip->Move(x, y);
      return;
    }
}

void TKivoDesignerPips::Remove(TKivoControl *control) {
  // Walks backwards because erase shifts the later entries down; going forwards would skip the one
  // after each removal.
  for (size_t i = FPipList.size(); i-- > 0;)
    if (FPipList[i]->Control() == control)
      FPipList.erase(FPipList.begin() + static_cast<std::ptrdiff_t>(i));
}

void TKivoDesignerPips::Switch(TKivoPip *pip, int index) {
  if (!pip)
    return;
  // Only roles and cursors are exchanged. The object being dragged stays the same, so its recorded
  // start survives, and positions stay stale until the next Update or Reset. Without a partner of
  // that index nothing changes.
  for (auto &other : FPipList)
    if (other.get() != pip && other->Control() == pip->Control() && other->Index() == index) {
      const int i = pip->Index();
      const Qt::CursorShape c = pip->Cursor();
      pip->SetIndex(other->Index());
      pip->SetCursor(other->Cursor());
      other->SetIndex(i);
      other->SetCursor(c);
      return;
    }
}

void TKivoDesignerPips::Reset() {
  // Handles of controls freed behind the list's back have nothing left to show.
  std::erase_if(FPipList, [](const std::unique_ptr<TKivoPip> &p) { return !p->Control(); });
  for (auto &pip : FPipList)
    pip->Reset();
}

void TKivoDesignerPips::Clear() { FPipList.clear(); }

TKivoPip *TKivoDesignerPips::FindPipAt(const QPoint &p) const {
  // Where squares overlap, as on a very small control, the handle added first wins.
  for (const auto &pip : FPipList)
    if (pip->GetScreenRect().contains(p))
      return pip.get();
  return nullptr;
}

// ---------------------------------------------------------------------------

IKivoPipOwner::~IKivoPipOwner() = default;

namespace {
// Corner handles belong to two of these four groups and so move two edges; side handles belong to
// one.
bool OnLeft(int i) { return i == 0 || i == 6 || i == 7; }
bool OnRight(int i) { return i == 2 || i == 3 || i == 4; }
bool OnTop(int i) { return i == 0 || i == 1 || i == 2; }
bool OnBottom(int i) { return i == 4 || i == 5 || i == 6; }
} // namespace

TKivoPoint KivoRectPipPosition(const TKivoRect &r, int index) {
  // An index on neither side gets the middle. For a rectangle from 2,1 to 6,3, handle 1 is at 4,1
  // and handle 4 at 6,3.
  const double x = OnLeft(index) ? r.Left : OnRight(index) ? r.Right : (r.Left + r.Right) / 2;
  const double y = OnTop(index) ? r.Top : OnBottom(index) ? r.Bottom : (r.Top + r.Bottom) / 2;
  return {x, y};
}

Qt::CursorShape KivoRectPipCursor(int index) {
  switch (index) {
  case 0:
  case 4:
    return Qt::SizeFDiagCursor;
  case 2:
  case 6:
    return Qt::SizeBDiagCursor;
  case 1:
  case 5:
    return Qt::SizeVerCursor;
  case 3:
  case 7:
    return Qt::SizeHorCursor;
  default:
    return Qt::ArrowCursor;
  }
}

int KivoPipMirrorH(int index) {
  switch (index) {
  case 0: return 2;
  case 2: return 0;
  case 3: return 7;
  case 7: return 3;
  case 4: return 6;
  case 6: return 4;
  default: return index;
  }
}

int KivoPipMirrorV(int index) {
  switch (index) {
  case 0: return 6;
  case 6: return 0;
  case 1: return 5;
  case 5: return 1;
  case 2: return 4;
  case 4: return 2;
  default: return index;
  }
}

void KivoCreatePips(TKivoControl *control, TKivoDesignerPips &pips) {
  // A page is sized by its paper, never by dragging.
  if (!control || dynamic_cast<TKivoPage *>(control))
    return;
  // Asked before the eight are added, so a control with handles of its own does not get both sets.
  if (auto *owner = dynamic_cast<IKivoPipOwner *>(control)) {
    owner->CreatePips(pips);
    return;
  }
  const TKivoRect r = KivoPageRect(control);
  for (int i = 0; i < KivoPipCount; ++i) {
    const TKivoPoint p = KivoRectPipPosition(r, i);
    pips.Add(i, control, KivoRectPipCursor(i), p.X, p.Y);
  }
}

TKivoPoint KivoPipPosition(const TKivoControl *control, int index) {
  if (!control)
    return {};
  if (auto *owner = dynamic_cast<const IKivoPipOwner *>(control))
    return owner->PipPosition(index);
  return KivoRectPipPosition(KivoPageRect(control), index);
}

void KivoUpdatePips(TKivoControl *control, TKivoDesignerPips &pips) {
  for (int i = 0; i < pips.Count(); ++i) {
    TKivoPip *pip = pips.Items(i);
    if (pip->Control() == control) {
      const TKivoPoint p = KivoPipPosition(control, pip->Index());
      pips.Update(pip->Index(), control, p.X, p.Y);
    }
  }
}

void KivoRectPipMove(TKivoPip &pip, double dx, double dy) {
  TKivoControl *control = pip.Control();
  if (!control || control->Locked())
    return;
  TKivoRect start = pip.StartBounds();
  // Edges the handle does not sit on keep their start values, so a side handle changes one
  // dimension only.
  TKivoRect r = start;
  const int index = pip.Index();
  if (OnLeft(index))
    r.Left = start.Left + dx;
  if (OnRight(index))
    r.Right = start.Right + dx;
  if (OnTop(index))
    r.Top = start.Top + dy;
  if (OnBottom(index))
    r.Bottom = start.Bottom + dy;
  // An edge dragged past the opposite one: the handle takes the other side's role. The
  // start bounds swap their edges too, so that the same offset keeps giving the same
  // bounds under the new role, and dragging back switches back.
  int role = index;
  // Right edge dragged from 4 by -3 with Left at 2: Right becomes 1, so handle 3 turns into 7 and
  // the start edges become Left 4, Right 2. An offset of -2.5 then gives Left 1.5, Right 2. Back
  // at -1, Left 3 passes Right 2 and the role returns to 3. Equal edges do not switch.
  if (r.Left > r.Right) {
    role = KivoPipMirrorH(role);
    std::swap(start.Left, start.Right);
  }
  // Works on the role already mirrored above, so a corner dragged across both opposite edges goes
  // from 0 to 2 to 4.
  if (r.Top > r.Bottom) {
    role = KivoPipMirrorV(role);
    std::swap(start.Top, start.Bottom);
  }
  control->SetBoundsRect(r.Normalized());
  TKivoDesigner *d = pip.Designer();
  if (role != index) {
    // Start bounds and role must change together; with only one of them changed, the next offset
    // would be applied to the wrong edge.
    pip.SetStartBounds(start);
    if (d)
      d->Pips()->Switch(&pip, role);
    if (pip.Index() != role) {
      // A control without the partner handle still needs the role for later offsets.
      pip.SetIndex(role);
      pip.SetCursor(KivoRectPipCursor(role));
    }
  }
  // Comes after the switch because handles are placed by index; earlier, the dragged handle would
  // land on the side it has just left.
  KivoControlBoundsChanged(control);
}

void KivoPipMove(TKivoPip &pip, double dx, double dy) {
  TKivoControl *control = pip.Control();
  // Tested here as well as in KivoRectPipMove, so that a control with its own PipMove is covered
  // by the lock too.
  if (!control || control->Locked())
    return;
  if (auto *owner = dynamic_cast<IKivoPipOwner *>(control))
    owner->PipMove(pip, dx, dy);
  else
    KivoRectPipMove(pip, dx, dy);
}

namespace {
void UpdateTree(TKivoControl *control, TKivoDesignerPips &pips) {
  KivoUpdatePips(control, pips);
  // Children keep their bounds relative to the parent, but their handles are in the page frame, so
  // moving the parent shifts them as well.
  for (const auto &child : control->Children())
    if (auto *c = dynamic_cast<TKivoControl *>(child.get()))
      UpdateTree(c, pips);
}
} // namespace

void KivoControlBoundsChanged(TKivoControl *control) {
  if (!control)
    return;
  TKivoPage *page = control->Page();
  // A control that is on no page, or whose page is not open in a designer, has no handle list to
  // update.
  TKivoDesigner *d = page ? page->Designer() : nullptr;
  if (d)
    UpdateTree(control, *d->Pips());
}
