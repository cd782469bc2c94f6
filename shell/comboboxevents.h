#pragma once

#include <QComboBox>
#include <QEvent>
#include <QLineEdit>

// The editable box of a toolbar whose key or focus event this is, or null. A box being torn
// down still sends its line edit's events to the filters; the casts then see plain widgets,
// so nothing is asked of a half-destroyed box.
inline QComboBox *KivoComboBoxOfEvent(QObject *watched, const QEvent *event) {
  if (event->type() != QEvent::KeyPress && event->type() != QEvent::FocusOut)
    return nullptr;
  if (auto *box = qobject_cast<QComboBox *>(watched))
    return box;
  if (auto *edit = qobject_cast<QLineEdit *>(watched))
    return qobject_cast<QComboBox *>(edit->parent());
  return nullptr;
}
