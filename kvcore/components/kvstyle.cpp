#include "kvcore/components/kvstyle.h"

#include "kvcore/components/kvpixels.h"

#include <QFont>
#include <QHash>
#include <QPaintDevice>
#include <QPainter>
#include <algorithm>
#include <cmath>
#include <deque>
#include <limits>
#include <vector>

// The first and last entries are both 0, which KivoPenPixels turns into no line.
const double LineWidths[LineWidthCount] = {0.0, 0.25, 0.5, 0.75, 1.0, 1.5, 2.25, 3.0, 4.5, 6.0, 7.5, 0.0};

QColor KivoColorToQColor(TColor color) {
  // This test has to come first: the value's top byte is not 0x80, so further down it would come
  // out as opaque white.
  if (color == KivoNoneColor)
    return QColor(Qt::transparent);
  const auto u = static_cast<std::uint32_t>(color);
  // The top byte must be exactly 0x80; the two middle bytes are then ignored and the lowest one is
  // the index.
  if ((u & 0xFF000000u) == 0x80000000u) {
    // The classic system colour defaults, by system colour index.
    static const std::uint32_t system[] = {
        0xC8C8C8, 0x000000, 0x99B4D1, 0xBFCDDB, 0xF0F0F0, 0xFFFFFF, 0x646464, 0x000000, 0x000000, 0x000000,
        0xB4B4B4, 0xF4F7FC, 0xABABAB, 0x0078D7, 0xFFFFFF, 0xF0F0F0, 0xA0A0A0, 0x6D6D6D, 0x000000, 0x000000,
        0xFFFFFF, 0x696969, 0xE3E3E3, 0x000000, 0xFFFFE1};
    const std::uint32_t index = u & 0xFFu;
    // The table holds 0xRRGGBB, the reverse of a TColor's byte order, so its entries go through
    // fromRgb. An index past the end gives black.
    return index < std::size(system) ? QColor::fromRgb(system[index]) : QColor(Qt::black);
  }
  // Red sits in the lowest byte: 0x000000FF is pure red and 0x00FF0000 pure blue.
  return QColor(static_cast<int>(u & 0xFF), static_cast<int>((u >> 8) & 0xFF), static_cast<int>((u >> 16) & 0xFF));
}

const TKivoTypeInfo *TypeInfoKivoJustify() {
  // The names stand in the order of the enumerators' values; a new enumerator needs its name at
  // the same position.
  static const TKivoTypeInfo *t = MakeEnumType(
      QStringLiteral("TKivoJustify"), {QStringLiteral("kjCenter"), QStringLiteral("kjLeft"), QStringLiteral("kjRight"), QStringLiteral("kjBlock")});
  return t;
}

const TKivoTypeInfo *TypeInfoKivoFillStyle() {
  static const TKivoTypeInfo *t =
      MakeEnumType(QStringLiteral("TKivoFillStyle"),
                   {QStringLiteral("bsSolid"), QStringLiteral("bsClear"), QStringLiteral("bsHorizontal"), QStringLiteral("bsVertical"),
                    QStringLiteral("bsFDiagonal"), QStringLiteral("bsBDiagonal"), QStringLiteral("bsCross"), QStringLiteral("bsDiagCross")});
  return t;
}

const TKivoTypeInfo *TypeInfoKivoLineStyle() {
  static const TKivoTypeInfo *t =
      MakeEnumType(QStringLiteral("TKivoLineStyle"), {QStringLiteral("psSolid"), QStringLiteral("psDash"), QStringLiteral("psDot"),
                                                      QStringLiteral("psDashDot"), QStringLiteral("psDashDotDot")});
  return t;
}

const TKivoTypeInfo *TypeInfoKivoLineWidthType() {
  static const TKivoTypeInfo *t =
      MakeEnumType(QStringLiteral("TKivoLineWidthType"), {QStringLiteral("wtPoints"), QStringLiteral("wtPixels")});
  return t;
}

const TKivoTypeInfo *KivoReferenceType(const TKivoClassInfo *cls) {
  // One reference type per class, shared with the core's own references.
  return (cls ? cls : TKivoComponent::StaticClass())->RefTypeInfo();
}

// ---------------------------------------------------------------------------

