#pragma once
// The fixture every test derives from: each test gets its own settings folder, so no
// test sees another's preferences or the developer's own, and looks for language files
// there too, so the language of the developer's locale stays out of the tests.

#include "kvcore/kvsettings.h"
// Test programs of the core alone have no language step to keep out.
#if __has_include("language/loadlanguage.h")
#include "language/loadlanguage.h"
#define KIVO_TEST_LANGUAGE_FOLDER 1
#endif

#include <QStringList>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>
#include <string>

// Readable failure messages for Qt strings.
inline void PrintTo(const QString &s, std::ostream *os) { *os << '"' << s.toStdString() << '"'; }
inline void PrintTo(const QStringList &l, std::ostream *os) { *os << '{' << l.join(QStringLiteral(", ")).toStdString() << '}'; }

// A table case's test name from its description: "a notch down" names ANotchDown.
inline std::string KivoCaseName(const char *what) {
  QString out;
  bool upper = true;
  for (QChar ch : QString::fromLatin1(what)) {
    if (!ch.isLetterOrNumber()) {
      upper = true;
      continue;
    }
    out += upper ? ch.toUpper() : ch;
    upper = false;
  }
  return out.toStdString();
}
template <class T> std::string KivoCaseNameOf(const ::testing::TestParamInfo<T> &info) { return KivoCaseName(info.param.What); }

class KivoTest : public ::testing::Test {
protected:
  void SetUp() override {
    FConfigDir = std::make_unique<QTemporaryDir>();
    ASSERT_TRUE(FConfigDir->isValid());
    qputenv("XDG_CONFIG_HOME", FConfigDir->path().toUtf8());
#ifdef KIVO_TEST_LANGUAGE_FOLDER
    SetKideLanguageFolder(FConfigDir->path());
#endif
    KivoSettingsReopen();
  }
  void TearDown() override {
    KivoSettingsReopen();
#ifdef KIVO_TEST_LANGUAGE_FOLDER
    SetKideLanguageFolder(QString());
#endif
  }
  QString ConfigDir() const { return FConfigDir->path(); }

private:
  std::unique_ptr<QTemporaryDir> FConfigDir;
};
