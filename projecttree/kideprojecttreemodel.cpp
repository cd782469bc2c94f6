/*
 * Owns the nodes as a tree of unique pointers under an invisible root, and keeps each node's Row,
 * the index from object to node and the node count in step with it. Views reach a node through the
 * raw pointer stored in its QModelIndex. A structural change is announced, made, renumbered and
 * then closed, except inside a BeginUpdate/EndUpdate bracket, where one model reset stands in for
 * the row signals. Changes of text, image or state are written to the node first and reach the
 * views through TellChanged.
 */
#include "projecttree/kideprojecttreemodel.h"

#include <algorithm>
#include <unordered_map>

TProjectTreeModel::TProjectTreeModel(QObject *parent)
    : QAbstractItemModel(parent), FRoot(std::make_unique<TProjectNode>()) {}

TProjectTreeModel::~TProjectTreeModel() = default;

// ---------------------------------------------------------------------------------------
// What the views read

QModelIndex TProjectTreeModel::index(int row, int column, const QModelIndex &parent) const {
  // An invalid parent index stands for the invisible root, so the top level is read like any
  // other.
  const TProjectNode *p = parent.isValid() ? NodeOf(parent) : FRoot.get();
  if (!p || column != 0 || row < 0 || row >= p->ChildCount())
    return {};
  return createIndex(row, 0, p->Child(row));
}

QModelIndex TProjectTreeModel::parent(const QModelIndex &child) const {
  const TProjectNode *node = NodeOf(child);
  if (!node || !node->Parent || node->Parent == FRoot.get())
    return {};
  // The parent's stored Row becomes its index row, so a Row left stale by a change would hand the
  // views a wrong index.
  return createIndex(node->Parent->Row, 0, node->Parent);
}

int TProjectTreeModel::rowCount(const QModelIndex &parent) const {
  // By Qt's convention only column 0 has children.
  if (parent.column() > 0)
    return 0;
  const TProjectNode *p = parent.isValid() ? NodeOf(parent) : FRoot.get();
  return p ? p->ChildCount() : 0;
}

int TProjectTreeModel::columnCount(const QModelIndex &) const { return 1; }

QVariant TProjectTreeModel::data(const QModelIndex &index, int role) const {
  const TProjectNode *node = NodeOf(index);
  if (!node)
    return {};
  switch (role) {
  case Qt::DisplayRole: return node->Data.Text;
  case Qt::DecorationRole: return FIconSource ? FIconSource(node->Data.ImageIndex) : QIcon();
  case StateImageRole: return FIconSource ? FIconSource(node->Data.StateIndex) : QIcon();
  default: return {};
  }
}

Qt::ItemFlags TProjectTreeModel::flags(const QModelIndex &index) const {
  // Without Qt::ItemIsDragEnabled the view begins no item drag of its own; drags come from
  // TProjectTreeView::ArmDrag.
  return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::NoItemFlags;
}

QModelIndex TProjectTreeModel::IndexOf(const TProjectNode *node) const {
  // The root maps to the invalid index, which is also what the begin...Rows calls expect as the
  // parent of top-level rows.
  if (!node || node == FRoot.get())
    return {};
  return createIndex(node->Row, 0, const_cast<TProjectNode *>(node));
}

TProjectNode *TProjectTreeModel::NodeOf(const QModelIndex &index) const {
  // An index of another model is refused before the cast, since its internal pointer need not be a
  // node.
  if (!index.isValid() || index.model() != this)
    return nullptr;
  return static_cast<TProjectNode *>(index.internalPointer());
}

// ---------------------------------------------------------------------------------------
// Changes

void TProjectTreeModel::BeginUpdate() {
  // Only the outermost bracket resets: depth 0 to 1 begins it, 1 to 2 and 2 to 1 are silent, 1 to
  // 0 ends it.
  if (FUpdateDepth++ == 0)
    beginResetModel();
}

void TProjectTreeModel::EndUpdate() {
  // An unmatched call is ignored, so the depth cannot turn negative and upset later brackets.
  if (FUpdateDepth == 0)
    return;
  if (--FUpdateDepth == 0)
    endResetModel();
}

