#pragma once
// A text that prints a calculation over a field of the rows printed so far: their sum,
// count, average, least or greatest value. In a group header or footer it covers the
// rows of the group and starts again with each group; in a page header or footer the
// rows of the page; anywhere else every row of the report.

#include "kvcore/components/kvdatatext.h"

enum class TKivoCalcFunction : int { cfSum, cfCount, cfAverage, cfMin, cfMax };

KVCORE_API const TKivoTypeInfo *TypeInfoKivoCalcFunction(); // "TKivoCalcFunction"

class KVCORE_API TKivoCalcText : public TKivoDataTextControl {
  KIVO_CLASS(TKivoCalcText)
public:
  TKivoCalcFunction Calculation() const { return FCalculation; }
  void SetCalculation(TKivoCalcFunction f) { FCalculation = f; }
  // "Sum(View.Field)"; a count without a field counts rows: "Count()".
  QString DesignText() const override;

private:
  TKivoCalcFunction FCalculation = TKivoCalcFunction::cfSum;
};
