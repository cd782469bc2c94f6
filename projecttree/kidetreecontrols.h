#pragma once
// The controls a page makes of what is dragged onto it from the project tree: a text
// naming the item (or the field), and for a field of a data view a data text, or a data
// memo for a memo field, bound to the view and the field. The project tree's start puts
// them into the core's factories; its stop takes them out again.

#include "kvcore/kvprocs.h"

std::unique_ptr<TKivoControl> KideCreateTextControl(TKivoPage *page, TKivoComponent *item, const QString &fieldName);
std::unique_ptr<TKivoControl> KideCreateDataTextControl(TKivoPage *page, TKivoComponent *item,
                                                        const QString &fieldName);
std::unique_ptr<TKivoControl> KideCreateDataMemoControl(TKivoPage *page, TKivoComponent *item,
                                                        const QString &fieldName);

void KideTreeControlsInstall();
void KideTreeControlsRemove();
