// Offers the standard components on component toolbars: the core announces their
// registration like any package does, and the environment runs it when a designer is
// created.
#include "kvcore/components/kvband.h"
#include "kvcore/components/kvbarcode.h"
#include "kvcore/components/kvbitmap.h"
#include "kvcore/components/kvcalctext.h"
#include "kvcore/components/kvdatatext.h"
#include "kvcore/components/kvshape.h"
#include "kvcore/components/kvsystemtext.h"
#include "kvcore/components/kvtext.h"
#include "kvcore/kvtool.h"
#include "kvcore/kvtrans.h"

namespace {

// Sets up three component groups, each in two steps: the group with its translated caption, then
// the classes it offers. The initializer at the end only hands this function to RegisterProc, so
// captions are translated and class infos fetched when it is run.
void RegisterStandardComponents() {
  RegisterKivoGroup(QStringLiteral("Standard"), Trans(QStringLiteral("Standard Components")));
  // The first argument repeats the untranslated key of the group above; only the caption goes
  // through Trans, so the key stays the same in every language.
  RegisterKivoComponents(QStringLiteral("Standard"),
                         {TKivoRegion::StaticClass(), TKivoBand::StaticClass(), TKivoText::StaticClass(),
                          TKivoMemo::StaticClass(), TKivoBitmap::StaticClass(), TKivoBarcode::StaticClass()});
  RegisterKivoGroup(QStringLiteral("Data"), Trans(QStringLiteral("Data Components")));
  RegisterKivoComponents(QStringLiteral("Data"), {TKivoDataBand::StaticClass(), TKivoDataText::StaticClass(),
                                                  TKivoDataMemo::StaticClass(), TKivoSystemText::StaticClass(),
                                                  TKivoCalcText::StaticClass()});
  RegisterKivoGroup(QStringLiteral("Shapes"), Trans(QStringLiteral("Shapes and Lines")));
  RegisterKivoComponents(QStringLiteral("Shapes"), {TKivoRectangle::StaticClass(), TKivoEllipse::StaticClass(),
                                                    TKivoLine::StaticClass()});
}

// The descriptions file announces its function under the same "KvCore" name. Initialization order
// between files is not fixed, so neither function may count on the other having run.
const bool announced = [] {
  RegisterProc(QStringLiteral("KvCore"), &RegisterStandardComponents);
  return true;
}();

} // namespace
