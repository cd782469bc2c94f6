#pragma once
// The one door through which the environment talks to the user in a window of its own:
// messages, modal dialogs, questions, the colour and font pickers, the desktop's browser.
// The environment installs the real door when it is made (host/kidedialogs.h); tests install
// one that answers for the user (tests/kivo_test_dialogs.h), so a test replaces one object.
//
//   IKideDialogs *dialogs = context->Dialogs();
//   if (dialogs && dialogs->Confirm(window, question))
//     ...

#include "kvcore/kvglobal.h"

class QDialog;
class QString;
class QUrl;
class QWidget;
class TKivoFont;

class IKideDialogs {
public:
  virtual ~IKideDialogs() = default;
  // Shows an already translated message.
  virtual void ShowMessage(QWidget *parent, const QString &message) = 0;
  // Runs a modal dialog and returns its result.
  virtual int ExecDialog(QDialog *dialog) = 0;
  // Asks a question to be answered yes or no; true for yes.
  virtual bool Confirm(QWidget *parent, const QString &question) = 0;
  // The environment's colour picker on color (0x00BBGGRR); on OK color holds the one chosen.
  virtual bool PickColor(QWidget *parent, TColor &color) = 0;
  // The font dialog on font; on OK font holds the name, size and style chosen.
  virtual bool PickFont(QWidget *parent, TKivoFont &font) = 0;
  // Opens a page in the desktop's browser; false when none can.
  virtual bool OpenUrl(const QUrl &url) = 0;
};
