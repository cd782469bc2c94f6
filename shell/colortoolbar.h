#pragma once
// The colour toolbar and its project editor, which marks the selection's colours after
// every property change and keeps the custom colours with the settings. Both are
// registered under "IDE" by the holder form's module, the editor first.

#include "kvcore/kvtool.h"
#include "kvcore/kvtoolevents.h"

class TColorToolbar : public TKivoProjectToolbar {
  KIVO_TOOL_CLASS(TColorToolbar, TKivoProjectToolbar)
public:
  void BuildToolbar() override;
};

class TColorProjectEditor : public TKivoMasterProjectEditor {
  KIVO_TOOL_CLASS(TColorProjectEditor, TKivoMasterProjectEditor)
public:
  void AfterPropertiesModified() override;
  void LoadState() override;
  void SaveState() override;
};

// Announces the module's registration procedure under "IDE"; announcing again does
// nothing. The holder form does it when it is made.
void KideAnnounceColorToolbar();
