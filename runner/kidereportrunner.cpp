#include "runner/kidereportrunner.h"

#include "context/kidecontext.h"
#include "context/kideguard.h"
#include "engine/kidepdfwriter.h"
#include "engine/kidereportrun.h"

#include "kvcore/kvclass.h"
#include "kvcore/kvdata.h"
#include "kvcore/kvdefine.h"
#include "kvcore/kverror.h"
#include "kvcore/kvproj.h"
#include "kvcore/kvstream.h"
#include "kvcore/kvtrans.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QPointer>
#include <QProgressDialog>
#include <QSaveFile>
#include <QStandardPaths>
#include <QTemporaryFile>

namespace {

QPointer<TKideReportRunner> GRunner;

// The folder the last PDF went to, for the next one.
QString GLastFolder;

// Copies the finished PDF to where the user wants it, whole or not at all.
void SaveCopy(QIODevice &from, const QString &path) {
  QSaveFile to(path);
  if (!to.open(QIODevice::WriteOnly))
    KivoError(Trans(QStringLiteral("The PDF cannot be saved as \"%1\": %2")).arg(path, to.errorString()));
  from.seek(0);
  while (!from.atEnd()) {
    const QByteArray chunk = from.read(1 << 20);
    if (chunk.isEmpty() || to.write(chunk) != chunk.size())
      KivoError(Trans(QStringLiteral("The PDF cannot be saved as \"%1\": %2")).arg(path, to.errorString()));
  }
  if (!to.commit())
    KivoError(Trans(QStringLiteral("The PDF cannot be saved as \"%1\": %2")).arg(path, to.errorString()));
}

} // namespace

bool TKideReportRunner::Execute(const TKivoReport &report, QWidget *owner) {
  if (!ProjectManager)
    return false;
  // The run reads the project as it stands now, and the connections as the file has them.
  TMemoryStream bytes;
  ProjectManager->SaveToStream(bytes);
  std::vector<const TKivoDataConnection *> connections;
  if (KivoDataSystem) {
    try {
      KivoDataSystem->UpdateConnections();
    } catch (const EKivoError &) {
      // The sample connections are still there; a view that needs another says so.
    }
    for (int i = 0; i < KivoDataSystem->ConnectionCount(); ++i)
      connections.push_back(KivoDataSystem->Connection(i));
  }
  TKideRunOptions options;
  options.ReportName = report.Name();
  TKideReportRun run(bytes.ToByteArray(), connections, options);

  QProgressDialog progress(owner);
  progress.setObjectName(QStringLiteral("ReportRunProgress"));
  progress.setWindowTitle(KivoTitle);
  progress.setLabelText(Trans(QStringLiteral("Running report %1...")).arg(report.Name()));
  progress.setCancelButtonText(Trans(QStringLiteral("Cancel")));
  progress.setRange(0, 0);
  progress.setWindowModality(Qt::WindowModal);
  progress.setMinimumDuration(0);
  progress.show();
  run.SetProgressHandler([&](const TKideRunProgress &p) {
    progress.setLabelText(p.Counting ? Trans(QStringLiteral("Counting the pages of report %1: %2 pages")).arg(report.Name()).arg(p.Pages)
                                     : Trans(QStringLiteral("Running report %1: %2 pages")).arg(report.Name()).arg(p.Pages));
    // Cancel reaches the run at its next row.
    QApplication::processEvents();
    if (progress.wasCanceled())
      run.Cancel();
  });

  QTemporaryFile pdf(QDir::tempPath() + QStringLiteral("/kivo-report-XXXXXX.pdf"));
  if (!pdf.open())
    KivoError(Trans(QStringLiteral("The report cannot be run: no temporary file can be made (%1)")).arg(pdf.errorString()));
  try {
    TKidePdfWriter writer(&pdf);
    run.Run(writer);
  } catch (const EKideRunCancelled &) {
    return false;
  }
  progress.close();
  pdf.flush();

  if (!run.Warnings().isEmpty())
    KivoShowMessage(owner, Trans(QStringLiteral("The report ran, with these remarks:")) + QStringLiteral("\n\n") +
                               run.Warnings().join(QLatin1Char('\n')));
  QFileDialog dialog(owner, Trans(QStringLiteral("Save Report as PDF")));
  dialog.setObjectName(QStringLiteral("SaveReportDialog"));
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.setNameFilter(Trans(QStringLiteral("PDF Document")) + QStringLiteral(" (*.pdf)"));
  dialog.setDefaultSuffix(QStringLiteral("pdf"));
  if (GLastFolder.isEmpty())
    GLastFolder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
  dialog.setDirectory(GLastFolder);
  dialog.selectFile(report.Name() + QStringLiteral(".pdf"));
  if (KivoExecDialog(&dialog) == QDialog::Accepted && !dialog.selectedFiles().isEmpty()) {
    const QString path = dialog.selectedFiles().first();
    SaveCopy(pdf, path);
    GLastFolder = QFileInfo(path).absolutePath();
  }
  return true;
}

void KideReportRunnerStart() {
  if (!GRunner)
    GRunner = new TKideReportRunner;
  if (TKideContext *context = KideContext())
    context->SetReportRunner(GRunner, GRunner);
}

void KideReportRunnerStop() {
  if (TKideContext *context = KideContext(); context && context->ReportRunner() == GRunner.data())
    context->SetReportRunner(nullptr, nullptr);
  delete GRunner.data();
}
