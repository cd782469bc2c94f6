#pragma once
// The components of the extras package: a rounded rectangle, an arrow and a check box.

#include "kvcore/components/kvshape.h"
#include "kvcore/kvclass.h"

// The core's rectangle, placed with rounded corners from the start.
class TKxRoundRect : public TKivoRectangle {
  KIVO_CLASS(TKxRoundRect)
public:
  TKxRoundRect() { SetCornerRadius(0.125); }
};

enum class TKxArrowDirection : int { adRight, adDown, adLeft, adUp };
const TKivoTypeInfo *TypeInfoKxArrowDirection();

// A line across its bounds with a filled head at the end it points to.
class TKxArrow : public TKivoGraphic {
  KIVO_CLASS(TKxArrow)
public:
  TKxArrow();
  TKxArrowDirection Direction() const { return FDirection; }
  void SetDirection(TKxArrowDirection d) { FDirection = d; }
  // Length of the head in inches.
  double HeadSize() const { return FHeadSize; }
  // Brought into the kmSize range; a size that is not a number draws no head.
  void SetHeadSize(double s) { FHeadSize = KivoClampToRange(TKivoMeasure::kmSize, s, 0); }
  void Paint(QPainter &painter, const TKivoPaintContext &ctx) const override;

private:
  TKxArrowDirection FDirection = TKxArrowDirection::adRight;
  double FHeadSize = 0.125;
};

// A square box, ticked when Checked, with an optional caption to its right.
class TKxCheckBox : public TKivoControl {
  KIVO_CLASS(TKxCheckBox)
public:
  TKxCheckBox();
  bool Checked() const { return FChecked; }
  void SetChecked(bool c) { FChecked = c; }
  const QString &Caption() const { return FCaption; }
  void SetCaption(const QString &c) { FCaption = c; }
  TColor ForeColor() const { return FForeColor; }
  void SetForeColor(TColor c) { FForeColor = c; }
  void Paint(QPainter &painter, const TKivoPaintContext &ctx) const override;

private:
  bool FChecked = true;
  QString FCaption;
  TColor FForeColor = KivoBlack;
};
