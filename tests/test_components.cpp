// The standard report components: registration, painting at every zoom, barcodes,
// containers and sub-objects.
#include "kivo_test.h"

#include "kvcore/kvnamehash.h"
#include "kvcore/components/kvcomponents.h"
#include "kvcore/components/kvpicture.h"
#include "kvcore/components/kvscreenpaint.h"
#include "kvcore/kverror.h"

#include <QBuffer>
#include <QElapsedTimer>
#include <QImage>
#include <QPainter>
#include <cmath>
#include <limits>

namespace {

// The value matters to the pixel checks: its blue of 86 lies above the limit of 80 in IsDark, so
// bare background does not count as dark. It is not reddish either.
const QRgb Background = qRgb(0x12, 0x34, 0x56);

struct TRendered {
  QImage Image;
  QRect Rect; // the control's rectangle in the image
};

// Paints one control at a zoom (1.0 is 100 %) with a margin of background around it, as
// the designer's screen does: from kept pictures, every one made at once, nothing greeked.
TRendered Render(const TKivoControl &c, double zoom, bool designing = true) {
  // Bounds are in inches and the screen has 96 pixels to the inch, so a control 1.5 wide is 144
  // pixels at 100 percent.
  const double f = 96.0 * zoom;
  // Rounded to whole pixels, so that edges fall on pixel borders and two renderings can be
  // compared point by point.
  const QRectF rect(10, 10, std::round(c.Width() * f), std::round(c.Height() * f));
  TRendered out;
  out.Rect = rect.toRect();
  // The margin is 10 pixels on the left and top and 11 on the right and bottom: a width of 144
  // gives an image of 165.
  out.Image = QImage(static_cast<int>(rect.right()) + 11, static_cast<int>(rect.bottom()) + 11, QImage::Format_ARGB32_Premultiplied);
  out.Image.fill(Background);
  QPainter p(&out.Image);
  TKivoScreenPaint screen;
  // A limit of 0 pixels keeps even tiny text drawn as glyphs; greeked bars have tests of their own
  // further down.
  screen.GreekPixels = 0;
  TKivoPaintContext ctx;
  ctx.XFactor = ctx.YFactor = f;
  ctx.Designing = designing;
  ctx.Rect = rect;
  ctx.Screen = &screen;
  c.Paint(p, ctx);
  return out;
}

// The area is first cut to the image, so callers may pass a generous rectangle such as 1000 by
// 1000 without asking for pixels that do not exist.
int CountIf(const QImage &img, const QRect &area, const std::function<bool(QRgb)> &pred) {
  int n = 0;
  const QRect a = area.intersected(img.rect());
  for (int y = a.top(); y <= a.bottom(); ++y)
    for (int x = a.left(); x <= a.right(); ++x)
      if (pred(img.pixel(x, y)))
        ++n;
  return n;
}

bool IsDark(QRgb c) { return qRed(c) < 80 && qGreen(c) < 80 && qBlue(c) < 80; }
// The gap between the red limit and the other two leaves white, grey and black out, so this finds
// the red of error marks and placeholders.
bool IsReddish(QRgb c) { return qRed(c) > 150 && qGreen(c) < 110 && qBlue(c) < 110; }
// The alpha byte is masked off and the three colour bytes must match exactly, so even a faint
// antialiased edge counts as ink.
bool IsBackground(QRgb c) { return (c & 0xFFFFFF) == (Background & 0xFFFFFF); }

// The bounding box of pixels that differ from the background.
QRect InkBox(const QImage &img) {
  // The box starts inside out, with right and bottom at -1. The first inked pixel sets all four
  // sides, and a right side still at -1 means there was none.
  int l = img.width(), t = img.height(), r = -1, b = -1;
  for (int y = 0; y < img.height(); ++y)
    for (int x = 0; x < img.width(); ++x)
      if (!IsBackground(img.pixel(x, y))) {
        l = std::min(l, x);
        r = std::max(r, x);
        t = std::min(t, y);
        b = std::max(b, y);
      }
  // An image without ink gives a null rectangle; callers assert that it is not empty before using
  // its centre or size.
  return r < 0 ? QRect() : QRect(QPoint(l, t), QPoint(r, b));
}

std::unique_ptr<TKivoControl> Make(const TKivoClassInfo *cls) {
  auto c = CreateKivoComponent(cls);
  c->SetNameQuiet(BaseComponentName(cls) + QStringLiteral("1"));
  // Ownership passes from the base pointer to the control pointer. The static cast holds because
  // callers pass control classes; the registration test checks that for the standard ones.
  return std::unique_ptr<TKivoControl>(static_cast<TKivoControl *>(c.release()));
}

// Encodes in memory, so picture tests need no file. The buffer writes straight into bytes and must
// be open before the image is saved.
QByteArray Png(const QImage &img) {
  QByteArray bytes;
  QBuffer buf(&bytes);
  buf.open(QIODevice::WriteOnly);
  img.save(&buf, "PNG");
  return bytes;
}

// Most checks here work on pixels: a component is made without a report around it, painted into an
// image with a margin of known background, and the image is searched for ink, colours or patterns.
// Later tests compare two ways of painting the same control, once for the screen with kept
// pictures and once as output. Others use the class and property information directly.
class ComponentTest : public KivoTest {};

} // namespace

TEST_F(ComponentTest, EveryStandardClassIsRegisteredAndCreatableByName) {
  const QStringList expected = {QStringLiteral("TKivoText"),      QStringLiteral("TKivoMemo"),    QStringLiteral("TKivoDataText"),
                                QStringLiteral("TKivoDataMemo"),  QStringLiteral("TKivoSystemText"), QStringLiteral("TKivoCalcText"),
                                QStringLiteral("TKivoRectangle"), QStringLiteral("TKivoEllipse"),
                                QStringLiteral("TKivoLine"),      QStringLiteral("TKivoBitmap"),  QStringLiteral("TKivoBarcode"),
                                QStringLiteral("TKivoRegion"),    QStringLiteral("TKivoBand"),    QStringLiteral("TKivoDataBand")};
  QStringList listed;
  for (const TKivoClassInfo *cls : StandardComponentClasses())
    listed << cls->ClassName();
  // The comparison covers the order as well as the set, so moving a class within the list fails
  // too.
  EXPECT_EQ(listed, expected);
  for (const QString &name : expected) {
    SCOPED_TRACE(name.toStdString());
    // The lower-case name checks that lookup ignores case at the same time.
    const TKivoClassInfo *cls = FindKivoClass(name.toLower());
    ASSERT_NE(cls, nullptr);
    EXPECT_FALSE(cls->IsAbstract());
    EXPECT_TRUE(cls->InheritsFrom(TKivoControl::StaticClass()));
    std::unique_ptr<TKivoComponent> c = CreateKivoComponent(cls);
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->ClassType(), cls);
  }
  for (const char *name : {"TKivoFont", "TKivoPen", "TKivoFrame"})
    EXPECT_NE(FindKivoClass(QString::fromLatin1(name)), nullptr) << name;
  // The abstract bases are known by name but cannot be made.
  for (const char *name : {"TKivoShape", "TKivoGraphic", "TKivoTextControl", "TKivoDataTextControl"}) {
    const TKivoClassInfo *cls = FindKivoClass(QString::fromLatin1(name));
    ASSERT_NE(cls, nullptr) << name;
    EXPECT_TRUE(cls->IsAbstract()) << name;
    // Asking an abstract class for an object has to raise the error rather than give back a null
    // pointer.
    EXPECT_THROW(cls->Create(), EKivoError) << name;
  }
}

// Names are found in any case without a lower-case copy; the hash must agree with the
// comparison, also where folding leaves ASCII (the Kelvin sign is a "k") or the BMP.
TEST_F(ComponentTest, NamesAreFoundInAnyCase) {
  EXPECT_EQ(TKivoText::StaticClass()->FindProperty(QStringLiteral("FONTJUSTIFY")),
            TKivoText::StaticClass()->FindProperty(QStringLiteral("FontJustify")));
  EXPECT_NE(TKivoText::StaticClass()->FindProperty(QStringLiteral("fontjustify")), nullptr);
  EXPECT_EQ(TKivoText::StaticClass()->FindProperty(QStringLiteral("FontJustif")), nullptr);
  EXPECT_EQ(FindKivoClass(QStringLiteral("TKIVOTEXT")), TKivoText::StaticClass());
  // Each pair aims at one way of folding. The last uses letters beyond the BMP, which take two
  // code units each, so folding unit by unit would miss their equality. In the German street name
  // the sharp s stays as it is.
  const struct {
    QString A, B;
    bool Equal;
  } cases[] = {
      {QStringLiteral("Text"), QStringLiteral("tEXT"), true},
      {QStringLiteral("Text"), QStringLiteral("Texts"), false},
      {QString::fromUtf8("Straße"), QString::fromUtf8("STRAßE"), true},
      {QString::fromUtf8("Ärger"), QString::fromUtf8("ärger"), true},
      {QString::fromUtf8("K"), QStringLiteral("k"), true},
      {QString::fromUtf8("𐐀x"), QString::fromUtf8("𐐨X"), true},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.A.toStdString() + " / " + c.B.toStdString());
    EXPECT_EQ(TKivoNameEqual()(c.A, c.B), c.Equal);
    // Equal names must share a hash, or a lookup would search the wrong bucket. Unequal names may
    // collide, so nothing is asked of them.
    if (c.Equal) {
      EXPECT_EQ(TKivoNameHash()(c.A), TKivoNameHash()(c.B));
    }
  }
}

