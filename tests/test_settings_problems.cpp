// What the settings store tells about a file it could not read, and how saving behaves
// before and after the user was told.
#include "kivo_test.h"

#include "kvcore/kverror.h"
#include "kvcore/kvsettings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

class SettingsProblemTest : public KivoTest {
protected:
  QString IniPath() const { return ConfigDir() + "/kivo/kivo.ini"; }
  // All tests here use the one section "S", and the guard frees it on return so that Save and the
  // reopen run unlocked.
  static void Put(const QString &key, const QString &value) {
    TKivoSettingsLock lock(QStringLiteral("S"));
    KivoSettings->WriteString(key, value);
  }
};

} // namespace

TEST_F(SettingsProblemTest, AFileReadWholeHasNoProblem) {
  EXPECT_TRUE(KivoSettings->LoadProblem().isEmpty()) << "no file at all is a first start";
  Put("k", "v");
  KivoSettings->Save();
  KivoSettingsReopen();
  EXPECT_TRUE(KivoSettings->LoadProblem().isEmpty());
}

TEST_F(SettingsProblemTest, AnUnreadableFileRaisesOnSaveUntilTheUserWasToldThenKeepsChangesInMemory) {
  // Creates a folder with the name of the INI file, so something is there but cannot be read as a
  // file.
  ASSERT_TRUE(QDir().mkpath(IniPath()));
  KivoSettingsReopen();
  EXPECT_TRUE(KivoSettings->ReadFailed());
  EXPECT_TRUE(KivoSettings->LoadProblem().contains(IniPath()));
  Put("k", "v");
  EXPECT_THROW(KivoSettings->Save(), EKivoError);
  // Changes what the next Save does: it no longer raises, but it still does not write. The user
  // has heard of the problem once and is not stopped again at each save.
  KivoSettings->ProblemTold();
  EXPECT_NO_THROW(KivoSettings->Save());
  EXPECT_TRUE(QFileInfo(IniPath()).isDir()) << "the folder is left as it is";
  TKivoSettingsLock lock(QStringLiteral("S"));
  EXPECT_EQ(KivoSettings->ReadString(QStringLiteral("k"), QString()), QStringLiteral("v")) << "kept in memory";
  // A new reading of the file is told anew.
  KivoSettingsReopen();
  EXPECT_FALSE(KivoSettings->ProblemWasTold());
}

TEST_F(SettingsProblemTest, DamagedLinesAreCountedInTheProblem) {
  ASSERT_TRUE(QDir().mkpath(ConfigDir() + "/kivo"));
  QFile f(IniPath());
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  // The three are the invalid bytes, the header without its bracket, and "lost=1", which has no
  // valid section to go to. "kept=1" comes before them and is loaded.
  f.write("[S]\nkept=1\n\xFF\xFE\n[broken\nlost=1\n");
  f.close();
  KivoSettingsReopen();
  // Damage is not a failed read: the file was opened and its good lines are in use.
  EXPECT_FALSE(KivoSettings->ReadFailed());
  EXPECT_TRUE(KivoSettings->LoadProblem().startsWith(QStringLiteral("3 damaged lines"))) << KivoSettings->LoadProblem().toStdString();
  TKivoSettingsLock lock(QStringLiteral("S"));
  EXPECT_EQ(KivoSettings->ReadString(QStringLiteral("kept"), QString()), QStringLiteral("1"));
}
