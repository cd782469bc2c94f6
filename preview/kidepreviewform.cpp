/*
 * Runs a report on a background thread and shows its pages in a window while they arrive, with
 * printing, searching and exports. Each page goes from the run's thread through PageArrived into
 * FStore, and FlushPages then tells the view and the thumbnails in batches. Printing, PDF and PNG
 * take finished pages from that store through a page job, while CSV starts a second run of the
 * report. Busy() joins these three kinds of work, and UpdateState derives buttons, progress bar
 * and status text from it. The view, the thumbnails and the job all refer to the store, so runs
 * and job end before it is replaced.
 */
#include "preview/kidepreviewform.h"

#include "preview/kidepagejob.h"
#include "preview/kidepagestore.h"
#include "preview/kidepngexportdialog.h"
#include "preview/kidepreviewruler.h"
#include "preview/kidepreviewsearch.h"
#include "preview/kidepreviewthumbnails.h"
#include "preview/kidepreviewview.h"
#include "preview/kiderunthread.h"

#include "context/ikideimagemanager.h"
#include "context/ikidepreferences.h"
#include "context/kidecontext.h"
#include "context/kideguard.h"
#include "engine/kidecsvwriter.h"
#include "engine/kidepagerecord.h"
#include "engine/kidepdfwriter.h"
#include "engine/kidepngwriter.h"
#include "engine/kiderunproject.h"

#include "kvcore/kvdefine.h"
#include "kvcore/kverror.h"
#include "kvcore/kvtoolevents.h"
#include "kvcore/kvtoolutil.h"
#include "kvcore/kvtrans.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPrintDialog>
#include <QPrinter>
#include <QProgressBar>
#include <QSaveFile>
#include <QScreen>
#include <QSpinBox>
#include <QStandardPaths>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <numeric>

namespace {

// The folder the last export went to, for the next one.
QString GLastFolder;

// Pages reach the view and the list at most this often while a run goes on; the first at once.
constexpr int FlushMs = 50;

const char *const ZoomChoices[] = {"50", "75", "100", "125", "150", "200", "400"};

// Shows one decimal only when there is a fraction: 100 gives "100 %", 87.5 gives "87.5 %" and
// 33.333 gives "33.3 %".
QString Percent(double zoom) { return Trans(QStringLiteral("%1 %")).arg(QString::number(zoom, 'f', zoom == std::floor(zoom) ? 0 : 1)); }

} // namespace

TKidePreviewForm::TKidePreviewForm(QWidget *owner) : QMainWindow(owner, Qt::Window), FOwner(owner) {
  setObjectName(QStringLiteral("PreviewForm"));
  // Closing the window also deletes the form, so whoever opened it must not keep using a plain
  // pointer afterwards.
  setAttribute(Qt::WA_DeleteOnClose);
  setWindowTitle(Trans(QStringLiteral("Preview")));
  FView = new TKidePreviewView(this);
  FThumbnails = new TKidePreviewThumbnails(this);
  FFlush = new QTimer(this);
  // Single shot: the timer runs only after PageArrived starts it, and an idle preview causes no
  // ticks.
  FFlush->setSingleShot(true);
  FFlush->setInterval(FlushMs);
  connect(FFlush, &QTimer::timeout, this, &TKidePreviewForm::FlushPages);

  // The view with its rulers, as the preferences ask for them.
  auto *rulers = new QWidget(this);
  rulers->setObjectName(QStringLiteral("PreviewPane"));
  auto *grid = new QGridLayout(rulers);
  grid->setContentsMargins(0, 0, 0, 0);
  grid->setSpacing(0);
  // Types 1 to 3 measure in centimetres and 4 to 6 do not; within each three the order is
  // horizontal, vertical, both. Type 5, for example, gives a vertical ruler with cm false, and a
  // value outside 1 to 6 gives none.
  const int ruler = PreviewRulerType;
  const bool cm = ruler >= 1 && ruler <= 3;
  if (ruler == 1 || ruler == 3 || ruler == 4 || ruler == 6)
    grid->addWidget(new TKidePreviewRuler(FView, Qt::Horizontal, cm, rulers), 0, 1);
  if (ruler == 2 || ruler == 3 || ruler == 5 || ruler == 6)
    grid->addWidget(new TKidePreviewRuler(FView, Qt::Vertical, cm, rulers), 1, 0);
  grid->addWidget(FView, 1, 1);
  // The view takes all the room; a ruler's row or column only what the ruler needs.
  grid->setColumnStretch(1, 1);
  grid->setRowStretch(1, 1);
  // The list of thumbnails is as wide as its pictures; the view takes the rest.
  auto *central = new QWidget(this);
  central->setObjectName(QStringLiteral("PreviewCentral"));
  auto *row = new QHBoxLayout(central);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(2);
  row->addWidget(FThumbnails);
  row->addWidget(rulers, 1);
  setCentralWidget(central);

  BuildActions();
  BuildToolbar();
  BuildStatusBar();

  // The view is the one source of the current page: the thumbnails and the page box follow its
  // signal, and a click on a thumbnail goes to the view first and comes back this way.
  connect(FView, &TKidePreviewView::currentPageChanged, this, [this](int index) {
    FThumbnails->SetCurrentPage(index);
    UpdatePageBox();
  });
  connect(FView, &TKidePreviewView::zoomChanged, this, &TKidePreviewForm::ShowZoom);
  connect(FThumbnails, &TKidePreviewThumbnails::pageChosen, this, [this](int index) { FView->GoToPage(index); });

  // The owner's screen comes first, then the primary one, then a fixed size for when Qt reports no
  // screen at all.
  const QRect screen = owner && owner->screen() ? owner->screen()->availableGeometry()
                                                 : (QGuiApplication::primaryScreen() ? QGuiApplication::primaryScreen()->availableGeometry()
                                                                                     : QRect(0, 0, 1280, 1024));
  // On a screen with 1280 x 1024 available this gives 1000 x 921: 4/5 of the width is 1024, cut to
  // 1000, and 9/10 of the height is 921. It comes before RestoreToolWin so that it is only the
  // default and does not overwrite a size kept from before.
  resize(std::min(1000, screen.width() * 4 / 5), std::min(1100, screen.height() * 9 / 10));
  PrepareToolWin(this);
  RestoreToolWin(this);
  if (owner)
    owner->window()->installEventFilter(this);
  // The zoom box and the buttons are filled by hand once, because the signals that keep them
  // current report only later changes.
  ShowZoom(FView->Zoom());
  UpdateState();
}

