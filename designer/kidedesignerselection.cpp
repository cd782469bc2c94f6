#include "designer/kidedesignerselection.h"
#include "designer/kidedropsearch.h"
#include "designer/kidechildindex.h"

#include "context/ikidepropertypanel.h"
#include "context/kideclipboardformat.h"
#include "context/ikidemainwindow.h"
#include "context/kidecontext.h"
#include "context/kidemirror.h"
#include "context/kideeditrecorder.h"
#include "designer/kidedesigner.h"
#include "designer/kidedesignerpips.h"
#include "designer/kidedesignerview.h"
#include "designer/kidepositionindex.h"
#include "kvcore/kverror.h"
#include "kvcore/kvfiler.h"
#include "kvcore/kvprocs.h"
#include "kvcore/kvproj.h"
#include "context/ikidedialogs.h"
#include "kvcore/kvtrans.h"

#include <QApplication>
#include <QPointer>
#include <QClipboard>
#include <QMessageBox>
#include <QMimeData>
#include <algorithm>
#include <unordered_set>

namespace {
// Without a dialog door nobody can say yes, and nothing is deleted.
bool ConfirmDelete(TKideContext *context, const TKivoComponent *c) {
  IKideDialogs *dialogs = context ? context->Dialogs() : nullptr;
  return dialogs && dialogs->Confirm(QApplication::activeWindow(),
                                     KivoFormat(Trans(QStringLiteral("Are you sure you want to delete the %s item?")), {c->Name()}));
}

bool IsProjectItem(const TKivoComponent *c) {
  return dynamic_cast<const TKivoPage *>(c) || dynamic_cast<const TKivoProjectItem *>(c);
}

void MarkChanged() {
  if (ProjectManager)
    ProjectManager->SetDataChanged();
}

void MoveAll(const std::vector<TKivoControl *> &controls, double dx, double dy) {
  for (TKivoControl *c : controls)
    c->SetPos(c->Left() + dx, c->Top() + dy);
}

// Pasted copies would lie exactly over their originals, where nobody sees them arrive:
// they are put where the context menu was opened, or else moved down and right, step by
// step, until none of them covers another control.
void PlacePasted(TKIDEDesigner *designer, TKivoComponent *target, const std::vector<TKivoComponentRef> &pasted) {
  std::vector<TKivoControl *> controls;
  for (const TKivoComponentRef &r : pasted)
    if (auto *c = dynamic_cast<TKivoControl *>(r.Get()))
      controls.push_back(c);
  if (controls.empty() || !designer)
    return;
  TKideContext *context = designer->Context();
  if (context && context->PastePoint()) {
    const QPoint p = designer->mapFromGlobal(*context->PastePoint());
    if (designer->rect().contains(p)) {
      double left = controls.front()->Left(), top = controls.front()->Top();
      for (const TKivoControl *c : controls) {
        left = std::min(left, c->Left());
        top = std::min(top, c->Top());
      }
      // Children sit in their container's coordinates.
      const auto *container = dynamic_cast<const TKivoControl *>(target);
      const TKivoRect origin = container && !dynamic_cast<const TKivoPage *>(target) ? KivoPageRect(container)
                                                                                     : TKivoRect{};
      const double x = designer->View()->XD2I(p.x()) - origin.Left;
      const double y = designer->View()->YD2I(p.y()) - origin.Top;
      MoveAll(controls, x - left, y - top);
      return;
    }
  }
  const double dx = designer->GetSnapHorz() > 0 ? designer->GetSnapHorz() : 0.1;
  const double dy = designer->GetSnapVert() > 0 ? designer->GetSnapVert() : 0.1;
  // The controls that were there before, by where they sit: each step asks once per copy.
  const std::unordered_set<const TKivoControl *> copies(controls.begin(), controls.end());
  TKidePositionIndex others;
  for (const auto &child : target->Children())
    if (auto *c = dynamic_cast<const TKivoControl *>(child.get()); c && !copies.count(c))
      others.Add(c);
  // A bounded walk: a container full of copies in a diagonal ends it as well.
  for (int step = 0; step < 100; ++step) {
    const bool covered = std::any_of(controls.begin(), controls.end(),
                                     [&](const TKivoControl *c) { return others.Occupied(c->Left(), c->Top()); });
    if (!covered)
      return;
    MoveAll(controls, dx, dy);
  }
}

} // namespace

