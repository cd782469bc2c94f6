#pragma once
// What the other rooms ask of the project tree.

class QString;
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

  // What the tree hears of the selection and the core (connected in KideWireRooms).
  // The selected components' nodes show their state.
  virtual void MirrorSelection() = 0;
  virtual void ComponentAdded(TKivoComponent *component) = 0;
  virtual void ComponentRenamed(TKivoComponent *component, const QString &name) = 0;
  // The component moved among its siblings or into another container.
  virtual void ComponentMoved(TKivoComponent *component) = 0;
  // The image manager loaded the tree images anew: every node takes its image again.
  virtual void UpdateImageIndexes() = 0;
};
