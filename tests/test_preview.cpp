// The preview window in the whole environment: Execute Report (F9) opens it with the first
// page while the run goes on in its own thread; pages are turned, zoomed, searched; Cancel
// and closing the designer stop the run and leave no thread; printing to a PDF printer
// prints what the engine writes; the exports are written whole; the preferences' preview
// options are used and kept.

#include "environment_fixture.h"

#include "engine/kidepagerecord.h"
#include "engine/kidepdfwriter.h"
#include "engine/kidereportrun.h"
#include "preview/kidepagestore.h"
#include "preview/kidepngexportdialog.h"
#include "preview/kidepreviewform.h"
#include "preview/kidepreviewthumbnails.h"
#include "preview/kidepreviewview.h"
#include "shell/projecttoolbarform.h"

#include "kvcore/components/kvband.h"
#include "kvcore/components/kvdatatext.h"
#include "kvcore/components/kvtext.h"
#include "kvcore/kvdata.h"
#include "kvcore/kvdataview.h"
#include "kvcore/kvdefine.h"
#include "kvcore/kvtoolevents.h"

#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QImage>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPrintDialog>
#include <QPrinter>
#include <QProcess>
#include <QRadioButton>
#include <QSaveFile>
#include <QScrollBar>
#include <QSignalSpy>
#include <QSpinBox>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QToolButton>

namespace {

// A project editor that writes down the print events it hears.
class TPrintLog : public TKivoMasterProjectEditor {
  KIVO_TOOL_CLASS(TPrintLog, TKivoMasterProjectEditor)
public:
  // Static, so a test reads the events without holding an editor instance. SetUp clears it, and
  // OpenSample and LoadEndlessReport clear it again after the window is shown, so what a test
  // finds counts from its own first F9.
  static inline QStringList Log;
  static inline bool Refuse = false;
  // The call is logged before it answers, so a refused print still leaves its entry;
  // ARefusedPrintOpensNoPreviewAndAFailedRunSaysWhy expects exactly that one line.
  bool BeforeReportPrint() override {
    Log << QStringLiteral("BeforeReportPrint");
    return !Refuse;
  }
  void AfterReportPrint() override { Log << QStringLiteral("AfterReportPrint"); }
};
// A named function because its address identifies the registration: BeforeDesigner registers this
// pointer under "IDE" and TearDown unregisters the same pair.
void RegisterPrintLog() { RegisterKivoProjectEditor(TPrintLog::StaticClass()); }

// The threads of this process that run a report.
int RunThreads() {
  // Counts threads by name through /proc: each directory under task is one thread, and its comm
  // file holds the name. A thread that ends between the listing and the open fails to open and is
  // not counted. The kernel ends the name with a newline, hence trimmed(), and keeps at most 15
  // characters, which the 13 of "KivoReportRun" fit.
  int n = 0;
  for (const QString &task : QDir(QStringLiteral("/proc/self/task")).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
    QFile comm(QStringLiteral("/proc/self/task/%1/comm").arg(task));
    if (comm.open(QIODevice::ReadOnly) && comm.readAll().trimmed() == "KivoReportRun")
      ++n;
  }
  return n;
}

// Gives back standard output alone. A program that cannot be started gives an empty string, which
// PdfPages turns into -1.
QString Tool(const char *name, const QStringList &arguments) {
  QProcess p;
  p.start(QLatin1String(name), arguments);
  p.waitForFinished(60000);
  return QString::fromUtf8(p.readAllStandardOutput());
}
// The "-" makes pdftotext write to standard output, where Tool picks the text up, instead of to a
// file beside the PDF.
QString PdfText(const QString &pdf) { return Tool("pdftotext", {pdf, QStringLiteral("-")}); }
int PdfPages(const QString &pdf) {
  const QString info = Tool("pdfinfo", {pdf});
  const qsizetype at = info.indexOf(QStringLiteral("Pages:"));
  // "Pages:" is six characters long, so at + 6 begins just after the label; "Pages:   7" followed
  // by a newline and further fields is cut to "7". Without the label the answer is -1, which
  // equals no expected page count.
  return at < 0 ? -1 : info.mid(at + 6).section(QLatin1Char('\n'), 0, 0).trimmed().toInt();
}

class PreviewTest : public EnvironmentTest {
protected:
  // The log and the refusal are statics that outlive a test, so they are reset before the
  // environment comes up; otherwise one test's refusal would reach the next.
  void SetUp() override {
    TPrintLog::Log.clear();
    TPrintLog::Refuse = false;
    EnvironmentTest::SetUp();
    // Figures with the signs the sample's formats expect, whatever the machine's language.
    QLocale::setDefault(QLocale::c());
  }
  // The environment goes down first, so the thread count at the end covers whatever its closing
  // had to stop. The preference reset matters because tests write the global Preview variables
  // directly, and the next test must not start with them.
  void TearDown() override {
    EnvironmentTest::TearDown();
    UnregisterProc(QStringLiteral("IDE"), &RegisterPrintLog);
    ResetPreferenceDefaults();
    QLocale::setDefault(QLocale::system());
    EXPECT_EQ(RunThreads(), 0) << "no run outlives the environment";
  }
  void BeforeDesigner() override { RegisterProc(QStringLiteral("IDE"), &RegisterPrintLog); }

  // Looks the preview up anew on each call, as a child of the designer's form, so a closed preview
  // shows as null instead of a stale pointer. View() and Current() do not check for null and need
  // an open preview.
  static TKidePreviewForm *Preview() { return Form() ? Form()->findChild<TKidePreviewForm *>() : nullptr; }
  static TKidePreviewView *View() { return Preview()->View(); }
  static int Current() { return View()->CurrentPage(); }

