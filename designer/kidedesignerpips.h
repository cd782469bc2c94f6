#pragma once
// The designer's sizing handles: the core's list, which can also drop every handle at
// once when a selection of thousands of controls is cleared.

#include "kvcore/kvdesignerpips.h"

class TKIDEDesignerPips : public TKivoDesignerPips {
public:
  using TKivoDesignerPips::TKivoDesignerPips;
};
