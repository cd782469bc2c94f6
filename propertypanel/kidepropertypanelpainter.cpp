/*
 * Draws one frame of the panel in two passes. Paint first walks the rows that meet the visible
 * height, giving each its name cell and, unless it is the current one, its value through
 * PaintValue. Then it lays the split line and the current row's frame over them, so the lines must
 * come last. Both passes place row i at RowHeight * i + 1 - scroll, and a change to that formula
 * has to be made in both. Scroll position, split position, current index and lock flags are read
 * from the panel; nothing is kept between frames.
 */
#include "propertypanel/kidepropertypanelpainter.h"

#include "propertypanel/kidepanelprefs.h"
#include "propertypanel/kidepropeditors.h"
#include "kvcore/components/kvstyle.h"
#include "kvcore/kvclass.h"

#include <QPainter>
#include <algorithm>

void TKidePropertyPanelPainter::Paint(QPainter &p) const {
  // The marks are worked out by the rows once per change of the values, not per paint.
  const bool marks = ShowChangedProps && FPanel.SelectedComponents().size() == 1;
  const QPalette &pal = FPanel.palette();
  const QColor shadow = pal.color(QPalette::Mid);
  const QColor light = pal.color(QPalette::Light);
  const QColor dark = pal.color(QPalette::Dark);
  const QColor caption = pal.color(QPalette::WindowText);
  const int w = FPanel.width();
  const int scroll = FPanel.ScrollPosition();
  // With locked properties the current row is marked just when ShowLockedProp holds; otherwise
  // neither highlight nor frame is drawn.
  const bool editable = !(FPanel.FRows.PropsLocked() && !FPanel.FRows.ShowLockedProp());

  p.setFont(FPanel.font());
  const QFont regular = FPanel.font();
  QFont bold = regular;
  bold.setBold(true);

  // Were rows 20 pixels high and scroll 45, the first row would be 44 / 20 = 2, whose top is 41 -
  // 45 = -4, so it is partly visible. An empty panel gives last = -1 and the loop does not run.
  const int first = std::max(0, (scroll - 1) / RowHeight);
  const int last = std::min(FPanel.PropCount() - 1, (scroll + FPanel.height()) / RowHeight + 1);
  for (int i = first; i <= last; ++i) {
    const TKidePanelRow &row = *FPanel.Row(i);
    const int top = RowHeight * i + 1 - scroll;
    const bool current = i == FPanel.FItemIndex && editable;
    QString value = FPanel.RowValue(i);
    // Set before the name is elided, because fontMetrics measures with the painter's font. Bold
    // carries over to the value and is reset at the end of the row.
    p.setFont(marks && FPanel.FRows.Changed(i, ExcludeNSPProps) ? bold : regular);
    if (current) {
      QColor hl = pal.color(QPalette::Highlight);
      hl.setAlpha(40);
      p.fillRect(QRect(0, top, FPanel.FSplitPos, RowHeight - 1), hl);
    }
    // Name cell
    const int indent = NameIndent(row.Level);
    if (row.Expandable) {
      // At level 0 the name starts at 14, so the box spans 2 to 10.
      const QRect box(indent - 12, top + (RowHeight - 1 - ExpanderSize) / 2, ExpanderSize, ExpanderSize);
      p.setPen(dark);
      p.setBrush(pal.color(QPalette::Base));
      p.drawRect(box.adjusted(0, 0, -1, -1));
      p.setPen(caption);
      // The horizontal stroke alone makes a minus; a closed row gets the vertical one too, making
      // a plus.
      const int cy = box.center().y();
      p.drawLine(box.left() + 2, cy, box.right() - 2, cy);
      if (!row.Expanded)
        p.drawLine(box.center().x(), box.top() + 2, box.center().x(), box.bottom() - 2);
      p.setBrush(Qt::NoBrush);
    }
    p.setPen(FPanel.FRows.PropsLocked() ? QColor(Qt::red) : caption);
    const QString name = (FPanel.RowMirrorOverridden(i) ? QStringLiteral("*") : QString()) + row.Editor->Name();
    p.save();
    p.setClipRect(QRect(0, top, std::max(0, FPanel.FSplitPos), RowHeight - 1));
    p.drawText(QRect(indent, top, std::max(0, FPanel.FSplitPos - indent - 2), RowHeight - 1), Qt::AlignLeft | Qt::AlignVCenter,
               p.fontMetrics().elidedText(name, Qt::ElideRight, std::max(0, FPanel.FSplitPos - indent - 2)));
    p.restore();
    if (FPanel.FRows.PropsLocked())
      p.setPen(pal.color(QPalette::ButtonText));
    if (!current) {
      p.setPen(shadow);
      p.drawLine(0, top + RowHeight - 1, w + 1, top + RowHeight - 1);
      // Masked before PaintValue sees the text: "abc" becomes "***", while an empty value stays
      // empty.
      if ((row.Options & pePassword) && !value.isEmpty())
        value = QString(value.size(), QLatin1Char('*'));
      p.setPen(caption);
      p.save();
      const QRect cell(FPanel.FSplitPos + 3, top, std::max(0, w - FPanel.FSplitPos - 5), RowHeight - 1);
      p.setClipRect(cell);
      PaintValue(p, cell, i, value);
      p.restore();
      p.setFont(regular);
    } else {
      p.setFont(regular);
    }
  }
  const int bottom = RowHeight * FPanel.PropCount() + 1 - scroll;
  if (FPanel.PropCount() > 0) {
    p.setPen(shadow);
    p.drawLine(FPanel.FSplitPos, 0, FPanel.FSplitPos, bottom);
    p.setPen(light);
    p.drawLine(FPanel.FSplitPos + 1, 0, FPanel.FSplitPos + 1, bottom);
    if (editable && FPanel.FItemIndex < FPanel.PropCount()) {
      const int top = RowHeight * FPanel.FItemIndex + 1 - scroll;
      if (FPanel.FItemIndex != 0) {
        p.setPen(shadow);
        p.drawLine(0, top - 2, w + 1, top - 2);
        p.setPen(dark);
        p.drawLine(0, top - 1, w + 1, top - 1);
      }
      p.setPen(light);
      p.drawLine(0, top + RowHeight - 1, w + 1, top + RowHeight - 1);
      // The current row's value text was left out above; its cell gets a plain background here.
      if (!FPanel.FRows.PropsLocked())
        p.fillRect(QRect(FPanel.FSplitPos + 2, top, w - FPanel.FSplitPos - 2, RowHeight - 1), pal.color(QPalette::Base));
    }
  }
}

void TKidePropertyPanelPainter::PaintValue(QPainter &p, const QRect &cell, int index, const QString &text) const {
  const TKidePanelRow *row = FPanel.Row(index);
  QRect r = cell;
  if (dynamic_cast<const TKivoColorPropertyEditor *>(row->Editor.get()) && !text.isEmpty()) {
    // With several instances the swatch shows the first one's colour.
    const TColor color = static_cast<TColor>(GetPropValue(row->Editor->Instance(0), row->Editor->PropOf(0)).toLongLong());
    const QRect swatch(r.left(), r.top() + (r.height() - 11) / 2, 11, 11);
    p.fillRect(swatch, color == 0x1FFFFFFF ? FPanel.palette().color(QPalette::Base) : KivoColorToQColor(color));
    p.setPen(FPanel.palette().color(QPalette::Dark));
    p.drawRect(swatch.adjusted(0, 0, -1, -1));
    p.setPen(FPanel.palette().color(QPalette::WindowText));
    // A swatch from 100 to 110 puts the text at 115.
    r.setLeft(swatch.right() + 5);
  }
  p.drawText(r, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, p.fontMetrics().elidedText(text, Qt::ElideRight, r.width()));
}

