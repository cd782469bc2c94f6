/*
 * Implements the region and band controls of a report page: their published properties, the rules
 * for what may contain what, and the marks the designer draws for them. Painting here is for
 * design time only; without the Designing flag both painters return at once. A data band builds on
 * the plain band, adding links to a data object and a master band and appending both to the
 * caption. Controls further down find their data by walking up the parents to the nearest data
 * band that has a view.
 */
#include "kvcore/components/kvband.h"

#include "kvcore/kvtrans.h"

#include <QPainter>

namespace {
// Gives false for a null class, so a caller can use the class after this test has passed. Pages
// are refused explicitly, whatever they inherit from.
bool IsPlainControl(const TKivoClassInfo *c) {
  return c && c->InheritsFrom(TKivoControl::StaticClass()) && !c->InheritsFrom(TKivoPage::StaticClass());
}

// Design-only colours of the header strip, one tint per family of band types.
QColor StripColor(TKivoBandType t) {
  switch (t) {
  case TKivoBandType::btPageHeader:
  case TKivoBandType::btPageFooter: return QColor(0xD6, 0xE4, 0xF5);
  case TKivoBandType::btTitle:
  case TKivoBandType::btSummary: return QColor(0xDD, 0xEE, 0xD2);
  case TKivoBandType::btGroupHeader:
  case TKivoBandType::btGroupFooter: return QColor(0xF7, 0xE5, 0xCC);
  case TKivoBandType::btDetail: return QColor(0xE6, 0xDD, 0xF3);
  }
  // Reached only by a value outside the named band types, which gets a neutral grey.
  return QColor(0xE0, 0xE0, 0xE0);
}
} // namespace

KIVO_IMPLEMENT_CLASS(TKivoRegion, TKivoControl::StaticClass(), KIVO_FACTORY(TKivoRegion)) {
  using T = TKivoRegion;
  // The clamp works on the 64-bit value before the cast, so a huge number cannot wrap into a small
  // one: 0 becomes 1 and 4294967297 becomes 100. At least one column also keeps the division in
  // Paint valid.
  cls.AddProperty(kvprop::Ord<T>(QStringLiteral("Columns"), TypeInfoInteger(), [](const T &o) { return o.Columns(); },
                                 [](T &o, std::int64_t v) { o.SetColumns(static_cast<int>(std::clamp<std::int64_t>(v, 1, 100))); }));
  cls.AddProperty(kvprop::Float<T>(QStringLiteral("ColumnSpacing"), [](const T &o) { return o.ColumnSpacing(); },
                                   [](T &o, double v) { o.SetColumnSpacing(v); })
                      .Measuring(TKivoMeasure::kmSize));
}

TKivoRegion::TKivoRegion() { SetBounds(0, 0, 7.5, 4); }

// Bands and other regions count as plain controls, so a region takes them too.
bool TKivoRegion::AcceptsChild(const TKivoClassInfo *childClass) const { return IsPlainControl(childClass); }

void TKivoRegion::Paint(QPainter &painter, const TKivoPaintContext &ctx) const {
  // A region prints nothing of its own; the designer shows where it is.
  const QRectF r = KivoSnapRect(ctx.Rect);
  if (!ctx.Designing || !KivoPaintable(r))
    return;
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing, true);
  QPen pen(QColor(0x6F, 0x8F, 0xBF), 1, Qt::DashLine);
  // A cosmetic pen stays one pixel wide whatever scaling the painter has.
  pen.setCosmetic(true);
  painter.setPen(pen);
  painter.setBrush(Qt::NoBrush);
  // The half-pixel inset centres the line on the outermost pixels inside the rectangle; on the
  // edge itself antialiasing would smear it over two pixel rows.
  painter.drawRect(r.adjusted(0.5, 0.5, -0.5, -0.5));
  if (FColumns > 1) {
    const double spacing = FColumnSpacing * ctx.XFactor;
    // The gaps are taken off first and the rest is shared out. With 320 pixels, 3 columns and a
    // spacing of 10, each column gets (320 - 20) / 3 = 100, so the gaps run from 100 to 110 and
    // from 210 to 220.
    const double colWidth = (r.width() - spacing * (FColumns - 1)) / FColumns;
    // Spacing can use up the whole width; then there is no sensible place for dividers and only
    // the outline is drawn.
    if (colWidth > 0) {
      pen.setStyle(Qt::DotLine);
      painter.setPen(pen);
      for (int i = 1; i < FColumns; ++i) {
        const double x1 = r.left() + i * colWidth + (i - 1) * spacing;
        const double x2 = x1 + spacing;
        painter.drawLine(QPointF(std::round(x1) + 0.5, r.top()), QPointF(std::round(x1) + 0.5, r.bottom()));
        // A gap narrower than one pixel is shown by its left line alone, as the two would
        // practically coincide.
        if (spacing >= 1)
          painter.drawLine(QPointF(std::round(x2) + 0.5, r.top()), QPointF(std::round(x2) + 0.5, r.bottom()));
      }
    }
  }
  painter.restore();
}

