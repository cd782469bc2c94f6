/*
 * Keeps the panel's rows in step with the selection and spreads the news of an edit.
 * UpdateSelections() only notifies the context, whose selection notice leads back to
 * RebuildRows(); that applies a pending edit, builds the rows, chooses the current one and sets up
 * its editor. Rebuilds are held back by the context's bracket depth and by FRebuilding, which is
 * above zero during a rebuild and during destruction. EditStep() prepares the undo step for a
 * row's edit, and AfterEdit() tells the project, the designer and the listeners about it.
 */
#include "propertypanel/kidepropertypanel.h"

#include "context/kidecontext.h"
#include "context/kideeditrecorder.h"
#include "context/kideguard.h"
#include "context/kidemirror.h"
#include "propertypanel/kidepropeditors.h"
#include "propertypanel/kidepropertypanelform.h"
#include "registry/kideregistryhost.h"

#include "kvcore/components/kvfont.h"
#include "kvcore/kvclass.h"
#include "kvcore/kvdesigner.h"
#include "kvcore/kvdesignerselection.h"
#include "kvcore/kverror.h"
#include "kvcore/kvproj.h"
#include "kvcore/kvtool.h"
#include "kvcore/kvtoolevents.h"
#include "kvcore/kvtrans.h"

#include <QHash>
#include <QLineEdit>
#include <QListWidget>
#include <QScrollBar>
#include <QToolButton>
#include <algorithm>
#include <typeinfo>

TKivoPropertyPanel *PropertyPanel() {
  TPropertyPanelForm *form = PropertyPanelForm();
  return form ? form->Panel() : nullptr;
}

// ---------------------------------------------------------------------------------------
// Life

bool TKivoPropertyPanel::Guard(const std::function<void()> &fn) { return KivoGuard(this, fn); }

TKivoPropertyPanel::~TKivoPropertyPanel() {
  // The rows go first, so clearing the selection has nothing left to rebuild here.
  FRows.Clear();
  if (TKivoDesignerSelection *sel = Selection()) {
    // Rebuilding while the panel goes would reach a half-destroyed widget.
    FRebuilding = 1;
    // With FRebuilding raised, UpdateSelections() and RebuildRows() both return at once, so the
    // notices this call may cause end there.
    sel->ClearSelection();
  }
}

// ---------------------------------------------------------------------------------------
// Selection views

TKivoDesignerSelection *TKivoPropertyPanel::Selection() const {
  // The result is null without a context or a current designer, so callers test it before use.
  TKivoDesigner *designer = FContext ? FContext->CurrentDesigner() : nullptr;
  return designer ? designer->Selection() : nullptr;
}

// The selection commands read the selection the same way; the panel shares their views.
std::vector<TKivoComponent *> TKivoPropertyPanel::SelectedComponents() const {
  return FContext ? FContext->SelectionCommands().Components() : std::vector<TKivoComponent *>{};
}

std::vector<TKivoControl *> TKivoPropertyPanel::SelectedControls() const {
  return FContext ? FContext->SelectionCommands().Controls() : std::vector<TKivoControl *>{};
}

std::vector<TKivoComponent *> TKivoPropertyPanel::TopLevelSelection() const {
  return FContext ? FContext->SelectionCommands().TopLevel() : std::vector<TKivoComponent *>{};
}

// ---------------------------------------------------------------------------------------
// Update bracket and rebuild

int TKivoPropertyPanel::HoldUpdate() const { return FContext->SelectionUpdateDepth() + FRebuilding; }

// The panel's bracket is the environment's selection bracket: its outermost begin applies a
// pending edit, and its outermost end rebuilds even when nothing inside asked for it.
void TKivoPropertyPanel::BeginUpdate() { FContext->BeginSelectionUpdate(); }

void TKivoPropertyPanel::EndUpdate() { FContext->EndSelectionUpdate(true); }

void TKivoPropertyPanel::UpdateSelections() {
  // A request made during a rebuild is dropped, not queued.
  if (FRebuilding == 0)
    FContext->SelectionChanged();
}

// ---------------------------------------------------------------------------------------
// Modification notice

void TKivoPropertyPanel::Modified(bool refresh) {
  if (ProjectManager)
    ProjectManager->SetDataChanged();
  // The rows are told first, because RowValue() below reads the new value through them.
  FRows.ValuesChanged();
  // With refresh the rows are built anew and the designer is redrawn. Without it the rows and the
  // current index stay, and the panel only repaints and renews the edit box's text.
  if (refresh) {
    UpdateSelections();
    if (TKivoDesigner *d = FContext->CurrentDesigner())
      d->update();
  } else {
    update();
    // A refresh shows the value anew; it is no edit, so nothing is applied later.
    if (PropCount() > 0 && !FEditorModified)
      SetEditorText(RowValue(FItemIndex));
  }
  if (OnModified)
    OnModified();
  emit propertiesModified();
}

