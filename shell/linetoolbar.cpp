/*
 * Puts the line boxes on a project toolbar and keeps them in step with the selection through a
 * project editor. Both classes borrow the boxes from the form that LineEditorForm returns, and do
 * nothing but set the description when there is no form.
 */
#include "shell/linetoolbar.h"

#include "shell/linecombobox.h"
#include "shell/linetoolbarform.h"

#include "kvcore/kvtrans.h"

namespace {

void RegisterLineToolbarModule() {
  RegisterKivoProjectToolbar(TLineEditorToolbar::StaticClass());
  RegisterKivoProjectEditor(TLineEditorProjectEditor::StaticClass());
}

} // namespace

void KideAnnounceLineToolbar() { RegisterProc(QStringLiteral("IDE"), &RegisterLineToolbarModule); }

void TLineEditorToolbar::BuildToolbar() {
  SetDescription(Trans(QStringLiteral("Lines")));
  TLineEditorForm *form = LineEditorForm();
  if (!form)
    return;
  // Has to come before AddItem, since it makes any box that is missing and fills the width box.
  // Calling it again from the project editor adds no items twice.
  form->Initialize();
  AddItem(form->LineWidthCB);
  AddSeparator(false);
  AddItem(form->LineStyleCB);
}

void TLineEditorProjectEditor::Initialize() {
  if (TLineEditorForm *form = LineEditorForm()) {
    form->Initialize();
    form->AfterPropertiesModified();
  }
}

void TLineEditorProjectEditor::AfterPropertiesModified() {
  if (TLineEditorForm *form = LineEditorForm())
    form->AfterPropertiesModified();
}
