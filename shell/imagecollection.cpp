/*
 * Stores images in a vector and finds their positions through a hash of case-folded names. Add
 * writes to both and Clear empties both, which keeps them in step.
 */
#include "shell/imagecollection.h"

#include "shell/imageengine.h"

int TKivoImageCollection::IndexOf(const QString &name) const { return FIndex.value(name.toCaseFolded(), -1); }

int TKivoImageCollection::Add(const QString &name, std::shared_ptr<const TKivoImageSource> source) {
  const int index = Count();
  // Made before the source is moved into the item below.
  QIcon icon = TKivoImageEngine::Icon(source);
  FItems.push_back({name, std::move(source), std::move(icon)});
  // A name added twice keeps both items, but the name then leads to the newer one.
  FIndex.insert(name.toCaseFolded(), index);
  return index;
}

void TKivoImageCollection::Clear() {
  FItems.clear();
  FIndex.clear();
}

QString TKivoImageCollection::Name(int index) const {
  return index >= 0 && index < Count() ? FItems[static_cast<size_t>(index)].Name : QString();
}

QIcon TKivoImageCollection::Icon(int index) const {
  return index >= 0 && index < Count() ? FItems[static_cast<size_t>(index)].Icon : QIcon();
}

std::shared_ptr<const TKivoImageSource> TKivoImageCollection::Source(int index) const {
  return index >= 0 && index < Count() ? FItems[static_cast<size_t>(index)].Source : nullptr;
}
