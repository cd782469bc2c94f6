#pragma once
// The whole environment with the preference dialog open on it (shown, not modal, so that
// tests drive it with clicks and keys). The image manager must run for the Theme page to
// have themes to offer; it is started here should its start-table row be missing.

#include "environment_fixture.h"

#include "preferences/formpreferences.h"
#include "preferences/kidepreferences.h"
#include "shell/imagemanager.h"

#include <QMessageBox>
#include <QTimer>
#include <memory>

class PreferencesTest : public EnvironmentTest {
protected:
  void BeforeDesigner() override {
    if (!ImageManager) {
      ImageManagerStart();
      FStartedImages = true;
    }
  }
  void TearDown() override {
    FDialog.reset();
    EnvironmentTest::TearDown();
    if (FStartedImages)
      ImageManagerStop();
  }
  TPreferencesForm *OpenDialog() {
    FDialog = std::make_unique<TPreferencesForm>(KidePreferences(), Form());
    FDialog->show();
    FDialog->activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(FDialog.get()));
    QApplication::processEvents();
    return FDialog.get();
  }
  TPreferencesForm *Dialog() const { return FDialog.get(); }
  // Closes the dialog as its OK button does; whether it closed.
  bool PressOk() {
    FDialog->accept();
    const bool closed = !FDialog->isVisible();
    if (closed)
      FDialog.reset();
    return closed;
  }
  // Notes shown through the core's optional dialog run their own loop: they are answered
  // here, and their texts kept.
  void AnswerNotes() {
    auto *timer = new QTimer(Form());
    timer->setInterval(5);
    QObject::connect(timer, &QTimer::timeout, [this] {
      if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
        Notes << box->text();
        box->accept();
      }
    });
    timer->start();
  }
  // The environment freed and made again, as a second run of the host makes it.
  void Restart() {
    FDialog.reset();
    KideDesignerFree();
    KideEnvironmentFree();
    if (FStartedImages) {
      ImageManagerStop();
      FStartedImages = false;
    }
    KivoSettingsReopen();
    KideEnvironmentCreate(&Door);
    BeforeDesigner();
    KideDesignerCreate(this, nullptr, nullptr);
    LoadNewProject();
  }

  QStringList Notes;

private:
  std::unique_ptr<TPreferencesForm> FDialog;
  bool FStartedImages = false;
};
