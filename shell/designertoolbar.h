#pragma once
// The designer toolbar: the seven switches of the page designer and Preferences, and the
// project editor that brings their shortcut entries and keeps their check marks. Both
// are registered under "IDE" by the holder form's module.

#include "kvcore/kvtool.h"
#include "kvcore/kvtoolevents.h"

class TDesignerToolbar : public TKivoProjectToolbar {
  KIVO_TOOL_CLASS(TDesignerToolbar, TKivoProjectToolbar)
public:
  void BuildToolbar() override;
};

class TDesignerToolbarProjectEditor : public TKivoMasterProjectEditor {
  KIVO_TOOL_CLASS(TDesignerToolbarProjectEditor, TKivoMasterProjectEditor)
public:
  void Initialize() override;
  void AddShortCuts() override;
  void LoadState() override;
  void SaveState() override;
};

// Announces the module's registration procedure under "IDE"; announcing again does
// nothing. The holder form does it when it is made.
void KideAnnounceDesignerToolbar();
