#pragma once
// Reading the user's data connection file (the format is shown in kvdata.h).

#include "kvcore/kvdata.h"

#include <QByteArray>
#include <memory>
#include <vector>

// Limits that keep a damaged or hostile file from costing more than a glance.
namespace KivoDataConfigLimits {
constexpr qint64 MaxFileSize = 1 << 20;
constexpr int MaxConnections = 1000;
constexpr int MaxNameLength = 128;
constexpr int MaxValueLength = 65536;
} // namespace KivoDataConfigLimits

// Parses the bytes of a connection file; relative SQLite paths are taken from baseDir.
// Raises the core's error naming fileName and the line at the first fault.
KVCORE_API std::vector<std::unique_ptr<TKivoDataConnection>>
ParseDataConnections(const QByteArray &bytes, const QString &fileName, const QString &baseDir);
// Reads the file; a file that does not exist holds no connections.
KVCORE_API std::vector<std::unique_ptr<TKivoDataConnection>> ReadDataConnectionsFile(const QString &fileName);
