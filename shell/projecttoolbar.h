#pragma once
// The project toolbar: the toolbar of the project commands, and the project editor that
// brings them into the main window (the "&File" menu, the shortcut entries, the caption,
// the question asked before the window closes with unsaved work). Both are registered
// under "IDE" by the holder form's module.

#include "kvcore/kvtool.h"
#include "kvcore/kvtoolevents.h"

class TProjectToolbar : public TKivoProjectToolbar {
  KIVO_TOOL_CLASS(TProjectToolbar, TKivoProjectToolbar)
public:
  void BuildToolbar() override;
};

class TProjectToolbarProjectEditor : public TKivoMasterProjectEditor {
  KIVO_TOOL_CLASS(TProjectToolbarProjectEditor, TKivoMasterProjectEditor)
public:
  void Initialize() override;
  void MergeMenu(QMenuBar *mainMenu) override;
  bool BeforeAppClose() override;
  void AddShortCuts() override;
};

// Announces the module's registration procedure under "IDE"; announcing again does
// nothing. The holder form does it when it is made.
void KideAnnounceProjectToolbar();