// Whoever mirrors a container's children (the project tree) relies on the stamp changing
// with every change to them, and only then.
TEST_F(ComponentTest, TheChildrenStampChangesWithEveryChangeOfTheChildren) {
  auto band = CreateKivo<TKivoBand>();
  std::vector<TKivoComponent *> texts;
  for (int i = 0; i < 3; ++i)
    texts.push_back(band->InsertChild(CreateKivo<TKivoText>()));
  // The cases build on each other and must keep their order. With the new child in front the row
  // is 3, 0, 1, 2; moving 1 to index 3 gives 3, 0, 2, 1; taking 2 leaves 3, 0, 1; the sweep leaves
  // 0. The last two cases must find that one child.
  const struct {
    const char *What;
    std::function<void()> Change;
    bool Changes;
  } cases[] = {
      {"a child comes", [&] { texts.push_back(band->InsertChild(CreateKivo<TKivoText>(), 0)); }, true},
      {"a child changes its place", [&] { texts[1]->SetIndex(3); }, true},
      {"a child keeps its place", [&] { texts[1]->SetIndex(3); }, false},
      {"a child goes", [&] { band->TakeChild(texts[2]); }, true},
      {"several go at once", [&] { band->TakeChildren([&](const TKivoComponent *c) { return c != texts[0]; }); }, true},
      {"none go", [&] { band->TakeChildren([](const TKivoComponent *) { return false; }); }, false},
      {"a child's own bounds change", [&] { static_cast<TKivoControl *>(texts[0])->SetLeft(1); }, false},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.What);
    // Only equality with the earlier stamp is tested, so the stamp may change by any amount.
    const std::uint64_t before = band->ChildrenStamp();
    c.Change();
    EXPECT_EQ(band->ChildrenStamp() != before, c.Changes);
  }
  EXPECT_EQ(band->ChildCount(), 1);
  EXPECT_EQ(band->Child(0), texts[0]);
}

TEST_F(ComponentTest, SubObjectTypesMatchByInheritance) {
  EXPECT_TRUE(TKivoFrame::StaticClass()->InheritsFrom(TKivoPen::StaticClass()));
  const TKivoPropInfo *frame = TKivoText::StaticClass()->FindProperty(QStringLiteral("Frame"));
  ASSERT_NE(frame, nullptr);
  // A tkClass property is a sub-object that belongs to its owner, while the tkComponent property
  // below refers to a component elsewhere. Code that walks properties treats the two differently.
  EXPECT_EQ(frame->Kind(), TTypeKind::tkClass);
  ASSERT_NE(frame->PropType->ClassType, nullptr);
  EXPECT_TRUE(frame->PropType->ClassType->InheritsFrom(TKivoPen::StaticClass()));
  const TKivoPropInfo *view = TKivoDataText::StaticClass()->FindProperty(QStringLiteral("DataView"));
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(view->Kind(), TTypeKind::tkComponent);
  EXPECT_EQ(view->PropType->ClassType, TKivoDataObject::StaticClass());
  // Both data components and the data band share one reference type for data views.
  EXPECT_EQ(TKivoDataBand::StaticClass()->FindProperty(QStringLiteral("DataView"))->PropType, view->PropType);
}

TEST_F(ComponentTest, StyleToolbarPropertiesExistWhereTheyApply) {
  struct Case {
    const TKivoClassInfo *Cls;
    QStringList Has;
    QStringList HasNot;
  };
  const QStringList line = {QStringLiteral("ForeColor"), QStringLiteral("LineWidth"), QStringLiteral("LineWidthType"), QStringLiteral("LineStyle")};
  const QStringList text = {QStringLiteral("ForeColor"), QStringLiteral("BackColor"), QStringLiteral("Font"), QStringLiteral("FontJustify"),
                            QStringLiteral("Transparent")};
  // The absent properties count as much as the present ones: a text must not offer a fill style,
  // nor a line a font.
  const Case cases[] = {
      {TKivoText::StaticClass(), text, {QStringLiteral("FillStyle"), QStringLiteral("LineWidth")}},
      {TKivoMemo::StaticClass(), text, {QStringLiteral("FillStyle")}},
      {TKivoDataText::StaticClass(), text, {QStringLiteral("FillStyle")}},
      {TKivoDataMemo::StaticClass(), text, {QStringLiteral("FillStyle")}},
      {TKivoRectangle::StaticClass(), line + QStringList{QStringLiteral("BackColor"), QStringLiteral("FillStyle")}, {QStringLiteral("Font")}},
      {TKivoEllipse::StaticClass(), line + QStringList{QStringLiteral("BackColor"), QStringLiteral("FillStyle")}, {QStringLiteral("Font")}},
      {TKivoLine::StaticClass(), line, {QStringLiteral("FillStyle"), QStringLiteral("Font")}},
      {TKivoBarcode::StaticClass(), {QStringLiteral("ForeColor"), QStringLiteral("BackColor")}, {QStringLiteral("Font")}},
  };
  for (const Case &c : cases)
    for (const QString &p : c.Has)
      EXPECT_NE(c.Cls->FindProperty(p), nullptr) << c.Cls->ClassName().toStdString() << "." << p.toStdString();
  for (const Case &c : cases)
    for (const QString &p : c.HasNot)
      EXPECT_EQ(c.Cls->FindProperty(p), nullptr) << c.Cls->ClassName().toStdString() << "." << p.toStdString();
  // The values the toolbars write are the enumerations' ordinals.
  EXPECT_EQ(TypeInfoKivoFillStyle()->EnumNames.indexOf(QStringLiteral("bsDiagCross")), 7);
  EXPECT_EQ(TypeInfoKivoFillStyle()->EnumNames.indexOf(QStringLiteral("bsClear")), 1);
  EXPECT_EQ(TypeInfoKivoLineStyle()->EnumNames.size(), 5);
  EXPECT_EQ(TypeInfoKivoJustify()->EnumNames.indexOf(QStringLiteral("kjCenter")), 0);
  EXPECT_EQ(TypeInfoKivoJustify()->EnumNames.indexOf(QStringLiteral("kjLeft")), 1);
  EXPECT_EQ(TypeInfoKivoJustify()->EnumNames.indexOf(QStringLiteral("kjRight")), 2);
  EXPECT_EQ(TypeInfoKivoLineWidthType()->EnumNames.indexOf(QStringLiteral("wtPixels")), 1);
}

// What a stream writes is what the getters give, so every setter must keep any valid
// value other than the default exactly as given.
static void ExpectPropertiesKeepValues(TKivoPersistent *obj, const TKivoPersistent *proto, TKivoComponent *refTarget, const std::string &path) {
  // Walks the published properties of an object next to its prototype, which supplies the
  // defaults. For each it builds a valid value unlike the default, sets it, reads it back and
  // compares. The path grows with each level, so a failure names the nested property.
  for (const TKivoPropInfo *p : obj->ClassType()->Properties()) {
    const std::string name = path + "." + p->Name.toStdString();
    // A sub-object is not replaced but entered, with the prototype's matching sub-object as the
    // source of its defaults. It must exist, since the recursion uses it at once.
    if (p->Kind() == TTypeKind::tkClass) {
      ASSERT_NE(p->GetObj(obj), nullptr) << name;
      ExpectPropertiesKeepValues(p->GetObj(obj), p->GetObj(proto), refTarget, name);
      continue;
    }
    ASSERT_FALSE(p->ReadOnly()) << name;
    QVariant value;
    switch (p->Kind()) {
    case TTypeKind::tkInteger: value = QVariant::fromValue<qint64>(p->GetOrd(proto) + 3); break;
    // The next name in the enumeration, wrapping at the end: with five names a default of 4 gives
    // 0. So the value stays valid and differs from the default.
    case TTypeKind::tkEnumeration: value = QVariant::fromValue<qint64>((p->GetOrd(proto) + 1) % p->PropType->EnumNames.size()); break;
    // Flips the lowest member of the set and keeps the others, so the value differs whether or not
    // that member was in the default.
    case TTypeKind::tkSet: value = QVariant::fromValue<qint64>(p->GetOrd(proto) ^ 1); break;
    // With a default such as 10 this gives 10.375, which a setter that rounds to whole numbers or
    // halves would not return.
    case TTypeKind::tkFloat: value = p->GetFloat(proto) + 0.375; break;
    // The line break checks that a string setter neither trims nor cuts at the first line.
    case TTypeKind::tkString: value = p->GetStr(proto) + QStringLiteral("x\ny"); break;
    case TTypeKind::tkComponent: value = QVariant::fromValue(static_cast<void *>(refTarget)); break;
    case TTypeKind::tkVariant: value = QVariant::fromValue<qint64>(42); break;
    // The length is given because the data starts with a zero byte, where a plain C string would
    // end.
    case TTypeKind::tkBytes: value = QByteArray("\0\1\2", 3); break;
    case TTypeKind::tkClass: break;
    }
    // These two are passed over by name, so this check says nothing about how they keep a value.
    if (p->Name == QLatin1String("Overrides") || p->Name == QLatin1String("Mirror"))
      continue;
    // The one reference target is a data view. References to other classes are left out, because
    // it would not be a valid value for them.
    if (p->Kind() == TTypeKind::tkComponent && !refTarget->InheritsFrom(p->PropType->ClassType))
      continue;
    SetPropValue(obj, p, value);
    EXPECT_EQ(GetPropValue(obj, p), value) << name;
    // Confirms that the value set really differs from the default; otherwise the round trip would
    // prove nothing.
    EXPECT_FALSE(PropValueEquals(obj, proto, p)) << name;
  }
}