TKIDEDesignerSelection::TKIDEDesignerSelection(TKIDEDesigner *designer) : TKivoDesignerSelection(designer) {}

TKIDEDesignerSelection::~TKIDEDesignerSelection() = default;

TKIDEDesigner *TKIDEDesignerSelection::Des() const { return static_cast<TKIDEDesigner *>(Designer()); }

TKideContext *TKIDEDesignerSelection::Context() const { return Des() ? Des()->Context() : nullptr; }

// Passes on the state of a single component; the message that the selection as a whole is
// different comes from Changed.
void TKIDEDesignerSelection::TreeState(TKivoComponent *c, bool selected) const {
  if (TKideContext *context = Context())
    context->ComponentSelectionChanged(c, selected);
}

void TKIDEDesignerSelection::BeginUpdate() {
  if (TKideContext *context = Context())
    context->BeginSelectionUpdate();
}

void TKIDEDesignerSelection::EndUpdate() {
  if (TKideContext *context = Context())
    context->EndSelectionUpdate();
}

void TKIDEDesignerSelection::Prune() const {
  // Components freed behind the selection's back leave it quietly.
  if (std::none_of(ControlList.begin(), ControlList.end(), [](const TKivoComponentRef &r) { return !r; }))
    return;
  // Both stores must lose their dead entries together, and the cached top list goes as well
  // because it holds raw pointers that may now dangle. This alters the mutable members only, so
  // that const readers such as Count can call it.
  std::erase_if(ControlList, [](const TKivoComponentRef &r) { return !r; });
  std::erase_if(FSelected, [](const auto &e) { return !e.second; });
  FTopListValid = false;
}

int TKIDEDesignerSelection::Count() const {
  Prune();
  return static_cast<int>(ControlList.size());
}

TKivoComponent *TKIDEDesignerSelection::Items(int index) const {
  // Count prunes; a walk over the selection must not scan it again at every step, and
  // an entry freed since then reads as nil.
  if (index < 0 || index >= static_cast<int>(ControlList.size()))
    return nullptr;
  return ControlList[static_cast<size_t>(index)].Get();
}

bool TKIDEDesignerSelection::IsSelected(const TKivoComponent *c) const {
  if (!c)
    return false;
  // The map is keyed by address, and a new component may get the address of a freed one. The
  // stored reference is therefore compared too: it is null for the freed component, so the
  // newcomer does not pass as selected.
  auto it = FSelected.find(c);
  return it != FSelected.end() && it->second.Get() == c;
}

// Has to follow every change to ControlList, since TopList goes on returning its cached list until
// the flag is cleared here.
void TKIDEDesignerSelection::Changed() {
  FTopListValid = false;
  if (TKIDEDesigner *d = Des()) {
    d->ViewEx()->InvalidateHitIndex();
    d->update();
  }
  if (TKideContext *context = Context())
    context->SelectionChanged();
}

// Adding a null or an already selected component does nothing, which keeps ControlList free of
// duplicates and sends no needless notifications.
void TKIDEDesignerSelection::SelectControl(TKivoComponent *c) {
  if (!c || IsSelected(c))
    return;
  TKideSelectionUpdate bracket(Context());
  Prune();
  ControlList.emplace_back(c);
  FSelected[c] = TKivoComponentRef(c);
  TreeState(c, true);
  TKivoDesignerPips *pips = Designer() ? Designer()->Pips() : nullptr;
  // The first control's handles change to the look of a selection of several.
  if (pips && ControlList.size() == 2)
    pips->Reset();
  if (auto *control = dynamic_cast<TKivoControl *>(c); control && pips)
    KivoCreatePips(control, *pips);
  Changed();
}

void TKIDEDesignerSelection::SelectPasted(const std::vector<TKivoComponentRef> &pasted) {
  TKideSelectionUpdate bracket(Context());
  Prune();
  TKivoDesignerPips *pips = Designer() ? Designer()->Pips() : nullptr;
  bool any = false;
  for (const TKivoComponentRef &r : pasted) {
    TKivoComponent *c = r.Get();
    if (!c || IsSelected(c))
      continue;
    ControlList.emplace_back(c);
    FSelected[c] = TKivoComponentRef(c);
    TreeState(c, true);
    if (pips && ControlList.size() == 2)
      pips->Reset();
    if (auto *control = dynamic_cast<TKivoControl *>(c); control && pips)
      KivoCreatePips(control, *pips);
    any = true;
  }
  if (any)
    Changed();
}

