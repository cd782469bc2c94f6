#pragma once
// The standard report components of the core, all in one include.

#include "kvcore/components/kvband.h"
#include "kvcore/components/kvbarcode.h"
#include "kvcore/components/kvbitmap.h"
#include "kvcore/components/kvcalctext.h"
#include "kvcore/components/kvdatatext.h"
#include "kvcore/components/kvfont.h"
#include "kvcore/components/kvframe.h"
#include "kvcore/components/kvshape.h"
#include "kvcore/components/kvstyle.h"
#include "kvcore/components/kvsystemtext.h"
#include "kvcore/components/kvtext.h"

#include <vector>

// The component classes a user can place, in the order a toolbar would offer them.
KVCORE_API std::vector<const TKivoClassInfo *> StandardComponentClasses();
// The sub-object classes those components publish (fonts, pens, frames).
KVCORE_API std::vector<const TKivoClassInfo *> StandardSubObjectClasses();
