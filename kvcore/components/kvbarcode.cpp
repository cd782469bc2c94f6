/*
 * Turns text into a barcode and paints it as vector shapes at any size and in four rotations.
 * Encode calls the zint library once and copies its output into a TKivoBarcodeSymbol. Symbol()
 * caches that result, and Paint, IsValid and ErrorText read it from there. Paint then builds a
 * TSymbolMap from symbol units to device pixels and draws rectangles, hexagons, circles and text
 * in that order. Text that cannot be encoded still yields a symbol, one that carries an error
 * message, which Paint shows in place of the bars.
 */
#include "kvcore/components/kvbarcode.h"

#include "kvcore/kvtrans.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPolygonF>
#include <QVector>
#include <zint.h>

// A symbol as plain geometry in the library's units, so painting needs no library call.
struct TKivoBarcodeSymbol {
  // These three fields record what the symbol was encoded from. Symbol() compares them with the
  // component's current values, so any new setting that changes the encoding must be added here
  // and to that comparison.
  TKivoBarcodeType Type{};
  QString Text;
  bool ShowText = true;

  // Stays false until Encode reaches its end; on an earlier return Error holds the reason and the
  // geometry below is empty.
  bool Valid = false;
  QString Error;
  // In symbol units; both sides are above zero when Valid is true, which Paint relies on when it
  // divides by them.
  QSizeF Size;
  struct Rect {
    QRectF R;
    int Colour; // -1 foreground, 1 to 8 the library's fixed colours
  };
  struct Circle {
    QPointF Centre;
    // A Width above zero makes a ring with that line thickness, otherwise the circle is filled.
    double Diameter, Width;
    bool Background;
  };
  struct String {
    QPointF Pos; // baseline anchor
    double FontSize;
    int HAlign; // 0 centre, 1 left, 2 right
    QString Text;
  };
  QVector<Rect> Rects;
  QVector<QPointF> HexCentres;
  // Runs parallel to HexCentres: entry i is the diameter of the hexagon at centre i.
  QVector<double> HexDiameters;
  QVector<Circle> Circles;
  QVector<String> Strings;
};

namespace {
struct TBarcodeTypeInfo {
  TKivoBarcodeType Type;
  const char *Name;
  int Symbology;
  bool TwoD;
};

// The rows must stand in the order of the TKivoBarcodeType enumerators, because
// TypeInfoKivoBarcodeType builds its list of names from them while the property works with the
// enumerator's number.
const TBarcodeTypeInfo BarcodeTypes[] = {
    {TKivoBarcodeType::bcCode128, "bcCode128", BARCODE_CODE128, false},
    {TKivoBarcodeType::bcEAN13, "bcEAN13", BARCODE_EANX, false},
    {TKivoBarcodeType::bcQRCode, "bcQRCode", BARCODE_QRCODE, true},
    {TKivoBarcodeType::bcCode39, "bcCode39", BARCODE_CODE39, false},
    {TKivoBarcodeType::bcDataMatrix, "bcDataMatrix", BARCODE_DATAMATRIX, true},
    {TKivoBarcodeType::bcPDF417, "bcPDF417", BARCODE_PDF417, true},
    {TKivoBarcodeType::bcUPCA, "bcUPCA", BARCODE_UPCA, false},
    {TKivoBarcodeType::bcCode93, "bcCode93", BARCODE_CODE93, false},
    {TKivoBarcodeType::bcITF14, "bcITF14", BARCODE_ITF14, false},
    {TKivoBarcodeType::bcAztec, "bcAztec", BARCODE_AZTEC, true},
};

// A type without a row is treated as the first one, Code 128, so callers always get a usable
// entry.
const TBarcodeTypeInfo &InfoOf(TKivoBarcodeType t) {
  for (const auto &i : BarcodeTypes)
    if (i.Type == t)
      return i;
  return BarcodeTypes[0];
}

// Accepts ASCII digits only, where QChar::isDigit would also let digits of other scripts through.
// Empty text does not count as digits.
bool AllDigits(const QString &s) {
  return !s.isEmpty() && std::all_of(s.begin(), s.end(), [](QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); });
}