  // F9 in the designer, as a user presses it.
  static void PressF9() { QTest::keyClick(Designer(), Qt::Key_F9); }
  // The sample's report in the preview, its run finished.
  void OpenSample() {
    // The order matters: the project is loaded and shown first, then the log is cleared, so that
    // it starts with the BeforeReportPrint of this F9. The function returns void because the
    // ASSERT macros can be used in no other kind.
    Load(Sample());
    ShowWindow();
    TPrintLog::Log.clear();
    PressF9();
    ASSERT_NE(Preview(), nullptr);
    // qWaitFor keeps the event loop turning while it waits, so the preview can take in what the
    // run thread sends it; a plain sleep would block that.
    ASSERT_TRUE(QTest::qWaitFor([] { return !Preview()->Running(); }, 20000));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(Preview()));
    ASSERT_TRUE(QTest::qWaitForWindowActive(Preview())) << "the preview is the window the user types into";
    // The page numbers used throughout the tests rest on the sample filling seven pages. The
    // messages the environment showed are printed when it does not.
    ASSERT_EQ(Preview()->Store()->Count(), 7) << Messages.join(QLatin1Char('\n')).toStdString();
  }
  // A report over a query of a billion rows, read through the user's connection file.
  void LoadEndlessReport() {
    const QString db = QDir(ConfigDir()).filePath(QStringLiteral("endless.db"));
    {
      // The block ends the life of the QSqlDatabase object before removeDatabase is called; Qt
      // warns of a connection still in use when a copy is alive at that point.
      QSqlDatabase sql = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("endless-setup"));
      sql.setDatabaseName(db);
      ASSERT_TRUE(sql.open());
      // The report's query never reads this table. Creating it makes SQLite write a real database
      // file for the connection to open.
      QSqlQuery(QStringLiteral("CREATE TABLE t (x INTEGER)"), sql);
      sql.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("endless-setup"));
    QDir().mkpath(ConfigDir() + QStringLiteral("/kivo"));
    QFile ini(ConfigDir() + QStringLiteral("/kivo/connections.ini"));
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
    // The recursive query gives 1, 2, 3 and so on, a row at a time, so the first page can fill
    // long before the billionth row is reached. That keeps a run going for as long as a test
    // needs, and makes "1" the first text of the first page.
    ini.write(QStringLiteral("[Endless]\nDriver=SQLite\nDatabase=%1\nQuery=WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 "
                             "FROM n WHERE i < 1000000000) SELECT i FROM n\n")
                  .arg(db)
                  .toUtf8());
    // Closing flushes the text to disk, where it must be before a run looks up the connection.
    ini.close();
    // The project is built in a manager of its own, written to a stream and loaded from its bytes,
    // so nothing the designer works on points into this local manager when it is destroyed.
    TKivoProjectManager pm;
    pm.SetNameQuiet(QStringLiteral("KivoProject"));
    TKivoReport *report = pm.NewReport();
    report->SetNameQuiet(QStringLiteral("Numbers"));
    TKivoPage *page = report->NewPage();
    auto *view = pm.NewDataObject(TKivoDirectDataView::StaticClass());
    view->SetNameQuiet(QStringLiteral("NumberView"));
    // Must match the section name in connections.ini. It is also the name the failed run's message
    // is checked for once that file is removed.
    view->SetConnectionName(QStringLiteral("Endless"));
    auto band = CreateKivo<TKivoDataBand>();
    band->SetNameQuiet(QStringLiteral("NumberBand"));
    band->SetDataView(view);
    band->SetBounds(0.5, 0.5, 7.5, 0.25);
    auto number = CreateKivo<TKivoDataText>();
    number->SetNameQuiet(QStringLiteral("Number"));
    // The column name the recursive query gives its rows; the two must be changed together.
    number->SetDataField(QStringLiteral("i"));
    number->SetBounds(0.1, 0.02, 2, 0.2);
    // Children are handed over with std::move, innermost first: the number is complete before it
    // goes into the band, and the band before it goes into the page. Neither local may be used
    // afterwards.
    band->InsertChild(std::move(number));
    page->InsertChild(std::move(band));
    TMemoryStream stream;
    pm.SaveToStream(stream);
    Load(stream.ToByteArray());
    ShowWindow();
    TPrintLog::Log.clear();
  }
  // The preview open on the endless report, its first page shown.
  void StartEndlessRun() {
    LoadEndlessReport();
    PressF9();
    ASSERT_NE(Preview(), nullptr);
    // Waits for page 0 to be painted and not merely stored, so a test that follows knows the user
    // would see it. The run is not waited for, since it would not end in any useful time.
    ASSERT_TRUE(QTest::qWaitFor(
        [] {
          const std::vector<int> &painted = View()->PaintedPages();
          return std::find(painted.begin(), painted.end(), 0) != painted.end();
        },
        20000))
        << "the first page is painted";
  }
  // The engine's own PDF of the sample report.
  QString EnginePdf(const QString &path) {
    // Runs the report straight into the PDF writer, without the preview, to give the text that
    // printed and exported files are measured against. The checks are EXPECT and not ASSERT
    // because the function returns a value.
    TKivoDataSystem data(QStringLiteral(KIVO_BINARY_DIR "/examples/sample.db"));
    TKideReportRun run(Sample(), data);
    QSaveFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    TKidePdfWriter pdf(&file);
    run.Run(pdf);
    // QSaveFile writes to a temporary file and puts it at the path only on commit, so without this
    // call there would be nothing at the path returned.
    EXPECT_TRUE(file.commit());
    return path;
  }
  // The texts of a page of the preview as it prints them.
  static QStringList PageTexts(int index) {
    // The index counts from 0. The page count is passed in because texts such as "Page 1 of 7"
    // need the total, which a page alone does not know.
    TKidePageStore *store = Preview()->Store();
    return store->Page(index)->Texts(store->PageCount());
  }
  // Waits for a print or export to end; whether it completed.
  static bool WaitForOutput() {
    // Call this right after the trigger, with no event processing between: the spy hears only
    // signals sent after it is made. A timeout and an output that reports failure both give false.
    QSignalSpy done(Preview(), &TKidePreviewForm::outputFinished);
    if (!QTest::qWaitFor([&] { return !done.isEmpty(); }, 30000))
      return false;
    return done.first().first().toBool();
  }
  // Each test gets a fixture of its own and so a new, empty directory, removed with it. The tests
  // that list the directory's files depend on that.
  QTemporaryDir Out;
};

} // namespace

