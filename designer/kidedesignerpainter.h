#pragma once
// Draws what the designer shows: the background gradient, the page sheet, the grid,
// the page outline, the page's components, the waste area, the sizing handles and the
// rubber band, composed off screen and copied in one step; and the two rulers with the
// marks that follow the mouse.

#include "kvcore/kvdesigner.h"

#include <QImage>
#include <QString>
#include <array>

class TKIDEDesigner;
class TKideRulerBox;

class TKIDEDesignerPainter : public TKivoDesignerManager {
public:
  explicit TKIDEDesignerPainter(TKIDEDesigner *designer);
  ~TKIDEDesignerPainter() override;

  // One frame onto the designer's canvas.
  void Paint(QPainter &target);
  // Composes the frame off screen without showing it; false when the view asked to wait
  // for the next paint (or painting is held). The frame is one pixel wider and taller
  // than the designer, in the designer's pixels; it holds that many times the screen's
  // pixel ratio in device pixels (its devicePixelRatio), so it is sharp on any screen.
  bool RenderFrame();
  const QImage &Frame() const { return FFrame; }

  void PaintXRuler(QPainter &p, TKideRulerBox &box);
  void PaintYRuler(QPainter &p, TKideRulerBox &box);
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
  // Which part of the painting order a pass paints: all of it, what comes before a drag's
  // first dragged control (the layer kept for the drag), or the rest from it on.
  enum class TPaintPart { All, BeforeDrag, FromDrag };
  void PaintComponents(QPainter &p, const TFrameMap &m, TPaintPart part);
  // False once a BeforeDrag pass reached the first dragged control.
  bool PaintTree(QPainter &p, const TFrameMap &m, const TKivoComponent *parent, double ox, double oy, const QRect &clip,
                 TPaintPart part, bool &reached);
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
  QImage FStatic;
  bool FStaticValid = false;
  unsigned FStaticGeneration = 0;
  QRect FStaticGeometry;
  double FStaticZoom = 0;
  int FStaticBuilds = 0;
};
