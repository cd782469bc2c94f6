#include "kvcore/components/kvtext.h"

#include "kvcore/components/kvscreenpaint.h"

#include <QFontMetricsF>
#include <QPainter>
#include <algorithm>
#include <optional>
#include <vector>

// There is no factory because DesignText is pure virtual, so the class cannot be created by
// itself.
KIVO_IMPLEMENT_CLASS(TKivoTextControl, TKivoControl::StaticClass(), nullptr) {
  using T = TKivoTextControl;
  // Reads and writes the font's own colour, so a change here shows in Font as well.
  cls.AddProperty(kvprop::Ord<T>(QStringLiteral("ForeColor"), TypeInfoColor(), [](const T &o) { return o.ForeColor(); },
                                 [](T &o, std::int64_t v) { o.SetForeColor(static_cast<TColor>(v)); }));
  cls.AddProperty(kvprop::Ord<T>(QStringLiteral("BackColor"), TypeInfoColor(), [](const T &o) { return o.BackColor(); },
                                 [](T &o, std::int64_t v) { o.SetBackColor(static_cast<TColor>(v)); }));
  cls.AddProperty(kvprop::Ord<T>(QStringLiteral("Transparent"), TypeInfoBoolean(), [](const T &o) { return o.Transparent(); },
                                 [](T &o, std::int64_t v) { o.SetTransparent(v != 0); }));
  // The getter hands out the control's own member, which the control still owns. The const_cast is
  // needed because getters receive a const object, while the font is edited in place.
  cls.AddProperty(kvprop::Object<T>(QStringLiteral("Font"), TKivoFont::StaticClass()->TypeInfo(),
                                    [](const T &o) { return const_cast<TKivoFont *>(&o.Font()); }));
  // A value outside 0 to 3 falls back to kjLeft.
  cls.AddProperty(kvprop::Ord<T>(QStringLiteral("FontJustify"), TypeInfoKivoJustify(), [](const T &o) { return static_cast<int>(o.FontJustify()); },
                                 [](T &o, std::int64_t v) { o.SetFontJustify(KivoEnumFrom(v, TKivoJustify::kjBlock, TKivoJustify::kjLeft)); }));
  cls.AddProperty(kvprop::Ord<T>(QStringLiteral("WordWrap"), TypeInfoBoolean(), [](const T &o) { return o.WordWrap(); },
                                 [](T &o, std::int64_t v) { o.SetWordWrap(v != 0); }));
  cls.AddProperty(kvprop::Object<T>(QStringLiteral("Frame"), TKivoFrame::StaticClass()->TypeInfo(),
                                    [](const T &o) { return const_cast<TKivoFrame *>(&o.Frame()); }));
}

int TKivoTextControl::TextFlags() const {
  int flags = Qt::AlignTop;
  switch (FJustify) {
  case TKivoJustify::kjCenter: flags |= Qt::AlignHCenter; break;
  case TKivoJustify::kjRight: flags |= Qt::AlignRight; break;
  case TKivoJustify::kjBlock: flags |= Qt::AlignJustify; break;
  case TKivoJustify::kjLeft: flags |= Qt::AlignLeft; break;
  }
  // A memo without word wrap gets neither flag and so breaks only at its '\n' characters; a plain
  // text is forced onto one line, line breaks included.
  if (FWordWrap)
    flags |= Qt::TextWordWrap;
  else if (!MultiLine())
    flags |= Qt::TextSingleLine;
  return flags;
}

// Whatever setting PaintDirect starts to read needs a field here too, or an old picture would
// still match after that setting changed. The position is left out on purpose: a control that only
// moves keeps its picture.
TKivoTextControl::TPictureKey TKivoTextControl::PictureKey(const QString &text, const QRectF &r, const TKivoPaintContext &ctx) const {
  TPictureKey k;
  k.Text = text;
  // The name counts only while it is shown, so renaming a control that has text does not cost a
  // repaint of its picture.
  if (text.isEmpty() && ctx.Designing)
    k.Name = Name(); // shown in place of the text
  k.FontName = FFont.Name();
  k.FontSize = FFont.Size();
  k.FontStyle = FFont.Style();
  k.Color = FFont.Color();
  k.XFactor = ctx.XFactor;
  k.YFactor = ctx.YFactor;
  k.Designing = ctx.Designing;
  k.Flags = TextFlags();
  k.Justify = static_cast<int>(FJustify);
  // Paint passes a snapped rectangle that KivoPaintable accepted, so the size is a whole number
  // that fits an int.
  k.Width = static_cast<int>(r.width());
  k.Height = static_cast<int>(r.height());
  k.BackColor = FBackColor;
  k.Transparent = FTransparent;
  k.FrameVisible = FFrame.Visible();
  k.FrameSides = FFrame.Sides();
  k.FrameColor = FFrame.Color();
  k.FrameWidth = FFrame.Width();
  k.FrameWidthType = static_cast<int>(FFrame.WidthType());
  k.FrameStyle = static_cast<int>(FFrame.Style());
  return k;
}