// ---------------------------------------------------------------------------------------
// The run

TEST_F(PreviewTest, F9OpensThePreviewWithTheFirstPageWhileTheRunGoesOnAndCancelKeepsWhatIsShown) {
  StartEndlessRun();
  TKidePreviewForm *preview = Preview();
  EXPECT_TRUE(preview->isVisible());
  EXPECT_EQ(preview->windowTitle(), QStringLiteral("Preview - Numbers"));
  EXPECT_TRUE(preview->Running()) << "the report is still being laid out";
  EXPECT_EQ(RunThreads(), 1);
  EXPECT_TRUE(preview->CancelB->isVisible());
  EXPECT_FALSE(preview->actnPrint->isEnabled()) << "nothing prints before the run is done";
  EXPECT_EQ(PageTexts(0).value(0), QStringLiteral("1"));
  // Only the start of the text is compared, since what follows the colon changes as the run goes
  // on.
  EXPECT_TRUE(QTest::qWaitFor([&] { return preview->StatusText().startsWith(QStringLiteral("Running report Numbers: ")); }, 5000))
      << preview->StatusText().toStdString();
  // The designer works on meanwhile.
  auto *band = dynamic_cast<TKivoDataBand *>(Page()->FindComponent(QStringLiteral("NumberBand")));
  ASSERT_NE(band, nullptr);
  // A selection made during the run shows that the layout does not hold up the designer's own
  // thread.
  SelectOnly(band);
  QApplication::processEvents();
  EXPECT_TRUE(Sel()->IsSelected(band));

  QTest::mouseClick(preview->CancelB, Qt::LeftButton);
  ASSERT_TRUE(QTest::qWaitFor([&] { return !preview->Running(); }, 10000));
  // Checked without a wait, so Running() may turn false only once the thread is really gone.
  EXPECT_EQ(RunThreads(), 0);
  // How many pages were laid out before the click depends on the machine, so the status text is
  // built from the count kept and not from a fixed number.
  const int kept = preview->Store()->Count();
  EXPECT_GE(kept, 1);
  EXPECT_EQ(preview->StatusText(), QStringLiteral("Stopped after %1 pages").arg(kept));
  EXPECT_FALSE(preview->CancelB->isVisible());
  EXPECT_TRUE(preview->actnPrint->isEnabled()) << "what is shown can be printed";
  EXPECT_EQ(PageTexts(0).value(0), QStringLiteral("1"));
  EXPECT_TRUE(Messages.isEmpty()) << Messages.join(QLatin1Char('\n')).toStdString();
  // The one entry comes from F9. AfterReportPrint belongs to an actual print, which a cancelled
  // run is not.
  EXPECT_EQ(TPrintLog::Log, QStringList{QStringLiteral("BeforeReportPrint")}) << "nothing was printed";
}

TEST_F(PreviewTest, ClosingThePreviewOrTheDesignerDuringARunStopsIt) {
  StartEndlessRun();
  Preview()->close();
  QApplication::processEvents();
  EXPECT_EQ(Preview(), nullptr);
  EXPECT_EQ(RunThreads(), 0);

  // Again, and now the designer's window goes.
  PressF9();
  // A page in the store proves that the run is under way before the window is closed; closing
  // earlier might test a run that had not begun.
  ASSERT_TRUE(QTest::qWaitFor([] { return Preview() && Preview()->Store()->Count() > 0; }, 20000));
  EXPECT_EQ(RunThreads(), 1);
  // Closing does not free the designer: Form() is shown again further down for the third round.
  Form()->close();
  ASSERT_TRUE(QTest::qWaitFor([] { return !Preview(); }, 5000)) << "the preview closes with the designer";
  EXPECT_EQ(RunThreads(), 0);

  // And once more, the designer freed while the run goes on.
  Form()->show();
  PressF9();
  ASSERT_TRUE(QTest::qWaitFor([] { return Preview() && Preview()->Store()->Count() > 0; }, 20000));
  // The count that follows has no wait around it, so freeing the designer must return only after
  // the run thread has ended.
  KideDesignerFree();
  EXPECT_EQ(RunThreads(), 0);
}

TEST_F(PreviewTest, ARefusedPrintOpensNoPreviewAndAFailedRunSaysWhy) {
  LoadEndlessReport();
  TPrintLog::Refuse = true;
  PressF9();
  // The key click is handled before keyClick returns, so the absence of a preview can be checked
  // at once.
  EXPECT_EQ(Preview(), nullptr);
  EXPECT_EQ(TPrintLog::Log, QStringList{QStringLiteral("BeforeReportPrint")});
  TPrintLog::Refuse = false;
  // Without its connection the report cannot run: the preview says so and shows no page.
  QFile::remove(ConfigDir() + QStringLiteral("/kivo/connections.ini"));
  PressF9();
  ASSERT_NE(Preview(), nullptr);
  ASSERT_TRUE(QTest::qWaitFor([] { return !Preview()->Running(); }, 10000));
  EXPECT_EQ(Preview()->Store()->Count(), 0);
  EXPECT_EQ(Preview()->StatusText(), QStringLiteral("The report could not be run"));
  ASSERT_EQ(Messages.size(), 1);
  EXPECT_TRUE(Messages[0].contains(QStringLiteral("Endless"))) << Messages[0].toStdString();
  // Print stays disabled because there is no page to print. A cancelled run that kept pages
  // enables it, as the first test checks.
  EXPECT_FALSE(Preview()->actnPrint->isEnabled());
}

