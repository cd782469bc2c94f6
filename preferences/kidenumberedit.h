#pragma once
// The number edits of the preference dialog: a typed character is taken only when it is a
// digit, a backspace, or the locale's decimal separator while the text has none yet; any
// other character is dropped with a beep. Keys that type nothing (arrows, Delete, the
// clipboard keys) work as in any edit.

#include <QLineEdit>
#include <functional>

class TKideNumberEdit : public QLineEdit {
public:
  explicit TKideNumberEdit(QWidget *parent = nullptr);

  // Whether the typed text may go in, given the edit's text as it is.
  static bool Accepts(const QString &text, QChar typed);
  // The text as it will be after the key: the selection replaced by the typed character;
  // for backspace the selection removed, or else the character before the caret.
  QString TextAfter(QChar typed) const;
  // Without the filter the edit takes any character (the waste edits).
  bool Filtered = true;
  // Called before an accepted character goes in, with the text it will make.
  std::function<void(const QString &after)> OnAccepted;

  // The value; fallback when the text is no number in the locale's form.
  double Value(double fallback) const;
  // Writes the value with the locale's decimal separator, with this many decimals, or as
  // short as it goes with -1.
  void SetValue(double value, int decimals = -1);

protected:
  void keyPressEvent(QKeyEvent *event) override;
};
