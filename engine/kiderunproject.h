#pragma once
// The run's own copy of a project, read from the project's bytes: the report run lays it
// out and its pages point into it, so the designer's project can change (or go) while a
// run goes on. Nothing changes the copy once it is made; the pages of a run share it.

#include <QByteArray>
#include <QString>
#include <memory>

class TKivoProjectManager;
class TKivoReport;

class TKideRunProject {
public:
  // Reads the bytes (raising the core's error when they are no project), brings every
  // mirroring control up to date with what it mirrors, and decodes pictures and barcodes
  // once, so that painting the copy later changes nothing in it.
  static std::shared_ptr<const TKideRunProject> Load(const QByteArray &bytes);
  ~TKideRunProject();

  const TKivoProjectManager &Project() const { return *FProject; }
  // The report of that name (ignoring case), the active report for an empty name; nil.
  const TKivoReport *FindReport(const QString &name) const;

private:
  TKideRunProject();
  std::unique_ptr<TKivoProjectManager> FProject;
};
