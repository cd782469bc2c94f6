#pragma once
// The line toolbar and its project editor, which fills the width box once and shows the
// selection's line after every property change. Both are registered under "IDE" by the
// holder form's module.

#include "kvcore/kvtool.h"
#include "kvcore/kvtoolevents.h"

class TLineEditorToolbar : public TKivoProjectToolbar {
  KIVO_TOOL_CLASS(TLineEditorToolbar, TKivoProjectToolbar)
public:
  void BuildToolbar() override;
};

class TLineEditorProjectEditor : public TKivoMasterProjectEditor {
  KIVO_TOOL_CLASS(TLineEditorProjectEditor, TKivoMasterProjectEditor)
public:
  void Initialize() override;
  void AfterPropertiesModified() override;
};

// Announces the module's registration procedure under "IDE"; announcing again does
// nothing. The holder form does it when it is made.
void KideAnnounceLineToolbar();
