/*
 * Publishes pens and frames as property-bearing sub-objects and paints the frame. Paint first
 * rules out frames that would show nothing, then insets the rectangle by half the pen and draws
 * either one closed rectangle or the chosen sides as separate lines. The painter's state is saved
 * around the drawing, so pen, brush and render hint do not leak into what is painted next.
 */
#include "kvcore/components/kvframe.h"

#include <QPainter>

const TKivoTypeInfo *TypeInfoKivoFrameSides() {
  // Listed in the order of the TKivoFrameSide bits, sdLeft for 1 to sdBottom for 8; a side moved
  // in one list must move in the other.
  static const TKivoTypeInfo *t = MakeSetType(
      QStringLiteral("TKivoFrameSides"), {QStringLiteral("sdLeft"), QStringLiteral("sdTop"), QStringLiteral("sdRight"), QStringLiteral("sdBottom")});
  return t;
}

KIVO_IMPLEMENT_CLASS(TKivoPen, TKivoPersistent::StaticClass(), KIVO_FACTORY(TKivoPen)) {
  using T = TKivoPen;
  cls.AddProperty(kvprop::Ord<T>(QStringLiteral("Color"), TypeInfoColor(), [](const T &o) { return o.Color(); },
                                 [](T &o, std::int64_t v) { o.SetColor(static_cast<TColor>(v)); }));
  cls.AddProperty(kvprop::Float<T>(QStringLiteral("Width"), [](const T &o) { return o.Width(); }, [](T &o, double v) { o.SetWidth(v); })
                      .Measuring(TKivoMeasure::kmLineWidth));
  cls.AddProperty(kvprop::Ord<T>(QStringLiteral("WidthType"), TypeInfoKivoLineWidthType(), [](const T &o) { return static_cast<int>(o.WidthType()); },
                                 [](T &o, std::int64_t v) {
                                   o.SetWidthType(KivoEnumFrom(v, TKivoLineWidthType::wtPixels, TKivoLineWidthType::wtPixels));
                                 }));
  cls.AddProperty(kvprop::Ord<T>(QStringLiteral("Style"), TypeInfoKivoLineStyle(), [](const T &o) { return static_cast<int>(o.Style()); },
                                 [](T &o, std::int64_t v) {
                                   o.SetStyle(KivoEnumFrom(v, TKivoLineStyle::psDashDotDot, TKivoLineStyle::psSolid));
                                 }));
}

KIVO_IMPLEMENT_CLASS(TKivoFrame, TKivoPen::StaticClass(), KIVO_FACTORY(TKivoFrame)) {
  using T = TKivoFrame;
  cls.AddProperty(kvprop::Ord<T>(QStringLiteral("Visible"), TypeInfoBoolean(), [](const T &o) { return o.Visible(); },
                                 [](T &o, std::int64_t v) { o.SetVisible(v != 0); }));
  cls.AddProperty(kvprop::Ord<T>(QStringLiteral("Sides"), TypeInfoKivoFrameSides(), [](const T &o) { return o.Sides(); },
                                 [](T &o, std::int64_t v) { o.SetSides(v); }));
}

void TKivoFrame::Paint(QPainter &painter, const QRectF &r, const TKivoPaintContext &ctx) const {
  if (!Shows() || !KivoPaintable(r))
    return;
  QPen pen = MakePen(ctx);
  if (pen.style() == Qt::NoPen)
    return;
  // A stroke reaches half its width to either side of its line. With a pen of 2 and r running from
  // 10 to 110, the lines are drawn at 11 and 109 and the ink covers exactly 10 to 110.
  const double w = pen.widthF();
  // The frame lies inside the rectangle, so it never spills onto neighbours.
  const QRectF in = r.adjusted(w / 2, w / 2, -w / 2, -w / 2);
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing, true);
  painter.setBrush(Qt::NoBrush);
  // Drawn as one closed outline, the corners are joined by the pen. A rectangle with no room left
  // inside the pen goes side by side instead, even with all four sides chosen.
  if (FSides == sdAll && in.width() > 0 && in.height() > 0) {
    painter.setPen(pen);
    painter.drawRect(in);
  } else {
    // Square caps lengthen each line by half the pen at both ends, out to the edge of r. With flat
    // caps, two sides meeting at a corner would leave a notch of half the pen width there.
    pen.setCapStyle(Qt::SquareCap);
    painter.setPen(pen);
    if (FSides & sdLeft)
      painter.drawLine(QPointF(in.left(), in.top()), QPointF(in.left(), in.bottom()));
    if (FSides & sdTop)
      painter.drawLine(QPointF(in.left(), in.top()), QPointF(in.right(), in.top()));
    if (FSides & sdRight)
      painter.drawLine(QPointF(in.right(), in.top()), QPointF(in.right(), in.bottom()));
    if (FSides & sdBottom)
      painter.drawLine(QPointF(in.left(), in.bottom()), QPointF(in.right(), in.bottom()));
  }
  painter.restore();
}
