#pragma once
// One colour swatch of the colour toolbar: a box filled with its colour and, when it
// marks a colour of the selection, a caption ("1" foreground, "2" background, "B" both).
// An inactive swatch shows that there is no colour: grey with a cross.
//
// Colours are 0x00BBGGRR values. A left click, a right press and a double click are
// announced; the swatch has no context menu and keeps its parent's from opening.

#include "kvcore/kvglobal.h"

#include <QString>
#include <QWidget>

class TColorPaintBox : public QWidget {
  Q_OBJECT
public:
  explicit TColorPaintBox(QWidget *AOwner = nullptr);

  const QString &Caption() const { return FCaption; }
  void SetCaption(const QString &caption);
  TColor TextColor() const { return FTextColor; }
  void SetTextColor(TColor color);
  bool Active() const { return FActive; }
  void SetActive(bool active);
  TColor Color() const { return FColor; }
  void SetColor(TColor color);
  int Tag() const { return FTag; }
  void SetTag(int tag) { FTag = tag; }
  // The colour the box is filled with: its own, except that $FF00FF shows as $FF00FE.
  TColor FillColor() const;

signals:
  void clicked(TColorPaintBox *sender);
  void rightPressed(TColorPaintBox *sender);
  void doubleClicked(TColorPaintBox *sender);

protected:
  void paintEvent(QPaintEvent *event) override;
  void mousePressEvent(QMouseEvent *event) override;
  void mouseReleaseEvent(QMouseEvent *event) override;
  void mouseDoubleClickEvent(QMouseEvent *event) override;

private:
  QString FCaption;
  TColor FTextColor = 0;
  TColor FColor = 0x00FFFFFF;
  bool FActive = true;
  int FTag = 0;
  bool FPressed = false;
};
