#pragma once
// One step of the edit stack: what one edit of the user changed, held as values by path,
// never by pointer and never as a copy of a page. A step is made by a recorder
// (kideeditrecorder.h) from what it saw before and after the edit, and applied backwards
// (undo) or forwards (redo) by KideApplyStep.
//
// What a step holds:
//   Places   components put into a container, taken out of one, or moved to another place
//            among its children; what is put in or taken out is kept as its streamed
//            subtree, as the project stream writes it.
//   Moves    Left and Top before and after; a drag moves every control by one offset, so
//            then only the places before and the offset are kept.
//   Sizes    Width and Height before and after.
//   Props    every other published value that changed (a sub-object's values by
//            "Font.Size"), and names, of the components the edit set values of.

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QVariant>
#include <array>
#include <cstdint>
#include <vector>

class TKivoComponentRef;

// The paths and property names steps refer to, each kept once per stack, so that a
// thousand steps over the same thousand components hold a thousand strings.
class TKidePathPool {
public:
  int Intern(const QString &path);
  const QString &At(int id) const { return FPaths[static_cast<size_t>(id)]; }
  int Count() const { return static_cast<int>(FPaths.size()); }
  void Clear();

private:
  QHash<QString, int> FIds;
  std::vector<QString> FPaths;
};

// Steps merge when they are of one kind with one key over the same components: typing
// into one property, one held arrow key.
enum class TKideMergeKind : std::uint8_t {
  None,     // never merges (a drag, a paste, a deletion)
  Property, // Key is the property's path ("Text", "Font.Size")
  Tap,      // moves by the keys
  TapSize,  // sizes by the keys
};

struct TKideMergeKey {
  TKideMergeKind Kind = TKideMergeKind::None;
  QString Key;
};

struct TKidePlaceEntry {
  int Path = -1;
  int BeforeParent = -1; // the container before; -1 when the component was put in
  int BeforeIndex = -1;
  int AfterParent = -1; // the container after; -1 when it was taken out
  int AfterIndex = -1;
  int Stream = -1; // its subtree in Streams, when it was put in or taken out
  bool PutIn() const { return BeforeParent < 0; }
  bool TakenOut() const { return AfterParent < 0; }
};

struct TKideMoves {
  std::vector<int> Paths;
  // Left and Top before per path; when not Uniform, Left and Top after follow them.
  std::vector<double> Values;
  bool Uniform = false; // every control moved by (Dx, Dy): after = before + offset
  double Dx = 0, Dy = 0;
  int Count() const { return static_cast<int>(Paths.size()); }
  double Before(int i, int axis) const { return Values[static_cast<size_t>(i * (Uniform ? 2 : 4) + axis)]; }
  double After(int i, int axis) const {
    return Uniform ? Before(i, axis) + (axis == 0 ? Dx : Dy) : Values[static_cast<size_t>(i * 4 + 2 + axis)];
  }
};

struct TKideSizes {
  std::vector<int> Paths;
  std::vector<double> Values; // Width, Height before, Width, Height after, per path
  int Count() const { return static_cast<int>(Paths.size()); }
};

// A component whose values changed, by its path before and after (they differ when it
// was renamed).
struct TKideSubject {
  int Before = -1;
  int After = -1;
};

struct TKidePropEntry {
  static constexpr int NameLeaf = -1; // the component's name, not a published value
  int Subject = -1;
  int Leaf = NameLeaf; // the property's path in the pool
  QVariant Before, After; // a reference as the path the core resolves, "" for none
};

class TKideEditStep {
public:
  QString Text;
  TKideMergeKey Merge;
  // The components the edit was asked to change, as sorted path ids: merging needs the
  // same ones.
  std::vector<int> Scope;
  bool Removes = false; // a deletion or a cut: what Undo Delete undoes

  std::vector<TKidePlaceEntry> Places;
  std::vector<QByteArray> Streams;
  TKideMoves Moves;
  TKideSizes Sizes;
  std::vector<TKideSubject> Subjects;
  std::vector<TKidePropEntry> Props;

  // The page the active report names as shown, before and after: undo puts it back with
  // everything else the project saves.
  int ViewReport = -1;
  QString ViewBefore, ViewAfter;

  bool Empty() const { return Places.empty() && Moves.Paths.empty() && Sizes.Paths.empty() && Props.empty(); }
  // Whether later, pushed right after this step, is the same edit continued.
  bool CanMerge(const TKideEditStep &later) const;
  // Takes later into this step: its values before stay, later's after become its own.
  void MergeWith(const TKideEditStep &later);
};

// The moves of controls from (x, y) before to (x, y) after, packed as one offset when that
// gives every place after exactly.
TKideMoves KidePackMoves(const std::vector<int> &paths, const std::vector<std::array<double, 4>> &values);

// Whether two recorded values are the same value; numbers are compared by their bits, as
// the project stream writes them.
bool KideSameValue(const QVariant &a, const QVariant &b);