void TKivoTextControl::Paint(QPainter &painter, const TKivoPaintContext &ctx) const {
  const QRectF r = KivoSnapRect(ctx.Rect);
  if (!KivoPaintable(r))
    return;
  const QString text = ctx.PrintText ? *ctx.PrintText : DesignText();
  if (ctx.Screen)
    PaintOnScreen(painter, r, text, ctx);
  else
    PaintDirect(painter, r, text, ctx);
}

void TKivoTextControl::PaintOnScreen(QPainter &painter, const QRectF &r, const QString &text, const TKivoPaintContext &ctx) const {
  TKivoScreenPaint &screen = *ctx.Screen;
  if (!screen.Shows(r))
    return; // the text keeps inside its bounds
  if (ctx.YFactor > 0 && FFont.PixelSize(ctx.YFactor) * std::abs(painter.deviceTransform().m22()) < screen.GreekPixels) {
    PaintGreeked(painter, r, text, ctx);
    return;
  }
  // Laying out and drawing small glyphs costs far more than copying the pixels they
  // gave, and the designer repaints the same texts frame after frame.
  QPoint at;
  if (!ctx.KeepPictures || !KivoPictureFits(painter, r, at)) {
    PaintDirect(painter, r, text, ctx);
    return;
  }
  // A text with no picture at all (the first frame of a page) needs no key to know it.
  std::optional<TPictureKey> key;
  const QImage *image = nullptr;
  if (FPictures.Count() > 0) {
    key = PictureKey(text, r, ctx);
    image = FPictures.Find(*key);
  }
  if (!image) {
    if (!screen.MayMakePicture()) {
      screen.Defer();
      PaintStandIn(painter, r, text, ctx, at);
      return;
    }
    if (!key)
      key = PictureKey(text, r, ctx);
    const QRectF local(0, 0, r.width(), r.height());
    QImage picture = KivoMakePicture(QSize(static_cast<int>(r.width()), static_cast<int>(r.height())), painter.layoutDirection(),
                                     [&](QPainter &pp) { PaintDirect(pp, local, text, ctx); });
    image = FPictures.Store(std::move(*key), std::move(picture));
    if (!image) {
      // More than the budget allows: paint without keeping anything.
      PaintDirect(painter, r, text, ctx);
      return;
    }
  }
  painter.drawImage(at, *image);
}

namespace {
// Stand-ins shared by all texts, the most recently shown first: a page of thousands of
// texts has a few sizes and lengths. Small ones only, so they take 1 MB at most.
constexpr int MaxStandIns = 64;
constexpr double MaxStandInPixels = 4096;
} // namespace

void TKivoTextControl::PaintStandIn(QPainter &painter, const QRectF &r, const QString &text, const TKivoPaintContext &ctx,
                                    QPoint at) const {
  if (!(TextFlags() & Qt::TextSingleLine) || r.width() * r.height() > MaxStandInPixels) {
    PaintGreeked(painter, r, text, ctx);
    return;
  }
  TPictureKey key = PictureKey(QString(), r, ctx);
  key.Name.clear();
  key.FontName.clear();
  key.FontStyle = 0;
  key.NameShown = text.isEmpty() && ctx.Designing;
  key.Chars = static_cast<int>(key.NameShown ? Name().size() : text.size());
  static std::vector<std::pair<TPictureKey, QImage>> standIns; // the GUI thread's (KivoPictureFits)
  auto it = std::find_if(standIns.begin(), standIns.end(), [&](const auto &e) { return e.first == key; });
  if (it == standIns.end()) {
    if (standIns.size() >= MaxStandIns)
      standIns.pop_back();
    const QRectF local(0, 0, r.width(), r.height());
    QImage picture = KivoMakePicture(QSize(static_cast<int>(r.width()), static_cast<int>(r.height())), painter.layoutDirection(),
                                     [&](QPainter &pp) { PaintGreeked(pp, local, text, ctx); });
    standIns.emplace(standIns.begin(), std::move(key), std::move(picture));
    it = standIns.begin();
  } else if (it != standIns.begin()) {
    std::rotate(standIns.begin(), it, it + 1);
    it = standIns.begin();
  }
  painter.drawImage(at, it->second);
}

void TKivoTextControl::PaintBox(QPainter &painter, const QRectF &r, const TKivoPaintContext &ctx) const {
  if (!FTransparent && FBackColor != KivoNoneColor)
    painter.fillRect(r, KivoColorToQColor(FBackColor));
  if (FFrame.Shows())
    FFrame.Paint(painter, r, ctx);
  else if (ctx.Designing && (FTransparent || FBackColor == KivoNoneColor))
    KivoDrawDesignOutline(painter, r);
}

