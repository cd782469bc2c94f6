/*
 * Builds a toolbar with a pressed pointer button and a separator, then keeps the pressed button in
 * step with the context's creation mode. ShowCreationMode runs once at construction and again on
 * each creationModeChanged, searching the children afresh, so component buttons added later are
 * found too.
 */
#include "shell/componenttoolbar.h"

#include "context/kidecontext.h"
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
  // Needs the group index set above: in group 0 SetDown turns this into a release.
  pointer->SetDown(true);
  FPointer = pointer;
  // Before the design buttons module has started the core has no separator maker.
  QWidget *separator = CreateToolbarSeparatorProc ? CreateToolbarSeparatorProc(true) : KivoCreateToolbarSeparator(true);
  if (separator) {
    separator->setParent(this);
    separator->show();
  }
  if (TKideContext *context = KideContext()) {
    connect(context, &TKideContext::creationModeChanged, this, &TComponentToolbar::ShowCreationMode);
    ShowCreationMode(context->CreationClass());
  }
}

// A null class, or one without a button here, presses the pointer.
void TComponentToolbar::ShowCreationMode(const TKivoClassInfo *cls) {
  TKivoDesignButton *shown = FPointer;
  if (cls)
    for (QObject *child : children())
      if (auto *b = qobject_cast<TKivoDesignButton *>(child); b && b->PlacedClass() == cls)
        shown = b;
  if (shown)
    shown->SetDown(true);
}