// closeEvent normally ends the work already; this covers a form that is deleted without being
// closed, for example together with its owner.
TKidePreviewForm::~TKidePreviewForm() {
  // The run's thread ends before the store and the view it feeds.
  FRun.reset();
  FCsvRun.reset();
  FJob.reset();
}

// Creates an action, ties it to a handler of the form and registers it under an object name. The
// image may be null, and without a context or an image manager the action also stays without an
// icon; the toolbar then shows its caption.
QAction *TKidePreviewForm::MakeAction(const char *name, const QString &caption, const char *image,
                                     void (TKidePreviewForm::*handler)()) {
  auto *action = new QAction(caption, this);
  action->setObjectName(QLatin1String(name));
  if (image) {
    const TKideContext *context = KideContext();
    if (IKideImageManager *images = context ? context->ImageManager() : nullptr)
      action->setIcon(images->ButtonIcon(QLatin1String(image)));
  }
  action->setShortcutContext(Qt::WindowShortcut);
  // Each handler runs inside Guard, so an error raised in it is dealt with there and does not
  // travel out through Qt's event loop, which does not support exceptions.
  connect(action, &QAction::triggered, this, [this, handler] { Guard([this, handler] { (this->*handler)(); }); });
  // Adding the action to the form itself makes its shortcut work even when no toolbar button
  // carries it, as with actnFind.
  addAction(action);
  return action;
}

void TKidePreviewForm::Guard(const std::function<void()> &fn) { KivoGuard(this, fn); }

void TKidePreviewForm::BuildActions() {
  using F = TKidePreviewForm;
  actnPrint = MakeAction("actnPrint", Trans(QStringLiteral("&Print...")), "Print", &F::actnPrintExecute);
  actnPrint->setShortcut(QKeySequence::Print);
  actnExportPdf = MakeAction("actnExportPdf", Trans(QStringLiteral("Export as P&DF...")), nullptr, &F::actnExportPdfExecute);
  actnExportPng = MakeAction("actnExportPng", Trans(QStringLiteral("Export Pages as P&NG...")), nullptr, &F::actnExportPngExecute);
  actnExportCsv = MakeAction("actnExportCsv", Trans(QStringLiteral("Export Rows as &CSV...")), nullptr, &F::actnExportCsvExecute);
  actnFirstPage = MakeAction("actnFirstPage", Trans(QStringLiteral("First Page")), "PreviewFirst", &F::actnFirstPageExecute);
  actnFirstPage->setShortcut(Qt::Key_Home);
  actnPriorPage = MakeAction("actnPriorPage", Trans(QStringLiteral("Previous Page")), "PreviewPrior", &F::actnPriorPageExecute);
  actnPriorPage->setShortcut(Qt::Key_PageUp);
  actnNextPage = MakeAction("actnNextPage", Trans(QStringLiteral("Next Page")), "PreviewNext", &F::actnNextPageExecute);
  actnNextPage->setShortcut(Qt::Key_PageDown);
  actnLastPage = MakeAction("actnLastPage", Trans(QStringLiteral("Last Page")), "PreviewLast", &F::actnLastPageExecute);
  actnLastPage->setShortcut(Qt::Key_End);
  actnZoomIn = MakeAction("actnZoomIn", Trans(QStringLiteral("Zoom In")), "ZoomIn", &F::actnZoomInExecute);
  actnZoomIn->setShortcuts({QKeySequence(Qt::CTRL | Qt::Key_Plus), QKeySequence(Qt::CTRL | Qt::Key_Equal)});
  actnZoomOut = MakeAction("actnZoomOut", Trans(QStringLiteral("Zoom Out")), "ZoomOut", &F::actnZoomOutExecute);
  actnZoomOut->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Minus));
  actnWholePage = MakeAction("actnWholePage", Trans(QStringLiteral("Whole Page")), "ZoomPage", &F::actnWholePageExecute);
  actnPageWidth = MakeAction("actnPageWidth", Trans(QStringLiteral("Page Width")), "ZoomPageWidth", &F::actnPageWidthExecute);
  actnActualSize = MakeAction("actnActualSize", Trans(QStringLiteral("Actual Size (100 %)")), "ZoomActual", &F::actnActualSizeExecute);
  actnActualSize->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_0));
  actnContinuous = MakeAction("actnContinuous", Trans(QStringLiteral("Continuous")), "PreviewContinuous", &F::actnContinuousExecute);
  actnContinuous->setCheckable(true);
  // setChecked does not emit triggered, so actnContinuousExecute does not run here; the mark has
  // to agree with the mode the view starts in. The same goes for actnThumbnails and the visible
  // list.
  actnContinuous->setChecked(true);
  actnThumbnails = MakeAction("actnThumbnails", Trans(QStringLiteral("Thumbnails")), "PreviewThumbnails", &F::actnThumbnailsExecute);
  actnThumbnails->setCheckable(true);
  actnThumbnails->setChecked(true);
  actnFind = MakeAction("actnFind", Trans(QStringLiteral("Find")), nullptr, &F::actnFindExecute);
  actnFind->setShortcut(QKeySequence::Find);
  actnFindNext = MakeAction("actnFindNext", Trans(QStringLiteral("Find Next")), "PreviewFindNext", &F::actnFindNextExecute);
  actnFindNext->setShortcut(QKeySequence::FindNext);
  actnFindPrior = MakeAction("actnFindPrior", Trans(QStringLiteral("Find Previous")), "PreviewFindPrior", &F::actnFindPriorExecute);
  actnFindPrior->setShortcut(QKeySequence::FindPrevious);
  actnCancel = MakeAction("actnCancel", Trans(QStringLiteral("Cancel")), nullptr, &F::actnCancelExecute);
  actnClose = MakeAction("actnClose", Trans(QStringLiteral("&Close")), nullptr, &F::actnCloseExecute);
  actnClose->setShortcuts({QKeySequence(Qt::Key_Escape), QKeySequence::Close});
}

