#pragma once
// The rows of a data connection's table or query, read forward only and fetched as they
// are asked for, so that a report over a million rows never holds them all:
//
//   TKivoDataRows rows(connection);            // its own database connection
//   const int name = rows.ColumnIndex("name");
//   rows.Select();
//   while (rows.Next())
//     print(rows.Value(name));
//
// SelectWhere reads only the rows whose column equals a value, for the detail rows of a
// master row; it may run again and again on the same object. Those rows, few for each
// master row, come from PostgreSQL in one answer; all rows come a batch at a time. Every failure is raised as
// the core's error naming the connection, as the data system's are (kvdata.h).
//
// The statement is always the connection's own: its table, or its query as
// KivoSingleStatement checked it (kvsqlstatement.h); nothing a project holds becomes SQL.
// Where rows are filtered, the column is one the query itself reported, quoted as one
// name, and the value is bound. PostgreSQL gets every statement through the client
// library's extended protocol, which takes exactly one, in a transaction that only reads.

#include "kvcore/kvdata.h"

#include <QStringList>
#include <QVariant>
#include <memory>

class QSqlQuery;
class TKivoDataSession;
struct pg_result;

class KVCORE_API TKivoDataRows {
public:
  // Opens a connection of its own and reads the columns, without reading any row.
  explicit TKivoDataRows(const TKivoDataConnection &connection);
  ~TKivoDataRows();
  TKivoDataRows(const TKivoDataRows &) = delete;
  TKivoDataRows &operator=(const TKivoDataRows &) = delete;

  const TKivoDataConnection &Connection() const;
  const QList<TKivoColumnInfo> &Columns() const { return FColumns; }
  // The column of a name (exact first, then ignoring case, as databases fold names); -1.
  int ColumnIndex(const QString &name) const;

  // Starts reading every row from the first.
  void Select();
  // Starts reading the rows whose column equals key.
  void SelectWhere(int column, const QVariant &key);
  // Moves to the next row; false after the last.
  bool Next();
  // A value of the current row; an invalid QVariant for a column out of range.
  QVariant Value(int column) const;

  // Rows fetched at a time where the database keeps the result on its side.
  static constexpr int BatchRows = 2000;

private:
  // A server-side cursor on PostgreSQL and the batch of rows it gave last.
  struct TPgCursor;
  void Close();
  // The connection's own statement: its table, or its query as the check returns it.
  QString Statement() const;
  QString StatementWhere(int column, const QString &placeholder) const;
  void SelectSQLite(const QString &sql, const QVariantList &values);
  void SelectPostgreSQL(const QString &sql, const QVariant &key, bool keyed);
  // Runs one statement of the cursor's transaction, with one parameter or none; raises
  // for anything but success. The result is the caller's to clear.
  pg_result *PgExec(const QByteArray &sql, const QByteArray *param = nullptr);
  void FetchBatch();
  void SetTypes();

  std::unique_ptr<TKivoDataSession> FSession;
  QList<TKivoColumnInfo> FColumns;
  std::unique_ptr<QSqlQuery> FQuery;
  std::unique_ptr<TPgCursor> FPg;
};
