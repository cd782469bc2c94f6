/*
 * Paints shapes and lines, with plain pixel fills where these suffice and antialiased strokes
 * otherwise. A shape's Paint snaps its rectangle, offers it to PaintPlain and, when that declines,
 * fills and then strokes the outline ShapePath returns. A line has its own Paint, which finishes
 * early for upright solid lines and otherwise strokes just the visible stretch. The quick and the
 * general way are meant to give the same picture, so a change to widths, centring or corner rules
 * in one needs its counterpart in the other.
 */
#include "kvcore/components/kvshape.h"

#include "kvcore/components/kvpicture.h"

#include <QPainter>

KIVO_IMPLEMENT_CLASS(TKivoGraphic, TKivoControl::StaticClass(), nullptr) {
  using T = TKivoGraphic;
  cls.AddProperty(kvprop::Ord<T>(QStringLiteral("ForeColor"), TypeInfoColor(), [](const T &o) { return o.ForeColor(); },
                                 [](T &o, std::int64_t v) { o.SetForeColor(static_cast<TColor>(v)); }));
  cls.AddProperty(kvprop::Float<T>(QStringLiteral("LineWidth"), [](const T &o) { return o.LineWidth(); }, [](T &o, double v) { o.SetLineWidth(v); })
                      .Measuring(TKivoMeasure::kmLineWidth));
  cls.AddProperty(kvprop::Ord<T>(QStringLiteral("LineWidthType"), TypeInfoKivoLineWidthType(),
                                 [](const T &o) { return static_cast<int>(o.LineWidthType()); }, [](T &o, std::int64_t v) {
                                   o.SetLineWidthType(KivoEnumFrom(v, TKivoLineWidthType::wtPixels, TKivoLineWidthType::wtPixels));
                                 }));
  cls.AddProperty(kvprop::Ord<T>(QStringLiteral("LineStyle"), TypeInfoKivoLineStyle(), [](const T &o) { return static_cast<int>(o.LineStyle()); },
                                 [](T &o, std::int64_t v) { o.SetLineStyle(KivoEnumFrom(v, TKivoLineStyle::psDashDotDot, TKivoLineStyle::psSolid)); }));
}

// ---------------------------------------------------------------------------

KIVO_IMPLEMENT_CLASS(TKivoShape, TKivoGraphic::StaticClass(), nullptr) {
  using T = TKivoShape;
  cls.AddProperty(kvprop::Ord<T>(QStringLiteral("BackColor"), TypeInfoColor(), [](const T &o) { return o.BackColor(); },
                                 [](T &o, std::int64_t v) { o.SetBackColor(static_cast<TColor>(v)); }));
  cls.AddProperty(kvprop::Ord<T>(QStringLiteral("FillStyle"), TypeInfoKivoFillStyle(), [](const T &o) { return static_cast<int>(o.FillStyle()); },
                                 [](T &o, std::int64_t v) { o.SetFillStyle(KivoEnumFrom(v, TKivoFillStyle::bsDiagCross, TKivoFillStyle::bsSolid)); }));
}

TKivoShape::TKivoShape() { SetBounds(0, 0, 1.5, 1); }

