/*
 * Fills the font toolbar from the controls and actions of the font form, and passes the project
 * editor's events on to that form. Each method looks the form up anew and does nothing with it
 * when it is gone. BuildToolbar and Initialize both list the typefaces if the name box is still
 * empty, so either may run first.
 */
#include "shell/fonttoolbar.h"

#include "shell/fonttoolbarform.h"

#include "kvcore/kvprocs.h"
#include "kvcore/kvtrans.h"

#include <QAction>
#include <QComboBox>

namespace {

void RegisterFontToolbarModule() {
  RegisterKivoProjectToolbar(TFontEditorToolbar::StaticClass());
  RegisterKivoProjectEditor(TFontEditorProjectEditor::StaticClass());
}

} // namespace

void KideAnnounceFontToolbar() { RegisterProc(QStringLiteral("IDE"), &RegisterFontToolbarModule); }

void TFontEditorToolbar::BuildToolbar() {
  SetDescription(Trans(QStringLiteral("Fonts")));
  TFontEditorForm *form = FontEditorForm();
  if (!form)
    return;
  // A box made anew lists the typefaces again.
  form->CreateControls();
  // A box that survived from an earlier build keeps its list; only an empty one is filled.
  if (form->FontNameCB->count() == 0)
    form->GetFonts();
  AddItem(form->FontNameCB);
  AddSeparator(false);
  AddItem(form->FontSizeCB);
  AddSeparator(true);
  // Bold, italic and underline each toggle in a group of their own; at most one of the
  // three justifications is down.
  AddButton(form->actnFontBold, QStringLiteral("FontBold"), -1, -5002);
  AddButton(form->actnFontItalic, QStringLiteral("FontItalic"), -1, -5003);
  AddButton(form->actnFontUnderline, QStringLiteral("FontUnderline"), -1, -5004);
  AddSeparator(true);
  // The shared number -5001 is what makes these three exclude each other. A button added with the
  // same number would join them, so an independent switch needs a number of its own.
  AddButton(form->actnFontJustifyLeft, QStringLiteral("FontLeftJustify"), -1, -5001);
  AddButton(form->actnFontJustifyCenter, QStringLiteral("FontCenterJustify"), -1, -5001);
  AddButton(form->actnFontJustifyRight, QStringLiteral("FontRightJustify"), -1, -5001);
}

void TFontEditorProjectEditor::Initialize() {
  // The box can be null as well as empty, so the pointer is tested before count() is called.
  if (TFontEditorForm *form = FontEditorForm(); form && (!form->FontNameCB || form->FontNameCB->count() == 0))
    GetFonts();
  if (TFontEditorForm *form = FontEditorForm()) {
    form->UpdateImages();
    // Brings the controls in line with the current selection at once, without waiting for the next
    // property change.
    form->AfterPropertiesModified();
  }
}

void TFontEditorProjectEditor::GetFonts() {
  if (TFontEditorForm *form = FontEditorForm())
    form->GetFonts();
}

void TFontEditorProjectEditor::AfterPropertiesModified() {
  if (TFontEditorForm *form = FontEditorForm())
    form->AfterPropertiesModified();
}

void TFontEditorProjectEditor::AddShortCuts() {
  TFontEditorForm *form = FontEditorForm();
  if (!form)
    return;
  auto entry = [](const char *desc, QObject *command) {
    KivoCreateShortCut(QString::fromLatin1(desc), command, QString(), 0, 0);
  };
  // This entry has no command to run; it stands before the six that do.
  entry("Text Actions", nullptr);
  entry("Set Font Bold", form->actnFontBold);
  entry("Set Font Italic", form->actnFontItalic);
  entry("Set Font Underline", form->actnFontUnderline);
  entry("Set Left Justify", form->actnFontJustifyLeft);
  entry("Set Center Justify", form->actnFontJustifyCenter);
  entry("Set Right Justify", form->actnFontJustifyRight);
}