TEST_F(PreviewTest, ExecutingAgainShowsTheReportAsEditedOnTheSamePage) {
  OpenSample();
  TKidePreviewForm *preview = Preview();
  // Page indexes count from 0, so this is the third page. It is left away from the first page so
  // that keeping the place can be told from starting over.
  View()->GoToPage(2);
  auto *title = dynamic_cast<TKivoText *>(Page()->FindComponent(QStringLiteral("TitleText")));
  ASSERT_NE(title, nullptr);
  title->SetText(QStringLiteral("Customers Today"));
  // The edit has reached the designer's component but not the preview, whose pages stay those of
  // the finished run until F9 runs the report again.
  EXPECT_TRUE(PageTexts(0).contains(QStringLiteral("Customer List")));
  PressF9();
  EXPECT_EQ(Preview(), preview) << "the same window";
  ASSERT_TRUE(QTest::qWaitFor([] { return !Preview()->Running(); }, 20000));
  EXPECT_TRUE(PageTexts(0).contains(QStringLiteral("Customers Today")));
  EXPECT_EQ(Current(), 2);
}

// ---------------------------------------------------------------------------------------
// Pages, zoom, search

TEST_F(PreviewTest, PagesAreTurnedByKeysTheToolbarThePageBoxAndTheThumbnails) {
  OpenSample();
  TKidePreviewForm *preview = Preview();
  // Labels and the page box count from 1, while CurrentPage counts from 0: index 0 reads "Page 1
  // of 7", and 5 typed into the box gives index 4.
  EXPECT_EQ(preview->PageL->text(), QStringLiteral("Page 1 of 7"));
  EXPECT_EQ(preview->PageCountL->text(), QStringLiteral("of 7"));
  EXPECT_EQ(preview->StatusText(), QStringLiteral("7 pages"));
  // "Page N of M" is filled in once the run knows M.
  EXPECT_TRUE(PageTexts(0).contains(QStringLiteral("Page 1 of 7")));
  // The rows are one sequence, each starting where the last ended: 0, 1, 2, 6, 6, 5, 0, 0. The two
  // repeated numbers check that Page Down on the last page and Page Up on the first stay put.
  const struct {
    Qt::Key Key;
    int Page;
  } keys[] = {{Qt::Key_PageDown, 1}, {Qt::Key_PageDown, 2}, {Qt::Key_End, 6}, {Qt::Key_PageDown, 6},
              {Qt::Key_PageUp, 5},   {Qt::Key_Home, 0},     {Qt::Key_PageUp, 0}};
  for (const auto &k : keys) {
    QTest::keyClick(View(), k.Key);
    EXPECT_EQ(Current(), k.Page) << "after key " << k.Key;
  }
  EXPECT_EQ(View()->verticalScrollBar()->value(), 0);

  preview->actnNextPage->trigger();
  EXPECT_EQ(Current(), 1);
  EXPECT_EQ(preview->PageSB->value(), 2);
  EXPECT_EQ(preview->PageL->text(), QStringLiteral("Page 2 of 7"));
  // The box still holds 2 from the step before; selecting it makes the typed 5 replace that digit
  // instead of joining it.
  preview->PageSB->selectAll();
  QTest::keyClicks(preview->PageSB, QStringLiteral("5"));
  QTest::keyClick(preview->PageSB, Qt::Key_Return);
  EXPECT_EQ(Current(), 4);
  EXPECT_TRUE(View()->PageRectInView(4).top() <= TKidePreviewLayout::Gap) << "the page is shown from its top";

  TKidePreviewThumbnails *thumbs = preview->Thumbnails();
  EXPECT_EQ(thumbs->currentIndex().row(), 4) << "the list marks the page shown";
  const QModelIndex six = thumbs->model()->index(5, 0);
  // The item must be in sight before it is clicked: the visual rectangle of a row scrolled away
  // lies outside the viewport, and the click would miss it.
  thumbs->scrollTo(six);
  QTest::mouseClick(thumbs->viewport(), Qt::LeftButton, {}, thumbs->visualRect(six).center());
  EXPECT_EQ(Current(), 5);
  // Thumbnails are drawn as they come into view, a bounded number of them.
  ASSERT_TRUE(QTest::qWaitFor([&] { return thumbs->Picture(5) != nullptr; }, 5000));
  EXPECT_LE(thumbs->PicturesKept(), 7);
}

