#pragma once
// Line attributes as sub-objects: a pen, and the frame (border) of text components that
// extends it. A property editor made for pens serves frames too.

#include "kvcore/components/kvstyle.h"
#include "kvcore/kvclass.h"

#include <algorithm>

class QPainter;

// Members of the "TKivoFrameSides" set, as bits of TKivoFrame::Sides.
enum TKivoFrameSide : std::int64_t { sdLeft = 1, sdTop = 2, sdRight = 4, sdBottom = 8, sdAll = 15 };

KVCORE_API const TKivoTypeInfo *TypeInfoKivoFrameSides(); // "TKivoFrameSides"

class KVCORE_API TKivoPen : public TKivoPersistent {
  KIVO_CLASS(TKivoPen)
public:
  TColor Color() const { return FColor; }
  void SetColor(TColor c) { FColor = c; }
  double Width() const { return FWidth; }
  // Brought into the kmLineWidth range; a width that is not a number draws no line.
  void SetWidth(double w) { FWidth = KivoClampToRange(TKivoMeasure::kmLineWidth, w, 0); }
  TKivoLineWidthType WidthType() const { return FWidthType; }
  void SetWidthType(TKivoLineWidthType t) { FWidthType = t; }
  TKivoLineStyle Style() const { return FStyle; }
  void SetStyle(TKivoLineStyle s) { FStyle = s; }

  QPen MakePen(const TKivoPaintContext &ctx) const { return KivoMakePen(FColor, FWidth, FWidthType, FStyle, ctx); }

private:
  TColor FColor = KivoBlack;
  double FWidth = 1.0;
  TKivoLineWidthType FWidthType = TKivoLineWidthType::wtPixels;
  TKivoLineStyle FStyle = TKivoLineStyle::psSolid;
};

class KVCORE_API TKivoFrame : public TKivoPen {
  KIVO_CLASS(TKivoFrame)
public:
  bool Visible() const { return FVisible; }
  void SetVisible(bool v) { FVisible = v; }
  std::int64_t Sides() const { return FSides; }
  void SetSides(std::int64_t s) { FSides = s & sdAll; }
  // Whether painting it draws anything.
  bool Shows() const { return FVisible && FSides != 0 && Width() > 0 && Color() != KivoNoneColor; }
  // Draws the chosen sides inside r.
  void Paint(QPainter &painter, const QRectF &r, const TKivoPaintContext &ctx) const;

private:
  bool FVisible = false;
  std::int64_t FSides = sdAll;
};
