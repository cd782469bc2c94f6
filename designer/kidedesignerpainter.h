#pragma once
// Draws what the designer shows: the background gradient, the page sheet, the grid,
// the page outline, the page's components, the waste area, the sizing handles and the
// rubber band, composed off screen and copied in one step; and the two rulers with the
// marks that follow the mouse.

#include "kvcore/kvdesigner.h"

#include <QImage>
#include <QRegion>
#include <QString>
#include <array>
#include <unordered_set>
#include <vector>

class TKIDEDesigner;
class TKideRulerBox;
class TKivoScreenPaint;

class TKIDEDesignerPainter : public TKivoDesignerManager {
public:
  explicit TKIDEDesignerPainter(TKIDEDesigner *designer);
  ~TKIDEDesignerPainter() override;

  // One frame onto the designer's canvas. A frame for the screen shows at once: texts
  // whose pictures it has no time to make show as bars and fill in over the next frames,
  // which it asks for itself. Any other target (a grab of the window) gets them all.
  void Paint(QPainter &target);
  // How a frame paints texts whose pictures are not made yet: all of them, or those it
  // has time for (FillFirstMs, FillLaterMs) and bars for the rest.
  enum class TFill { Whole, Progressive };
  // Composes the frame off screen without showing it; false when the view asked to wait
  // for the next paint (or painting is held). The frame is one pixel wider and taller
  // than the designer, in the designer's pixels; it holds that many times the screen's
  // pixel ratio in device pixels (its devicePixelRatio), so it is sharp on any screen.
  bool RenderFrame(TFill fill = TFill::Whole);
  const QImage &Frame() const { return FFrame; }
  // Whether the last frame left texts as bars that a later frame fills in.
  bool FillPending() const { return FDeferred > 0; }
  // The pictures the last frame made, and those it left for later.
  int LastMade() const { return FMade; }
  int LastDeferred() const { return FDeferred; }
  // Frames composed so far.
  int FramesRendered() const { return FFrames; }
  // Time a frame may spend on pictures: the first of a view (the page shown, zoomed or
  // scrolled), so that it shows at once, and those that fill it in.
  static constexpr int FillFirstMs = 1;
  static constexpr int FillLaterMs = 16;

  // The top ruler, or (vertical) the left one: one picture, turned.
  void PaintRuler(QPainter &p, TKideRulerBox &box, bool vertical);
  void RedrawXRuler();
  void RedrawYRuler();
  // Moves the ruler marks to the mouse (designer pixels).
  void DrawRulers(int x, int y);
  void EraseRulerLines();
  void DrawPips(QPainter &p);

  bool HoldPaint() const { return FHoldPaint; }
  void SetHoldPaint(bool v) { FHoldPaint = v; }
  // Where the rulers showed the page's 0 when they were last painted (ruler pixels), -1
  // before they were.
  int PaintedXOrigin() const { return FPaintedOrigin[0]; }
  int PaintedYOrigin() const { return FPaintedOrigin[1]; }
  int LastXRulerPos() const { return FLastXRulerPos; }
  int LastYRulerPos() const { return FLastYRulerPos; }
  bool HasBackBitmap() const { return !BackBitmap.isNull(); }
  // How often the layer of components that stay put during a drag was composed.
  int StaticLayerBuilds() const { return FStaticBuilds; }

  // The ruler's tick spacing: the factor S for which a major interval of 1/S display
  // units spans 40 to 100 pixels, given a pixels per display unit; 0 when there is none.
  static double TickSpacing(double pixelsPerUnit);
  // Decimals a ruler label needs for a major interval of 1/S.
  static int LabelDecimals(double s);
  // The label text as the glyphs draw it: '-' and '.' for sign and decimal point.
  static QString RulerLabel(double value, int decimals);

private:
  // The ticks and labels of either ruler, and the pointer's mark on it.
  void PaintTicks(QPainter &p, int length, bool vertical);
  void PaintMark(QPainter &p, int pos, bool vertical);
  struct TFrameMap;
  TKIDEDesigner *Des() const;
  void PaintBackground(QPainter &p, const TFrameMap &m);
  void PaintGrid(QPainter &p, const TFrameMap &m);
  void PaintWaste(QPainter &p, const TFrameMap &m);
  // Which controls a pass paints: all of them; those a drag leaves where they are (the
  // layer kept for the drag); or what each frame of the drag changes: the dragged
  // controls, and what comes after one in the painting order where it lies over one.
  enum class TPaintPart { All, Resting, Moving };
  void PaintComponents(QPainter &p, const TFrameMap &m, TPaintPart part);
  // reached: a dragged control came before in the painting order.
  void PaintTree(QPainter &p, const TFrameMap &m, const TKivoComponent *parent, double ox, double oy, const QRect &clip,
                 TPaintPart part, bool &reached);
  // Where the dragged controls are this frame, filed in a coarse grid of the frame.
  void MapDragged(const TFrameMap &m, int margin);
  // The part of r that dragged controls cover: nothing, one rectangle, or a region.
  struct TOverlap {
    int Count = 0;
    QRect Rect;     // the first one
    QRegion Region; // all of them, once there are two or more
  };
  TOverlap DraggedWithin(const QRect &r);
  void DrawLabel(QPainter &p, int x, int y, const QString &text, bool vertical);
  void UpdateMarkX(int pos);
  void UpdateMarkY(int pos);
  // The label glyphs for a screen of this pixel ratio, made again only when it changes.
  void MakeGlyphs(qreal ratio);

  QImage BackBitmap;
  int FLastXRulerPos = -1;
  int FLastYRulerPos = -1;
  int FPaintedOrigin[2] = {-1, -1};
  std::array<QImage, 12> HDigits;
  std::array<QImage, 12> VDigits;
  qreal FGlyphRatio = 0;
  QString DigitsStr = QStringLiteral("0123456789-.");
  bool FHoldPaint = false;

  QImage FFrame;
  // Filling in: what the last frame left, for which view, and whether a frame is asked for.
  int FDeferred = 0;
  int FFrames = 0;
  int FMade = 0;
  QRect FFillView;
  double FFillZoom = 0;
  const TKivoPage *FFillPage = nullptr;
  bool FFillQueued = false;
  bool FFillStalled = false; // the budget holds fewer pictures than the view shows
  TKivoScreenPaint *FScreen = nullptr; // the frame's, while it paints
  QImage FStatic;
  bool FStaticValid = false;
  unsigned FStaticGeneration = 0;
  QRect FStaticGeometry;
  double FStaticZoom = 0;
  int FStaticBuilds = 0;
  // The containers of the dragged controls, found once per drag.
  std::unordered_set<const TKivoComponent *> FDragHolders;
  std::vector<QRect> FDraggedRects;
  std::vector<std::vector<int>> FDraggedCells;
  int FCellColumns = 0, FCellRows = 0;
  std::vector<unsigned> FDraggedSeen;
  unsigned FDraggedStamp = 0;
};
