/*
 * Keeps the values of edit steps compact and folds a later step into an earlier one. Paths become
 * small ids, so steps compare and look up ints, and both steps of a merge must take their ids from
 * the same pool. Merging expands moves and sizes to before and after values per path, keeps the
 * first before and the last after, drops what ended where it began, and packs the rest again.
 */
#include "context/kideeditstep.h"

#include <array>
#include <cstring>
#include <map>
#include <unordered_map>

int TKidePathPool::Intern(const QString &path) {
  auto it = FIds.constFind(path);
  if (it != FIds.constEnd())
    return it.value();
  // The id is the index into FPaths, so single entries can't be removed without shifting later
  // ids.
  const int id = static_cast<int>(FPaths.size());
  FPaths.push_back(path);
  FIds.insert(path, id);
  return id;
}

// Every id handed out is void after this, so steps holding ids must be dropped first.
void TKidePathPool::Clear() {
  FIds.clear();
  FPaths.clear();
}

// Types must match too: int 1 and double 1.0 differ. By bits, 0.0 and -0.0 differ, while a NaN
// equals its own copy.
bool KideSameValue(const QVariant &a, const QVariant &b) {
  if (a.typeId() == QMetaType::Double && b.typeId() == QMetaType::Double) {
    const double x = a.toDouble(), y = b.toDouble();
    return std::memcmp(&x, &y, sizeof x) == 0;
  }
  return a.typeId() == b.typeId() && a == b;
}

namespace {

bool SameBits(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// Values before and after per path, in the order the paths first came.
struct TPairs {
  std::vector<int> Order;
  std::unordered_map<int, std::array<double, 4>> Values; // before x, y, after x, y
  void Put(int path, std::array<double, 4> v) {
    // A path already present keeps its before: x from 10 to 15, then 15 to 18, becomes 10 to 18.
    auto [it, added] = Values.try_emplace(path, v);
    if (added)
      Order.push_back(path);
    else {
      it->second[2] = v[2];
      it->second[3] = v[3];
    }
  }
};

TPairs Expand(const TKideMoves &m) {
  TPairs p;
  for (int i = 0; i < m.Count(); ++i)
    p.Put(m.Paths[static_cast<size_t>(i)], {m.Before(i, 0), m.Before(i, 1), m.After(i, 0), m.After(i, 1)});
  return p;
}

TPairs Expand(const TKideSizes &s) {
  TPairs p;
  for (int i = 0; i < s.Count(); ++i) {
    const double *v = &s.Values[static_cast<size_t>(i * 4)];
    p.Put(s.Paths[static_cast<size_t>(i)], {v[0], v[1], v[2], v[3]});
  }
  return p;
}

bool Unchanged(const std::array<double, 4> &v) { return SameBits(v[0], v[2]) && SameBits(v[1], v[3]); }

} // namespace

TKideMoves KidePackMoves(const std::vector<int> &paths, const std::vector<std::array<double, 4>> &values) {
  TKideMoves m;
  m.Paths = paths;
  if (paths.empty())
    return m;
  // One offset for all, when adding it to every place before gives exactly the place after.
  const double dx = values[0][2] - values[0][0], dy = values[0][3] - values[0][1];
  // The first control sets the offset: 10 to 15 and 50 to 55 pack as 5, but 50 to 56 forces full
  // values. Comparing bits keeps rounding from shifting a place on redo.
  bool uniform = true;
  for (const auto &v : values)
    if (!SameBits(v[0] + dx, v[2]) || !SameBits(v[1] + dy, v[3])) {
      uniform = false;
      break;
    }
  m.Uniform = uniform;
  m.Dx = uniform ? dx : 0;
  m.Dy = uniform ? dy : 0;
  // Two or four values per path, the stride Before and After index by.
  m.Values.reserve(values.size() * (uniform ? 2 : 4));
  for (const auto &v : values) {
    m.Values.push_back(v[0]);
    m.Values.push_back(v[1]);
    if (!uniform) {
      m.Values.push_back(v[2]);
      m.Values.push_back(v[3]);
    }
  }
  return m;
}

// Places must be empty on both sides because MergeWith doesn't combine them or their streams.
bool TKideEditStep::CanMerge(const TKideEditStep &later) const {
  return Merge.Kind != TKideMergeKind::None && Merge.Kind == later.Merge.Kind && Merge.Key == later.Merge.Key &&
         Scope == later.Scope && Places.empty() && later.Places.empty();
}

void TKideEditStep::MergeWith(const TKideEditStep &later) {
  {
    TPairs moves = Expand(Moves);
    const TPairs more = Expand(later.Moves);
    for (int path : more.Order)
      moves.Put(path, more.Values.at(path));
    std::vector<int> paths;
    std::vector<std::array<double, 4>> values;
    for (int path : moves.Order)
      if (const auto &v = moves.Values.at(path); !Unchanged(v)) {
        paths.push_back(path);
        values.push_back(v);
      }
    Moves = KidePackMoves(paths, values);
  }
  {
    TPairs sizes = Expand(Sizes);
    const TPairs more = Expand(later.Sizes);
    for (int path : more.Order)
      sizes.Put(path, more.Values.at(path));
    Sizes = TKideSizes{};
    for (int path : sizes.Order)
      if (const auto &v = sizes.Values.at(path); !Unchanged(v)) {
        Sizes.Paths.push_back(path);
        Sizes.Values.insert(Sizes.Values.end(), v.begin(), v.end());
      }
  }
  {
    // The later step names its components by the paths this one left them with.
    std::unordered_map<int, int> byAfter;
    for (size_t i = 0; i < Subjects.size(); ++i)
      byAfter[Subjects[i].After] = static_cast<int>(i);
    // Indexes into Props stay valid here, since entries are only appended until the final erase.
    std::map<std::pair<int, int>, size_t> entries;
    for (size_t i = 0; i < Props.size(); ++i)
      entries[{Props[i].Subject, Props[i].Leaf}] = i;
    for (const TKidePropEntry &e : later.Props) {
      const TKideSubject &s = later.Subjects[static_cast<size_t>(e.Subject)];
      int subject;
      if (auto it = byAfter.find(s.Before); it != byAfter.end()) {
        subject = it->second;
      } else {
        subject = static_cast<int>(Subjects.size());
        Subjects.push_back({s.Before, s.Before});
        byAfter[s.Before] = subject;
      }
      if (auto it = entries.find({subject, e.Leaf}); it != entries.end()) {
        Props[it->second].After = e.After;
      } else {
        entries[{subject, e.Leaf}] = Props.size();
        Props.push_back({subject, e.Leaf, e.Before, e.After});
      }
    }
    // Renames come after the values, which are looked up by the old paths. Path 3 renamed to 7,
    // then 7 to 9, ends as 3 to 9.
    for (const TKideSubject &s : later.Subjects) {
      auto it = byAfter.find(s.Before);
      if (it == byAfter.end())
        continue;
      const int subject = it->second;
      Subjects[static_cast<size_t>(subject)].After = s.After;
      byAfter.erase(it);
      byAfter[s.After] = subject;
    }
    // Subjects left without values stay, because the remaining entries refer to subjects by index.
    std::erase_if(Props, [](const TKidePropEntry &e) { return KideSameValue(e.Before, e.After); });
  }
  ViewAfter = later.ViewAfter;
}
