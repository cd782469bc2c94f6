#pragma once
// Execute Report in the designer (IKideReportRunner): the report engine runs the active
// report of the project as it stands, in a copy of its own, while a progress dialog shows
// how far it got and offers Cancel; the finished PDF is then saved where the user says.
// A cancelled run, or a save the user cancels, leaves no file anywhere.

#include "context/ikidereportrunner.h"

#include <QObject>

class TKideReportRunner : public QObject, public IKideReportRunner {
  Q_OBJECT
public:
  using QObject::QObject;
  bool Execute(const TKivoReport &report, QWidget *owner) override;
};

// The runner's row of the start table: the room goes into the environment context; the
// stop takes it away.
void KideReportRunnerStart();
void KideReportRunnerStop();