void TKidePreviewForm::BuildToolbar() {
  QToolBar *bar = addToolBar(Trans(QStringLiteral("Preview")));
  bar->setObjectName(QStringLiteral("PreviewToolbar"));
  bar->setMovable(false);
  bar->setToolButtonStyle(Qt::ToolButtonIconOnly);
  // Adds an action to the bar. Its button exists only after addAction, so the style can be changed
  // only then.
  const auto add = [bar](QAction *a) {
    bar->addAction(a);
    // An action without an image shows its caption.
    if (a->icon().isNull())
      if (auto *b = qobject_cast<QToolButton *>(bar->widgetForAction(a)))
        b->setToolButtonStyle(Qt::ToolButtonTextOnly);
  };
  add(actnPrint);
  auto *exportB = new QToolButton(bar);
  exportB->setObjectName(QStringLiteral("ExportB"));
  exportB->setText(Trans(QStringLiteral("&Export")));
  exportB->setToolTip(Trans(QStringLiteral("Export the report")));
  // The button has no action of its own, so a click opens the menu at once.
  exportB->setPopupMode(QToolButton::InstantPopup);
  exportB->addAction(actnExportPdf);
  exportB->addAction(actnExportPng);
  exportB->addAction(actnExportCsv);
  const TKideContext *context = KideContext();
  if (IKideImageManager *images = context ? context->ImageManager() : nullptr)
    exportB->setIcon(images->ButtonIcon(QStringLiteral("PreviewExport")));
  exportB->setToolButtonStyle(exportB->icon().isNull() ? Qt::ToolButtonTextOnly : Qt::ToolButtonTextBesideIcon);
  bar->addWidget(exportB);
  bar->addSeparator();
  add(actnFirstPage);
  add(actnPriorPage);
  PageSB = new QSpinBox(bar);
  PageSB->setObjectName(QStringLiteral("PageSB"));
  PageSB->setToolTip(Trans(QStringLiteral("Page number")));
  // Without this, typing 25 would report 2 first and send the view to page 2 on the way. The value
  // now counts on Enter, or when the box loses the focus.
  PageSB->setKeyboardTracking(false);
  PageSB->setRange(1, 1);
  PageSB->setButtonSymbols(QAbstractSpinBox::NoButtons);
  PageSB->setAlignment(Qt::AlignRight);
  PageSB->setMinimumWidth(PageSB->fontMetrics().horizontalAdvance(QStringLiteral("0000000")));
  // The box counts pages from 1 and the view from 0. The comparison keeps the view where it is
  // when the box names the page already shown, as GoToPage might scroll back to its top.
  connect(PageSB, &QSpinBox::valueChanged, this, [this](int value) {
    if (value - 1 != FView->CurrentPage())
      FView->GoToPage(value - 1);
  });
  bar->addWidget(PageSB);
  PageCountL = new QLabel(bar);
  PageCountL->setObjectName(QStringLiteral("PageCountL"));
  PageCountL->setContentsMargins(4, 0, 4, 0);
  bar->addWidget(PageCountL);
  add(actnNextPage);
  add(actnLastPage);
  bar->addSeparator();
  add(actnZoomOut);
  ZoomCB = new QComboBox(bar);
  ZoomCB->setObjectName(QStringLiteral("ZoomCB"));
  ZoomCB->setToolTip(Trans(QStringLiteral("Zoom")));
  ZoomCB->setEditable(true);
  ZoomCB->setInsertPolicy(QComboBox::NoInsert);
  // The two fitted modes carry negative data, which no percentage can equal, and the handler below
  // tells them apart by it. ShowZoom relies on them being items 0 and 1, so new choices belong
  // after them.
  ZoomCB->addItem(Trans(QStringLiteral("Whole Page")), -2);
  ZoomCB->addItem(Trans(QStringLiteral("Page Width")), -1);
  for (const char *z : ZoomChoices)
    ZoomCB->addItem(Percent(QString::fromLatin1(z).toDouble()), QString::fromLatin1(z).toDouble());
  ZoomCB->setMinimumContentsLength(9);
  // activated comes only from the user's choice, not from setCurrentIndex, so ShowZoom cannot set
  // off a zoom through it.
  connect(ZoomCB, &QComboBox::activated, this, [this](int index) {
    Guard([this, index] {
      const double value = ZoomCB->itemData(index).toDouble();
      if (value == -2)
        FView->SetZoomMode(TKidePreviewView::TZoomMode::WholePage);
      else if (value == -1)
        FView->SetZoomMode(TKidePreviewView::TZoomMode::PageWidth);
      else
        FView->SetZoom(value);
      // Called even if the zoom did not change: choosing the value already in force still leaves
      // the box with the text that belongs to the view's mode.
      ShowZoom(FView->Zoom());
      FView->setFocus();
    });
  });
  connect(ZoomCB->lineEdit(), &QLineEdit::returnPressed, this, [this] { Guard([this] { ZoomTyped(); }); });
  bar->addWidget(ZoomCB);
  add(actnZoomIn);
  add(actnWholePage);
  add(actnPageWidth);
  add(actnActualSize);
  bar->addSeparator();
  add(actnContinuous);
  add(actnThumbnails);
  bar->addSeparator();
  add(actnClose);
  // The find box has a bar of its own, which takes a row of its own when the window is too
  // narrow to show it beside the rest.
  QToolBar *find = addToolBar(Trans(QStringLiteral("Find")));
  find->setObjectName(QStringLiteral("PreviewFindBar"));
  find->setMovable(false);
  find->setToolButtonStyle(Qt::ToolButtonIconOnly);
  FFindBar = find;
  FindE = new QLineEdit(find);
  FindE->setObjectName(QStringLiteral("FindE"));
  FindE->setPlaceholderText(Trans(QStringLiteral("Find in the report")));
  FindE->setToolTip(Trans(QStringLiteral("Words to find (Enter finds the next)")));
  FindE->setClearButtonEnabled(true);
  FindE->setMinimumWidth(FindE->fontMetrics().horizontalAdvance(QLatin1Char('x')) * 18);
  connect(FindE, &QLineEdit::returnPressed, this, [this] { Guard([this] { Find(true); }); });
  // The last match belongs to the old words, so it is forgotten with each change, and the next
  // search starts afresh on the page shown. The view gets the new words at once, before Enter is
  // pressed.
  connect(FindE, &QLineEdit::textChanged, this, [this](const QString &text) {
    FMatchPage = FMatchItem = -1;
    FView->SetSearchText(text.trimmed());
    FView->SetCurrentMatch(-1, -1);
  });
  find->addWidget(FindE);
  find->addAction(actnFindPrior);
  find->addAction(actnFindNext);
}

