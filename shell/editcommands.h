#pragma once
// The Edit menu's commands: Undo Delete, Cut, Copy, Paste and Delete, carried out on the
// current designer's selection, and their enabled states.

class TKideContext;
class TKivoDesignerSelection;
class TMainForm;

class TKideEditCommands {
public:
  TKideEditCommands(TKideContext *context, TMainForm *form) : FContext(context), FForm(form) {}

  void UpdateEnabledStates();
  void UndoDelete();
  void Cut();
  void Copy();
  void Paste();
  void Delete();

private:
  // The selection the commands act on, after a value still being typed in the property
  // panel has been applied: the edit must reach the components before they change.
  TKivoDesignerSelection *Target();
  TKivoDesignerSelection *Selection() const;

  TKideContext *FContext;
  TMainForm *FForm;
};
