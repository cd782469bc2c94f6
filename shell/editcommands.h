#pragma once
// The Edit menu's commands: Undo Delete, Cut, Copy, Paste and Delete, and their enabled
// states. A command goes where the focus is: to the components selected in the page
// designer while the designer or the project tree has the focus, to the property panel's
// value while the panel has it, to an ordinary text box otherwise. Undo Delete always
// goes to the components: it undoes the step on top of the edit stack when that step is
// a deletion or a cut. (Undo and Redo themselves are the edit stack's, TMainForm's items.)

#include <QPoint>
#include <optional>

class QMenu;
class QWidget;
class TKideContext;
class TKivoDesignerSelection;
class TMainForm;

// Where an Edit command goes.
enum class TKideEditTarget { Components, PropertyPanel, TextBox, None };

class TKideEditCommands {
public:
  TKideEditCommands(TKideContext *context, TMainForm *form) : FContext(context), FForm(form) {}

  // A paste chosen from this menu puts the components where the menu was opened.
  void WatchControlPopup(QMenu *popup);

  TKideEditTarget Target() const;
  void UpdateEnabledStates();
  void UndoDelete();
  void Cut();
  void Copy();
  void Paste();
  void Delete();

private:
  // The selection the commands act on, after a value still being typed in the property
  // panel has been applied: the edit must reach the components before they change.
  TKivoDesignerSelection *CommittedSelection();
  TKivoDesignerSelection *Selection() const;
  static QWidget *FocusedTextBox();

  TKideContext *FContext;
  TMainForm *FForm;
  // The pointer when the context menu opened, while a command chosen from it runs.
  std::optional<QPoint> FPopupPoint;
};