TEST_F(ComponentTest, EveryPublishedPropertyKeepsANonDefaultValue) {
  // Declared outside the loop, so it outlives the components whose references point to it.
  TKivoDataObject view;
  view.SetNameQuiet(QStringLiteral("View1"));
  for (const TKivoClassInfo *cls : StandardComponentClasses()) {
    auto c = Make(cls);
    ExpectPropertiesKeepValues(c.get(), cls->Prototype(), &view, cls->ClassName().toStdString());
  }
}

TEST_F(ComponentTest, PaintsInsideItsRectAtEveryZoom) {
  for (const TKivoClassInfo *cls : StandardComponentClasses()) {
    for (double zoom : {0.25, 1.0, 8.0}) {
      SCOPED_TRACE(cls->ClassName().toStdString() + " at " + std::to_string(zoom));
      auto c = Make(cls);
      // The line keeps the size it is created with; the others get the same bounds, 144 by 96
      // pixels at 100 percent.
      if (cls != TKivoLine::StaticClass())
        c->SetBounds(0, 0, 1.5, 1);
      const TRendered out = Render(*c, zoom);
      // One pixel of tolerance on each side, for strokes centred on the edge.
      const QRect inside = out.Rect.adjusted(-1, -1, 1, 1);
      const int ink = CountIf(out.Image, inside, [](QRgb px) { return !IsBackground(px); });
      EXPECT_GT(ink, 10);
      // Ink in the whole image less the ink inside gives what was painted into the margin.
      const int outside = CountIf(out.Image, out.Image.rect(), [](QRgb px) { return !IsBackground(px); }) - ink;
      EXPECT_EQ(outside, 0);
    }
  }
}

TEST_F(ComponentTest, DegenerateAndHugeRectsPaintSafely) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  // Empty, flat, negative, not a number, infinite, smaller than a pixel, and far larger than the
  // image. The rectangle reaches Paint directly, without passing through the control's own bounds.
  const QRectF rects[] = {QRectF(5, 5, 0, 0),     QRectF(5, 5, 0, 30),      QRectF(5, 5, 30, 0),  QRectF(5, 5, -20, -20),
                          QRectF(nan, 5, 10, 10), QRectF(5, 5, inf, 10),    QRectF(5, 5, 0.2, 0.2),
                          QRectF(-5e6, -5e6, 1e7, 1e7), QRectF(-1e12, 0, 2e12, 50)};
  for (const TKivoClassInfo *cls : StandardComponentClasses()) {
    auto c = Make(cls);
    if (auto *shape = dynamic_cast<TKivoShape *>(c.get()))
      shape->SetFillStyle(TKivoFillStyle::bsDiagCross);
    if (auto *line = dynamic_cast<TKivoLine *>(c.get())) {
      // A dotted diagonal has the same problem, with one dash after another along its whole
      // length.
      line->SetLineStyle(TKivoLineStyle::psDot);
      line->SetLineDirection(TKivoLineDirection::ldDiagonalDown);
    }
    for (const QRectF &r : rects) {
      SCOPED_TRACE(cls->ClassName().toStdString());
      QImage img(64, 64, QImage::Format_ARGB32_Premultiplied);
      img.fill(Background);
      QPainter p(&img);
      TKivoPaintContext ctx;
      ctx.XFactor = ctx.YFactor = 96 * 8;
      ctx.Rect = r;
      QElapsedTimer timer;
      timer.start();
      EXPECT_NO_THROW(c->Paint(p, ctx));
      // Only what can be seen is drawn; a rect the size of a house must not take long.
      EXPECT_LT(timer.elapsed(), 5000);
    }
  }
}

TEST_F(ComponentTest, BarcodesEncodeOrShowWhyNot) {
  struct Case {
    TKivoBarcodeType Type;
    const char *Text;
    bool Valid;
  };
  // EAN-13 takes twelve digits and adds the check digit, or thirteen and verifies it. For
  // 590123412345 the weights 1 and 3 in turn give 83, and 7 more reaches 90, so 5901234123457 is
  // valid and an ending of 8 is not.
  const Case cases[] = {
      {TKivoBarcodeType::bcCode128, "ABC-12345", true},
      {TKivoBarcodeType::bcEAN13, "590123412345", true},
      {TKivoBarcodeType::bcEAN13, "5901234123457", true},
      {TKivoBarcodeType::bcEAN13, "5901234123458", false}, // wrong check digit
      {TKivoBarcodeType::bcEAN13, "ABCDEFGHIJKL", false},
      {TKivoBarcodeType::bcEAN13, "1234567", false},       // an EAN-8 length is not an EAN-13
      {TKivoBarcodeType::bcQRCode, "https://example.com/item?id=42", true},
      {TKivoBarcodeType::bcCode39, "CODE39", true},
      {TKivoBarcodeType::bcDataMatrix, "Data Matrix 0123", true},
      {TKivoBarcodeType::bcPDF417, "PDF417 text", true},
      {TKivoBarcodeType::bcUPCA, "03600029145", true},
      {TKivoBarcodeType::bcCode93, "CODE93", true},
      {TKivoBarcodeType::bcITF14, "1234567890123", true},
      {TKivoBarcodeType::bcAztec, "Aztec", true},
      {TKivoBarcodeType::bcCode128, "", false},
  };
  for (const Case &c : cases) {
    // The enumeration's value serves as the index into its names, so the trace shows which
    // symbology failed.
    SCOPED_TRACE(std::string(TypeInfoKivoBarcodeType()->EnumNames[static_cast<int>(c.Type)].toStdString()) + " " + c.Text);
    TKivoBarcode bc;
    bc.SetBarcodeType(c.Type);
    bc.SetText(QString::fromLatin1(c.Text));
    bc.SetBounds(0, 0, 2, 1.2);
    EXPECT_EQ(bc.IsValid(), c.Valid) << bc.ErrorText().toStdString();
    TRendered out;
    // Painted as output, not designing: a barcode that cannot be encoded has to show its problem
    // there too.
    EXPECT_NO_THROW(out = Render(bc, 1.0, false));
    const int dark = CountIf(out.Image, out.Rect, IsDark);
    const int red = CountIf(out.Image, out.Rect, IsReddish);
    if (c.Valid) {
      // At 2 by 1.2 inches the rectangle is 192 by 115 pixels, so more than 2208 dark ones are
      // needed. A lone line of text would not reach that.
      EXPECT_GT(dark, out.Rect.width() * out.Rect.height() / 10);
      EXPECT_EQ(red, 0);
    } else {
      EXPECT_FALSE(bc.ErrorText().isEmpty());
      EXPECT_GT(red, 0);
    }
  }
}

TEST_F(ComponentTest, LinearBarcodeBarsAreSharpAndRotate) {
  TKivoBarcode bc;
  bc.SetText(QStringLiteral("KIVO-2024"));
  // The readable text below the bars would add changes between dark and light of its own.
  bc.SetShowText(false);
  bc.SetBounds(0, 0, 2, 1);
  // Walks n pixels from a start and counts the changes between dark and light. Across the bars
  // there are many, along a bar almost none, so two walks tell which way the bars run.
  auto transitions = [](const QImage &img, QPoint from, QPoint step, int n) {
    int t = 0;
    bool prev = IsDark(img.pixel(from));
    for (int i = 1; i < n; ++i) {
      const bool d = IsDark(img.pixel(from + step * i));
      // The comparison adds 0 or 1.
      t += d != prev;
      prev = d;
    }
    return t;
  };
  // At 800 % every pixel across the bars is either bar or background: no grey seams.
  const TRendered big = Render(bc, 8.0, false);
  const int y = big.Rect.center().y();
  for (int x = big.Rect.left(); x <= big.Rect.right(); ++x) {
    const QRgb px = big.Image.pixel(x, y);
    // A bar edge that fell between two pixels would be blended to grey, which is neither dark nor
    // pure white.
    ASSERT_TRUE(IsDark(px) || px == qRgb(255, 255, 255)) << x << ": " << std::hex << px;
  }
  const TRendered flat = Render(bc, 1.0, false);
  const QPoint c = flat.Rect.center();
  EXPECT_GT(transitions(flat.Image, QPoint(flat.Rect.left(), c.y()), QPoint(1, 0), flat.Rect.width()), 20);
  // Down through the centre the walk stays within one bar or gap, so at most an entry and an exit
  // are allowed.
  EXPECT_LT(transitions(flat.Image, QPoint(c.x(), flat.Rect.top()), QPoint(0, 1), flat.Rect.height()), 3);
  bc.SetRotation(TKivoRotation::ro90);
  const TRendered turned = Render(bc, 1.0, false);
  // The bounds did not change with the rotation, so the centre taken from the unturned picture
  // still lies in the middle. The two limits have traded places.
  EXPECT_LT(transitions(turned.Image, QPoint(turned.Rect.left(), c.y()), QPoint(1, 0), turned.Rect.width()), 3);
  EXPECT_GT(transitions(turned.Image, QPoint(c.x(), turned.Rect.top()), QPoint(0, 1), turned.Rect.height()), 20);
}