void TKidePreviewForm::BuildStatusBar() {
  QStatusBar *bar = statusBar();
  bar->setObjectName(QStringLiteral("PreviewStatusBar"));
  PageL = new QLabel(bar);
  PageL->setObjectName(QStringLiteral("PageL"));
  bar->addWidget(PageL);
  StatusL = new QLabel(bar);
  StatusL->setObjectName(QStringLiteral("StatusL"));
  bar->addWidget(StatusL, 1);
  ProgressPB = new QProgressBar(bar);
  ProgressPB->setObjectName(QStringLiteral("ProgressPB"));
  ProgressPB->setMaximumWidth(160);
  ProgressPB->setTextVisible(false);
  bar->addPermanentWidget(ProgressPB);
  CancelB = new QToolButton(bar);
  CancelB->setObjectName(QStringLiteral("CancelB"));
  // The button takes its caption and enabled state from actnCancel; UpdateState only has to show
  // or hide it.
  CancelB->setDefaultAction(actnCancel);
  CancelB->setToolButtonStyle(Qt::ToolButtonTextOnly);
  bar->addPermanentWidget(CancelB);
}

// ---------------------------------------------------------------------------------------
// The run

void TKidePreviewForm::Run(TKideRunSource source) {
  // Earlier work ends first, since the job reads the store that is replaced below and the old run
  // would go on delivering pages.
  FRun.reset();
  FCsvRun.reset();
  FJob.reset();
  // A repeated run returns to the page shown before. It must be read before the view loses its
  // store.
  FReturnTo = FView->CurrentPage();
  FSource = std::move(source);
  setWindowTitle(Trans(QStringLiteral("Preview - %1")).arg(FSource.ReportName));
  // View and list hold plain pointers to the old store, which is freed by the assignment to
  // FStore, so both let go of it first.
  FView->SetStore(nullptr);
  FThumbnails->SetStore(nullptr);
  FStore = std::make_unique<TKidePageStore>();
  FView->SetStore(FStore.get());
  FThumbnails->SetStore(FStore.get());
  // FRunPages counts the pages put into the store, FPagesShown those the view and the list have
  // been told about. The zero in FPagesShown is what makes PageArrived show the first page without
  // delay.
  FPagesShown = FRunPages = 0;
  FRunRows = 0;
  FMatchPage = FMatchItem = -1;
  FView->SetCurrentMatch(-1, -1);

  TKideRunOptions options;
  // The first page shows at once; "Page N of M" is filled in once the run knows M.
  options.CountPagesFirst = false;
  // The function handed over does the work of the run: pages go into a TKideForwardPages built on
  // the thread object, and the form sees them only through the signals connected below.
  FRun = std::make_unique<TKideRunThread>(FSource, options, [](TKideReportRun &run, TKideRunThread &thread) {
    TKideForwardPages pages(thread);
    run.Run(pages);
  });
  // All signals are connected before Start, so that an early page or a quick failure is not
  // missed.
  connect(FRun.get(), &TKideRunThread::pageDone, this, &TKidePreviewForm::PageArrived);
  connect(FRun.get(), &TKideRunThread::progress, this, &TKidePreviewForm::RunProgress);
  connect(FRun.get(), &TKideRunThread::finished, this, &TKidePreviewForm::RunFinished);
  FStatus = Trans(QStringLiteral("Running report %1...")).arg(FSource.ReportName);
  FRun->Start();
  // Comes after Start because Busy() asks the thread whether it is running.
  UpdateState();
}

// Stores a page and plans its display. The first page is flushed at once, later ones wait for the
// timer.
void TKidePreviewForm::PageArrived(const std::shared_ptr<const TKidePage> &page) {
  Guard([&] {
    FStore->Append(*page);
    ++FRunPages;
  });
  // Stands outside the guarded block so that the thread hears about each page even when storing it
  // failed and the failure was dealt with in Guard.
  FRun->PageTaken();
  if (FPagesShown == 0)
    FlushPages();
  else if (!FFlush->isActive())
    FFlush->start();
}

// Tells the view and the list about pages stored since the last call. Besides the timer, actions
// that need the full set call it directly: going to the last page, searching, and the end of a
// run.
void TKidePreviewForm::FlushPages() {
  // A direct call does the work of a pending tick, so that tick is dropped. PageArrived never
  // restarts a timer already running, so a steady stream of pages cannot put the display off.
  FFlush->stop();
  if (!FStore || FStore->Count() == FPagesShown)
    return;
  FPagesShown = FStore->Count();
  FView->PagesAdded();
  FThumbnails->PagesAdded();
  // Goes back to the page of the earlier run as soon as it exists: with FReturnTo 4, that is when
  // FPagesShown reaches 5. Page 0 needs no jump, and -1 afterwards keeps later batches from moving
  // the reader again.
  if (FReturnTo > 0 && FReturnTo < FPagesShown) {
    FView->GoToPage(FReturnTo);
    FReturnTo = -1;
  }
  if (FRun && FRun->Running())
    FStatus = Trans(QStringLiteral("Running report %1: %2 pages")).arg(FSource.ReportName).arg(FRunPages);
  UpdateState();
}

void TKidePreviewForm::RunProgress(const TKideRunProgress &progress) {
  FRunRows = progress.Rows;
  // Takes the larger of two counts, because the run's own figure and the pages that have reached
  // the store need not agree at a given moment.
  FStatus = Trans(QStringLiteral("Running report %1: %2 pages")).arg(FSource.ReportName).arg(std::max(FRunPages, progress.Pages));
  StatusL->setText(FStatus);
}

void TKidePreviewForm::RunFinished(const TKideRunOutcome &outcome) {
  // Pages may still be waiting for the timer, so they are shown before the counts below are
  // reported.
  FlushPages();
  // If the new run had fewer pages than the one to return to, the wish lapses here and cannot
  // affect a later batch.
  FReturnTo = -1;
  switch (outcome.State) {
  case TKideRunOutcome::TState::Done:
    // Only a complete run gives the total. View and thumbnails are told again although no page is
    // new, since pages drawn earlier could not show it yet.
    FStore->SetPageCount(FStore->Count());
    FView->PagesAdded();
    FThumbnails->Refresh();
    FStatus = Trans(QStringLiteral("%1 pages")).arg(FStore->Count());
    break;
  case TKideRunOutcome::TState::Cancelled:
    FStatus = Trans(QStringLiteral("Stopped after %1 pages")).arg(FStore->Count());
    break;
  case TKideRunOutcome::TState::Failed:
    FStatus = Trans(QStringLiteral("The report could not be run"));
    break;
  }
  UpdateState();
  UpdatePageBox();
  // Listeners hear of the end before any message box opens, so they do not wait for the user to
  // dismiss it.
  emit runFinished();
  if (outcome.State == TKideRunOutcome::TState::Failed)
    KivoShowMessage(this, outcome.Message);
  else if (outcome.State == TKideRunOutcome::TState::Done && !outcome.Warnings.isEmpty())
    KivoShowMessage(this, Trans(QStringLiteral("The report ran, with these remarks:")) + QStringLiteral("\n\n") +
                              outcome.Warnings.join(QLatin1Char('\n')));
}

