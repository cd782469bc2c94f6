/*
 * Lists component names page by page: the component's own page first, then the other candidate
 * pages in order of page name. Each page's tree is walked into a sorted map, and the map is
 * emptied into the callback before the next page starts. Sorting and the removal of duplicates
 * therefore hold within one page, not over the whole list.
 */
#include "core/kidecomponentnames.h"

#include "kvcore/components/kvshape.h"
#include "kvcore/kvproj.h"

#include <QMap>
#include <algorithm>
#include <vector>

namespace {

// Sorted without regard to case and without duplicates, as the names are listed.
using TNameList = QMap<QString, std::pair<QString, TKivoComponent *>>;

void AddName(TNameList &names, const QString &name, TKivoComponent *c) {
  // Of "Edit1" and "EDIT1" the one met first stays, in its own spelling.
  const QString key = name.toLower();
  if (!names.contains(key))
    names.insert(key, {name, c});
}

void CollectPage(TKivoPage *page, bool ownPage, TKivoComponentFilter filter, void *filterArg, TNameList &names) {
  if (!filter || filter(page, filterArg))
    AddName(names, page->Name(), page);
  // Every component the page owns, however deep it lies in containers.
  std::vector<TKivoComponent *> stack;
  // Pushed in reverse so that children come off the stack in their own order, which decides who
  // keeps a duplicate name.
  for (auto it = page->Children().rbegin(); it != page->Children().rend(); ++it)
    stack.push_back(it->get());
  while (!stack.empty()) {
    TKivoComponent *c = stack.back();
    stack.pop_back();
    // Children are pushed before the tests below, so a container that is turned down still has its
    // contents offered.
    for (auto it = c->Children().rbegin(); it != c->Children().rend(); ++it)
      stack.push_back(it->get());
    // Plain shapes carry no data and are never a reference target.
    if (c->InheritsFrom(TKivoShape::StaticClass()))
      continue;
    if (filter && !filter(c, filterArg))
      continue;
    AddName(names, ownPage ? c->Name() : page->Name() + QLatin1Char('.') + c->Name(), c);
  }
}

void Hand(TNameList &names, const TKivoGetNameProc &nameProc) {
  for (const auto &[name, component] : std::as_const(names))
    nameProc(name, component);
  // The caller reuses the map; names left in it would be handed over again with the next page.
  names.clear();
}

} // namespace

void KideGetComponentNames(TKivoComponentFilter filter, TKivoComponent *component, void *filterArg,
                           const TKivoGetNameProc &nameProc) {
  if (!nameProc)
    return;
  TKivoPage *own = component ? component->Page() : nullptr;
  TKivoProjectManager *pm = component && component->ProjectManager() ? component->ProjectManager() : ProjectManager;

  std::vector<TKivoPage *> candidates;
  if (pm) {
    // A component on a global page gets no report pages, only the other global pages.
    if (TKivoReport *report = pm->ActiveReport(); report && (!own || !own->IsGlobalPage()))
      for (int i = 0; i < report->PageCount(); ++i)
        if (report->GetPage(i) != own)
          candidates.push_back(report->GetPage(i));
    for (int i = 0; i < pm->GlobalPageCount(); ++i)
      if (pm->GetGlobalPage(i) != own)
        candidates.push_back(pm->GetGlobalPage(i));
  }
  // Stable, so a report page stays before a global page of the same name.
  std::stable_sort(candidates.begin(), candidates.end(), [](TKivoPage *a, TKivoPage *b) {
    return a->Name().compare(b->Name(), Qt::CaseInsensitive) < 0;
  });

  TNameList names;
  if (own) {
    CollectPage(own, true, filter, filterArg, names);
    Hand(names, nameProc);
  }
  for (TKivoPage *page : candidates) {
    CollectPage(page, false, filter, filterArg, names);
    Hand(names, nameProc);
  }
}
