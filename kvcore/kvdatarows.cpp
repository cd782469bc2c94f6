#include "kvcore/kvdatarows.h"

#include "kvcore/kvdatasession.h"
#include "kvcore/kvdefine.h"
#include "kvcore/kverror.h"
#include "kvcore/kvsqlstatement.h"
#include "kvcore/kvtrans.h"

#include <QDate>
#include <QDateTime>
#include <QSqlDatabase>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QTime>
#include <libpq-fe.h>

namespace {

// A column name as one quoted identifier, the same for both drivers.
QString QuotedColumn(const QString &connection, QString name) {
  if (name.isEmpty() || name.contains(QChar(0)))
    KivoError(Trans(QStringLiteral("Data connection \"%1\": \"%2\" is not a valid column name")).arg(connection, name));
  name.replace(QLatin1Char('"'), QLatin1String("\"\""));
  return QLatin1Char('"') + name + QLatin1Char('"');
}

int LimitSeconds() {
  const int tenths = EventDelays[KivoDataOperation::First];
  return ((tenths > 0 ? tenths : 600) + 9) / 10;
}

PGconn *PgConnection(const QString &dbName) {
  const QVariant handle = QSqlDatabase::database(dbName, false).driver()->handle();
  // Qt names the type by the structure behind the library's typedef.
  if (!handle.isValid() || (qstrcmp(handle.typeName(), "PGconn*") != 0 && qstrcmp(handle.typeName(), "pg_conn*") != 0))
    return nullptr;
  return *static_cast<PGconn *const *>(handle.constData());
}

// The type numbers of PostgreSQL's built-in types that a report reads as more than text.
namespace Oid {
constexpr ::Oid Bool = 16, Bytea = 17, Int8 = 20, Int2 = 21, Int4 = 23, OidType = 26, Float4 = 700, Float8 = 701,
                Date = 1082, Time = 1083, Timestamp = 1114, TimestampTz = 1184, Numeric = 1700;
}

QVariant PgValue(const PGresult *r, int row, int column, ::Oid type) {
  if (PQgetisnull(r, row, column))
    return QVariant();
  const char *text = PQgetvalue(r, row, column);
  const QString s = QString::fromUtf8(text);
  switch (type) {
  case Oid::Bool: return s == QLatin1String("t");
  case Oid::Int2:
  case Oid::Int4:
  case Oid::Int8:
  case Oid::OidType: return QVariant::fromValue<qlonglong>(s.toLongLong());
  case Oid::Float4:
  case Oid::Float8:
  case Oid::Numeric: return s.toDouble();
  case Oid::Date: {
    const QDate d = QDate::fromString(s, Qt::ISODate);
    return d.isValid() ? QVariant(d) : QVariant(s);
  }
  case Oid::Time: {
    const QTime t = QTime::fromString(s.left(8), Qt::ISODate);
    return t.isValid() ? QVariant(t) : QVariant(s);
  }
  case Oid::Timestamp:
  case Oid::TimestampTz: {
    const QDateTime dt = QDateTime::fromString(QString(s).replace(QLatin1Char(' '), QLatin1Char('T')), Qt::ISODateWithMs);
    return dt.isValid() ? QVariant(dt) : QVariant(s);
  }
  case Oid::Bytea: {
    size_t length = 0;
    unsigned char *bytes = PQunescapeBytea(reinterpret_cast<const unsigned char *>(text), &length);
    const QByteArray out(reinterpret_cast<const char *>(bytes), static_cast<qsizetype>(length));
    PQfreemem(bytes);
    return out;
  }
  default: return s;
  }
}

} // namespace

struct TKivoDataRows::TPgCursor {
  PGconn *Conn = nullptr;
  PGresult *Batch = nullptr;
  int Row = -1;
  bool Last = false; // the batch held is the cursor's last
  bool InTransaction = false;
  std::vector<::Oid> Types;
  ~TPgCursor() { Drop(); }
  void Drop() {
    if (Batch)
      PQclear(Batch);
    Batch = nullptr;
    Row = -1;
  }
};