// Paints a solid, square-cornered shape as filled rectangles. Every refusal comes before the first
// fill, so after false nothing has been drawn and Paint can start afresh. True means the shape is
// finished, even when it had neither fill nor outline to show.
bool TKivoShape::PaintPlain(QPainter &painter, const QRectF &r, const TKivoPaintContext &ctx) const {
  const bool filled = FFillStyle == TKivoFillStyle::bsSolid && FBackColor != KivoNoneColor;
  if (!filled && FFillStyle != TKivoFillStyle::bsClear && FBackColor != KivoNoneColor)
    return false; // hatched
  const double pw = ForeColor() == KivoNoneColor ? 0.0 : KivoPenPixels(LineWidth(), LineWidthType(), ctx);
  // Filled bands have no gaps, so a dashed outline needs a real pen.
  if (pw > 0 && LineStyle() != TKivoLineStyle::psSolid)
    return false;
  if (pw <= 0 && !filled && ctx.Designing)
    return false; // the design outline
  // A pen as wide as the shape is narrowed and may spill over; the general way handles it.
  if (pw >= std::min(r.width(), r.height()) || !KivoPixelExact(painter) || std::abs(r.left()) > 1e8 || std::abs(r.top()) > 1e8)
    return false;
  // The pen is narrower than the shape at this point, so this is the same inset Paint would
  // compute, and IsPlainRect judges the very bounds ShapePath would get.
  const QRectF inner = r.adjusted(pw / 2, pw / 2, -pw / 2, -pw / 2);
  if (!IsPlainRect(inner, ctx))
    return false;
  // The stroke centred on the inner outline covers a band pw wide inside r; the fill
  // shows inside that band.
  const int x = static_cast<int>(r.left()), y = static_cast<int>(r.top());
  // The casts rely on r having been snapped by Paint and on a pen width in whole pixels; a
  // fraction would be cut off here.
  const int w = static_cast<int>(r.width()), h = static_cast<int>(r.height()), t = static_cast<int>(pw);
  // The limit equals 64 by 64 pixels. A shape of 40 by 20 with a pen of 2 has 800, so the whole is
  // filled in the outline's colour and 36 by 16 of it again in the fill's.
  if (filled && t > 0 && static_cast<double>(w) * h <= 4096) {
    // Small ones in two steps, the outline's colour under the fill: fewer calls cost
    // more than painting a few pixels twice.
    painter.fillRect(QRect(x, y, w, h), KivoColorToQColor(ForeColor()));
    // A shape 5 wide with a pen of 3 has no interior left, since 5 is not above 6, and stays
    // entirely in the outline's colour.
    if (w > 2 * t && h > 2 * t)
      painter.fillRect(QRect(x + t, y + t, w - 2 * t, h - 2 * t), KivoColorToQColor(FBackColor));
    return true;
  }
  // Larger shapes get fill and outline side by side instead of one over the other. At 100 by 80
  // with a pen of 2 the fill takes 96 by 76, the top and bottom bands 100 by 2 and the side bands
  // 2 by 76.
  if (filled && w > 2 * t && h > 2 * t)
    painter.fillRect(QRect(x + t, y + t, w - 2 * t, h - 2 * t), KivoColorToQColor(FBackColor));
  if (t > 0) {
    const QColor c = KivoColorToQColor(ForeColor());
    painter.fillRect(QRect(x, y, w, t), c);
    painter.fillRect(QRect(x, y + h - t, w, t), c);
    // The top and bottom bands already include the corners. In a shape no higher than two pen
    // widths they cover the full height, and side bands would get a height of zero or less.
    if (h > 2 * t) {
      painter.fillRect(QRect(x, y + t, t, h - 2 * t), c);
      painter.fillRect(QRect(x + w - t, y + t, t, h - 2 * t), c);
    }
  }
  return true;
}

void TKivoShape::Paint(QPainter &painter, const TKivoPaintContext &ctx) const {
  const QRectF r = KivoSnapRect(ctx.Rect);
  if (!KivoPaintable(r))
    return;
  if (PaintPlain(painter, r, ctx))
    return;
  const QPen pen = MakePen(ctx);
  const double pw = pen.style() == Qt::NoPen ? 0.0 : pen.widthF();
  // The outline lies inside the bounds; a pen wider than the shape is narrowed to fit.
  const double half = std::min(pw, std::min(r.width(), r.height())) / 2.0;
  const QRectF inner = r.adjusted(half, half, -half, -half);
  // A pen of 10 on a shape of 6 by 4 gives a half of 2 and an inner rectangle of 2 by 0. With no
  // height left the path follows r itself, stroked 4 wide.
  const QPainterPath path = ShapePath(inner.width() > 0 && inner.height() > 0 ? inner : r, ctx);
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing, true);
  // Filled before stroking, because the path runs along the middle of the outline and the fill
  // would otherwise cover its inner half.
  KivoFillPath(painter, path, FBackColor, FFillStyle, ctx);
  if (pw > 0) {
    QPen p = pen;
    p.setWidthF(std::max(1.0, 2.0 * half));
    painter.setPen(p);
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(path);
  } else if (ctx.Designing && (FFillStyle == TKivoFillStyle::bsClear || FBackColor == KivoNoneColor)) {
    // Reached when neither outline nor fill would show, so that the shape can still be seen while
    // designing.
    KivoDrawDesignOutline(painter, r);
  }
  painter.restore();
}