TEST_F(ComponentTest, QRCodeKeepsSquareModules) {
  TKivoBarcode bc;
  bc.SetBarcodeType(TKivoBarcodeType::bcQRCode);
  bc.SetText(QStringLiteral("square"));
  // Without a background the ink found below is the symbol alone, not a white rectangle filling
  // the bounds.
  bc.SetBackColor(KivoNoneColor);
  bc.SetBounds(0, 0, 3, 1);
  const TRendered out = Render(bc, 1.0, false);
  const QRect ink = InkBox(out.Image);
  ASSERT_FALSE(ink.isEmpty());
  // The bounds are 288 by 96 pixels; modules stretched to fill them would make the ink three times
  // as wide as high.
  EXPECT_NEAR(ink.width(), ink.height(), 2);
  EXPECT_NEAR(ink.center().x(), out.Rect.center().x(), 2); // centred in the wide bounds
}

TEST_F(ComponentTest, ContainersAcceptTheRightChildren) {
  struct Case {
    const TKivoClassInfo *Parent;
    const TKivoClassInfo *Child;
    bool Accepts;
  };
  // Regions take bands, other regions and plain controls. Bands take controls and regions but no
  // band of either kind, and pages or reports go into none of them. Plain controls take no
  // children.
  const Case cases[] = {
      {TKivoRegion::StaticClass(), TKivoText::StaticClass(), true},
      {TKivoRegion::StaticClass(), TKivoBand::StaticClass(), true},
      {TKivoRegion::StaticClass(), TKivoDataBand::StaticClass(), true},
      {TKivoRegion::StaticClass(), TKivoRegion::StaticClass(), true},
      {TKivoRegion::StaticClass(), TKivoPage::StaticClass(), false},
      {TKivoRegion::StaticClass(), TKivoReport::StaticClass(), false},
      {TKivoBand::StaticClass(), TKivoBarcode::StaticClass(), true},
      {TKivoBand::StaticClass(), TKivoRegion::StaticClass(), true},
      {TKivoBand::StaticClass(), TKivoBand::StaticClass(), false},
      {TKivoBand::StaticClass(), TKivoDataBand::StaticClass(), false},
      {TKivoDataBand::StaticClass(), TKivoDataText::StaticClass(), true},
      {TKivoDataBand::StaticClass(), TKivoBand::StaticClass(), false},
      {TKivoDataBand::StaticClass(), TKivoGlobalPage::StaticClass(), false},
      {TKivoText::StaticClass(), TKivoText::StaticClass(), false},
      {TKivoRectangle::StaticClass(), TKivoLine::StaticClass(), false},
      {TKivoBarcode::StaticClass(), TKivoText::StaticClass(), false},
  };
  for (const Case &c : cases) {
    auto parent = Make(c.Parent);
    EXPECT_EQ(parent->AcceptsChild(c.Child), c.Accepts) << c.Parent->ClassName().toStdString() << " <- " << c.Child->ClassName().toStdString();
  }
  for (const TKivoClassInfo *cls : StandardComponentClasses()) {
    // Checked by inheritance, so the data band counts as a band.
    const bool container = cls->InheritsFrom(TKivoRegion::StaticClass()) || cls->InheritsFrom(TKivoBand::StaticClass());
    EXPECT_EQ(Make(cls)->IsContainer(), container) << cls->ClassName().toStdString();
  }
  // Bands stack in regions or lie on a page, never inside another band.
  auto band = Make(TKivoDataBand::StaticClass());
  EXPECT_TRUE(band->AcceptsParent(TKivoRegion::StaticClass()));
  EXPECT_TRUE(band->AcceptsParent(TKivoPage::StaticClass()));
  EXPECT_FALSE(band->AcceptsParent(TKivoBand::StaticClass()));
}

TEST_F(ComponentTest, FontAssignmentCopiesEveryValue) {
  TKivoText a, b;
  a.Font().SetName(QStringLiteral("Courier New"));
  a.Font().SetSize(13.5);
  a.Font().SetStyle(fsBold | fsStrikeOut);
  a.Font().SetColor(0x00336699);
  a.Font().SetCharset(204);
  // Assigning goes through the setter, which copies the values into the font b owns; the later
  // change to a's size tests exactly that.
  b.SetFont(a.Font());
  EXPECT_EQ(b.Font().Name(), QStringLiteral("Courier New"));
  EXPECT_EQ(b.Font().Size(), 13.5);
  EXPECT_EQ(b.Font().Style(), fsBold | fsStrikeOut);
  EXPECT_EQ(b.Font().Color(), 0x00336699);
  EXPECT_EQ(b.Font().Charset(), 204);
  EXPECT_EQ(b.ForeColor(), 0x00336699); // the colour toolbar's view of the font colour
  // The copy is a copy: changing the source later leaves it alone.
  a.Font().SetSize(30);
  EXPECT_EQ(b.Font().Size(), 13.5);

  // Through the generic property access, as the property panel and mirrors do it.
  TKivoMemo m;
  const TKivoPropInfo *font = TKivoMemo::StaticClass()->FindProperty(QStringLiteral("font"));
  ASSERT_NE(font, nullptr);
  // Generic access passes a sub-object as an untyped pointer to the source. The cast removes const
  // to fit the variant; the values are then read from that font.
  SetPropValue(&m, font, QVariant::fromValue(static_cast<void *>(const_cast<TKivoFont *>(&a.Font()))));
  EXPECT_EQ(m.Font().Name(), QStringLiteral("Courier New"));
  // The size is 30, since a was changed after the first copy.
  EXPECT_EQ(m.Font().Size(), 30);
  EXPECT_FALSE(PropValueEquals(&m, TKivoMemo::StaticClass()->Prototype(), font));

  // One attribute at a time, numbered as the font toolbar numbers them.
  TKivoFont f, src;
  src.SetName(QStringLiteral("Serif"));
  src.SetSize(20);
  src.SetStyle(fsBold | fsItalic | fsUnderline);
  f.SetStyle(fsStrikeOut);
  // Attribute 4 carries italic and nothing else: the source's bold and underline stay behind, and
  // the target's strike-out survives.
  f.AssignAttribute(4, src);
  EXPECT_EQ(f.Style(), fsStrikeOut | fsItalic);
  EXPECT_EQ(f.Name(), QStringLiteral("Arial"));
  // Attribute 1 is the name and attribute 2 the size.
  f.AssignAttribute(1, src);
  f.AssignAttribute(2, src);
  EXPECT_EQ(f.Name(), QStringLiteral("Serif"));
  EXPECT_EQ(f.Size(), 20);
  src.SetStyle(0);
  // Copying works both ways: with italic absent in the source, the attribute is taken away from
  // the target.
  f.AssignAttribute(4, src);
  EXPECT_EQ(f.Style(), fsStrikeOut);
}

TEST_F(ComponentTest, JustificationPlacesTheText) {
  struct Case {
    TKivoJustify Justify;
    double CentreFrom, CentreTo; // where the ink's centre lies, as a fraction of the width
  };
  // The ranges leave gaps between them, so text placed by the wrong rule cannot fall into the
  // right range. At 288 pixels wide, left-aligned ink must have its centre within the first 86.
  const Case cases[] = {{TKivoJustify::kjLeft, 0.0, 0.3}, {TKivoJustify::kjCenter, 0.4, 0.6}, {TKivoJustify::kjRight, 0.7, 1.0}};
  for (const Case &c : cases) {
    TKivoText t;
    t.SetText(QStringLiteral("Total"));
    t.SetBounds(0, 0, 3, 0.5);
    t.Font().SetSize(14);
    t.SetFontJustify(c.Justify);
    for (double zoom : {1.0, 4.0}) {
      // Painted without designing, so that no design outline enlarges the ink box.
      const TRendered out = Render(t, zoom, false);
      const QRect ink = InkBox(out.Image);
      ASSERT_FALSE(ink.isEmpty());
      const double centre = double(ink.center().x() - out.Rect.left()) / out.Rect.width();
      EXPECT_GE(centre, c.CentreFrom) << static_cast<int>(c.Justify) << " at " << zoom;
      EXPECT_LE(centre, c.CentreTo) << static_cast<int>(c.Justify) << " at " << zoom;
    }
  }
}

