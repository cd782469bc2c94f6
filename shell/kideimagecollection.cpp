/*
 * Keeps images in a growing vector and finds them through a hash from case-folded name to vector
 * position. Positions do not shift, because single items are not removed; only Clear drops them,
 * together with the hash.
 */
#include "shell/kideimagecollection.h"

#include "shell/kideimageengine.h"

int TKideImageCollection::IndexOf(const QString &name) const { return FIndex.value(name.toCaseFolded(), -1); }

// A repeated name does not replace the earlier item: adding "Cut" and then "CUT" gives indexes 0
// and 1, and IndexOf("cut") then returns 1.
int TKideImageCollection::Add(const QString &name, std::shared_ptr<const TKideImageSource> source) {
  const int index = Count();
  QIcon icon = TKideImageEngine::Icon(source);
  FItems.push_back({name, std::move(source), std::move(icon)});
  FIndex.insert(name.toCaseFolded(), index);
  return index;
}

void TKideImageCollection::Clear() {
  FItems.clear();
  FIndex.clear();
}

QString TKideImageCollection::Name(int index) const {
  return index >= 0 && index < Count() ? FItems[static_cast<size_t>(index)].Name : QString();
}

QIcon TKideImageCollection::Icon(int index) const {
  return index >= 0 && index < Count() ? FItems[static_cast<size_t>(index)].Icon : QIcon();
}

std::shared_ptr<const TKideImageSource> TKideImageCollection::Source(int index) const {
  return index >= 0 && index < Count() ? FItems[static_cast<size_t>(index)].Source : nullptr;
}
