/*
 * Reads the default printer's minimum margins on the first call and keeps them in a function
 * static, so a later printer change goes unnoticed until restart.
 */
#include "designer/kideprintermargins.h"

#include <QPageLayout>
#include <QPrinter>
#include <QPrinterInfo>

TKivoRect KideDefaultPrinterMargins() {
  static const TKivoRect margins = [] {
    const QPrinterInfo info = QPrinterInfo::defaultPrinter();
    if (info.isNull())
      return TKivoRect{0.25, 0.25, 0.25, 0.25};
    QPrinter printer(info);
    const QMarginsF m = printer.pageLayout().minimumMargins();
    const double inch = 72.0; // QPageLayout's margins are in points
    // For example, 18 points give 18 / 72 = 0.25 inch.
    return TKivoRect{m.left() / inch, m.top() / inch, m.right() / inch, m.bottom() / inch};
  }();
  return margins;
}
