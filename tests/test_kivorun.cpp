// kivo-run as a script uses it: exit codes with their reasons, progress, and no output
// file left behind, whole or in part, after a failure, a cancel or a kill.

#include "engine_fixture.h"

#include <QDir>
#include <QElapsedTimer>
#include <QRegularExpression>
#include <QSaveFile>
#include <QStandardPaths>
#include <QThread>
#include <csignal>

namespace {

// KIVO_BINARY_DIR is a string literal macro that joins the path after it at compile time, so the
// tests start the program out of the build tree and not one found on PATH.
const QString KivoRun = QStringLiteral(KIVO_BINARY_DIR "/bin/kivo-run");

struct TRunOutput {
  // Stays -1 for a run that did not exit by itself, so a crash cannot be mistaken for one of the
  // program's own codes 0, 1 or 2.
  int Exit = -1;
  QString Out, Err;
};

// Runs kivo-run to its end and hands back what it left. Waiting comes before reading, since the
// exit code and the full output exist only once the process has ended; QProcess buffers both
// streams meanwhile, so a talkative run does not block on a full pipe.
TRunOutput Start(const QStringList &arguments) {
  QProcess p;
  p.start(KivoRun, arguments);
  // EXPECT and not ASSERT, because a fatal assertion returns void and this function has a value to
  // return.
  EXPECT_TRUE(p.waitForFinished(60000));
  return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1, QString::fromUtf8(p.readAllStandardOutput()),
          QString::fromUtf8(p.readAllStandardError())};
}

class KivoRunTest : public EngineTest {
protected:
  // The base SetUp goes first because FDir is used right after it. Outputs get a folder of their
  // own inside FDir, apart from the projects and databases, so that whatever Left() finds there
  // came from a run.
  void SetUp() override {
    EngineTest::SetUp();
    FOut = FDir.filePath(QStringLiteral("out"));
    ASSERT_TRUE(QDir().mkpath(FOut));
  }
  // A project whose report reads a billion rows through the user's connection file, so
  // that a run goes on until it is stopped.
  QString EndlessProject() {
    const QString db = MakeDatabase(QStringLiteral("endless.db"), {QStringLiteral("CREATE TABLE t (x INTEGER)")});
    // The query makes its rows by recursion and does not touch table t, so the database stays tiny
    // while the result has 1000000000 rows.
    const QString query = QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 1000000000) SELECT i FROM n");
    Connect(QStringLiteral("Endless"), db, QString(), query);
    // QSaveFile does not create missing folders, so this one must exist before the ini file is
    // opened.
    QDir().mkpath(ConfigDir() + QStringLiteral("/kivo"));
    // Connect() above serves this process, where the view is built; kivo-run is another process
    // and finds the connection through this file. Both must carry the same name and query.
    QSaveFile ini(ConfigDir() + QStringLiteral("/kivo/connections.ini"));
    EXPECT_TRUE(ini.open(QIODevice::WriteOnly));
    // arg() with two values fills both places in one pass, so a percent sign within the path would
    // not be taken for a placeholder.
    ini.write(QStringLiteral("[Endless]\nDriver=SQLite\nDatabase=%1\nQuery=%2\n").arg(db, query).toUtf8());
    // QSaveFile puts the content under its real name at commit; without it kivo-run would find no
    // file.
    EXPECT_TRUE(ini.commit());
    TKivoDataBand *band = DataBand(Page, "Numbers", View(QStringLiteral("Endless"), QStringLiteral("Numbers")), 1, 0.2);
    Field(band, "Number", "i", 0.1, 0);
    return Save(QStringLiteral("endless.kvp"));
  }
  // Writes the fixture's current project into FDir, not FOut, so that it does not count as output.
  // The file is closed when f goes out of scope, hence complete before a caller passes the path
  // on.
  QString Save(const QString &name) {
    const QString path = FDir.filePath(name);
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(Bytes());
    return path;
  }
  // Hidden entries are listed too, so a temporary file with a leading dot counts as left behind.
  // Dot and dot-dot are dropped, which makes the list of an untouched folder empty.
  QStringList Left() const { return QDir(FOut).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot); }
  QString FOut;
};

struct TRefusal {
  const char *What;
  // %d is replaced as well, by FDir, the folder that holds junk.kvp.
  QStringList Arguments; // %p the sample project, %o the output folder
  int Exit;
  // A fragment that standard error must contain, matched with case.
  const char *Says;
};

class KivoRunRefusal : public KivoRunTest, public ::testing::WithParamInterface<TRefusal> {};