void TKivoTextControl::PaintGreeked(QPainter &painter, const QRectF &r, const QString &designText, const TKivoPaintContext &ctx) const {
  // Background, frame and outline as ever; bars in place of the glyphs. Nothing here
  // changes the painter's state, so there is none to keep.
  PaintBox(painter, r, ctx);
  QString text = designText;
  QColor color = KivoColorToQColor(FFont.Color());
  int flags = TextFlags();
  DesignName(text, color, flags, ctx);
  if (ctx.YFactor > 0) {
    const double xScale = ctx.XFactor > 0 ? ctx.XFactor / ctx.YFactor : 1.0;
    KivoDrawGreekedText(painter, r, flags, text, FFont.PixelSize(ctx.YFactor), xScale, color);
  }
}

void TKivoTextControl::DesignName(QString &text, QColor &color, int &flags, const TKivoPaintContext &ctx) const {
  if (text.isEmpty() && ctx.Designing) {
    // An empty text would be invisible on the page; the designer names it instead.
    text = Name();
    color = QColor(0x80, 0x80, 0x80);
    flags = (flags & ~Qt::TextWordWrap) | Qt::TextSingleLine;
  }
}

void TKivoTextControl::PaintDirect(QPainter &painter, const QRectF &r, const QString &designText, const TKivoPaintContext &ctx) const {
  // No clip of its own: drawText keeps the text inside its rectangle when it does not fit,
  // and background and frame lie inside it anyway; a clip would cost a PDF a graphics
  // state for every text of a report.
  painter.save();
  PaintBox(painter, r, ctx);
  QString text = designText;
  QColor color = KivoColorToQColor(FFont.Color());
  int flags = TextFlags();
  DesignName(text, color, flags, ctx);
  if (!text.isEmpty() && color.alpha() > 0 && ctx.YFactor > 0) {
    painter.setPen(color);
    const double xScale = ctx.XFactor > 0 ? ctx.XFactor / ctx.YFactor : 1.0;
    KivoDrawScaledText(painter, r, flags, text, FFont.ToQFont(), FFont.PixelSize(ctx.YFactor), xScale);
  }
  painter.restore();
}

// ---------------------------------------------------------------------------

KIVO_IMPLEMENT_CLASS(TKivoText, TKivoTextControl::StaticClass(), KIVO_FACTORY(TKivoText)) {
  using T = TKivoText;
  cls.AddProperty(kvprop::Str<T>(QStringLiteral("Text"), [](const T &o) { return o.Text(); }, [](T &o, const QString &v) { o.SetText(v); }));
  cls.AddProperty(kvprop::Ord<T>(QStringLiteral("AutoSize"), TypeInfoBoolean(), [](const T &o) { return o.AutoSize(); },
                                 [](T &o, std::int64_t v) { o.SetAutoSize(v != 0); }));
}

void TKivoText::AdjustSize() {
  if (!FAutoSize)
    return;
  // The sign of the size is ignored; a size of 0 or NaN leaves the bounds as they are.
  const double points = std::abs(Font().Size());
  if (!(points > 0))
    return;
  // Measured at the same fixed layout size the painting uses, so the bounds fit at
  // every zoom: RefPixels pixels stand for the font's size in points.
  constexpr double RefPixels = 100;
  // For 12 points this is 12 / 72 / 100, so the 100 layout pixels stand for 1/6 inch.
  const double inchPerRef = points / 72.0 / RefPixels;
  QFont f = Font().ToQFont();
  f.setPixelSize(static_cast<int>(RefPixels));
  f.setHintingPreference(QFont::PreferNoHinting);
  const QFontMetricsF fm(f);
  // An empty text is measured as a space, so the control keeps a line's height and does not
  // collapse.
  const QString text = FText.isEmpty() ? QStringLiteral(" ") : FText;
  // With wrapping the present width is the limit: 2 inches at 12 points are 1200 layout pixels.
  // Otherwise 1e9 stands for no limit.
  const double available = WordWrap() ? Width() / inchPerRef : 1e9;
  const QRectF need = fm.boundingRect(QRectF(0, 0, available, 1e9), TextFlags(), text);
  // A wrapped text keeps its width, which was the input of the measurement; only the height
  // follows.
  if (!WordWrap())
    SetWidth(need.width() * inchPerRef);
  // Never lower than one line of the font, even if the measured box is.
  SetHeight(std::max(need.height(), fm.height()) * inchPerRef);
}

// ---------------------------------------------------------------------------

KIVO_IMPLEMENT_CLASS(TKivoMemo, TKivoTextControl::StaticClass(), KIVO_FACTORY(TKivoMemo)) {
  using T = TKivoMemo;
  // Lines is stored as one string but published with the string list type.
  cls.AddProperty(kvprop::Str<T>(QStringLiteral("Lines"), [](const T &o) { return o.Lines(); }, [](T &o, const QString &v) { o.SetLines(v); },
                                 TypeInfoStrings()));
}

TKivoMemo::TKivoMemo() {
  // The base class starts without word wrap, so the memo turns it on here.
  SetWordWrap(true);
  // Starts 2 inches wide and 1 inch high.
  SetBounds(0, 0, 2, 1);
}
