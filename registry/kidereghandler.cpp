/*
 * Creates one handler object per registered class and hands it back to the code that registered
 * it. Registration only files the handler; the link to project editors is made when
 * UpdateEventHandlers walks KivoProjectEditorList. The start function installs the hook after the
 * list exists, and the stop function takes it out before the list goes.
 */
#include "registry/kidereghandler.h"

#include "registry/kideregistryhost.h"
#include "registry/kideregprojeditor.h"

#include "kvcore/kvdefine.h"
#include "kvcore/kvtrans.h"

TKivoEventHandlerList *KivoEventHandlerList = nullptr;

namespace {
TKivoEventHandler *RegisterEventHandler(const TKivoEventHandlerClass *eventHandlerClass) {
  if (!KivoEventHandlerList || !eventHandlerClass)
    return nullptr;
  // A second registration of a class gets the first one's handler, not null and not a new object.
  if (TKivoEventHandlerReg *r = KivoEventHandlerList->Find(eventHandlerClass))
    return r->EventHandler();
  RegisterStatus(KivoFormat(Trans(QStringLiteral("Registering %s event handler...")), {KideClassDisplayName(eventHandlerClass->ClassName())}));
  return KivoEventHandlerList->Add(std::make_unique<TKivoEventHandlerReg>(eventHandlerClass))->EventHandler();
}
} // namespace

TKivoEventHandlerReg::TKivoEventHandlerReg(const TKivoEventHandlerClass *eventHandlerClass)
    : FEventHandlerClass(eventHandlerClass), FEventHandler(eventHandlerClass->Create()) {}

TKivoEventHandlerReg *TKivoEventHandlerList::Find(const TKivoEventHandlerClass *eventHandlerClass) const {
  return FindIf([&](const TKivoEventHandlerReg &r) { return r.EventHandlerClass() == eventHandlerClass; });
}

void TKivoEventHandlerList::UpdateEventHandlers() {
  if (!KivoProjectEditorList)
    return;
  // Two editors and three handlers give six AddEditor calls, the first editor reaching all three
  // handlers before the second.
  for (const auto &editor : *KivoProjectEditorList)
    for (const auto &handler : *this)
      if (editor->Editor())
        handler->EventHandler()->AddEditor(editor->Editor());
}

void KIDERegEventHandlerStart() {
  if (KivoEventHandlerList)
    return;
  KivoEventHandlerList = new TKivoEventHandlerList;
  RegisterKivoEventHandlerHook = RegisterEventHandler;
}

void KIDERegEventHandlerStop() {
  if (RegisterKivoEventHandlerHook == RegisterEventHandler)
    RegisterKivoEventHandlerHook = nullptr;
  delete std::exchange(KivoEventHandlerList, nullptr);
}
