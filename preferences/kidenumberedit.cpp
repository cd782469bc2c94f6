/*
 * Filters key presses before the line edit sees them: keyPressEvent asks Accepts, hands OnAccepted
 * the text TextAfter predicts, and then lets QLineEdit make the change. Value and SetValue use the
 * same default locale as the filter.
 */
#include "preferences/kidenumberedit.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLocale>

namespace {
QChar DecimalSeparator() {
  const QString s = QLocale().decimalPoint();
  return s.isEmpty() ? QLatin1Char('.') : s.at(0);
}
} // namespace

TKideNumberEdit::TKideNumberEdit(QWidget *parent) : QLineEdit(parent) {}

bool TKideNumberEdit::Accepts(const QString &text, QChar typed) {
  if (typed.isDigit() || typed == QChar(u'\b'))
    return true;
  return typed == DecimalSeparator() && !text.contains(DecimalSeparator());
}

QString TKideNumberEdit::TextAfter(QChar typed) const {
  QString t = text();
  int start = hasSelectedText() ? selectionStart() : cursorPosition();
  const int length = hasSelectedText() ? static_cast<int>(selectedText().size()) : 0;
  if (typed == QChar(u'\b')) {
    if (length > 0)
      return t.remove(start, length);
    return start > 0 ? t.remove(start - 1, 1) : t;
  }
  return t.replace(start, length, typed);
}

void TKideNumberEdit::keyPressEvent(QKeyEvent *event) {
  const QString typed = event->text();
  // Ctrl and Alt combinations and keys without a printable character skip the filter and go
  // straight to QLineEdit.
  const bool character = typed.size() == 1 && (typed.at(0).isPrint() || typed.at(0) == QChar(u'\b')) &&
                         !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier));
  if (character && Filtered) {
    if (!Accepts(text(), typed.at(0))) {
      QApplication::beep();
      event->accept();
      return;
    }
    // text() still holds the old text here, so a callback has to work from its argument.
    if (OnAccepted)
      OnAccepted(TextAfter(typed.at(0)));
  }
  QLineEdit::keyPressEvent(event);
}

double TKideNumberEdit::Value(double fallback) const {
  bool ok = false;
  // Empty text does not parse either, so it yields the fallback.
  const double v = QLocale().toDouble(text().trimmed(), &ok);
  return ok ? v : fallback;
}

void TKideNumberEdit::SetValue(double value, int decimals) {
  setText(decimals < 0 ? QLocale().toString(value, 'g', QLocale::FloatingPointShortest)
                       : QLocale().toString(value, 'f', decimals));
}
