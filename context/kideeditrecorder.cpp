/*
 * Snapshots components before an edit and compares them with their state at the commit, so that
 * the difference becomes one step for KideApplyStep to play either way. Each Watch call must come
 * before the change it covers, because it stores paths, values, indexes or streamed bytes as they
 * are at that moment. Commit then goes through removals, places, new children and property values
 * in that order and hands the result to the stack. Snapshots hold weak references, so an emptied
 * one tells that the component was freed in between. The first snapshot of a component counts;
 * watching its properties or place again does not refresh it.
 */
#include "context/kideeditrecorder.h"

#include "context/kidecomponentpath.h"
#include "context/kideeditstack.h"

#include "kvcore/kvfiler.h"
#include "kvcore/kvproj.h"
#include "kvcore/kvstream.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <unordered_set>

namespace {

bool SameBits(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// The bytes that ReadSubtree later turns back into a component when a step puts it in again.
QByteArray StreamOf(const TKivoComponent *c) {
  TMemoryStream stream;
  TStreamHelper helper(stream);
  TKivoWriter writer(helper);
  writer.WriteComponent(c, true);
  return stream.ToByteArray();
}

// Sub-objects hold sub-objects rarely and never deeply; a bound keeps a cycle from looping.
constexpr int MaxLeafDepth = 8;

} // namespace

// An inner recorder gets false from BeginRecording and stays inactive, yet FOpen is true for it as
// well, so that each BeginRecording is matched by one EndRecording.
TKideEditRecorder::TKideEditRecorder(TKideEditStack &stack, const QString &one, const QString &many, TKideMergeKey merge)
    : FStack(stack), FActive(stack.BeginRecording()), FOne(one), FMany(many.isEmpty() ? one : many), FMerge(std::move(merge)) {
  if (!FActive || !ProjectManager)
    return;
  // The page shown before the edit can only be asked for now; Commit pairs it with the page shown
  // afterwards.
  if (TKivoReport *report = ProjectManager->ActiveReport()) {
    FViewReport.Set(report);
    FViewBefore = report->CurrentPageName();
  }
}

// Without a Commit the snapshots are dropped and no step is made, but the recording still has to
// be ended on the stack.
TKideEditRecorder::~TKideEditRecorder() {
  if (FOpen)
    FStack.EndRecording();
}

// Marks a component as one the edit is about: it counts in the step's text and its path enters the
// scope, once however often it is watched. Mirrors do not come through here.
void TKideEditRecorder::Principal(const TKivoComponent *c) {
  if (FPrincipal.emplace(c, true).second)
    FScope.push_back(FStack.Pool().Intern(KideComponentPath(c)));
}

// Built from the first component seen of a class and shared by the others. Snapshots point at the
// list, which stays where it is when the map grows because the map holds it through a unique_ptr.
const TKideEditRecorder::TLeaves &TKideEditRecorder::LeavesOf(const TKivoComponent *c) {
  std::unique_ptr<TLeaves> &slot = FLeaves[c->ClassType()];
  if (slot)
    return *slot;
  slot = std::make_unique<TLeaves>();
  std::vector<const TKivoPropInfo *> chain;
  // Walks depth first with chain as the current path. For Font it pushes Font, enters the
  // sub-object with the prefix "Font.", and stores "Font.Size" with the chain Font, Size. A class
  // property gives no leaf of its own, and one whose sub-object is null gives none at all.
  auto collect = [&](auto &&self, const TKivoPersistent *obj, const QString &prefix, int depth) -> void {
    for (const TKivoPropInfo *p : obj->ClassType()->Properties()) {
      chain.push_back(p);
      if (p->Kind() == TTypeKind::tkClass) {
        if (const TKivoPersistent *sub = p->GetObj ? p->GetObj(obj) : nullptr; sub && depth < MaxLeafDepth)
          self(self, sub, prefix + p->Name + QLatin1Char('.'), depth + 1);
      } else if (!p->ReadOnly()) {
        slot->push_back({prefix + p->Name, chain});
      }
      // Each property takes itself off again, so the next sibling starts from the same chain.
      chain.pop_back();
    }
  };
  collect(collect, c, QString(), 0);
  // The filter looks at the outermost property only: "Font" keeps "Font.Size", while "Size" would
  // not.
  if (!FLeafFilter.isEmpty())
    std::erase_if(*slot, [this](const TLeaf &leaf) { return !FLeafFilter.contains(leaf.Chain.front()->Name, Qt::CaseInsensitive); });
  return *slot;
}

// The result runs parallel to leaves, one value for each, since Commit compares the before and
// after lists by index.
std::vector<QVariant> TKideEditRecorder::ValuesOf(const TKivoComponent *c, const TLeaves &leaves) const {
  std::vector<QVariant> values;
  values.reserve(leaves.size());
  for (const TLeaf &leaf : leaves) {
    const TKivoPersistent *obj = c;
    for (size_t i = 0; i + 1 < leaf.Chain.size() && obj; ++i)
      obj = leaf.Chain[i]->GetObj(obj);
    const TKivoPropInfo *p = leaf.Chain.back();
    if (!obj) {
      // An invalid value keeps the place of a leaf whose sub-object this component does not have.
      values.emplace_back();
    } else if (p->Kind() == TTypeKind::tkComponent) {
      // A reference is kept as the path the core finds its target by.
      const auto *target = dynamic_cast<const TKivoComponent *>(p->GetObj(obj));
      // An empty path stands for no target; KideApplyStep turns it back into a null reference and
      // sets those before the others.
      values.emplace_back(target ? target->ReferencePath() : QString());
    } else {
      values.push_back(GetPropValue(obj, p));
    }
  }
  return values;
}

// The first call walks the whole project and turns the links round, from source to its mirrors.
// That map is kept for the recorder's life, so mirrors set after the first call are not in it.
std::vector<TKivoComponent *> TKideEditRecorder::MirrorsOf(const std::vector<TKivoComponent *> &components) {
  if (!FMirrorsBuilt) {
    FMirrorsBuilt = true;
    if (ProjectManager) {
      std::vector<TKivoComponent *> stack{ProjectManager};
      while (!stack.empty()) {
        TKivoComponent *c = stack.back();
        stack.pop_back();
        if (auto *control = c->AsControl())
          if (TKivoControl *source = control->Mirror())
            FMirrors[source].push_back(control);
        for (const auto &child : c->Children())
          stack.push_back(child.get());
      }
    }
  }
  std::vector<TKivoComponent *> found;
  if (FMirrors.empty())
    return found;
  // Starting with the given components keeps them out of the result and ends the walk when mirrors
  // form a ring. If B mirrors A and C mirrors B, asking for A finds B and then C.
  std::unordered_set<const TKivoComponent *> seen(components.begin(), components.end());
  std::vector<const TKivoComponent *> pending(components.begin(), components.end());
  while (!pending.empty()) {
    const TKivoComponent *source = pending.back();
    pending.pop_back();
    auto it = FMirrors.find(source);
    if (it == FMirrors.end())
      continue;
    for (TKivoComponent *m : it->second)
      if (seen.insert(m).second) {
        found.push_back(m);
        pending.push_back(m);
      }
  }
  return found;
}

// Numbers all children of a parent at the first question, so many siblings cost one pass. The
// numbers go stale when children move, hence ForgetIndexes before each round of use.
int TKideEditRecorder::IndexOf(const TKivoComponent *c) {
  const TKivoComponent *parent = c->Parent();
  if (!parent)
    return -1;
  auto &indexes = FIndexes[parent];
  if (indexes.empty())
    for (int i = 0; i < parent->ChildCount(); ++i)
      indexes[parent->Child(i)] = i;
  auto it = indexes.find(c);
  return it == indexes.end() ? -1 : it->second;
}

void TKideEditRecorder::WatchProperties(const std::vector<TKivoComponent *> &components, const QStringList &only) {
  if (!FActive)
    return;
  if (only != FLeafFilter) {
    // Snapshots taken so far keep the leaves they were taken with.
    for (auto &[cls, leaves] : FLeaves)
      FRetiredLeaves.push_back(std::move(leaves));
    // The moved lists left null slots behind; clearing them makes LeavesOf collect anew under the
    // new filter.
    FLeaves.clear();
    FLeafFilter = only;
  }
  auto watch = [this](TKivoComponent *c) {
    if (!c || FPropWatched.count(c))
      return;
    const TLeaves &leaves = LeavesOf(c);
    FPropWatched[c] = FProps.size();
    FProps.push_back({TKivoComponentRef(c), FStack.Pool().Intern(KideComponentPath(c)), c->Name(), &leaves, ValuesOf(c, leaves)});
  };
  for (TKivoComponent *c : components)
    if (c) {
      Principal(c);
      watch(c);
    }
  // Mirrors are watched too, as a change to their source can reach them, but they neither count in
  // the text nor enter the scope.
  for (TKivoComponent *m : MirrorsOf(components))
    watch(m);
}

// Takes the full set of leaves, whatever filter an earlier WatchProperties left, and follows no
// mirrors.
void TKideEditRecorder::WatchAlong(const std::vector<TKivoComponent *> &components) {
  if (!FActive)
    return;
  if (!FLeafFilter.isEmpty()) {
    for (auto &[cls, leaves] : FLeaves)
      FRetiredLeaves.push_back(std::move(leaves));
    FLeaves.clear();
    FLeafFilter.clear();
  }
  for (TKivoComponent *c : components)
    if (c && !FPropWatched.count(c)) {
      const TLeaves &leaves = LeavesOf(c);
      FPropWatched[c] = FProps.size();
      FProps.push_back({TKivoComponentRef(c), FStack.Pool().Intern(KideComponentPath(c)), c->Name(), &leaves, ValuesOf(c, leaves)});
    }
}

void TKideEditRecorder::WatchPlaces(const std::vector<TKivoComponent *> &components, bool order) {
  if (!FActive)
    return;
  // Siblings may have moved since an earlier watch numbered them.
  ForgetIndexes();
  auto watch = [&](TKivoComponent *c) {
    if (!c || FPlaceWatched.count(c))
      return;
    TPlaceSnap s{TKivoComponentRef(c), FStack.Pool().Intern(KideComponentPath(c)), TKivoComponentRef(c->Parent()),
                 FStack.Pool().Intern(KideComponentPath(c->Parent())), IndexOf(c), order, false, {0, 0, 0, 0}};
    if (const TKivoControl *control = c->AsControl()) {
      s.Control = true;
      s.Bounds[0] = control->Left();
      s.Bounds[1] = control->Top();
      s.Bounds[2] = control->Width();
      s.Bounds[3] = control->Height();
    }
    FPlaceWatched[c] = FPlaces.size();
    FPlaces.push_back(std::move(s));
  };
  for (TKivoComponent *c : components)
    if (c) {
      Principal(c);
      watch(c);
    }
  // Sizes reach the controls that mirror these.
  for (TKivoComponent *m : MirrorsOf(components))
    watch(m);
}

void TKideEditRecorder::WatchRemoval(const std::vector<TKivoComponent *> &components) {
  if (!FActive)
    return;
  ForgetIndexes();
  const std::unordered_set<const TKivoComponent *> listed(components.begin(), components.end());
  for (TKivoComponent *c : components) {
    if (!c || !c->Parent())
      continue;
    // What lies inside another listed component goes with it.
    bool inside = false;
    // With a page and a control on it both listed, only the page is streamed; its bytes hold the
    // control, and a second entry would put it back twice.
    for (const TKivoComponent *p = c->Parent(); p && !inside; p = p->Parent())
      inside = listed.count(p) != 0;
    if (inside)
      continue;
    Principal(c);
    FRemovals.push_back({TKivoComponentRef(c), FStack.Pool().Intern(KideComponentPath(c)), c->Name(),
                         FStack.Pool().Intern(KideComponentPath(c->Parent())), IndexOf(c), StreamOf(c)});
  }
}

void TKideEditRecorder::WatchChildren(TKivoComponent *container) {
  if (!FActive || !container)
    return;
  // A second snapshot could already hold components the edit put in, and they would then not count
  // as new.
  for (const TChildrenSnap &s : FChildren)
    if (s.Container.Get() == container)
      return;
  TChildrenSnap s;
  s.Container.Set(container);
  s.Before.reserve(static_cast<size_t>(container->ChildCount()));
  // The weak reference beside the address tells an old child from a new one that was given the
  // same address after the old one was freed.
  for (const auto &child : container->Children())
    s.Before.emplace(child.get(), TKivoComponentRef(child.get()));
  FChildren.push_back(std::move(s));
}

// Works once: the recorder is inactive afterwards, and a second call returns false. The recording
// is ended before the step is handed over.
bool TKideEditRecorder::Commit() {
  if (FOpen) {
    FOpen = false;
    FStack.EndRecording();
  }
  if (!FActive)
    return false;
  FActive = false;
  TKidePathPool &pool = FStack.Pool();
  auto step = std::make_unique<TKideEditStep>();
  std::vector<QString> changed; // names of the principal components that changed
  auto principal = [&](const TKivoComponent *c, const QString &name) {
    if (FPrincipal.count(c))
      changed.push_back(name);
  };

  // A component that still exists was not deleted after all and its bytes are dropped. For a
  // deleted one only the before side is filled in, from which undo reads the subtree back.
  for (TRemovalSnap &r : FRemovals)
    if (!r.Component) {
      TKidePlaceEntry e;
      e.Path = r.Path;
      e.BeforeParent = r.Parent;
      e.BeforeIndex = r.Index;
      e.Stream = static_cast<int>(step->Streams.size());
      step->Streams.push_back(std::move(r.Bytes));
      step->Places.push_back(e);
      changed.push_back(r.Name);
    }

  // The cached numbers are from before the edit; the after indexes must be counted afresh.
  ForgetIndexes();
  std::vector<int> movePaths;
  std::vector<std::array<double, 4>> moveValues;
  // Reordered siblings are put back together: one whose index stayed may still have moved
  // past a sibling that did not move, so each of them is placed anew.
  std::unordered_set<const TKivoComponent *> reordered;
  for (const TPlaceSnap &s : FPlaces)
    if (const TKivoComponent *c = s.Component.Get(); c && s.Order && c->Parent() == s.Parent.Get() && IndexOf(c) != s.Index)
      reordered.insert(c->Parent());
  for (const TPlaceSnap &s : FPlaces) {
    const TKivoComponent *c = s.Component.Get();
    if (!c)
      continue;
    bool moved = false;
    // A new container is recorded even without order. When A, B, C become C, B, A, B keeps index 1
    // but still gets an entry from 1 to 1, because its parent is in reordered.
    if (c->Parent() != s.Parent.Get() || (s.Order && reordered.count(c->Parent()))) {
      TKidePlaceEntry e;
      e.Path = s.Path;
      e.BeforeParent = s.ParentPath;
      e.BeforeIndex = s.Index;
      e.AfterParent = pool.Intern(KideComponentPath(c->Parent()));
      e.AfterIndex = IndexOf(c);
      step->Places.push_back(e);
      moved = true;
    }
    if (const TKivoControl *control = c->AsControl(); control && s.Control) {
      if (!SameBits(control->Left(), s.Bounds[0]) || !SameBits(control->Top(), s.Bounds[1])) {
        movePaths.push_back(s.Path);
        moveValues.push_back({s.Bounds[0], s.Bounds[1], control->Left(), control->Top()});
        moved = true;
      }
      if (!SameBits(control->Width(), s.Bounds[2]) || !SameBits(control->Height(), s.Bounds[3])) {
        step->Sizes.Paths.push_back(s.Path);
        // Four values for each path: width and height before, then after. KideApplyStep relies on
        // this layout; redoing the second control reads from index 1 * 4 + 2 = 6.
        step->Sizes.Values.insert(step->Sizes.Values.end(), {s.Bounds[2], s.Bounds[3], control->Width(), control->Height()});
        moved = true;
      }
    }
    if (moved)
      principal(c, c->Name());
  }
  step->Moves = KidePackMoves(movePaths, moveValues);

  for (const TChildrenSnap &s : FChildren) {
    const TKivoComponent *container = s.Container.Get();
    if (!container)
      continue;
    const int parentPath = pool.Intern(KideComponentPath(container));
    for (int i = 0; i < container->ChildCount(); ++i) {
      const TKivoComponent *child = container->Child(i);
      auto before = s.Before.find(child);
      // Already a child before the edit, and the same object rather than a newcomer at its
      // address.
      if (before != s.Before.end() && before->second.Get() == child)
        continue;
      // Moved in from another container: its place says so already.
      if (auto watched = FPlaceWatched.find(child);
          watched != FPlaceWatched.end() && FPlaces[watched->second].Component.Get() == child)
        continue;
      TKidePlaceEntry e;
      e.Path = pool.Intern(KideComponentPath(child));
      e.AfterParent = parentPath;
      e.AfterIndex = i;
      e.Stream = static_cast<int>(step->Streams.size());
      // Streamed at the commit, so redo brings the component back as the edit left it, including
      // values set after it was created.
      step->Streams.push_back(StreamOf(child));
      step->Places.push_back(e);
      changed.push_back(child->Name());
    }
  }

  for (const TPropSnap &s : FProps) {
    const TKivoComponent *c = s.Component.Get();
    if (!c)
      continue;
    // Read through the leaves of the snapshot, not through LeavesOf, whose filter may have changed
    // since.
    const std::vector<QVariant> after = ValuesOf(c, *s.Leaves);
    int subject = -1;
    // The subject is added with the first difference, so an unchanged component leaves nothing in
    // the step. It carries both paths because a rename or move changes the path: redo looks for
    // the first, undo for the second.
    auto entry = [&](int leaf, QVariant before, QVariant now) {
      if (subject < 0) {
        subject = static_cast<int>(step->Subjects.size());
        step->Subjects.push_back({s.Path, pool.Intern(KideComponentPath(c))});
      }
      step->Props.push_back({subject, leaf, std::move(before), std::move(now)});
    };
    for (size_t i = 0; i < after.size(); ++i)
      if (!KideSameValue(s.Values[i], after[i]))
        entry(pool.Intern((*s.Leaves)[i].Path), s.Values[i], after[i]);
    if (c->Name() != s.Name)
      entry(TKidePropEntry::NameLeaf, s.Name, c->Name());
    if (subject >= 0)
      principal(c, c->Name());
  }

  // Empty when no report was active at the start or when the edit deleted it; the step then says
  // nothing about the view.
  if (TKivoReport *report = static_cast<TKivoReport *>(FViewReport.Get())) {
    step->ViewReport = pool.Intern(KideComponentPath(report));
    step->ViewBefore = FViewBefore;
    step->ViewAfter = report->CurrentPageName();
  }
  // Sorted, so the same components give the same scope in whatever order they were watched.
  std::sort(FScope.begin(), FScope.end());
  step->Scope = std::move(FScope);
  step->Merge = FMerge;
  // A command marked as a deletion that took nothing out does not count as one.
  step->Removes = FRemoves && std::any_of(step->Places.begin(), step->Places.end(), [](const TKidePlaceEntry &e) { return e.TakenOut(); });
  // A component both moved and recoloured was added twice and must count once: Text1 alone gives
  // the text for one. Any other count, zero included, takes the text for several.
  std::sort(changed.begin(), changed.end());
  changed.erase(std::unique(changed.begin(), changed.end()), changed.end());
  if (changed.size() == 1)
    step->Text = FOne.contains(QLatin1String("%1")) ? FOne.arg(changed.front()) : FOne;
  else
    step->Text = FMany.contains(QLatin1String("%1")) ? FMany.arg(changed.size()) : FMany;
  return FStack.Record(std::move(step));
}
