#pragma once
// The fill toolbar and its project editor, which shows the selection's fill style after
// every property change. Both are registered under "IDEFillEditor" by the holder form's
// module.

#include "kvcore/kvtool.h"
#include "kvcore/kvtoolevents.h"

class TFillEditorToolbar : public TKivoProjectToolbar {
  KIVO_TOOL_CLASS(TFillEditorToolbar, TKivoProjectToolbar)
public:
  void BuildToolbar() override;
};

class TFillEditorProjectEditor : public TKivoMasterProjectEditor {
  KIVO_TOOL_CLASS(TFillEditorProjectEditor, TKivoMasterProjectEditor)
public:
  void Initialize() override;
  void AfterPropertiesModified() override;
};

// Announces the module's registration procedure under "IDEFillEditor"; announcing again
// does nothing. The holder form does it when it is made.
void KideAnnounceFillToolbar();
