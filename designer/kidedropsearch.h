#pragma once
// Finds where dropped controls go: the innermost control at a point that takes a child
// of a class, passing over what is being dragged (a control never goes into itself, its
// own children or another control moving with it). Each container's children are filed
// once per search object, when first searched, so a drop of n controls costs about n
// lookups, and a drag that asks at every step costs a lookup a step.
//
//   TKideDropSearch search(dragged);
//   TKivoComponent *into = search.Within(page, middle, control->ClassType()); // nil: none

#include "designer/kidechildindex.h"

#include <memory>
#include <unordered_map>
#include <unordered_set>

class TKideDropSearch {
public:
  // dragged must outlive the search.
  explicit TKideDropSearch(const std::unordered_set<const TKivoComponent *> &dragged) : FDragged(dragged) {}

  // Among the children of parent, the last one painted at pt first.
  TKivoControl *Within(const TKivoComponent *parent, const TKivoPoint &pt, const TKivoClassInfo *cls);

private:
  const std::unordered_set<const TKivoComponent *> &FDragged;
  std::unordered_map<const TKivoComponent *, std::unique_ptr<TKideChildIndex>> FIndexes;
};
