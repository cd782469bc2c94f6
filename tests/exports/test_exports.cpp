// The library as a host sees it: every action goes through the seven exports of the
// loaded libkivo.so. What the library did is observed through the Qt objects of the
// process (the application object, the designer window) and the core package's
// project manager, which the library shares with its host.
#include "kivo_test.h"
#include "kivolib.h"

#include "kvcore/kvdefine.h"
#include "kvcore/kvproj.h"
#include "kvcore/kvstream.h"

#include <QApplication>
#include <QLabel>
#include <QMainWindow>
#include <QPointer>
#include <QSet>
#include <QStyle>
#include <QStyleFactory>
#include <cstring>
#include <memory>
#include <sys/mman.h>
#include <unistd.h>
#include <vector>

namespace {

// What the save procedures received.
struct TSaveLog {
  std::vector<QByteArray> Saves;
  std::vector<QByteArray> SaveAses;
};

// userData is the log that OpenSample gave to DesignerCreate. The QByteArray built here copies the
// bytes, so the log does not depend on the buffer after the call.
void LogSave(const void *buffer, int32_t size, void *userData) {
  static_cast<TSaveLog *>(userData)->Saves.emplace_back(static_cast<const char *>(buffer), size);
}
void LogSaveAs(const void *buffer, int32_t size, void *userData) {
  static_cast<TSaveLog *>(userData)->SaveAses.emplace_back(static_cast<const char *>(buffer), size);
}

// The project as the library holds it now, in stream form.
QByteArray CurrentProject() {
  EXPECT_NE(ProjectManager, nullptr);
  if (!ProjectManager)
    return {};
  TMemoryStream out;
  ProjectManager->SaveToStream(out);
  return out.ToByteArray();
}

// The bytes a project reads back and writes as; compares projects, not byte layouts.
QByteArray Normalized(const QByteArray &bytes) {
  // Loads into a manager of its own instead of the global ProjectManager, so a comparison does not
  // replace the project under test.
  TKivoProjectManager scratch;
  TReadOnlyMemoryStream in(bytes.constData(), bytes.size());
  scratch.LoadFromStream(in);
  TMemoryStream out;
  scratch.SaveToStream(out);
  return out.ToByteArray();
}

// A set, so that two snapshots compare without regard to window order and can be subtracted from
// each other. Without an application object it is empty.
QSet<QWidget *> TopLevels() {
  if (!qApp)
    return {};
  const QWidgetList list = QApplication::topLevelWidgets();
  return QSet<QWidget *>(list.begin(), list.end());
}

// The callback PostCloseDesigner takes has no argument or result, so what it sees inside the modal
// loop comes back through this global. A test has to reset it before showing the designer, or it
// may read the value of an earlier show.
bool GInDesignerWhileShown = false;
void RecordInDesigner() { GInDesignerWhileShown = InDesigner; }

// Each test leaves the process without a designer, an environment or an application object, so the
// next one can decide for itself whether the host has an application.
class ExportsTest : public KivoTest {
protected:
  // Runs after tests that already freed everything as well, and relies on both calls doing nothing
  // then. The host's application goes last, because widgets must be deleted while the QApplication
  // still exists.
  void TearDown() override {
    Kivo().DesignerFree();
    Kivo().KivoFree();
    FApp.reset();
    KivoTest::TearDown();
  }

  // A host with an application object of its own.
  QApplication &HostApplication() {
    // QApplication keeps a reference to argc and the argv pointer, so these must outlive it and
    // cannot be plain locals.
    static int argc = 1;
    static char arg0[] = "kivo_export_tests";
    static char *argv[] = {arg0, nullptr};
    FApp = std::make_unique<QApplication>(argc, argv);
    return *FApp;
  }