KIVO_IMPLEMENT_CLASS(TKivoRectangle, TKivoShape::StaticClass(), KIVO_FACTORY(TKivoRectangle)) {
  using T = TKivoRectangle;
  cls.AddProperty(kvprop::Float<T>(QStringLiteral("CornerRadius"), [](const T &o) { return o.CornerRadius(); },
                                   [](T &o, double v) { o.SetCornerRadius(v); })
                      .Measuring(TKivoMeasure::kmSize));
}

QPainterPath TKivoRectangle::ShapePath(const QRectF &bounds, const TKivoPaintContext &ctx) const {
  QPainterPath path;
  const double rx = std::min(FCornerRadius * ctx.XFactor, bounds.width() / 2.0);
  const double ry = std::min(FCornerRadius * ctx.YFactor, bounds.height() / 2.0);
  // The radius is scaled separately for each axis and capped at half the side: 24 pixels on a
  // shape 30 wide become 15. If either radius is half a pixel or less, the corners are drawn
  // square.
  if (rx > 0.5 && ry > 0.5)
    path.addRoundedRect(bounds, rx, ry);
  else
    path.addRect(bounds);
  return path;
}

bool TKivoRectangle::IsPlainRect(const QRectF &bounds, const TKivoPaintContext &ctx) const {
  // As ShapePath decides between a rounded and a plain rectangle.
  const double rx = std::min(FCornerRadius * ctx.XFactor, bounds.width() / 2.0);
  const double ry = std::min(FCornerRadius * ctx.YFactor, bounds.height() / 2.0);
  // If this drifted from the test in ShapePath, PaintPlain would give square corners to a rounded
  // rectangle.
  return !(rx > 0.5 && ry > 0.5);
}

KIVO_IMPLEMENT_CLASS(TKivoEllipse, TKivoShape::StaticClass(), KIVO_FACTORY(TKivoEllipse)) {}

QPainterPath TKivoEllipse::ShapePath(const QRectF &bounds, const TKivoPaintContext &) const {
  QPainterPath path;
  path.addEllipse(bounds);
  return path;
}

// ---------------------------------------------------------------------------

const TKivoTypeInfo *TypeInfoKivoLineDirection() {
  static const TKivoTypeInfo *t = MakeEnumType(QStringLiteral("TKivoLineDirection"),
                                               {QStringLiteral("ldHorizontal"), QStringLiteral("ldVertical"),
                                                QStringLiteral("ldDiagonalDown"), QStringLiteral("ldDiagonalUp")});
  return t;
}

KIVO_IMPLEMENT_CLASS(TKivoLine, TKivoGraphic::StaticClass(), KIVO_FACTORY(TKivoLine)) {
  using T = TKivoLine;
  cls.AddProperty(kvprop::Ord<T>(QStringLiteral("LineDirection"), TypeInfoKivoLineDirection(),
                                 [](const T &o) { return static_cast<int>(o.LineDirection()); }, [](T &o, std::int64_t v) {
                                   o.SetLineDirection(KivoEnumFrom(v, TKivoLineDirection::ldDiagonalUp, TKivoLineDirection::ldHorizontal));
                                 }));
}

namespace {
// Liang-Barsky: narrows [t0, t1] of a + t (b - a) to the part inside clip.
bool ClipSegment(QPointF a, QPointF b, const QRectF &clip, double &t0, double &t1) {
  if (clip.isNull() || clip.width() < 0 || clip.height() < 0)
    return false;
  const double dx = b.x() - a.x(), dy = b.y() - a.y();
  // Each pair stands for one edge of clip and the condition p t <= q; a negative p means the line
  // enters across that edge, a positive one that it leaves. From (0,5) to (100,5) with clip
  // spanning 20 to 60 across and 0 to 10 down, the left edge gives -20 / -100 and the right 60 /
  // 100, so t0 becomes 0.2 and t1 0.6.
  const double p[4] = {-dx, dx, -dy, dy};
  const double q[4] = {a.x() - clip.left(), clip.right() - a.x(), a.y() - clip.top(), clip.bottom() - a.y()};
  for (int i = 0; i < 4; ++i) {
    // The line runs parallel to this edge, so it is either wholly beyond it or not limited by it;
    // dividing by p would be meaningless.
    if (p[i] == 0) {
      if (q[i] < 0)
        return false;
      continue;
    }
    const double t = q[i] / p[i];
    if (p[i] < 0)
      t0 = std::max(t0, t);
    else
      t1 = std::min(t1, t);
  }
  return t0 < t1;
}
} // namespace

