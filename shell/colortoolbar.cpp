/*
 * Places the swatches made by the colour form on a toolbar and passes project events on to that
 * form, which holds all the state. Each entry point looks the form up anew and does nothing
 * further when it is gone.
 */
#include "shell/colortoolbar.h"

#include "shell/colortoolbarform.h"

#include "kvcore/kvtrans.h"

#include <QFrame>

namespace {

void RegisterColorToolbarModule() {
  RegisterKivoProjectEditor(TColorProjectEditor::StaticClass());
  RegisterKivoProjectToolbar(TColorToolbar::StaticClass());
}

} // namespace

void KideAnnounceColorToolbar() { RegisterProc(QStringLiteral("IDE"), &RegisterColorToolbarModule); }

void TColorToolbar::BuildToolbar() {
  SetDescription(Trans(QStringLiteral("Colors")));
  TColorToolbarForm *form = ColorToolbarForm();
  if (!form)
    return;
  // Must come first: it makes the panels, and the pointers read below are empty until then.
  form->InitToolbar();
  // Three blocks of eight: indexes 0 to 7 and 8 to 15 are the named colours, 16 to 23 the custom
  // ones.
  for (int group = 0; group < 3; ++group) {
    for (int i = group * 8; i < group * 8 + 8; ++i)
      AddItem(form->ColorPanel[static_cast<size_t>(i)]);
    AddSeparator(false);
  }
  AddItem(form->ForeColorPanel);
  AddItem(form->BackColorPanel);
}

void TColorProjectEditor::AfterPropertiesModified() {
  if (TColorToolbarForm *form = ColorToolbarForm())
    form->AfterPropertiesModified();
}

void TColorProjectEditor::LoadState() {
  if (TColorToolbarForm *form = ColorToolbarForm())
    form->LoadState();
}

void TColorProjectEditor::SaveState() {
  if (TColorToolbarForm *form = ColorToolbarForm())
    form->SaveState();
}
