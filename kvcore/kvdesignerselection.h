#pragma once
// The designer's selection: the components selected in one designer, in the order they
// were selected. The plain selection keeps the set and the controls' sizing handles in
// step with it; what needs the environment (the project tree, the property panel, the
// clipboard, undo, alignment) is left to the operations a derived selection overrides.

#include "kvcore/kvdesigner.h"

#include <vector>

class KVCORE_API TKivoDesignerSelection : public TKivoDesignerManager {
public:
  explicit TKivoDesignerSelection(TKivoDesigner *designer);

  virtual int Count() const;
  // Nil for an index out of range.
  virtual TKivoComponent *Items(int index) const;
  // Commits a value still being edited elsewhere; nothing is being edited by default.
  virtual void PostChanges();
  virtual void ClearSelection();
  virtual void DeselectControl(TKivoComponent *c);
  // Appends; a control gets its sizing handles. Nil or already selected: nothing.
  virtual void SelectControl(TKivoComponent *c);
  virtual void ToggleControl(TKivoComponent *c);
  virtual bool IsSelected(const TKivoComponent *c) const;
  virtual void DeleteSelection() = 0;
  virtual void CopySelection() = 0;
  virtual void PasteSelection() = 0;
  // Selects each direct child of c in order.
  virtual void SelectChildren(TKivoComponent *c);
  // Selects every component under item whose class is exactly cls.
  virtual void SelectType(TKivoComponent *item, const TKivoClassInfo *cls);
  // Moves what is being dragged by an offset in page units.
  virtual void MoveSelection(double dx, double dy) = 0;
  virtual void AlignSelection(int code) = 0;
  // The component of that name on the designer's page.
  virtual TKivoComponent *FindControl(const QString &name) const;

  // Brackets a batch of changes so that whoever shows the selection rebuilds once;
  // they nest. Nothing to rebuild by default.
  virtual void BeginUpdate() {}
  virtual void EndUpdate() {}

  // The selected components none of whose ancestors (below the page) is selected, in
  // selection order; a derived selection may keep them until ClearTopList.
  virtual std::vector<TKivoComponent *> TopLevelComponents() const;
  virtual void ClearTopList() const {}
  // Navigation from the first selected component; none when nothing is selected.
  // The first child, or the component itself when it has none.
  TKivoComponent *GetSelFirstChild() const;
  // The next and previous sibling in the parent's child order, wrapping around.
  TKivoComponent *GetSelNext() const;
  TKivoComponent *GetSelPrev() const;
  // The parent; the project manager itself when it is what is selected.
  TKivoComponent *GetSelParent() const;
  TKivoComponent *GetSelNextReport() const { return nullptr; }
  TKivoComponent *GetSelPrevReport() const { return nullptr; }

  // The one-step undo of the last deletion; a plain selection keeps none.
  virtual bool HasDeletedItems() const { return false; }
  virtual void PasteDeleted() {}

protected:
  // Told after each component joins or leaves the selection.
  virtual void SelectionChanged(TKivoComponent *c, bool selected);

private:
  mutable std::vector<TKivoComponentRef> FList;
  // Drops entries whose component was freed behind the selection's back.
  void Prune() const;
};
