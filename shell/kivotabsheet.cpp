/*
 * A page without margins that shows one designer, taking it over as a child widget when it belongs
 * elsewhere.
 */
#include "shell/kivotabsheet.h"

#include <QVBoxLayout>

TKivoTabSheet::TKivoTabSheet(QWidget *parent) : QWidget(parent) {
  auto *layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
}

void TKivoTabSheet::SetDesigner(TKivoDesigner *designer) {
  if (FDesigner == designer)
    return;
  FDesigner = designer;
  if (designer && designer->parentWidget() != this) {
    designer->setParent(this);
    layout()->addWidget(designer);
  }
}
