#pragma once
// Images by name, in the order they were added. A name is found without regard to
// letter case; an index stays valid until the collection is cleared.

#include "shell/kideimagesource.h"

#include <QHash>
#include <QIcon>
#include <QString>
#include <memory>
#include <vector>

class TKideImageCollection {
public:
  int Count() const { return static_cast<int>(FItems.size()); }
  // The index of the image of that name, -1 when there is none.
  int IndexOf(const QString &name) const;
  // Adds the image under name and returns its index.
  int Add(const QString &name, std::shared_ptr<const TKideImageSource> source);
  void Clear();

  QString Name(int index) const;
  // The image as an icon drawn at any size; a null icon for an index out of range.
  QIcon Icon(int index) const;
  std::shared_ptr<const TKideImageSource> Source(int index) const;

private:
  struct TItem {
    QString Name;
    std::shared_ptr<const TKideImageSource> Source;
    QIcon Icon;
  };
  std::vector<TItem> FItems;
  QHash<QString, int> FIndex; // case-folded name to index
};
