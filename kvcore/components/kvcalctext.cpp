/*
 * Publishes the calculation choice of a calculated text as a streamable property and builds the
 * caption that wraps the inherited field text in the function's name.
 */
#include "kvcore/components/kvcalctext.h"

#include "kvcore/kvtrans.h"

const TKivoTypeInfo *TypeInfoKivoCalcFunction() {
  // The names follow the enumerators' order, cfSum = 0 to cfMax = 4, because the property below
  // exchanges the choice as that integer.
  static const TKivoTypeInfo *t =
      MakeEnumType(QStringLiteral("TKivoCalcFunction"), {QStringLiteral("cfSum"), QStringLiteral("cfCount"), QStringLiteral("cfAverage"),
                                                         QStringLiteral("cfMin"), QStringLiteral("cfMax")});
  return t;
}

KIVO_IMPLEMENT_CLASS(TKivoCalcText, TKivoDataTextControl::StaticClass(), KIVO_FACTORY(TKivoCalcText)) {
  using T = TKivoCalcText;
  cls.AddProperty(kvprop::Ord<T>(QStringLiteral("Calculation"), TypeInfoKivoCalcFunction(),
                                 [](const T &o) { return static_cast<int>(o.Calculation()); }, [](T &o, std::int64_t v) {
                                   o.SetCalculation(KivoEnumFrom(v, TKivoCalcFunction::cfMax, TKivoCalcFunction::cfSum));
                                 }));
}

QString TKivoCalcText::DesignText() const {
  QString name;
  // There is no default case: a value outside the enumerators would leave the name empty and the
  // caption just the bracketed field.
  switch (FCalculation) {
  case TKivoCalcFunction::cfSum: name = Trans(QStringLiteral("Sum")); break;
  case TKivoCalcFunction::cfCount: name = Trans(QStringLiteral("Count")); break;
  case TKivoCalcFunction::cfAverage: name = Trans(QStringLiteral("Average")); break;
  case TKivoCalcFunction::cfMin: name = Trans(QStringLiteral("Min")); break;
  case TKivoCalcFunction::cfMax: name = Trans(QStringLiteral("Max")); break;
  }
  // Only the function name is translated; the base supplies the field, so cfAverage on Price of
  // Orders reads "Average(Orders.Price)" in English.
  return name + QLatin1Char('(') + TKivoDataTextControl::DesignText() + QLatin1Char(')');
}
