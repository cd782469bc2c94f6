/*
 * Hooks the three extras components into the class system and paints the arrow and the check box.
 * The class blocks register properties whose accessors call the getters and setters of the object,
 * so a value that arrives as a plain integer or double is converted before it reaches a field.
 * Painting reads those fields, takes its bounds from the paint context and leaves the painter as
 * it was by pairing save with restore.
 */
#include "kxshapes.h"

#include "kvcore/components/kvstyle.h"

#include <QPainter>
#include <QPainterPath>

KIVO_IMPLEMENT_CLASS(TKxRoundRect, TKivoRectangle::StaticClass(), KIVO_FACTORY(TKxRoundRect)) {}

// ---------------------------------------------------------------------------

const TKivoTypeInfo *TypeInfoKxArrowDirection() {
  // The package's own type: it goes with the package, so nothing outside keeps it.
  static const TKivoTypeInfo info{TTypeKind::tkEnumeration, QString::fromLatin1("TKxArrowDirection"),
                                  {QString::fromLatin1("adRight"), QString::fromLatin1("adDown"),
                                   QString::fromLatin1("adLeft"), QString::fromLatin1("adUp")}};
  // The static is built on the first call and the same address is returned afterwards. The names
  // stand in enum order, adRight being 0 and adUp 3, so a new direction belongs at the same place
  // in both lists.
  return &info;
}

KIVO_IMPLEMENT_CLASS(TKxArrow, TKivoGraphic::StaticClass(), KIVO_FACTORY(TKxArrow)) {
  using T = TKxArrow;
  cls.AddProperty(kvprop::Ord<T>(QString::fromLatin1("Direction"), TypeInfoKxArrowDirection(),
                                 [](const T &o) { return static_cast<int>(o.Direction()); }, [](T &o, std::int64_t v) {
                                   o.SetDirection(KivoEnumFrom(v, TKxArrowDirection::adUp, TKxArrowDirection::adRight));
                                 }));
  cls.AddProperty(kvprop::Float<T>(QString::fromLatin1("HeadSize"), [](const T &o) { return o.HeadSize(); },
                                   [](T &o, double v) { o.SetHeadSize(v); })
                      .Measuring(TKivoMeasure::kmSize));
}

TKxArrow::TKxArrow() { SetBounds(0, 0, 1, 0.25); }

void TKxArrow::Paint(QPainter &painter, const TKivoPaintContext &ctx) const {
  const QRectF r = ctx.Rect;
  // Returns only when both extents are gone: a flat arrow of zero height still has a length to
  // draw along.
  if (r.width() <= 0 && r.height() <= 0)
    return;
  const bool horizontal = FDirection == TKxArrowDirection::adRight || FDirection == TKxArrowDirection::adLeft;
  const QPointF mid = r.center();
  QPointF from = horizontal ? QPointF(r.left(), mid.y()) : QPointF(mid.x(), r.top());
  QPointF to = horizontal ? QPointF(r.right(), mid.y()) : QPointF(mid.x(), r.bottom());
  if (FDirection == TKxArrowDirection::adLeft || FDirection == TKxArrowDirection::adUp)
    std::swap(from, to);
  const double length = horizontal ? r.width() : r.height();
  // The head is scaled to device units and never exceeds the arrow. With 0.125, a factor of 96 and
  // a width of 96, head is 12 and the base lies 84 from the start.
  const double head = std::min(FHeadSize * (horizontal ? ctx.XFactor : ctx.YFactor), length);
  const double half = std::max(1.0, std::min(head / 2.0, (horizontal ? r.height() : r.width()) / 2.0));
  // With no length both points coincide, so the lower bound avoids dividing by zero and unit
  // becomes a zero vector.
  const QPointF unit = (to - from) / std::max(1e-9, length);
  const QPointF normal(-unit.y(), unit.x());
  const QPointF base = to - unit * head;

  painter.save();
  painter.setRenderHint(QPainter::Antialiasing, true);
  const QPen pen = MakePen(ctx);
  if (pen.style() != Qt::NoPen) {
    painter.setPen(pen);
    // The line ends at the base of the head, because a wide pen drawn up to the tip would show on
    // both sides of the point.
    painter.drawLine(from, base);
  }
  QPainterPath tip;
  tip.moveTo(to);
  tip.lineTo(base + normal * half);
  tip.lineTo(base - normal * half);
  tip.closeSubpath();
  painter.fillPath(tip, KivoColorToQColor(ForeColor()));
  painter.restore();
}

// ---------------------------------------------------------------------------

KIVO_IMPLEMENT_CLASS(TKxCheckBox, TKivoControl::StaticClass(), KIVO_FACTORY(TKxCheckBox)) {
  using T = TKxCheckBox;
  cls.AddProperty(kvprop::Ord<T>(QString::fromLatin1("Checked"), TypeInfoBoolean(), [](const T &o) { return o.Checked(); },
                                 [](T &o, std::int64_t v) { o.SetChecked(v != 0); }));
  cls.AddProperty(kvprop::Str<T>(QString::fromLatin1("Caption"), [](const T &o) { return o.Caption(); },
                                 [](T &o, const QString &v) { o.SetCaption(v); }));
  cls.AddProperty(kvprop::Ord<T>(QString::fromLatin1("ForeColor"), TypeInfoColor(), [](const T &o) { return o.ForeColor(); },
                                 [](T &o, std::int64_t v) { o.SetForeColor(static_cast<TColor>(v)); }));
}

TKxCheckBox::TKxCheckBox() { SetBounds(0, 0, 1, 0.1875); }

void TKxCheckBox::Paint(QPainter &painter, const TKivoPaintContext &ctx) const {
  const QRectF r = KivoSnapRect(ctx.Rect);
  if (!KivoPaintable(r))
    return;
  const double side = std::min(r.width(), r.height());
  // The half-unit inset keeps a thin outline inside the bounds. A side of 18 at the origin gives a
  // box from 0.5 to 17.5, centred vertically if the bounds are taller.
  const QRectF box(r.left() + 0.5, r.top() + (r.height() - side) / 2.0 + 0.5, std::max(1.0, side - 1), std::max(1.0, side - 1));
  const QColor colour = KivoColorToQColor(FForeColor);
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing, true);
  QPen pen(colour);
  pen.setWidthF(std::max(1.0, side / 12.0));
  painter.setPen(pen);
  painter.setBrush(Qt::NoBrush);
  painter.drawRect(box);
  if (FChecked) {
    QPen tick(colour);
    tick.setWidthF(std::max(1.0, side / 7.0));
    tick.setCapStyle(Qt::RoundCap);
    tick.setJoinStyle(Qt::RoundJoin);
    painter.setPen(tick);
    const QPointF points[] = {box.topLeft() + QPointF(box.width() * 0.2, box.height() * 0.55),
                              box.topLeft() + QPointF(box.width() * 0.42, box.height() * 0.78),
                              box.topLeft() + QPointF(box.width() * 0.82, box.height() * 0.25)};
    painter.drawPolyline(points, 3);
  }
  // The width test leaves room for the gap: with a side of 18 and a width of 96, text starts at
  // 24.7 and has 71.3 left.
  if (!FCaption.isEmpty() && r.width() > side * 1.5) {
    QFont font = painter.font();
    // Qt accepts only pixel sizes above zero, hence the lower bound.
    font.setPixelSize(std::max(1, static_cast<int>(side * 0.8)));
    painter.setFont(font);
    painter.setPen(colour);
    const QRectF text(box.right() + side * 0.4, r.top(), r.right() - box.right() - side * 0.4, r.height());
    painter.drawText(text, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, FCaption);
  }
  painter.restore();
}
