#pragma once
// The property panel control: the rows of the selection (kidepropertyrows.h), names left
// and values right of a movable split line, with one set of in-place editors (an edit box,
// a drop-down list, a drop-down button and an ellipsis button) on the current row. It
// builds its rows again when the environment says the selection changed, and applies
// edits to every selected component.

#include "propertypanel/kidepropertyrows.h"

#include <QPointer>
#include <QString>
#include <QWidget>
#include <functional>
#include <memory>
#include <vector>

class TKideEditRecorder;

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
  // The header text naming the selection, computed again (a component being renamed is
  // named by its new name).
  void RefreshHeader(const TKivoComponent *renamed = nullptr, const QString &newName = QString());
  void Modified(bool refresh);

  int PropCount() const { return FRows.Count(); }
  TKivoPropertyEditor *GetEditor(int index) const { return FRows.Editor(index); }
  const TKidePanelRow *Row(int index) const { return FRows.Row(index); }
  // The row with this path (case-insensitive), or -1.
  int IndexOfRow(const QString &path) const { return FRows.IndexOf(path); }
  // The value text a row shows.
  QString RowValue(int index) const { return FRows.Value(index); }
  // Whether a row's property is overridden on at least one selected mirroring control.
  bool RowMirrorOverridden(int index) const { return FRows.MirrorOverridden(index); }
  const TKidePropertyRows &Rows() const { return FRows; }
  void SetExpanded(int index, bool expanded);

  const QString &PropertyTypeStr() const { return FRows.Header(); }
  bool PropsLocked() const { return FRows.PropsLocked(); }
  bool ShowLockedProp() const { return FRows.ShowLockedProp(); }
  int ItemIndex() const { return FItemIndex; }
  void SetItemIndex(int index);
  int SplitPos() const { return FSplitPos; }
  void SetSplitPos(int value);
  QScrollBar *ScrollBar() const;
  void SetScrollBar(QScrollBar *bar);
  int ScrollPosition() const;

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
  // The panel's look changed: values were modified, or the in-place editor was set up on a
  // row (also when nothing changed). The form brings its header and description up to date.
  // For changed values alone listen to propertiesModified.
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
  // Values of the selection changed through the panel (or were told to it); never raised
  // when an editor is only set up, unlike OnModified.
  void propertiesModified();

private:
  // The painter reads the rows and the current row as the panel keeps them.
  friend class TKidePropertyPanelPainter;
  void SetupEditor(bool repaint);
  void HideEditors();
  void PlaceEditors(bool dropDownAtEdge);
  void RepaintRow(int index);
  void SetEditorText(const QString &text);
  void TextEdited();
  void AfterEdit(int index);
  // The step of the edit stack an edit of the row records into, over every selected
  // component; successive edits of one row merge.
  std::unique_ptr<TKideEditRecorder> EditStep(int index);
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
  bool Guard(const std::function<void()> &fn);
  unsigned CurrentOptions() const;
  bool IsLockRow(int index) const;

  int FTextEditorSelStart = 0;
  int FTextEditorSelLen = 0;
  QLineEdit *FTextEditor = nullptr;
  bool FEditorModified = false;
  QListWidget *FListEditor = nullptr;
  QToolButton *FDropDownButton = nullptr;
  QToolButton *FEditButton = nullptr;
  int FRebuilding = 0;
  int FMovePos = 0;
  bool FMovingSplit = false;
  TKidePropertyRows FRows;
  QPointer<QScrollBar> FScrollBar;
  int FSplitPos = DefaultSplitPos;
  int FItemIndex = 0;
  int FScrollPos = 0;
  bool FSettingText = false;
  TKideContext *FContext;
};

// The one panel while its window lives, as the environment context knows it.
TKivoPropertyPanel *PropertyPanel();
