/*
 * Finds the designer and the message owner for toolbar commands, checking each pointer on the way.
 * A designer without a selection is still returned, just with nothing posted.
 */
#include "shell/toolbarcommand.h"

#include "context/ikidemainwindow.h"
#include "context/kidecontext.h"

#include "kvcore/kvdesigner.h"
#include "kvcore/kvdesignerselection.h"

TKivoDesigner *KidePostPendingChanges(TKideContext *context) {
  TKivoDesigner *designer = context ? context->CurrentDesigner() : nullptr;
  if (designer && designer->Selection())
    designer->Selection()->PostChanges();
  return designer;
}

QWidget *KideCommandOwner(TKideContext *context) {
  IKideMainWindow *window = context ? context->MainWindow() : nullptr;
  return window ? window->Window() : nullptr;
}