  // KivoCreate, DesignerCreate and DesignerLoad of the sample project.
  void OpenSample(TSaveLog *log = nullptr) {
    Kivo().KivoCreate(nullptr);
    // Without a log the host data and both save procedures are null, which is a host that does not
    // take saves from the designer.
    Kivo().DesignerCreate(log, log ? &LogSave : nullptr, log ? &LogSaveAs : nullptr);
    Kivo().DesignerLoad(SampleProject().constData(), static_cast<int32_t>(SampleProject().size()));
    // A failed ASSERT leaves only this helper; the calling test goes on with its next line.
    ASSERT_NE(ProjectManager, nullptr);
  }

  void ShowAndClose() {
    // The close has to be queued first: DesignerShow blocks in its modal loop, and a line after it
    // runs only once the window is closed.
    PostCloseDesigner(&RecordInDesigner);
    Kivo().DesignerShow();
  }

  std::unique_ptr<QApplication> FApp;
};

// ---------------------------------------------------------------------------------------
// The application object

TEST_F(ExportsTest, WithoutHostApplicationKivoCreateMakesOneAndKivoFreeDeletesIt) {
  ASSERT_EQ(QCoreApplication::instance(), nullptr);
  Kivo().KivoCreate(nullptr);
  // The cast tells a full QApplication from a bare QCoreApplication, which could not carry the
  // designer's widgets.
  EXPECT_NE(qobject_cast<QApplication *>(QCoreApplication::instance()), nullptr);
  Kivo().KivoFree();
  EXPECT_EQ(QCoreApplication::instance(), nullptr);
}

TEST_F(ExportsTest, HostApplicationIsUsedAndOutlivesKivoFree) {
  QApplication &app = HostApplication();
  Kivo().KivoCreate(nullptr);
  Kivo().DesignerCreate(nullptr, nullptr, nullptr);
  ASSERT_NE(DesignerWindow(), nullptr);
  EXPECT_EQ(QCoreApplication::instance(), &app);
  Kivo().KivoFree();
  EXPECT_EQ(QCoreApplication::instance(), &app);
  // The application is still there, so null means that the window is gone and not that
  // DesignerWindow found no qApp.
  EXPECT_EQ(DesignerWindow(), nullptr);
}

// A Qt host with a look of its own: its style object, a palette and a style sheet, or
// nothing set but the style Qt chose. After KivoFree each is what it was before KivoCreate,
// and its own windows show it.
TEST_F(ExportsTest, KivoFreeGivesTheHostItsStylePaletteAndStyleSheetBack) {
  QApplication &app = HostApplication();
  struct {
    const char *what;
    bool ownLook;
  } cases[] = {{"a host with a look of its own", true}, {"a host with Qt's defaults", false}};
  for (const auto &c : cases) {
    SCOPED_TRACE(c.what);
    QPointer<QStyle> style = QStyleFactory::create(QStringLiteral("Windows"));
    ASSERT_NE(style, nullptr);
    QApplication::setStyle(style);
    QPalette palette = QApplication::palette();
    QString sheet;
    if (c.ownLook) {
      palette.setColor(QPalette::Window, QColor(0x12, 0x34, 0x56));
      QApplication::setPalette(palette);
      sheet = QStringLiteral("QLabel { margin: 3px; }");
    }
    app.setStyleSheet(sheet);
    const bool paletteSet = QCoreApplication::testAttribute(Qt::AA_SetPalette);
    QLabel hostWindow(QStringLiteral("the host's own window"));
    hostWindow.show();

    OpenSample();
    ShowAndClose();
    ASSERT_NE(QApplication::style(), style) << "the designer has its own look while it is open";
    Kivo().DesignerFree();
    Kivo().KivoFree();
    QCoreApplication::processEvents();

    EXPECT_EQ(app.styleSheet(), sheet);
    // The host's own style object, not a copy; under a sheet, Qt wraps it in one object
    // of the sheet's.
    ASSERT_FALSE(style.isNull());
    EXPECT_EQ(c.ownLook ? style->parent() : style.data(), QApplication::style());
    EXPECT_EQ(QApplication::palette().color(QPalette::Window), palette.color(QPalette::Window));
    EXPECT_EQ(QCoreApplication::testAttribute(Qt::AA_SetPalette), paletteSet);
    EXPECT_EQ(hostWindow.palette().color(QPalette::Window), palette.color(QPalette::Window));
    app.setStyleSheet(QString());
  }
}

// ---------------------------------------------------------------------------------------
// The full host cycle

TEST_F(ExportsTest, FullCycleRunsTwiceInOneProcess) {
  // The second round shows that KivoFree leaves nothing behind that would keep a new KivoCreate
  // from working.
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    TSaveLog log;
    OpenSample(&log);
    ASSERT_NE(DesignerWindow(), nullptr);
    EXPECT_EQ(ProjectManager->ReportCount(), 1);
    EXPECT_EQ(DesignerWindow()->windowTitle(), KivoTitle + QStringLiteral(" - KivoProject"));

    // Round one leaves this true, so without the reset the check below would prove nothing in
    // round two.
    GInDesignerWhileShown = false;
    ShowAndClose();
    EXPECT_TRUE(GInDesignerWhileShown);
    EXPECT_FALSE(InDesigner);

    // An edit, then the project comes back through DesignerSave with it.
    ProjectManager->NewGlobalPage();
    void *buffer = nullptr;
    int32_t size = 0;
    ASSERT_EQ(Kivo().DesignerSave(&buffer, &size), 1);
    ASSERT_NE(buffer, nullptr);
    // Copies the bytes, so they can still be compared whatever later calls do with the library's
    // buffer.
    const QByteArray saved(static_cast<const char *>(buffer), size);
    EXPECT_EQ(saved, CurrentProject());
    // The sample has no such added global page, so the two must differ. Comparing the normalized
    // forms keeps a mere difference in layout from passing as the edit.
    EXPECT_NE(Normalized(saved), Normalized(SampleProject()));

    Kivo().DesignerFree();
    EXPECT_EQ(DesignerWindow(), nullptr);
    // DesignerFree empties the manager but leaves it in place; KivoFree is what takes it away, as
    // the check below shows.
    EXPECT_EQ(ProjectManager->ReportCount(), 0) << "DesignerFree unloads the project";
    Kivo().KivoFree();
    EXPECT_EQ(ProjectManager, nullptr);
    EXPECT_EQ(QCoreApplication::instance(), nullptr);
    EXPECT_TRUE(log.Saves.empty() && log.SaveAses.empty()) << "nobody pressed Save";
  }
}