TKivoDataRows::TKivoDataRows(const TKivoDataConnection &connection)
    : FSession(std::make_unique<TKivoDataSession>(connection)) {
  FColumns = FSession->ReadColumns();
}

TKivoDataRows::~TKivoDataRows() {
  try {
    Close();
  } catch (...) {
    // The connection closes with the session whatever the server says to the end.
  }
}

const TKivoDataConnection &TKivoDataRows::Connection() const { return FSession->FConnection; }

int TKivoDataRows::ColumnIndex(const QString &name) const {
  for (int i = 0; i < FColumns.size(); ++i)
    if (FColumns[i].Name == name)
      return i;
  for (int i = 0; i < FColumns.size(); ++i)
    if (FColumns[i].Name.compare(name, Qt::CaseInsensitive) == 0)
      return i;
  return -1;
}

QString TKivoDataRows::Statement() const {
  const TKivoDataConnection &c = Connection();
  if (!c.TableName().isEmpty())
    return QStringLiteral("SELECT * FROM ") +
           TKivoDataSession::QuoteTableName(QSqlDatabase::database(FSession->FDbName, false).driver(), c.Name(), c.TableName());
  return KivoSingleStatement(c.SQL(), c.Driver(), c.Name());
}

QString TKivoDataRows::StatementWhere(int column, const QString &placeholder) const {
  if (column < 0 || column >= FColumns.size())
    KivoError(Trans(QStringLiteral("Data connection \"%1\": there is no column %2")).arg(Connection().Name()).arg(column));
  // The checked statement's parentheses match, and the line breaks end a comment in it.
  return QStringLiteral("SELECT * FROM (\n") + Statement() + QStringLiteral("\n) AS kivo_rows WHERE ") +
         QuotedColumn(Connection().Name(), FColumns[column].Name) + QStringLiteral(" = ") + placeholder;
}

void TKivoDataRows::Close() {
  if (FQuery) {
    FQuery->finish();
    FQuery.reset();
  }
  if (FPg && FPg->InTransaction) {
    FPg->Drop();
    FPg->InTransaction = false;
    // Ends the reading transaction, and the cursor with it.
    PQclear(PQexecParams(FPg->Conn, "ROLLBACK", 0, nullptr, nullptr, nullptr, nullptr, 0));
    FSession->CheckStillReadOnly();
  }
}

void TKivoDataRows::Select() {
  if (Connection().Driver() == TKivoDataDriver::ddPostgreSQL)
    SelectPostgreSQL(Statement(), QVariant(), false);
  else
    SelectSQLite(Statement(), {});
}

void TKivoDataRows::SelectWhere(int column, const QVariant &key) {
  if (Connection().Driver() == TKivoDataDriver::ddPostgreSQL)
    SelectPostgreSQL(StatementWhere(column, QStringLiteral("$1")), key, true);
  else
    SelectSQLite(StatementWhere(column, QStringLiteral("?")), {key});
}

void TKivoDataRows::SelectSQLite(const QString &sql, const QVariantList &values) {
  Close();
  FQuery = std::make_unique<QSqlQuery>(QSqlDatabase::database(FSession->FDbName, false));
  FQuery->setForwardOnly(true);
  FSession->Wait(KivoDataOperation::First, [&] { return FSession->TryExec(*FQuery, sql, values); });
  FSession->CheckStillReadOnly();
}

