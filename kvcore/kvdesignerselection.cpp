/*
 * Keeps an ordered list of references to selected components and adjusts the sizing handles as it
 * changes. Count and Items first drop references whose component is gone, so an index may stop
 * fitting once something is freed. SelectControl and DeselectControl do the real work and report
 * through SelectionChanged; toggling, clearing and selecting by parent or class go through them.
 * Navigation starts from entry 0.
 */
#include "kvcore/kvdesignerselection.h"

#include "kvcore/kvclass.h"
#include "kvcore/kvproj.h"

#include <algorithm>

TKivoDesignerSelection::TKivoDesignerSelection(TKivoDesigner *designer) : TKivoDesignerManager(designer) {}

void TKivoDesignerSelection::Prune() const {
  std::erase_if(FList, [](const TKivoComponentRef &r) { return !r; });
}

int TKivoDesignerSelection::Count() const {
  Prune();
  return static_cast<int>(FList.size());
}

TKivoComponent *TKivoDesignerSelection::Items(int index) const {
  Prune();
  if (index < 0 || index >= static_cast<int>(FList.size()))
    return nullptr;
  return FList[static_cast<size_t>(index)].Get();
}

void TKivoDesignerSelection::PostChanges() {}

bool TKivoDesignerSelection::IsSelected(const TKivoComponent *c) const {
  return c && std::any_of(FList.begin(), FList.end(), [c](const TKivoComponentRef &r) { return r.Get() == c; });
}

void TKivoDesignerSelection::SelectControl(TKivoComponent *c) {
  if (!c || IsSelected(c))
    return;
  BeginUpdate();
  FList.emplace_back(c);
  // The entry is already in the list here, so a count of 2 below means this call turned a single
  // selection into a multiple one. A component that is not a control joins the list without
  // handles.
  TKivoDesignerPips *pips = Designer() ? Designer()->Pips() : nullptr;
  // The first control's handles change to the look of a selection of several.
  if (pips && Count() == 2)
    pips->Reset();
  if (auto *control = dynamic_cast<TKivoControl *>(c); control && pips)
    KivoCreatePips(control, *pips);
  SelectionChanged(c, true);
  EndUpdate();
}

void TKivoDesignerSelection::DeselectControl(TKivoComponent *c) {
  auto it = std::find_if(FList.begin(), FList.end(), [c](const TKivoComponentRef &r) { return c && r.Get() == c; });
  if (it == FList.end())
    return;
  FList.erase(it);
  // The entry is already gone, so a count of 1 below means the selection has just shrunk from two
  // to one and the remaining handles must change their look.
  TKivoDesignerPips *pips = Designer() ? Designer()->Pips() : nullptr;
  if (auto *control = dynamic_cast<TKivoControl *>(c); control && pips) {
    if (Count() == 1)
      pips->Reset();
    pips->Remove(control);
  }
  SelectionChanged(c, false);
}

void TKivoDesignerSelection::ToggleControl(TKivoComponent *c) {
  if (IsSelected(c))
    DeselectControl(c);
  else
    SelectControl(c);
}

void TKivoDesignerSelection::ClearSelection() {
  BeginUpdate();
  // Ends only because DeselectControl erases the entry it is given; an override that kept it would
  // loop forever here.
  while (TKivoComponent *c = Items(0))
    DeselectControl(c);
  EndUpdate();
}

void TKivoDesignerSelection::SelectChildren(TKivoComponent *c) {
  if (!c)
    return;
  BeginUpdate();
  for (int i = 0; i < c->ChildCount(); ++i)
    SelectControl(c->Child(i));
  EndUpdate();
}

namespace {
// Walks depth first, a child before its own children, comparing class pointers, so a descendant
// class does not match. The starting component itself is not tested.
void SelectExact(TKivoDesignerSelection &sel, const TKivoComponent *parent, const TKivoClassInfo *cls) {
  for (const auto &child : parent->Children()) {
    if (child->ClassType() == cls)
      sel.SelectControl(child.get());
    SelectExact(sel, child.get(), cls);
  }
}
} // namespace

void TKivoDesignerSelection::SelectType(TKivoComponent *item, const TKivoClassInfo *cls) {
  if (!item || !cls)
    return;
  BeginUpdate();
  SelectExact(*this, item, cls);
  EndUpdate();
}

TKivoComponent *TKivoDesignerSelection::FindControl(const QString &name) const {
  TKivoPage *page = Designer() ? Designer()->Page() : nullptr;
  return page ? page->FindComponent(name) : nullptr;
}

void TKivoDesignerSelection::SelectionChanged(TKivoComponent *, bool) {}

std::vector<TKivoComponent *> TKivoDesignerSelection::TopLevelComponents() const {
  std::vector<TKivoComponent *> list;
  const int n = Count();
  for (int i = 0; i < n; ++i) {
    TKivoComponent *c = Items(i);
    if (!c)
      continue;
    bool nested = false;
    // Stops at the page, so a selected page does not hide the controls on it. With a panel and a
    // label inside it selected, only the panel is listed.
    for (const TKivoComponent *p = c->Parent(); p && !dynamic_cast<const TKivoPage *>(p) && !nested; p = p->Parent())
      nested = IsSelected(p);
    if (!nested)
      list.push_back(c);
  }
  return list;
}

TKivoComponent *TKivoDesignerSelection::GetSelFirstChild() const {
  TKivoComponent *c = Count() > 0 ? Items(0) : nullptr;
  if (!c)
    return nullptr;
  return c->ChildCount() > 0 ? c->Child(0) : c;
}

TKivoComponent *TKivoDesignerSelection::GetSelNext() const {
  TKivoComponent *c = Count() > 0 ? Items(0) : nullptr;
  if (!c || !c->Parent())
    return c;
  TKivoComponent *p = c->Parent();
  // The last child leads back to the first: index 2 of 3 gives (2 + 1) % 3 = 0.
  return p->Child((p->IndexOfChild(c) + 1) % p->ChildCount());
}

TKivoComponent *TKivoDesignerSelection::GetSelPrev() const {
  TKivoComponent *c = Count() > 0 ? Items(0) : nullptr;
  if (!c || !c->Parent())
    return c;
  TKivoComponent *p = c->Parent();
  // Adding the count first keeps the operand from going negative: index 0 of 3 gives (0 + 3 - 1) %
  // 3 = 2.
  return p->Child((p->IndexOfChild(c) + p->ChildCount() - 1) % p->ChildCount());
}

TKivoComponent *TKivoDesignerSelection::GetSelParent() const {
  TKivoComponent *c = Count() > 0 ? Items(0) : nullptr;
  if (!c)
    return nullptr;
  if (dynamic_cast<TKivoProjectManager *>(c))
    return c;
  return c->Parent();
}
