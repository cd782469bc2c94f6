#pragma once
// The designer's selection: which components are selected, in the order they were
// selected, and what is done to them as a whole: dragging, deleting (each deletion one
// step of the edit stack), copying to and pasting from the clipboard, and stepping
// through them. Every
// change is told to the environment context, which carries it to the project tree and the
// property panel.

#include "kvcore/kvdesignerselection.h"
#include "kvcore/kvstream.h"

#include <QRect>
#include <functional>
#include <memory>
#include <unordered_map>
#include <unordered_set>
#include <vector>

class TKIDEDesigner;
class TKideContext;

// One control being dragged, with its place when the drag began.
struct TDragItem {
  TDragItem(TKivoControl *control, TKivoPoint start) : Control(control), DragStart(start) {}
  TKivoComponentRef Control;
  TKivoPoint DragStart;
};

class TKIDEDesignerSelection : public TKivoDesignerSelection {
public:
  explicit TKIDEDesignerSelection(TKIDEDesigner *designer);
  ~TKIDEDesignerSelection() override;

  int Count() const override;
  TKivoComponent *Items(int index) const override;
  void PostChanges() override;
  void ClearSelection() override;
  void DeselectControl(TKivoComponent *c) override;
  void SelectControl(TKivoComponent *c) override;
  bool IsSelected(const TKivoComponent *c) const override;
  void DeleteSelection() override;
  void CopySelection() override;
  void PasteSelection() override;
  void MoveSelection(double dx, double dy) override;
  void AlignSelection(int code) override;
  void BeginUpdate() override;
  void EndUpdate() override;

  // The selected components none of whose ancestors is selected, in selection order.
  const std::vector<TKivoComponent *> &TopList() const;
  std::vector<TKivoComponent *> TopLevelComponents() const override { return TopList(); }
  void ClearTopList() const override { FTopListValid = false; }

  // Dragging: the top-level controls of this designer's page follow MoveSelection.
  void StartDragAll();
  // Each dragged control that moved goes into the innermost container under its middle
  // that takes it (the page when none does), keeping its place on the page, as a new
  // control would; true when any changed container. Done before EndDragAll.
  bool DropDragged();
  void EndDragAll();
  bool Dragging() const { return FDragging; }
  const std::vector<TDragItem> &DragList() const { return FDragList; }
  // Whether the control is one of those being dragged (their children move with them).
  bool IsDragged(const TKivoComponent *c) const { return FDragSet.count(c) != 0; }
  // Grows by one with every drag begun, so that a painter can tell drags apart.
  unsigned DragGeneration() const { return FDragGeneration; }

  // The rubber band, in designer pixels.
  void ShowFocusRect(int x1, int y1, int x2, int y2);
  void HideFocusRect();
  bool FocusRectActive() const { return FFocusRectActive; }
  QRect FocusRect() const { return FFocusRect; }

  // Undo Delete: the edit stack's undo of the step on top, when that step is a deletion
  // (every deletion and cut is one step, recorded by DeleteSelection).
  void PasteDeleted() override;
  bool HasDeletedItems() const override;

  // The walk over selected controls, skipping mirrors unless AllowMirrored is set.
  TKivoControl *FirstComp();
  TKivoControl *NextComp();
  TKivoControl *SelComp() const { return static_cast<TKivoControl *>(FSelComp.Get()); }
  bool AllowMirrored() const { return FAllowMirrored; }
  void SetAllowMirrored(bool v) { FAllowMirrored = v; }

  // Asks whether a project item may be deleted; a Yes/No message box by default.
  static std::function<bool(const QString &question)> ConfirmProc;

private:
  // Deleting and pasting themselves; the public commands record them as steps.
  void DeleteSelectionNow();
  // Tells the status bar which selected components are locked (deleting leaves them).
  void SayLocked() const;
  void PasteSelectionNow();
  TKIDEDesigner *Des() const;
  TKideContext *Context() const;
  void TreeState(TKivoComponent *c, bool selected) const;
  void Prune() const;
  // Selects the pasted components as SelectControl would one by one, with one look for
  // freed entries and one change told: one by one, each would look through the selection.
  void SelectPasted(const std::vector<TKivoComponentRef> &pasted);
  bool HasSelectedAncestor(const TKivoComponent *c) const;
  void Changed();
  // Frees the components, children first withdrawn from the environment.
  static void FreeComponents(const std::vector<TKivoComponentRef> &list);

  std::vector<TDragItem> FDragList;
  std::unordered_set<const TKivoComponent *> FDragSet;
  unsigned FDragGeneration = 0;
  bool FFocusRectActive = false;
  QRect FFocusRect;
  bool FDragging = false;
  mutable std::vector<TKivoComponentRef> ControlList;
  mutable std::unordered_map<const TKivoComponent *, TKivoComponentRef> FSelected;
  mutable std::vector<TKivoComponent *> FTopList;
  mutable bool FTopListValid = false;
  TKivoComponentRef FSelComp;
  int SelIndex = -1;
  bool FAllowMirrored = false;
};
