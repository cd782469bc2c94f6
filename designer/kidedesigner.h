#pragma once
// The designer control: one per open page, on the page's tab. It owns its view,
// painter, selection, sizing handles and input handler, and keeps the rulers and scroll
// bars of the tab in step with what it shows. It reaches the rest of the environment
// through the context it is made with.

#include "designer/kideruler.h"
#include "kvcore/kvdesigner.h"

#include <QPointer>
#include <memory>

class TKIDEDesignerView;
class TKIDEDesignerPainter;
class TKIDEDesignerSelection;
class TKIDEDesignerPips;
class TKIDEDesignerInput;
class TKideContext;

class TKIDEDesigner : public TKivoDesigner {
public:
  // Shows page; parent is the widget the designer fills.
  TKIDEDesigner(TKideContext *context, TKivoPage *page, QWidget *parent = nullptr);
  ~TKIDEDesigner() override;

  TKideRulerBox *XRuler() const { return FXRuler; }
  TKideRulerBox *YRuler() const { return FYRuler; }
  void SetXRuler(TKideRulerBox *ruler);
  void SetYRuler(TKideRulerBox *ruler);
  void SetHorzScrollBar(QScrollBar *bar) override;
  void SetVertScrollBar(QScrollBar *bar) override;

  void SetMinimumBorder(double value) override;
  void SetGridPen(const QPen &pen) override;
  // 10 to 1600; tells the zoom toolbar through AfterZoomChange.
  void SetZoomFactor(double value) override;
  // The core's one flag for all designers, changed only here; a change is told to the
  // toolbars through AfterZoomToolChange.
  void SetZoomTool(bool value) override;
  void Modified() override;
  void Paint(QPainter &painter) override;
  bool PaintPending() const override;

  // The zoom of one wheel step with Ctrl: one zoom step of the preference, as a factor,
  // so that steps in and out return to where they began.
  static double WheelZoomFactor(double steps);

  TKideContext *Context() const { return FContext; }
  TKIDEDesignerInput *Input() const { return FInput.get(); }
  TKIDEDesignerPainter *Painter() const { return FPainter.get(); }
  TKIDEDesignerPips *PipsEx() const;
  TKIDEDesignerSelection *SelectionEx() const;
  TKIDEDesignerView *ViewEx() const;

protected:
  void ScrollChanged(Qt::Orientation orientation) override;
  void mousePressEvent(QMouseEvent *event) override;
  void mouseMoveEvent(QMouseEvent *event) override;
  void mouseReleaseEvent(QMouseEvent *event) override;
  void mouseDoubleClickEvent(QMouseEvent *event) override;
  void leaveEvent(QEvent *event) override;
  // The wheel scrolls the page, sideways with Shift; with Ctrl it zooms about the pointer.
  void wheelEvent(QWheelEvent *event) override;
  // A touchpad pinch zooms about the fingers.
  bool event(QEvent *event) override;
  void resizeEvent(QResizeEvent *event) override;
  void dragEnterEvent(QDragEnterEvent *event) override;
  void dragMoveEvent(QDragMoveEvent *event) override;
  void dropEvent(QDropEvent *event) override;

private:
  // Brings the status text up to date on the next turn of the event loop.
  void RefreshStatusLater();
  bool FStatusPending = false;
  TKideContext *FContext;
  QPointer<TKideRulerBox> FXRuler;
  QPointer<TKideRulerBox> FYRuler;
  std::unique_ptr<TKIDEDesignerInput> FInput;
  std::unique_ptr<TKIDEDesignerPainter> FPainter;
};
