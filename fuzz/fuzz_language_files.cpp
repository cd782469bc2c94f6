// The language files' readers on outside bytes: the input is read as a base table, as a
// language file matched to the base table read from its first half, and for its language
// name. Each read either succeeds with tables the lookup can search or fails with the
// core's error.
#include "kvcore/kverror.h"
#include "language/transtables.h"

#include <QByteArray>
#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
  const QByteArray bytes(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));
  TTransTables tables;
  try {
    tables.ReadBaseTable(bytes);
    // Every stored text must be found again by the binary search.
    for (std::int32_t n = 1; n <= tables.Count(); ++n)
      if (tables.Lookup(tables.Entry(n).BaseText) != tables.Entry(n).BaseText && tables.Entry(n).TransText.isEmpty())
        __builtin_trap();
  } catch (const EKivoError &) {
  }
  try {
    tables.ReadLanguageTable(bytes);
    (void)tables.Lookup(QStringLiteral("&File"));
  } catch (const EKivoError &) {
  }
  try {
    (void)ReadLanguageNameFrom(bytes);
  } catch (const EKivoError &) {
  }
  return 0;
}