QRectF KivoSnapRect(const QRectF &r) {
  // Rounding cannot mend an infinite or NaN rectangle; it goes back as it came, and KivoPaintable
  // then rejects it.
  if (!std::isfinite(r.left()) || !std::isfinite(r.top()) || !std::isfinite(r.width()) || !std::isfinite(r.height()))
    return r;
  // The edges are rounded, not the size, so two rectangles that share an edge still share it
  // afterwards. Left 10.4 with width 5.3 ends at 15.7 and becomes 10 to 16, width 6. A rectangle
  // narrower than a pixel may end up with width 0.
  const double l = std::round(r.left()), t = std::round(r.top());
  return QRectF(l, t, std::round(r.right()) - l, std::round(r.bottom()) - t);
}

bool KivoPaintable(const QRectF &r) {
  // Sizes and positions below this limit also fit an int, which the text controls rely on when
  // they cast a width or height.
  constexpr double Limit = 1e8;
  return std::isfinite(r.left()) && std::isfinite(r.top()) && std::isfinite(r.width()) && std::isfinite(r.height()) &&
         r.width() > 0 && r.height() > 0 && r.width() < Limit && r.height() < Limit && std::abs(r.left()) < Limit &&
         std::abs(r.top()) < Limit;
}

QRectF KivoVisibleRect(const QPainter &painter, const QRectF &r) {
  // A negative width or height is turned round first, so that the intersections work on a proper
  // rectangle.
  QRectF vis = r.normalized();
  if (const QPaintDevice *dev = painter.device()) {
    bool invertible = false;
    // The device bounds are mapped back into the painter's coordinates. Under a rotation mapRect
    // gives the enclosing upright rectangle, so the result may be larger than what shows, but not
    // smaller. A transform without an inverse leaves the device bounds out.
    const QTransform inv = painter.combinedTransform().inverted(&invertible);
    if (invertible)
      vis = vis.intersected(inv.mapRect(QRectF(0, 0, dev->width(), dev->height())));
  }
  if (painter.hasClipping())
    vis = vis.intersected(painter.clipBoundingRect());
  return vis;
}

double KivoPenPixels(double width, TKivoLineWidthType type, const TKivoPaintContext &ctx) {
  // Written as a negation so that NaN, which fails every comparison, also means no line.
  if (!(width > 0) || !std::isfinite(width))
    return 0;
  // Points use the mean of both resolutions, since a pen has one width for all directions. At 96
  // by 96, 2.25 points give 3 pixels, and 0.25 points give 0.33, which the clamp below lifts to 1.
  double px = type == TKivoLineWidthType::wtPoints ? width * (ctx.XFactor + ctx.YFactor) / 2.0 / 72.0 : width;
  if (!std::isfinite(px))
    return 0;
  // Whole pixels keep straight edges sharp; no line is ever thinner than one pixel.
  return std::clamp(std::round(px), 1.0, 10000.0);
}

QPen KivoMakePen(TColor color, double width, TKivoLineWidthType type, TKivoLineStyle style, const TKivoPaintContext &ctx) {
  const double px = KivoPenPixels(width, type, ctx);
  if (px <= 0 || color == KivoNoneColor)
    return QPen(Qt::NoPen);
  // Flat caps end each dash at its stated length; square or round caps would reach into the gaps.
  QPen pen(KivoColorToQColor(color), px, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin);
  if (style != TKivoLineStyle::psSolid) {
    // The classic dash lengths in screen pixels at 100 %, grown with the zoom; Qt counts
    // dash lengths in pen widths.
    QList<qreal> base;
    switch (style) {
    case TKivoLineStyle::psDash: base = {18, 6}; break;
    case TKivoLineStyle::psDot: base = {3, 3}; break;
    case TKivoLineStyle::psDashDot: base = {9, 6, 3, 6}; break;
    // psDashDotDot lands here, as psSolid was ruled out above.
    default: base = {9, 3, 3, 3, 3, 3}; break;
    }
    // Below 100 % the dashes stop shrinking.
    const double zoom = std::max(1.0, std::max(ctx.XFactor, ctx.YFactor) / 96.0);
    for (qreal &d : base)
      d = std::max(1.0, d * zoom / px);
    pen.setDashPattern(base);
  }
  return pen;
}

namespace {
// Centres a line of width w on whole pixels so that it is not smeared over two.
double PixelAligned(double pos, double w) { return std::round(pos - w / 2.0) + w / 2.0; }
} // namespace

