#pragma once
// Turns mouse input on a designer into the designer's actions: placing a new component,
// moving the selection, resizing a control by a handle, rubber-band selection, clicks
// with modifier keys, the zoom tool, the context popup and drops from the project tree.
// It also reports the pointer position as status text. Moving and sizing follow the
// alignment guides (kideguides.h) unless Alt is held; a component dragged from a
// component toolbar is placed where it is let go.

#include "designer/kidedropsearch.h"
#include "designer/kideguides.h"
#include "kvcore/kvdesigner.h"

#include <QPoint>
#include <QRect>
#include <QString>
#include <functional>
#include <optional>
#include <memory>

class TKIDEDesigner;
class TKideContext;
class TKideEditRecorder;

using TMouseStatusEvent = std::function<void(const QString &text)>;

// The one operation a left press starts and its release ends. Each has a begin step (in
// MouseDown), a move step (in MouseMove) and an end step (Finish, from MouseUp); a move
// that arrives with the button up ends the operation where it is.
enum class TKideInputMode {
  Idle,       // status text, ruler marks and cursor only
  Creating,   // a creation rectangle follows the pointer; the release places the component
  Sizing,     // one control is resized by a handle
  Zooming,    // the zoom tool's rectangle; the release zooms to it or in
  RubberBand, // a band whose release toggles the children inside it
  Dragging,   // the selection follows the pointer by snapped offsets
};

class TKIDEDesignerInput : public TKivoDesignerManager {
public:
  explicit TKIDEDesignerInput(TKIDEDesigner *designer);
  ~TKIDEDesignerInput() override;

  void MouseDown(Qt::MouseButton button, Qt::KeyboardModifiers shift, const QPoint &p);
  void MouseMove(Qt::MouseButtons buttons, Qt::KeyboardModifiers shift, const QPoint &p);
  void MouseUp(Qt::MouseButton button, Qt::KeyboardModifiers shift, const QPoint &p, const QPoint &screen);
  // Drops are accepted from the project tree's tree control only.
  bool DragOver(const QObject *source) const;
  void DragDrop(const QObject *source, const QPoint &p);

  // A component button of a toolbar dragged over the designer (designer pixels): the
  // component's outline at its default size follows the pointer and the container it
  // would go into is outlined. The drop places it there as one step; a leave or a cancel
  // shows nothing again.
  void PaletteDragMove(const TKivoClassInfo *cls, const QPoint &p);
  void PaletteDragDrop(const TKivoClassInfo *cls, const QPoint &p);
  void PaletteDragLeave();

  // The guides of the move or sizing in progress, and the container a drag would leave
  // its controls in (nil when none is shown).
  const TKideGuides &Guides() const { return FGuides; }
  TKivoComponent *Landing() const { return FLanding.Get(); }
  // Draws the guides, the landing container's outline and a palette drag's outline over
  // the frame.
  void PaintOverlay(QPainter &p) const;

  const TMouseStatusEvent &MouseStatusEvent() const { return FMouseStatusEvent; }
  void SetMouseStatusEvent(TMouseStatusEvent e) { FMouseStatusEvent = std::move(e); }
  // The status text again for where the pointer is, as a component under it may have
  // gone, been renamed or been covered while the pointer stood still.
  void RefreshStatus();
  // The pointer left the designer: the status text names nothing under it any more.
  void PointerLeft();

  TKideInputMode Mode() const { return FMode; }
  TKivoPip *SizingPip() const { return FMode == TKideInputMode::Sizing ? FSizingPip : nullptr; }
  QPoint StartPoint() const { return FStartPoint; }
  TKivoComponent *SelectParent() const { return FSelectParent.Get(); }

