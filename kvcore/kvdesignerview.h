#pragma once
// The designer's view: the mapping between page units and designer pixels at the
// current zoom and scroll position, zooming, snapping and hit testing.
//
//   pixel x = Round((x + MinimumBorder) * XFactor) + AddLeft     (halves to even)
//   page x  = (pixel x - AddLeft) / XFactor - MinimumBorder
//
// with XFactor = XDPI * ZoomFactor / 100, and AddLeft either the centring offset of a
// page narrower than the designer or minus the horizontal scroll position.

#include "kvcore/kvdesigner.h"

#include <QPoint>
#include <QRect>

class KVCORE_API TKivoDesignerView : public TKivoDesignerManager {
public:
  // Takes the screen's pixels per inch once.
  explicit TKivoDesignerView(TKivoDesigner *designer);

  // Page units to designer pixels and back.
  virtual int XI2D(double v) const { return XI2DAbs(v); }
  virtual int YI2D(double v) const { return YI2DAbs(v); }
  virtual double XD2I(int p) const { return XD2IAbs(p); }
  virtual double YD2I(int p) const { return YD2IAbs(p); }
  int XI2DAbs(double v) const;
  int YI2DAbs(double v) const;
  double XD2IAbs(int p) const;
  double YD2IAbs(int p) const;

  // Rounds to the nearest multiple of the designer's snap step (halves to even); values
  // pass unchanged while snapping is off.
  virtual double SnapX(double v) const;
  virtual double SnapY(double v) const;
  // Snaps a designer point to the grid of ParentControl (the grid runs from the
  // container's top-left corner). Callers set ParentControl first.
  QPoint SnapPoint(const QPoint &p) const;

  // The extent of the page area shown, and its middle, in page units.
  virtual double VisibleWidth() const;
  virtual double VisibleHeight() const;
  virtual double CenterWidth() const;
  virtual double CenterHeight() const;

  // Fits the rectangle (page units) into the designer and centres on it; returns the new
  // zoom. A rectangle without extent keeps the zoom and only centres.
  virtual double ZoomToRect(double x1, double y1, double x2, double y2);
  // The whole page with its border fits.
  virtual void ZoomPage();
  // The page width with its border fits; the vertical middle stays.
  virtual void ZoomPageWidth();
  // Fits the controls selected in the current designer, with 2% to spare on each side.
  virtual void ZoomSelected();
  // One zoom step in or out; ZoomIn centres on the point given, ZoomOut on what was the
  // middle before.
  virtual void ZoomIn(double x, double y);
  virtual void ZoomOut();
  // Scrolls so that the point (page units) is in the middle, as far as the bars allow.
  virtual void CenterWindow(double x, double y);

  // The topmost control at a page point, the innermost at that place (a child before its
  // container); nil over empty page.
  virtual TKivoControl *FindControlAt(double x, double y) const;
  // The innermost container at a page point that can take a new child of cls; nil when
  // no control there can (the page itself is left to the caller).
  virtual TKivoControl *FindContainerAt(double x, double y, const TKivoClassInfo *cls) const;
  TKivoControl *FindControlAtPt(const QPoint &p) const;
  // How far around a thin control it is still hit, in inches: a few pixels at the zoom
  // shown.
  double HitSlop() const;
  TKivoControl *FindContainerAtPt(const QPoint &p, const TKivoClassInfo *cls) const;

  // Toggles the selection of each child control of parent that lies wholly in the
  // designer rectangle.
  void ToggleRect(TKivoComponent *parent, const QRect &rect);

  // Recomputes the offsets, the scroll ranges and the factors from the page, the zoom and
  // the designer's size. Returns false when the caller should stop painting and wait for
  // the next paint; the plain view always goes on.
  virtual bool Reset();

  // The zoom step of ZoomIn and ZoomOut, percent.
  virtual double ZoomIncrement() const { return FZoomIncrement; }
  void SetZoomIncrement(double v) { FZoomIncrement = v; }

  TKivoComponent *ParentControl() const { return FParentControl.Get(); }
  void SetParentControl(TKivoComponent *c) { FParentControl.Set(c); }

  int XDPI() const { return FXDPI; }
  int YDPI() const { return FYDPI; }
  // For screens whose resolution changed, and for tests that need a known one.
  void SetDPI(int xdpi, int ydpi);
  double XFactor() const;
  double YFactor() const;
  int AddLeft() const { return FAddLeft; }
  int AddRight() const { return FAddRight; }
  int AddTop() const { return FAddTop; }
  int AddBottom() const { return FAddBottom; }

private:
  double Zoom() const;
  double Border() const;
  // One axis of Reset: page extent, client extent, the bar, and the two offsets.
  void ResetAxis(double pageExtent, int dpi, int client, QScrollBar *bar, int &addLow, int &addHigh);
  // The extent of the selected controls (page frame); false when none is a control.
  bool SelectedBounds(TKivoRect &box) const;

  TKivoComponentRef FParentControl;
  int FXDPI = 96, FYDPI = 96;
  int FAddLeft = 0, FAddRight = 0, FAddTop = 0, FAddBottom = 0;
  // Zero until the first Reset or conversion; conversions fill them from the zoom.
  mutable double FXFactor = 0, FYFactor = 0;
  double FZoomIncrement = 25;
};

// The control-level hit tests, in the page frame: the innermost control at the point
// within control (children from the topmost down, then control itself), and the
// innermost container there that can take a new child of cls. Points outside a
// container never reach its children. A control thinner than slop (a line of no height,
// say) is hit within slop around it, so that it can be picked at all.
KVCORE_API TKivoControl *KivoFindControlAt(TKivoControl *control, const TKivoPoint &pt, double slop = 0);
// The page rectangle in which a control is hit: its own, widened to slop where thinner.
KVCORE_API TKivoRect KivoHitRect(const TKivoControl *control, double slop);
KVCORE_API TKivoControl *KivoFindContainerAt(TKivoControl *control, const TKivoPoint &pt, const TKivoClassInfo *cls);
