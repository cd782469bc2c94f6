#pragma once
// What the other rooms ask of the project tree.

class QWidget;
class TKivoComponent;

class IKideProjectTree {
public:
  virtual ~IKideProjectTree() = default;
  // The tree control; keys count as the tree's while it or a child has the focus.
  virtual QWidget *TreeControl() const = 0;
  // Expands the parents of the component's node and scrolls it into view; false when the
  // component has no node.
  virtual bool ShowNode(TKivoComponent *component) = 0;
  virtual void ExpandAll() = 0;
  virtual void CollapseAll() = 0;
};