// Never returns null: each failure gives back a symbol with Valid false and Error set. The inputs
// are stored before the first check, so a failed attempt is cached like a good one and is not
// repeated at the next paint.
std::shared_ptr<TKivoBarcodeSymbol> Encode(TKivoBarcodeType type, const QString &text, bool showText) {
  auto sym = std::make_shared<TKivoBarcodeSymbol>();
  sym->Type = type;
  sym->Text = text;
  sym->ShowText = showText;
  const TBarcodeTypeInfo &info = InfoOf(type);
  int symbology = info.Symbology;
  // The EAN and UPC symbologies would also take shorter codes (EAN-8, add-ons); these
  // types promise one length, given with or without its check digit.
  if (type == TKivoBarcodeType::bcEAN13 || type == TKivoBarcodeType::bcUPCA) {
    // For EAN-13 bare is 12: 12 digits let the library work out the check digit, 13 digits switch
    // to the variant that verifies the one given, and 11 or 14 end in the error below. UPC-A does
    // the same with 11 and 12.
    const int bare = type == TKivoBarcodeType::bcEAN13 ? 12 : 11;
    if (!AllDigits(text) || (text.size() != bare && text.size() != bare + 1)) {
      sym->Error = Trans(QStringLiteral("%1 takes %2 digits, or %3 with the check digit"))
                       .arg(type == TKivoBarcodeType::bcEAN13 ? QStringLiteral("EAN-13") : QStringLiteral("UPC-A"))
                       .arg(bare)
                       .arg(bare + 1);
      return sym;
    }
    if (text.size() == bare + 1)
      symbology = type == TKivoBarcodeType::bcEAN13 ? BARCODE_EANX_CHK : BARCODE_UPCA_CHK;
  }
  const QByteArray data = text.toUtf8();
  if (data.isEmpty()) {
    sym->Error = Trans(QStringLiteral("No text to encode"));
    return sym;
  }
  // The limit applies to UTF-8 bytes, not characters, so text with accented letters reaches it
  // sooner than its length suggests.
  if (data.size() > ZINT_MAX_DATA_LEN) {
    sym->Error = Trans(QStringLiteral("The text is too long for a barcode"));
    return sym;
  }
  // The deleter frees the library's symbol on every return below. Its vector output goes with it,
  // which is why the shapes are copied out instead of being kept as pointers.
  std::unique_ptr<zint_symbol, void (*)(zint_symbol *)> z(ZBarcode_Create(), ZBarcode_Delete);
  if (!z) {
    sym->Error = Trans(QStringLiteral("Out of memory"));
    return sym;
  }
  z->symbology = symbology;
  z->input_mode = UNICODE_MODE;
  z->show_hrt = showText ? 1 : 0;
  if (symbology == BARCODE_DATAMATRIX)
    z->option_3 = DM_SQUARE; // square symbols read best and fit square bounds
  // Return codes below ZINT_ERROR include warnings, and those still produce a symbol. The vector
  // is built unrotated (angle 0) because Paint applies the rotation, so turning a barcode needs no
  // new encoding.
  int rc = ZBarcode_Encode(z.get(), reinterpret_cast<const unsigned char *>(data.constData()), static_cast<int>(data.size()));
  if (rc < ZINT_ERROR)
    rc = ZBarcode_Buffer_Vector(z.get(), 0);
  if (rc >= ZINT_ERROR || !z->vector) {
    sym->Error = QString::fromUtf8(z->errtxt);
    if (sym->Error.isEmpty())
      sym->Error = Trans(QStringLiteral("The text cannot be encoded"));
    return sym;
  }
  const zint_vector *v = z->vector;
  // Written as a negated comparison so that a size that is not a number is refused along with zero
  // and negative ones.
  if (!(v->width > 0) || !(v->height > 0)) {
    sym->Error = Trans(QStringLiteral("The text cannot be encoded"));
    return sym;
  }
  sym->Size = QSizeF(v->width, v->height);
  // The library hands out its shapes as linked lists; they are copied in list order, so Paint
  // draws them in that order too.
  for (const zint_vector_rect *r = v->rectangles; r; r = r->next)
    sym->Rects.push_back({QRectF(r->x, r->y, r->width, r->height), r->colour});
  for (const zint_vector_hexagon *h = v->hexagons; h; h = h->next) {
    sym->HexCentres.push_back(QPointF(h->x, h->y));
    sym->HexDiameters.push_back(h->diameter);
  }
  for (const zint_vector_circle *c = v->circles; c; c = c->next)
    sym->Circles.push_back({QPointF(c->x, c->y), c->diameter, c->width, c->colour != 0});
  for (const zint_vector_string *s = v->strings; s; s = s->next)
    sym->Strings.push_back({QPointF(s->x, s->y), s->fsize, s->halign,
                            QString::fromUtf8(reinterpret_cast<const char *>(s->text), std::max(0, s->length))});
  sym->Valid = true;
  return sym;
}

