#include "context/kivotabsheet.h"

#include <QVBoxLayout>

TKivoTabSheet::TKivoTabSheet(QWidget *parent) : QWidget(parent) {
  auto *layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
}

void TKivoTabSheet::SetDesigner(TKivoDesigner *designer) {
  if (FDesigner == designer)
    return;
  FDesigner = designer;
  // A designer already placed inside the tab (with its rulers) stays where it is.
  if (designer && !isAncestorOf(designer)) {
    designer->setParent(this);
    layout()->addWidget(designer);
  }
}
