/*
 * Shows a picture kept as the bytes of an image file. SetPicture only stores the bytes, Image
 * decodes them on first use and keeps the result, ImageRect works out where the picture lands, and
 * Paint draws the visible part of it or a placeholder. The decoded image and its flag are the
 * shared state: they are filled from const methods and must be reset whenever the bytes change.
 */
#include "kvcore/components/kvbitmap.h"

#include "kvcore/kvtrans.h"

#include <QBuffer>
#include <QImageReader>
#include <QPainter>

KIVO_IMPLEMENT_CLASS(TKivoBitmap, TKivoControl::StaticClass(), KIVO_FACTORY(TKivoBitmap)) {
  using T = TKivoBitmap;
  // The property carries the file's bytes as given, so setting it does not reveal damaged data;
  // that shows once the picture is decoded.
  cls.AddProperty(kvprop::Var<T>(QStringLiteral("Picture"), TypeInfoBytes(), [](const T &o) { return QVariant(o.Picture()); },
                                 [](T &o, const QVariant &v) { o.SetPicture(v.toByteArray()); }));
  cls.AddProperty(kvprop::Ord<T>(QStringLiteral("Stretch"), TypeInfoBoolean(), [](const T &o) { return o.Stretch(); },
                                 [](T &o, std::int64_t v) { o.SetStretch(v != 0); }));
  cls.AddProperty(kvprop::Ord<T>(QStringLiteral("Center"), TypeInfoBoolean(), [](const T &o) { return o.Center(); },
                                 [](T &o, std::int64_t v) { o.SetCenter(v != 0); }));
  cls.AddProperty(kvprop::Ord<T>(QStringLiteral("KeepAspect"), TypeInfoBoolean(), [](const T &o) { return o.KeepAspect(); },
                                 [](T &o, std::int64_t v) { o.SetKeepAspect(v != 0); }));
}

TKivoBitmap::TKivoBitmap() { SetBounds(0, 0, 1.5, 1); }

void TKivoBitmap::SetPicture(const QByteArray &data) {
  FPicture = data;
  // Both the image and the flag are reset, otherwise Image would go on returning the previous
  // picture.
  FImage = QImage();
  FDecoded = false;
}

const QImage &TKivoBitmap::Image() const {
  if (!FDecoded) {
    // Set before the attempt, so bytes that fail to decode are not tried again at every paint.
    FDecoded = true;
    if (!FPicture.isEmpty()) {
      QBuffer buffer;
      buffer.setData(FPicture);
      buffer.open(QIODevice::ReadOnly);
      // The reader refuses pictures too large to allocate, so damaged sizes cannot
      // exhaust memory; what it cannot read is simply no picture.
      QImageReader reader(&buffer);
      // Applies the orientation stored in the file, so the width and height used for layout are
      // those of the upright picture.
      reader.setAutoTransform(true);
      if (!reader.read(&FImage))
        FImage = QImage();
    }
  }
  return FImage;
}

// Without Stretch the result can be larger than r. Centring then gives a negative offset, and the
// clip set in Paint cuts off the overhang.
QRectF TKivoBitmap::ImageRect(const QRectF &r, const TKivoPaintContext &ctx) const {
  const QImage &img = Image();
  if (img.isNull())
    return QRectF();
  QSizeF size;
  if (FStretch) {
    // A picture of 400 by 200 in bounds of 100 by 100 fills them without KeepAspect; with it the
    // size is 100 by 50, and Center moves it down by 25.
    size = r.size();
    if (FKeepAspect)
      size = QSizeF(img.width(), img.height()).scaled(r.size(), Qt::KeepAspectRatio);
  } else {
    // The picture's own size, from its resolution (96 dpi when it has none).
    const double dpiX = img.dotsPerMeterX() > 0 ? img.dotsPerMeterX() * 0.0254 : 96.0;
    const double dpiY = img.dotsPerMeterY() > 0 ? img.dotsPerMeterY() * 0.0254 : 96.0;
    // Pixels over dpi give inches, and the factor turns those into device pixels: 600 pixels at
    // 300 dpi are 2 inches, or 192 pixels at a factor of 96.
    size = QSizeF(img.width() / dpiX * ctx.XFactor, img.height() / dpiY * ctx.YFactor);
  }
  QPointF at = r.topLeft();
  if (FCenter)
    at += QPointF((r.width() - size.width()) / 2.0, (r.height() - size.height()) / 2.0);
  return QRectF(at, size);
}

