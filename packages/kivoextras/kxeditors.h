#pragma once
// The editors of the extras package: commands for check boxes, and a list of usual
// corner radii for rounded rectangles.

#include "kvcore/kvpropedit.h"
#include "kvcore/kvtool.h"

class TKxCheckBoxEditor : public TKivoComponentEditor {
  KIVO_TOOL_CLASS(TKxCheckBoxEditor, TKivoComponentEditor)
public:
  using TKivoComponentEditor::TKivoComponentEditor;
  int GetVerbCount() const override { return 3; }
  QString GetVerb(int index) const override;
  // 0 ticks the box, 1 clears it, 2 toggles it (the default action).
  void ExecuteVerb(int index) override;
  void Edit() override { ExecuteVerb(2); }
};

class TKxRadiusPropertyEditor : public TKivoFloatPropertyEditor {
  KIVO_TOOL_CLASS(TKxRadiusPropertyEditor, TKivoFloatPropertyEditor)
public:
  using TKivoFloatPropertyEditor::TKivoFloatPropertyEditor;
  TKivoPropAttrs GetAttributes() const override { return TKivoFloatPropertyEditor::GetAttributes() | paValueList; }
  // Common radii in inches, from square corners to half an inch.
  QStringList GetValues() const override;
};