bool TKidePreviewForm::Running() const { return FRun && FRun->Running(); }

// A job counts as long as it exists, since its finished handler removes it. The two threads stay
// in place after their end and must be asked.
bool TKidePreviewForm::Busy() const { return Running() || FJob || (FCsvRun && FCsvRun->Running()); }

QString TKidePreviewForm::StatusText() const { return StatusL->text(); }

// Brings every control in line with the present work and pages; it is called whenever either
// changes. The label is reset to FStatus, so text written to StatusL alone, such as row progress,
// lasts only until the next call.
void TKidePreviewForm::UpdateState() {
  const int count = FStore ? FStore->Count() : 0;
  const bool busy = Busy();
  const bool output = !busy && count > 0;
  actnPrint->setEnabled(output);
  actnExportPdf->setEnabled(output);
  actnExportPng->setEnabled(output);
  // The CSV export does not depend on finished pages, but on the report having a data band to read
  // rows from. Without a project or a report of that name it stays disabled.
  bool bands = false;
  if (FStore && FStore->Project())
    if (const TKivoReport *report = FStore->Project()->FindReport(FSource.ReportName))
      bands = !TKideCsvWriter::DataBands(*report).isEmpty();
  actnExportCsv->setEnabled(!busy && bands);
  actnCancel->setEnabled(busy);
  CancelB->setVisible(busy);
  ProgressPB->setVisible(busy);
  // A run does not know its total, and the range 0 to 0 makes Qt show an endless busy bar. A page
  // job knows it and sets its own range, which must not be overwritten here.
  if (busy && !FJob)
    ProgressPB->setRange(0, 0);
  actnFindNext->setEnabled(count > 0);
  actnFindPrior->setEnabled(count > 0);
  StatusL->setText(FStatus);
  UpdatePageBox();
}

void TKidePreviewForm::UpdatePageBox() {
  const int count = FStore ? FStore->Count() : 0;
  const int current = FView->CurrentPage();
  const bool known = FStore && FStore->PageCount() > 0;
  {
    // Changing range or value would otherwise emit valueChanged and make the box steer the view,
    // when it is only meant to follow it.
    const QSignalBlocker block(PageSB);
    // With no pages the range starts at 0, so the box need not claim a page 1.
    PageSB->setRange(count > 0 ? 1 : 0, std::max(1, count));
    PageSB->setValue(current + 1);
  }
  // While the run goes on and the total is unknown the label reads, for example, "of 12 so far";
  // after a stopped run it gives the plain number stored.
  PageCountL->setText(known || !Running() ? Trans(QStringLiteral("of %1")).arg(count) : Trans(QStringLiteral("of %1 so far")).arg(count));
  PageL->setText(count == 0 ? QString() : Trans(QStringLiteral("Page %1 of %2")).arg(current + 1).arg(count));
  actnFirstPage->setEnabled(current > 0);
  actnPriorPage->setEnabled(current > 0);
  actnNextPage->setEnabled(current + 1 < count);
  actnLastPage->setEnabled(current + 1 < count);
}

// ---------------------------------------------------------------------------------------
// Pages and zoom

void TKidePreviewForm::actnFirstPageExecute() { FView->GoToPage(0); }
// No bounds are checked here: UpdatePageBox disables the action on the first page, as it does the
// next and last ones at the end.
void TKidePreviewForm::actnPriorPageExecute() { FView->GoToPage(FView->CurrentPage() - 1); }
void TKidePreviewForm::actnNextPageExecute() { FView->GoToPage(FView->CurrentPage() + 1); }
void TKidePreviewForm::actnLastPageExecute() {
  // The store may be ahead of the view by a batch; without the flush the view would be sent to a
  // page it has not been told about.
  FlushPages();
  FView->GoToPage(FStore ? FStore->Count() - 1 : 0);
}

// Buttons and keys have no mouse position to zoom around, so the middle of the visible area serves
// as the anchor.
void TKidePreviewForm::actnZoomInExecute() { FView->ZoomBy(1, FView->viewport()->rect().center()); }
void TKidePreviewForm::actnZoomOutExecute() { FView->ZoomBy(-1, FView->viewport()->rect().center()); }
void TKidePreviewForm::actnWholePageExecute() { FView->SetZoomMode(TKidePreviewView::TZoomMode::WholePage); }
void TKidePreviewForm::actnPageWidthExecute() { FView->SetZoomMode(TKidePreviewView::TZoomMode::PageWidth); }
void TKidePreviewForm::actnActualSizeExecute() { FView->SetZoom(100); }
// A checkable action has already changed its state when triggered arrives, so isChecked gives the
// new one.
void TKidePreviewForm::actnContinuousExecute() { FView->SetContinuous(actnContinuous->isChecked()); }
void TKidePreviewForm::actnThumbnailsExecute() { FThumbnails->setVisible(actnThumbnails->isChecked()); }

// Shows the zoom in the box without acting on it. Index -1 stands for a free percentage, even one
// that equals a listed choice.
void TKidePreviewForm::ShowZoom(double percent) {
  const QSignalBlocker block(ZoomCB);
  int index = -1;
  if (FView->ZoomMode() == TKidePreviewView::TZoomMode::WholePage)
    index = 0;
  else if (FView->ZoomMode() == TKidePreviewView::TZoomMode::PageWidth)
    index = 1;
  ZoomCB->setCurrentIndex(index);
  // A fitted zoom is named by its choice, any other by its value.
  ZoomCB->setEditText(index >= 0 ? ZoomCB->itemText(index) : Percent(percent));
}