TEST_F(ExportsTest, SecondDesignerAfterFreeStartsOnANewProject) {
  OpenSample();
  ShowAndClose();
  Kivo().DesignerFree();
  Kivo().DesignerCreate(nullptr, nullptr, nullptr);
  ASSERT_NE(DesignerWindow(), nullptr);
  // A report with one page, nothing of the sample, and nothing to hand back yet.
  ASSERT_EQ(ProjectManager->ReportCount(), 1);
  EXPECT_EQ(ProjectManager->GetReport(0)->PageCount(), 1);
  EXPECT_EQ(ProjectManager->GetReport(0)->GetPage(0)->ChildCount(), 0);
  ShowAndClose();
  // Starts from a value that is not null, so the null expected below must have been written by
  // DesignerSave.
  void *buffer = reinterpret_cast<void *>(1);
  int32_t size = 5;
  EXPECT_EQ(Kivo().DesignerSave(&buffer, &size), 0);
  EXPECT_EQ(buffer, nullptr);
}

TEST_F(ExportsTest, DesignerCreateOverAnExistingDesignerFreesTheFirstWindow) {
  OpenSample();
  // QPointer turns null when the window is destroyed. Comparing raw pointers would not do, as the
  // new window may get the address of the old one.
  QPointer<QMainWindow> first = DesignerWindow();
  ASSERT_TRUE(first);
  Kivo().DesignerCreate(nullptr, nullptr, nullptr);
  EXPECT_TRUE(first.isNull());
  EXPECT_NE(DesignerWindow(), nullptr);
}

// ---------------------------------------------------------------------------------------
// DesignerSave

