#pragma once
// What the rooms ask of the report runner: running a report of the designer's project
// (Execute Report) into the preview.

class QWidget;
class TKivoReport;

class IKideReportRunner {
public:
  virtual ~IKideReportRunner() = default;
  // Runs the report as the project stands now into the preview window over owner, which
  // shows its pages as they are made, its progress and a way to cancel; the run goes on
  // after the call returns. True when the preview opened. A failure is raised with its
  // message; one of the run itself the preview shows.
  virtual bool Execute(const TKivoReport &report, QWidget *owner) = 0;
};
