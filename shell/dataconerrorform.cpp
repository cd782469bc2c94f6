/*
 * Builds the timeout dialog in code and records the user's wishes in two flags. The buttons change
 * only those flags and the Pause caption; whoever runs the retries has to read AbortReport and
 * PauseReport to act on them.
 */
#include "shell/dataconerrorform.h"

#include "kvcore/kvtrans.h"
#include "context/kideguard.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

TDataConErrorForm::TDataConErrorForm(QWidget *owner) : QDialog(owner) {
  setObjectName(QStringLiteral("DataConErrorForm"));
  setWindowTitle(QStringLiteral("Data Connection Timeout"));
  setWindowFlags(Qt::Tool | Qt::WindowStaysOnTopHint | Qt::WindowTitleHint);
  auto *layout = new QVBoxLayout(this);
  layout->setContentsMargins(12, 12, 12, 12);
  layout->setSpacing(8);
  MainLabel = new QLabel(this);
  MainLabel->setObjectName(QStringLiteral("MainLabel"));
  MainLabel->setAlignment(Qt::AlignCenter);
  MainLabel->setWordWrap(true);
  layout->addWidget(MainLabel);
  auto *timeRow = new QHBoxLayout;
  timeRow->addWidget(new QLabel(QStringLiteral("Continuing to retry for:"), this));
  TimeLabel = new QLabel(this);
  TimeLabel->setObjectName(QStringLiteral("TimeLabel"));
  timeRow->addWidget(TimeLabel);
  timeRow->addStretch();
  layout->addLayout(timeRow);
  TimePB = new QProgressBar(this);
  TimePB->setObjectName(QStringLiteral("TimePB"));
  TimePB->setTextVisible(false);
  layout->addWidget(TimePB);
  auto *buttons = new QHBoxLayout;
  buttons->addStretch();
  AbortButton = new QPushButton(QStringLiteral("&Abort"), this);
  PauseButton = new QPushButton(QStringLiteral("&Pause"), this);
  buttons->addWidget(AbortButton);
  buttons->addWidget(PauseButton);
  buttons->addStretch();
  layout->addLayout(buttons);
  // Both handlers run inside KivoGuard, like the Pause button's below.
  connect(AbortButton, &QPushButton::clicked, this, [this] { KivoGuard(this, [this] { AbortClick(); }); });
  connect(PauseButton, &QPushButton::clicked, this, [this] { KivoGuard(this, [this] { PauseClick(); }); });
  FormTrans(this);
  setMinimumWidth(360);
}

// Numbers count from 1, so 4 reads names[3], "Get Columns". The upper bound 11 is the table's
// length and must change with it.
QString TDataConErrorForm::OperationName(int operation) {
  static const char *const names[] = {"First", "Next", "EOF", "Get Columns", "Get Row", "Set Filter",
                                      "Get Sorts", "Set Sort", "Open", "Restore", "Acknowledge"};
  if (operation < 1 || operation > 11)
    return QString();
  return Trans(QString::fromLatin1(names[operation - 1]));
}

// Sets the flag for good: nothing in this class clears it, and the dialog is not closed here.
void TDataConErrorForm::AbortClick() { FAbortReport = true; }

// Each click flips the flag, and the caption then names what the next click will do: "Resume"
// while paused, "Pause" otherwise.
void TDataConErrorForm::PauseClick() {
  FPauseReport = !FPauseReport;
  PauseButton->setText(FPauseReport ? Trans(QStringLiteral("&Resume")) : Trans(QStringLiteral("&Pause")));
}
