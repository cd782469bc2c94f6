/*
 * Searches depth first, so an accepting container nested deeper wins over the one that holds it.
 */
#include "designer/kidedropsearch.h"

#include "kvcore/kvdesigner.h"

TKivoControl *TKideDropSearch::Within(const TKivoComponent *parent, const TKivoPoint &pt, const TKivoClassInfo *cls) {
  if (parent->ChildCount() == 0)
    return nullptr;
  // The reference outlasts the insertions made by the recursion below, because an unordered_map
  // does not move its elements.
  std::unique_ptr<TKideChildIndex> &index = FIndexes[parent];
  if (!index)
    index = std::make_unique<TKideChildIndex>(parent, FDragged);
  for (TKivoControl *child : index->At(pt)) {
    if (TKivoControl *inner = Within(child, pt, cls))
      return inner;
    if (KivoContainerAccepts(child, cls))
      return child;
  }
  return nullptr;
}