TEST_P(KivoRunRefusal, RefusedInputExitsWithTwoAndSaysWhy) {
  // Written for each case though one of them reads it; gone.kvp is deliberately not made, as its
  // case needs a missing file.
  QFile junk(FDir.filePath(QStringLiteral("junk.kvp")));
  ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
  junk.write("not a project at all");
  junk.close();
  QStringList arguments;
  // Copied by value because replace() changes the string in place. The table is built before any
  // fixture exists, so the folders can be filled in only here: "%o/a.pdf" becomes FOut + "/a.pdf".
  for (QString a : GetParam().Arguments)
    arguments << a.replace(QStringLiteral("%p"), SampleProject()).replace(QStringLiteral("%o"), FOut).replace(QStringLiteral("%d"), FDir.path());
  const TRunOutput r = Start(arguments);
  EXPECT_EQ(r.Exit, GetParam().Exit) << r.Err.toStdString();
  EXPECT_TRUE(r.Err.contains(QLatin1String(GetParam().Says))) << r.Err.toStdString();
  EXPECT_TRUE(Left().isEmpty()) << Left().join(QLatin1Char(' ')).toStdString();
}

// Each entry is meant to be wrong in one respect, so that the expected reason is the one reported:
// the missing band, for example, is asked for with a proper .csv output. The band names in that
// message come from the sample project and change with it.
const TRefusal Refusals[] = {
    {"no project", {QStringLiteral("-o"), QStringLiteral("%o/a.pdf")}, 2, "no project given"},
    {"no output", {QStringLiteral("%p")}, 2, "no output given"},
    {"an unknown option", {QStringLiteral("%p"), QStringLiteral("--colour"), QStringLiteral("-o"), QStringLiteral("%o/a.pdf")}, 2, "unknown option --colour"},
    {"an output of an unknown kind", {QStringLiteral("%p"), QStringLiteral("-o"), QStringLiteral("%o/a.txt")}, 2, "neither .pdf nor .png"},
    {"an output folder that is not there", {QStringLiteral("%p"), QStringLiteral("-o"), QStringLiteral("%o/no/a.pdf")}, 2, "does not exist"},
    {"a project that is not there", {QStringLiteral("%d/gone.kvp"), QStringLiteral("-o"), QStringLiteral("%o/a.pdf")}, 2, "cannot read the project"},
    {"a file that is no project", {QStringLiteral("%d/junk.kvp"), QStringLiteral("-o"), QStringLiteral("%o/a.pdf")}, 2, "cannot be read"},
    {"a report the project lacks", {QStringLiteral("%p"), QStringLiteral("--report"), QStringLiteral("Invoices"), QStringLiteral("-o"), QStringLiteral("%o/a.pdf")}, 2, "has no report \"Invoices\""},
    {"a band the report lacks", {QStringLiteral("%p"), QStringLiteral("--csv"), QStringLiteral("Nope"), QStringLiteral("-o"), QStringLiteral("%o/a.csv")}, 2, "no data band \"Nope\" (its data bands: CustomerBand, LabelBand)"},
    {"rows into a file that is no CSV", {QStringLiteral("%p"), QStringLiteral("--csv"), QStringLiteral("CustomerBand"), QStringLiteral("-o"), QStringLiteral("%o/a.pdf")}, 2, "go to a .csv file"},
    {"a PNG folder with an output", {QStringLiteral("%p"), QStringLiteral("--png"), QStringLiteral("%o"), QStringLiteral("-o"), QStringLiteral("%o/a.pdf")}, 2, "neither -o nor --csv"},
    {"a PNG folder that is not there", {QStringLiteral("%p"), QStringLiteral("--png"), QStringLiteral("%o/no")}, 2, "does not exist"},
    {"a page list that is none", {QStringLiteral("%p"), QStringLiteral("-o"), QStringLiteral("%o/a.png"), QStringLiteral("--pages"), QStringLiteral("3-1")}, 2, "no list of pages"},
};

INSTANTIATE_TEST_SUITE_P(Cases, KivoRunRefusal, ::testing::ValuesIn(Refusals), KivoCaseNameOf<TRefusal>);

TEST_F(KivoRunTest, ARunWritesThePdfAndSaysHowManyPages) {
  const QString out = FOut + QStringLiteral("/sample.pdf");
  // The report is asked for in lower case although its pages are named CustomerList elsewhere, so
  // this also holds the lookup to ignoring case.
  const TRunOutput r = Start({SampleProject(), QStringLiteral("--report"), QStringLiteral("customerlist"), QStringLiteral("-o"), out});
  ASSERT_EQ(r.Exit, 0) << r.Err.toStdString();
  EXPECT_TRUE(r.Out.contains(QRegularExpression(QStringLiteral("sample.pdf: \\d+ pages"))));
  // Comparing the whole list, not just looking for the file, also catches a temporary file left
  // beside it.
  EXPECT_EQ(Left(), QStringList{QStringLiteral("sample.pdf")});
  QFile pdf(out);
  ASSERT_TRUE(pdf.open(QIODevice::ReadOnly));
  EXPECT_TRUE(pdf.read(5) == "%PDF-");
}