TEST_F(ComponentTest, TextScalesWithTheZoomAndKeepsItsLineBreaks) {
  TKivoMemo m;
  // Long enough to need several lines in a box two inches wide.
  m.SetLines(QStringLiteral("The quick brown fox jumps over the lazy dog and keeps running through the field"));
  m.SetBounds(0, 0, 2, 1.5);
  const QRect small = InkBox(Render(m, 1.0, false).Image);
  const QRect large = InkBox(Render(m, 4.0, false).Image);
  ASSERT_FALSE(small.isEmpty());
  ASSERT_FALSE(large.isEmpty());
  // Four times the zoom gives four times the text, wrapped at the same words.
  EXPECT_NEAR(double(large.height()) / small.height(), 4.0, 0.5);
  // The width shows the same line breaks: had the text wrapped at other words, the longest line
  // would not have grown by the same factor.
  EXPECT_NEAR(double(large.width()) / small.width(), 4.0, 0.5);
  EXPECT_GT(small.height(), 30); // wrapped onto several lines

  TKivoText t;
  t.SetAutoSize(true);
  t.SetText(QStringLiteral("Short"));
  t.AdjustSize();
  const double shortWidth = t.Width();
  t.SetText(QStringLiteral("A good deal longer than that"));
  t.AdjustSize();
  EXPECT_GT(shortWidth, 0.2);
  EXPECT_GT(t.Width(), shortWidth * 2);
  // Ten points are 10 / 72 of an inch; with a line spacing of 1.16 that makes about 0.161 inches.
  EXPECT_NEAR(t.Height(), 10.0 / 72.0 * 1.16, 0.05); // one line of ten points
}

TEST_F(ComponentTest, EmptyTextsShowTheirNameOnlyWhileDesigning) {
  TKivoDataText d;
  d.SetNameQuiet(QStringLiteral("DataText1"));
  d.SetBounds(0, 0, 1.5, 0.3);
  EXPECT_EQ(d.DesignText(), QString());
  // While designing, the name stands in for the missing text, so an empty control can still be
  // seen and found.
  EXPECT_GT(CountIf(Render(d, 1.0, true).Image, QRect(0, 0, 400, 400), [](QRgb p) { return !IsBackground(p); }), 50);
  const TRendered printed = Render(d, 1.0, false);
  EXPECT_EQ(CountIf(printed.Image, printed.Image.rect(), [](QRgb p) { return !IsBackground(p); }), 0);
}

TEST_F(ComponentTest, DataTextsReadTheirBandsDataView) {
  // Declared before the band, so the band that refers to it is destroyed first.
  TKivoDataObject view;
  view.SetNameQuiet(QStringLiteral("Customers"));
  auto band = CreateKivo<TKivoDataBand>();
  band->SetNameQuiet(QStringLiteral("DataBand1"));
  band->SetDataView(&view);
  // The band owns the new text; the pointer kept here is for access alone.
  auto *text = static_cast<TKivoDataText *>(band->InsertChild(CreateKivo<TKivoDataText>()));
  text->SetDataField(QStringLiteral("City"));
  // The text has no view of its own. The effective one is looked up from the band that contains
  // it, and the property itself stays null.
  EXPECT_EQ(text->DataView(), nullptr);
  EXPECT_EQ(text->EffectiveDataView(), &view);
  EXPECT_EQ(text->DesignText(), QStringLiteral("Customers.City"));
  EXPECT_TRUE(band->HeaderCaption().contains(QStringLiteral("Customers")));
  band->SetMasterBand(band.get());
  // A band cannot be its own master: the setter refuses and the reference stays null, which keeps
  // a walk along the masters from running in a circle.
  EXPECT_EQ(band->MasterBand(), nullptr);

  // Null values keep the types a stream gives back.
  text->SetNullValue(QVariant(int(5)));
  // Whole numbers are widened to 64 bits and single floats to double, so a value compares equal
  // with itself after it was written and read.
  EXPECT_EQ(text->NullValue().typeId(), QMetaType::LongLong);
  text->SetNullValue(QVariant(3.5f));
  EXPECT_EQ(text->NullValue().typeId(), QMetaType::Double);
  text->SetNullValue(QVariant(QStringLiteral("n/a")));
  EXPECT_EQ(text->NullValue(), QVariant(QStringLiteral("n/a")));
}

TEST_F(ComponentTest, LineWidthsScaleInPointsAndHairlinesStayThin) {
  struct Case {
    double Width;
    TKivoLineWidthType Type;
    double Zoom;
    int Pixels;
  };
  // Points become pixels by 96 / 72 and the zoom: 3 points give 4 pixels at 100 percent and 8 at
  // 200, and 4.5 points at 800 percent give 48. A quarter point at 25 percent would be 0.08 pixels
  // and is raised to 1.
  const Case cases[] = {
      {1, TKivoLineWidthType::wtPixels, 8.0, 1},   // the hairline at any zoom
      {1, TKivoLineWidthType::wtPixels, 0.25, 1},
      {3, TKivoLineWidthType::wtPoints, 1.0, 4},   // 3 pt at 96 dpi
      {3, TKivoLineWidthType::wtPoints, 2.0, 8},
      {0.25, TKivoLineWidthType::wtPoints, 0.25, 1}, // never thinner than a pixel
      {4.5, TKivoLineWidthType::wtPoints, 8.0, 48},
  };
  for (const Case &c : cases) {
    TKivoLine line;
    line.SetBounds(0, 0, 1, 0.5);
    line.SetLineWidth(c.Width);
    line.SetLineWidthType(c.Type);
    const TRendered out = Render(line, c.Zoom, false);
    const int x = out.Rect.center().x();
    // The line is horizontal, so the dark pixels in one column through its middle are its
    // thickness. The column takes in the full height, so no part of a thick line is missed.
    const int thick = CountIf(out.Image, QRect(x, 0, 1, out.Image.height()), IsDark);
    EXPECT_EQ(thick, c.Pixels) << c.Width << " " << static_cast<int>(c.Type) << " at " << c.Zoom;
  }
  TKivoLine none;
  // Zero is no line at all, not a hairline raised to one pixel.
  none.SetLineWidth(0);
  const TRendered out = Render(none, 1.0, false);
  EXPECT_EQ(CountIf(out.Image, out.Image.rect(), [](QRgb p) { return !IsBackground(p); }), 0);
}

TEST_F(ComponentTest, FillStylesPaintTheirPatterns) {
  auto interior = [](TKivoFillStyle style) {
    TKivoRectangle r;
    r.SetBounds(0, 0, 1, 1);
    r.SetBackColor(0x000000FF); // red
    r.SetFillStyle(style);
    // No outline, and four pixels are cut off on each side as well, so that the pattern alone is
    // measured.
    r.SetLineWidth(0);
    const TRendered out = Render(r, 2.0, false);
    return out.Image.copy(out.Rect.adjusted(4, 4, -4, -4));
  };
  // Pure fill colour: antialiased pixels near the background fall outside, as does the background
  // itself.
  auto isFill = [](QRgb p) { return qRed(p) > 200 && qGreen(p) < 60; };
  auto share = [&](const QImage &img) { return double(CountIf(img, img.rect(), isFill)) / (img.width() * img.height()); };
  EXPECT_GT(share(interior(TKivoFillStyle::bsSolid)), 0.99);
  EXPECT_EQ(share(interior(TKivoFillStyle::bsClear)), 0.0);
  for (TKivoFillStyle s : {TKivoFillStyle::bsHorizontal, TKivoFillStyle::bsVertical, TKivoFillStyle::bsFDiagonal, TKivoFillStyle::bsBDiagonal,
                           TKivoFillStyle::bsCross, TKivoFillStyle::bsDiagCross}) {
    // A pattern must leave gaps and still be visible: below 3 percent it is all but missing, above
    // 60 it is close to solid.
    const double sh = share(interior(s));
    EXPECT_GT(sh, 0.03) << static_cast<int>(s);
    EXPECT_LT(sh, 0.6) << static_cast<int>(s);
  }
  // Counts rows that are fill from side to side. Horizontal lines give some and vertical ones
  // none, until the picture is turned by 90 degrees.
  auto fullRows = [&](const QImage &img) {
    int n = 0;
    for (int y = 0; y < img.height(); ++y)
      n += CountIf(img, QRect(0, y, img.width(), 1), isFill) == img.width();
    return n;
  };
  const QImage h = interior(TKivoFillStyle::bsHorizontal);
  const QImage v = interior(TKivoFillStyle::bsVertical);
  EXPECT_GT(fullRows(h), 5);
  EXPECT_EQ(fullRows(v), 0);
  EXPECT_GT(fullRows(v.transformed(QTransform().rotate(90))), 5);
  // Forward diagonals fall from left to right, backward ones rise.
  const QImage f = interior(TKivoFillStyle::bsFDiagonal), b = interior(TKivoFillStyle::bsBDiagonal);
  // Follows a slanted path down the first ten rows, one column to the side per row, from every
  // starting column. The best path tells the direction of the stripes.
  auto along = [&](const QImage &img, int dx) {
    int best = 0;
    for (int x0 = 0; x0 < img.width(); ++x0) {
      int run = 0;
      for (int i = 0; i < 10; ++i) {
        const int x = x0 + dx * i;
        // The bounds are tested first, so no pixel outside the image is read on paths that leave
        // it.
        run += x >= 0 && x < img.width() && i < img.height() && isFill(img.pixel(x, i));
      }
      best = std::max(best, run);
    }
    return best;
  };
  // Nine of ten points are enough, which forgives one antialiased pixel on the path.
  EXPECT_GE(along(f, 1), 9);
  EXPECT_GE(along(b, -1), 9);
}

