#include "context/kideeditapply.h"

#include "context/kidecomponentpath.h"

#include "kvcore/kvfiler.h"
#include "kvcore/kvprocs.h"
#include "kvcore/kvproj.h"
#include "kvcore/kvstream.h"
#include "kvcore/kvtrans.h"

#include <algorithm>
#include <memory>
#include <unordered_map>

namespace {

bool IsItem(const TKivoComponent *c) { return dynamic_cast<const TKivoPage *>(c) || dynamic_cast<const TKivoProjectItem *>(c); }

[[noreturn]] void Gone() {
  throw EKideStepGone(Trans(QStringLiteral("What this step changed is no longer in the project")));
}

// A published value found by its path ("Font.Size") in one object and its sub-objects.
struct TLeafTarget {
  TKivoPersistent *Object = nullptr;
  const TKivoPropInfo *Prop = nullptr;
};

// The properties down to a published value of a class, by the value's path ("Font.Size"):
// found once per class and path while a step is applied.
class TLeafFinder {
public:
  explicit TLeafFinder(const TKidePathPool &pool) : FPool(pool) {}
  TLeafTarget Find(TKivoPersistent *obj, int leaf) {
    auto &chain = FChains[{obj->ClassType(), leaf}];
    if (chain.empty())
      chain = ChainOf(obj, FPool.At(leaf));
    TLeafTarget t{obj, nullptr};
    for (size_t i = 0; i + 1 < chain.size() && t.Object; ++i)
      t.Object = chain[i] ? chain[i]->GetObj(t.Object) : nullptr;
    t.Prop = t.Object ? chain.back() : nullptr;
    // A sub-object of another class than the first one had: its own properties then.
    if (t.Prop && t.Object->ClassType() != t.Prop->Owner && !t.Object->ClassType()->InheritsFrom(t.Prop->Owner))
      return {};
    return t.Prop ? t : TLeafTarget{};
  }

private:
  static std::vector<const TKivoPropInfo *> ChainOf(TKivoPersistent *obj, const QString &path) {
    std::vector<const TKivoPropInfo *> chain;
    const QStringList parts = path.split(QLatin1Char('.'));
    for (qsizetype i = 0; i < parts.size() && obj; ++i) {
      const TKivoPropInfo *p = obj->ClassType()->FindProperty(parts[i]);
      const bool last = i + 1 == parts.size();
      if (!p || (last ? p->Kind() == TTypeKind::tkClass || p->ReadOnly() : p->Kind() != TTypeKind::tkClass || !p->GetObj))
        return {nullptr};
      chain.push_back(p);
      if (!last)
        obj = p->GetObj(obj);
    }
    return obj ? chain : std::vector<const TKivoPropInfo *>{nullptr};
  }
  struct THash {
    size_t operator()(const std::pair<const TKivoClassInfo *, int> &k) const {
      return std::hash<const void *>()(k.first) ^ (static_cast<size_t>(k.second) * 0x9E3779B97F4A7C15ull);
    }
  };
  const TKidePathPool &FPool;
  std::unordered_map<std::pair<const TKivoClassInfo *, int>, std::vector<const TKivoPropInfo *>, THash> FChains;
};

// A subtree read back from its stream, with where it goes.
struct TPlacing {
  std::unique_ptr<TKivoComponent> Owned;
  TKivoComponentRef Parent;
  int Index = -1;
  bool Read = false; // read from a stream rather than taken out of the project
};

std::unique_ptr<TKivoComponent> ReadSubtree(TKivoProjectManager *project, const QByteArray &bytes, TKivoComponent *parent,
                                            bool item) {
  TMemoryStream stream(bytes);
  stream.SetPosition(0);
  TStreamHelper helper(stream);
  TKivoReader reader(helper, project);
  // Items belong to what holds them; components to the item they lie in.
  TKivoComponent *owner = item || IsItem(parent) ? parent : parent->Owner();
  std::unique_ptr<TKivoComponent> c = reader.ReadDetached(owner, parent->ClassType());
  if (!parent->AcceptsChild(c->ClassType()))
    Gone();
  return c;
}

} // namespace

