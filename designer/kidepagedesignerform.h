#pragma once
// The page designer window: one tab per open page, each holding that page's designer.
// It keeps the core's CurrentDesigner on the designer of the active tab and lends its
// panel to the main window's designer tab.

#include "kvcore/kvtool.h"
#include "kvcore/kvtoolevents.h"
#include "shell/shellhooks.h"

#include <QTabBar>
#include <QTabWidget>
#include <QWidget>

class TPageDesignerForm;

// The tab bar of the page control: asks before a click changes the tab, and tells the
// window about the press afterwards.
class TKidePageTabBar : public QTabBar {
public:
  explicit TKidePageTabBar(TPageDesignerForm *form);

protected:
  void mousePressEvent(QMouseEvent *event) override;

private:
  TPageDesignerForm *FForm;
};

// The page control, with the tab bar above.
class TKidePageControl : public QTabWidget {
public:
  TKidePageControl(TPageDesignerForm *form, QWidget *parent);
};

class TPageDesignerForm : public QWidget, public IKivoPageDesignerWindow {
  Q_OBJECT
public:
  explicit TPageDesignerForm(QWidget *parent = nullptr);
  ~TPageDesignerForm() override;

  QWidget *PageDesignerPanel = nullptr;
  bool DisablePCSelection = false;
  bool SkipEditorPCMouseDown = false;
  QTabWidget *EditorPC = nullptr;
  bool NoEditorPCChange = false;

  // Whether the active tab may change (the project editors decide).
  bool EditorPCChanging();
  void EditorPCChange();
  void EditorPCEnter();
  void EditorPCMouseDown();

  QWidget *TabControl() const override { return EditorPC; }
  void SelectNextTab(int delta) override;

protected:
  bool eventFilter(QObject *watched, QEvent *event) override;
};

// The project designer for pages.
class TKivoPageDesigner : public TKivoProjectDesigner {
  KIVO_TOOL_CLASS(TKivoPageDesigner, TKivoProjectDesigner)
public:
  QString Title() const override;
  void Connect(QWidget *container) override;
  void Disconnect() override;
};

// Answers the page-related events of the project.
class TKivoPageDesignerEditor : public TKivoMasterProjectEditor {
  KIVO_TOOL_CLASS(TKivoPageDesignerEditor, TKivoMasterProjectEditor)
public:
  void ShowPage(TKivoComponent *component) override;
  void AfterReportActivate() override;
  void PrepareViewChange(bool newProject) override;
  void AfterViewChange(bool newProject) override;
};

// The window, while it exists, and its page control.
extern TPageDesignerForm *PageDesignerForm;
QTabWidget *KideEditorPC();
// Registers the page designer and its editor (the "IDE" registration group).
void KideRegisterPageDesigner();
