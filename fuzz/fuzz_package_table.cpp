// Feeds arbitrary bytes to the reader of a package file's description (its ELF headers
// and section table): it returns a text or raises the core's error, nothing else.
#include "kvcore/kverror.h"
#include "registry/kidepackagefile.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, size_t size) {
  const QByteArray image(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));
  try {
    ReadPackageDescription(image);
  } catch (const EKivoError &) {
  }
  return 0;
}