TEST_F(PreviewTest, ZoomFitsThePageOrItsWidthTakesTypedValuesAndCtrlWheelZoomsAboutThePointer) {
  OpenSample();
  TKidePreviewForm *preview = Preview();
  TKidePreviewView *view = View();
  const QRect seen = view->viewport()->rect();
  // Both edges are mapped into the preview's coordinates, since the view and the list may have
  // different parents. The result is the view's left edge less the list's right edge.
  const int besideList = view->mapTo(preview, QPoint()).x() - preview->Thumbnails()->mapTo(preview, QPoint(preview->Thumbnails()->width(), 0)).x();
  EXPECT_LE(besideList, 12) << "the view stands beside the thumbnails, without an empty column between";
  preview->actnWholePage->trigger();
  EXPECT_TRUE(seen.contains(view->PageRectInView(Current()))) << "the whole page is seen";
  EXPECT_EQ(preview->ZoomCB->currentText(), QStringLiteral("Whole Page"));
  preview->actnPageWidth->trigger();
  const QRect wide = view->PageRectInView(Current());
  // The page may fall short of the viewport less its two margins by under 30 pixels; the next
  // check keeps its right edge in sight.
  EXPECT_GT(wide.width(), seen.width() - 2 * TKidePreviewLayout::Margin - 30);
  EXPECT_LE(wide.right(), seen.right());
  preview->actnActualSize->trigger();
  EXPECT_EQ(view->Zoom(), 100);
  // The expected width follows the screen the test runs on: at 96 dots per inch, a page 8.5 inches
  // wide is 816 pixels at 100 %.
  const double dpi = std::round(view->screen()->logicalDotsPerInchX());
  EXPECT_EQ(view->PageRectInView(Current()).width(), static_cast<int>(std::lround(8.5 * dpi)));

  // A value typed into the zoom box.
  preview->ZoomCB->lineEdit()->selectAll();
  QTest::keyClicks(preview->ZoomCB->lineEdit(), QStringLiteral("150"));
  QTest::keyClick(preview->ZoomCB->lineEdit(), Qt::Key_Return);
  EXPECT_EQ(view->Zoom(), 150);
  EXPECT_EQ(preview->ZoomCB->currentText(), QStringLiteral("150 %"));

  // Ctrl+wheel: the page point under the pointer stays under it.
  view->GoToPage(1);
  const QPoint at(seen.width() / 3, seen.height() / 2);
  // Gives the pointer's place on its page in inches. PageAt wants a height in the whole layout, so
  // the scroll offset is added, taken from page 0: at 10 in the layout and -490 in the view, the
  // offset is 500, and a pointer at 300 lies at 800. Dividing by Factor(), the pixels per inch,
  // makes places comparable across zooms.
  const auto inches = [&] {
    const QRect r = view->PageRectInView(view->Layout().PageAt(at.y() - view->PageRectInView(0).top() + view->Layout().PageRect(0).top()));
    return QPointF((at.x() - r.left()) / view->Factor(), (at.y() - r.top()) / view->Factor());
  };
  const QPointF before = inches();
  // 120 is one notch of a usual wheel in Qt's units of an eighth of a degree. One notch must
  // change the zoom by one PreviewZoomInc.
  QWheelEvent in(at, view->viewport()->mapToGlobal(at), QPoint(), QPoint(0, 120), Qt::NoButton, Qt::ControlModifier,
                 Qt::NoScrollPhase, false);
  QApplication::sendEvent(view->viewport(), &in);
  EXPECT_EQ(view->Zoom(), 150 + PreviewZoomInc);
  const QPointF after = inches();
  // The tolerance is one and a half pixels expressed in inches, because page positions are rounded
  // to whole pixels. With 144 pixels to the inch that is about 0.01 inch.
  EXPECT_NEAR(after.x(), before.x(), 1.5 / view->Factor());
  EXPECT_NEAR(after.y(), before.y(), 1.5 / view->Factor());
  // The wheel alone scrolls.
  const int top = view->verticalScrollBar()->value();
  QWheelEvent down(at, view->viewport()->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase,
                   false);
  QApplication::sendEvent(view->viewport(), &down);
  EXPECT_GT(view->verticalScrollBar()->value(), top);
  EXPECT_EQ(view->Zoom(), 150 + PreviewZoomInc);
  // Zoom out by the toolbar, in steps of the preview zoom step.
  preview->actnZoomOut->trigger();
  EXPECT_EQ(view->Zoom(), 150);
}

TEST_F(PreviewTest, ACustomerIsFoundOnTheListThenOnTheLabelsAndMarkedOnThePage) {
  OpenSample();
  TKidePreviewForm *preview = Preview();
  // The pages are looked up in the store and not fixed in the test. The first hit becomes listPage
  // and a later one labelPage; the search steps below rely on the name standing on exactly these
  // two pages.
  int listPage = -1, labelPage = -1;
  for (int i = 0; i < 7; ++i)
    if (PageTexts(i).contains(QStringLiteral("Harbor Supplies")))
      (listPage < 0 ? listPage : labelPage) = i;
  ASSERT_GE(listPage, 0);
  ASSERT_GT(labelPage, listPage);
  preview->actnFind->trigger();
  EXPECT_TRUE(preview->FindE->hasFocus());
  // Typed in small letters although the report has capitals, so the find also checks that case is
  // ignored.
  QTest::keyClicks(preview->FindE, QStringLiteral("harbor supplies"));
  QTest::keyClick(preview->FindE, Qt::Key_Return);
  EXPECT_EQ(Current(), listPage);
  EXPECT_EQ(preview->StatusText(), QStringLiteral("\"harbor supplies\" found on page %1").arg(listPage + 1));
  // The find is marked where the name stands: behind the text, in the mark's colour.
  const std::shared_ptr<const TKidePage> page = Preview()->Store()->Page(listPage);
  // Points into the page's own items, so the shared pointer above must stay alive as long as this
  // is used.
  const TKidePageItem *item = nullptr;
  for (const TKidePageItem &i : page->Items())
    if (i.Text == QStringLiteral("Harbor Supplies"))
      item = &i;
  ASSERT_NE(item, nullptr);
  QApplication::processEvents();
  const QImage shot = View()->viewport()->grab().toImage();
  const QRect r = View()->PageRectInView(listPage);
  const double f = View()->Factor();
  // A spot a tenth of an inch inside the item's right edge, halfway down, where the name does not
  // reach: the pixel then shows the mark and not a letter. Item rectangles are in inches from the
  // page's corner, hence the multiplication by the factor.
  const QPoint blank(r.left() + static_cast<int>((item->Rect.Right - 0.1) * f), r.top() + static_cast<int>((item->Rect.Top + item->Rect.Bottom) / 2 * f));
  ASSERT_TRUE(shot.rect().contains(blank));
  // The grabbed picture is in device pixels while the point is in logical ones; on a screen with
  // ratio 2 the point must be doubled to hit the same spot.
  const QColor marked = shot.pixelColor(blank * shot.devicePixelRatio());
  EXPECT_EQ(marked.red(), 255);
  EXPECT_LT(marked.blue(), 80) << "an orange mark, not white paper";

  preview->actnFindNext->trigger();
  EXPECT_EQ(Current(), labelPage);
  QTest::keyClick(View(), Qt::Key_F3);
  EXPECT_EQ(Current(), listPage) << "round the end to the first again";
  // Backwards from the first hit wraps to the last, the mirror of the F3 before it.
  QTest::keyClick(View(), Qt::Key_F3, Qt::ShiftModifier);
  EXPECT_EQ(Current(), labelPage);

  // Without clearing, the new words would be typed onto the old search text.
  preview->FindE->clear();
  QTest::keyClicks(preview->FindE, QStringLiteral("Nobody Such"));
  QTest::keyClick(preview->FindE, Qt::Key_Return);
  EXPECT_EQ(preview->StatusText(), QStringLiteral("\"Nobody Such\" is not in the report"));
  EXPECT_EQ(Current(), labelPage);
}

