#pragma once
// The project tree's model: the nodes of the tree, one column, with an index from each
// object to its node so that finding a component's node costs one lookup however large
// the project is.
//
//   TProjectNode *reports = model.AddTreeNode(root, Trans("Report Library"), nullptr, pcReportLibrary);
//   TProjectNode *node = model.AddTreeNode(reports, report->Name(), report);
//   model.FindNode(report) == node;
//
// A component has at most one node (the tree that fills the model sees to that), so the
// node the index answers is also the first one a walk in pre-order would meet.

#include "projecttree/kideprojectnode.h"

#include <QAbstractItemModel>
#include <QHash>
#include <QIcon>
#include <functional>
#include <utility>
#include <vector>

class TProjectTreeModel : public QAbstractItemModel {
  Q_OBJECT
public:
  // The state image of a node, beside its normal image (Qt::DecorationRole).
  static constexpr int StateImageRole = Qt::UserRole + 1;
  // Gives the icon of an index into the tree's image list.
  using TIconSource = std::function<QIcon(int imageIndex)>;

  explicit TProjectTreeModel(QObject *parent = nullptr);
  ~TProjectTreeModel() override;

  QModelIndex index(int row, int column, const QModelIndex &parent = QModelIndex()) const override;
  QModelIndex parent(const QModelIndex &child) const override;
  int rowCount(const QModelIndex &parent = QModelIndex()) const override;
  int columnCount(const QModelIndex &parent = QModelIndex()) const override;
  QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
  Qt::ItemFlags flags(const QModelIndex &index) const override;

  void SetIconSource(TIconSource source) { FIconSource = std::move(source); }

  // Brackets a batch of changes that the views take in once, as after a reset, instead of
  // node by node; they nest.
  void BeginUpdate();
  void EndUpdate();
  bool Updating() const { return FUpdateDepth > 0; }

  // The invisible root; its children are the tree's top-level nodes.
  TProjectNode *Root() const { return FRoot.get(); }
  // Removes every node.
  void Clear();
  // A new child of parent (a top-level node when parent is nil) at row, or last when row
  // is out of range, standing for item or for a category.
  TProjectNode *AddTreeNode(TProjectNode *parent, const QString &text, TKivoComponent *item, int category = pcNone,
                            int row = -1);
  // Takes the node and everything under it out of the tree.
  void RemoveNode(TProjectNode *node);
  // Moves the node (with its children) under newParent, to the row it has there afterwards.
  void MoveNode(TProjectNode *node, TProjectNode *newParent, int row);
  // The node of the object, or nil.
  TProjectNode *FindNode(const TKivoComponent *object) const;
  // Removes the nodes whose object has been freed; returns how many went.
  int Prune();

  void SetText(TProjectNode *node, const QString &text);
  // Sets the state images of many nodes, telling the views once for each parent.
  void SetStates(const std::vector<std::pair<TProjectNode *, int>> &states);
  // Gives every node the image index fn returns for it, telling the views once for each
  // parent.
  void UpdateImageIndexes(const std::function<int(const TProjectNode &)> &fn);

  QModelIndex IndexOf(const TProjectNode *node) const;
  TProjectNode *NodeOf(const QModelIndex &index) const;
  // Nodes in the tree, the invisible root not counted.
  int NodeCount() const { return FNodeCount; }

private:
  void Unindex(TProjectNode *node);
  static void Renumber(TProjectNode *parent, int from);
  // Tells the views that the rows of each parent between the lowest and highest changed.
  void TellChanged(const std::vector<TProjectNode *> &nodes, int role);

  std::unique_ptr<TProjectNode> FRoot;
  QHash<const TKivoComponent *, TProjectNode *> FIndex;
  TIconSource FIconSource;
  int FUpdateDepth = 0;
  int FNodeCount = 0;
};
