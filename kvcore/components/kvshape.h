#pragma once
// Graphic components: lines and the filled shapes.

#include "kvcore/components/kvstyle.h"
#include "kvcore/kvclass.h"

// The line attributes every graphic has; ForeColor is the line's colour. The line
// toolbar sets LineWidth, LineWidthType and LineStyle; a width of 0 draws no line.
class KVCORE_API TKivoGraphic : public TKivoControl {
  KIVO_CLASS(TKivoGraphic)
public:
  TColor ForeColor() const { return FForeColor; }
  void SetForeColor(TColor c) { FForeColor = c; }
  double LineWidth() const { return FLineWidth; }
  // Brought into the kmLineWidth range; a width that is not a number draws no line.
  void SetLineWidth(double w) { FLineWidth = KivoClampToRange(TKivoMeasure::kmLineWidth, w, 0); }
  TKivoLineWidthType LineWidthType() const { return FLineWidthType; }
  void SetLineWidthType(TKivoLineWidthType t) { FLineWidthType = t; }
  TKivoLineStyle LineStyle() const { return FLineStyle; }
  void SetLineStyle(TKivoLineStyle s) { FLineStyle = s; }
  QPen MakePen(const TKivoPaintContext &ctx) const { return KivoMakePen(FForeColor, FLineWidth, FLineWidthType, FLineStyle, ctx); }

private:
  TColor FForeColor = KivoBlack;
  double FLineWidth = 1.0;
  TKivoLineWidthType FLineWidthType = TKivoLineWidthType::wtPixels;
  TKivoLineStyle FLineStyle = TKivoLineStyle::psSolid;
};

// A closed outline filled with BackColor in FillStyle.
class KVCORE_API TKivoShape : public TKivoGraphic {
  KIVO_CLASS(TKivoShape)
public:
  TKivoShape();
  TColor BackColor() const { return FBackColor; }
  void SetBackColor(TColor c) { FBackColor = c; }
  TKivoFillStyle FillStyle() const { return FFillStyle; }
  void SetFillStyle(TKivoFillStyle s) { FFillStyle = s; }
  // The outline inside bounds (device pixels); the pen is centred on it.
  virtual QPainterPath ShapePath(const QRectF &bounds, const TKivoPaintContext &ctx) const = 0;
  void Paint(QPainter &painter, const TKivoPaintContext &ctx) const override;

protected:
  // Whether ShapePath(bounds) is bounds itself, an upright rectangle.
  virtual bool IsPlainRect(const QRectF &, const TKivoPaintContext &) const { return false; }

private:
  // Paints with whole-pixel rectangles where that gives the same pixels as stroking
  // and filling the path; false when the shape needs the general way.
  bool PaintPlain(QPainter &painter, const QRectF &r, const TKivoPaintContext &ctx) const;

  TColor FBackColor = KivoWhite;
  TKivoFillStyle FFillStyle = TKivoFillStyle::bsSolid;
};

class KVCORE_API TKivoRectangle : public TKivoShape {
  KIVO_CLASS(TKivoRectangle)
public:
  // Inches; 0 gives square corners. Painting limits it to half the shorter side.
  double CornerRadius() const { return FCornerRadius; }
  // Brought into the kmSize range; a radius that is not a number gives square corners.
  void SetCornerRadius(double r) { FCornerRadius = KivoClampToRange(TKivoMeasure::kmSize, r, 0); }
  QPainterPath ShapePath(const QRectF &bounds, const TKivoPaintContext &ctx) const override;

protected:
  bool IsPlainRect(const QRectF &bounds, const TKivoPaintContext &ctx) const override;

private:
  double FCornerRadius = 0;
};

class KVCORE_API TKivoEllipse : public TKivoShape {
  KIVO_CLASS(TKivoEllipse)
public:
  QPainterPath ShapePath(const QRectF &bounds, const TKivoPaintContext &ctx) const override;
};

enum class TKivoLineDirection : int { ldHorizontal, ldVertical, ldDiagonalDown, ldDiagonalUp };
KVCORE_API const TKivoTypeInfo *TypeInfoKivoLineDirection(); // "TKivoLineDirection"

// A straight line through its bounds: horizontal and vertical lines run through the
// middle, so a horizontal line may have no height at all; diagonals join the corners
// (down: top left to bottom right).
class KVCORE_API TKivoLine : public TKivoGraphic {
  KIVO_CLASS(TKivoLine)
public:
  TKivoLine();
  TKivoLineDirection LineDirection() const { return FDirection; }
  void SetLineDirection(TKivoLineDirection d) { FDirection = d; }
  void Paint(QPainter &painter, const TKivoPaintContext &ctx) const override;
  Qt::CursorShape Cursor() const override { return Qt::CrossCursor; }

private:
  TKivoLineDirection FDirection = TKivoLineDirection::ldHorizontal;
};
