#pragma once
// A colour button of the preference dialog: shows its colour and, when clicked, lets the
// user choose another in the environment's colour picker. Colours are kept as 0x00BBGGRR
// values.

#include "kvcore/kvglobal.h"

#include <QToolButton>

class TKideColorSwatch : public QToolButton {
  Q_OBJECT
public:
  explicit TKideColorSwatch(QWidget *parent = nullptr);
  TColor Color() const { return FColor; }
  void SetColor(TColor color);
  // Opens the colour picker on the swatch's colour; OK takes the chosen one.
  void Choose();

private:
  TColor FColor = 0;
};