// Colour 8 becomes the component's own background, while -1, 7 and any other number not listed
// become its foreground.
QColor LibraryColour(int colour, const QColor &fore, const QColor &back) {
  switch (colour) {
  case 1: return QColor(0x00, 0xFF, 0xFF);
  case 2: return QColor(0x00, 0x00, 0xFF);
  case 3: return QColor(0xFF, 0x00, 0xFF);
  case 4: return QColor(0xFF, 0x00, 0x00);
  case 5: return QColor(0xFF, 0xFF, 0x00);
  case 6: return QColor(0x00, 0xFF, 0x00);
  case 8: return back;
  default: return fore;
  }
}

// Maps the symbol's units into device pixels for one of the four rotations.
struct TSymbolMap {
  TKivoRotation Rot;
  double W, H;   // symbol size
  // These scales belong to the device axes, not the symbol's: at a quarter turn Kx applies to the
  // symbol's y and Ky to its x.
  double Kx, Ky; // device pixels per unit
  QPointF O;     // device origin

  // Turns clockwise with y pointing down. With W 100 and H 50, ro90 sends the symbol's top left
  // (0, 0) to (50 * Kx, 0), the top right of the turned symbol, and its bottom left (0, 50) to the
  // origin.
  QPointF operator()(QPointF p) const {
    switch (Rot) {
    case TKivoRotation::ro90: return O + QPointF((H - p.y()) * Kx, p.x() * Ky);
    case TKivoRotation::ro180: return O + QPointF((W - p.x()) * Kx, (H - p.y()) * Ky);
    case TKivoRotation::ro270: return O + QPointF(p.y() * Kx, (W - p.x()) * Ky);
    case TKivoRotation::ro0: break;
    }
    return O + QPointF(p.x() * Kx, p.y() * Ky);
  }
  // A rotation moves the two corners past each other and would leave a negative width or height,
  // so the result is normalized.
  QRectF operator()(const QRectF &r) const { return QRectF((*this)(r.topLeft()), (*this)(r.bottomRight())).normalized(); }
  // Depends on the enumerators counting quarter turns from 0, so that ro270, number 3, gives 270.
  double Angle() const { return 90.0 * static_cast<int>(Rot); }
};

// Lays the text out at a fixed 100 pixels and scales the painter instead of the font, so its width
// stays proportional at every zoom. A pixelSize of 25, for instance, draws at a scale of 0.25.
void DrawBaselineText(QPainter &painter, QPointF anchor, double angle, double pixelSize, int halign, const QString &text,
                      const QColor &color) {
  constexpr int RefPixels = 100;
  // Text under one pixel is skipped, and the negated test also stops a size that is not a number.
  if (text.isEmpty() || !(pixelSize >= 1.0))
    return;
  QFont f(QStringLiteral("Helvetica"));
  f.setStyleHint(QFont::SansSerif);
  f.setPixelSize(RefPixels);
  f.setHintingPreference(QFont::PreferNoHinting);
  const QFontMetricsF fm(f);
  const double w = fm.horizontalAdvance(text);
  // The offset is in the 100-pixel layout's units, hence it is used inside the scaled painter: the
  // text starts at the anchor, ends there, or is centred on it.
  const double x = halign == 1 ? 0.0 : halign == 2 ? -w : -w / 2.0;
  painter.save();
  // The anchor is in device pixels, so the move has to come before the rotation and the scaling.
  painter.translate(anchor);
  painter.rotate(angle);
  painter.scale(pixelSize / RefPixels, pixelSize / RefPixels);
  painter.setFont(f);
  painter.setPen(color);
  painter.drawText(QPointF(x, 0), text);
  painter.restore();
}