TEST_F(PreviewTest, OnePageAtATimeShowsOnlyThatPageAndTheWheelGoesOnAtItsEnd) {
  OpenSample();
  TKidePreviewForm *preview = Preview();
  preview->actnContinuous->trigger();
  EXPECT_FALSE(View()->Continuous());
  // The content is one page high plus the margin above and below, so no other page takes part in
  // the layout.
  EXPECT_EQ(View()->Layout().ContentSize().height(), View()->Layout().PixelSize(0).height() + 2 * TKidePreviewLayout::Margin);
  QTest::keyClick(View(), Qt::Key_PageDown);
  EXPECT_EQ(Current(), 1);
  QApplication::processEvents();
  EXPECT_EQ(View()->PaintedPages(), std::vector<int>{1});
  QScrollBar *bar = View()->verticalScrollBar();
  // The wheel turns the page only from the end of the scroll range, so the bar is put there first.
  // The new page must then begin at its top, with the bar at 0.
  bar->setValue(bar->maximum());
  const QPoint at = View()->viewport()->rect().center();
  QWheelEvent down(at, View()->viewport()->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase,
                   false);
  QApplication::sendEvent(View()->viewport(), &down);
  EXPECT_EQ(Current(), 2);
  EXPECT_EQ(bar->value(), 0);
  preview->actnContinuous->trigger();
  EXPECT_TRUE(View()->Continuous());
  EXPECT_EQ(Current(), 2);
  preview->actnThumbnails->trigger();
  EXPECT_FALSE(preview->Thumbnails()->isVisible());
}

// ---------------------------------------------------------------------------------------
// Printing and exports

struct TPrintCase {
  const char *What;
  int Copies;
  bool Collate;
  int From, To; // 0: every page
  // Numbers count from 1, as pdftotext takes them. The length is also the number of pages the
  // printed file must have and the status must name.
  std::vector<int> Pages; // of the report, in the order printed
};
class PreviewPrintTest : public PreviewTest, public ::testing::WithParamInterface<TPrintCase> {};

TEST_P(PreviewPrintTest, PrintingToAPdfPrinterPrintsWhatTheEngineWrites) {
  const TPrintCase &c = GetParam();
  OpenSample();
  const QString printed = Out.filePath(QStringLiteral("printed.pdf"));
  // Stands in for the user: it receives the dialog, fills it in and returns the result code. A
  // dialog other than the print dialog is rejected, and the list of dialogs checked later shows
  // that none came.
  AnswerDialog = [&](QDialog *d) {
    auto *dialog = qobject_cast<QPrintDialog *>(d);
    if (!dialog)
      return int(QDialog::Rejected);
    QPrinter *printer = dialog->printer();
    EXPECT_EQ(printer->pageLayout().pageSize().size(QPageSize::Inch), QSizeF(8.5, 11)) << "the report's paper";
    printer->setOutputFormat(QPrinter::PdfFormat);
    printer->setOutputFileName(printed);
    printer->setCopyCount(c.Copies);
    printer->setCollateCopies(c.Collate);
    // With From at 0 the printer's range is left as the dialog set it up, which must mean the
    // whole report.
    if (c.From > 0) {
      printer->setPrintRange(QPrinter::PageRange);
      printer->setFromTo(c.From, c.To);
    }
    return int(QDialog::Accepted);
  };
  Preview()->actnPrint->trigger();
  ASSERT_TRUE(WaitForOutput());
  EXPECT_EQ(Dialogs, QStringList{QStringLiteral("PrintDialog")});
  // The first entry is from F9 opening the preview; the second and third are from the print
  // itself, which asks the project again before it starts.
  EXPECT_EQ(TPrintLog::Log, (QStringList{QStringLiteral("BeforeReportPrint"), QStringLiteral("BeforeReportPrint"),
                                         QStringLiteral("AfterReportPrint")}));
  EXPECT_EQ(Preview()->StatusText(), QStringLiteral("%1 pages printed").arg(c.Pages.size()));
  ASSERT_EQ(PdfPages(printed), static_cast<int>(c.Pages.size()));
  // Page by page, the printed text is the engine's.
  const QString engine = EnginePdf(Out.filePath(QStringLiteral("engine.pdf")));
  // Printed page i + 1 is compared with engine page Pages[i]. For two collated copies of pages 2
  // and 3, the third printed page must read like engine page 2.
  for (size_t i = 0; i < c.Pages.size(); ++i) {
    const QString p = QString::number(i + 1), q = QString::number(c.Pages[i]);
    EXPECT_EQ(Tool("pdftotext", {QStringLiteral("-f"), p, QStringLiteral("-l"), p, printed, QStringLiteral("-")}),
              Tool("pdftotext", {QStringLiteral("-f"), q, QStringLiteral("-l"), q, engine, QStringLiteral("-")}))
        << "printed page " << i + 1;
  }
}