TEST_F(ComponentTest, BitmapsShowTheirPictureOrAPlaceholder) {
  QImage red(40, 20, QImage::Format_RGB32);
  red.fill(qRgb(255, 0, 0));
  TKivoBitmap bmp;
  bmp.SetBounds(0, 0, 1, 1);
  bmp.SetPicture(Png(red));
  EXPECT_FALSE(bmp.PictureInvalid());
  TRendered out = Render(bmp, 1.0, false);
  EXPECT_EQ(out.Image.pixel(out.Rect.center()), qRgb(255, 0, 0));
  // Kept in proportion: the 2:1 picture leaves bands above and below in a square.
  EXPECT_TRUE(IsBackground(out.Image.pixel(out.Rect.center().x(), out.Rect.top() + 3)));
  bmp.SetKeepAspect(false);
  out = Render(bmp, 1.0, false);
  EXPECT_EQ(out.Image.pixel(out.Rect.center().x(), out.Rect.top() + 3), qRgb(255, 0, 0));
  // Its own size: 40 pixels at 96 dpi, centred; 320 at 800 %.
  bmp.SetStretch(false);
  out = Render(bmp, 8.0, false);
  const QRect ink = InkBox(out.Image);
  // The zoom still applies: 40 pixels times 8.
  EXPECT_NEAR(ink.width(), 320, 2);
  EXPECT_NEAR(ink.center().x(), out.Rect.center().x(), 2);

  // Plain text, a PNG cut off after 30 bytes, and a bare PNG signature: no picture at all, a
  // damaged one, and one with nothing after its header.
  for (const QByteArray &junk : {QByteArray("not a picture"), Png(red).left(30), QByteArray("\x89PNG\r\n\x1a\n", 8)}) {
    bmp.SetPicture(junk);
    EXPECT_TRUE(bmp.PictureInvalid());
    EXPECT_NO_THROW(out = Render(bmp, 1.0, false));
    // The placeholder is drawn in output too, so a broken picture does not leave a silent gap.
    EXPECT_GT(CountIf(out.Image, out.Rect, IsReddish), 0);
  }
}

TEST_F(ComponentTest, ColoursConvertFromTheStoredEncoding) {
  // The stored form is blue, green, red from the high byte down: 0xFF is blue, 0x80 green and 0x40
  // red.
  EXPECT_EQ(KivoColorToQColor(0x00FF8040), QColor(0x40, 0x80, 0xFF));
  EXPECT_EQ(KivoColorToQColor(KivoWhite), QColor(Qt::white));
  EXPECT_EQ(KivoColorToQColor(KivoNoneColor).alpha(), 0);
  EXPECT_EQ(KivoColorToQColor(static_cast<TColor>(0x80000005)), QColor(Qt::white)); // the window colour
}

TEST_F(ComponentTest, BandHeaderNamesTheBandAndItsType) {
  auto band = CreateKivo<TKivoBand>();
  band->SetNameQuiet(QStringLiteral("Header"));
  band->SetBandType(TKivoBandType::btGroupFooter);
  // The type appears as separate words, without the prefix of the enumeration's name.
  EXPECT_EQ(band->HeaderCaption(), QStringLiteral("Header: Group Footer"));
  band->SetBounds(0, 0, 3, 1);
  const TRendered out = Render(*band, 1.0);
  TKivoPaintContext ctx;
  // HeaderRect gets no more than the rectangle, the same one the band was painted into, so the
  // strip lies in image coordinates.
  ctx.Rect = QRectF(out.Rect);
  const QRect strip = TKivoBand::HeaderRect(ctx).toRect();
  EXPECT_GE(strip.height(), 13);
  EXPECT_EQ(strip.top(), out.Rect.top());
  // The strip is filled and carries dark caption text; below it the band is see-through.
  EXPECT_GT(CountIf(out.Image, strip, [](QRgb p) { return qGray(p) < 90; }), 10);
  EXPECT_TRUE(IsBackground(out.Image.pixel(out.Rect.center().x(), out.Rect.bottom() - 10)));
  // Outside the designer a band has nothing of its own to draw.
  EXPECT_EQ(CountIf(Render(*band, 1.0, false).Image, QRect(0, 0, 1000, 1000), [](QRgb p) { return !IsBackground(p); }), 0);
}

namespace {

// Paints as output does (no screen), through a view transform that maps one to one, so
// that nothing written as pixels either stands in for the plain drawing.
TRendered RenderDirect(const TKivoControl &c, double zoom, bool designing = true) {
  // The geometry matches Render exactly, margin included, so the two images have the same size and
  // can be compared pixel by pixel.
  const double f = 96.0 * zoom;
  const QRectF rect(10, 10, std::round(c.Width() * f), std::round(c.Height() * f));
  TRendered out;
  out.Rect = rect.toRect();
  out.Image = QImage(static_cast<int>(rect.right()) + 11, static_cast<int>(rect.bottom()) + 11, QImage::Format_ARGB32_Premultiplied);
  out.Image.fill(Background);
  QPainter p(&out.Image);
  // Setting viewport and window switches on the painter's view transform. It maps each point to
  // itself, but code that looks for an untransformed painter takes its general route.
  p.setViewport(out.Image.rect());
  p.setWindow(out.Image.rect());
  TKivoPaintContext ctx;
  ctx.XFactor = ctx.YFactor = f;
  ctx.Designing = designing;
  ctx.Rect = rect;
  c.Paint(p, ctx);
  return out;
}

// The largest difference of one colour channel between two images of the same size.
int MaxDifference(const QImage &a, const QImage &b) {
  // 256 is more than two channel values can differ, so images of unlike size fail any tolerance.
  if (a.size() != b.size())
    return 256;
  int worst = 0;
  for (int y = 0; y < a.height(); ++y)
    for (int x = 0; x < a.width(); ++x) {
      const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
      worst = std::max({worst, std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)), std::abs(qBlue(p) - qBlue(q))});
    }
  return worst;
}

// How many pixels differ by more than tolerance in a colour channel.
int DifferentPixels(const QImage &a, const QImage &b, int tolerance) {
  // With unlike sizes every pixel counts as different, so the result exceeds a small allowance.
  if (a.size() != b.size())
    return a.width() * a.height();
  int n = 0;
  for (int y = 0; y < a.height(); ++y)
    for (int x = 0; x < a.width(); ++x) {
      const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
      // The largest of the three channel differences decides, so a pixel counts once however many
      // channels are off.
      n += std::max({std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)), std::abs(qBlue(p) - qBlue(q))}) > tolerance;
    }
  return n;
}

// Compositing a kept text picture rounds a little differently from drawing the glyphs
// straight onto the page; anything beyond that is a wrong picture.
constexpr int PictureTolerance = 3;

// Sets a property by its published name. An unknown name fails the test, but the assertion leaves
// just this helper; the caller goes on.
void SetProp(TKivoPersistent *obj, const TKivoClassInfo *cls, const char *name, const QVariant &value) {
  const TKivoPropInfo *prop = cls->FindProperty(QString::fromLatin1(name));
  ASSERT_NE(prop, nullptr) << name;
  SetPropValue(obj, prop, value);
}

} // namespace