void PaintInvalid(QPainter &painter, const QRectF &r, const QString &error) {
  painter.fillRect(r, QColor(0xFD, 0xEC, 0xEC));
  QPen edge(QColor(0xD0, 0x30, 0x30), 1);
  edge.setCosmetic(true);
  painter.setPen(edge);
  painter.setBrush(Qt::NoBrush);
  painter.drawRect(r.adjusted(0.5, 0.5, -0.5, -0.5));
  // The title size follows the tighter side within 7 to 15 pixels. Bounds of 100 by 50 give min(8,
  // 9) = 8, so the message below is set at 6.8 and starts 11.2 pixels under the title's top.
  const double px = std::clamp(std::min(r.height() * 0.16, r.width() * 0.09), 7.0, 15.0);
  const QRectF inner = r.adjusted(px * 0.5, px * 0.4, -px * 0.5, -px * 0.4);
  QFont title;
  title.setBold(true);
  painter.setPen(QColor(0xB0, 0x10, 0x10));
  KivoDrawScaledText(painter, inner, Qt::AlignHCenter | Qt::AlignTop | Qt::TextSingleLine, Trans(QStringLiteral("Invalid barcode")), title, px);
  painter.setPen(QColor(0x70, 0x20, 0x20));
  KivoDrawScaledText(painter, inner.adjusted(0, px * 1.4, 0, 0), Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap, error, QFont(),
                     px * 0.85);
}
} // namespace

const TKivoTypeInfo *TypeInfoKivoBarcodeType() {
  static const TKivoTypeInfo *t = [] {
    QStringList names;
    for (const auto &i : BarcodeTypes)
      names << QString::fromLatin1(i.Name);
    return MakeEnumType(QStringLiteral("TKivoBarcodeType"), names);
  }();
  return t;
}

bool KivoBarcodeIs2D(TKivoBarcodeType type) { return InfoOf(type).TwoD; }

const TKivoTypeInfo *TypeInfoKivoRotation() {
  static const TKivoTypeInfo *t = MakeEnumType(
      QStringLiteral("TKivoRotation"), {QStringLiteral("ro0"), QStringLiteral("ro90"), QStringLiteral("ro180"), QStringLiteral("ro270")});
  return t;
}

KIVO_IMPLEMENT_CLASS(TKivoBarcode, TKivoControl::StaticClass(), KIVO_FACTORY(TKivoBarcode)) {
  using T = TKivoBarcode;
  cls.AddProperty(kvprop::Ord<T>(QStringLiteral("BarcodeType"), TypeInfoKivoBarcodeType(),
                                 [](const T &o) { return static_cast<int>(o.BarcodeType()); }, [](T &o, std::int64_t v) {
                                   // Names the last enumerator, so a type appended to the enum has
                                   // to be entered here as well.
                                   o.SetBarcodeType(KivoEnumFrom(v, TKivoBarcodeType::bcAztec, TKivoBarcodeType::bcCode128));
                                 }));
  cls.AddProperty(kvprop::Str<T>(QStringLiteral("Text"), [](const T &o) { return o.Text(); }, [](T &o, const QString &v) { o.SetText(v); }));
  cls.AddProperty(kvprop::Ord<T>(QStringLiteral("ShowText"), TypeInfoBoolean(), [](const T &o) { return o.ShowText(); },
                                 [](T &o, std::int64_t v) { o.SetShowText(v != 0); }));
  cls.AddProperty(kvprop::Ord<T>(QStringLiteral("ForeColor"), TypeInfoColor(), [](const T &o) { return o.ForeColor(); },
                                 [](T &o, std::int64_t v) { o.SetForeColor(static_cast<TColor>(v)); }));
  cls.AddProperty(kvprop::Ord<T>(QStringLiteral("BackColor"), TypeInfoColor(), [](const T &o) { return o.BackColor(); },
                                 [](T &o, std::int64_t v) { o.SetBackColor(static_cast<TColor>(v)); }));
  cls.AddProperty(kvprop::Ord<T>(QStringLiteral("Rotation"), TypeInfoKivoRotation(), [](const T &o) { return static_cast<int>(o.Rotation()); },
                                 [](T &o, std::int64_t v) { o.SetRotation(KivoEnumFrom(v, TKivoRotation::ro270, TKivoRotation::ro0)); }));
}

TKivoBarcode::TKivoBarcode() { SetBounds(0, 0, 2, 1); }

TKivoBarcode::~TKivoBarcode() = default;

// Encodes again only when type, text or text display differ from the cached symbol. Colours,
// rotation and bounds are left out because Paint applies them. The reference holds until a call
// that follows such a change.
const TKivoBarcodeSymbol &TKivoBarcode::Symbol() const {
  if (!FSymbol || FSymbol->Type != FType || FSymbol->Text != FText || FSymbol->ShowText != FShowText)
    FSymbol = Encode(FType, FText, FShowText);
  return *FSymbol;
}