void KivoFillPath(QPainter &painter, const QPainterPath &path, TColor color, TKivoFillStyle style, const TKivoPaintContext &ctx) {
  if (style == TKivoFillStyle::bsClear || color == KivoNoneColor || path.isEmpty())
    return;
  const QColor c = KivoColorToQColor(color);
  if (style == TKivoFillStyle::bsSolid) {
    painter.fillPath(path, c);
    return;
  }
  const QRectF bounds = path.boundingRect();
  // Taken before the path becomes the clip, so the area reflects the caller's clip and the device
  // only.
  const QRectF area = KivoVisibleRect(painter, bounds);
  if (!KivoPaintable(area))
    return;
  const double zoom = std::max(ctx.XFactor, ctx.YFactor) / 96.0;
  const double spacing = std::max(4.0, 8.0 * zoom);
  const double lw = std::max(1.0, std::round(zoom));

  painter.save();
  // IntersectClip keeps the caller's clip in force; replacing it would let the hatch paint
  // outside.
  painter.setClipPath(path, Qt::IntersectClip);
  painter.setBrush(Qt::NoBrush);
  painter.setPen(QPen(c, lw, Qt::SolidLine, Qt::FlatCap));
  const bool horizontal = style == TKivoFillStyle::bsHorizontal || style == TKivoFillStyle::bsCross;
  const bool vertical = style == TKivoFillStyle::bsVertical || style == TKivoFillStyle::bsCross;
  const bool forward = style == TKivoFillStyle::bsFDiagonal || style == TKivoFillStyle::bsDiagCross;
  const bool backward = style == TKivoFillStyle::bsBDiagonal || style == TKivoFillStyle::bsDiagCross;
  // The hatch is anchored at the shape, so it moves with it; only lines that cross the
  // visible area are drawn, however large the shape is at high zoom.
  const double ox = bounds.left() + spacing / 2.0, oy = bounds.top() + spacing / 2.0;
  if (horizontal) {
    painter.setRenderHint(QPainter::Antialiasing, true);
    // k starts at the first line at or below the area's top: with oy 4, spacing 8 and top 30,
    // ceil(26 / 8) is 4 and the line lies at 36. Each position is computed from k, so rounding
    // errors do not add up over many lines.
    for (double k = std::ceil((area.top() - oy) / spacing); oy + k * spacing <= area.bottom(); ++k) {
      // With lw 1, position 12.3 becomes round(11.8) + 0.5 = 12.5, which covers pixel row 12
      // exactly.
      const double y = PixelAligned(oy + k * spacing, lw);
      painter.drawLine(QPointF(area.left(), y), QPointF(area.right(), y));
    }
  }
  if (vertical) {
    painter.setRenderHint(QPainter::Antialiasing, true);
    for (double k = std::ceil((area.left() - ox) / spacing); ox + k * spacing <= area.right(); ++k) {
      const double x = PixelAligned(ox + k * spacing, lw);
      painter.drawLine(QPointF(x, area.top()), QPointF(x, area.bottom()));
    }
  }
  painter.setRenderHint(QPainter::Antialiasing, true);
  if (forward) {
    // Lines x - y = c, falling from left to right.
    const double c0 = ox - oy;
    // Over the area x - y runs from left - bottom to right - top, so these bounds take in each
    // diagonal that crosses it. The ends may lie beside the area; the clip cuts them off.
    for (double k = std::ceil((area.left() - area.bottom() - c0) / spacing); c0 + k * spacing <= area.right() - area.top(); ++k) {
      const double cc = c0 + k * spacing;
      painter.drawLine(QPointF(cc + area.top(), area.top()), QPointF(cc + area.bottom(), area.bottom()));
    }
  }
  if (backward) {
    // Lines x + y = c, rising from left to right.
    const double c0 = ox + oy;
    // Here x + y runs from left + top to right + bottom.
    for (double k = std::ceil((area.left() + area.top() - c0) / spacing); c0 + k * spacing <= area.right() + area.bottom(); ++k) {
      const double cc = c0 + k * spacing;
      painter.drawLine(QPointF(cc - area.top(), area.top()), QPointF(cc - area.bottom(), area.bottom()));
    }
  }
  painter.restore();
}

