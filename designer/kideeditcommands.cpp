/*
 * Turns each Edit menu action into a call on the selection of the page designer that is current at
 * that moment. The selection is looked up afresh for each command, so no pointer outlives a change
 * of designer. One static object serves the shell: installing puts its address into
 * KivoShellHooks, removing takes it out.
 */
#include "designer/kideeditcommands.h"

#include "designer/kidedesigner.h"
#include "designer/kidedesignerselection.h"
#include "shell/mainform.h"

namespace {

// Null when no designer is current or it is of another class; the commands then do nothing.
TKIDEDesignerSelection *Selection() {
  auto *d = dynamic_cast<TKIDEDesigner *>(CurrentDesigner);
  return d ? d->SelectionEx() : nullptr;
}

TKideEditCommands GCommands;

} // namespace

void TKideEditCommands::UpdateEnabledStates() {
  if (!MainForm)
    return;
  TKIDEDesignerSelection *sel = Selection();
  const bool any = sel && sel->Count() > 0;
  if (MainForm->UndoDeleteMI)
    MainForm->UndoDeleteMI->setEnabled(sel && sel->HasDeletedItems());
  if (MainForm->CutMI)
    MainForm->CutMI->setEnabled(any);
  if (MainForm->CopyMI)
    MainForm->CopyMI->setEnabled(any);
  if (MainForm->DeleteMI)
    MainForm->DeleteMI->setEnabled(any);
  if (MainForm->PasteMI)
    MainForm->PasteMI->setEnabled(sel != nullptr);
}

void TKideEditCommands::UndoDelete() {
  if (TKIDEDesignerSelection *sel = Selection(); sel && sel->HasDeletedItems())
    sel->PasteDeleted();
}

void TKideEditCommands::Cut() {
  if (TKIDEDesignerSelection *sel = Selection()) {
    // The copy comes first, since the delete takes away what it reads.
    sel->CopySelection();
    sel->DeleteSelection();
  }
}

void TKideEditCommands::Copy() {
  if (TKIDEDesignerSelection *sel = Selection())
    sel->CopySelection();
}

void TKideEditCommands::Paste() {
  if (TKIDEDesignerSelection *sel = Selection())
    sel->PasteSelection();
}

void TKideEditCommands::Delete() {
  if (TKIDEDesignerSelection *sel = Selection())
    sel->DeleteSelection();
}

void KideInstallEditCommands() { KivoShellHooks.EditCommands = &GCommands; }

void KideRemoveEditCommands() {
  // Clears the hook only while it points here, so another object installed since stays.
  if (KivoShellHooks.EditCommands == &GCommands)
    KivoShellHooks.EditCommands = nullptr;
}
