#pragma once
// Text components: the common text base, plain text and the memo.

#include "kvcore/components/kvfont.h"
#include "kvcore/components/kvframe.h"
#include "kvcore/components/kvpicture.h"
#include "kvcore/kvclass.h"


// What every text component has: font, justification, colours, wrapping, a frame.
// ForeColor is the font's colour, published on its own for the colour toolbar.
class KVCORE_API TKivoTextControl : public TKivoControl {
  KIVO_CLASS(TKivoTextControl)
public:
  const TKivoFont &Font() const { return FFont; }
  TKivoFont &Font() { return FFont; }
  void SetFont(const TKivoFont &font) { FFont.Assign(font); }
  TKivoJustify FontJustify() const { return FJustify; }
  void SetFontJustify(TKivoJustify j) { FJustify = j; }
  TColor ForeColor() const { return FFont.Color(); }
  void SetForeColor(TColor c) { FFont.SetColor(c); }
  TColor BackColor() const { return FBackColor; }
  void SetBackColor(TColor c) { FBackColor = c; }
  bool Transparent() const { return FTransparent; }
  void SetTransparent(bool t) { FTransparent = t; }
  bool WordWrap() const { return FWordWrap; }
  void SetWordWrap(bool w) { FWordWrap = w; }
  const TKivoFrame &Frame() const { return FFrame; }
  TKivoFrame &Frame() { return FFrame; }

  // The text the designer shows; empty shows the component's name in grey instead.
  virtual QString DesignText() const = 0;
  // Qt alignment and wrapping flags for the text.
  int TextFlags() const;

  void Paint(QPainter &painter, const TKivoPaintContext &ctx) const override;
  Qt::CursorShape Cursor() const override { return Qt::IBeamCursor; }

protected:
  // Memos may run over several lines even without word wrap.
  virtual bool MultiLine() const { return false; }

private:
  // Everything a painted text depends on. A kept picture is shown only while what it was
  // made from equals what would be painted now, so no setter, stream or generic property
  // write can leave a stale picture on screen.
  struct TPictureKey {
    QString Text, Name, FontName;
    double FontSize = 0, XFactor = 0, YFactor = 0;
    std::int64_t FontStyle = 0, FrameSides = 0;
    int Flags = 0, Width = 0, Height = 0, Justify = 0;
    TColor Color = 0, BackColor = 0, FrameColor = 0;
    double FrameWidth = 0;
    int FrameWidthType = 0, FrameStyle = 0;
    bool Transparent = false, FrameVisible = false, Designing = false;
    // A stand-in (bars for a text not drawn yet) depends on the number of characters
    // only, and leaves Text, Name and the font's name and style empty.
    int Chars = -1;
    bool NameShown = false;
    bool operator==(const TPictureKey &) const = default;
  };
  TPictureKey PictureKey(const QString &text, const QRectF &r, const TKivoPaintContext &ctx) const;
  void PaintDirect(QPainter &painter, const QRectF &r, const QString &text, const TKivoPaintContext &ctx) const;
  // The designer's screen: greeked when too small to read, from a kept picture, or left
  // for a later frame (kvscreenpaint.h).
  void PaintOnScreen(QPainter &painter, const QRectF &r, const QString &text, const TKivoPaintContext &ctx) const;
  void PaintGreeked(QPainter &painter, const QRectF &r, const QString &text, const TKivoPaintContext &ctx) const;
  // The greeked look of a text whose picture a later frame makes, from pictures that
  // texts of the same size and length share; at is where it goes.
  void PaintStandIn(QPainter &painter, const QRectF &r, const QString &text, const TKivoPaintContext &ctx, QPoint at) const;
  // Background, frame or the design outline.
  void PaintBox(QPainter &painter, const QRectF &r, const TKivoPaintContext &ctx) const;
  // What the designer shows of an empty text: its name, in grey, on one line.
  void DesignName(QString &text, QColor &color, int &flags, const TKivoPaintContext &ctx) const;

  TKivoFont FFont;
  TKivoJustify FJustify = TKivoJustify::kjLeft;
  TColor FBackColor = KivoWhite;
  bool FTransparent = true;
  bool FWordWrap = false;
  TKivoFrame FFrame;
  mutable TKivoPictures FPictures;
};

// A single text; with AutoSize, AdjustSize fits the bounds to it.
class KVCORE_API TKivoText : public TKivoTextControl {
  KIVO_CLASS(TKivoText)
public:
  const QString &Text() const { return FText; }
  void SetText(const QString &t) { FText = t; }
  bool AutoSize() const { return FAutoSize; }
  void SetAutoSize(bool a) { FAutoSize = a; }
  QString DesignText() const override { return FText; }
  // With AutoSize on, sets Width (unless wrapping) and Height to what the text needs in
  // its font; the designer calls it after the text or the font changed. Needs the GUI
  // font database, so streams never call it.
  void AdjustSize();

private:
  QString FText = QStringLiteral("Text");
  bool FAutoSize = false;
};

// Several lines of text, wrapped by default.
class KVCORE_API TKivoMemo : public TKivoTextControl {
  KIVO_CLASS(TKivoMemo)
public:
  TKivoMemo();
  // The lines joined by '\n'.
  const QString &Lines() const { return FLines; }
  void SetLines(const QString &lines) { FLines = lines; }
  QStringList LineList() const { return FLines.isEmpty() ? QStringList() : FLines.split(QLatin1Char('\n')); }
  QString DesignText() const override { return FLines; }

protected:
  bool MultiLine() const override { return true; }

private:
  QString FLines;
};
