#include "shell/componenttoolbar.h"

#include "shell/designbutton.h"

#include "kvcore/kvtool.h"

TComponentToolbar::TComponentToolbar(QWidget *AOwner) : TToolbarPanel(AOwner) {
  auto *pointer = new TKivoDesignButton(AOwner);
  pointer->SetName(QStringLiteral("SelectionPointer"));
  pointer->SetKivoName(KivoSelectionPointerName);
  pointer->SetImageBase(QStringLiteral("SelectionPointer"));
  pointer->SetGroupIndex(1);
  pointer->setParent(this);
  pointer->show();
  pointer->SetDown(true);
  FPointer = pointer;
  // Before the design buttons module has started the core has no separator maker.
  QWidget *separator = CreateToolbarSeparatorProc ? CreateToolbarSeparatorProc(true) : KivoCreateToolbarSeparator(true);
  if (separator) {
    separator->setParent(this);
    separator->show();
  }
}
