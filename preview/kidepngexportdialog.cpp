/*
 * Asks which pages to export as PNG and at what resolution. Three radio buttons choose the current
 * page, all pages or a typed list, and Pages() turns that choice into zero-based indexes, using
 * KidePageList for the typed text. The same Pages() call decides whether OK is enabled, so what
 * the dialog accepts and what it returns follow one rule.
 */
#include "preview/kidepngexportdialog.h"

#include "kvcore/kvdefine.h"
#include "kvcore/kvtrans.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>
#include <numeric>

// Turns one-based text into zero-based indexes: "1,3-5" with 5 pages gives 0, 2, 3, 4. Order and
// repeats are kept, so "2,2" gives page index 1 twice. One bad part, such as "3-", "5-3" or a
// number above count, empties the whole result, which callers read as invalid.
std::vector<int> KidePageList(const QString &list, int count) {
  std::vector<int> pages;
  for (const QString &part : list.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
    const QStringList ends = part.trimmed().split(QLatin1Char('-'));
    // ok2 starts true because a single number has no second end to convert.
    bool ok1 = false, ok2 = true;
    const int from = ends.value(0).trimmed().toInt(&ok1);
    const int to = ends.size() == 2 ? ends[1].trimmed().toInt(&ok2) : from;
    // The bounds are tested before the loop, so a huge range is refused without being expanded.
    if (ends.size() > 2 || !ok1 || !ok2 || from < 1 || to < from || to > count)
      return {};
    for (int p = from; p <= to; ++p)
      pages.push_back(p - 1);
  }
  return pages;
}

TKidePngExportDialog::TKidePngExportDialog(int currentPage, int pageCount, QWidget *parent)
    : QDialog(parent), FCurrent(currentPage), FCount(pageCount) {
  setObjectName(QStringLiteral("PngExportDialog"));
  setWindowTitle(Trans(QStringLiteral("Export Pages as PNG")));
  auto *layout = new QVBoxLayout(this);
  CurrentRB = new QRadioButton(Trans(QStringLiteral("&Current page (%1)")).arg(currentPage + 1), this);
  CurrentRB->setObjectName(QStringLiteral("CurrentRB"));
  AllRB = new QRadioButton(Trans(QStringLiteral("&All pages (%1)")).arg(pageCount), this);
  AllRB->setObjectName(QStringLiteral("AllRB"));
  RangeRB = new QRadioButton(Trans(QStringLiteral("&Pages:")), this);
  RangeRB->setObjectName(QStringLiteral("RangeRB"));
  RangeE = new QLineEdit(this);
  RangeE->setObjectName(QStringLiteral("RangeE"));
  RangeE->setPlaceholderText(Trans(QStringLiteral("for example 1,3-5")));
  ResolutionSE = new QSpinBox(this);
  ResolutionSE->setObjectName(QStringLiteral("ResolutionSE"));
  ResolutionSE->setRange(10, 1200);
  ResolutionSE->setValue(150);
  ResolutionSE->setSuffix(Trans(QStringLiteral(" dpi")));
  CurrentRB->setChecked(true);
  auto *range = new QHBoxLayout;
  range->addWidget(RangeRB);
  range->addWidget(RangeE, 1);
  layout->addWidget(CurrentRB);
  layout->addWidget(AllRB);
  layout->addLayout(range);
  auto *form = new QFormLayout;
  form->addRow(Trans(QStringLiteral("&Resolution:")), ResolutionSE);
  layout->addLayout(form);
  auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  buttons->setObjectName(QStringLiteral("Buttons"));
  buttons->button(QDialogButtonBox::Ok)->setText(Trans(QStringLiteral("OK")));
  buttons->button(QDialogButtonBox::Cancel)->setText(Trans(QStringLiteral("Cancel")));
  layout->addWidget(buttons);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  // textEdited comes only from the user's typing, which thus selects the range choice by itself.
  connect(RangeE, &QLineEdit::textEdited, this, [this] { RangeRB->setChecked(true); });
  // An empty list disables OK. Both signals below are needed: typing with the range already chosen
  // toggles nothing, and switching the choice changes no text.
  const auto check = [this, buttons] { buttons->button(QDialogButtonBox::Ok)->setEnabled(!Pages().empty()); };
  connect(RangeE, &QLineEdit::textChanged, this, check);
  connect(RangeRB, &QRadioButton::toggled, this, check);
}

std::vector<int> TKidePngExportDialog::Pages() const {
  if (CurrentRB->isChecked())
    return {FCurrent};
  if (AllRB->isChecked()) {
    // All pages are the indexes 0 to FCount - 1: three pages give 0, 1, 2.
    std::vector<int> all(static_cast<size_t>(FCount));
    std::iota(all.begin(), all.end(), 0);
    return all;
  }
  return KidePageList(RangeE->text(), FCount);
}

int TKidePngExportDialog::DotsPerInch() const { return ResolutionSE->value(); }
