#pragma once
// Turns mouse input on a designer into the designer's actions: placing a new component,
// moving the selection, resizing a control by a handle, rubber-band selection, clicks
// with modifier keys, the zoom tool, the context popup and drops from the project tree.
// It also reports the pointer position as status text.

#include "kvcore/kvdesigner.h"

#include <QPoint>
#include <QString>
#include <functional>

class TKIDEDesigner;
class TKideContext;

using TMouseStatusEvent = std::function<void(const QString &text)>;

class TKIDEDesignerInput : public TKivoDesignerManager {
public:
  explicit TKIDEDesignerInput(TKIDEDesigner *designer);

  void MouseDown(Qt::MouseButton button, Qt::KeyboardModifiers shift, const QPoint &p);
  void MouseMove(Qt::MouseButtons buttons, Qt::KeyboardModifiers shift, const QPoint &p);
  void MouseUp(Qt::MouseButton button, Qt::KeyboardModifiers shift, const QPoint &p, const QPoint &screen);
  // Drops are accepted from the project tree's tree control only.
  bool DragOver(const QObject *source) const;
  void DragDrop(const QObject *source, const QPoint &p);

  const TMouseStatusEvent &MouseStatusEvent() const { return FMouseStatusEvent; }
  void SetMouseStatusEvent(TMouseStatusEvent e) { FMouseStatusEvent = std::move(e); }

  bool Dropping() const { return FDropping; }
  bool Sizing() const { return FSizing; }
  TKivoPip *SizingPip() const { return FSizing ? FSizingPip : nullptr; }
  QPoint StartPoint() const { return FStartPoint; }
  bool CursorClipped() const { return FCursorClipped; }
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
  void SetDesignerCursor(const QCursor &cursor);
  // Places a new component into the view's ParentControl at the designer point, and
  // announces and selects it.
  void Place(std::unique_ptr<TKivoComponent> c, const QPoint &p, bool fromRect);

  TMouseStatusEvent FMouseStatusEvent;
  bool FDropping = false;
  bool FSizing = false;
  TKivoPip *FSizingPip = nullptr;
  QPoint FStartPoint;
  bool FCursorClipped = false;
  TKivoComponentRef FSelectParent;
  Qt::KeyboardModifiers FLastShift;
  QPoint FLastScreen;
};
