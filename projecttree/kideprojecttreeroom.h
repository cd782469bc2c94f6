#pragma once
// The project tree's place in the environment: the tool window on the right-hand side
// that carries the tree control, the project editor through which the tree hears of new
// projects and items and forwards the component context menu, and the module's start and
// stop.

#include "kvcore/kvtool.h"
#include "kvcore/kvtoolevents.h"

class TProjectTreeToolWindow : public TKivoProjectToolWindow {
  KIVO_TOOL_CLASS(TProjectTreeToolWindow, TKivoProjectToolWindow)
public:
  TProjectTreeToolWindow();
  // The container takes the tree control's size before the control moves into it.
  void SetParent(QWidget *container) override;
};

class TProjectTreeProjectEditor : public TKivoMasterProjectEditor {
  KIVO_TOOL_CLASS(TProjectTreeProjectEditor, TKivoMasterProjectEditor)
public:
  void PrepareViewChange(bool newProject) override;
  void AfterViewChange(bool newProject) override;
  void ShowControlPopup(const QPoint &screenPoint) override;
  void LoadState() override;
  void SaveState() override {}
  // Items the toolbars make are not announced by the core; the tree lists them here.
  void AfterNewReport(TKivoReport *report) override;
  void AfterNewGlobalPage(TKivoGlobalPage *page) override;
  void AfterNewReportPage(TKivoPage *page) override;
  void AfterNewDataObject(TKivoDataObject *dataObject) override;
};

// The "IDE" registrations: the tool window and the project editor.
void KideProjectTreeRegister();
// The module's row of the start table: announces the registrations and installs the
// factories of the controls dropped from the tree; the stop takes both back.
void KideProjectTreeStart();
void KideProjectTreeStop();
