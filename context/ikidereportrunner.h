#pragma once
// What the rooms ask of the report runner: running a report of the designer's project
// (Execute Report) into its output.

class QWidget;
class TKivoReport;

class IKideReportRunner {
public:
  virtual ~IKideReportRunner() = default;
  // Runs the report as the project stands now, showing its progress over owner with a way
  // to cancel, and hands the result to the user. True when the run finished; false when
  // it was cancelled. A failure is raised with its message.
  virtual bool Execute(const TKivoReport &report, QWidget *owner) = 0;
};
