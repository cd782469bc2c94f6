#pragma once
// Sizing handles ("pips"): the small squares on the outline of a selected control that
// resize it when dragged, and the designer's list of them.
//
// A plain control has eight handles, numbered clockwise from the top-left corner:
//
//   0 ---- 1 ---- 2
//   |             |
//   7             3
//   |             |
//   6 ---- 5 ---- 4
//
// Dragging a handle moves the edges it sits on. Dragged across the opposite edge, the
// control turns inside out: the bounds are kept upright and the handle under the mouse
// swaps roles with the handle it passed (TKivoDesignerPips::Switch).

#include "kvcore/kvdesigner.h"

#include <QPoint>
#include <QRect>
#include <memory>
#include <vector>

class KVCORE_API TKivoPip {
public:
  TKivoPip(int index, TKivoControl *control, TKivoDesigner *designer, Qt::CursorShape cursor, double x, double y);

  // Which handle of its control this is.
  int Index() const { return FIndex; }
  void SetIndex(int index) { FIndex = index; }
  TKivoControl *Control() const { return static_cast<TKivoControl *>(FControl.Get()); }
  TKivoDesigner *Designer() const { return FDesigner; }
  Qt::CursorShape Cursor() const { return FCursor; }
  void SetCursor(Qt::CursorShape c) { FCursor = c; }
  // Position on the page (page frame).
  double X() const { return FX; }
  double Y() const { return FY; }

  // What a drag of the handle starts from.
  QPoint MouseStart() const { return FMouseStart; }
  void SetMouseStart(const QPoint &p) { FMouseStart = p; }
  // The control's bounds relative to its parent.
  const TKivoRect &StartBounds() const { return FStartBounds; }
  void SetStartBounds(const TKivoRect &r) { FStartBounds = r; }
  const TKivoPoint &StartPos() const { return FStartPos; }
  void SetStartPos(const TKivoPoint &p) { FStartPos = p; }
  // Records all three for a drag that begins with the mouse at p.
  void BeginDrag(const QPoint &p);

  // Puts the handle where its control's bounds say it belongs.
  void Reset();
  void Move(double x, double y);
  // The 5 x 5 square centred on the handle, in designer pixels.
  QRect GetScreenRect() const;

private:
  int FIndex;
  TKivoComponentRef FControl;
  TKivoDesigner *FDesigner;
  Qt::CursorShape FCursor;
  double FX, FY;
  QPoint FMouseStart;
  TKivoRect FStartBounds;
  TKivoPoint FStartPos;
};

// The designer's list of live handles, in the order they were added.
class KVCORE_API TKivoDesignerPips : public TKivoDesignerManager {
public:
  explicit TKivoDesignerPips(TKivoDesigner *designer);
  ~TKivoDesignerPips() override;

  virtual int Count() const;
  // Raises the core's error for an index out of range.
  virtual TKivoPip *Items(int index) const;
  virtual void Add(int index, TKivoControl *control, Qt::CursorShape cursor, double x, double y);
  // Moves the control's handle of that index; nothing when it has none.
  virtual void Update(int index, TKivoControl *control, double x, double y);
  // Frees every handle of the control.
  virtual void Remove(TKivoControl *control);
  // Exchanges index and cursor of pip and of its control's handle with the given index.
  virtual void Switch(TKivoPip *pip, int index);
  // Every handle back to its control's bounds.
  virtual void Reset();
  // Frees every handle at once (a selection of thousands drops them together).
  virtual void Clear();

  // The first handle whose square holds the designer point (left and top edges inside,
  // right and bottom outside), nil when none does.
  TKivoPip *FindPipAt(const QPoint &p) const;

private:
  std::vector<std::unique_ptr<TKivoPip>> FPipList;
};

// Controls whose handles are not the eight of a rectangle derive from this beside
// TKivoControl; the functions below then ask them instead of using the eight.
class KVCORE_API IKivoPipOwner {
public:
  virtual ~IKivoPipOwner();
  virtual void CreatePips(TKivoDesignerPips &pips) = 0;
  virtual TKivoPoint PipPosition(int index) const = 0;
  virtual void PipMove(TKivoPip &pip, double dx, double dy) = 0;
};

constexpr int KivoPipCount = 8;

// The eight handle positions of a rectangle, in the numbering above.
KVCORE_API TKivoPoint KivoRectPipPosition(const TKivoRect &r, int index);
// The cursor shown over handle index of a rectangle.
KVCORE_API Qt::CursorShape KivoRectPipCursor(int index);
// The handle across the vertical (horizontal) middle line: 0 <-> 2, 7 <-> 3, 6 <-> 4
// (0 <-> 6, 1 <-> 5, 2 <-> 4); handles on that line stay.
KVCORE_API int KivoPipMirrorH(int index);
KVCORE_API int KivoPipMirrorV(int index);

// Adds the control's handles to the list.
KVCORE_API void KivoCreatePips(TKivoControl *control, TKivoDesignerPips &pips);
// Where the control's handle index sits (page frame).
KVCORE_API TKivoPoint KivoPipPosition(const TKivoControl *control, int index);
// Moves every handle of the control in the list to its place.
KVCORE_API void KivoUpdatePips(TKivoControl *control, TKivoDesignerPips &pips);
// The handle-move operation: resizes the handle's control from the handle's start
// bounds by the offset (page units) the mouse travelled since the drag began, switching
// handles when an edge passes the opposite one. Locked controls stay as they are.
KVCORE_API void KivoPipMove(TKivoPip &pip, double dx, double dy);
// The eight-handle form of KivoPipMove, for IKivoPipOwner implementations to fall back on.
KVCORE_API void KivoRectPipMove(TKivoPip &pip, double dx, double dy);
// Call after a control's bounds changed: its handles and those of its children follow
// when its page is open in a designer.
KVCORE_API void KivoControlBoundsChanged(TKivoControl *control);
