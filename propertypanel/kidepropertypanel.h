#pragma once
// The property panel: one row per property that all selected components share, names
// left and values right of a movable split line, with one set of in-place editors (an
// edit box, a drop-down list, a drop-down button and an ellipsis button) on the current
// row. It rebuilds its rows when the designer's selection changes, applies edits to every
// selected component, and carries out the alignment commands on the selection.

#include "kvcore/kvglobal.h"
#include "kvcore/kvpropedit.h"

#include <QPointer>
#include <QString>
#include <QWidget>
#include <functional>
#include <memory>
#include <vector>

class QLineEdit;
class QPainter;
class QListWidget;
class QScrollBar;
class QToolButton;
class TKivoComponent;
class TKivoControl;
class TKivoDesignerSelection;
class TKivoFont;
class TKivoProjectDesigner;
class TKideContext;

// Option bits of a row, derived from its editor's attributes.
enum TKivoPanelOption : unsigned {
  peDialog = 1,
  peValueList = 2,
  peKeepOrder = 4,
  peMultiSelect = 8,
  peImmediate = 16,
  peReadOnly = 32,
  pePassword = 128,
};
unsigned KidePanelOptions(const TKivoPropertyEditor *editor);

// The one order of property names, used by the sort and by the merge alike: letters
// without regard to case, ties broken by character code, so it is a total order.
int KideComparePropNames(const QString &a, const QString &b);

// The "Name" pseudo-property, which the core streams apart from the published ones.
const TKivoPropInfo *KideNamePropInfo();

// One row of the panel. Top-level rows are properties of the selected components;
// expanded rows below them are the parts of a set or a sub-object.
struct TKivoPanelRow {
  std::unique_ptr<TKivoPropertyEditor> Editor;
  QString Path;        // "Font" or "Font.Size": identifies the row across rebuilds
  int Level = 0;       // 0 for properties, 1 for their parts, ...
  int ParentRow = -1;  // the row this one is a part of
  int SubIndex = -1;   // position among the parent's parts
  bool Expandable = false;
  bool Expanded = false;
  unsigned Options = 0;
};

class TKivoPropertyPanel : public QWidget {
  Q_OBJECT
public:
  static constexpr int EditorHeight = 18;
  static constexpr int RowHeight = EditorHeight + 2;
  static constexpr int DefaultSplitPos = 75;

  explicit TKivoPropertyPanel(TKideContext *context, QWidget *parent = nullptr);
  ~TKivoPropertyPanel() override;

  TKideContext *Context() const { return FContext; }

  // --- the model
  // The current designer's selection; none without a current designer.
  TKivoDesignerSelection *Selection() const;
  void BeginUpdate();
  void EndUpdate();
  // The depth of the update bracket, counting a rebuild in progress.
  int HoldUpdate() const;
  // Asks for the rows to be built from the selection anew, now or at the end of the open
  // bracket (the environment's selection notice rebuilds them).
  void UpdateSelections();
  // Builds the rows from the selection now; the environment's selection notice runs it.
  void RebuildRows();
  // The header text naming the selection, computed again (after a rename).
  void RefreshHeader();
  void Modified(bool refresh);
  bool HoldModified() const { return FHoldModified; }

  int PropCount() const { return static_cast<int>(FRows.size()); }
  TKivoPropertyEditor *GetEditor(int index) const;
  const TKivoPanelRow *Row(int index) const;
  // The row with this path (case-insensitive), or -1.
  int IndexOfRow(const QString &path) const;
  // The value text a row shows.
  QString RowValue(int index) const;
  // Whether a row's property is overridden on at least one selected mirroring control.
  bool RowMirrorOverridden(int index) const;
  void SetExpanded(int index, bool expanded);

  const QString &PropertyTypeStr() const { return FPropertyTypeStr; }
  bool PropsLocked() const { return FPropsLocked; }
  bool ShowLockedProp() const { return FShowLockedProp; }
  int ItemIndex() const { return FItemIndex; }
  void SetItemIndex(int index);
  int SplitPos() const { return FSplitPos; }
  void SetSplitPos(int value);
  QScrollBar *ScrollBar() const;
  void SetScrollBar(QScrollBar *bar);
  int ScrollPosition() const;

  // --- selection-wide style properties, for the style toolbars
  TColor ForeColor() const;
  void SetForeColor(TColor value);
  TColor BackColor() const;
  void SetBackColor(TColor value);
  int FillStyle() const;
  void SetFillStyle(int value);
  double LineWidth() const;
  void SetLineWidth(double value);
  int LineWidthType() const;
  void SetLineWidthType(int value);
  int LineStyle() const;
  void SetLineStyle(int value);
  int SelFontJustify() const;
  void SetSelFontJustify(int value);
  void SetLine(int lineWidthType, double lineWidth);
  // The font of the first selected control that has one.
  TKivoFont *GetFont() const;
  // Copies one font attribute (1 name, 2 size, 3 bold, 4 italic, 5 underline).
  void SetFont(int index, const TKivoFont &value);

  // Aligns, spaces, sizes, orders or steps the selection (codes 1 to 24).
  void KivoAlign(int alignType);

