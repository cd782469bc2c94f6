#pragma once
// One shape of the fill toolbar: a rectangle drawn with its pen colour and filled with
// its brush colour in its brush style (solid, clear, or a hatch). A press with any mouse
// button is announced.

#include "kvcore/kvglobal.h"

#include <QWidget>

class TFillShape : public QWidget {
  Q_OBJECT
public:
  TFillShape(Qt::BrushStyle style, QWidget *AOwner = nullptr);

  Qt::BrushStyle BrushStyle() const { return FStyle; }
  TColor BrushColor() const { return FBrushColor; }
  TColor PenColor() const { return FPenColor; }
  void SetBrushColor(TColor color);
  void SetPenColor(TColor color);
  int Tag() const { return FTag; }
  void SetTag(int tag) { FTag = tag; }

signals:
  void pressed(TFillShape *sender);

protected:
  void paintEvent(QPaintEvent *event) override;
  void mousePressEvent(QMouseEvent *event) override;

private:
  Qt::BrushStyle FStyle;
  TColor FBrushColor = 0x828282;
  TColor FPenColor = 0x828282;
  int FTag = 0;
};
