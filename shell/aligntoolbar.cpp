/*
 * Registers a toolbar and a project editor under "IDE" and builds the toolbar from the actions the
 * palette form holds. The form has to exist first: without it the toolbar gets no buttons and the
 * editor does nothing. BuildToolbar hands two separators back to the form, whose
 * ApplyGroupSettings later shows or hides them with their groups.
 */
#include "shell/aligntoolbar.h"

#include "shell/aligntoolbarform.h"

#include "kvcore/kvtrans.h"

#include <QAction>

namespace {

void RegisterAlignmentPaletteModule() {
  RegisterKivoProjectToolbar(TAlignmentToolbar::StaticClass());
  RegisterKivoProjectEditor(TAlignmentProjectEditor::StaticClass());
}

} // namespace

void KideAnnounceAlignmentPalette() { RegisterProc(QStringLiteral("IDE"), &RegisterAlignmentPaletteModule); }

void TAlignmentToolbar::BuildToolbar() {
  SetDescription(Trans(QStringLiteral("Alignment")));
  TAlignmentPaletteForm *form = AlignmentPaletteForm();
  if (!form)
    return;
  // Walks the codes from first to last inclusive and skips those without a command, so each range
  // relies on the enum's numeric order.
  auto buttons = [this, form](TKideAlign from, TKideAlign to) {
    for (int code = static_cast<int>(from); code <= static_cast<int>(to); ++code)
      if (const TKideAlignCommand *c = KivoAlignCommand(code))
        AddButton(form->Action(c->Code), QString::fromLatin1(c->ImageName), -1, 0);
  };
  buttons(TKideAlign::Lefts, TKideAlign::SameWidth);
  AddSeparator(true);
  buttons(TKideAlign::Tops, TKideAlign::SameHeight);
  form->OrderSeparator = AddSeparator(true);
  buttons(TKideAlign::Forward, TKideAlign::Back);
  form->TapSeparator = AddSeparator(true);
  buttons(TKideAlign::StepLeft, TKideAlign::StepDown);
}

void TAlignmentProjectEditor::LoadState() {
  if (TAlignmentPaletteForm *form = AlignmentPaletteForm())
    form->ApplyGroupSettings();
}

void TAlignmentProjectEditor::SaveState() {
  if (TAlignmentPaletteForm *form = AlignmentPaletteForm())
    form->ApplyGroupSettings();
}
