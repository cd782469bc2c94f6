#pragma once
// The barcode component, drawn from the barcode library's vector output so that it is
// sharp at every zoom.

#include "kvcore/components/kvstyle.h"
#include "kvcore/kvclass.h"

#include <memory>

enum class TKivoBarcodeType : int {
  bcCode128, bcEAN13, bcQRCode, bcCode39, bcDataMatrix, bcPDF417, bcUPCA, bcCode93, bcITF14, bcAztec
};
KVCORE_API const TKivoTypeInfo *TypeInfoKivoBarcodeType(); // "TKivoBarcodeType"
// Whether a type is two-dimensional (drawn with equal scales, centred).
KVCORE_API bool KivoBarcodeIs2D(TKivoBarcodeType type);

// Clockwise rotation of the symbol inside the bounds.
enum class TKivoRotation : int { ro0, ro90, ro180, ro270 };
KVCORE_API const TKivoTypeInfo *TypeInfoKivoRotation(); // "TKivoRotation"

struct TKivoBarcodeSymbol;

// A barcode of Text. Linear codes fill the bounds; two-dimensional ones keep their
// proportions. Text the type cannot encode paints a placeholder that names the problem.
class KVCORE_API TKivoBarcode : public TKivoControl {
  KIVO_CLASS(TKivoBarcode)
public:
  TKivoBarcode();
  ~TKivoBarcode() override;
  TKivoBarcodeType BarcodeType() const { return FType; }
  void SetBarcodeType(TKivoBarcodeType t) { FType = t; }
  const QString &Text() const { return FText; }
  void SetText(const QString &t) { FText = t; }
  // The human-readable text under linear codes.
  bool ShowText() const { return FShowText; }
  void SetShowText(bool s) { FShowText = s; }
  TColor ForeColor() const { return FForeColor; }
  void SetForeColor(TColor c) { FForeColor = c; }
  TColor BackColor() const { return FBackColor; }
  void SetBackColor(TColor c) { FBackColor = c; }
  TKivoRotation Rotation() const { return FRotation; }
  void SetRotation(TKivoRotation r) { FRotation = r; }

  // Whether Text encodes in the type; ErrorText says why not.
  bool IsValid() const;
  QString ErrorText() const;
  void Paint(QPainter &painter, const TKivoPaintContext &ctx) const override;

private:
  // Encoded on demand and kept until type, text or text display change.
  const TKivoBarcodeSymbol &Symbol() const;
  TKivoBarcodeType FType = TKivoBarcodeType::bcCode128;
  QString FText = QStringLiteral("1234567890");
  bool FShowText = true;
  TColor FForeColor = KivoBlack;
  TColor FBackColor = KivoWhite;
  TKivoRotation FRotation = TKivoRotation::ro0;
  mutable std::shared_ptr<const TKivoBarcodeSymbol> FSymbol;
};
