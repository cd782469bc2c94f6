#pragma once
// What the data system's tests share: a settings folder of their own (so connections.ini
// is theirs), a project, a data system, short timeouts, and a record of the calls the
// timeout handler got.

#include "kivo_test.h"

#include "kvcore/kvdata.h"
#include "kvcore/kvdatafield.h"
#include "kvcore/kvdataview.h"
#include "kvcore/kvdefine.h"
#include "kvcore/kverror.h"
#include "kvcore/kvproj.h"
#include "kvcore/kvstream.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <functional>
#include <memory>
#include <vector>

struct TTimeoutCall {
  int Progress, Limit, Operation;
  QString Connection;
  bool First;
};

class DataTest : public KivoTest {
protected:
  void SetUp() override {
    KivoTest::SetUp();
    ResetPreferenceDefaults();
    FProject = std::make_unique<TKivoProjectManager>();
    FProject->SetNameQuiet(QStringLiteral("KivoProject"));
    FData = std::make_unique<TKivoDataSystem>(SampleDatabase());
  }
  void TearDown() override {
    DataConTimeoutHandler = nullptr;
    FData.reset();
    FProject.reset();
    ResetPreferenceDefaults();
    KivoTest::TearDown();
  }

  static QString SampleDatabase() { return QStringLiteral(KIVO_BINARY_DIR "/examples/sample.db"); }

  // Writes connections.ini where the data system looks for it, and reads it.
  void WriteConnections(const QString &text) { WriteConnectionBytes(text.toUtf8()); }
  void WriteConnectionBytes(const QByteArray &bytes) {
    QDir().mkpath(ConfigDir() + QStringLiteral("/kivo"));
    QSaveFile f(TKivoDataSystem::ConnectionsFile());
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
    ASSERT_TRUE(f.commit());
  }
  const TKivoDataConnection &Connection(const QString &name) {
    FData->UpdateConnections();
    const TKivoDataConnection *c = FData->FindConnection(name);
    if (!c)
      throw EKivoError(QStringLiteral("test set-up: no connection ") + name);
    return *c;
  }

  // The message a call raises, or "" when it raises nothing.
  static QString ErrorOf(const std::function<void()> &fn) {
    try {
      fn();
    } catch (const EKivoError &e) {
      return e.Message();
    }
    return QString();
  }

  // Waits of every operation: a slice of `slice` tenths, given up after `limit`.
  static void SetTimeouts(int slice, int limit) {
    std::fill(std::begin(LargeTimeouts), std::end(LargeTimeouts), static_cast<std::uint16_t>(slice));
    std::fill(std::begin(EventDelays), std::end(EventDelays), static_cast<std::uint16_t>(limit));
  }
  // Records every call; answer decides the result byte from the calls so far.
  void RecordTimeouts(std::function<std::uint8_t(const std::vector<TTimeoutCall> &)> answer = nullptr) {
    DataConTimeoutHandler = [this, answer](int progress, int limit, int operation, const QString &connection, bool first,
                                           std::uint8_t &result) {
      FTimeouts.push_back({progress, limit, operation, connection, first});
      if (answer && progress > 0)
        result = answer(FTimeouts);
    };
  }

  static QStringList FieldClasses(const TKivoBaseDataView &view) {
    QStringList out;
    for (int i = 0; i < view.FieldCount(); ++i)
      out << view.Field(i)->FieldName() + QLatin1Char(':') + view.Field(i)->ClassName();
    return out;
  }

  std::unique_ptr<TKivoProjectManager> FProject;
  std::unique_ptr<TKivoDataSystem> FData;
  std::vector<TTimeoutCall> FTimeouts;
};
