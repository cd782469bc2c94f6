/*
 * Wires the page's view, selection, handles, painter and input handler together and feeds them
 * Qt's events. Mouse, drag and leave events go to the base class or straight to the input handler;
 * wheel and pinch go to the view for scrolling and zooming. Changes of scroll position or zoom
 * redraw the rulers, and Modified drops the cached hit index and handles before a repaint. Signals
 * of the context bring the status text up to date, gathered into one queued call.
 */
#include "designer/kidedesigner.h"

#include "context/kidecontext.h"
#include "designer/kidedesignerinput.h"
#include "designer/kidedesignerlist.h"
#include "designer/kidedesignerpainter.h"
#include "designer/kidedesignerpips.h"
#include "context/kidedesignerprefs.h"
#include "designer/kidedesignerselection.h"
#include "designer/kidedesignerview.h"
#include "designer/kideruler.h"
#include "kvcore/components/kvstyle.h"
#include "kvcore/kvtoolevents.h"

#include "context/kideguard.h"

#include <QApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMouseEvent>
#include <QNativeGestureEvent>
#include <QWheelEvent>
#include <cmath>

TKIDEDesigner::TKIDEDesigner(TKideContext *context, TKivoPage *page, QWidget *parent)
    : TKivoDesigner(parent), FContext(context) {
  // These three are handed to the base class, while the painter and input handler stay with this
  // class. PipsEx, SelectionEx and ViewEx cast without a check and rely on exactly these types
  // being set.
  SetPips(std::make_unique<TKIDEDesignerPips>(this));
  SetSelection(std::make_unique<TKIDEDesignerSelection>(this));
  SetView(std::make_unique<TKIDEDesignerView>(this));
  FPainter = std::make_unique<TKIDEDesignerPainter>(this);
  FInput = std::make_unique<TKIDEDesignerInput>(this);
  setAcceptDrops(true);
  setFocusPolicy(Qt::ClickFocus);
  resize(60, 30);
  // The qualified calls go past this class's own SetZoomFactor, which would fire AfterZoomChange
  // before the designer has its page.
  TKivoDesigner::SetMinimumBorder(1.0);
  TKivoDesigner::SetZoomFactor(100.0);
  TKivoDesigner::SetGridPen(QPen(KivoColorToQColor(ModColor(0xE0E0E0))));
  SetPage(page);
  setAutoFillBackground(false);
  QPalette pal = palette();
  pal.setColor(QPalette::Window, KivoColorToQColor(ModColor(0xFFFFFF)));
  setPalette(pal);
  FPainter->RedrawXRuler();
  FPainter->RedrawYRuler();
  // The status text names the component under the pointer: deleting it, renaming it or
  // changing the selection while the pointer stands still changes what it should say. A
  // rename is told before the name changes, so the text is made once things settle.
  if (FContext) {
    connect(FContext, &TKideContext::selectionChanged, this, &TKIDEDesigner::RefreshStatusLater);
    connect(FContext, &TKideContext::componentRenamed, this, &TKIDEDesigner::RefreshStatusLater);
    connect(FContext, &TKideContext::modified, this, &TKIDEDesigner::RefreshStatusLater);
  }
}

void TKIDEDesigner::RefreshStatusLater() {
  if (FStatusPending)
    return;
  // Several signals in one turn of the event loop lead to one refresh. As this is the context
  // object of the queued call, Qt drops the call if the designer is destroyed first.
  FStatusPending = true;
  QMetaObject::invokeMethod(
      this,
      [this] {
        // Cleared before the refresh, so a signal raised during it can queue another.
        FStatusPending = false;
        KivoGuard(this, [this] {
          if (FInput)
            FInput->RefreshStatus();
        });
      },
      Qt::QueuedConnection);
}

TKIDEDesigner::~TKIDEDesigner() {
  KideDesignerListRemove(this);
  // Whoever shows the current designer's selection lets go of it while it still exists.
  if (FContext && FContext->CurrentDesigner() == this)
    FContext->SetCurrentDesigner(nullptr);
  if (TKIDEDesignerSelection *sel = SelectionEx())
    sel->EndDragAll();
  // Reset by hand to have the input handler go before the painter; left to themselves the members
  // would go in reverse order of declaration, the painter first.
  FInput.reset();
  FPainter.reset();
}