PGresult *TKivoDataRows::PgExec(const QByteArray &sql, const QByteArray *param) {
  // Inside the transaction a statement cannot be tried again: it may take the operation's
  // whole time, and a timeout ends it.
  const char *values[1] = {param && !param->isNull() ? param->constData() : nullptr};
  PGresult *r = PQexecParams(FPg->Conn, sql.constData(), param ? 1 : 0, nullptr, param ? values : nullptr, nullptr, nullptr, 0);
  const ExecStatusType status = r ? PQresultStatus(r) : PGRES_FATAL_ERROR;
  if (status == PGRES_COMMAND_OK || status == PGRES_TUPLES_OK)
    return r;
  const QString code = r ? QString::fromLatin1(PQresultErrorField(r, PG_DIAG_SQLSTATE)) : QString();
  const char *primary = r ? PQresultErrorField(r, PG_DIAG_MESSAGE_PRIMARY) : nullptr;
  const QString text =
      primary && *primary ? QString::fromUtf8(primary).trimmed() : QString::fromUtf8(PQerrorMessage(FPg->Conn)).trimmed();
  PQclear(r);
  if (FSession->IsTimeout(code))
    KivoError(Trans(QStringLiteral("Data connection \"%1\": the query did not finish within %2 seconds"))
                  .arg(Connection().Name(), QString::number(LimitSeconds())));
  FSession->FailQuery(code, text, PQstatus(FPg->Conn) != CONNECTION_OK);
}

void TKivoDataRows::SelectPostgreSQL(const QString &sql, const QVariant &key, bool keyed) {
  Close();
  if (!FPg)
    FPg = std::make_unique<TPgCursor>();
  FPg->Conn = PgConnection(FSession->FDbName);
  if (!FPg->Conn || PQstatus(FPg->Conn) != CONNECTION_OK)
    FSession->FailQuery(QString(), FPg->Conn ? QString::fromUtf8(PQerrorMessage(FPg->Conn)).trimmed() : QString(), true);
  const QByteArray value = key.isNull() ? QByteArray() : key.toString().toUtf8();
  if (keyed) {
    // The detail rows of one master row: few, and asked for once per master row, so in
    // one statement and one answer rather than through a cursor.
    FPg->Drop();
    FPg->Batch = PgExec(sql.toUtf8(), &value);
    FPg->Last = true;
    SetTypes();
    FSession->CheckStillReadOnly();
    return;
  }
  // The server keeps the result and hands it out a batch at a time, so neither side holds
  // it all, and each statement is short however long the report takes.
  PQclear(PgExec("BEGIN READ ONLY"));
  FPg->InTransaction = true;
  PQclear(PgExec("SET LOCAL statement_timeout = " + QByteArray::number(LimitSeconds() * 1000)));
  PQclear(PgExec("DECLARE kivo_rows NO SCROLL CURSOR FOR " + sql.toUtf8()));
  FetchBatch();
  SetTypes();
}

void TKivoDataRows::SetTypes() {
  FPg->Types.clear();
  for (int c = 0; c < PQnfields(FPg->Batch); ++c)
    FPg->Types.push_back(PQftype(FPg->Batch, c));
}

void TKivoDataRows::FetchBatch() {
  FPg->Drop();
  FPg->Batch = PgExec("FETCH FORWARD " + QByteArray::number(BatchRows) + " FROM kivo_rows");
  FPg->Last = PQntuples(FPg->Batch) < BatchRows;
}

bool TKivoDataRows::Next() {
  if (FQuery) {
    if (FQuery->next())
      return true;
    // A failure while fetching ends the rows as an error, never as their end.
    if (FQuery->lastError().isValid())
      FSession->FailQuery(FQuery->lastError());
    return false;
  }
  if (!FPg || !FPg->Batch)
    return false;
  for (;;) {
    if (FPg->Row + 1 < PQntuples(FPg->Batch)) {
      ++FPg->Row;
      return true;
    }
    if (FPg->Last)
      return false;
    FetchBatch();
  }
}

QVariant TKivoDataRows::Value(int column) const {
  if (FQuery)
    return FQuery->value(column);
  if (!FPg || !FPg->Batch || FPg->Row < 0 || column < 0 || column >= PQnfields(FPg->Batch))
    return QVariant();
  return PgValue(FPg->Batch, FPg->Row, column, FPg->Types[static_cast<size_t>(column)]);
}
