/*
 * Lays out the alignment buttons from actions that the holder form owns, and has that form reapply
 * the group visibility when state is loaded or saved. The form must exist when the toolbar is
 * built; without it the toolbar gets its description but no buttons.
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
  // Adds the codes from first to last, both included, so the enumerators of a group must be
  // consecutive. A code without a command is passed over.
  auto buttons = [this, form](TKivoAlign from, TKivoAlign to) {
    for (int code = static_cast<int>(from); code <= static_cast<int>(to); ++code)
      if (const TKivoAlignCommand *c = KivoAlignCommand(code))
        AddButton(form->Action(c->Code), QString::fromLatin1(c->ImageName), -1, 0);
  };
  buttons(TKivoAlign::Lefts, TKivoAlign::SameWidth);
  AddSeparator(true);
  buttons(TKivoAlign::Tops, TKivoAlign::SameHeight);
  // The form keeps this separator and the next, so that ApplyGroupSettings can hide each with its
  // group.
  form->OrderSeparator = AddSeparator(true);
  buttons(TKivoAlign::Forward, TKivoAlign::Back);
  form->TapSeparator = AddSeparator(true);
  buttons(TKivoAlign::StepLeft, TKivoAlign::StepDown);
}

void TAlignmentProjectEditor::LoadState() {
  if (TAlignmentPaletteForm *form = AlignmentPaletteForm())
    form->ApplyGroupSettings();
}

void TAlignmentProjectEditor::SaveState() {
  if (TAlignmentPaletteForm *form = AlignmentPaletteForm())
    form->ApplyGroupSettings();
}