// Applies a typed zoom, with or without a percent sign. Limits are left to the view, so the box is
// refilled from FView->Zoom() and not from what was typed.
void TKidePreviewForm::ZoomTyped() {
  QString text = ZoomCB->currentText().trimmed();
  text.remove(QLatin1Char('%'));
  bool ok = false;
  // The user's number format is tried first, so "87,5 %" becomes 87.5 where the comma is the
  // decimal sign. What that format refuses gets a second try in the C notation with a point.
  const double value = QLocale().toDouble(text.trimmed(), &ok);
  const double c = ok ? value : text.trimmed().toDouble(&ok);
  // Written as a negated comparison so that NaN, which parses as a number, is refused along with
  // zero and negative values.
  if (!ok || !(c > 0)) {
    // What is no number shows the zoom as it stands.
    ShowZoom(FView->Zoom());
    return;
  }
  FView->SetZoom(c);
  ShowZoom(FView->Zoom());
  FView->setFocus();
}

// ---------------------------------------------------------------------------------------
// Search

void TKidePreviewForm::actnFindExecute() {
  // The box is hidden when its bar does not fit beside the other. The bar then moves to a row of
  // its own, once only, and both layouts are activated at once so that the box is in place before
  // it gets the focus.
  if (!FindE->isVisible() && !toolBarBreak(FFindBar)) {
    insertToolBarBreak(FFindBar);
    layout()->activate();
    FFindBar->layout()->activate();
  }
  FindE->setFocus();
  FindE->selectAll();
}
void TKidePreviewForm::actnFindNextExecute() { Find(true); }
void TKidePreviewForm::actnFindPriorExecute() { Find(false); }

// Searches from the last match or from the page shown and makes the result the current match. With
// no words or no pages it leads the user to the find box instead.
void TKidePreviewForm::Find(bool forward) {
  const QString text = FindE->text().trimmed();
  if (text.isEmpty() || !FStore || FStore->Count() == 0) {
    actnFindExecute();
    return;
  }
  // The match may lie on a page the view has not been told about yet, so pending pages go out
  // first.
  FlushPages();
  TKidePreviewMatch from{FMatchPage, FMatchItem};
  // A search starts on the page shown, after what it found last when that is there.
  if (FMatchPage != FView->CurrentPage())
    from = {FView->CurrentPage(), -1};
  // Item -1 in the start means no earlier match on that page. If the last match was on page index
  // 2 and the reader has moved to 5, the search starts from {5, -1}; while 2 is still shown, it
  // continues after the old item.
  const TKidePreviewMatch found = KidePreviewFind(*FStore, text, from, forward);
  FView->SetSearchText(text);
  // Nothing found leaves the previous match and page as they are, so the next search starts from
  // the same place.
  if (!found.Found()) {
    FStatus = Trans(QStringLiteral("\"%1\" is not in the report")).arg(text);
    StatusL->setText(FStatus);
    QApplication::beep();
    return;
  }
  FMatchPage = found.Page;
  FMatchItem = found.Item;
  FView->SetCurrentMatch(found.Page, found.Item);
  FStatus = Trans(QStringLiteral("\"%1\" found on page %2")).arg(text).arg(found.Page + 1);
  StatusL->setText(FStatus);
  UpdatePageBox();
}

// ---------------------------------------------------------------------------------------
// Printing and exports

void TKidePreviewForm::StartJob(std::vector<int> pages, std::unique_ptr<TKidePageTarget> target, const QString &working,
                                const QString &done, bool printing) {
  // Common path for printing, PDF and PNG, whose callers have checked that nothing else is running
  // and that there are pages. The job refers to the store without owning it, so the store must
  // outlive it; the target belongs to the job.
  FJob = std::make_unique<TKidePageJob>(*FStore, std::move(pages), std::move(target));
  const int total = FJob->Total();
  // The count n is of pages finished, and the text names the one in hand: 0 of 5 reads as page 1
  // of 5. At n = 5 the minimum keeps it from reading page 6 of 5.
  connect(FJob.get(), &TKidePageJob::progress, this, [this, working, total](int n) {
    ProgressPB->setRange(0, total);
    ProgressPB->setValue(n);
    StatusL->setText(working.arg(std::min(n + 1, total)).arg(total));
  });
  // Three endings arrive here: completed, failed with a message, and stopped with an empty one.
  // Only a failure opens a message box, and the job is released before UpdateState so that Busy()
  // no longer counts it.
  connect(FJob.get(), &TKidePageJob::finished, this, [this, done, total, printing](bool completed, const QString &message) {
    // The job is done with; it goes once its signal has returned.
    FJob.release()->deleteLater();
    FStatus = completed ? done.arg(total) : (message.isEmpty() ? Trans(QStringLiteral("Stopped")) : message);
    UpdateState();
    if (completed && printing)
      ReportActionEventHandler->AfterReportPrint();
    emit outputFinished(completed);
    if (!completed && !message.isEmpty())
      KivoShowMessage(this, message);
  });
  // The bar gets its real range before UpdateState, which leaves it alone because FJob is already
  // set.
  ProgressPB->setRange(0, total);
  ProgressPB->setValue(0);
  StatusL->setText(working.arg(1).arg(total));
  UpdateState();
  FJob->Start();
}

