#pragma once
// A ruler along the preview (the preferences' PreviewRulerType): inches or centimetres
// from the edge of the page shown, at the view's zoom, following its scrolling.

#include <QWidget>

class TKidePreviewView;

class TKidePreviewRuler : public QWidget {
  Q_OBJECT
public:
  static constexpr int Thickness = 20;
  TKidePreviewRuler(TKidePreviewView *view, Qt::Orientation orientation, bool centimetres, QWidget *parent = nullptr);
  QSize sizeHint() const override;

protected:
  void paintEvent(QPaintEvent *event) override;

private:
  TKidePreviewView *FView;
  Qt::Orientation FOrientation;
  bool FCentimetres;
};
