#pragma once
// The font toolbar and its project editor, which lists the screen's typefaces once,
// shows the selection's font after every property change and brings the text commands'
// shortcut entries. Both are registered under "IDE" by the holder form's module.

#include "kvcore/kvtool.h"
#include "kvcore/kvtoolevents.h"

class TFontEditorToolbar : public TKivoProjectToolbar {
  KIVO_TOOL_CLASS(TFontEditorToolbar, TKivoProjectToolbar)
public:
  void BuildToolbar() override;
};

class TFontEditorProjectEditor : public TKivoMasterProjectEditor {
  KIVO_TOOL_CLASS(TFontEditorProjectEditor, TKivoMasterProjectEditor)
public:
  void Initialize() override;
  void AddShortCuts() override;
  void AfterPropertiesModified() override;
  void GetFonts();
};

// Announces the module's registration procedure under "IDE"; announcing again does
// nothing. The holder form does it when it is made.
void KideAnnounceFontToolbar();
