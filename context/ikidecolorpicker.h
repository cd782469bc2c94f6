#pragma once
// The environment's colour picker, for rooms that let the user choose a colour (the
// preference dialog's colour buttons) without knowing the toolbars that own it.

#include "kvcore/kvglobal.h"

class QWidget;

class IKideColorPicker {
public:
  virtual ~IKideColorPicker() = default;
  // Shows the picker on color over parent; on OK color holds the chosen one and the
  // answer is true.
  virtual bool PickColor(TColor &color, QWidget *parent) = 0;
};
