/*
 * Draws combo box items as sample lines, in the open list and in the closed box alike. The
 * delegate paints the list's rows and paintEvent the closed field, and both hand the work to
 * DrawItem, which picks the pen from the box's kind and the item's index.
 */
#include "shell/linecombobox.h"

#include <QAbstractItemView>
#include <QPainter>
#include <QStyleOptionComboBox>
#include <QStylePainter>
#include <QStyledItemDelegate>
#include <iterator>

namespace {

constexpr int ItemHeight = 15;

// The width item's pen widths in pixels, index for index with the width items.
constexpr int SamplePens[] = {1, 1, 1, 1, 1, 2, 3, 4, 6, 8, 10, 0};

class TLineItemDelegate : public QStyledItemDelegate {
public:
  explicit TLineItemDelegate(TLineComboBox *box) : QStyledItemDelegate(box), FBox(box) {}
  void paint(QPainter *p, const QStyleOptionViewItem &option, const QModelIndex &index) const override {
    FBox->DrawItem(*p, index.row(), option.rect);
    // The item under the pointer in the open list still shows where it is.
    if (option.state & QStyle::State_Selected) {
      p->save();
      p->setPen(QPen(option.palette.color(QPalette::Highlight), 1, Qt::DotLine));
      // With a one pixel pen drawRect reaches one pixel past the rectangle's right and bottom, so
      // both are pulled in to stay inside the row.
      p->drawRect(option.rect.adjusted(0, 0, -1, -1));
      p->restore();
    }
  }
  QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override {
    // Only the width comes from the standard delegate; the fixed height keeps rows even whatever
    // the font.
    return QSize(QStyledItemDelegate::sizeHint(option, index).width(), ItemHeight);
  }

private:
  TLineComboBox *FBox;
};

} // namespace

TLineComboBox::TLineComboBox(TKind kind, QWidget *AOwner) : QComboBox(AOwner), FKind(kind) {
  setItemDelegate(new TLineItemDelegate(this));
  setFixedWidth(100);
}

int TLineComboBox::SamplePenWidth(int index) {
  // An index of -1, or one past the table, gives 0 and so no line, just as the table's last entry
  // does.
  return index >= 0 && index < static_cast<int>(std::size(SamplePens)) ? SamplePens[index] : 0;
}

void TLineComboBox::DrawItem(QPainter &p, int index, const QRect &r) const {
  const QPalette &pal = palette();
  p.save();
  p.fillRect(r, pal.color(QPalette::Button));
  // The middle row of r: a top of 0 and a bottom of 14 give 7.
  const int y = (r.top() + r.bottom() + 1) / 2;
  const QColor ink = pal.color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::ButtonText);
  if (FKind == TKind::Width) {
    const int pen = SamplePenWidth(index);
    if (pen > 0) {
      p.setPen(QPen(ink, pen, Qt::SolidLine, Qt::FlatCap));
      // The line starts and ends 20 pixels outside the box's width, so its ends stay out of sight;
      // the caller's clipping has to cut it off.
      p.drawLine(r.left() - 20, y, r.left() + width() + 20, y);
    }
    const QString text = itemText(index);
    const int textWidth = fontMetrics().horizontalAdvance(text);
    // A patch of background, 2 pixels wider than the text, interrupts the line so that the text
    // stays readable on the thick samples.
    p.fillRect(QRect(r.left() + 20, r.top(), textWidth + 2, r.height()), pal.color(QPalette::Button));
    p.setPen(ink);
    p.drawText(QRect(r.left() + 20, r.top(), textWidth + 2, r.height()), Qt::AlignLeft | Qt::AlignVCenter, text);
  } else if (index >= 0) {
    // The style items are the pen styles in order: solid, dash, dot, dash-dot, dash-dot-dot.
    p.setPen(QPen(ink, 1, static_cast<Qt::PenStyle>(Qt::SolidLine + index)));
    p.drawLine(r.left() - 20, y, r.left() + width() + 20, y);
  }
  p.restore();
}

void TLineComboBox::paintEvent(QPaintEvent *) {
  QStylePainter p(this);
  QStyleOptionComboBox option;
  initStyleOption(&option);
  // The style draws just the frame and the arrow here; text and icon are cleared because DrawItem
  // supplies the content.
  option.currentText.clear();
  option.currentIcon = QIcon();
  p.drawComplexControl(QStyle::CC_ComboBox, option);
  const QRect field = style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, this);
  if (currentIndex() < 0)
    return;
  // Keeps the overlong sample line from running over the frame and the arrow.
  p.setClipRect(field);
  DrawItem(p, currentIndex(), field);
}