namespace {
// The designer's stand-in for a missing or broken picture: a framed landscape glyph
// and, for a broken one, its message.
void PaintPlaceholder(QPainter &painter, const QRectF &r, bool broken) {
  painter.fillRect(r, broken ? QColor(0xFB, 0xEE, 0xEE) : QColor(0xF2, 0xF2, 0xF2));
  QPen edge(broken ? QColor(0xC0, 0x40, 0x40) : QColor(0xA8, 0xA8, 0xA8), 1, broken ? Qt::SolidLine : Qt::DashLine);
  edge.setCosmetic(true);
  painter.setPen(edge);
  painter.setBrush(Qt::NoBrush);
  painter.drawRect(r.adjusted(0.5, 0.5, -0.5, -0.5));
  // The glyph takes 45 percent of the shorter side and is dropped under 8 pixels, so a side of 16
  // (7.2) leaves just the frame.
  const double s = std::min(r.width(), r.height()) * 0.45;
  if (s >= 8) {
    const QRectF g(r.center().x() - s / 2, r.center().y() - s * 0.4, s, s * 0.8);
    const QColor ink = broken ? QColor(0xC0, 0x40, 0x40) : QColor(0x9A, 0x9A, 0x9A);
    QPen p(ink, std::max(1.0, std::round(s / 24.0)));
    painter.setPen(p);
    painter.drawRect(g);
    painter.setBrush(ink);
    painter.setPen(Qt::NoPen);
    painter.drawEllipse(QPointF(g.left() + g.width() * 0.72, g.top() + g.height() * 0.3), s * 0.08, s * 0.08);
    QPolygonF hills;
    hills << QPointF(g.left(), g.bottom()) << QPointF(g.left() + g.width() * 0.35, g.top() + g.height() * 0.45)
          << QPointF(g.left() + g.width() * 0.6, g.top() + g.height() * 0.75) << QPointF(g.left() + g.width() * 0.75, g.top() + g.height() * 0.6)
          << QPointF(g.right(), g.bottom());
    painter.drawPolygon(hills);
    if (broken) {
      painter.setPen(QPen(ink, std::max(1.0, std::round(s / 16.0))));
      painter.drawLine(g.topLeft(), g.bottomRight());
    }
  }
  if (broken) {
    painter.setPen(QColor(0xA0, 0x20, 0x20));
    const double px = std::clamp(r.height() * 0.12, 8.0, 16.0);
    KivoDrawScaledText(painter, r.adjusted(3, 0, -3, -2), Qt::AlignHCenter | Qt::AlignBottom | Qt::TextSingleLine,
                       Trans(QStringLiteral("Invalid picture")), QFont(), px);
  }
}
} // namespace

void TKivoBitmap::Paint(QPainter &painter, const TKivoPaintContext &ctx) const {
  const QRectF r = KivoSnapRect(ctx.Rect);
  if (!KivoPaintable(r))
    return;
  painter.save();
  painter.setClipRect(r, Qt::IntersectClip);
  const QImage &img = Image();
  if (img.isNull()) {
    // An empty picture leaves no mark when the report runs, while bytes that do not decode show
    // the placeholder there too.
    if (ctx.Designing || !FPicture.isEmpty())
      PaintPlaceholder(painter, r, !FPicture.isEmpty());
  } else {
    const QRectF target = ImageRect(r, ctx);
    if (KivoPaintable(target)) {
      painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
      // Only the part that shows is scaled, which keeps very high zoom cheap.
      const QRectF vis = KivoVisibleRect(painter, target);
      if (KivoPaintable(vis)) {
        // Picture pixels per device pixel. With 1000 pixels drawn 4000 wide, kx is 0.25, so a
        // visible part that starts 800 in and is 400 wide reads 100 picture pixels from 200 on.
        const double kx = img.width() / target.width(), ky = img.height() / target.height();
        const QRectF source((vis.left() - target.left()) * kx, (vis.top() - target.top()) * ky, vis.width() * kx, vis.height() * ky);
        painter.drawImage(vis, img, source);
      }
    }
    // A picture that does not match the bounds exactly would hide where they lie, so the designer
    // outlines them.
    if (ctx.Designing && target != r)
      KivoDrawDesignOutline(painter, r);
  }
  painter.restore();
}
