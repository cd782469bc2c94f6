/*
 * Connects the fill toolbar and its project editor to the form that owns the controls. Both look
 * the form up on each call and do nothing about controls when it is gone.
 */
#include "shell/filltoolbar.h"

#include "shell/filltoolbarform.h"

#include "kvcore/kvtrans.h"

#include <QFrame>

namespace {

void RegisterFillToolbarModule() {
  RegisterKivoProjectToolbar(TFillEditorToolbar::StaticClass());
  RegisterKivoProjectEditor(TFillEditorProjectEditor::StaticClass());
}

} // namespace

void KideAnnounceFillToolbar() { RegisterProc(QStringLiteral("IDEFillEditor"), &RegisterFillToolbarModule); }

void TFillEditorToolbar::BuildToolbar() {
  SetDescription(Trans(QStringLiteral("Fills")));
  TFillEditorForm *form = FillEditorForm();
  if (!form)
    return;
  // Returns at once while all eight panels live. If an earlier toolbar took them along when it was
  // destroyed, they are made anew here, before AddItem needs them.
  form->CreateControls();
  for (QFrame *panel : {form->SolidFillPanel, form->HorizFillPanel, form->FDiagFillPanel, form->VertFillPanel,
                        form->BDiagFillPanel, form->CrossFillPanel, form->DCrossFillPanel, form->ClearFillPanel})
    AddItem(panel);
}

void TFillEditorProjectEditor::Initialize() {
  if (TFillEditorForm *form = FillEditorForm())
    form->Initialize();
}

void TFillEditorProjectEditor::AfterPropertiesModified() {
  if (TFillEditorForm *form = FillEditorForm())
    form->AfterPropertiesModified();
}