void KideApplyStep(TKivoProjectManager *project, const TKideEditStep &step, const TKidePathPool &pool, bool forward,
                   TKideApplied &applied) {
  if (!project)
    Gone();
  TKidePathResolver resolver(project);
  auto find = [&](int path) -> TKivoComponent * { return path < 0 ? nullptr : resolver.Find(pool.At(path)); };

  // --- Everything the step names is found, and everything it puts back is read, first.
  struct TPlaceTarget {
    const TKidePlaceEntry *Entry;
    TKivoComponentRef Component; // where it is now, when it is in the project
    TKivoComponentRef From;      // its container now
    TKivoComponentRef To;        // its container in the state reached
    int FromIndex, ToIndex;
  };
  std::vector<TPlaceTarget> places;
  places.reserve(step.Places.size());
  for (const TKidePlaceEntry &e : step.Places) {
    const int fromParent = forward ? e.BeforeParent : e.AfterParent;
    const int toParent = forward ? e.AfterParent : e.BeforeParent;
    TPlaceTarget t{&e, {}, {}, {}, forward ? e.BeforeIndex : e.AfterIndex, forward ? e.AfterIndex : e.BeforeIndex};
    if (fromParent >= 0) {
      TKivoComponent *c = find(e.Path);
      TKivoComponent *from = find(fromParent);
      if (!c || !from || c->Parent() != from)
        Gone();
      t.Component.Set(c);
      t.From.Set(from);
    }
    if (toParent >= 0) {
      TKivoComponent *to = find(toParent);
      if (!to)
        Gone();
      t.To.Set(to);
    }
    places.push_back(std::move(t));
  }
  std::vector<TPlacing> placing;
  for (TPlaceTarget &t : places)
    if (!t.Component && t.To) {
      const QByteArray &bytes = step.Streams[static_cast<size_t>(t.Entry->Stream)];
      TPlacing p;
      try {
        // Pages go into reports and items into the project; anything else into a control.
        const bool item = dynamic_cast<TKivoReport *>(t.To.Get()) || dynamic_cast<TKivoProjectManager *>(t.To.Get());
        p.Owned = ReadSubtree(project, bytes, t.To.Get(), item);
      } catch (const EKideStepGone &) {
        throw;
      } catch (const EKivoError &) {
        // A class whose package went away, or a place that no longer takes it.
        Gone();
      }
      p.Parent = t.To;
      p.Index = t.ToIndex;
      p.Read = true;
      placing.push_back(std::move(p));
    }

  auto control = [&](int path) {
    auto *c = dynamic_cast<TKivoControl *>(find(path));
    if (!c)
      Gone();
    return TKivoComponentRef(c);
  };
  std::vector<TKivoComponentRef> moved, sized;
  moved.reserve(static_cast<size_t>(step.Moves.Count()));
  for (int path : step.Moves.Paths)
    moved.push_back(control(path));
  sized.reserve(static_cast<size_t>(step.Sizes.Count()));
  for (int path : step.Sizes.Paths)
    sized.push_back(control(path));

  std::unordered_map<int, TKivoComponentRef> subjects;
  subjects.reserve(step.Subjects.size());
  TLeafFinder leaves(pool);
  struct TPropTarget {
    const TKidePropEntry *Entry;
    TKivoComponentRef Component;
    TLeafTarget Leaf;
  };
  std::vector<TPropTarget> props;
  props.reserve(step.Props.size());
  for (const TKidePropEntry &e : step.Props) {
    auto it = subjects.find(e.Subject);
    if (it == subjects.end()) {
      const TKideSubject &s = step.Subjects[static_cast<size_t>(e.Subject)];
      TKivoComponent *c = find(forward ? s.Before : s.After);
      if (!c)
        Gone();
      it = subjects.emplace(e.Subject, TKivoComponentRef(c)).first;
    }
    TPropTarget t{&e, it->second, {}};
    if (e.Leaf != TKidePropEntry::NameLeaf) {
      t.Leaf = leaves.Find(it->second.Get(), e.Leaf);
      if (!t.Leaf.Prop)
        Gone();
    }
    props.push_back(t);
  }

  // --- From here on the project changes.
  for (TPlaceTarget &t : places) {
    TKivoComponent *c = t.Component.Get();
    if (!c)
      continue;
    if (!t.To) {
      applied.Containers.push_back(t.From);
      if (IsItem(c) && c->ProjectManager() == project) {
        project->DeleteItem(c);
      } else {
        DeleteComponent(c);
        c->Free();
      }
      continue;
    }
    TPlacing p;
    p.Owned = t.From.Get()->TakeChild(c);
    p.Parent = t.To;
    p.Index = t.ToIndex;
    applied.Containers.push_back(t.From);
    placing.push_back(std::move(p));
  }
  // In order of their places, so that each lands where it was: the children that stay keep
  // their order among themselves.
  std::stable_sort(placing.begin(), placing.end(), [](const TPlacing &a, const TPlacing &b) { return a.Index < b.Index; });
  std::vector<TKivoPage *> newPages;
  for (TPlacing &p : placing) {
    TKivoComponent *parent = p.Parent.Get();
    if (!parent || !p.Owned)
      continue;
    TKivoComponent *c = parent->InsertChild(std::move(p.Owned), p.Index);
    (p.Read ? applied.PutIn : applied.Moved).emplace_back(c);
    applied.Touched.emplace_back(c);
    if (auto *page = dynamic_cast<TKivoPage *>(c); page && p.Read)
      newPages.push_back(page);
  }
  for (const TPlaceTarget &t : places)
    if (!t.To)
      applied.Touched.push_back(t.From);

  for (int i = 0; i < step.Moves.Count(); ++i)
    if (auto *c = static_cast<TKivoControl *>(moved[static_cast<size_t>(i)].Get())) {
      c->SetLeft(forward ? step.Moves.After(i, 0) : step.Moves.Before(i, 0));
      c->SetTop(forward ? step.Moves.After(i, 1) : step.Moves.Before(i, 1));
      applied.Touched.push_back(moved[static_cast<size_t>(i)]);
    }
  for (int i = 0; i < step.Sizes.Count(); ++i)
    if (auto *c = static_cast<TKivoControl *>(sized[static_cast<size_t>(i)].Get())) {
      const double *v = &step.Sizes.Values[static_cast<size_t>(i * 4 + (forward ? 2 : 0))];
      c->SetWidth(v[0]);
      c->SetHeight(v[1]);
      applied.Touched.push_back(sized[static_cast<size_t>(i)]);
    }

  // Plain values first, then references (none first, so no chain of mirrors loops on the
  // way), then the plain values of what a new mirror overwrote, then names.
  auto setValue = [&](const TPropTarget &t) {
    const QVariant &v = forward ? t.Entry->After : t.Entry->Before;
    if (t.Leaf.Prop->Kind() == TTypeKind::tkComponent) {
      const QString path = v.toString();
      TKivoComponent *target = path.isEmpty() ? nullptr : project->FindKivoComponent(path);
      t.Leaf.Prop->SetObj(t.Leaf.Object, target);
    } else {
      SetPropValue(t.Leaf.Object, t.Leaf.Prop, v);
    }
  };
  auto isRef = [](const TPropTarget &t) { return t.Leaf.Prop && t.Leaf.Prop->Kind() == TTypeKind::tkComponent; };
  bool refs = false;
  for (const TPropTarget &t : props)
    if (t.Component && t.Leaf.Prop && !isRef(t))
      setValue(t);
  for (int pass = 0; pass < 2; ++pass)
    for (const TPropTarget &t : props)
      if (t.Component && isRef(t) && ((forward ? t.Entry->After : t.Entry->Before).toString().isEmpty() == (pass == 0))) {
        setValue(t);
        refs = true;
      }
  if (refs)
    for (const TPropTarget &t : props)
      if (t.Component && t.Leaf.Prop && !isRef(t))
        setValue(t);
  for (const TPropTarget &t : props)
    if (TKivoComponent *c = t.Component.Get(); c && !t.Leaf.Prop) {
      c->SetName((forward ? t.Entry->After : t.Entry->Before).toString());
      applied.Names = true;
    }
  for (const auto &[subject, ref] : subjects)
    if (ref)
      applied.Touched.push_back(ref);

  if (std::any_of(placing.begin(), placing.end(), [](const TPlacing &p) { return p.Read; }))
    project->FreeForwardRefs();
  // A page put back into the active report opens, as its pages are when the project opens.
  for (TKivoPage *page : newPages)
    if (auto *report = dynamic_cast<TKivoReport *>(page->Parent()); report && report == project->ActiveReport())
      report->LoadPage(page);
}