void TKIDEDesignerSelection::DeselectControl(TKivoComponent *c) {
  if (!IsSelected(c))
    return;
  std::erase_if(ControlList, [c](const TKivoComponentRef &r) { return r.Get() == c; });
  FSelected.erase(c);
  TreeState(c, false);
  if (auto *control = dynamic_cast<TKivoControl *>(c)) {
    TKivoDesignerPips *pips = Designer() ? Designer()->Pips() : nullptr;
    if (pips) {
      // The component has left the list by now, so a count of 1 means the selection shrank from
      // two to one and the remaining control gets the handles of a single selection back.
      if (Count() == 1)
        pips->Reset();
      pips->Remove(control);
    }
  }
  Changed();
}

void TKIDEDesignerSelection::ClearSelection() {
  TKideSelectionUpdate bracket(Context());
  Prune();
  // Clearing an empty selection tells nobody, so callers may clear without checking first.
  if (ControlList.empty())
    return;
  // All at once: the same as deselecting the first until none is left, without paying
  // for each handle removal on large selections.
  const std::vector<TKivoComponentRef> old = std::move(ControlList);
  ControlList.clear();
  FSelected.clear();
  for (const TKivoComponentRef &r : old)
    if (TKivoComponent *c = r.Get())
      TreeState(c, false);
  if (auto *pips = Des() ? Des()->PipsEx() : nullptr)
    pips->Clear();
  Changed();
}

// The walk stops at the page without testing it. With a page, a panel on it and a button in the
// panel all selected, the page and the panel are top-level and the button is not.
bool TKIDEDesignerSelection::HasSelectedAncestor(const TKivoComponent *c) const {
  for (const TKivoComponent *p = c->Parent(); p && !dynamic_cast<const TKivoPage *>(p); p = p->Parent())
    if (IsSelected(p))
      return true;
  return false;
}

const std::vector<TKivoComponent *> &TKIDEDesignerSelection::TopList() const {
  // Pruning comes first, as it clears the valid flag when a component was freed; only then may the
  // cached raw pointers be returned. The reference stays usable only until the selection changes,
  // so callers that change it while working need a copy.
  Prune();
  if (!FTopListValid) {
    FTopList.clear();
    for (const TKivoComponentRef &r : ControlList)
      if (TKivoComponent *c = r.Get(); c && !HasSelectedAncestor(c))
        FTopList.push_back(c);
    FTopListValid = true;
  }
  return FTopList;
}

// Has the property panel commit a value still being edited.
void TKIDEDesignerSelection::PostChanges() {
  if (TKideContext *context = Context())
    if (IKidePropertyPanel *panel = context->PropertyPanel())
      panel->CommitEdit();
}

void TKIDEDesignerSelection::AlignSelection(int code) {
  if (TKideContext *context = Context(); context && KivoAlignCommand(code))
    context->SelectionCommands().KivoAlign(static_cast<TKideAlign>(code));
}

// ---------------------------------------------------------------------------

void TKIDEDesignerSelection::StartDragAll() {
  // Drops what an unfinished drag left behind, so that the list and the set describe this drag
  // alone.
  EndDragAll();
  for (TKivoComponent *c : TopList()) {
    auto *control = dynamic_cast<TKivoControl *>(c);
    // A page is sized by its paper and placed by nobody.
    if (!control || dynamic_cast<TKivoPage *>(control))
      continue;
    // Controls of a page shown by another designer stay out, because the offsets and handles of
    // this drag belong to this designer's page.
    TKivoPage *page = control->Page();
    if (!page || page->Designer() != Designer())
      continue;
    // Locked controls are recorded as well; MoveSelection passes over them, so they stay at their
    // start and DropDragged sees them as not moved.
    FDragList.emplace_back(control, TKivoPoint{control->Left(), control->Top()});
    FDragSet.insert(control);
  }
  FDragging = true;
  ++FDragGeneration;
}


