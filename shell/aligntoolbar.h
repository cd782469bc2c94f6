#pragma once
// The alignment palette: the toolbar of the twenty alignment, ordering and tap buttons,
// and the project editor that shows or hides the order and tap groups whenever the
// settings are loaded or saved. Both are registered under "IDE" by the holder form's
// module.

#include "kvcore/kvtool.h"
#include "kvcore/kvtoolevents.h"

class TAlignmentToolbar : public TKivoProjectToolbar {
  KIVO_TOOL_CLASS(TAlignmentToolbar, TKivoProjectToolbar)
public:
  void BuildToolbar() override;
};

class TAlignmentProjectEditor : public TKivoMasterProjectEditor {
  KIVO_TOOL_CLASS(TAlignmentProjectEditor, TKivoMasterProjectEditor)
public:
  void LoadState() override;
  void SaveState() override;
};

// Announces the module's registration procedure under "IDE"; announcing again does
// nothing. The holder form does it when it is made.
void KideAnnounceAlignmentPalette();