INSTANTIATE_TEST_SUITE_P(Table, PreviewPrintTest,
                         ::testing::Values(TPrintCase{"every page", 1, true, 0, 0, {1, 2, 3, 4, 5, 6, 7}},
                                           TPrintCase{"two pages twice collated", 2, true, 2, 3, {2, 3, 2, 3}},
                                           TPrintCase{"two pages twice page by page", 2, false, 2, 3, {2, 2, 3, 3}}),
                         KivoCaseNameOf<TPrintCase>);

TEST_F(PreviewTest, TheCsvOfTheSampleCustomersHoldsTheRowsTheDatabaseGives) {
  OpenSample();
  const QString path = Out.filePath(QStringLiteral("customers.csv"));
  QStringList offered;
  // Two dialogs come in turn: the choice of a band, then the file name. The offered bands are
  // copied out here, because the dialog is not there to be asked afterwards. The suggested file
  // name is checked before it is replaced.
  AnswerDialog = [&](QDialog *d) {
    if (auto *choose = qobject_cast<QInputDialog *>(d)) {
      offered = choose->comboBoxItems();
      choose->setTextValue(QStringLiteral("CustomerBand"));
      return int(QDialog::Accepted);
    }
    if (auto *f = qobject_cast<QFileDialog *>(d)) {
      EXPECT_EQ(QFileInfo(f->selectedFiles().value(0)).fileName(), QStringLiteral("CustomerList-CustomerBand.csv"));
      f->selectFile(path);
      return int(QDialog::Accepted);
    }
    return int(QDialog::Rejected);
  };
  Preview()->actnExportCsv->trigger();
  ASSERT_TRUE(WaitForOutput()) << Preview()->StatusText().toStdString();
  EXPECT_EQ(Dialogs, (QStringList{QStringLiteral("CsvBandDialog"), QStringLiteral("ExportCsvDialog")}));
  EXPECT_EQ(offered, (QStringList{QStringLiteral("CustomerBand"), QStringLiteral("LabelBand")}));
  EXPECT_EQ(RunThreads(), 0);

  QStringList expected{QStringLiteral("name,city,balance")};
  {
    // A connection of the test's own, in a block so that the database and query objects are gone
    // before removeDatabase.
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("csv-check"));
    db.setDatabaseName(QStringLiteral(KIVO_BINARY_DIR "/examples/sample.db"));
    ASSERT_TRUE(db.open());
    // The expected rows come from the database itself, in the column order of the header line.
    // They are joined by bare commas, which holds as long as no value needs quoting.
    QSqlQuery q(QStringLiteral("SELECT name, city, balance FROM customers_by_country"), db);
    while (q.next())
      expected << QStringList{q.value(0).toString(), q.value(1).toString(), q.value(2).toString()}.join(QLatin1Char(','));
    db.close();
  }
  QSqlDatabase::removeDatabase(QStringLiteral("csv-check"));
  // Guards the comparison below: with an empty result a file holding just the header would pass.
  ASSERT_GT(expected.size(), 10);
  QFile csv(path);
  ASSERT_TRUE(csv.open(QIODevice::ReadOnly));
  // Lines end in carriage return and line feed, the last one too.
  EXPECT_EQ(QString::fromUtf8(csv.readAll()), expected.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n"));
  // The export must leave its file alone in the directory, with no temporary file beside it.
  EXPECT_EQ(QDir(Out.path()).entryList(QDir::Files), QStringList{QStringLiteral("customers.csv")});
}

TEST_F(PreviewTest, PdfAndPngExportsAreWrittenWholeUnderTheNamesGiven) {
  OpenSample();
  // The handler holds path and options by reference, so the test steers it between exports by
  // assigning them. An empty path plays the user who cancels the save.
  QString path;
  std::function<void(QDialog *)> options;
  AnswerDialog = [&](QDialog *d) {
    if (auto *f = qobject_cast<QFileDialog *>(d)) {
      if (path.isEmpty())
        return int(QDialog::Rejected);
      f->selectFile(path);
      return int(QDialog::Accepted);
    }
    if (options)
      options(d);
    return int(QDialog::Accepted);
  };
  // A save the user cancels writes nothing.
  Preview()->actnExportPdf->trigger();
  EXPECT_TRUE(QDir(Out.path()).isEmpty());
  // A cancelled save starts no output, so there is no outputFinished to wait for and the preview
  // must be free at once.
  EXPECT_FALSE(Preview()->Busy());

  path = Out.filePath(QStringLiteral("list.pdf"));
  Preview()->actnExportPdf->trigger();
  ASSERT_TRUE(WaitForOutput());
  EXPECT_EQ(PdfText(path), PdfText(EnginePdf(Out.filePath(QStringLiteral("engine.pdf")))));
  // The engine's file was made in the same directory for comparison and must go before the
  // listing, which expects the export alone.
  QFile::remove(Out.filePath(QStringLiteral("engine.pdf")));
  EXPECT_EQ(QDir(Out.path()).entryList(QDir::Files), QStringList{QStringLiteral("list.pdf")}) << "no file of the writing is left";

  // Pages 2 and 3 at 48 dpi, each in a file of its own named by its page.
  path = Out.filePath(QStringLiteral("pages.png"));
  options = [](QDialog *d) {
    auto *png = qobject_cast<TKidePngExportDialog *>(d);
    ASSERT_NE(png, nullptr);
    // Index and file name follow the printed page number: a range of 2-3 saved as pages.png gives
    // pages-2.png and pages-3.png.
    png->RangeE->setText(QStringLiteral("2-3"));
    png->RangeRB->setChecked(true);
    png->ResolutionSE->setValue(48);
  };
  Preview()->actnExportPng->trigger();
  ASSERT_TRUE(WaitForOutput());
  EXPECT_EQ(QDir(Out.path()).entryList({QStringLiteral("*.png")}, QDir::Files),
            (QStringList{QStringLiteral("pages-2.png"), QStringLiteral("pages-3.png")}));
  // 8.5 by 11 inches at 48 dots per inch: 408 by 528 pixels.
  EXPECT_EQ(QImage(Out.filePath(QStringLiteral("pages-2.png"))).size(), QSize(408, 528));
  // The page shown goes to the very name given.
  View()->GoToPage(3);
  path = Out.filePath(QStringLiteral("labels.png"));
  // Without options the dialog is accepted as it opens, which exports just the page shown. The
  // size checked below is 8.5 by 11 inches at 150, so the 48 of the export before must not have
  // stuck.
  options = nullptr;
  Preview()->actnExportPng->trigger();
  ASSERT_TRUE(WaitForOutput());
  EXPECT_EQ(QImage(path).size(), QSize(1275, 1650)) << "page 4 at the dialog's 150 dpi";
  EXPECT_EQ(Preview()->StatusText(), QStringLiteral("1 images saved"));
  EXPECT_EQ(TPrintLog::Log, QStringList{QStringLiteral("BeforeReportPrint")}) << "an export prints nothing";
}

