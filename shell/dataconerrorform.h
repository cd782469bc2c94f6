#pragma once
// The dialog shown while a data connection does not answer: how long it will still be
// retried, and buttons to abort the report or to pause the retries.

#include <QDialog>

class QLabel;
class QProgressBar;
class QPushButton;

class TDataConErrorForm : public QDialog {
  Q_OBJECT
public:
  explicit TDataConErrorForm(QWidget *owner);

  // The name of an operation number, translated; empty for unknown numbers.
  static QString OperationName(int operation);

  bool AbortReport() const { return FAbortReport; }
  bool PauseReport() const { return FPauseReport; }

  QLabel *MainLabel = nullptr;
  QLabel *TimeLabel = nullptr;
  QProgressBar *TimePB = nullptr;
  QPushButton *AbortButton = nullptr;
  QPushButton *PauseButton = nullptr;

private:
  void AbortClick();
  void PauseClick();

  bool FAbortReport = false;
  bool FPauseReport = false;
};
