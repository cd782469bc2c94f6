#pragma once
// A ruler beside the designer: a plain paint box whose painting is handed to whoever
// the designer names (its painter).

#include <QPainter>
#include <QWidget>
#include <functional>

class TKideRulerBox : public QWidget {
public:
  using TPaintHandler = std::function<void(QPainter &painter, TKideRulerBox &box)>;
  explicit TKideRulerBox(QWidget *parent = nullptr) : QWidget(parent) { setAttribute(Qt::WA_OpaquePaintEvent); }
  void SetPaintHandler(TPaintHandler handler) {
    FHandler = std::move(handler);
    update();
  }

protected:
  void paintEvent(QPaintEvent *) override {
    QPainter painter(this);
    if (FHandler)
      FHandler(painter, *this);
  }

private:
  TPaintHandler FHandler;
};