bool TKIDEDesignerSelection::DropDragged() {
  TKIDEDesigner *d = Des();
  TKivoPage *page = d ? d->Page() : nullptr;
  if (!FDragging || !page)
    return false;
  struct TMove {
    TKivoControl *Control;
    TKivoComponent *Target;
    TKivoPoint Pos;
  };
  std::vector<TMove> moves;
  TKideDropSearch search(FDragSet);
  for (const TDragItem &item : FDragList) {
    auto *control = static_cast<TKivoControl *>(item.Control.Get());
    if (!control || control->Page() != page ||
        (FEQ(control->Left(), item.DragStart.X) && FEQ(control->Top(), item.DragStart.Y)))
      continue;
    const TKivoRect r = KivoPageRect(control);
    const TKivoPoint middle{(r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2};
    TKivoComponent *target = search.Within(page, middle, control->ClassType());
    if (!target && page->AcceptsChild(control->ClassType()) && control->AcceptsParent(page->ClassType()))
      target = page;
    TKivoComponent *parent = control->Parent();
    if (!target || !parent || target == parent)
      continue;
    TKivoPoint origin;
    if (target != page) {
      const TKivoRect t = KivoPageRect(static_cast<TKivoControl *>(target));
      origin = {t.Left, t.Top};
    }
    moves.push_back({control, target, {r.Left - origin.X, r.Top - origin.Y}});
  }
  if (moves.empty())
    return false;
  // Out of each container in one pass (the dragged controls are never containers of one
  // another, so no move changes what the others find), then into their new ones in the
  // order of the drag; told once all are in place.
  std::unordered_map<TKivoComponent *, std::unordered_set<const TKivoComponent *>> leaving;
  for (const TMove &m : moves)
    leaving[m.Control->Parent()].insert(m.Control);
  std::unordered_map<const TKivoComponent *, std::unique_ptr<TKivoComponent>> owned;
  for (auto &entry : leaving) {
    const std::unordered_set<const TKivoComponent *> &children = entry.second;
    for (std::unique_ptr<TKivoComponent> &c : entry.first->TakeChildren([&](const TKivoComponent *c) { return children.count(c) != 0; }))
      owned.emplace(c.get(), std::move(c));
  }
  for (const TMove &m : moves) {
    m.Target->InsertChild(std::move(owned[m.Control]));
    m.Control->SetPos(m.Pos.X, m.Pos.Y);
  }
  if (TKideContext *context = Context())
    for (const TMove &m : moves)
      context->ComponentParentChanged(m.Control);
  MarkChanged();
  d->ViewEx()->InvalidateHitIndex();
  d->Pips()->Reset();
  d->update();
  return true;
}

void TKIDEDesignerSelection::EndDragAll() {
  // Calling this with no drag running is harmless, which StartDragAll relies on.
  if (!FDragging)
    return;
  FDragging = false;
  FDragList.clear();
  FDragSet.clear();
  if (TKIDEDesigner *d = Des())
    d->update();
}

// The offsets count from the start of the drag, not from the last call. A control that began at 10
// is at 11 after dx = 1 and at 13 after dx = 3, so rounding errors do not add up.
void TKIDEDesignerSelection::MoveSelection(double dx, double dy) {
  for (TDragItem &item : FDragList) {
    auto *control = static_cast<TKivoControl *>(item.Control.Get());
    if (control && !control->Locked())
      control->SetPos(item.DragStart.X + dx, item.DragStart.Y + dy);
  }
  // One pass over the handles for the whole drag, not one per control moved.
  if (TKIDEDesigner *d = Des()) {
    d->Pips()->Reset();
    d->ViewEx()->InvalidateHitIndex();
  }
}

void TKIDEDesignerSelection::ShowFocusRect(int x1, int y1, int x2, int y2) {
  // The corners may come in any order, as the band can be drawn up and to the left.
  FFocusRect = QRect(QPoint(x1, y1), QPoint(x2, y2)).normalized();
  FFocusRectActive = true;
  if (TKIDEDesigner *d = Des())
    d->update();
}

void TKIDEDesignerSelection::HideFocusRect() {
  FFocusRectActive = false;
  if (TKIDEDesigner *d = Des())
    d->update();
}

// ---------------------------------------------------------------------------

void TKIDEDesignerSelection::FreeComponents(const std::vector<TKivoComponentRef> &list) {
  // Each reference is resolved again at its turn, because freeing one component may take later
  // ones in the list with it.
  for (const TKivoComponentRef &r : list)
    if (TKivoComponent *c = r.Get()) {
      DeleteComponent(c);
      c->Free();
    }
}

void TKIDEDesignerSelection::DeleteSelection() {
  TKideContext *context = Context();
  if (Count() == 0 || !context) {
    DeleteSelectionNow();
    return;
  }
  // One step holds every component deleted, with the project's own values when a project
  // item goes (the active report may change with it).
  TKideEditRecorder step(context->SelectionCommands().Edits(), Trans(QStringLiteral("Delete %1")),
                         Trans(QStringLiteral("Delete %1 Components")));
  step.SetRemoves();
  std::vector<TKivoComponent *> top = TopList();
  step.WatchRemoval(top);
  if (std::any_of(top.begin(), top.end(), [](const TKivoComponent *c) { return IsProjectItem(c); }))
    step.WatchAlong({ProjectManager});
  DeleteSelectionNow();
  step.Commit();
}

void TKIDEDesignerSelection::SayLocked() const {
  // What a deletion leaves says why it stayed.
  std::vector<const TKivoComponent *> locked;
  for (const TKivoComponent *c : TopList())
    if (auto *control = dynamic_cast<const TKivoControl *>(c); control && control->Locked())
      locked.push_back(c);
  if (TKideContext *context = Context(); context && context->MainWindow() && !locked.empty())
    context->MainWindow()->StatusMessage(KideLockedText(locked));
}

void TKIDEDesignerSelection::DeleteSelectionNow() {
  if (Count() == 0)
    return;
  TKideSelectionUpdate bracket(Context());
  SayLocked();
  std::vector<TKivoComponentRef> collected;
  for (TKivoComponent *c : TopList()) {
    auto *control = dynamic_cast<TKivoControl *>(c);
    if (control && control->Locked())
      continue;
    collected.emplace_back(c);
  }
  // A page counts as having no selected ancestor for its children, so a page and one of
  // its children can both be top-level; the child goes with the page, never on its own.
  std::erase_if(collected, [&](const TKivoComponentRef &r) {
    for (const TKivoComponent *p = r.Get()->Parent(); p; p = p->Parent())
      if (std::any_of(collected.begin(), collected.end(), [p](const TKivoComponentRef &o) { return o.Get() == p; }))
        return true;
    return false;
  });
  // Each project item is asked about before anything changes: a No keeps it selected.
  TKideContext *context = Context();
  std::erase_if(collected, [context](const TKivoComponentRef &r) { return IsProjectItem(r.Get()) && !ConfirmDelete(context, r.Get()); });
  if (collected.empty())
    return;
  {
    // Deselected last first, as a user would undo them one by one.
    Prune();
    for (size_t i = ControlList.size(); i-- > 0;)
      if (TKivoComponent *c = ControlList[i].Get())
        TreeState(c, false);
    ControlList.clear();
    FSelected.clear();
    if (auto *pips = Des() ? Des()->PipsEx() : nullptr)
      pips->Clear();
    Changed();
  }
  // Deleting the page this designer shows frees the designer and this selection with it:
  // from then on only what lives on the stack is used.
  const QPointer<TKIDEDesigner> designer = Des();
  for (const TKivoComponentRef &r : collected) {
    TKivoComponent *c = r.Get();
    if (!c)
      continue; // went with an item deleted before it
    TKivoProjectManager *pm = IsProjectItem(c) ? c->ProjectManager() : nullptr;
    if (IsProjectItem(c) && designer)
      ClearSelection();
    if (pm)
      pm->DeleteItem(c);
    else
      FreeComponents(std::vector<TKivoComponentRef>(1, r));
  }
  if (designer) {
    designer->ViewEx()->InvalidateHitIndex();
    designer->Pips()->Reset();
  }
  MarkChanged();
}

void TKIDEDesignerSelection::PasteDeleted() {
  if (TKideContext *context = Context())
    context->SelectionCommands().UndoDelete();
}

bool TKIDEDesignerSelection::HasDeletedItems() const {
  TKideContext *context = Context();
  return context && context->SelectionCommands().Edits().UndoRemoves();
}

// ---------------------------------------------------------------------------

void TKIDEDesignerSelection::CopySelection() {
  // A page is no component of another page: a selected page gives its components, which
  // paste onto any page.
  std::vector<TKivoComponent *> copied;
  for (TKivoComponent *c : TopList()) {
    // Reports and data views have no page to be pasted onto.
    if (!c->Page())
      return;
    if (dynamic_cast<TKivoPage *>(c))
      for (const auto &child : c->Children())
        copied.push_back(child.get());
    else
      copied.push_back(c);
  }
  if (copied.empty())
    return;
  TMemoryStream stream;
  TStreamHelper helper(stream);
  TKivoWriter writer(helper);
  helper.WriteIndex(static_cast<std::int64_t>(copied.size()));
  for (TKivoComponent *c : copied)
    writer.WriteComponent(c, true);
  auto mime = std::make_unique<QMimeData>();
  mime->setData(KivoComponentClipboardFormat(), stream.ToByteArray());
  QApplication::clipboard()->setMimeData(mime.release());
}

void TKIDEDesignerSelection::PasteSelection() {
  TKideContext *context = Context();
  if (!context) {
    PasteSelectionNow();
    return;
  }
  // The pasted components go into the one selected container, beside the first selected
  // component, or onto the page: each of those is watched for what arrives, however the
  // paste chooses among them.
  TKideEditRecorder step(context->SelectionCommands().Edits(), Trans(QStringLiteral("Paste %1")),
                         Trans(QStringLiteral("Paste %1 Components")));
  if (Count() >= 1) {
    step.WatchChildren(Items(0));
    step.WatchChildren(Items(0)->Parent());
  }
  if (Designer())
    step.WatchChildren(Designer()->Page());
  PasteSelectionNow();
  step.Commit();
}

void TKIDEDesignerSelection::PasteSelectionNow() {
  TKivoComponent *target = nullptr;
  if (Count() == 1 && Items(0)->IsContainer())
    target = Items(0);
  else if (Count() >= 1)
    target = Items(0)->Parent();
  else if (Designer())
    target = Designer()->Page();
  if (!target || !target->Page())
    return;
  const QMimeData *mime = QApplication::clipboard()->mimeData();
  if (!mime || !mime->hasFormat(KivoComponentClipboardFormat()))
    return;
  TKideSelectionUpdate bracket(Context());
  struct TChangedOnExit {
    ~TChangedOnExit() { MarkChanged(); }
  } changedOnExit;
  // The block may come from another program, in parts: it is complete here, or empty
  // when that program did not hand it over in time.
  const QByteArray block = mime->data(KivoComponentClipboardFormat());
  if (block.isEmpty())
    KivoError(Trans(QStringLiteral("The components on the clipboard did not arrive: the program that copied them did "
                                   "not hand them over in time. Nothing was pasted.")));
  TMemoryStream stream(block);
  stream.SetPosition(0);
  TStreamHelper helper(stream);
  std::vector<TKivoComponentRef> pasted;
  try {
    const std::int32_t count = helper.ReadCount(3);
    TKivoReader reader(helper, ProjectManager, true, true);
    ClearSelection();
    for (std::int32_t i = 0; i < count; ++i)
      pasted.emplace_back(reader.ReadComponent(target->Page(), target));
    if (ProjectManager)
      ProjectManager->FreeForwardRefs();
  } catch (const EKivoError &e) {
    // Damaged or cut-off clipboard data leaves the page as it was.
    FreeComponents(pasted);
    KivoError(Trans(QStringLiteral("The components on the clipboard are incomplete or damaged (%1). Nothing was pasted."))
                  .arg(e.Message()));
  } catch (...) {
    FreeComponents(pasted);
    throw;
  }
  PlacePasted(Des(), target, pasted);
  SelectPasted(pasted);
  if (TKIDEDesigner *d = Des())
    d->ViewEx()->InvalidateHitIndex();
}

// ---------------------------------------------------------------------------

TKivoControl *TKIDEDesignerSelection::FirstComp() {
  SelIndex = -1;
  return NextComp();
}

TKivoControl *TKIDEDesignerSelection::NextComp() {
  // SelIndex is advanced before it is used, which is why FirstComp sets it to -1. Entries that are
  // freed, no controls, or mirrors while these are not allowed are stepped over; at the end
  // SelComp becomes null.
  const int n = Count();
  while (++SelIndex < n) {
    auto *c = dynamic_cast<TKivoControl *>(Items(SelIndex));
    if (c && (FAllowMirrored || !c->IsMirror())) {
      FSelComp.Set(c);
      return c;
    }
  }
  FSelComp.Set(nullptr);
  return nullptr;
}