void TKidePreviewForm::actnPrintExecute() {
  if (Busy() || !FStore || FStore->Count() == 0)
    return;
  // The handler can refuse printing before any dialog appears. Its counterpart AfterReportPrint is
  // called only when a print job completes, not after a cancel or an error.
  if (!ReportActionEventHandler->BeforeReportPrint())
    return;
  auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
  printer->setDocName(FSource.ReportName);
  printer->setCreator(KivoTitle);
  printer->setFullPage(true);
  // Fixed before the dialog opens, so both the proposed paper and the choice "current page" refer
  // to the page shown at this moment.
  const int current = std::max(0, FView->CurrentPage());
  const std::shared_ptr<const TKidePage> page = FStore->Page(current);
  // One paper setup is proposed from the current page; a page without a layout is passed on as not
  // landscape.
  printer->setPageLayout(KidePaperLayout(page->Width(), page->Height(),
                                         page->Layout() && page->Layout()->Orientation() == TKivoOrientation::poLandscape));
  const int count = FStore->Count();
  QPrintDialog dialog(printer.get(), this);
  dialog.setObjectName(QStringLiteral("PrintDialog"));
  dialog.setWindowTitle(Trans(QStringLiteral("Print %1")).arg(FSource.ReportName));
  dialog.setOptions(QAbstractPrintDialog::PrintPageRange | QAbstractPrintDialog::PrintCurrentPage |
                    QAbstractPrintDialog::PrintCollateCopies | QAbstractPrintDialog::PrintToFile |
                    QAbstractPrintDialog::PrintShowPageSize);
  dialog.setMinMax(1, count);
  dialog.setFromTo(1, count);
  if (KivoExecDialog(&dialog) != QDialog::Accepted)
    return;
  std::vector<int> range;
  // The dialog counts from 1 and the store from 0: pages 3 to 5 become 2, 3, 4. An end of 0 means
  // none was given and reads as the last page, and both ends are held within the report.
  switch (printer->printRange()) {
  case QPrinter::CurrentPage: range = {current}; break;
  case QPrinter::PageRange:
    for (int p = std::max(1, printer->fromPage()); p <= std::min(count, printer->toPage() > 0 ? printer->toPage() : count); ++p)
      range.push_back(p - 1);
    break;
  default:
    for (int p = 0; p < count; ++p)
      range.push_back(p);
    break;
  }
  if (range.empty())
    return;
  // A printer that makes its copies itself gets each page once; for others (a PDF file)
  // the copies are printed here, collated or page by page.
  const int copies = printer->supportsMultipleCopies() ? 1 : std::max(1, printer->copyCount());
  // The copies are written out as a longer page list. Pages 0 and 1 in two copies become 0, 1, 0,
  // 1 when collated, otherwise 0, 0, 1, 1.
  std::vector<int> pages;
  if (printer->collateCopies()) {
    for (int c = 0; c < copies; ++c)
      pages.insert(pages.end(), range.begin(), range.end());
  } else {
    for (int p : range)
      pages.insert(pages.end(), static_cast<size_t>(copies), p);
  }
  // The printer moves into the target, because the job goes on using it after this method has
  // returned.
  StartJob(std::move(pages), std::make_unique<TKidePrintTarget>(std::move(printer)), Trans(QStringLiteral("Printing page %1 of %2...")),
           Trans(QStringLiteral("%1 pages printed")), true);
}

// Asks for a file to save to and returns its path, or an empty string when the user gives up;
// callers then stop without a message. The folder is shared by all preview windows of the program
// and changes only when a file is accepted.
QString TKidePreviewForm::AskFile(const char *dialogName, const QString &title, const QString &filter, const QString &suffix,
                                  const QString &name) {
  QFileDialog dialog(this, title);
  dialog.setObjectName(QLatin1String(dialogName));
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.setNameFilter(filter);
  dialog.setDefaultSuffix(suffix);
  if (GLastFolder.isEmpty())
    GLastFolder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
  dialog.setDirectory(GLastFolder);
  dialog.selectFile(name);
  if (KivoExecDialog(&dialog) != QDialog::Accepted || dialog.selectedFiles().isEmpty())
    return QString();
  const QString path = dialog.selectedFiles().first();
  GLastFolder = QFileInfo(path).absolutePath();
  return path;
}

void TKidePreviewForm::actnExportPdfExecute() {
  if (Busy() || !FStore || FStore->Count() == 0)
    return;
  const QString path = AskFile("ExportPdfDialog", Trans(QStringLiteral("Export as PDF")),
                               Trans(QStringLiteral("PDF Document")) + QStringLiteral(" (*.pdf)"), QStringLiteral("pdf"),
                               FSource.ReportName + QStringLiteral(".pdf"));
  if (path.isEmpty())
    return;
  // QSaveFile writes to a temporary file and replaces the one named only on commit, so an existing
  // file is not destroyed by an export that stops halfway.
  auto file = std::make_unique<QSaveFile>(path);
  if (!file->open(QIODevice::WriteOnly))
    KivoError(Trans(QStringLiteral("The file \"%1\" cannot be written: %2")).arg(path, file->errorString()));
  // The writer keeps a plain pointer to the file. Both are handed to one target below, and moving
  // the unique_ptr does not change the file's address.
  auto writer = std::make_unique<TKidePdfWriter>(file.get());
  writer->BeginReport({FSource.ReportName, FStore->PageCount()});
  std::vector<int> pages(static_cast<size_t>(FStore->Count()));
  std::iota(pages.begin(), pages.end(), 0);
  // The finished text is filled in two steps: here "%1" is put back as itself and only the file
  // name is inserted, giving "%1 pages saved in report.pdf". StartJob then supplies the page
  // count.
  StartJob(std::move(pages), std::make_unique<TKideSinkTarget>(std::move(file), std::move(writer)),
           Trans(QStringLiteral("Writing page %1 of %2...")), Trans(QStringLiteral("%1 pages saved in %2")).arg(QStringLiteral("%1"), QFileInfo(path).fileName()),
           false);
}

void TKidePreviewForm::actnExportPngExecute() {
  if (Busy() || !FStore || FStore->Count() == 0)
    return;
  TKidePngExportDialog options(std::max(0, FView->CurrentPage()), FStore->Count(), this);
  if (KivoExecDialog(&options) != QDialog::Accepted)
    return;
  std::vector<int> pages = options.Pages();
  if (pages.empty())
    return;
  // A single page proposes its number, counted from 1, in the name: page index 2 of report Sales
  // gives "Sales-3.png". For several pages the numbers are added to the chosen name further down.
  const QString name = pages.size() == 1 ? QStringLiteral("%1-%2.png").arg(FSource.ReportName).arg(pages.front() + 1)
                                         : FSource.ReportName + QStringLiteral(".png");
  const QString path = AskFile("ExportPngDialog", Trans(QStringLiteral("Export Pages as PNG")),
                               Trans(QStringLiteral("PNG Image")) + QStringLiteral(" (*.png)"), QStringLiteral("png"), name);
  if (path.isEmpty())
    return;
  // One page goes to the name given; several to the name with each page's number.
  QString pattern = path;
  // "out/sales.png" becomes "out/sales-%1.png". completeBaseName cuts only at the last dot, so
  // "sales.v2.png" keeps its "sales.v2".
  if (pages.size() > 1) {
    const QFileInfo info(path);
    pattern = info.dir().filePath(info.completeBaseName() + QStringLiteral("-%1.") + info.suffix());
  }
  auto writer = std::make_unique<TKidePngWriter>(pattern, QSet<int>(), options.DotsPerInch());
  // No file is passed to the target, as the writer works from the name pattern.
  StartJob(std::move(pages), std::make_unique<TKideSinkTarget>(nullptr, std::move(writer)), Trans(QStringLiteral("Writing page %1 of %2...")),
           Trans(QStringLiteral("%1 images saved")), false);
}

