/*
 * Turns a component into a path of names and finds the component again from such a path. Both
 * directions build item paths with ItemPath, so a path made here matches the resolver's index by
 * construction. The resolver splits a path at the dot, finds the item in one index and the name in
 * a second one kept for each item. The indexes hold plain pointers, so Forget has to run after a
 * change to the tree or its names and before the next Find.
 */
#include "context/kidecomponentpath.h"

#include "kvcore/kvclass.h"
#include "kvcore/kvproj.h"

#include <vector>

namespace {

bool IsItem(const TKivoComponent *c) { return dynamic_cast<const TKivoPage *>(c) || dynamic_cast<const TKivoProjectItem *>(c); }

QChar KindLetter(const TKivoComponent *item) {
  if (dynamic_cast<const TKivoReport *>(item))
    return QLatin1Char('R');
  if (dynamic_cast<const TKivoGlobalPage *>(item))
    return QLatin1Char('G');
  if (dynamic_cast<const TKivoDataObject *>(item))
    return QLatin1Char('D');
  return QLatin1Char('O');
}

// An item without a parent fails both casts and gets the question mark. Index keys begin with r,
// g, d or o, so such a path matches none of them.
QString ItemPath(const TKivoComponent *item) {
  const TKivoComponent *parent = item->Parent();
  if (dynamic_cast<const TKivoReport *>(parent) && dynamic_cast<const TKivoPage *>(item))
    return QLatin1Char('R') + parent->Name() + QLatin1Char('/') + item->Name();
  if (dynamic_cast<const TKivoProjectManager *>(parent))
    return KindLetter(item) + item->Name();
  // An item that is no part of a project: the path finds nothing.
  return QLatin1Char('?') + item->Name();
}

} // namespace

QString KideComponentPath(const TKivoComponent *c) {
  if (!c || dynamic_cast<const TKivoProjectManager *>(c))
    return QString();
  if (IsItem(c))
    return ItemPath(c);
  // The search for the enclosing item starts at the parent. Without an item the result is like
  // "?.Text3", whose item part "?" is not in the index.
  const TKivoComponent *item = c->Parent() ? c->Parent()->ProjectItem() : nullptr;
  if (!item)
    return QStringLiteral("?.") + c->Name();
  return ItemPath(item) + QLatin1Char('.') + c->Name();
}

void TKidePathResolver::Forget() {
  FItemsBuilt = false;
  FItems.clear();
  FNames.clear();
  FLastItemPath.clear();
  FLastItem = nullptr;
}

TKivoComponent *TKidePathResolver::FindItem(QStringView itemPath) {
  // A miss is stored as nil and so is looked up again. The comparison here is exact; a path in
  // other case goes on to the lower-case index.
  if (FLastItem && itemPath == FLastItemPath)
    return FLastItem;
  if (!FItemsBuilt) {
    FItemsBuilt = true;
    // Inserting keeps the last of equal keys, so walking from the back keeps the first, as
    // the core's own lookups find it.
    for (auto it = FProject->Children().rbegin(); it != FProject->Children().rend(); ++it) {
      FItems.insert(ItemPath(it->get()).toLower(), it->get());
      if (dynamic_cast<const TKivoReport *>(it->get()))
        for (auto page = (*it)->Children().rbegin(); page != (*it)->Children().rend(); ++page)
          if (dynamic_cast<const TKivoPage *>(page->get()))
            FItems.insert(ItemPath(page->get()).toLower(), page->get());
    }
  }
  TKivoComponent *item = FItems.value(itemPath.toString().toLower(), nullptr);
  FLastItemPath = itemPath.toString();
  FLastItem = item;
  return item;
}

namespace {
// Every component below item in pre-order, children in order: of two equal names the one a
// depth-first search meets first comes first.
template <class F> void EachBelow(const TKivoComponent *item, F &&fn) {
  // The stack hands back the last one pushed, so children are pushed in reverse. With children A
  // and B, and A1 below A, the visits run A, A1, B.
  std::vector<TKivoComponent *> stack;
  for (auto it = item->Children().rbegin(); it != item->Children().rend(); ++it)
    stack.push_back(it->get());
  while (!stack.empty()) {
    TKivoComponent *c = stack.back();
    stack.pop_back();
    fn(c);
    for (auto it = c->Children().rbegin(); it != c->Children().rend(); ++it)
      stack.push_back(it->get());
  }
}
} // namespace

TKidePathResolver::TItemNames &TKidePathResolver::NamesOf(TKivoComponent *item) {
  auto names = FNames.find(item);
  if (names != FNames.end())
    return *names;
  names = FNames.insert(item, {});
  EachBelow(item, [&](TKivoComponent *c) {
    // Inserting would replace an earlier entry, so the test keeps the first component met.
    if (!names->Exact.contains(c->Name()))
      names->Exact.insert(c->Name(), c);
  });
  return *names;
}

TKivoComponent *TKidePathResolver::Find(const QString &path) {
  if (!FProject)
    return nullptr;
  if (path.isEmpty())
    return FProject;
  // Without a dot the whole path names an item; otherwise all that follows the first dot is the
  // name.
  const qsizetype dot = path.indexOf(QLatin1Char('.'));
  TKivoComponent *item = FindItem(dot < 0 ? QStringView(path) : QStringView(path).left(dot));
  if (!item || dot < 0)
    return item;
  TItemNames &names = NamesOf(item);
  // The name as the path spells it, read in place.
  const QString name = QString::fromRawData(path.constData() + dot + 1, path.size() - dot - 1);
  if (TKivoComponent *c = names.Exact.value(name, nullptr))
    return c;
  // For "RReport1/Page1.text3" the exact index misses Text3 and this one finds it under "text3".
  // An empty index counts as not yet built.
  if (names.Lower.isEmpty())
    EachBelow(item, [&](TKivoComponent *c) {
      if (const QString key = c->Name().toLower(); !names.Lower.contains(key))
        names.Lower.insert(key, c);
    });
  return names.Lower.value(name.toLower(), nullptr);
}
