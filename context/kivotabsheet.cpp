#include "context/kivotabsheet.h"

#include <QVBoxLayout>

TKivoTabSheet::TKivoTabSheet(QWidget *parent) : QWidget(parent) {}

QLayout *TKivoTabSheet::SheetLayout() {
  // Made on first use: a report may hold thousands of tabs that are never filled.
  if (!layout()) {
    auto *made = new QVBoxLayout(this);
    made->setContentsMargins(0, 0, 0, 0);
  }
  return layout();
}

void TKivoTabSheet::SetDesigner(TKivoDesigner *designer) {
  if (FDesigner == designer)
    return;
  FDesigner = designer;
  // A designer already placed inside the tab (with its rulers) stays where it is.
  if (designer && !isAncestorOf(designer)) {
    designer->setParent(this);
    SheetLayout()->addWidget(designer);
  }
}
