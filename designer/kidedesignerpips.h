#pragma once
// The designer's list of live sizing handles. The list is kept here rather than in the
// core's base so that a selection of thousands of controls can drop all its handles at
// once instead of one control at a time.

#include "kvcore/kvdesignerpips.h"

#include <memory>
#include <vector>

class TKIDEDesignerPips : public TKivoDesignerPips {
public:
  using TKivoDesignerPips::TKivoDesignerPips;

  int Count() const override { return static_cast<int>(PipList.size()); }
  // Raises the core's error for an index out of range.
  TKivoPip *Items(int index) const override;
  void Add(int index, TKivoControl *control, Qt::CursorShape cursor, double x, double y) override;
  void Update(int index, TKivoControl *control, double x, double y) override;
  // Frees every handle of the control, scanning from the end.
  void Remove(TKivoControl *control) override;
  void Switch(TKivoPip *pip, int index) override;
  void Reset() override;
  // Frees every handle.
  void Clear() { PipList.clear(); }

  // The first handle in list order whose square holds the designer point.
  TKivoPip *FindPipAt(const QPoint &p) const;

private:
  std::vector<std::unique_ptr<TKivoPip>> PipList;
};