void TKidePreviewForm::actnExportCsvExecute() {
  if (Busy() || !FStore || !FStore->Project())
    return;
  // The report is looked up anew by name; if it is not found, the list is empty and the export
  // ends quietly. The user is asked for a band only when there are several.
  const TKivoReport *report = FStore->Project()->FindReport(FSource.ReportName);
  const QStringList bands = report ? TKideCsvWriter::DataBands(*report) : QStringList();
  if (bands.isEmpty())
    return;
  QString band = bands.first();
  if (bands.size() > 1) {
    QInputDialog choose(this);
    choose.setObjectName(QStringLiteral("CsvBandDialog"));
    choose.setWindowTitle(Trans(QStringLiteral("Export Rows as CSV")));
    choose.setLabelText(Trans(QStringLiteral("The rows of the data band:")));
    choose.setComboBoxItems(bands);
    choose.setComboBoxEditable(false);
    choose.setOkButtonText(Trans(QStringLiteral("OK")));
    choose.setCancelButtonText(Trans(QStringLiteral("Cancel")));
    if (KivoExecDialog(&choose) != QDialog::Accepted)
      return;
    band = choose.textValue();
  }
  const QString path = AskFile("ExportCsvDialog", Trans(QStringLiteral("Export Rows as CSV")),
                               Trans(QStringLiteral("CSV File")) + QStringLiteral(" (*.csv)"), QStringLiteral("csv"),
                               QStringLiteral("%1-%2.csv").arg(FSource.ReportName, band));
  if (path.isEmpty())
    return;
  TKideRunOptions options;
  options.CountPagesFirst = false;
  // The rows come from the database again, read by a run of their own.
  FCsvRun = std::make_unique<TKideRunThread>(FSource, options, [path, band](TKideReportRun &run, TKideRunThread &) {
    // Everything the function needs is captured by value, as it is kept by the run after this
    // method has returned. If an error leaves it before commit, QSaveFile discards the temporary
    // file and an older file of that name stays.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
      KivoError(Trans(QStringLiteral("The file \"%1\" cannot be written: %2")).arg(path, file.errorString()));
    TKideCsvWriter csv(&file, band);
    // The writer is attached before the run starts, so that it is in place for the first row.
    csv.Attach(run);
    run.Run(csv);
    if (!file.commit())
      KivoError(Trans(QStringLiteral("The file \"%1\" cannot be written: %2")).arg(path, file.errorString()));
  });
  // Progress goes to the label only; FStatus keeps the general text for the next UpdateState.
  connect(FCsvRun.get(), &TKideRunThread::progress, this, [this](const TKideRunProgress &p) {
    StatusL->setText(Trans(QStringLiteral("Writing rows: %1 rows")).arg(p.Rows));
  });
  const QString fileName = QFileInfo(path).fileName();
  connect(FCsvRun.get(), &TKideRunThread::finished, this, [this, fileName, band](const TKideRunOutcome &outcome) {
    switch (outcome.State) {
    case TKideRunOutcome::TState::Done: FStatus = Trans(QStringLiteral("The rows of %1 saved in %2")).arg(band, fileName); break;
    case TKideRunOutcome::TState::Cancelled: FStatus = Trans(QStringLiteral("Stopped")); break;
    case TKideRunOutcome::TState::Failed: FStatus = outcome.Message; break;
    }
    UpdateState();
    emit outputFinished(outcome.State == TKideRunOutcome::TState::Done);
    if (outcome.State == TKideRunOutcome::TState::Failed)
      KivoShowMessage(this, outcome.Message);
  });
  FStatus = Trans(QStringLiteral("Writing rows..."));
  FCsvRun->Start();
  // Follows Start, because Busy() counts this run by whether its thread is running.
  UpdateState();
}

// Only asks the work to stop; the finished handlers do the tidying and set the status. Calling it
// with nothing running does nothing.
void TKidePreviewForm::actnCancelExecute() {
  if (FJob)
    FJob->Cancel();
  if (FCsvRun && FCsvRun->Running())
    FCsvRun->Cancel();
  if (FRun && FRun->Running())
    FRun->Cancel();
}

void TKidePreviewForm::actnCloseExecute() { close(); }

// ---------------------------------------------------------------------------------------
// The window

void TKidePreviewForm::ShowAsPreferred() {
  // The kept window state applies to the first showing only. Later calls bring the window forward
  // as the user left it, except that a minimized one is restored.
  if (!FShownOnce) {
    FShownOnce = true;
    switch (PreviewWindowState) {
    case 1: showMinimized(); break;
    case 2: showMaximized(); break;
    default: show(); break;
    }
  } else if (isMinimized()) {
    showNormal();
  }
  raise();
  activateWindow();
  FView->setFocus();
}

// Keeps zoom, window state and geometry for the next preview. The state numbers are those
// ShowAsPreferred reads: 1 minimized, 2 maximized, 0 normal.
void TKidePreviewForm::KeepPreferences() {
  PreviewZoomFactor = FView->Zoom();
  PreviewWindowState = isMinimized() ? 1 : (isMaximized() ? 2 : 0);
  // The size of a maximized or minimized window would replace the normal one, so geometry is kept
  // only in the normal state.
  if (!isMinimized() && !isMaximized())
    SaveToolWin(this);
  if (const TKideContext *context = KideContext())
    if (IKidePreferences *preferences = context->Preferences())
      preferences->SavePreferences();
}

void TKidePreviewForm::closeEvent(QCloseEvent *event) {
  // All work is asked to stop before the first reset, so that the threads can wind down at the
  // same time and not one after the other.
  actnCancelExecute();
  FRun.reset();
  FCsvRun.reset();
  FJob.reset();
  // Guarded so that a failure to save the preferences does not keep the window from closing.
  Guard([this] { KeepPreferences(); });
  QMainWindow::closeEvent(event);
}

// Watches the owner's window, on which the constructor installed this filter. A spontaneous hide
// comes from the window system, as when minimizing, and is ignored. The close is put off until the
// event has been handled, and is dropped if the form is gone by then.
bool TKidePreviewForm::eventFilter(QObject *watched, QEvent *event) {
  // The designer's window went away (not just minimized): the preview goes with it.
  if (FOwner && watched == FOwner->window() && event->type() == QEvent::Hide && !event->spontaneous())
    QTimer::singleShot(0, this, [this] { close(); });
  return QMainWindow::eventFilter(watched, event);
}