  // --- the control
  void ResizeToParent();
  bool HasFocus() const;
  bool EditorFocused() const;
  void SetEditorFocus();
  void PasteText(const QString &value);
  void CopyData();
  void PasteData();
  void DeleteData();
  void ListEditorExit();
  // Applies the edit box's text to the current row when it holds an unapplied edit.
  void ApplyPendingEdit();
  // Opens the drop-down list, or closes it when open.
  void OpenCloseList();
  bool ListOpen() const;
  // The double-click action of the edit box: the dialog, or the next value of the list.
  void DoubleClickValue();
  // Opens the current row's dialog.
  void EditButtonClick();

  QLineEdit *TextEditor() const { return FTextEditor; }
  QListWidget *ListEditor() const { return FListEditor; }
  QToolButton *DropDownButton() const { return FDropDownButton; }
  QToolButton *EditButton() const { return FEditButton; }
  bool EditorModified() const { return FEditorModified; }
  bool MovingSplit() const { return FMovingSplit; }
  int MovePos() const { return FMovePos; }
  int TextEditorSelStart() const { return FTextEditorSelStart; }
  int TextEditorSelLen() const { return FTextEditorSelLen; }

  std::function<void()> OnResize;
  std::function<void()> OnModified;
  std::function<void()> OnCreateEditor;
  // Mouse handlers that run after the panel's own handling.
  std::function<void(QMouseEvent *)> SaveMouseDown, SaveMouseMove, SaveMouseUp;

  // The components the commands work on, as the selection gives them now.
  std::vector<TKivoComponent *> SelectedComponents() const;
  // Selected controls in selection order, mirrors included.
  std::vector<TKivoControl *> SelectedControls() const;
  // Selected components none of whose containers is selected too.
  std::vector<TKivoComponent *> TopLevelSelection() const;

protected:
  void paintEvent(QPaintEvent *event) override;
  // A new theme's palette: the rows take its button colour again.
  void changeEvent(QEvent *event) override;
  void mousePressEvent(QMouseEvent *event) override;
  void mouseMoveEvent(QMouseEvent *event) override;
  void mouseReleaseEvent(QMouseEvent *event) override;
  void mouseDoubleClickEvent(QMouseEvent *event) override;
  void resizeEvent(QResizeEvent *event) override;
  bool eventFilter(QObject *watched, QEvent *event) override;

signals:
  // Values of the selection changed through the panel (or were told to it).
  void propertiesModified();

private:
  QString HeaderText(const std::vector<TKivoComponent *> &selection) const;
  void BuildRows(const std::vector<TKivoComponent *> &selection);
  void InsertSubRows(int index);
  void SetupEditor(bool repaint);
  void HideEditors();
  void PlaceEditors(bool dropDownAtEdge);
  void RepaintRow(int index);
  void SetEditorText(const QString &text);
  void TextEdited();
  void AfterEdit(int index);
  bool TextEditorKey(QKeyEvent *event);
  bool ListEditorKey(QKeyEvent *event);
  void PickListItem();
  void JumpToLockRow(bool down);
  void StepRows(int delta);
  void EnsureRowVisible(int index);
  int PageRows() const;
  int ClampSplit(int x) const;
  bool InExpander(int row, int x) const;
  QWidget *Host() const;
  int HostClientWidth() const;
  int HostClientHeight() const;
  void ScrollChanged();
  void StyleSet(const QString &propName, const QVariant &value);
  QVariant StyleGet(const QString &propName, const QVariant &fallback) const;
  bool Guard(const std::function<void()> &fn);
  QString RootName(int index) const;
  unsigned CurrentOptions() const;
  bool IsLockRow(int index) const;
  QString DefaultValue(int index, std::vector<std::unique_ptr<TKivoPropertyEditor>> &cache, TKivoPersistent *def) const;
  bool RowChanged(int index, std::vector<std::unique_ptr<TKivoPropertyEditor>> &cache, TKivoPersistent *def) const;
  void PaintValue(QPainter &p, const QRect &cell, int index, const QString &text) const;

  int FTextEditorSelStart = 0;
  int FTextEditorSelLen = 0;
  QLineEdit *FTextEditor = nullptr;
  bool FEditorModified = false;
  QListWidget *FListEditor = nullptr;
  QToolButton *FDropDownButton = nullptr;
  QToolButton *FEditButton = nullptr;
  bool FHoldModified = false;
  int FRebuilding = 0;
  bool FPropsLocked = false;
  bool FShowLockedProp = false;
  int FMovePos = 0;
  bool FMovingSplit = false;
  std::vector<TKivoPanelRow> FRows;
  QString FPropertyTypeStr;
  QPointer<QScrollBar> FScrollBar;
  int FSplitPos = DefaultSplitPos;
  int FItemIndex = 0;
  int FScrollPos = 0;
  bool FSettingText = false;
  unsigned FGeneration = 0; // grows with every rebuild, so an edit can tell its rows went
  std::vector<QString> FExpandedPaths;
  TKideContext *FContext;
};

// The one panel while its window lives, as the environment context knows it.
TKivoPropertyPanel *PropertyPanel();