TEST_F(ExportsTest, SaveRightAfterLoadReturnsFalseWithNilAndZero) {
  OpenSample();
  // Junk in both slots shows that a save of an unchanged project clears them itself. They are
  // filled again before the second try for the same reason.
  void *buffer = reinterpret_cast<void *>(0x1234);
  int32_t size = 77;
  EXPECT_EQ(Kivo().DesignerSave(&buffer, &size), 0);
  EXPECT_EQ(buffer, nullptr);
  EXPECT_EQ(size, 0);
  // Showing and closing without an edit changes nothing either.
  ShowAndClose();
  buffer = reinterpret_cast<void *>(0x1234);
  size = 77;
  EXPECT_EQ(Kivo().DesignerSave(&buffer, &size), 0);
  EXPECT_EQ(buffer, nullptr);
  EXPECT_EQ(size, 0);
}

TEST_F(ExportsTest, TwoSavesInARowBothReturnTheProjectAndKeepTheChangedState) {
  OpenSample();
  // Edits through the shared project manager, which sets the changed state without driving the
  // designer's user interface.
  ProjectManager->NewReport();
  void *first = nullptr, *second = nullptr;
  int32_t firstSize = 0, secondSize = 0;
  ASSERT_EQ(Kivo().DesignerSave(&first, &firstSize), 1);
  // Taken before the second save, so the comparison does not read the first buffer after another
  // call into the library.
  const QByteArray firstBytes(static_cast<const char *>(first), firstSize);
  ASSERT_EQ(Kivo().DesignerSave(&second, &secondSize), 1);
  EXPECT_EQ(QByteArray(static_cast<const char *>(second), secondSize), firstBytes);
  // Handing the project over does not clear the changed state, which is why the second save
  // returns 1 too.
  EXPECT_TRUE(ProjectManager->DataChanged());
  EXPECT_FALSE(ProjectManager->HostSave()) << "the host-save flag is only set while saving";
}

TEST_F(ExportsTest, SaveWithoutResultSlotsFailsQuietly) {
  OpenSample();
  ProjectManager->NewReport();
  // With one slot missing the call returns 0 and leaves the other slot as it was, so the 9 and the
  // 0x99 must survive. This differs from an unchanged project, where both slots are cleared.
  int32_t size = 9;
  void *buffer = reinterpret_cast<void *>(0x99);
  EXPECT_EQ(Kivo().DesignerSave(nullptr, &size), 0);
  EXPECT_EQ(size, 9);
  EXPECT_EQ(Kivo().DesignerSave(&buffer, nullptr), 0);
  EXPECT_EQ(buffer, reinterpret_cast<void *>(0x99));
}

// ---------------------------------------------------------------------------------------
// DesignerLoad