TEST_F(KivoRunTest, PngsAreWrittenForTheChosenPages) {
  const TRunOutput r = Start({SampleProject(), QStringLiteral("-o"), FOut + QStringLiteral("/page.png"), QStringLiteral("--pages"),
                              QStringLiteral("1,3-4"), QStringLiteral("--dpi"), QStringLiteral("30")});
  ASSERT_EQ(r.Exit, 0) << r.Err.toStdString();
  // The page number goes between base name and extension, and is the number in the report, not a
  // running count: 1,3-4 gives 1, 3 and 4, without a plain page.png.
  EXPECT_EQ(Left(), (QStringList{QStringLiteral("page-1.png"), QStringLiteral("page-3.png"), QStringLiteral("page-4.png")}));
  const QImage first(FOut + QStringLiteral("/page-1.png"));
  // 8.5 x 30 = 255 and 11 x 30 = 330.
  EXPECT_EQ(first.size(), QSize(255, 330)); // letter paper at 30 dots an inch
}

TEST_F(KivoRunTest, AFolderGetsEveryPageAsAPngNamedByTheReport) {
  const TRunOutput r = Start({SampleProject(), QStringLiteral("--png"), FOut, QStringLiteral("--dpi"), QStringLiteral("20")});
  ASSERT_EQ(r.Exit, 0) << r.Err.toStdString();
  QStringList pages;
  for (int i = 1; i <= 7; ++i)
    pages << QStringLiteral("CustomerList-%1.png").arg(i);
  QStringList left = Left();
  // Sorting as text matches the order built above while page numbers have one digit; with ten
  // pages, 10 would come before 2.
  std::sort(left.begin(), left.end());
  EXPECT_EQ(left, pages);
  EXPECT_EQ(QImage(FOut + QStringLiteral("/CustomerList-7.png")).size(), QSize(170, 220));
  // --pages chooses among them.
  const TRunOutput some = Start({SampleProject(), QStringLiteral("--png"), FOut + QStringLiteral("/"), QStringLiteral("--pages"), QStringLiteral("2"),
                                 QStringLiteral("--dpi"), QStringLiteral("20")});
  // The first run's files are still in the folder, so the printed path is checked instead of
  // Left(). The folder was given with a trailing slash, and filePath() joins with a single one, so
  // a doubled slash would fail here.
  EXPECT_EQ(some.Out.trimmed(), QDir(FOut).filePath(QStringLiteral("CustomerList-2.png")));
}

TEST_F(KivoRunTest, TheRowsOfABandGoToACsvFileOrToStandardOutput) {
  const QString out = FOut + QStringLiteral("/customers.csv");
  const TRunOutput r = Start({SampleProject(), QStringLiteral("--csv"), QStringLiteral("CustomerBand"), QStringLiteral("-o"), out});
  ASSERT_EQ(r.Exit, 0) << r.Err.toStdString();
  EXPECT_EQ(r.Out.trimmed(), out + QStringLiteral(": 40 rows"));
  EXPECT_EQ(Left(), QStringList{QStringLiteral("customers.csv")});
  QFile csv(out);
  ASSERT_TRUE(csv.open(QIODevice::ReadOnly));
  const QByteArray bytes = csv.readAll();
  EXPECT_TRUE(bytes.startsWith("name,city,balance\r\nBaltic Traders,Graz,395.95\r\n")) << bytes.left(80).toStdString();
  // 40 rows and the header make 41 line ends, so the last row is terminated too.
  EXPECT_EQ(bytes.count("\r\n"), 41);
  // Without -o the rows go to standard output, which must then hold nothing else to equal the file
  // byte for byte.
  const TRunOutput piped = Start({SampleProject(), QStringLiteral("--csv"), QStringLiteral("CustomerBand"), QStringLiteral("--quiet")});
  ASSERT_EQ(piped.Exit, 0) << piped.Err.toStdString();
  EXPECT_EQ(piped.Out.toUtf8(), bytes);
}

TEST_F(KivoRunTest, AFailingRunExitsWithOneAndLeavesNoFile) {
  // The view is made from a connection that kivo-run will not find: the user's file lacks it.
  const QString db = MakeDatabase(QStringLiteral("gone.db"), {QStringLiteral("CREATE TABLE t (x INTEGER)")});
  // This makes the connection known to the test process alone, enough to build and save the view.
  Connect(QStringLiteral("Gone"), db, QStringLiteral("t"));
  TKivoDataObject *view = View(QStringLiteral("Gone"), QStringLiteral("GoneView"));
  Field(DataBand(Page, "Rows", view, 1, 0.3), "X", "x", 0.1, 0);
  const TRunOutput r = Start({Save(QStringLiteral("gone.kvp")), QStringLiteral("-o"), FOut + QStringLiteral("/gone.pdf")});
  // 1 is for a run that started from acceptable arguments and failed; refused input gives 2.
  EXPECT_EQ(r.Exit, 1);
  EXPECT_TRUE(r.Err.contains(QStringLiteral("\"Gone\", which is not available"))) << r.Err.toStdString();
  EXPECT_TRUE(Left().isEmpty()) << Left().join(QLatin1Char(' ')).toStdString();
}