void TProjectTreeModel::Clear() {
  BeginUpdate();
  // This frees every node but the root, so node pointers kept by callers dangle from here on.
  FRoot->Children.clear();
  FIndex.clear();
  FNodeCount = 0;
  EndUpdate();
}

void TProjectTreeModel::Renumber(TProjectNode *parent, int from) {
  for (int i = std::max(0, from); i < parent->ChildCount(); ++i)
    parent->Child(i)->Row = i;
}

TProjectNode *TProjectTreeModel::AddTreeNode(TProjectNode *parent, const QString &text, TKivoComponent *item,
                                             int category, int row) {
  if (!parent)
    parent = FRoot.get();
  // With three children, row -1 or 7 becomes 3, the place after the last.
  if (row < 0 || row > parent->ChildCount())
    row = parent->ChildCount();
  auto owned = std::make_unique<TProjectNode>();
  TProjectNode *node = owned.get();
  node->Parent = parent;
  node->Data.Text = text;
  node->Data.Category = item ? pcNone : category;
  node->Data.Item.Set(item);
  // Key keeps the bare address after the object is freed, so that Unindex can still find the
  // entry.
  node->Key = item;

  if (!Updating())
    beginInsertRows(IndexOf(parent), row, row);
  parent->Children.insert(parent->Children.begin() + row, std::move(owned));
  Renumber(parent, row);
  ++FNodeCount;
  if (item) {
    // A node left for a freed object at the same address gives way to the live one.
    auto it = FIndex.find(item);
    // An entry whose object is still live is kept, so a second node for the same item would stay
    // out of the index.
    if (it == FIndex.end() || it.value()->Data.Item.Get() != item)
      FIndex.insert(item, node);
  }
  if (!Updating())
    endInsertRows();
  return node;
}

// Must run before the nodes are destroyed, as it reads the whole subtree to take it out of the
// index and the count.
void TProjectTreeModel::Unindex(TProjectNode *node) {
  std::vector<TProjectNode *> stack{node};
  while (!stack.empty()) {
    TProjectNode *n = stack.back();
    stack.pop_back();
    --FNodeCount;
    if (n->Key) {
      auto it = FIndex.find(n->Key);
      // The address may have been reused and indexed for a newer node; that entry stays.
      if (it != FIndex.end() && it.value() == n)
        FIndex.erase(it);
    }
    for (const auto &c : n->Children)
      stack.push_back(c.get());
  }
}

void TProjectTreeModel::RemoveNode(TProjectNode *node) {
  if (!node || node == FRoot.get() || !node->Parent)
    return;
  TProjectNode *parent = node->Parent;
  // Parent and row are copied first because the erase below destroys the node.
  const int row = node->Row;
  if (!Updating())
    beginRemoveRows(IndexOf(parent), row, row);
  Unindex(node);
  parent->Children.erase(parent->Children.begin() + row);
  Renumber(parent, row);
  if (!Updating())
    endRemoveRows();
}

void TProjectTreeModel::MoveNode(TProjectNode *node, TProjectNode *newParent, int row) {
  if (!node || node == FRoot.get() || !node->Parent)
    return;
  if (!newParent)
    newParent = FRoot.get();
  // A node never goes under itself or its own children.
  for (const TProjectNode *p = newParent; p; p = p->Parent)
    if (p == node)
      return;
  TProjectNode *oldParent = node->Parent;
  const int oldRow = node->Row;
  // The row is the final one, after the node has left its old place: among four siblings the
  // highest is 3, under another parent with four children it is 4.
  const int last = newParent == oldParent ? newParent->ChildCount() - 1 : newParent->ChildCount();
  row = std::clamp(row, 0, std::max(0, last));
  if (newParent == oldParent && row == oldRow)
    return;
  // The views count the destination before the node leaves its place.
  const int viewRow = newParent == oldParent && row > oldRow ? row + 1 : row;
  const bool tell = !Updating();
  // Moving row 1 to final row 3 under one parent passes 4 here, while moving 3 to 1 passes 1. If
  // Qt refuses the move, nothing has been changed yet.
  if (tell && !beginMoveRows(IndexOf(oldParent), oldRow, oldRow, IndexOf(newParent), viewRow))
    return;
  // Only ownership moves; the node keeps its address, so the index entries for it and its children
  // stay valid.
  std::unique_ptr<TProjectNode> owned = std::move(oldParent->Children[static_cast<size_t>(oldRow)]);
  oldParent->Children.erase(oldParent->Children.begin() + oldRow);
  Renumber(oldParent, oldRow);
  owned->Parent = newParent;
  newParent->Children.insert(newParent->Children.begin() + row, std::move(owned));
  // Within one parent the rows change from the lower of the two places on: from 1 both for a move
  // from 1 to 3 and for one from 3 to 1.
  Renumber(newParent, std::min(row, newParent == oldParent ? oldRow : row));
  if (tell)
    endMoveRows();
}

