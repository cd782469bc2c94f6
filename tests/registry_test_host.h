#pragma once
// A registry host of plain widgets for the registry's own tests (what the lists build and
// withdraw, not how the main window shows it): a toolbar dock, a palette, two tool-window
// areas and a designer page control, with the environment's modules started around each
// test in the order the product starts them.

#include "kivo_test.h"

#include "context/kidecontext.h"
#include "host/kidemodules.h"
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
  int ToolWindowAreaWidth(bool right) const override { return ToolWindowArea(right)->width(); }
  void SetToolWindowAreaWidth(bool right, int width) override {
    ToolWindowArea(right)->resize(width, ToolWindowArea(right)->height());
  }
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
    Context = std::make_unique<TKideContext>();
    Context->SetRegistryHost(Host.get(), Host->Main.get());
    StartKideModules(*KideContext());
  }
  void TearDown() override {
    StopKideModules(*KideContext());
    Context.reset();
    Host.reset();
    RegisterStatus = FOldStatus;
    KivoTest::TearDown();
  }
  static QStringList &Status() {
    static QStringList status;
    return status;
  }
  std::unique_ptr<TTestRegistryHost> Host;
  std::unique_ptr<TKideContext> Context;

private:
  TRegisterStatusProc FOldStatus = nullptr;
};
