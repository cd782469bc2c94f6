#pragma once
// Paints the property panel's rows, as the page designer has its painter: the name cells
// with their expanders and the changed-value marks, the value cells with colour swatches
// and masked passwords, the split line and the frame of the current row. The panel keeps
// its state and input; the painter reads it and paints one frame onto a painter.
//
//   TKidePropertyPanelPainter(*this).Paint(p); // in the panel's paintEvent

#include "propertypanel/kidepropertypanel.h"

class QPainter;
class QRect;
class QString;

class TKidePropertyPanelPainter {
public:
  explicit TKidePropertyPanelPainter(const TKivoPropertyPanel &panel) : FPanel(panel) {}
  void Paint(QPainter &p) const;

  // Where a row's name starts at a nesting level; its expander lies just before.
  static int NameIndent(int level) { return 14 + 10 * level; }
  static constexpr int ExpanderSize = 9;

private:
  static constexpr int RowHeight = TKivoPropertyPanel::RowHeight;
  void PaintValue(QPainter &p, const QRect &cell, int index, const QString &text) const;
  const TKivoPropertyPanel &FPanel;
};
