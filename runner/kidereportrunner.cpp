/*
 * Keeps one report runner registered with the environment context and runs reports into a preview
 * form that is reused while it exists under the same owner.
 */
#include "runner/kidereportrunner.h"

#include "context/kidecontext.h"
#include "preview/kidepreviewform.h"
#include "preview/kiderunsource.h"

namespace {
QPointer<TKideReportRunner> GRunner;
} // namespace

TKideReportRunner::~TKideReportRunner() {
  // The preview's run ends before the room goes.
  delete FPreview.data();
}

bool TKideReportRunner::Execute(const TKivoReport &report, QWidget *owner) {
  if (!FPreview || FPreview->parentWidget() != owner)
    FPreview = new TKidePreviewForm(owner);
  FPreview->Run(TKideRunSource::FromDesigner(report));
  FPreview->ShowAsPreferred();
  return true;
}

void KideReportRunnerStart() {
  if (!GRunner)
    GRunner = new TKideReportRunner;
  if (TKideContext *context = KideContext())
    context->SetReportRunner(GRunner, GRunner);
}

void KideReportRunnerStop() {
  // Clears the context only while it still holds this runner, so a runner set by someone else
  // stays registered.
  if (TKideContext *context = KideContext(); context && context->ReportRunner() == GRunner.data())
    context->SetReportRunner(nullptr, nullptr);
  delete GRunner.data();
}