// ---------------------------------------------------------------------------

const TKivoTypeInfo *TypeInfoKivoBandType() {
  // Built once, on the first call. BandType travels as a plain integer, so these names must stay
  // in the order of the enum's values.
  static const TKivoTypeInfo *t = MakeEnumType(
      QStringLiteral("TKivoBandType"), {QStringLiteral("btPageHeader"), QStringLiteral("btTitle"), QStringLiteral("btGroupHeader"),
                                        QStringLiteral("btDetail"), QStringLiteral("btGroupFooter"), QStringLiteral("btSummary"),
                                        QStringLiteral("btPageFooter")});
  return t;
}

QString KivoBandTypeText(TKivoBandType type) {
  switch (type) {
  case TKivoBandType::btPageHeader: return Trans(QStringLiteral("Page Header"));
  case TKivoBandType::btTitle: return Trans(QStringLiteral("Title"));
  case TKivoBandType::btGroupHeader: return Trans(QStringLiteral("Group Header"));
  case TKivoBandType::btDetail: return Trans(QStringLiteral("Detail"));
  case TKivoBandType::btGroupFooter: return Trans(QStringLiteral("Group Footer"));
  case TKivoBandType::btSummary: return Trans(QStringLiteral("Summary"));
  case TKivoBandType::btPageFooter: return Trans(QStringLiteral("Page Footer"));
  }
  return QString();
}

KIVO_IMPLEMENT_CLASS(TKivoBand, TKivoControl::StaticClass(), KIVO_FACTORY(TKivoBand)) {
  using T = TKivoBand;
  cls.AddProperty(kvprop::Ord<T>(QStringLiteral("BandType"), TypeInfoKivoBandType(), [](const T &o) { return static_cast<int>(o.BandType()); },
                                 [](T &o, std::int64_t v) { o.SetBandType(KivoEnumFrom(v, TKivoBandType::btPageFooter, TKivoBandType::btDetail)); }));
  cls.AddProperty(kvprop::Ord<T>(QStringLiteral("KeepTogether"), TypeInfoBoolean(), [](const T &o) { return o.KeepTogether(); },
                                 [](T &o, std::int64_t v) { o.SetKeepTogether(v != 0); }));
  cls.AddProperty(kvprop::Ord<T>(QStringLiteral("NewPage"), TypeInfoBoolean(), [](const T &o) { return o.NewPage(); },
                                 [](T &o, std::int64_t v) { o.SetNewPage(v != 0); }));
  cls.AddProperty(kvprop::Ord<T>(QStringLiteral("MayGrow"), TypeInfoBoolean(), [](const T &o) { return o.MayGrow(); },
                                 [](T &o, std::int64_t v) { o.SetMayGrow(v != 0); }));
  cls.AddProperty(kvprop::Str<T>(QStringLiteral("GroupKey"), [](const T &o) { return o.GroupKey(); }, [](T &o, const QString &v) { o.SetGroupKey(v); }));
}

TKivoBand::TKivoBand() { SetBounds(0, 0, 7.5, 0.75); }

// A band never takes another band directly, data bands included, but it does take a region, and
// that region may hold bands. The null test inside IsPlainControl has to come first, as childClass
// is dereferenced after it.
bool TKivoBand::AcceptsChild(const TKivoClassInfo *childClass) const {
  return IsPlainControl(childClass) && !childClass->InheritsFrom(TKivoBand::StaticClass());
}

bool TKivoBand::AcceptsParent(const TKivoClassInfo *parentClass) const {
  return parentClass && (parentClass->InheritsFrom(TKivoRegion::StaticClass()) || parentClass->InheritsFrom(TKivoPage::StaticClass()));
}

// A band named Band1 of type group header with the key Country reads "Band1: Group Header
// [Country]". On other band types a key that is set stays hidden.
QString TKivoBand::HeaderCaption() const {
  QString caption = Name() + QStringLiteral(": ") + KivoBandTypeText(FBandType);
  if (!FGroupKey.isEmpty() && (FBandType == TKivoBandType::btGroupHeader || FBandType == TKivoBandType::btGroupFooter))
    caption += QStringLiteral(" [") + FGroupKey + QLatin1Char(']');
  return caption;
}

// The strip is 0.16 of YFactor, held between 13 and 20 pixels, and no taller than the band. A
// factor of 96 gives 15.36, rounded to 15; 200 gives 32, cut to 20; 48 gives 7.68, raised to 13,
// yet a band 8 pixels high gets 8.
QRectF TKivoBand::HeaderRect(const TKivoPaintContext &ctx) {
  const QRectF r = KivoSnapRect(ctx.Rect);
  // Readable at every zoom, without swallowing small bands at low zoom.
  const double h = std::min(std::round(std::clamp(0.16 * ctx.YFactor, 13.0, 20.0)), std::max(0.0, r.height()));
  return QRectF(r.left(), r.top(), r.width(), h);
}

