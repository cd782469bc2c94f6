// Makes the standard components known to the class registry as soon as the library is
// loaded, so that streams can name them before anything else has touched them.
#include "kvcore/components/kvcomponents.h"

std::vector<const TKivoClassInfo *> StandardComponentClasses() {
  return {TKivoText::StaticClass(),      TKivoMemo::StaticClass(),      TKivoDataText::StaticClass(),
          TKivoDataMemo::StaticClass(),  TKivoSystemText::StaticClass(), TKivoCalcText::StaticClass(),  TKivoRectangle::StaticClass(), TKivoEllipse::StaticClass(),
          TKivoLine::StaticClass(),      TKivoBitmap::StaticClass(),    TKivoBarcode::StaticClass(),
          TKivoRegion::StaticClass(),    TKivoBand::StaticClass(),      TKivoDataBand::StaticClass()};
}

std::vector<const TKivoClassInfo *> StandardSubObjectClasses() {
  return {TKivoFont::StaticClass(), TKivoPen::StaticClass(), TKivoFrame::StaticClass()};
}

namespace {
const bool registered = [] {
  StandardSubObjectClasses();
  StandardComponentClasses();
  // The abstract bases too, so that a package's classes can name them as parents.
  TKivoTextControl::StaticClass();
  TKivoDataTextControl::StaticClass();
  TKivoGraphic::StaticClass();
  TKivoShape::StaticClass();
  return true;
}();
} // namespace
