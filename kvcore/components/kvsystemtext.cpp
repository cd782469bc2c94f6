/*
 * Publishes the properties of a system text and supplies the translated wording that stands for
 * its value while no run has filled it in. The base class's Paint asks DesignText for that wording
 * when the paint context carries no printed text, and the chosen enum value picks the placeholder.
 * KivoPageNofM holds the one template that DesignText and printing code can share.
 */
#include "kvcore/components/kvsystemtext.h"

#include "kvcore/kvtrans.h"

const TKivoTypeInfo *TypeInfoKivoSystemValue() {
  static const TKivoTypeInfo *t =
      MakeEnumType(QStringLiteral("TKivoSystemValue"),
                   {QStringLiteral("svPageNumber"), QStringLiteral("svPageCount"), QStringLiteral("svPageNofM"), QStringLiteral("svDate"),
                    QStringLiteral("svTime"), QStringLiteral("svReportName"), QStringLiteral("svRowNumber")});
  return t;
}

KIVO_IMPLEMENT_CLASS(TKivoSystemText, TKivoTextControl::StaticClass(), KIVO_FACTORY(TKivoSystemText)) {
  using T = TKivoSystemText;
  cls.AddProperty(kvprop::Ord<T>(QStringLiteral("SystemValue"), TypeInfoKivoSystemValue(),
                                 [](const T &o) { return static_cast<int>(o.SystemValue()); }, [](T &o, std::int64_t v) {
                                   o.SetSystemValue(KivoEnumFrom(v, TKivoSystemValue::svRowNumber, TKivoSystemValue::svPageNofM));
                                 }));
  cls.AddProperty(kvprop::Str<T>(QStringLiteral("DisplayFormat"), [](const T &o) { return o.DisplayFormat(); },
                                 [](T &o, const QString &v) { o.SetDisplayFormat(v); }));
}

// The two-argument arg() fills both places in a single pass, so a "%2" inside page is not replaced
// again. "3" and "12" give "Page 3 of 12", and a translation may swap the two places.
QString KivoPageNofM(const QString &page, const QString &count) { return Trans(QStringLiteral("Page %1 of %2")).arg(page, count); }

QString TKivoSystemText::DesignText() const {
  switch (FSystemValue) {
  case TKivoSystemValue::svPageNumber: return QStringLiteral("[") + Trans(QStringLiteral("Page")) + QLatin1Char(']');
  case TKivoSystemValue::svPageCount: return QStringLiteral("[") + Trans(QStringLiteral("Pages")) + QLatin1Char(']');
  case TKivoSystemValue::svPageNofM: return KivoPageNofM(QStringLiteral("N"), QStringLiteral("M"));
  case TKivoSystemValue::svDate: return QStringLiteral("[") + Trans(QStringLiteral("Date")) + QLatin1Char(']');
  case TKivoSystemValue::svTime: return QStringLiteral("[") + Trans(QStringLiteral("Time")) + QLatin1Char(']');
  case TKivoSystemValue::svReportName: return QStringLiteral("[") + Trans(QStringLiteral("Report")) + QLatin1Char(']');
  case TKivoSystemValue::svRowNumber: return QStringLiteral("[") + Trans(QStringLiteral("Row")) + QLatin1Char(']');
  }
  // Reached just when FSystemValue holds a number outside the enum; the empty text then makes the
  // designer show the component's name.
  return QString();
}
