// Makes the core's own classes known to the class registry as soon as the library is
// loaded, so that streams can name them before anything else has touched them.
#include "kvcore/kvclass.h"
#include "kvcore/kvproj.h"

namespace {
const bool registered = [] {
  TKivoPage::StaticClass();
  TKivoGlobalPage::StaticClass();
  TKivoReport::StaticClass();
  TKivoDataObject::StaticClass();
  TKivoProjectManager::StaticClass();
  return true;
}();
} // namespace