TEST_F(ComponentTest, FastPaintingGivesThePixelsOfThePlainDrawing) {
  std::vector<std::unique_ptr<TKivoControl>> controls;
  // Builds a text, moves it into the list and returns a plain pointer for further settings. The
  // pointer survives the growth of the list, because the list moves the owning pointers and not
  // the controls.
  auto text = [&](const QString &s, TKivoJustify j, bool wrap, double size) {
    auto t = std::make_unique<TKivoText>();
    t->SetNameQuiet(QStringLiteral("Text1"));
    t->SetText(s);
    t->SetFontJustify(j);
    t->SetWordWrap(wrap);
    t->Font().SetSize(size);
    t->SetBounds(0, 0, 1.3, 0.45);
    controls.push_back(std::move(t));
    return static_cast<TKivoText *>(controls.back().get());
  };
  text(QStringLiteral("Left"), TKivoJustify::kjLeft, false, 10);
  text(QStringLiteral("Centred"), TKivoJustify::kjCenter, false, 12);
  text(QStringLiteral("Block text that wraps over lines"), TKivoJustify::kjBlock, true, 9);
  text(QStringLiteral("Far too long to fit on its line"), TKivoJustify::kjRight, false, 14);
  // An empty text paints its name while designing, so that way of drawing is compared too.
  text(QString(), TKivoJustify::kjLeft, false, 10);
  TKivoText *framed = text(QStringLiteral("Framed"), TKivoJustify::kjCenter, false, 10);
  framed->SetTransparent(false);
  framed->SetBackColor(0x00C0FFFF);
  framed->Frame().SetVisible(true);
  framed->Frame().SetWidth(2);
  auto rect = [&](double width, TKivoLineWidthType type, TKivoFillStyle fill, TColor back, double radius) {
    auto r = std::make_unique<TKivoRectangle>();
    r->SetLineWidth(width);
    r->SetLineWidthType(type);
    r->SetFillStyle(fill);
    r->SetBackColor(back);
    r->SetCornerRadius(radius);
    r->SetBounds(0, 0, 0.9, 0.35);
    controls.push_back(std::move(r));
  };
  rect(1, TKivoLineWidthType::wtPixels, TKivoFillStyle::bsSolid, KivoWhite, 0);
  rect(3, TKivoLineWidthType::wtPoints, TKivoFillStyle::bsSolid, 0x0000C0FF, 0);
  rect(1, TKivoLineWidthType::wtPixels, TKivoFillStyle::bsClear, KivoWhite, 0);
  rect(0, TKivoLineWidthType::wtPixels, TKivoFillStyle::bsSolid, 0x00FF8000, 0);
  // Twenty points are about 27 pixels at 100 percent and the shape is 34 high, so the top and
  // bottom strokes overlap and leave no inside to fill.
  rect(20, TKivoLineWidthType::wtPoints, TKivoFillStyle::bsSolid, KivoWhite, 0); // wider than the shape
  // Rounded corners cannot be drawn as plain filled rectangles.
  rect(2, TKivoLineWidthType::wtPixels, TKivoFillStyle::bsSolid, KivoWhite, 0.05);
  for (auto direction : {TKivoLineDirection::ldHorizontal, TKivoLineDirection::ldVertical}) {
    // At 100 percent these are 1.33, 2.67 and 4 pixels, so the rounding of a thickness is tested
    // along with whole values.
    for (double width : {1.0, 2.0, 3.0}) {
      auto l = std::make_unique<TKivoLine>();
      l->SetLineDirection(direction);
      l->SetLineWidth(width);
      l->SetLineWidthType(TKivoLineWidthType::wtPoints);
      l->SetBounds(0, 0, 0.7, 0.33);
      controls.push_back(std::move(l));
    }
  }
  for (size_t k = 0; k < controls.size(); ++k) {
    const auto &c = controls[k];
    for (double zoom : {0.25, 1.0, 4.0, 8.0}) {
      SCOPED_TRACE(c->ClassName().toStdString() + " " + std::to_string(k) + " at " + std::to_string(zoom));
      // Painted once per zoom as the reference for both passes below.
      const QImage plain = RenderDirect(*c, zoom).Image;
      // Twice: the first paint may make a picture, the second shows it.
      for (int i = 0; i < 2; ++i) {
        const QImage fast = Render(*c, zoom).Image;
        // Texts may differ slightly at many pixels, because a kept picture is composited. Shapes
        // must match exactly except at up to four pixels, however large the difference there.
        if (dynamic_cast<TKivoTextControl *>(c.get()))
          EXPECT_LE(MaxDifference(fast, plain), PictureTolerance);
        else // stroking leaves the corners where an outline closes a little light
          EXPECT_LE(DifferentPixels(fast, plain, 0), 4);
      }
    }
  }
}

TEST_F(ComponentTest, KeptTextPicturesFollowEveryChange) {
  const TKivoClassInfo *text = TKivoText::StaticClass(), *font = TKivoFont::StaticClass(), *frame = TKivoFrame::StaticClass();
  // Lives outside the cases, since one of them passes its address as the source for a whole font.
  TKivoFont serif;
  serif.SetName(QStringLiteral("Serif"));
  serif.SetSize(13);
  serif.SetStyle(fsItalic);
  struct Case {
    const char *What;
    std::function<void(TKivoText &)> Change;
  };
  // Every change goes through the generic property path, as the property panel and
  // streams write them.
  const Case cases[] = {
      {"text", [&](TKivoText &t) { SetProp(&t, text, "Text", QStringLiteral("Changed")); }},
      {"font size", [&](TKivoText &t) { SetProp(&t.Font(), font, "Size", 16.0); }},
      {"font name", [&](TKivoText &t) { SetProp(&t.Font(), font, "Name", QStringLiteral("Serif")); }},
      {"font style", [&](TKivoText &t) { SetProp(&t.Font(), font, "Style", QVariant::fromValue<qint64>(fsBold)); }},
      {"whole font", [&](TKivoText &t) { SetProp(&t, text, "Font", QVariant::fromValue(static_cast<void *>(&serif))); }},
      {"colour", [&](TKivoText &t) { SetProp(&t, text, "ForeColor", QVariant::fromValue<qint64>(0x0000FF)); }},
      {"justify", [&](TKivoText &t) { SetProp(&t, text, "FontJustify", QVariant::fromValue<qint64>(2)); }},
      {"word wrap", [&](TKivoText &t) { SetProp(&t, text, "WordWrap", QVariant::fromValue<qint64>(1)); }},
      {"back colour",
       [&](TKivoText &t) {
         // Comes first because a transparent text does not show its back colour, and the change
         // would then be invisible.
         SetProp(&t, text, "Transparent", QVariant::fromValue<qint64>(0));
         SetProp(&t, text, "BackColor", QVariant::fromValue<qint64>(0x00FFFF));
       }},
      {"frame", [&](TKivoText &t) { SetProp(&t.Frame(), frame, "Visible", QVariant::fromValue<qint64>(1)); }},
      {"empty text shows the new name",
       [&](TKivoText &t) {
         t.SetText(QString());
         // Painting the empty text now makes a picture of the old name, so the new name that
         // follows has something stale to replace.
         Render(t, 1.0);
         t.SetNameQuiet(QStringLiteral("Renamed"));
       }},
      {"size", [&](TKivoText &t) { t.SetWidth(t.Width() + 0.2); }},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.What);
    TKivoText t;
    t.SetNameQuiet(QStringLiteral("Text1"));
    t.SetText(QStringLiteral("The text before any change"));
    t.SetBounds(0, 0, 1.6, 0.5);
    const QImage before = Render(t, 1.0).Image;
    // A repeat must give identical pixels, which also makes sure that a picture exists before the
    // change.
    ASSERT_LE(MaxDifference(Render(t, 1.0).Image, before), 0); // the kept picture
    c.Change(t);
    const QImage after = Render(t, 1.0).Image;
    const QImage plain = RenderDirect(t, 1.0).Image;
    // If the change did not alter the plain drawing, an outdated picture would pass the next check
    // as well. For the case of a new size the images differ in size, which gives 256.
    EXPECT_GT(MaxDifference(plain, before), 40); // the change shows at all
    EXPECT_LE(MaxDifference(after, plain), PictureTolerance);
  }
}

TEST_F(ComponentTest, TextPicturesStayCorrectWhileTheSizeFlickersAndTheBudgetRunsOut) {
  TKivoText t;
  t.SetText(QStringLiteral("Dragged along"));
  t.SetBounds(0, 0, 1.2, 0.3);
  // A dragged control lands on sizes a pixel apart in turn; each paint must match its own.
  for (int i = 0; i < 12; ++i) {
    SCOPED_TRACE(i);
    // One 96th of an inch is one pixel here. Three widths and two heights make six sizes, and
    // twelve rounds meet each of them twice, never the same size twice in a row.
    t.SetWidth(1.2 + (i % 3) / 96.0);
    t.SetHeight(0.3 + (i % 2) / 96.0);
    EXPECT_LE(MaxDifference(Render(t, 1.0).Image, RenderDirect(t, 1.0).Image), PictureTolerance);
  }

  // The budget is shared by all pictures, so the old value is remembered and put back at the end.
  // The checks between do not stop the test, so that line is reached.
  const std::int64_t budget = KivoPictureBudget();
  // A picture of a whole box of 96 by 29 pixels at four bytes each takes 11136 bytes, so six of
  // that size could not be kept together.
  SetKivoPictureBudget(40000);
  std::vector<std::unique_ptr<TKivoText>> texts;
  for (int i = 0; i < 6; ++i) {
    auto x = std::make_unique<TKivoText>();
    x->SetText(QStringLiteral("Text number %1").arg(i));
    x->SetBounds(0, 0, 1.0, 0.3);
    texts.push_back(std::move(x));
  }
  // In the second round some texts may have lost their pictures to others; they have to be made
  // again correctly.
  for (int round = 0; round < 2; ++round)
    for (const auto &x : texts) {
      EXPECT_LE(MaxDifference(Render(*x, 1.0).Image, RenderDirect(*x, 1.0).Image), PictureTolerance);
      // Tested after each paint rather than at the end, as the limit holds at every moment.
      EXPECT_LE(KivoPictureBytes(), 40000);
    }
  texts.clear();
  SetKivoPictureBudget(budget);
}

namespace {

// Paints c into its rectangle on a plain painter (whole pixels, no transform), for the
// designer's screen when screen is set, for output when not.
QImage PaintFor(const TKivoControl &c, TKivoScreenPaint *screen, double zoom = 1.0) {
  // The painter is left without a transform, and the image is one pixel smaller each way than
  // those of Render and RenderDirect.
  const double f = 96.0 * zoom;
  QImage image(static_cast<int>(std::round(c.Width() * f)) + 20, static_cast<int>(std::round(c.Height() * f)) + 20,
               QImage::Format_ARGB32_Premultiplied);
  image.fill(Background);
  QPainter p(&image);
  TKivoPaintContext ctx;
  ctx.XFactor = ctx.YFactor = f;
  ctx.Rect = QRectF(10, 10, std::round(c.Width() * f), std::round(c.Height() * f));
  ctx.Screen = screen;
  c.Paint(p, ctx);
  return image;
}

} // namespace