TEST_F(KivoRunTest, ProgressShowsOnATerminalOrWhenAskedAndNotOtherwise) {
  const QString out = FOut + QStringLiteral("/p.pdf");
  const TRunOutput asked = Start({SampleProject(), QStringLiteral("-o"), out, QStringLiteral("--progress")});
  ASSERT_EQ(asked.Exit, 0);
  // The carriage return lets each count overwrite the one before it on the same terminal line.
  EXPECT_TRUE(asked.Err.contains(QRegularExpression(QStringLiteral("\\r\\d+ pages, \\d+ rows")))) << asked.Err.toStdString();
  const TRunOutput piped = Start({SampleProject(), QStringLiteral("-o"), out});
  ASSERT_EQ(piped.Exit, 0);
  EXPECT_FALSE(piped.Err.contains(QStringLiteral("pages,"))) << "no progress into a pipe";
  // Under a terminal of its own (script gives it one) it shows progress unasked.
  const QString script = QStandardPaths::findExecutable(QStringLiteral("script"));
  ASSERT_FALSE(script.isEmpty());
  QProcess tty;
  // With -e script returns the exit code of the command, so the check below is about kivo-run; -q
  // drops script's own messages and /dev/null takes its record of the session. The single quotes
  // keep paths with spaces whole.
  tty.start(script, {QStringLiteral("-qec"), QStringLiteral("'%1' '%2' -o '%3'").arg(KivoRun, SampleProject(), out), QStringLiteral("/dev/null")});
  ASSERT_TRUE(tty.waitForFinished(60000));
  EXPECT_EQ(tty.exitCode(), 0);
  // A terminal has one stream for both outputs, and script passes it on through its standard
  // output, so progress is looked for there and not in standard error.
  EXPECT_TRUE(QString::fromUtf8(tty.readAllStandardOutput()).contains(QRegularExpression(QStringLiteral("\\r\\d+ pages, \\d+ rows"))));
}

// Stopped while it writes pages, by a signal it can answer or by one it cannot.
TEST_F(KivoRunTest, AStoppedRunLeavesNoFileBehind) {
  const QString project = EndlessProject();
  for (int signal : {SIGTERM, SIGINT, SIGKILL}) {
    SCOPED_TRACE(signal);
    QProcess p;
    // Standard error is a pipe here, so progress has to be asked for; the loop below depends on it
    // to know that pages are being written.
    p.start(KivoRun, {project, QStringLiteral("-o"), FOut + QStringLiteral("/endless.pdf"), QStringLiteral("--progress")});
    ASSERT_TRUE(p.waitForStarted());
    // Until it has written a few pages.
    QElapsedTimer clock;
    clock.start();
    QByteArray err;
    // The pattern wants two digits, so "7 pages" keeps waiting and "12 pages" ends the loop. The
    // text is gathered in err because one read may end in the middle of a line.
    while (!QString::fromUtf8(err).contains(QRegularExpression(QStringLiteral("\\r[1-9]\\d+ pages"))) && clock.elapsed() < 20000) {
      p.waitForReadyRead(100);
      err += p.readAllStandardError();
    }
    // Tells a loop that ended by time from one that saw pages, before any signal is sent.
    ASSERT_LT(clock.elapsed(), 20000) << "the run showed no pages: " << err.toStdString();
    ::kill(static_cast<pid_t>(p.processId()), signal);
    // The endless query would outlast this limit, so finishing within it shows that the signal
    // stopped the run.
    ASSERT_TRUE(p.waitForFinished(20000));
    err += p.readAllStandardError();
    // SIGKILL cannot be caught, and QProcess reports death by a signal as CrashExit. The other two
    // must be answered by the program itself, which ends normally with code 1 and says so.
    if (signal == SIGKILL) {
      EXPECT_EQ(p.exitStatus(), QProcess::CrashExit);
    } else {
      EXPECT_EQ(p.exitStatus(), QProcess::NormalExit);
      EXPECT_EQ(p.exitCode(), 1);
      EXPECT_TRUE(QString::fromUtf8(err).contains(QStringLiteral("cancelled"))) << err.toStdString();
    }
    // After SIGKILL no cleanup code can have run, so this holds only if an unfinished file has no
    // name in the output folder while it is being written. It also leaves the folder empty for the
    // next signal.
    EXPECT_TRUE(Left().isEmpty()) << Left().join(QLatin1Char(' ')).toStdString();
  }
}

} // namespace
