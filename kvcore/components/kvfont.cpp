/*
 * Publishes the font's attributes as properties and turns them into a QFont. Values read through
 * the properties pass the same setters as values set in code, so the ranges kept there hold for
 * both. Only family and style reach the QFont; size, colour and charset have to be applied
 * separately by whoever paints.
 */
#include "kvcore/components/kvfont.h"

const TKivoTypeInfo *TypeInfoFontStyles() {
  // The names stand in the order of the bits of TKivoFontStyle, from fsBold for 1 to fsStrikeOut
  // for 8, so the two lists must change together.
  static const TKivoTypeInfo *t = MakeSetType(
      QStringLiteral("TFontStyles"), {QStringLiteral("fsBold"), QStringLiteral("fsItalic"), QStringLiteral("fsUnderline"), QStringLiteral("fsStrikeOut")});
  return t;
}

KIVO_IMPLEMENT_CLASS(TKivoFont, TKivoPersistent::StaticClass(), KIVO_FACTORY(TKivoFont)) {
  using T = TKivoFont;
  cls.AddProperty(kvprop::Str<T>(QStringLiteral("Name"), [](const T &o) { return o.Name(); }, [](T &o, const QString &v) { o.SetName(v); }));
  cls.AddProperty(kvprop::Float<T>(QStringLiteral("Size"), [](const T &o) { return o.Size(); }, [](T &o, double v) { o.SetSize(v); })
                      .Measuring(TKivoMeasure::kmFontSize));
  cls.AddProperty(kvprop::Ord<T>(QStringLiteral("Style"), TypeInfoFontStyles(), [](const T &o) { return o.Style(); },
                                 [](T &o, std::int64_t v) { o.SetStyle(v); }));
  cls.AddProperty(kvprop::Ord<T>(QStringLiteral("Color"), TypeInfoColor(), [](const T &o) { return o.Color(); },
                                 [](T &o, std::int64_t v) { o.SetColor(static_cast<TColor>(v)); }));
  // Clamped while still 64 bits wide: 4294967296 becomes 255, where narrowing to int first would
  // make it 0.
  cls.AddProperty(kvprop::Ord<T>(QStringLiteral("Charset"), TypeInfoInteger(), [](const T &o) { return o.Charset(); },
                                 [](T &o, std::int64_t v) { o.SetCharset(static_cast<int>(std::clamp<std::int64_t>(v, 0, 255))); }));
}

void TKivoFont::AssignAttribute(int index, const TKivoFont &source) {
  // Replaces one bit and leaves the others. With style 5 (bold, underline) and a source of 2
  // (italic), copying italic gives 7, while copying bold clears that bit and gives 4.
  auto copyBit = [&](TKivoFontStyle bit) { FStyle = (FStyle & ~std::int64_t(bit)) | (source.FStyle & bit); };
  switch (index) {
  case 1: FName = source.FName; break;
  case 2: FSize = source.FSize; break;
  case 3: copyBit(fsBold); break;
  case 4: copyBit(fsItalic); break;
  case 5: copyBit(fsUnderline); break;
  default: break;
  }
}

QFont TKivoFont::ToQFont() const {
  QFont f(FName);
  f.setBold(HasStyle(fsBold));
  f.setItalic(HasStyle(fsItalic));
  f.setUnderline(HasStyle(fsUnderline));
  f.setStrikeOut(HasStyle(fsStrikeOut));
  f.setStyleStrategy(QFont::PreferAntialias);
  return f;
}
