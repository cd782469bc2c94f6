#pragma once
// The fixture every test derives from: each test gets its own settings folder, so no
// test sees another's preferences or the developer's own.

#include "kvcore/kvsettings.h"

#include <QStringList>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

// Readable failure messages for Qt strings.
inline void PrintTo(const QString &s, std::ostream *os) { *os << '"' << s.toStdString() << '"'; }
inline void PrintTo(const QStringList &l, std::ostream *os) { *os << '{' << l.join(QStringLiteral(", ")).toStdString() << '}'; }

class KivoTest : public ::testing::Test {
protected:
  void SetUp() override {
    FConfigDir = std::make_unique<QTemporaryDir>();
    ASSERT_TRUE(FConfigDir->isValid());
    qputenv("XDG_CONFIG_HOME", FConfigDir->path().toUtf8());
    KivoSettingsReopen();
  }
  void TearDown() override {
    KivoSettingsReopen();
  }
  QString ConfigDir() const { return FConfigDir->path(); }

private:
  std::unique_ptr<QTemporaryDir> FConfigDir;
};