// ---------------------------------------------------------------------------------------
// The preferences' preview options

TEST_F(PreviewTest, ThePreviewOpensWithThePreviewOptionsAndKeepsItsZoomStateAndPlace) {
  // These globals are set before the preview opens, since it takes its options from them then.
  // TearDown puts the defaults back.
  PreviewZoomFactor = 40; // the whole page and the room beside it in view
  // 2 stands for a maximized window; a normal one is kept as 0, as the last test shows.
  PreviewWindowState = 2;
  PreviewShadowDepth = 0;
  PreviewMonochrome = true;
  PreviewGridHoriz = 1;
  PreviewGridVert = 0;
  PreviewGridColor = 0x0000FF; // red, as the platform writes colours
  PreviewRulerType = 3;         // both rulers, in centimetres
  OpenSample();
  TKidePreviewForm *preview = Preview();
  EXPECT_EQ(View()->Zoom(), 40);
  EXPECT_TRUE(preview->isMaximized());
  EXPECT_NE(preview->findChild<QWidget *>(QStringLiteral("PreviewHorzRuler")), nullptr);
  EXPECT_NE(preview->findChild<QWidget *>(QStringLiteral("PreviewVertRuler")), nullptr);
  QApplication::processEvents();
  const QImage shot = View()->viewport()->grab().toImage();
  const QRect page = View()->PageRectInView(0);
  const double ratio = shot.devicePixelRatio();
  // A grid line an inch from the page's left edge, in red; the rest in grey.
  const int x = page.left() + static_cast<int>(std::lround(View()->Factor()));
  const QColor grid = shot.pixelColor(QPointF(x, page.top() + page.height() * 0.45).toPoint() * ratio);
  EXPECT_GT(grid.red(), 200);
  EXPECT_LT(grid.green(), 60);
  // Samples each seventh pixel both ways and counts those whose red, green and blue differ by more
  // than 8, leaving a small allowance for near greys.
  int coloured = 0;
  for (int y = 0; y < shot.height(); y += 7)
    for (int xx = 0; xx < shot.width(); xx += 7) {
      const QColor c = shot.pixelColor(xx, y);
      // Distance to the right of the nearest inch line, in logical pixels; adding one factor keeps
      // it positive just left of the page. With 38.4 pixels to the inch, a point 78 pixels into
      // the page gives 1.2, which counts as on the line and is passed over.
      const double fromLine = std::fmod(xx / ratio - page.left() + View()->Factor(), View()->Factor());
      if (std::abs(c.red() - c.green()) > 8 || std::abs(c.green() - c.blue()) > 8)
        if (fromLine > 2 && fromLine < View()->Factor() - 2)
          ++coloured;
    }
  EXPECT_EQ(coloured, 0) << "monochrome: only the grid keeps its colour";
  // No shadow beside the page.
  EXPECT_EQ(shot.pixelColor(QPoint(page.right() + 3, page.center().y()) * ratio), shot.pixelColor(QPoint(page.right() + 9, page.center().y()) * ratio));

  preview->ZoomCB->lineEdit()->selectAll();
  QTest::keyClicks(preview->ZoomCB->lineEdit(), QStringLiteral("60"));
  QTest::keyClick(preview->ZoomCB->lineEdit(), Qt::Key_Return);
  preview->close();
  QApplication::processEvents();
  // Closing writes the zoom and window state back to the globals; the next checks look for the
  // same values in the settings.
  EXPECT_EQ(PreviewZoomFactor, 60);
  EXPECT_EQ(PreviewWindowState, 2);
  // The settings are reopened before reading. The fallback of 0 differs from both expected values,
  // so a key that was not written fails the test.
  KivoSettingsReopen();
  TKivoSettingsLock lock(QStringLiteral("Printing"));
  EXPECT_EQ(KivoSettings->ReadFloat(QStringLiteral("PreviewZoomFactor"), 0), 60);
  EXPECT_EQ(KivoSettings->ReadInteger(QStringLiteral("PreviewWindowState"), 0), 2);
}

TEST_F(PreviewTest, ANormalWindowKeepsItsPlaceAndSize) {
  OpenSample();
  Preview()->showNormal();
  Preview()->resize(700, 640);
  // Lets the new size take effect before the window closes, since closing is when it is recorded.
  QApplication::processEvents();
  Preview()->close();
  QApplication::processEvents();
  EXPECT_EQ(PreviewWindowState, 0);
  // The first preview is closed, so this F9 opens another, which must come up in the size the
  // first one had.
  PressF9();
  ASSERT_NE(Preview(), nullptr);
  EXPECT_EQ(Preview()->size(), QSize(700, 640));
  ASSERT_TRUE(QTest::qWaitFor([] { return !Preview()->Running(); }, 20000));
}
