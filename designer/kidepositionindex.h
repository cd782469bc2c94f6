#pragma once
// Controls by the point their top-left corner sits on, so that "does a control sit exactly
// here?" (equal within the designer's tolerance, FEQ) is a few hash lookups instead of a
// walk over every child of a container. Placing pasted copies asks it once for every copy
// and every step it moves them; a drop or an alignment that asks the same can use it too.
//
//   TKidePositionIndex others;
//   for (const auto &child : container->Children())
//     if (auto *c = dynamic_cast<const TKivoControl *>(child.get()); c && !pasted.count(c))
//       others.Add(c);
//   if (others.Occupied(copy->Left(), copy->Top())) ...
//
// The index holds pointers and does not follow moves: it is made for one question about
// controls that stay where they are while it lives.

#include <cstdint>
#include <unordered_map>
#include <vector>

class TKivoControl;

class TKidePositionIndex {
public:
  void Add(const TKivoControl *control);
  // Whether a control of the index other than except has its top-left corner at
  // (left, top), equal within the tolerance.
  bool Occupied(double left, double top, const TKivoControl *except = nullptr) const;
  int Count() const { return FCount; }

private:
  // Cells as wide as the tolerance: two equal coordinates lie in the same cell or in
  // neighbouring ones.
  struct TCell {
    std::int64_t X, Y;
    bool operator==(const TCell &o) const { return X == o.X && Y == o.Y; }
  };
  struct TCellHash {
    std::size_t operator()(const TCell &c) const noexcept;
  };
  static bool CellOf(double x, double y, TCell &cell);
  std::unordered_multimap<TCell, const TKivoControl *, TCellHash> FCells;
  // Corners too far out for a cell number; compared one by one (a damaged file's).
  std::vector<const TKivoControl *> FFarOut;
  int FCount = 0;
};
