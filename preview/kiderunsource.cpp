/*
 * Saves the project into a byte array and assigns each listed connection to an object of its own;
 * MakeRun then works from the source's fields alone and can be called repeatedly. A global that is
 * not set leaves its part empty.
 */
#include "preview/kiderunsource.h"

#include "kvcore/kvdata.h"
#include "kvcore/kverror.h"
#include "kvcore/kvproj.h"
#include "kvcore/kvstream.h"

TKideRunSource TKideRunSource::FromDesigner(const TKivoReport &report) {
  TKideRunSource source;
  source.ReportName = report.Name();
  if (ProjectManager) {
    TMemoryStream bytes;
    ProjectManager->SaveToStream(bytes);
    source.Project = bytes.ToByteArray();
  }
  if (KivoDataSystem) {
    try {
      KivoDataSystem->UpdateConnections();
    } catch (const EKivoError &) {
      // The sample connections are still there; a view that needs another says so.
    }
    for (int i = 0; i < KivoDataSystem->ConnectionCount(); ++i) {
      auto copy = std::make_shared<TKivoDataConnection>();
      copy->Assign(*KivoDataSystem->Connection(i));
      source.Connections.push_back(std::move(copy));
    }
  }
  return source;
}

std::unique_ptr<TKideReportRun> TKideRunSource::MakeRun(TKideRunOptions options) const {
  std::vector<const TKivoDataConnection *> connections;
  for (const auto &c : Connections)
    connections.push_back(c.get());
  // Replaces any report name the caller put in options, so the name goes with the project bytes.
  options.ReportName = ReportName;
  return std::make_unique<TKideReportRun>(Project, connections, std::move(options));
}
