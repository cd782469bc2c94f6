#pragma once
// What the other rooms ask of the property panel.

#include <QString>

// The property panel's view options, kept by the main window in section "Editor".
struct TKidePropertyViewState {
  int SplitPosition = 75;
  int DescHeight = 89;
  bool ShowPropertyDesc = true;
  bool ShowChangedProps = true;
  bool ExcludeNSPProps = true;
  bool operator==(const TKidePropertyViewState &) const = default;
};

class TKivoComponent;

class IKidePropertyPanel {
public:
  virtual ~IKidePropertyPanel() = default;
  // Whether the in-place editor has the keyboard focus; whether the panel or its editor has.
  virtual bool EditorFocused() const = 0;
  virtual bool HasFocus() const = 0;
  virtual void FocusEditor() = 0;
  // Starts editing the current property with typed text.
  virtual void PasteText(const QString &text) = 0;
  // Makes the row of that property current and puts the keyboard in its value, all of it
  // selected for the user to type over; false when the panel shows no such row.
  virtual bool EditProperty(const QString &path) = 0;
  // Applies a value typed into the in-place editor and not applied yet.
  virtual void CommitEdit() = 0;
  // The current row's property name, the help topic of the panel; empty without rows.
  virtual QString CurrentPropertyName() const = 0;
  // The Edit commands on the current value.
  virtual void CopyData() = 0;
  virtual void PasteData() = 0;
  virtual void DeleteData() = 0;
  virtual void ApplyViewState(const TKidePropertyViewState &state) = 0;
  virtual TKidePropertyViewState ViewState() const = 0;

  // What the panel hears of the selection and the project (connected in KideWireRooms).
  // The value typed and not applied yet goes to the components before the selection changes.
  virtual void ApplyPendingEdit() = 0;
  // The selection changed: its rows are built anew.
  virtual void RebuildRows() = 0;
  // Values of components changed; with refresh the rows are built anew.
  virtual void Modified(bool refresh) = 0;
  // A component was renamed: a selected one shows its new name in the header.
  virtual void ComponentRenamed(TKivoComponent *component, const QString &name) = 0;
};
