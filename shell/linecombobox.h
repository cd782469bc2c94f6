#pragma once
// The owner-drawn boxes of the line toolbar: each item shows a sample line across the
// box, a width box's items with their text over it. The closed box shows its current
// item the same way.

#include <QComboBox>

class TLineComboBox : public QComboBox {
  Q_OBJECT
public:
  enum class TKind { Width, Style };
  explicit TLineComboBox(TKind kind, QWidget *AOwner = nullptr);

  TKind Kind() const { return FKind; }
  // The sample pen width of a width item in pixels; 0 draws no line.
  static int SamplePenWidth(int index);
  // Draws item index into r; the drawing marks no selected item.
  void DrawItem(QPainter &p, int index, const QRect &r) const;

protected:
  void paintEvent(QPaintEvent *event) override;

private:
  TKind FKind;
};
