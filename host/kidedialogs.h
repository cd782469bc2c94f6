#pragma once
// The environment's dialog door as the user meets it: message boxes, modal dialogs run in
// their own loop, the colour picker of the colour toolbar for every colour, the font
// dialog of the property panel for every font, the desktop's browser. Made here, where
// every room is seen, and installed into the context when the environment is made.

#include "context/ikidedialogs.h"

class TKideDialogs : public IKideDialogs {
public:
  void ShowMessage(QWidget *parent, const QString &message) override;
  int ExecDialog(QDialog *dialog) override;
  bool Confirm(QWidget *parent, const QString &question) override;
  // Both pickers run their dialog through ExecDialog, so a door that answers dialogs
  // answers them as well.
  bool PickColor(QWidget *parent, TColor &color) override;
  bool PickFont(QWidget *parent, TKivoFont &font) override;
  bool OpenUrl(const QUrl &url) override;
};