TKIDEDesignerPips *TKIDEDesigner::PipsEx() const { return static_cast<TKIDEDesignerPips *>(Pips()); }
TKIDEDesignerSelection *TKIDEDesigner::SelectionEx() const { return static_cast<TKIDEDesignerSelection *>(Selection()); }
TKIDEDesignerView *TKIDEDesigner::ViewEx() const { return static_cast<TKIDEDesignerView *>(View()); }

void TKIDEDesigner::SetXRuler(TKideRulerBox *ruler) {
  FXRuler = ruler;
  if (ruler)
    ruler->SetPaintHandler([this](QPainter &p, TKideRulerBox &box) {
      // The last argument of PaintRuler picks the axis: false for the horizontal ruler, true for
      // the vertical one.
      if (FPainter)
        FPainter->PaintRuler(p, box, false);
    });
}

void TKIDEDesigner::SetYRuler(TKideRulerBox *ruler) {
  FYRuler = ruler;
  if (ruler)
    ruler->SetPaintHandler([this](QPainter &p, TKideRulerBox &box) {
      if (FPainter)
        FPainter->PaintRuler(p, box, true);
    });
}

void TKIDEDesigner::SetHorzScrollBar(QScrollBar *bar) { TKivoDesigner::SetHorzScrollBar(bar); }
void TKIDEDesigner::SetVertScrollBar(QScrollBar *bar) { TKivoDesigner::SetVertScrollBar(bar); }

void TKIDEDesigner::ScrollChanged(Qt::Orientation orientation) {
  if (FPainter) {
    if (orientation == Qt::Horizontal)
      FPainter->RedrawXRuler();
    else
      FPainter->RedrawYRuler();
  }
  Modified();
}

void TKIDEDesigner::SetMinimumBorder(double value) { TKivoDesigner::SetMinimumBorder(value); }

void TKIDEDesigner::SetGridPen(const QPen &pen) { TKivoDesigner::SetGridPen(pen); }

void TKIDEDesigner::SetZoomFactor(double value) {
  // A value out of range is ignored, not clamped: the zoom stays as it was and no event fires.
  if (value < KivoMinZoom || value > KivoMaxZoom)
    return;
  TKivoDesigner::SetZoomFactor(value);
  if (FPainter) {
    FPainter->RedrawXRuler();
    FPainter->RedrawYRuler();
  }
  PageDesignerEventHandler->AfterZoomChange();
}

void TKIDEDesigner::SetZoomTool(bool value) {
  // Setting the value it already has fires no event.
  if (ZoomTool() == value)
    return;
  TKivoDesigner::SetZoomTool(value);
  PageDesignerEventHandler->AfterZoomToolChange();
}

// Needed after anything that shifts controls on the screen, scrolling included: the hit index and
// the handles are derived from the layout and would answer for the old one.
void TKIDEDesigner::Modified() {
  View()->Reset();
  ViewEx()->InvalidateHitIndex();
  Pips()->Reset();
  update();
}

void TKIDEDesigner::Paint(QPainter &painter) {
  if (FPainter)
    FPainter->Paint(painter);
}

bool TKIDEDesigner::PaintPending() const { return FPainter && FPainter->FillPending(); }

void TKIDEDesigner::mousePressEvent(QMouseEvent *event) {
  TKivoDesigner::mousePressEvent(event);
  if (FInput)
    FInput->MouseDown(event->button(), event->modifiers(), event->position().toPoint());
}

void TKIDEDesigner::mouseDoubleClickEvent(QMouseEvent *event) {
  // A double click arrives as a second press, as it does on every platform we know.
  TKivoDesigner::mouseDoubleClickEvent(event);
  if (FInput)
    FInput->MouseDown(event->button(), event->modifiers(), event->position().toPoint());
}

void TKIDEDesigner::mouseMoveEvent(QMouseEvent *event) {
  TKivoDesigner::mouseMoveEvent(event);
  if (FInput)
    FInput->MouseMove(event->buttons(), event->modifiers(), event->position().toPoint());
}

void TKIDEDesigner::mouseReleaseEvent(QMouseEvent *event) {
  TKivoDesigner::mouseReleaseEvent(event);
  if (FInput)
    FInput->MouseUp(event->button(), event->modifiers(), event->position().toPoint(), event->globalPosition().toPoint());
}

