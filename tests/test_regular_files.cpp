// Every file the designer reads is read only when it is a regular file: a FIFO in its place
// (which would hold the open call until another process writes to it) or a folder is
// refused at once, with the reason.
#include "fifo_watch.h"
#include "kivo_test.h"

#include "kvcore/kvdataconfig.h"
#include "kvcore/kverror.h"
#include "kvcore/kvregularfile.h"
#include "kvcore/kvsettings.h"
#include "language/languagefile.h"
#include "registry/kidepackagefile.h"
#include "registry/kidepackages.h"
#include "shell/helpviewer.h"
#include "shell/kideimagesource.h"

#include <QDir>
#include <QTemporaryDir>
#include <functional>

namespace {

// Turns a reader that reports by throwing into one that returns text, so the cases can be compared
// alike. When fn throws nothing the result is a null string, which contains none of the expected
// texts, so a reader that accepts the FIFO fails its case. Other exception types pass through to
// the test framework.
QString ErrorOf(const std::function<void()> &fn) {
  try {
    fn();
  } catch (const EKivoError &e) {
    return e.Message();
  }
  return QString();
}

// Read gets both the path and the folder because some readers take a path, while the settings and
// help readers find their file through an environment variable that names the folder.
struct TReaderCase {
  const char *What;
  const char *FileName; // where the FIFO is made, under the test's folder
  // Reads the file at path as the designer does; returns what it said.
  QString (*Read)(const QString &path, const QString &folder);
  const char *Told; // a part of what it said
};

class RegularFilesOnly : public KivoTest, public ::testing::WithParamInterface<TReaderCase> {};

TEST_P(RegularFilesOnly, AFifoInPlaceOfTheFileIsRefusedAtOnce) {
  const TReaderCase &c = GetParam();
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QString path = dir.filePath(QString::fromLatin1(c.FileName));
  // A FIFO needs its parent folder, here "kivo" or "help". For a plain name the parent is the
  // temporary folder itself, and mkpath succeeds on a folder that exists.
  ASSERT_TRUE(QDir().mkpath(QFileInfo(path).absolutePath()));
  // The watch has to be in place before Read runs, and Rescued is asked only after Read has
  // returned.
  TFifoWatch fifo(path);
  ASSERT_TRUE(fifo.Made());
  const QString told = c.Read(path, dir.path());
  EXPECT_FALSE(fifo.Rescued()) << "the reader waited for a writer";
  EXPECT_TRUE(told.contains(QString::fromLatin1(c.Told))) << told.toStdString();
}

const TReaderCase ReaderCases[] = {
    {"the data connection file", "kivo/connections.ini",
     [](const QString &path, const QString &) { return ErrorOf([&] { ReadDataConnectionsFile(path); }); },
     "cannot be read: it is not a regular file"},
    {"the settings file", "kivo/kivo.ini",
     [](const QString &, const QString &folder) {
       // The variable must be set before the reopen, which then looks for kivo/kivo.ini under this
       // folder and meets the FIFO.
       qputenv("XDG_CONFIG_HOME", folder.toUtf8());
       KivoSettingsReopen();
       return KivoSettings->LoadProblem();
     },
     "could not be read: it is not a regular file"},
    {"a language file", "de.rlf",
     [](const QString &path, const QString &) { return ErrorOf([&] { LoadLanguageFileBytes(path); }); },
     "it is not a regular file"},
    {"a picture", "picture.svg",
     [](const QString &path, const QString &) { return ErrorOf([&] { TKideImageSource::FromResource(path); }); },
     "cannot be read"},
    {"a package file", "package.so",
     [](const QString &path, const QString &) { return ErrorOf([&] { TPackageReg package(path); }); },
     "cannot be loaded: it is not a regular file"},
    {"the description of a package file", "described.so",
     [](const QString &path, const QString &) {
       // This reader reports by an empty result instead of an exception, so emptiness is
       // translated into the text the table expects.
       return ReadPackageFileDescription(path).isEmpty() ? QStringLiteral("no description") : QString();
     },
     "no description"},
    {"a help page", "help/topic.htm",
     [](const QString &, const QString &folder) {
       // Leads the help lookup to the FIFO at help/topic.htm. The result is a file name: the
       // introduction page stands in for a topic that cannot be read.
       qputenv("KIVO_PATH", folder.toUtf8());
       const QString file = KivoHelpTopicFile(QStringLiteral("topic.htm"));
       qunsetenv("KIVO_PATH");
       return QFileInfo(file).fileName();
     },
     "introduction.htm"},
};

INSTANTIATE_TEST_SUITE_P(Readers, RegularFilesOnly, ::testing::ValuesIn(ReaderCases), KivoCaseNameOf<TReaderCase>);

TEST(RegularFile, OpensAFileAndSaysWhyNotForTheRest) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  QFile made(dir.filePath(QStringLiteral("a.txt")));
  ASSERT_TRUE(made.open(QIODevice::WriteOnly));
  made.write("text");
  // Closing flushes the four bytes, so that the second QFile below can read them.
  made.close();
  QFile::link(made.fileName(), dir.filePath(QStringLiteral("link.txt")));

  QString why;
  QFile file(made.fileName());
  ASSERT_TRUE(KivoOpenRegularFile(file, why)) << why.toStdString();
  EXPECT_EQ(file.readAll(), QByteArray("text"));
  QFile link(dir.filePath(QStringLiteral("link.txt")));
  ASSERT_TRUE(KivoOpenRegularFile(link, why)) << "a link to a file is read" << why.toStdString();
  QFile resource(QStringLiteral(":/nosuchresource"));
  EXPECT_FALSE(KivoOpenRegularFile(resource, why));

  QFile folder(dir.path());
  EXPECT_FALSE(KivoOpenRegularFile(folder, why));
  EXPECT_EQ(why, QStringLiteral("it is a folder, not a file"));
  // A refusal must not leave the file open for the caller.
  EXPECT_FALSE(folder.isOpen());
  QFile missing(dir.filePath(QStringLiteral("missing")));
  EXPECT_FALSE(KivoOpenRegularFile(missing, why));
  // For a missing file the reason is the system's own error text.
  EXPECT_EQ(why, QStringLiteral("No such file or directory"));
}

} // namespace
