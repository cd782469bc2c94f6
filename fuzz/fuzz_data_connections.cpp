// Feeds arbitrary bytes to the reader of the data connection file. Besides not crashing,
// whatever it accepts must hold to the file's rules: a named connection of a known
// driver, a database, exactly one of a table and a query, a port in range, and a query
// that the one-statement check passes again as it stands.
#include "kvcore/kvdataconfig.h"
#include "kvcore/kverror.h"
#include "kvcore/kvsqlstatement.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
  const QByteArray bytes(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));
  try {
    const auto connections = ParseDataConnections(bytes, QStringLiteral("connections.ini"), QStringLiteral("/base"));
    if (connections.size() > static_cast<size_t>(KivoDataConfigLimits::MaxConnections))
      std::abort();
    for (const auto &c : connections) {
      if (c->Name().isEmpty() || c->Name().size() > KivoDataConfigLimits::MaxNameLength || c->DatabaseName().isEmpty() ||
          c->TableName().isEmpty() == c->SQL().isEmpty() || c->Port() < 0 || c->Port() > 65535)
        std::abort();
      if (!c->SQL().isEmpty() && KivoSingleStatement(c->SQL(), c->Driver(), c->Name()) != c->SQL())
        std::abort();
    }
  } catch (const EKivoError &) {
  }
  return 0;
}
