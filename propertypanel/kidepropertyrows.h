#pragma once
// The property panel's rows as a model, apart from any window: one row per property that all
// selected components share, in one name order, merged across the selection; the parts of
// the rows a user opened; each row's value text and whether it differs from a new
// component's (worked out once per change of the values, not at every paint); applying an
// edited value with the overrides and mirrors it implies; and the header naming the
// selection.

#include "kvcore/kvglobal.h"
#include "kvcore/kvpropedit.h"

#include <QString>
#include <memory>
#include <vector>

class TKivoComponent;

// Option bits of a row, derived from its editor's attributes.
enum TKidePanelOption : unsigned {
  peDialog = 1,
  peValueList = 2,
  peKeepOrder = 4,
  peMultiSelect = 8,
  peImmediate = 16,
  peReadOnly = 32,
  pePassword = 128,
  peMultiLine = 256, // Enter in the row's box opens the dialog
};
unsigned KidePanelOptions(const TKivoPropertyEditor *editor);

// The one order of property names, used by the sort and by the merge alike: letters
// without regard to case, ties broken by character code, so it is a total order.
int KideComparePropNames(const QString &a, const QString &b);

// The "Name" pseudo-property, which the core streams apart from the published ones.
const TKivoPropInfo *KideNamePropInfo();

// One row of the panel. Top-level rows are properties of the selected components;
// expanded rows below them are the parts of a set or a sub-object.
struct TKidePanelRow {
  std::unique_ptr<TKivoPropertyEditor> Editor;
  QString Path;        // "Font" or "Font.Size": identifies the row across rebuilds
  int Level = 0;       // 0 for properties, 1 for their parts, ...
  int ParentRow = -1;  // the row this one is a part of
  int SubIndex = -1;   // position among the parent's parts
  bool Expandable = false;
  bool Expanded = false;
  unsigned Options = 0;
};

class TKidePropertyRows {
public:
  // The rows for a selection; none for an empty one. An editor that fails part way leaves
  // no row (the failure passes on).
  void Build(const std::vector<TKivoComponent *> &selection);
  void Clear();

  int Count() const { return static_cast<int>(FRows.size()); }
  const TKidePanelRow *Row(int index) const;
  TKivoPropertyEditor *Editor(int index) const;
  // The row with this path (case-insensitive), or -1.
  int IndexOf(const QString &path) const;
  // The value text a row shows.
  QString Value(int index) const;
  // The name of the property a row (or its topmost parent) stands for.
  QString RootName(int index) const;
  // Whether a row's property is overridden on at least one selected mirroring control.
  bool MirrorOverridden(int index) const;
  // Opens or closes a row's parts; false when nothing changed.
  bool SetExpanded(int index, bool expanded);

  // Whether a row's value differs from a new component's of the class (one component
  // selected); with excludeNameSizePos, Name, Left, Top, Width and Height never do.
  bool Changed(int index, bool excludeNameSizePos) const;
  // The selection's values changed: the changed marks are worked out again when asked.
  void ValuesChanged() { FChanged.clear(); }

  // Sets the row's property of every selected component from the text.
  void Apply(int index, const QString &text);
  // The row's property is the controls' own from now on, and reaches their mirrors.
  void MarkOverridden(int index);

  const QString &Header() const { return FHeader; }
  // The header again; a component being renamed is named by its new name (it is told of
  // the new name before it takes it).
  void RefreshHeader(const std::vector<TKivoComponent *> &selection, const TKivoComponent *renamed = nullptr,
                     const QString &newName = QString()) {
    FHeader = HeaderText(selection, renamed, newName);
  }
  static QString HeaderText(const std::vector<TKivoComponent *> &selection, const TKivoComponent *renamed = nullptr,
                            const QString &newName = QString());
  bool PropsLocked() const { return FPropsLocked; }
  bool ShowLockedProp() const { return FShowLockedProp; }
  // Grows with every build, so an edit in progress can tell its rows went.
  unsigned Generation() const { return FGeneration; }

private:
  void Merge(const std::vector<TKivoComponent *> &selection);
  void InsertSubRows(int index);
  QString DefaultValue(int index, std::vector<std::unique_ptr<TKivoPropertyEditor>> &cache, TKivoPersistent *def) const;
  void ComputeChanged() const;

  std::vector<TKidePanelRow> FRows;
  std::vector<QString> FExpandedPaths;
  mutable std::vector<bool> FChanged; // one mark per row while valid, empty otherwise
  QString FHeader;
  bool FPropsLocked = false;
  bool FShowLockedProp = false;
  unsigned FGeneration = 0;
};
