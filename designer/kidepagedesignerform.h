#pragma once
// The page designer window: one tab per open page, each holding that page's designer.
// It keeps the current designer on the designer of the active tab, builds and removes
// the tabs of pages the core opens and closes, and lends its panel to the main window's
// designer tab.

#include "context/ikidepagedesignerwindow.h"
#include "designer/kidepagecontrol.h"
#include "kvcore/kvtool.h"
#include "kvcore/kvtoolevents.h"

#include <QPointer>
#include <QWidget>

class TKideContext;
class TPageDesignerForm;

class TPageDesignerForm : public QWidget, public IKidePageDesignerWindow {
  Q_OBJECT
public:
  explicit TPageDesignerForm(TKideContext *context, QWidget *parent = nullptr);
  ~TPageDesignerForm() override;

  TKideContext *Context() const { return FContext; }
  QWidget *PageDesignerPanel = nullptr;
  bool DisablePCSelection = false;
  bool SkipEditorPCMouseDown = false;
  TKidePageControl *EditorPC = nullptr;
  bool NoEditorPCChange = false;

  // Whether the active tab may change (the project editors decide).
  bool EditorPCChanging();
  void EditorPCChange();
  // The focus entered the page control from outside it.
  void EditorPCEnter();
  void EditorPCMouseDown();

  QWidget *TabControl() const override { return EditorPC; }
  void SelectNextTab(int delta) override;
  void FocusPageControl() override;
  void OpenPage(TKivoPage *page) override;
  void ClosePage(TKivoPage *page) override;
  void RenamePage(TKivoPage *page, const QString &name) override;
  bool PaletteDragMove(const TKivoClassInfo *cls, const QPoint &screen) override;
  void PaletteDragDrop(const TKivoClassInfo *cls, const QPoint &screen) override;
  void PaletteDragCancel() override;

private:
  void FocusChanged(QWidget *old, QWidget *now);
  TKideContext *FContext;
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

// The window while it exists, and its page control.
TPageDesignerForm *PageDesignerForm();
TKidePageControl *KideEditorPC();
// Registers the page designer and its editor (the "IDE" registration group).
void KideRegisterPageDesigner();