TProjectNode *TProjectTreeModel::FindNode(const TKivoComponent *object) const {
  if (!object)
    return nullptr;
  auto it = FIndex.constFind(object);
  if (it == FIndex.constEnd())
    return nullptr;
  TProjectNode *node = it.value();
  // A new object may sit at a freed one's address, so a node counts only if its reference still
  // resolves to this very object.
  return node->Data.Item.Get() == object ? node : nullptr;
}

// Collects first and removes afterwards, so the walk never meets a destroyed node. Nothing below a
// dead node is collected, so no pointer in the list is freed by an earlier removal.
int TProjectTreeModel::Prune() {
  std::vector<TProjectNode *> dead;
  std::vector<TProjectNode *> stack;
  for (const auto &c : FRoot->Children)
    stack.push_back(c.get());
  while (!stack.empty()) {
    TProjectNode *n = stack.back();
    stack.pop_back();
    if (!n->Data.IsCategory() && !n->Data.Item) {
      dead.push_back(n); // its children go with it
      continue;
    }
    for (const auto &c : n->Children)
      stack.push_back(c.get());
  }
  const int before = FNodeCount;
  for (TProjectNode *n : dead)
    RemoveNode(n);
  // The count includes what went along: a dead node with three children under it gives 4.
  return before - FNodeCount;
}

void TProjectTreeModel::SetText(TProjectNode *node, const QString &text) {
  if (!node || node->Data.Text == text)
    return;
  node->Data.Text = text;
  TellChanged({node}, Qt::DisplayRole);
}

void TProjectTreeModel::TellChanged(const std::vector<TProjectNode *> &nodes, int role) {
  // Inside a bracket the closing reset makes the views read everything again.
  if (Updating() || nodes.empty())
    return;
  std::unordered_map<TProjectNode *, std::pair<int, int>> ranges;
  for (TProjectNode *n : nodes) {
    // Each parent gets one range: changed rows 2, 5 and 9 are told as 2 to 9, and the unchanged
    // rows between are merely read again.
    auto [it, added] = ranges.try_emplace(n->Parent, n->Row, n->Row);
    if (!added) {
      it->second.first = std::min(it->second.first, n->Row);
      it->second.second = std::max(it->second.second, n->Row);
    }
  }
  for (const auto &[parent, range] : ranges)
    emit dataChanged(IndexOf(parent->Child(range.first)), IndexOf(parent->Child(range.second)), {role});
}

void TProjectTreeModel::SetStates(const std::vector<std::pair<TProjectNode *, int>> &states) {
  std::vector<TProjectNode *> changed;
  changed.reserve(states.size());
  for (const auto &[node, state] : states)
    if (node && node->Data.StateIndex != state) {
      node->Data.StateIndex = state;
      changed.push_back(node);
    }
  TellChanged(changed, StateImageRole);
}

void TProjectTreeModel::UpdateImageIndexes(const std::function<int(const TProjectNode &)> &fn) {
  std::vector<TProjectNode *> changed;
  std::vector<TProjectNode *> stack;
  for (const auto &c : FRoot->Children)
    stack.push_back(c.get());
  while (!stack.empty()) {
    TProjectNode *n = stack.back();
    stack.pop_back();
    // fn must not add or remove nodes, as the stack holds raw pointers to those still to be
    // visited.
    const int image = fn(*n);
    if (image != n->Data.ImageIndex) {
      n->Data.ImageIndex = image;
      changed.push_back(n);
    }
    for (const auto &c : n->Children)
      stack.push_back(c.get());
  }
  TellChanged(changed, Qt::DecorationRole);
}