TEST_F(ExportsTest, LoadReadsReadOnlyMemoryAndKeepsNothingOfIt) {
  Kivo().KivoCreate(nullptr);
  Kivo().DesignerCreate(nullptr, nullptr, nullptr);
  const QByteArray &sample = SampleProject();
  const long page = sysconf(_SC_PAGESIZE);
  // mprotect works on whole pages, so the length is rounded up: 10000 bytes with pages of 4096
  // give (10000 + 4095) / 4096 = 3 pages, or 12288 bytes.
  const size_t length = ((static_cast<size_t>(sample.size()) + page - 1) / page) * page;
  void *block = mmap(nullptr, length, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  ASSERT_NE(block, MAP_FAILED);
  std::memcpy(block, sample.constData(), sample.size());
  // A write into the buffer now ends the test process.
  ASSERT_EQ(mprotect(block, length, PROT_READ), 0);
  Kivo().DesignerLoad(block, static_cast<int32_t>(sample.size()));
  // The host may release the buffer as soon as the call returns.
  ASSERT_EQ(munmap(block, length), 0);

  ASSERT_NE(ProjectManager, nullptr);
  EXPECT_EQ(ProjectManager->ReportCount(), 1);
  // Runs after munmap, so reading through a pointer kept into the block would fault here instead
  // of passing unnoticed.
  EXPECT_EQ(Normalized(CurrentProject()), Normalized(sample));
}

// One way to spoil a load. Make derives the bytes from the sample; NullBuffer then passes null in
// place of them, and SizeOverride passes a size that does not match them.
struct TDamage {
  const char *Name;
  QByteArray (*Make)(const QByteArray &sample);
  bool NullBuffer;
  int32_t SizeOverride; // used when not 0
};

// The lambdas change a copy, so the shared sample stays whole for the next case. The first case
// passes a valid pointer with size 0, the second a null pointer that claims 4096 bytes, and the
// third the whole sample with size -5.
const TDamage Damages[] = {
    {"empty", [](const QByteArray &) { return QByteArray(); }, false, 0},
    {"nil buffer with a size", [](const QByteArray &) { return QByteArray(); }, true, 4096},
    {"negative size", [](const QByteArray &s) { return s; }, false, -5},
    {"header only", [](const QByteArray &s) { return s.left(7); }, false, 0},
    {"cut in half", [](const QByteArray &s) { return s.left(s.size() / 2); }, false, 0},
    {"unknown signature", [](const QByteArray &s) { QByteArray b = s; b[0] = 'X'; return b; }, false, 0},
    {"newer version", [](const QByteArray &s) { QByteArray b = s; b[4] = char(0x7f); return b; }, false, 0},
    {"unknown compression", [](const QByteArray &s) { QByteArray b = s; b[6] = char(0x55); return b; }, false, 0},
};

TEST_F(ExportsTest, DamagedStreamKeepsCaptionProjectAndChangedState) {
  OpenSample();
  QMainWindow *window = DesignerWindow();
  ASSERT_NE(window, nullptr);
  ProjectManager->NewGlobalPage(); // an edit not yet taken back by the host
  // Holds the edit made above, so a load that fell back to an empty project or to the plain sample
  // would show as a difference.
  const QByteArray before = CurrentProject();
  for (const TDamage &d : Damages) {
    SCOPED_TRACE(d.Name);
    // A caption the library would not set itself, so even a load that rewrote the usual title
    // would be noticed.
    window->setWindowTitle(QStringLiteral("caption before"));
    const QByteArray bytes = d.Make(SampleProject());
    // For "cut in half" this passes the shortened bytes with their true length, so the loader has
    // to find the damage in the content and not in the size.
    Kivo().DesignerLoad(d.NullBuffer ? nullptr : bytes.constData(),
                        d.SizeOverride ? d.SizeOverride : static_cast<int32_t>(bytes.size()));
    EXPECT_EQ(window->windowTitle(), QStringLiteral("caption before"));
    EXPECT_EQ(CurrentProject(), before);
    void *buffer = nullptr;
    int32_t size = 0;
    EXPECT_EQ(Kivo().DesignerSave(&buffer, &size), 1) << "the changed state stays set";
  }
  // A good stream after all that loads and sets the caption.
  Kivo().DesignerLoad(SampleProject().constData(), static_cast<int32_t>(SampleProject().size()));
  EXPECT_EQ(window->windowTitle(), KivoTitle + QStringLiteral(" - KivoProject"));
  EXPECT_EQ(Normalized(CurrentProject()), Normalized(SampleProject()));
}

// ---------------------------------------------------------------------------------------
// Calls out of order

TEST_F(ExportsTest, CallsWithoutEnvironmentDoNothing) {
  // Marker values: without an environment DesignerSave must not touch the slots at all, not even
  // to clear them.
  void *buffer = reinterpret_cast<void *>(0x42);
  int32_t size = 42;
  Kivo().DesignerLoad(SampleProject().constData(), static_cast<int32_t>(SampleProject().size()));
  Kivo().DesignerShow();
  EXPECT_EQ(Kivo().DesignerSave(&buffer, &size), 0);
  Kivo().DesignerFree();
  Kivo().DesignerCreate(nullptr, nullptr, nullptr);
  Kivo().KivoFree();
  EXPECT_EQ(buffer, reinterpret_cast<void *>(0x42));
  EXPECT_EQ(size, 42);
  EXPECT_EQ(QCoreApplication::instance(), nullptr) << "nothing may make an application object but KivoCreate";
  EXPECT_EQ(ProjectManager, nullptr);
  EXPECT_FALSE(InDesigner);
}

TEST_F(ExportsTest, CallsWithoutDesignerDoNothing) {
  Kivo().KivoCreate(nullptr);
  ASSERT_NE(ProjectManager, nullptr);
  // Twice: once before any designer existed, once after one was freed (its tool forms
  // stay until KivoFree).
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    // Taken afresh in each round, because in the second one the tool forms of the freed designer
    // are already among the windows.
    const QSet<QWidget *> before = TopLevels();
    void *buffer = reinterpret_cast<void *>(0x42);
    int32_t size = 42;
    Kivo().DesignerLoad(SampleProject().constData(), static_cast<int32_t>(SampleProject().size()));
    EXPECT_EQ(ProjectManager->ReportCount(), 0);
    Kivo().DesignerShow(); // would never return if it showed a window
    EXPECT_FALSE(InDesigner);
    // Marks the empty project as changed, so that the 0 from DesignerSave comes from the missing
    // designer and not from a project without edits. It also gives the DesignerFree check below a
    // state that could be lost.
    ProjectManager->SetDataChanged();
    EXPECT_EQ(Kivo().DesignerSave(&buffer, &size), 0);
    EXPECT_EQ(buffer, reinterpret_cast<void *>(0x42));
    EXPECT_EQ(size, 42);
    Kivo().DesignerFree();
    EXPECT_TRUE(ProjectManager->DataChanged()) << "DesignerFree without a designer unloads nothing";
    EXPECT_EQ(TopLevels(), before);
    // Puts the state back, so the next round does not start with a changed project.
    ProjectManager->ClearChanged();

    // Prepares the second round, which then runs after a designer has come and gone. After that
    // round the pair has no further use but does no harm.
    Kivo().DesignerCreate(nullptr, nullptr, nullptr);
    Kivo().DesignerFree();
  }
}

