#pragma once
// The font sub-object of text components.

#include "kvcore/components/kvstyle.h"
#include "kvcore/kvclass.h"

#include <QFont>
#include <QString>
#include <algorithm>

// Members of the "TFontStyles" set, as bits of TKivoFont::Style.
enum TKivoFontStyle : std::int64_t { fsBold = 1, fsItalic = 2, fsUnderline = 4, fsStrikeOut = 8 };

KVCORE_API const TKivoTypeInfo *TypeInfoFontStyles(); // "TFontStyles"

class KVCORE_API TKivoFont : public TKivoPersistent {
  KIVO_CLASS(TKivoFont)
public:
  const QString &Name() const { return FName; }
  void SetName(const QString &name) { FName = name; }
  // Points, brought into the kmFontSize range; a size that is not a number stays.
  double Size() const { return FSize; }
  void SetSize(double size) { FSize = KivoClampToRange(TKivoMeasure::kmFontSize, size, FSize); }
  // Bits of TKivoFontStyle.
  std::int64_t Style() const { return FStyle; }
  void SetStyle(std::int64_t style) { FStyle = style & (fsBold | fsItalic | fsUnderline | fsStrikeOut); }
  bool HasStyle(TKivoFontStyle s) const { return (FStyle & s) != 0; }
  TColor Color() const { return FColor; }
  void SetColor(TColor c) { FColor = c; }
  int Charset() const { return FCharset; }
  void SetCharset(int c) { FCharset = std::clamp(c, 0, 255); }

  // Copies one attribute of source, numbered as the font toolbar numbers them: 1 name,
  // 2 size, 3 bold, 4 italic, 5 underline. Other numbers copy nothing.
  void AssignAttribute(int index, const TKivoFont &source);

  // The Qt font for family and style; its size is for the caller to set.
  QFont ToQFont() const;
  // The size in device pixels at a vertical resolution in pixels per inch.
  double PixelSize(double pixelsPerInch) const { return std::abs(FSize) * pixelsPerInch / 72.0; }

private:
  QString FName = QStringLiteral("Arial");
  double FSize = 10.0;
  std::int64_t FStyle = 0;
  TColor FColor = KivoBlack;
  int FCharset = 0;
};
