#pragma once
// What a report run of the designer's project starts from, taken in the GUI thread when
// the user asks for it: the project's bytes as they stand then (unsaved edits included),
// copies of the data connections, and the report's name. A run made from it shares
// nothing with the designer, so it may go on in a thread of its own, and the same source
// runs again for an export.

#include "engine/kidereportrun.h"

#include <QByteArray>
#include <QString>
#include <memory>
#include <vector>

class TKivoDataConnection;
class TKivoReport;

struct TKideRunSource {
  QByteArray Project;
  std::vector<std::shared_ptr<const TKivoDataConnection>> Connections;
  QString ReportName;

  // The designer's project now, for its report: the core's project manager and the data
  // connections the data system offers (read again from the connection file).
  static TKideRunSource FromDesigner(const TKivoReport &report);
  // A run of it.
  std::unique_ptr<TKideReportRun> MakeRun(TKideRunOptions options) const;
};