void TKivoBand::Paint(QPainter &painter, const TKivoPaintContext &ctx) const {
  const QRectF r = KivoSnapRect(ctx.Rect);
  if (!ctx.Designing || !KivoPaintable(r))
    return;
  painter.save();
  // Intersecting keeps the clip the caller has set; replacing it would let a band paint outside
  // that area.
  painter.setClipRect(r, Qt::IntersectClip);
  KivoDrawDesignOutline(painter, r);
  const QRectF strip = HeaderRect(ctx);
  if (KivoPaintable(strip)) {
    const QColor tint = StripColor(FBandType);
    painter.fillRect(strip, tint);
    painter.setRenderHint(QPainter::Antialiasing, true);
    QPen edge(tint.darker(135), 1);
    edge.setCosmetic(true);
    painter.setPen(edge);
    // The bottom of a QRectF lies just past the last pixel row, so half a pixel less puts the line
    // inside the strip.
    painter.drawLine(QPointF(strip.left(), strip.bottom() - 0.5), QPointF(strip.right(), strip.bottom() - 0.5));
    painter.setPen(QColor(0x30, 0x30, 0x30));
    const QFont f; // the environment's own font: the strip is part of the designer, not the page
    // Padding and text size follow the strip height: 20 pixels give a padding of 6 and a size of
    // 12.4.
    const double pad = std::round(strip.height() * 0.3);
    KivoDrawScaledText(painter, strip.adjusted(pad, 0, -pad, 0), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, HeaderCaption(), f,
                       strip.height() * 0.62);
  }
  painter.restore();
}

// ---------------------------------------------------------------------------

KIVO_IMPLEMENT_CLASS(TKivoDataBand, TKivoBand::StaticClass(), KIVO_FACTORY(TKivoDataBand)) {
  using T = TKivoDataBand;
  cls.AddProperty(kvprop::Ref<T, TKivoDataObject>(QStringLiteral("DataView"), KivoReferenceType(TKivoDataObject::StaticClass()),
                                                  [](const T &o) { return o.DataView(); }, [](T &o, TKivoDataObject *v) { o.SetDataView(v); }));
  cls.AddProperty(kvprop::Ref<T, TKivoDataBand>(QStringLiteral("MasterBand"), KivoReferenceType(TKivoDataBand::StaticClass()),
                                                [](const T &o) { return o.MasterBand(); }, [](T &o, TKivoDataBand *v) { o.SetMasterBand(v); }));
  cls.AddProperty(kvprop::Str<T>(QStringLiteral("MasterKey"), [](const T &o) { return o.MasterKey(); }, [](T &o, const QString &v) { o.SetMasterKey(v); }));
  cls.AddProperty(kvprop::Str<T>(QStringLiteral("DetailKey"), [](const T &o) { return o.DetailKey(); }, [](T &o, const QString &v) { o.SetDetailKey(v); }));
  // Clamped before narrowing, as for Columns: -5 becomes 0 and 5000000000 becomes 2147483647.
  cls.AddProperty(kvprop::Ord<T>(QStringLiteral("MaxRows"), TypeInfoInteger(), [](const T &o) { return o.MaxRows(); },
                                 [](T &o, std::int64_t v) { o.SetMaxRows(static_cast<int>(std::clamp<std::int64_t>(v, 0, INT32_MAX))); }));
}

// The band constructor has already set the bounds, so only the type is set here.
TKivoDataBand::TKivoDataBand() { SetBandType(TKivoBandType::btDetail); }

// Extends the band's caption by whichever links are set, for example "Band2: Detail (Orders) ←
// Band1". A missing view or master adds nothing.
QString TKivoDataBand::HeaderCaption() const {
  QString caption = TKivoBand::HeaderCaption();
  if (TKivoDataObject *view = DataView())
    caption += QStringLiteral(" (") + view->Name() + QLatin1Char(')');
  if (TKivoDataBand *master = MasterBand())
    caption += QStringLiteral(" \u2190 ") + master->Name();
  return caption;
}

// The search starts at the parent, so a data band asked about itself gets the view of a band
// around it, not its own. A data band without a view does not end the search: for a label in such
// a band, inside a region of an outer band bound to Orders, the result is Orders. Null comes back
// for a null component or when no view is found.
TKivoDataObject *KivoEnclosingDataView(const TKivoComponent *c) {
  for (const TKivoComponent *p = c ? c->Parent() : nullptr; p; p = p->Parent())
    if (auto *band = dynamic_cast<const TKivoDataBand *>(p))
      if (TKivoDataObject *view = band->DataView())
        return view;
  return nullptr;
}