TEST_F(ExportsTest, KivoCreateTwiceKeepsTheFirstEnvironment) {
  Kivo().KivoCreate(nullptr);
  TKivoProjectManager *first = ProjectManager;
  QCoreApplication *app = QCoreApplication::instance();
  Kivo().KivoCreate(nullptr);
  // An unchanged pointer shows that the second call did not replace the manager, which would have
  // lost a loaded project.
  EXPECT_EQ(ProjectManager, first);
  EXPECT_EQ(QCoreApplication::instance(), app);
}

TEST_F(ExportsTest, KivoFreeWithoutDesignerFreeFreesEveryWindow) {
  // The host's own application survives KivoFree, so the windows have to be deleted by the library
  // and cannot just go down with an application it made.
  HostApplication();
  const QSet<QWidget *> hostWindows = TopLevels();
  OpenSample();
  QPointer<QMainWindow> window = DesignerWindow();
  ASSERT_TRUE(window);
  std::vector<QPointer<QWidget>> made;
  // Subtracting the host's windows leaves those made since OpenSample, the tool forms as well as
  // the main window. QPointer lets each be checked after its deletion.
  for (QWidget *w : TopLevels() - hostWindows)
    made.emplace_back(w);
  // With an empty list the loop below would pass without checking a window.
  ASSERT_FALSE(made.empty());

  Kivo().KivoFree();
  EXPECT_TRUE(window.isNull());
  for (const QPointer<QWidget> &w : made)
    EXPECT_TRUE(w.isNull()) << "a window the designer made outlived KivoFree";
  EXPECT_EQ(ProjectManager, nullptr);

  // The environment comes back whole.
  OpenSample();
  EXPECT_NE(DesignerWindow(), nullptr);
  EXPECT_EQ(ProjectManager->ReportCount(), 1);
}

} // namespace