bool TKivoBarcode::IsValid() const { return Symbol().Valid; }

QString TKivoBarcode::ErrorText() const { return Symbol().Error; }

void TKivoBarcode::Paint(QPainter &painter, const TKivoPaintContext &ctx) const {
  const QRectF r = KivoSnapRect(ctx.Rect);
  if (!KivoPaintable(r))
    return;
  // Every return after this point must restore the painter, or the clip would leak into whatever
  // is drawn next.
  painter.save();
  painter.setClipRect(r, Qt::IntersectClip);
  const QColor fore = KivoColorToQColor(FForeColor), back = KivoColorToQColor(FBackColor);
  if (back.alpha() > 0)
    painter.fillRect(r, back);
  const TKivoBarcodeSymbol &sym = Symbol();
  if (!sym.Valid) {
    PaintInvalid(painter, r, sym.Error);
    painter.restore();
    return;
  }

  const bool turned = FRotation == TKivoRotation::ro90 || FRotation == TKivoRotation::ro270;
  const double W = sym.Size.width(), H = sym.Size.height();
  // A quarter turn lays the symbol's height along the bounds' width. A symbol of 100 by 50 at ro90
  // in bounds of 200 by 400 gets Kx = 200 / 50 = 4 and Ky = 400 / 100 = 4.
  TSymbolMap map{FRotation, W, H, r.width() / (turned ? H : W), r.height() / (turned ? W : H), r.topLeft()};
  if (KivoBarcodeIs2D(FType)) {
    // Square modules: the smaller scale for both directions, centred.
    const double k = std::min(map.Kx, map.Ky);
    // A symbol of 25 by 25 in bounds of 200 by 100 has scales 8 and 4; both become 4, it covers
    // 100 by 100, and the origin moves 50 pixels right. Rounding keeps that origin on a whole
    // pixel.
    map.Kx = map.Ky = k;
    const QSizeF used(k * (turned ? H : W), k * (turned ? W : H));
    map.O = QPointF(std::round(r.left() + (r.width() - used.width()) / 2.0), std::round(r.top() + (r.height() - used.height()) / 2.0));
  }

  painter.setRenderHint(QPainter::Antialiasing, true);
  painter.setPen(Qt::NoPen);
  for (const auto &rect : sym.Rects) {
    const QRectF d = map(rect.R);
    // Edges on whole pixels keep bars sharp; bars too thin for that stay as they are.
    const QRectF snapped = KivoSnapRect(d);
    painter.fillRect(snapped.width() >= 1 && snapped.height() >= 1 ? snapped : d, LibraryColour(rect.Colour, fore, back));
  }
  painter.setBrush(fore);
  for (int i = 0; i < sym.HexCentres.size(); ++i) {
    const QPointF c = sym.HexCentres[i];
    const double rad = sym.HexDiameters[i] / 2.0;
    // Each corner goes through the map separately, so the hexagon follows the rotation and both
    // scales; 0.866 is the cosine of 30 degrees.
    QPolygonF hex;
    for (const auto &[dx, dy] : {std::pair{0.0, 1.0}, {0.866, 0.5}, {0.866, -0.5}, {0.0, -1.0}, {-0.866, -0.5}, {-0.866, 0.5}})
      hex << map(QPointF(c.x() + dx * rad, c.y() + dy * rad));
    painter.drawPolygon(hex);
  }
  // Linear codes may be stretched unevenly, so round shapes and text take the smaller scale and
  // keep their proportions. With scales 3 and 2, a font size of 7 units becomes 14 pixels.
  const double k = std::min(map.Kx, map.Ky);
  for (const auto &circle : sym.Circles) {
    const QColor col = circle.Background ? back : fore;
    const QPointF c = map(circle.Centre);
    const double rad = circle.Diameter / 2.0 * k;
    if (circle.Width > 0) {
      painter.setBrush(Qt::NoBrush);
      painter.setPen(QPen(col, circle.Width * k));
    } else {
      painter.setPen(Qt::NoPen);
      painter.setBrush(col);
    }
    painter.drawEllipse(c, rad, rad);
  }
  for (const auto &s : sym.Strings)
    DrawBaselineText(painter, map(s.Pos), map.Angle(), s.FontSize * k, s.HAlign, s.Text, fore);
  painter.restore();
}
