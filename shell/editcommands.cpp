#include "shell/editcommands.h"

#include "context/ikidepropertypanel.h"
#include "context/kidecontext.h"
#include "kvcore/kvdesigner.h"
#include "kvcore/kvdesignerselection.h"
#include "shell/mainform.h"

TKivoDesignerSelection *TKideEditCommands::Selection() const {
  TKivoDesigner *d = FContext->CurrentDesigner();
  return d ? d->Selection() : nullptr;
}

TKivoDesignerSelection *TKideEditCommands::Target() {
  if (IKidePropertyPanel *panel = FContext->PropertyPanel())
    panel->CommitEdit();
  return Selection();
}

void TKideEditCommands::UpdateEnabledStates() {
  TKivoDesignerSelection *sel = Selection();
  const bool any = sel && sel->Count() > 0;
  FForm->UndoDeleteMI->setEnabled(sel && sel->HasDeletedItems());
  FForm->CutMI->setEnabled(any);
  FForm->CopyMI->setEnabled(any);
  FForm->DeleteMI->setEnabled(any);
  FForm->PasteMI->setEnabled(sel != nullptr);
}

void TKideEditCommands::UndoDelete() {
  if (TKivoDesignerSelection *sel = Target(); sel && sel->HasDeletedItems())
    sel->PasteDeleted();
}

void TKideEditCommands::Cut() {
  if (TKivoDesignerSelection *sel = Target()) {
    sel->CopySelection();
    sel->DeleteSelection();
  }
}

void TKideEditCommands::Copy() {
  if (TKivoDesignerSelection *sel = Target())
    sel->CopySelection();
}

void TKideEditCommands::Paste() {
  if (TKivoDesignerSelection *sel = Target())
    sel->PasteSelection();
}

void TKideEditCommands::Delete() {
  if (TKivoDesignerSelection *sel = Target())
    sel->DeleteSelection();
}
