#pragma once
// The names offered to reference-type properties: the components of the component's
// own page under their bare names, then those of the other pages of the active report
// and of the global pages as "Page.Name".

#include "kvcore/kvprocs.h"

void KideGetComponentNames(TKivoComponentFilter filter, TKivoComponent *component, void *filterArg,
                           const TKivoGetNameProc &nameProc);