TEST_F(ComponentTest, OutputPaintsEveryTextWholeWhateverTheScreenWouldDo) {
  // 2 points are 2.7 pixels at 100 %: the screen greeks them.
  TKivoText tiny;
  tiny.SetNameQuiet(QStringLiteral("Tiny"));
  tiny.SetText(QStringLiteral("Total of the quarter"));
  tiny.Font().SetSize(2);
  tiny.SetBounds(0, 0, 1.2, 0.1);
  TKivoText legible;
  legible.SetNameQuiet(QStringLiteral("Legible"));
  legible.SetText(QStringLiteral("Total of the quarter"));
  legible.SetBounds(0, 0, 1.6, 0.3);
  // The counter covers all pictures, including those of other controls, so the checks below
  // compare with this start and not with zero.
  const std::int64_t kept = KivoPictureCount();

  // Output: the plain drawing, glyphs and all, and nothing kept.
  for (const TKivoText *t : {&tiny, &legible}) {
    SCOPED_TRACE(t->Name().toStdString());
    // The reference image is cut to the size of the other one: 20 pixels of margin here against 21
    // there. Without the cut, MaxDifference would report 256.
    EXPECT_LE(MaxDifference(PaintFor(*t, nullptr), RenderDirect(*t, 1.0).Image.copy(0, 0, PaintFor(*t, nullptr).width(),
                                                                                     PaintFor(*t, nullptr).height())),
              PictureTolerance);
  }
  EXPECT_EQ(KivoPictureCount(), kept);

  // The screen: the tiny text is a bar inside its box, not its glyphs, and keeps no picture.
  TKivoScreenPaint screen;
  const QImage greeked = PaintFor(tiny, &screen);
  EXPECT_GT(MaxDifference(greeked, PaintFor(tiny, nullptr)), 10);
  EXPECT_EQ(KivoPictureCount(), kept);
  const QRect ink = InkBox(greeked);
  // The box is 1.2 by 0.1 inches, rounded to 115 by 10 pixels, and starts at the margin of 10.
  EXPECT_TRUE(QRect(10, 10, 115, 10).contains(ink)) << ink.x() << "," << ink.y() << " " << ink.width() << "x" << ink.height();

  // A frame out of time: the legible text stands in as bars and counts as deferred; a
  // frame with time draws and keeps it, as output draws it.
  TKivoScreenPaint late{QDeadlineTimer(0)};
  for (int i = 0; i < TKivoScreenPaint::MinPictures; ++i)
    ASSERT_TRUE(late.MayMakePicture());
  const QImage standIn = PaintFor(legible, &late);
  EXPECT_EQ(late.Deferred(), 1);
  EXPECT_EQ(KivoPictureCount(), kept);
  EXPECT_GT(MaxDifference(standIn, PaintFor(legible, nullptr)), 40);
  // A fresh frame without a deadline makes the picture that the late one put off.
  TKivoScreenPaint whole;
  EXPECT_LE(MaxDifference(PaintFor(legible, &whole), PaintFor(legible, nullptr)), PictureTolerance);
  EXPECT_EQ(whole.Deferred(), 0);
  // One more than at the start: the legible text's, made by the last frame and not by the output
  // paints.
  EXPECT_EQ(KivoPictureCount(), kept + 1);
}

TEST_F(ComponentTest, DesignOutlinesWrittenAsPixelsAreTheStrokedOnes) {
  struct Case {
    int W, H;
    QRect Clip; // none when null
  };
  // Single pixels, thin strips and odd and even sizes test how the pattern runs around the
  // corners. The first clip leaves a piece of the bottom edge alone, so the pattern must be in
  // step even where its start is cut off.
  const Case cases[] = {{1, 1, {}},  {2, 2, {}},  {3, 3, {}},   {1, 7, {}},  {9, 1, {}},
                        {9, 7, {}},  {40, 30, {}}, {200, 3, {}}, {40, 30, QRect(25, 20, 15, 30)}, {9, 7, QRect(0, 0, 14, 13)}};
  for (const Case &c : cases) {
    SCOPED_TRACE(std::to_string(c.W) + "x" + std::to_string(c.H) + (c.Clip.isNull() ? "" : " clipped"));
    // Both begin as one shared image; filling them in the loop gives each its own pixels.
    QImage written(c.W + 20, c.H + 20, QImage::Format_RGB32), stroked = written;
    for (QImage *image : {&written, &stroked}) {
      image->fill(Background);
      QPainter p(image);
      // This selects the stroking route for the second image; the first painter has no transform.
      if (image == &stroked) { // a view transform that maps one to one: the stroke
        p.setViewport(image->rect());
        p.setWindow(image->rect());
      }
      if (!c.Clip.isNull())
        p.setClipRect(c.Clip);
      KivoDrawDesignOutline(p, QRectF(10, 10, c.W, c.H));
    }
    EXPECT_LE(MaxDifference(written, stroked), 1);
    if (c.W > 1 || c.H > 1) { // a single pixel has no dot of the pattern
      EXPECT_GT(CountIf(written, written.rect(), [](QRgb p) { return !IsBackground(p); }), 0);
    }
  }
}

TEST_F(ComponentTest, GreekedTextLiesWhereItsLinesWould) {
  // Bars in the text's colour at part strength, placed by its alignment, one per line.
  struct Case {
    const char *What;
    int Flags;
    QString Text;
    int Lines;
  };
  const QString line = QStringLiteral("Twelve chars");
  // A character counts as about 2.75 pixels wide. Four times twelve make 132 pixels, which wrap
  // into two lines in a box of 80; five times twelve on a single line would be 165 and must be cut
  // at the box.
  const Case cases[] = {
      {"left", Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, line, 1},
      {"centred", Qt::AlignHCenter | Qt::AlignTop | Qt::TextSingleLine, line, 1},
      {"right", Qt::AlignRight | Qt::AlignTop | Qt::TextSingleLine, line, 1},
      {"lines of a memo", Qt::AlignLeft | Qt::AlignTop, line + QLatin1Char('\n') + line + QLatin1Char('\n') + line, 3},
      {"wrapped", Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, line + line + line + line, 2},
      {"too long for its box", Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, line + line + line + line + line, 1},
  };
  const QRectF box(10, 10, 80, 20);
  const double pixels = 5; // a line is about 6 pixels high, its bar 3
  for (const Case &c : cases) {
    SCOPED_TRACE(c.What);
    for (bool direct : {true, false}) { // written as pixels, and through the painter
      QImage image(100, 40, QImage::Format_RGB32);
      image.fill(Qt::white);
      QPainter p(&image);
      if (!direct) {
        p.setViewport(image.rect());
        p.setWindow(image.rect());
      }
      KivoDrawGreekedText(p, box, c.Flags, c.Text, pixels, 1.0, Qt::black);
      // Ends painting before the pixels are read.
      p.end();
      // The extent starts inside out and closes around the first grey pixel; bottom staying at -1
      // means nothing was drawn.
      int top = 1000, bottom = -1, left = 1000, right = -1, rows = 0;
      bool inRow = false;
      for (int y = 0; y < image.height(); ++y) {
        bool any = false;
        for (int x = 0; x < image.width(); ++x)
          if (qGray(image.pixel(x, y)) < 250) {
            any = true;
            top = std::min(top, y), bottom = std::max(bottom, y), left = std::min(left, x), right = std::max(right, x);
            // Black at part strength gives a mid grey. Anything darker would mean glyphs or bars
            // painted over one another.
            EXPECT_GT(qGray(image.pixel(x, y)), 120) << "grey, not black glyphs";
          }
        // A row starts a new bar when it has ink and the one above has none, so a bar three pixels
        // high counts once.
        rows += any && !inRow;
        inRow = any;
      }
      ASSERT_GE(bottom, 0) << "no bar at all";
      // Holds for the overlong text too, whose bar must end at the edge of the box.
      EXPECT_TRUE(box.toRect().contains(QRect(QPoint(left, top), QPoint(right, bottom))));
      EXPECT_EQ(rows, c.Lines);
      const int width = right - left + 1;
      if (c.Flags & Qt::AlignRight) {
        // The box covers columns 10 to 89, being 80 wide.
        EXPECT_EQ(right, 89);
      } else if (c.Flags & Qt::AlignHCenter) {
        // The free space left and right of the bar may differ by one pixel, as an odd remainder
        // cannot be split evenly.
        EXPECT_LE(std::abs((left - 10) - (89 - right)), 1);
      } else {
        EXPECT_EQ(left, 10);
      }
      // Twelve characters take about half their height each.
      if (c.Lines == 1 && c.Text == line) {
        // 12 * 0.55 * 5 is 33 pixels; two more or less allow for rounding at both ends.
        EXPECT_NEAR(width, 12 * 0.55 * pixels, 2);
      }
    }
  }
}
