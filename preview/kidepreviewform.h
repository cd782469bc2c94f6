#pragma once
// The preview window of Execute Report: the report's pages as the run makes them, the
// first shown at once while the rest are still laid out in a worker thread (the status bar
// tells how far it got; Cancel stops it and keeps what is shown). Pages are turned with
// the toolbar, the page box, Page Up/Down and Home/End; zoomed to the whole page, the
// page's width, 100 % or any value, and with Ctrl+wheel about the pointer; found by their
// words; shown one below the other or one at a time, with thumbnails beside them. From
// here the report is printed (Qt's print dialog: printer, page range, copies, collation)
// or exported as a PDF, as PNG images of pages, or as CSV rows of a data band; every file
// is written whole under another name and renamed.
//
// The window opens with the preferences' preview options (Printing: zoom, window state,
// shadow, grid, monochrome, rulers) and keeps its zoom, state and place when it closes.
// Closing it, or the designer, stops whatever still runs.

#include "preview/kiderunsource.h"

#include <QMainWindow>
#include <QPointer>
#include <memory>

class QAction;
class QComboBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QSpinBox;
class QToolBar;
class QToolButton;
class TKidePage;
class TKidePageJob;
class TKidePageStore;
class TKidePageTarget;
class TKidePreviewThumbnails;
class TKidePreviewView;
class TKideRunThread;
struct TKideRunOutcome;
struct TKideRunProgress;

class TKidePreviewForm : public QMainWindow {
  Q_OBJECT
public:
  // A window of its own over owner, closed (and deleted) with it.
  explicit TKidePreviewForm(QWidget *owner);
  ~TKidePreviewForm() override;

  // Runs the source's report into the window, in place of what it showed (the page and
  // the zoom stay).
  void Run(TKideRunSource source);
  // Shows the window as the preferences ask (normal, minimized or maximized) the first
  // time, and brings it to the front.
  void ShowAsPreferred();

  // What the window holds now, for whoever drives it.
  TKidePreviewView *View() const { return FView; }
  TKidePreviewThumbnails *Thumbnails() const { return FThumbnails; }
  TKidePageStore *Store() const { return FStore.get(); }
  // Whether the report is still being laid out.
  bool Running() const;
  // Whether a print, an export or the run is going on.
  bool Busy() const;
  const QString &ReportName() const { return FSource.ReportName; }
  QString StatusText() const;

  QAction *actnPrint, *actnExportPdf, *actnExportPng, *actnExportCsv, *actnFirstPage, *actnPriorPage, *actnNextPage,
      *actnLastPage, *actnZoomIn, *actnZoomOut, *actnWholePage, *actnPageWidth, *actnActualSize, *actnContinuous,
      *actnThumbnails, *actnFind, *actnFindNext, *actnFindPrior, *actnCancel, *actnClose;
  QSpinBox *PageSB;
  QLabel *PageCountL;
  QComboBox *ZoomCB;
  QLineEdit *FindE;
  QLabel *StatusL, *PageL;
  QProgressBar *ProgressPB;
  QToolButton *CancelB;

signals:
  // The run ended (done, cancelled or failed) and its pages are all in the window.
  void runFinished();
  // A print or export ended; completed false when cancelled or failed.
  void outputFinished(bool completed);

protected:
  void closeEvent(QCloseEvent *event) override;
  bool eventFilter(QObject *watched, QEvent *event) override;

private:
  void BuildActions();
  void BuildToolbar();
  void BuildStatusBar();
  QAction *MakeAction(const char *name, const QString &caption, const char *image, void (TKidePreviewForm::*handler)());
  void Guard(const std::function<void()> &fn);

  void PageArrived(const std::shared_ptr<const TKidePage> &page);
  void RunProgress(const TKideRunProgress &progress);
  void RunFinished(const TKideRunOutcome &outcome);
  void FlushPages();
  void UpdateState();
  void UpdatePageBox();
  void ShowZoom(double percent);
  void ZoomTyped();
  void KeepPreferences();

  void actnPrintExecute();
  void actnExportPdfExecute();
  void actnExportPngExecute();
  void actnExportCsvExecute();
  void actnFirstPageExecute();
  void actnPriorPageExecute();
  void actnNextPageExecute();
  void actnLastPageExecute();
  void actnZoomInExecute();
  void actnZoomOutExecute();
  void actnWholePageExecute();
  void actnPageWidthExecute();
  void actnActualSizeExecute();
  void actnContinuousExecute();
  void actnThumbnailsExecute();
  void actnFindExecute();
  void actnFindNextExecute();
  void actnFindPriorExecute();
  void actnCancelExecute();
  void actnCloseExecute();
  void Find(bool forward);

  // Starts a print or export of pages; what to say when it is done.
  void StartJob(std::vector<int> pages, std::unique_ptr<TKidePageTarget> target, const QString &working, const QString &done,
                bool printing);
  // A file name from a save dialog, or empty.
  QString AskFile(const char *dialogName, const QString &title, const QString &filter, const QString &suffix,
                  const QString &name);

  TKideRunSource FSource;
  std::unique_ptr<TKidePageStore> FStore;
  std::unique_ptr<TKideRunThread> FRun;
  std::unique_ptr<TKideRunThread> FCsvRun;
  std::unique_ptr<TKidePageJob> FJob;
  TKidePreviewView *FView;
  TKidePreviewThumbnails *FThumbnails;
  QWidget *FRulers = nullptr;
  QToolBar *FFindBar = nullptr;
  QPointer<QWidget> FOwner;
  QTimer *FFlush;
  int FPagesShown = 0;       // pages the view and the list were told of
  int FRunPages = 0;         // pages the run has made
  qint64 FRunRows = 0;
  int FReturnTo = -1;        // the page to show again once a new run has made it
  QString FStatus;
  int FMatchPage = -1, FMatchItem = -1;
  bool FShownOnce = false;
};
