#pragma once
// One open database behind a data connection, for the length of one job of the data
// system. Waits the driver reports as timeouts are retried and reported to the
// DataConTimeoutHandler; every other failure is raised with a message naming the
// connection.

#include "kvcore/kvdata.h"

#include <QHash>
#include <QStringList>
#include <QVariantList>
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

  // The columns of the table or the query, read without reading a row. A query passes
  // KivoSingleStatement first; PostgreSQL gets it through the client library's extended
  // protocol, which takes exactly one statement, and SQLite through a prepare that takes
  // one as well. After every statement the session is checked to be still read-only.
  QList<TKivoColumnInfo> ReadColumns();

  // The table name as the driver quotes it: each dot-separated part one identifier.
  // Raises for names the driver would pass on unquoted.
  static QString QuoteTableName(const QSqlDriver *driver, const QString &connectionName, const QString &tableName);

private:
  // Reads rows through the session's waits and messages (kvdatarows.h).
  friend class TKivoDataRows;
  enum class TAttempt { Done, TimedOut };
  // What a PostgreSQL statement gave: the columns' names and type numbers, and the rows
  // as texts.
  struct TPgResult {
    QStringList Names;
    QList<quint32> Types;
    QList<QStringList> Rows;
  };
  void Open();
  void MakeReadOnly();
  // Raises, and closes the database, unless the session still only reads.
  void CheckStillReadOnly();
  // Repeats attempt while it times out, feeding the timeout handler.
  void Wait(int operation, const std::function<TAttempt()> &attempt);
  TAttempt TryOpen();
  TAttempt TryExec(QSqlQuery &query, const QString &sql, const QVariantList &values = {});
  TPgResult PgRun(const QString &sql, const QStringList &params = {});
  bool IsTimeout(const QString &nativeCode) const;
  [[noreturn]] void FailQuery(const QString &nativeCode, const QString &text, bool connectionLost) const;
  [[noreturn]] void FailQuery(const QSqlError &error) const;
  // SELECT * FROM the table, or from the checked query.
  QString ColumnStatement() const;
  QList<TKivoColumnInfo> ReadSQLiteColumns(const QString &statement);
  QList<TKivoColumnInfo> ReadPostgreSQLColumns(const QString &statement);
  TKivoFieldKind KindOfSQLiteType(const QString &declared) const;
  QHash<QString, QString> DeclaredTypes();
  QString PostgreSQLTypeName(quint32 oid, QHash<quint32, QString> &cache);

  // A copy: the wait lets events run, and the list the connection came from may change.
  TKivoDataConnection FConnection;
  QString FDbName; // the Qt connection name
  int FSliceTenths = 50;
  qint64 FLastAttemptMs = 0;
};