TKivoLine::TKivoLine() { SetBounds(0, 0, 2, 0); }

void TKivoLine::Paint(QPainter &painter, const TKivoPaintContext &ctx) const {
  const QRectF r = KivoSnapRect(ctx.Rect);
  // A line may be flat in one direction, so only a rectangle of no extent at all is skipped.
  const bool finite = std::isfinite(r.left()) && std::isfinite(r.top()) && std::isfinite(r.width()) && std::isfinite(r.height());
  // The extra pixel gives a flat line an area before KivoPaintable judges it.
  if (!finite || r.width() < 0 || r.height() < 0 || (r.width() == 0 && r.height() == 0) || !KivoPaintable(r.adjusted(0, 0, 1, 1)))
    return;
  const double px = ForeColor() == KivoNoneColor ? 0.0 : KivoPenPixels(LineWidth(), LineWidthType(), ctx);
  // The comparison relies on the horizontal and vertical directions preceding both diagonals in
  // the enumeration.
  if (px > 0 && LineStyle() == TKivoLineStyle::psSolid && FDirection <= TKivoLineDirection::ldVertical && KivoPixelExact(painter)) {
    // An upright solid line with flat ends on whole pixels is a rectangle of pixels: the
    // same pixels as stroking it, without a pen. Centred as below.
    const int iw = static_cast<int>(px);
    if (FDirection == TKivoLineDirection::ldHorizontal) {
      if (r.width() > 0)
        painter.fillRect(QRect(static_cast<int>(r.left()), static_cast<int>(std::round(r.center().y() - px / 2.0)),
                               static_cast<int>(r.width()), iw),
                         KivoColorToQColor(ForeColor()));
    } else if (r.height() > 0) {
      painter.fillRect(QRect(static_cast<int>(std::round(r.center().x() - px / 2.0)), static_cast<int>(r.top()), iw,
                             static_cast<int>(r.height())),
                       KivoColorToQColor(ForeColor()));
    }
    // Also taken when the line has no length in its own direction, such as a horizontal one in a
    // rectangle without width, which then draws nothing.
    return;
  }
  QPen pen = MakePen(ctx);
  const bool none = pen.style() == Qt::NoPen;
  if (none) {
    if (!ctx.Designing)
      return;
    // A line without width is still shown to the designer, faintly.
    pen = QPen(QColor(0x9A, 0x9A, 0x9A), 1, Qt::DotLine);
  }
  const double w = pen.widthF();
  QPointF a, b;
  switch (FDirection) {
  case TKivoLineDirection::ldHorizontal: {
    // Rounds the stroke's upper edge, not its centre, to a whole pixel. In a rectangle from 10 to
    // 15 with a pen of 2, the centre 12.5 gives 11.5, rounded to 12, so the line runs at 13 and
    // inks rows 12 and 13, just as the fill above does.
    const double y = std::round(r.center().y() - w / 2.0) + w / 2.0;
    a = QPointF(r.left(), y);
    b = QPointF(r.right(), y);
    break;
  }
  case TKivoLineDirection::ldVertical: {
    const double x = std::round(r.center().x() - w / 2.0) + w / 2.0;
    a = QPointF(x, r.top());
    b = QPointF(x, r.bottom());
    break;
  }
  case TKivoLineDirection::ldDiagonalDown:
    a = r.topLeft();
    b = r.bottomRight();
    break;
  case TKivoLineDirection::ldDiagonalUp:
    a = r.bottomLeft();
    b = r.topRight();
    break;
  }
  if (a == b)
    return;
  // Only the visible stretch is stroked, so that a dashed line at high zoom stays cheap;
  // the dash offset keeps the pattern where it would have been.
  const QRectF vis = KivoVisibleRect(painter, r.adjusted(-w, -w, w, w));
  // The whole line to begin with; ClipSegment only ever narrows this range.
  double t0 = 0, t1 = 1;
  if (!ClipSegment(a, b, vis, t0, t1))
    return;
  const QPointF d = b - a;
  if (pen.style() != Qt::SolidLine && t0 > 0)
    pen.setDashOffset(std::hypot(d.x(), d.y()) * t0 / w);
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing, true);
  painter.setPen(pen);
  painter.drawLine(a + d * t0, a + d * t1);
  painter.restore();
}