namespace {
void StrokeDesignOutline(QPainter &painter, const QRectF &r) {
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing, true);
  QPen pen(QColor(0x9A, 0x9A, 0x9A), 1, Qt::DotLine);
  pen.setCosmetic(true);
  painter.setPen(pen);
  painter.setBrush(Qt::NoBrush);
  painter.drawRect(r.adjusted(0.5, 0.5, -0.5, -0.5));
  painter.restore();
}

// The pixels the dotted outline of a rectangle of whole pixels covers, with how much of
// each, relative to its top left corner: the same for every place, so they are stroked
// once per size and then written.
struct TOutlineDot {
  std::int16_t X, Y;
  QRgb Colour; // premultiplied
};
const std::vector<TOutlineDot> &OutlineDots(int w, int h) {
  // Per thread, so that painting in a report run needs no lock; a page has a few sizes,
  // and most controls in a row have the size of the one before.
  struct TCache {
    QHash<quint64, std::vector<TOutlineDot>> Sizes;
    quint64 LastKey = ~0ull;
    const std::vector<TOutlineDot> *Last = nullptr;
  };
  thread_local TCache cache;
  const quint64 key = (static_cast<quint64>(w) << 32) | static_cast<quint32>(h);
  if (key == cache.LastKey)
    return *cache.Last;
  auto it = cache.Sizes.find(key);
  if (it != cache.Sizes.end()) {
    cache.LastKey = key;
    cache.Last = &*it;
    return *it;
  }
  if (cache.Sizes.size() >= 256)
    cache.Sizes.clear();
  QImage stroke(w, h, QImage::Format_ARGB32_Premultiplied);
  stroke.fill(Qt::transparent);
  {
    QPainter p(&stroke);
    StrokeDesignOutline(p, QRectF(0, 0, w, h));
  }
  std::vector<TOutlineDot> dots;
  auto take = [&](int x, int y) {
    const QRgb c = stroke.pixel(x, y);
    if (qAlpha(c) > 0)
      dots.push_back({static_cast<std::int16_t>(x), static_cast<std::int16_t>(y), c});
  };
  // The rim only: the inside stays clear.
  for (int x = 0; x < w; ++x) {
    take(x, 0);
    if (h > 1)
      take(x, h - 1);
  }
  for (int y = 1; y < h - 1; ++y) {
    take(0, y);
    if (w > 1)
      take(w - 1, y);
  }
  cache.LastKey = key;
  cache.Last = &*cache.Sizes.insert(key, std::move(dots));
  return *cache.Last;
}
} // namespace

void KivoDrawDesignOutline(QPainter &painter, const QRectF &r) {
  if (!KivoPaintable(r))
    return;
  // The designer draws thousands of these, and a stroke costs a microsecond: on pixels
  // the stroke's pixels are written instead.
  constexpr double MaxWritten = 4096; // pixels on a side
  TKivoPixels px;
  if (r == QRectF(r.toRect()) && r.width() <= MaxWritten && r.height() <= MaxWritten && KivoPixelsOf(painter, px)) {
    const QPoint at = r.topLeft().toPoint();
    for (const TOutlineDot &d : OutlineDots(static_cast<int>(r.width()), static_cast<int>(r.height())))
      px.Blend(at.x() + d.X, at.y() + d.Y, d.Colour);
    return;
  }
  StrokeDesignOutline(painter, r);
}

void KivoDrawScaledText(QPainter &painter, const QRectF &rect, int flags, const QString &text, QFont font, double pixelSize,
                        double xScale) {
  // The layout is made at this size and scaled, so line breaks do not change with the zoom.
  constexpr int RefPixels = 100;
  if (text.isEmpty() || !std::isfinite(pixelSize) || pixelSize < 0.3 || !std::isfinite(xScale) || xScale <= 0 ||
      !KivoPaintable(rect))
    return;
  // Example: 16 pixels give sy 0.16, and a rectangle 320 wide becomes 2000 layout units. At double
  // zoom, 640 / 0.32 is 2000 again, so the lines break at the same words.
  const double sy = pixelSize / RefPixels, sx = sy * xScale;
  font.setPixelSize(RefPixels);
  // Hinting would fit glyphs to the pixel grid of the layout size, which is not the size they are
  // shown at.
  font.setHintingPreference(QFont::PreferNoHinting);
  painter.save();
  painter.setRenderHint(QPainter::TextAntialiasing, true);
  // Moving before scaling keeps the offset in the painter's own units; the other way round it
  // would be scaled too.
  painter.translate(rect.topLeft());
  painter.scale(sx, sy);
  painter.setFont(font);
  painter.drawText(QRectF(0, 0, rect.width() / sx, rect.height() / sy), flags, text);
  painter.restore();
}

