#pragma once
// A main window of plain widgets for the registry tests: a toolbar dock, a palette, two
// tool-window areas and a designer page control, with the registry started around each
// test.

#include "kivo_test.h"

#include "registry/kideregistry.h"
#include "registry/kideregistryhost.h"

#include "kvcore/kvdefine.h"

#include <QPointer>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWidget>
#include <memory>

class TTestRegistryHost : public TKideRegistryHost {
public:
  TTestRegistryHost() {
    Main = std::make_unique<QWidget>();
    Dock = new QWidget(Main.get());
    Palette = new QWidget(Main.get());
    Left = new QWidget(Main.get());
    Right = new QWidget(Main.get());
    new QVBoxLayout(Left);
    new QVBoxLayout(Right);
    Tabs = new QTabWidget(Main.get());
  }
  QWidget *MainWindow() const override { return Main.get(); }
  QWidget *CreateToolbarPanel(int tag, const QString &name, const QString &description) override {
    auto *panel = new QWidget(Dock);
    panel->setObjectName(name);
    panel->setProperty("tag", tag);
    panel->setToolTip(description);
    return panel;
  }
  QWidget *CreateComponentToolbar(const QString &name, const QString &description) override {
    auto *panel = new QWidget(Palette);
    panel->setObjectName(name);
    panel->setToolTip(description);
    return panel;
  }
  QWidget *CreateDesignButton(QWidget *toolbar, const QString &kivoName, const QString &hint) override {
    auto *button = new QToolButton(toolbar);
    button->setObjectName(kivoName);
    button->setToolTip(hint);
    button->setCheckable(true);
    return button;
  }
  void SetToolbarActive(QWidget *panel, bool active) override { panel->setProperty("active", active); }
  void LoadToolbarSettings(QWidget *panel) override { ++Loaded[panel->objectName()]; }
  void SaveToolbarSettings(QWidget *panel) override { ++Saved[panel->objectName()]; }
  int ToolbarHeight() const override { return 28; }
  QWidget *ToolWindowArea(bool right) const override { return right ? Right : Left; }
  QTabWidget *DesignerControl() const override { return Tabs; }

  std::unique_ptr<QWidget> Main;
  QWidget *Dock, *Palette, *Left, *Right;
  QTabWidget *Tabs;
  QHash<QString, int> Loaded, Saved;
};

// Runs the registry's modules around each test, with the host installed and the
// progress texts collected.
class RegistryTest : public KivoTest {
protected:
  void SetUp() override {
    KivoTest::SetUp();
    Status().clear();
    FOldStatus = RegisterStatus;
    RegisterStatus = [](const QString &text) { Status().append(text); };
    Host = std::make_unique<TTestRegistryHost>();
    SetKideRegistryHost(Host.get());
    KIDERegistryStart();
  }
  void TearDown() override {
    KIDERegistryStop();
    SetKideRegistryHost(nullptr);
    Host.reset();
    RegisterStatus = FOldStatus;
    KivoTest::TearDown();
  }
  static QStringList &Status() {
    static QStringList status;
    return status;
  }
  std::unique_ptr<TTestRegistryHost> Host;

private:
  TRegisterStatusProc FOldStatus = nullptr;
};
