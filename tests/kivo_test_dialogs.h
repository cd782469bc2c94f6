#pragma once
// The user at the environment's dialog door: tests install one of these where the product
// would show a box or run a dialog. It records what was shown and answers as the test says.
// Colours and fonts are picked by the product's own pickers, whose dialogs it answers too,
// unless a test answers the font itself.

#include "host/kidedialogs.h"

#include <QDialog>
#include <QList>
#include <QStringList>
#include <QUrl>
#include <functional>

class TKideTestDialogs : public TKideDialogs {
public:
  void ShowMessage(QWidget *, const QString &message) override { Messages << message; }
  int ExecDialog(QDialog *dialog) override {
    Dialogs << dialog->objectName();
    return AnswerDialog ? AnswerDialog(dialog) : 0;
  }
  bool Confirm(QWidget *, const QString &question) override {
    Questions << question;
    return ConfirmAnswer;
  }
  bool PickFont(QWidget *parent, TKivoFont &font) override {
    return AnswerFont ? AnswerFont(font) : TKideDialogs::PickFont(parent, font);
  }
  bool OpenUrl(const QUrl &url) override {
    Urls << url;
    return BrowserAnswer;
  }

  QStringList Messages;
  QStringList Questions;
  // The object names of the dialogs run, in order.
  QStringList Dialogs;
  QList<QUrl> Urls;
  // The answer to a dialog; rejected (0) without one.
  std::function<int(QDialog *)> AnswerDialog;
  std::function<bool(TKivoFont &)> AnswerFont;
  bool ConfirmAnswer = true;
  // Whether the desktop has a browser that opens what is asked.
  bool BrowserAnswer = true;
};
