#pragma once
// The zoom toolbar: the zoom box and the zoom commands, and the project editor that
// keeps them in step with the current page designer, merges the "&Zoom" menu and brings
// the zoom commands' shortcut entries. Both are registered under "IDE" by the holder
// form's module.

#include "kvcore/kvtool.h"
#include "kvcore/kvtoolevents.h"

class TZoomToolbar : public TKivoProjectToolbar {
  KIVO_TOOL_CLASS(TZoomToolbar, TKivoProjectToolbar)
public:
  void BuildToolbar() override;
};

class TZoomToolbarProjectEditor : public TKivoMasterProjectEditor {
  KIVO_TOOL_CLASS(TZoomToolbarProjectEditor, TKivoMasterProjectEditor)
public:
  void Initialize() override;
  void AfterPageChange() override;
  void AfterZoomChange() override;
  void AfterZoomToolChange() override;
  void AddShortCuts() override;
  void MergeMenu(QMenuBar *mainMenu) override;
};

// Announces the module's registration procedure under "IDE"; announcing again does
// nothing. The holder form does it when it is made.
void KideAnnounceZoomToolbar();
