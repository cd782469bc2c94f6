#pragma once
// Turns mouse input on a designer into the designer's actions: placing a new component,
// moving the selection, resizing a control by a handle, rubber-band selection, clicks
// with modifier keys, the zoom tool, the context popup and drops from the project tree.
// It also reports the pointer position as status text.

#include "kvcore/kvdesigner.h"

#include <QPoint>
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
  void MoveSizing(const QPoint &p);
  void MoveDragging(const QPoint &p);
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
};