  // The name a new component of cls gets among the components of owner: the class name
  // without "T" and "Kivo", followed by the first number not taken (case ignored).
  static QString UniqueName(const TKivoComponent *owner, const TKivoClassInfo *cls);
  // The designer's zoom-in cursor.
  static QCursor ZoomInCursor();

private:
  struct TPointer {
    TKivoPip *Pip = nullptr;
    TKivoComponent *Object = nullptr; // the page when nothing else is there
  };
  TKIDEDesigner *Des() const;
  TKideContext *Context() const;
  TPointer Analyse(const QPoint &p) const;
  void FocusPageControl();
  void SelectOnly(TKivoComponent *c);
  void StatusText(const QPoint &p, const TPointer &at);
  void UpdateCursor(const TPointer &at);
  void SetDesignerCursor(const QCursor &cursor);
  void Begin(TKideInputMode mode, const QPoint &start);
  // Creation begins only where a container (or the page) takes the class.
  bool BeginCreating(const TKivoClassInfo *cls, const QPoint &p);
  void BeginSizing(TKivoPip *pip, const QPoint &p);
  void BeginRubberBand(const TPointer &at, bool adding, const QPoint &p);
  void BeginDragging(const QPoint &p);
  void MoveCreating(const QPoint &p);
  void MoveBand(const QPoint &p);
  void MoveSizing(const QPoint &p, Qt::KeyboardModifiers shift);
  void MoveDragging(const QPoint &p, Qt::KeyboardModifiers shift);
  // Guides are on, and Alt is not held.
  static bool GuidesOn(Qt::KeyboardModifiers shift);
  // How far a guide pulls, in page units at the zoom shown.
  double GuideTolX() const;
  double GuideTolY() const;
  // The container a control of cls whose middle is at pt (page frame) goes into.
  TKivoComponent *LandingAt(const TKivoPoint &pt, const TKivoClassInfo *cls);
  // Says in the status bar that locked components were left alone.
  void SayLocked(const std::vector<const TKivoComponent *> &locked);
  // A dropped control that reaches past its band's bottom is moved up into it, or the
  // band grows to hold one taller than itself when it may grow.
  static void FitIntoBand(TKivoControl *control);
  // A line drawn by a drag runs the way the drag ran.
  void DirectLine(TKivoControl *control, const QPoint &from, const QPoint &to) const;
  // Ends the operation in progress; without released it lost its release and commits
  // nothing it has not done already.
  void Finish(bool released, Qt::KeyboardModifiers shift, const QPoint &p);
  void EndCreating(bool released, const QPoint &p);
  void EndZooming(bool released, Qt::KeyboardModifiers shift, const QPoint &p);
  void EndRubberBand(bool released);
  // Places a new component into the view's ParentControl at the designer point, and
  // announces and selects it, as one step of the edit stack named one.
  void Place(std::unique_ptr<TKivoComponent> c, const QPoint &p, bool fromRect, const QString &one, const QString &many);
  void PlaceNow(std::unique_ptr<TKivoComponent> c, const QPoint &p, bool fromRect);
  // The step a drag or a sizing records from its press to its release.
  void BeginStep(const QString &one, const QString &many, const std::vector<TKivoComponent *> &controls);
  void CommitStep();

  TMouseStatusEvent FMouseStatusEvent;
  // Where the pointer was last seen over the designer; none once it left.
  std::optional<QPoint> FPointer;
  TKideInputMode FMode = TKideInputMode::Idle;
  TKivoPip *FSizingPip = nullptr;
  QPoint FStartPoint;
  TKivoComponentRef FSelectParent;
  Qt::KeyboardModifiers FLastShift;
  QPoint FLastScreen;
  std::unique_ptr<TKideEditRecorder> FStep;

  TKideGuides FGuides;
  // The dragged controls' box when the drag began (page frame), over those that move.
  TKivoRect FGuideBox;
  bool FGuideBoxValid = false;
  bool FLockedSaid = false;
  const TKivoClassInfo *FDragClass = nullptr;
  std::unordered_set<const TKivoComponent *> FDraggedSet;
  std::unique_ptr<TKideDropSearch> FLandingSearch;
  TKivoComponentRef FLanding;
  // A palette drag's outline (designer pixels), empty when none is shown.
  QRect FPaletteRect;
  const TKivoClassInfo *FPaletteClass = nullptr;
  TKivoPoint FPaletteSize;
};
