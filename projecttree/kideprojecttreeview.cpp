/*
 * Turns raw mouse and key input on the tree into signals and paints each row with its state image
 * in front. A press clears the armed drag before it is announced, so a listener can arm a new one
 * from its mousePressed handler. Later moves then measure their distance from that point until
 * dragStarting is sent or the button is released. The delegate reserves the same extra width when
 * it measures a row as when it paints one.
 */
#include "projecttree/kideprojecttreeview.h"

#include "projecttree/kideprojecttreemodel.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

TProjectTreeView::TProjectTreeView(QWidget *parent) : QTreeView(parent) {
  // The view does not own a delegate set this way; the parent passed here is what deletes it.
  setItemDelegate(new TProjectTreeDelegate(this));
}

void TProjectTreeView::ArmDrag(const QPoint &pos) {
  FDragFrom = pos;
  FDragArmed = true;
}

void TProjectTreeView::mousePressEvent(QMouseEvent *event) {
  FDragArmed = false;
  const QPoint pos = event->position().toPoint();
  const QModelIndex index = indexAt(pos);
  QTreeView::mousePressEvent(event);
  // A press left of a node's image and text, on its expand arrow, only opens or closes it.
  if (index.isValid() && pos.x() < visualRect(index).left())
    return;
  emit mousePressed(event->button(), event->modifiers(), pos);
}

void TProjectTreeView::keyPressEvent(QKeyEvent *event) {
  if (event->key() == Qt::Key_F2 && event->modifiers() == Qt::NoModifier && currentIndex().isValid()) {
    emit renameRequested(currentIndex());
    event->accept();
    return;
  }
  QTreeView::keyPressEvent(event);
}

void TProjectTreeView::mouseMoveEvent(QMouseEvent *event) {
  // While armed, left-button moves stop here, so the base class cannot start its own selection or
  // drag. With a drag distance of 10, a move of (6, 3) counts 9 and waits, and (6, 4) counts 10
  // and starts.
  if (FDragArmed && (event->buttons() & Qt::LeftButton)) {
    if ((event->position().toPoint() - FDragFrom).manhattanLength() >= QApplication::startDragDistance()) {
      // Disarmed before the signal, so moves arriving while a handler runs the drag cannot start a
      // second one.
      FDragArmed = false;
      emit dragStarting();
    }
    return;
  }
  QTreeView::mouseMoveEvent(event);
}

void TProjectTreeView::mouseReleaseEvent(QMouseEvent *event) {
  FDragArmed = false;
  QTreeView::mouseReleaseEvent(event);
}

void TProjectTreeView::mouseDoubleClickEvent(QMouseEvent *event) {
  QTreeView::mouseDoubleClickEvent(event);
  if (event->button() == Qt::LeftButton)
    emit mouseDoubleClicked(event->position().toPoint());
}

// ---------------------------------------------------------------------------------------

int TProjectTreeDelegate::StateWidth(const QStyleOptionViewItem &option) { return option.decorationSize.width() + 2; }

void TProjectTreeDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option,
                                 const QModelIndex &index) const {
  // The row's background first, under the state image too, so a highlight has no gap.
  QStyleOptionViewItem full(option);
  initStyleOption(&full, index);
  const QWidget *widget = option.widget;
  QStyle *style = widget ? widget->style() : QApplication::style();
  style->drawPrimitive(QStyle::PE_PanelItemViewItem, &full, painter, widget);
  const QIcon state = index.data(TProjectTreeModel::StateImageRole).value<QIcon>();
  const QSize size = option.decorationSize;
  if (!state.isNull()) {
    const QRect square(option.rect.left(), option.rect.top() + (option.rect.height() - size.height()) / 2, size.width(),
                       size.height());
    state.paint(painter, square);
  }
  QStyleOptionViewItem rest(option);
  // With 16-pixel icons, the normal image and text start 18 pixels further right, the amount
  // sizeHint adds to the width.
  rest.rect.setLeft(option.rect.left() + StateWidth(option));
  QStyledItemDelegate::paint(painter, rest, index);
}

QSize TProjectTreeDelegate::sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const {
  QSize size = QStyledItemDelegate::sizeHint(option, index);
  size.rwidth() += StateWidth(option);
  size.setHeight(std::max(size.height(), option.decorationSize.height() + 2));
  return size;
}
