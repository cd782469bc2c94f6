#pragma once
// The designer bases: the widget that shows one page for editing, and the manager
// objects it owns (view, selection, sizing handles). The environment derives its own
// designer and managers from these and overrides their virtual operations; the core's
// components reach the designer of their page only through these bases.
//
// Page coordinates here are page units (inches) from the page's top-left corner, the
// frame of TKivoControl::AbsoluteRect; designer coordinates are device pixels of the
// designer widget.

#include "kvcore/kvclass.h"

#include <QPen>
#include <QPointer>
#include <QScrollBar>
#include <QWidget>
#include <memory>

class TKivoDesigner;
class TKivoDesignerView;
class TKivoDesignerSelection;
class TKivoDesignerPips;
class QPainter;

// Page units compared with a tolerance far below anything a layout can show, so that
// values that went through unit conversions still compare equal.
constexpr double KivoFloatTolerance = 1e-7;
inline bool FEQ(double a, double b) { return std::fabs(a - b) < KivoFloatTolerance; }
inline bool FNE(double a, double b) { return !FEQ(a, b); }

// Zoom factors a designer accepts, in percent.
constexpr double KivoMinZoom = KivoMeasureRange(TKivoMeasure::kmZoom).Min;
constexpr double KivoMaxZoom = KivoMeasureRange(TKivoMeasure::kmZoom).Max;

// The rectangle spanned by two corners in any order.
KVCORE_API TKivoRect KivoRect(double x1, double y1, double x2, double y2);
// Whether inner lies wholly inside outer (edges may touch).
KVCORE_API bool KivoRectInRect(const TKivoRect &inner, const TKivoRect &outer);
// The one zoom-tool flag of every designer (TKivoDesigner::ZoomTool), read without one.
KVCORE_API bool KivoZoomTool();
// A control's bounds in the frame of its page: 0,0 is the page's top-left corner, so a
// page itself gives 0,0 to its width and height.
KVCORE_API TKivoRect KivoPageRect(const TKivoControl *control);
// The class-level parent test: whether components of cls may be placed inside a parent
// of parentClass, asked of the class without an instance at hand. Abstract classes
// follow the rule of ordinary components (any control may hold them).
KVCORE_API bool KivoClassAcceptsParent(const TKivoClassInfo *cls, const TKivoClassInfo *parentClass);
// Whether a control can take a new child of cls: it accepts the class and the class
// accepts it. Nil or the base component class asks whether it is a container at all.
KVCORE_API bool KivoContainerAccepts(const TKivoControl *container, const TKivoClassInfo *cls);

// What the designer's companion objects derive from: each belongs to one designer.
class KVCORE_API TKivoDesignerManager {
public:
  explicit TKivoDesignerManager(TKivoDesigner *designer) : FDesigner(designer) {}
  virtual ~TKivoDesignerManager();
  TKivoDesignerManager(const TKivoDesignerManager &) = delete;
  TKivoDesignerManager &operator=(const TKivoDesignerManager &) = delete;
  TKivoDesigner *Designer() const { return FDesigner; }

private:
  TKivoDesigner *FDesigner;
};

// The widget that shows one page. It owns the view, the selection and the sizing
// handles; it makes a plain view and handle list itself, which a derived designer may
// replace with its own through SetView, SetSelection and SetPips. Managers are freed
// after the derived designer is gone, so their destructors must not call the designer's
// virtual operations.
class KVCORE_API TKivoDesigner : public QWidget {
public:
  explicit TKivoDesigner(QWidget *parent = nullptr);
  ~TKivoDesigner() override;

  // The page shown; reads as nil once the page is freed. Setting it also makes the page
  // name this designer (and the previous page forget it).
  TKivoPage *Page() const;
  virtual void SetPage(TKivoPage *page);

  const QPen &GridPen() const { return FGridPen; }
  // Copies the pen's attributes and repaints.
  virtual void SetGridPen(const QPen &pen);
  // Page units shown around the page on every side; negative values are ignored.
  double MinimumBorder() const { return FMinimumBorder; }
  virtual void SetMinimumBorder(double value);
  // Percent; values outside KivoMinZoom..KivoMaxZoom are ignored.
  double ZoomFactor() const { return FZoomFactor; }
  virtual void SetZoomFactor(double value);
  // While set, the left button zooms instead of selecting; one flag for all designers.
  virtual bool ZoomTool() const;
  virtual void SetZoomTool(bool value);
  // Brings the view and the handles up to date after anything that moves the picture,
  // and repaints.
  virtual void Modified();
  // Draws the control; the plain designer draws the page's components.
  virtual void Paint(QPainter &painter);
  // Whether the last frame left texts to fill in over the next ones (they come by
  // themselves, from the event loop); the plain designer paints all at once.
  virtual bool PaintPending() const { return false; }

  // Grid line spacing and snap step in page units, from the grid preferences and the
  // project's units factor; a snap step of 0 means snapping is off.
  virtual double GetGridHorz() const;
  virtual double GetGridVert() const;
  virtual double GetSnapHorz() const;
  virtual double GetSnapVert() const;

  // The scroll bars the view keeps in step with the zoom; none by default (then the
  // scroll position is always 0).
  QScrollBar *HorzScrollBar() const { return FHorzScrollBar; }
  QScrollBar *VertScrollBar() const { return FVertScrollBar; }
  virtual void SetHorzScrollBar(QScrollBar *bar);
  virtual void SetVertScrollBar(QScrollBar *bar);

  TKivoDesignerView *View() const { return FView.get(); }
  TKivoDesignerSelection *Selection() const { return FSelection.get(); }
  TKivoDesignerPips *Pips() const { return FPips.get(); }
  // Replace the managers; the designer takes ownership. A nil view or handle list is
  // ignored, so View() and Pips() are never nil.
  void SetView(std::unique_ptr<TKivoDesignerView> view);
  void SetSelection(std::unique_ptr<TKivoDesignerSelection> selection);
  void SetPips(std::unique_ptr<TKivoDesignerPips> pips);

protected:
  void paintEvent(QPaintEvent *event) override;
  // A scroll bar moved; the plain designer brings everything up to date.
  virtual void ScrollChanged(Qt::Orientation orientation);

private:
  void ConnectBar(QPointer<QScrollBar> &slot, QScrollBar *bar, Qt::Orientation orientation);

  TKivoComponentRef FPage;
  QPen FGridPen;
  double FMinimumBorder = 1.0;
  double FZoomFactor = 100.0;
  QPointer<QScrollBar> FHorzScrollBar;
  QPointer<QScrollBar> FVertScrollBar;
  // Declared so that they are freed view first, then selection, then handles.
  std::unique_ptr<TKivoDesignerPips> FPips;
  std::unique_ptr<TKivoDesignerSelection> FSelection;
  std::unique_ptr<TKivoDesignerView> FView;
};

// The designer of the page being edited, nil when none is. A designer that is freed
// while current leaves nil behind.
extern KVCORE_API TKivoDesigner *CurrentDesigner;

// Draws the page's components (not the page sheet) in child order, each into its
// rectangle at the scale of the page's designer and clipped to its container.
// Nothing when the page is not open in a designer.
KVCORE_API void PagePaintCaller(TKivoPage *page, QPainter &painter);

#include "kvcore/kvdesignerpips.h"
#include "kvcore/kvdesignerselection.h"
#include "kvcore/kvdesignerview.h"
