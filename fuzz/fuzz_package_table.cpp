// Feeds arbitrary bytes to the readers of a package file before it is loaded: the
// description (its ELF headers and section table) and the check of its program headers
// and load segments. Each returns or raises the core's error, nothing else.
#include "kvcore/kverror.h"
#include "registry/kidepackagefile.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, size_t size) {
  const QByteArray image(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));
  try {
    ReadPackageDescription(image);
  } catch (const EKivoError &) {
  }
  try {
    CheckPackageSegments(image);
  } catch (const EKivoError &) {
  }
  return 0;
}
