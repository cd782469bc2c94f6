#pragma once
// Execute Report in the designer (IKideReportRunner): the active report of the project as
// it stands, unsaved edits included, runs into the preview window, where its first page
// shows while the rest is still being laid out. Executing again runs it anew into the
// same window.

#include "context/ikidereportrunner.h"
#include "preview/kidepreviewform.h"

#include <QObject>
#include <QPointer>

class TKideReportRunner : public QObject, public IKideReportRunner {
  Q_OBJECT
public:
  using QObject::QObject;
  ~TKideReportRunner() override;
  bool Execute(const TKivoReport &report, QWidget *owner) override;
  // The preview window while it is open.
  TKidePreviewForm *Preview() const { return FPreview; }

private:
  QPointer<TKidePreviewForm> FPreview;
};

// The runner's row of the start table: the room goes into the environment context; the
// stop takes it away, and with it the preview window.
void KideReportRunnerStart();
void KideReportRunnerStop();
