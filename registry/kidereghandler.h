#pragma once
// Event handlers: one instance per registered class, broadcasting to project editors.

#include "registry/kidepackages.h"

#include "kvcore/kvtool.h"
#include "kvcore/kvtoolevents.h"

#include <memory>

class TKivoEventHandlerReg : public TPackageItemReg {
public:
  // Makes the handler instance.
  explicit TKivoEventHandlerReg(const TKivoEventHandlerClass *eventHandlerClass);
  const TKivoEventHandlerClass *EventHandlerClass() const { return FEventHandlerClass; }
  TKivoEventHandler *EventHandler() const { return FEventHandler.get(); }

private:
  const TKivoEventHandlerClass *FEventHandlerClass;
  std::unique_ptr<TKivoEventHandler> FEventHandler;
};

class TKivoEventHandlerList : public TPackageItemList<TKivoEventHandlerReg> {
public:
  TKivoEventHandlerReg *Find(const TKivoEventHandlerClass *eventHandlerClass) const;
  // Offers every project editor, in list order, to every handler, in list order.
  void UpdateEventHandlers();
};

extern TKivoEventHandlerList *KivoEventHandlerList;

void KIDERegEventHandlerStart();
void KIDERegEventHandlerStop();
