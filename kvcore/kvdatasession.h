#pragma once
// One open database behind a data connection, for the length of one job of the data
// system. Waits the driver reports as timeouts are retried and reported to the
// DataConTimeoutHandler; every other failure is raised with a message naming the
// connection.

#include "kvcore/kvdata.h"

#include <QHash>
#include <QSqlDatabase>
#include <functional>

class QSqlDriver;
class QSqlError;
class QSqlQuery;

class KVCORE_API TKivoDataSession {
public:
  explicit TKivoDataSession(const TKivoDataConnection &connection);
  ~TKivoDataSession();
  TKivoDataSession(const TKivoDataSession &) = delete;
  TKivoDataSession &operator=(const TKivoDataSession &) = delete;

  QList<TKivoColumnInfo> ReadColumns();

  // The table name as the driver quotes it: each dot-separated part one identifier.
  // Raises for names the driver would pass on unquoted.
  static QString QuoteTableName(const QSqlDriver *driver, const QString &connectionName, const QString &tableName);

private:
  // Reads rows through the session's waits and messages (kvdatarows.h).
  friend class TKivoDataRows;
  enum class TAttempt { Done, TimedOut };
  void Open();
  // Repeats attempt while it times out, feeding the timeout handler.
  void Wait(int operation, const std::function<TAttempt()> &attempt);
  TAttempt TryOpen();
  TAttempt TryExec(QSqlQuery &query, const QString &sql);
  bool IsTimeout(const QSqlError &error) const;
  [[noreturn]] void FailQuery(const QSqlError &error) const;
  QString ColumnSource() const;
  TKivoFieldKind KindOfSQLiteType(const QString &declared) const;
  QHash<QString, QString> DeclaredTypes();
  QString PostgreSQLTypeName(int oid, QHash<int, QString> &cache);

  // A copy: the wait lets events run, and the list the connection came from may change.
  TKivoDataConnection FConnection;
  QString FDbName; // the Qt connection name
  int FSliceTenths = 50;
  qint64 FLastAttemptMs = 0;
};
