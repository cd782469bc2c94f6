#pragma once
// The project tree's control: a tree view that reports the presses and double clicks the
// project tree acts on, starts a drag once the pointer has moved far enough from an armed
// press, and draws each node's state image in front of its normal image.

#include <QPoint>
#include <QStyledItemDelegate>
#include <QTreeView>

class TProjectTreeView : public QTreeView {
  Q_OBJECT
public:
  explicit TProjectTreeView(QWidget *parent = nullptr);

  // The next move with the left button held, at the platform's drag distance from the
  // press at pos, begins a drag (dragStarting); a release or another press disarms it.
  void ArmDrag(const QPoint &pos);
  void DisarmDrag() { FDragArmed = false; }
  bool DragArmed() const { return FDragArmed; }

signals:
  // After the view's own handling (its highlight, the expand buttons): a press at pos in
  // viewport coordinates.
  void mousePressed(Qt::MouseButton button, Qt::KeyboardModifiers modifiers, const QPoint &pos);
  void mouseDoubleClicked(const QPoint &pos);
  void dragStarting();
  // F2 on the current node: its component is to be renamed.
  void renameRequested(const QModelIndex &index);

protected:
  void keyPressEvent(QKeyEvent *event) override;
  void mousePressEvent(QMouseEvent *event) override;
  void mouseMoveEvent(QMouseEvent *event) override;
  void mouseReleaseEvent(QMouseEvent *event) override;
  void mouseDoubleClickEvent(QMouseEvent *event) override;

private:
  QPoint FDragFrom;
  bool FDragArmed = false;
};

// Draws the state image (the model's StateImageRole) in a square of the icon size before
// what the standard delegate draws.
class TProjectTreeDelegate : public QStyledItemDelegate {
  Q_OBJECT
public:
  using QStyledItemDelegate::QStyledItemDelegate;
  void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
  QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;

private:
  static int StateWidth(const QStyleOptionViewItem &option);
};