// Besides the ruler marks this makes the input handler forget the pointer, so a queued status
// refresh writes nothing until the next move.
void TKIDEDesigner::leaveEvent(QEvent *event) {
  TKivoDesigner::leaveEvent(event);
  if (FPainter)
    FPainter->EraseRulerLines();
  if (FInput)
    FInput->PointerLeft();
}

// With an increment of 25, one step in gives 1.25 and one step out 0.8, whose product is 1. Half a
// step gives about 1.118, so two halves equal a whole.
double TKIDEDesigner::WheelZoomFactor(double steps) { return std::pow(1.0 + ::ZoomIncrement / 100.0, steps); }

void TKIDEDesigner::wheelEvent(QWheelEvent *event) {
  event->accept();
  // A wheel turned while a button is held would move the page under a drag in progress.
  if (event->buttons() != Qt::NoButton)
    return;
  KivoGuard(this, [this, event] {
    TKIDEDesignerView *view = ViewEx();
    const QPoint angle = event->angleDelta();
    if (event->modifiers() & Qt::ControlModifier) {
      // A notch is 120 units; finer wheels and touchpads send parts of one.
      const double steps = (angle.y() != 0 ? angle.y() : angle.x()) / 120.0;
      if (steps != 0)
        view->ZoomAt(ZoomFactor() * WheelZoomFactor(steps), event->position().toPoint());
      return;
    }
    // Devices that report pixels scroll by just those. Otherwise a notch of 120 with 3 lines and a
    // single step of 10 gives 120 * 3 * 10 / 120 = 30 pixels. Multiplying first keeps parts of a
    // notch: 40 units still give 10.
    QPoint delta = event->pixelDelta();
    if (delta.isNull()) {
      const int lines = QApplication::wheelScrollLines();
      const int hstep = HorzScrollBar() ? HorzScrollBar()->singleStep() : 10;
      const int vstep = VertScrollBar() ? VertScrollBar()->singleStep() : 10;
      delta = QPoint(angle.x() * lines * hstep / 120, angle.y() * lines * vstep / 120);
    }
    // Shift turns the wheel sideways, unless the system has turned it already.
    if ((event->modifiers() & Qt::ShiftModifier) && delta.x() == 0)
      delta = QPoint(delta.y(), 0);
    // Turning the wheel away from the user gives a positive delta, which must bring the page back
    // towards its top, hence the signs.
    view->ScrollBy(-delta.x(), -delta.y());
  });
}

bool TKIDEDesigner::event(QEvent *event) {
  if (event->type() != QEvent::NativeGesture)
    return TKivoDesigner::event(event);
  auto *gesture = static_cast<QNativeGestureEvent *>(event);
  if (gesture->gestureType() == Qt::ZoomNativeGesture) {
    // The gesture reports a change relative to the last event: 0.1 zooms by 1.1, -0.1 by 0.9. A
    // value of -1 or less would give no usable factor and is skipped below.
    const double scale = 1.0 + gesture->value();
    KivoGuard(this, [this, gesture, scale] {
      if (scale > 0)
        ViewEx()->ZoomAt(ZoomFactor() * scale, gesture->position().toPoint());
    });
  }
  event->accept();
  return true;
}

void TKIDEDesigner::resizeEvent(QResizeEvent *event) {
  TKivoDesigner::resizeEvent(event);
  update();
}

void TKIDEDesigner::dragEnterEvent(QDragEnterEvent *event) {
  if (FInput && FInput->DragOver(event->source()))
    event->acceptProposedAction();
  else
    event->ignore();
}

void TKIDEDesigner::dragMoveEvent(QDragMoveEvent *event) {
  if (FInput && FInput->DragOver(event->source()))
    event->acceptProposedAction();
  else
    event->ignore();
}

void TKIDEDesigner::dropEvent(QDropEvent *event) {
  // DragDrop reads the tree's drag record, so the source is checked again here, as on entering and
  // moving.
  if (!FInput || !FInput->DragOver(event->source())) {
    event->ignore();
    return;
  }
  event->acceptProposedAction();
  FInput->DragDrop(event->source(), event->position().toPoint());
}
