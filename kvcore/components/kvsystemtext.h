#pragma once
// A text that prints a value the report run knows: the page number, the page count,
// "Page N of M", the date or time of the run, the report's name, the row number.

#include "kvcore/components/kvtext.h"

enum class TKivoSystemValue : int { svPageNumber, svPageCount, svPageNofM, svDate, svTime, svReportName, svRowNumber };

KVCORE_API const TKivoTypeInfo *TypeInfoKivoSystemValue(); // "TKivoSystemValue"

class KVCORE_API TKivoSystemText : public TKivoTextControl {
  KIVO_CLASS(TKivoSystemText)
public:
  TKivoSystemValue SystemValue() const { return FSystemValue; }
  void SetSystemValue(TKivoSystemValue v) { FSystemValue = v; }
  // How a date or time is written ("dd.MM.yyyy", "hh:mm"); empty takes the locale's
  // short form.
  const QString &DisplayFormat() const { return FDisplayFormat; }
  void SetDisplayFormat(const QString &f) { FDisplayFormat = f; }
  // What the designer shows: "Page N of M", "[Date]"...
  QString DesignText() const override;

private:
  TKivoSystemValue FSystemValue = TKivoSystemValue::svPageNofM;
  QString FDisplayFormat;
};

// The printed "Page N of M", translated.
KVCORE_API QString KivoPageNofM(const QString &page, const QString &count);