void KivoDrawGreekedText(QPainter &painter, const QRectF &rect, int flags, const QString &text, double pixelSize, double xScale,
                         const QColor &color) {
  if (text.isEmpty() || !std::isfinite(pixelSize) || pixelSize <= 0 || !std::isfinite(xScale) || xScale <= 0 ||
      !KivoPaintable(rect) || color.alpha() == 0)
    return;
  // What a font's glyphs take on average, as parts of its size: a line's height, an
  // advance, and the band between cap height and baseline where the ink lies.
  constexpr double LineHeight = 1.15, Advance = 0.55, InkTop = 0.3, InkBottom = 0.9;
  // Glyphs this small leave about this share of their band inked.
  constexpr double Ink = 0.35;
  const double advance = Advance * pixelSize * xScale;
  const double line = LineHeight * pixelSize;
  const bool single = (flags & Qt::TextSingleLine) != 0;
  const bool wrap = !single && (flags & Qt::TextWordWrap) != 0;
  const int perLine = wrap ? std::max(1, static_cast<int>(rect.width() / advance)) : std::numeric_limits<int>::max();
  QColor ink = color;
  ink.setAlphaF(static_cast<float>(color.alphaF() * Ink));
  TKivoPixels px;
  const bool direct = KivoPixelsOf(painter, px);
  const QRgb premultiplied = qPremultiply(ink.rgba());
  double top = rect.top();
  auto bar = [&](int chars) {
    const double width = std::min(rect.width(), chars * advance);
    double left = rect.left();
    if (flags & Qt::AlignHCenter)
      left += (rect.width() - width) / 2;
    else if (flags & Qt::AlignRight)
      left += rect.width() - width;
    const QRectF r(left, top + InkTop * pixelSize, width, (InkBottom - InkTop) * pixelSize);
    top += line;
    if (width <= 0)
      return;
    const QRectF in = r.intersected(rect);
    if (!direct) {
      painter.fillRect(in, ink);
      return;
    }
    // Edge pixels get the part of the bar they cover, as antialiased glyphs would, so the
    // tone does not jump between zoom levels.
    const int y0 = static_cast<int>(std::floor(in.top())), y1 = static_cast<int>(std::ceil(in.bottom()));
    const int x0 = static_cast<int>(std::floor(in.left())), x1 = static_cast<int>(std::ceil(in.right()));
    auto cover = [](double a, double b, int p) { return std::clamp(std::min(b, p + 1.0) - std::max(a, static_cast<double>(p)), 0.0, 1.0); };
    auto scaled = [&](double k) {
      const int a = static_cast<int>(qAlpha(premultiplied) * k + 0.5);
      return qRgba(static_cast<int>(qRed(premultiplied) * k + 0.5), static_cast<int>(qGreen(premultiplied) * k + 0.5),
                   static_cast<int>(qBlue(premultiplied) * k + 0.5), a);
    };
    const double leftCover = cover(in.left(), in.right(), x0), rightCover = cover(in.left(), in.right(), x1 - 1);
    for (int y = y0; y < y1; ++y) {
      const double cy = cover(in.top(), in.bottom(), y);
      px.Blend(x0, y, scaled(cy * leftCover));
      if (x1 - 1 > x0) {
        if (x1 - 2 > x0)
          px.Blend(QRect(x0 + 1, y, x1 - 2 - x0, 1), scaled(cy));
        px.Blend(x1 - 1, y, scaled(cy * rightCover));
      }
    }
  };
  qsizetype start = 0;
  while (start <= text.size() && top < rect.bottom()) {
    qsizetype end = single ? text.size() : text.indexOf(QLatin1Char('\n'), start);
    if (end < 0)
      end = text.size();
    int chars = static_cast<int>(end - start);
    do { // a paragraph, wrapped into lines of perLine characters
      bar(std::min(chars, perLine));
      chars -= perLine;
    } while (chars > 0 && top < rect.bottom());
    start = end + 1;
  }
}