void TKivoPropertyPanel::RefreshHeader(const TKivoComponent *renamed, const QString &newName) {
  FRows.RefreshHeader(SelectedComponents(), renamed, newName);
}

// ---------------------------------------------------------------------------------------
// Rebuild

void TKivoPropertyPanel::RebuildRows() {
  if (FRebuilding > 0 || FContext->SelectionUpdateDepth() > 0)
    return;
  ++FRebuilding;
  // The count drops on every way out, including the return for an empty selection and the rethrown
  // exception. Left above zero, it would block every later rebuild.
  struct TRelease {
    int &Depth;
    ~TRelease() { --Depth; }
  } release{FRebuilding};

  // The path is copied before the old rows go, so that moving from one component to another stays
  // on the same property, such as Width.
  QString preferred = QStringLiteral("Name");
  if (const TKidePanelRow *cur = Row(FItemIndex))
    preferred = cur->Path;
  // The pending edit belongs to the old rows and the old FItemIndex, so it is applied before
  // either changes.
  Guard([this] { ApplyPendingEdit(); });
  HideEditors();
  if (TKivoDesignerSelection *sel = Selection())
    sel->ClearTopList();
  FItemIndex = 0;
  const std::vector<TKivoComponent *> selection = SelectedComponents();
  try {
    FRows.Build(selection);
  } catch (...) {
    update();
    throw;
  }
  // Only a panel inside a parent hides itself when nothing is selected; one without a parent stays
  // and is repainted.
  if (selection.empty()) {
    if (parentWidget())
      hide();
    update();
    return;
  }
  if (parentWidget() && isHidden())
    show();
  if (FRows.PropsLocked() && FRows.ShowLockedProp())
    preferred = QStringLiteral("Locked");

  // The remembered path wins, then the row "Name", then row 0. With rows Left, Name, Width and
  // "Height" remembered, there is no match and nameRow is 1, so Name becomes current.
  int nameRow = -1, match = -1;
  for (int i = 0; i < PropCount() && match < 0; ++i) {
    const QString &path = Row(i)->Path;
    if (path.compare(preferred, Qt::CaseInsensitive) == 0)
      match = i;
    else if (path == QLatin1String("Name"))
      nameRow = i;
  }
  FItemIndex = match >= 0 ? match : std::max(nameRow, 0);
  if (PropCount() > 0)
    SetupEditor(false);

  // Without a parent the panel sizes itself to its rows: at 20 pixels a row, five rows give 101,
  // and no rows still give 20.
  if (!parentWidget())
    resize(width(), std::max(RowHeight, RowHeight * PropCount() + 1));
  update();
  FTextEditorSelStart = 0;
  FTextEditorSelLen = static_cast<int>(FTextEditor->text().size());
  ResizeToParent();
}

void TKivoPropertyPanel::SetExpanded(int index, bool expanded) {
  // Expanding or collapsing shifts the indexes below the row, so the current row is found again by
  // its path. If row 3 collapses and loses three children, current row 8 becomes 5; if the current
  // row was one of those children, row 3 becomes current.
  const QString current = Row(FItemIndex) ? Row(FItemIndex)->Path : QString();
  const TKidePanelRow *row = Row(index);
  if (!row || !row->Expandable || row->Expanded == expanded)
    return;
  HideEditors();
  FRows.SetExpanded(index, expanded);
  const int found = IndexOfRow(current);
  FItemIndex = found >= 0 ? found : index;
  SetupEditor(false);
  ResizeToParent();
  update();
}

std::unique_ptr<TKideEditRecorder> TKivoPropertyPanel::EditStep(int index) {
  const TKidePanelRow *row = Row(index);
  const QString root = row ? FRows.RootName(index) : QString();
  const bool rename = root == QLatin1String("Name");
  const QString one = rename ? Trans(QStringLiteral("Rename %1")) : Trans(root);
  const QString many = rename ? Trans(QStringLiteral("Rename %1 Components")) : Trans(root);
  // The titles use the root property's name but the merge key uses the full path, so edits of two
  // subproperties under one root can share a title without sharing a key.
  auto step = std::make_unique<TKideEditRecorder>(FContext->SelectionCommands().Edits(), one, many,
                                                  TKideMergeKey{TKideMergeKind::Property, row ? row->Path : QString()});
  step->WatchProperties(SelectedComponents());
  return step;
}

void TKivoPropertyPanel::AfterEdit(int index) {
  if (!Row(index))
    return;
  // The row is marked before Modified() tells the listeners, so they already find it overridden.
  // Passing false keeps the rows, and with them the index, as they are.
  FRows.MarkOverridden(index);
  Modified(false);
  if (TKivoDesigner *d = FContext->CurrentDesigner())
    d->Modified();
}
