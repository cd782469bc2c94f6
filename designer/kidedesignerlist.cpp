/*
 * Keeps a duplicate-free list of designers in entry order, holding plain pointers that it never
 * deletes.
 */
#include "designer/kidedesignerlist.h"

#include "designer/kidedesigner.h"

#include "context/kidecontext.h"

#include <algorithm>

namespace {
// Built on the first call, so static initialisers elsewhere can already use it.
std::vector<TKIDEDesigner *> &List() {
  static std::vector<TKIDEDesigner *> list;
  return list;
}
} // namespace

const std::vector<TKIDEDesigner *> &KideDesignerList() { return List(); }

void KideDesignerListAdd(TKIDEDesigner *designer) {
  auto &list = List();
  if (!designer || std::find(list.begin(), list.end(), designer) != list.end())
    return;
  list.push_back(designer);
  if (list.size() == 1 && designer->Context())
    designer->Context()->SetCurrentDesigner(designer);
}

// An absent or null pointer changes nothing; the context's current designer is not touched here.
void KideDesignerListRemove(TKIDEDesigner *designer) { std::erase(List(), designer); }
