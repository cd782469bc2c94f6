// Feeds arbitrary bytes to the settings reader. Besides not crashing, whatever the reader
// accepts must come back unchanged through the writer, with nothing skipped the second time.
#include "kvcore/kvsettings.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
  const QByteArray bytes(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));
  const TKivoIniData first = TKivoSettings::ParseText(bytes);
  const TKivoIniData second = TKivoSettings::ParseText(first.Serialize());
  if (!(first == second) || second.SkippedLines() != 0)
    std::abort();
  return 0;
}
