#pragma once
// The project tree's nodes: the record each node carries (what the tree's text and image
// events read), and the node that holds it in the tree.

#include "kvcore/kvclass.h"

#include <QString>
#include <memory>
#include <vector>

// The category nodes under the project's root node. A node is a category exactly when its
// marker is one of these; it then stands for no object.
enum TProjectCategory : int {
  pcNone = 0,
  pcReportLibrary = 1,
  pcGlobalPageCatalog = 2,
  pcDataViewDictionary = 3,
};

struct TProjectNodeData {
  QString Text;
  // The project object the node stands for: the project manager for the root, a report,
  // page, data object or component otherwise; nil for a category. It reads as nil once the
  // object is freed, so a node left behind by a deletion can never be taken for a live one.
  TKivoComponentRef Item;
  int Category = pcNone;
  int ImageIndex = -1;
  int StateIndex = -1;

  bool IsCategory() const { return Category != pcNone; }
};

struct TProjectNode {
  TProjectNodeData Data;
  TProjectNode *Parent = nullptr;
  // The node's place among its parent's children, kept up to date by the model.
  int Row = 0;
  // The object the node was indexed under; compared, never followed, as it may be gone.
  const TKivoComponent *Key = nullptr;
  std::vector<std::unique_ptr<TProjectNode>> Children;
  // The component's ChildrenStamp when the children were last made to mirror its own.
  std::uint64_t SyncedStamp = 0;

  int ChildCount() const { return static_cast<int>(Children.size()); }
  TProjectNode *Child(int row) const { return Children[static_cast<size_t>(row)].get(); }
};
