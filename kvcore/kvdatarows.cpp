#include "kvcore/kvdatarows.h"

#include "kvcore/kvdatasession.h"
#include "kvcore/kvdefine.h"
#include "kvcore/kverror.h"
#include "kvcore/kvtrans.h"

#include <QSqlDatabase>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>

namespace {

// The connection's query as a statement to read from or to wrap: a closing semicolon
// would end the statement it is wrapped in.
QString TrimmedQuery(QString sql) {
  sql = sql.trimmed();
  while (sql.endsWith(QLatin1Char(';')))
    sql = sql.chopped(1).trimmed();
  return sql;
}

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

} // namespace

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

QString TKivoDataRows::SourceSQL() const {
  if (!Connection().TableName().isEmpty())
    return QStringLiteral("SELECT * FROM ") + FSession->ColumnSource();
  return TrimmedQuery(Connection().SQL());
}

void TKivoDataRows::Close() {
  if (!FQuery)
    return;
  FQuery->finish();
  if (FCursor) {
    FCursor = false;
    // Ends the reading transaction, and the cursor with it.
    FQuery->exec(QStringLiteral("ROLLBACK"));
  }
  FQuery.reset();
}

void TKivoDataRows::Run(QSqlQuery &query, const QString &sql) {
  // A statement inside the cursor's transaction cannot be tried again once it failed:
  // it may take the whole time allowed for the operation, and a timeout is final.
  if (query.exec(sql))
    return;
  if (FSession->IsTimeout(query.lastError()))
    KivoError(Trans(QStringLiteral("Data connection \"%1\": the query did not finish within %2 seconds"))
                  .arg(Connection().Name(), QString::number(LimitSeconds())));
  FSession->FailQuery(query.lastError());
}

void TKivoDataRows::Select() {
  Close();
  QSqlDatabase db = QSqlDatabase::database(FSession->FDbName, false);
  if (Connection().Driver() == TKivoDataDriver::ddPostgreSQL) {
    // The server keeps the result and hands it out a batch at a time, so neither side
    // holds it all and no statement runs for as long as the report takes.
    FQuery = std::make_unique<QSqlQuery>(db);
    FCursor = true;
    FCursorEnd = false;
    Run(*FQuery, QStringLiteral("BEGIN READ ONLY"));
    Run(*FQuery, QStringLiteral("SET LOCAL statement_timeout = %1").arg(LimitSeconds() * 1000));
    Run(*FQuery, QStringLiteral("DECLARE kivo_rows NO SCROLL CURSOR FOR ") + SourceSQL());
    FetchBatch();
    return;
  }
  FQuery = std::make_unique<QSqlQuery>(db);
  FQuery->setForwardOnly(true);
  const QString sql = SourceSQL();
  FSession->Wait(KivoDataOperation::First, [&] { return FSession->TryExec(*FQuery, sql); });
}

void TKivoDataRows::SelectWhere(int column, const QVariant &key) {
  if (column < 0 || column >= FColumns.size())
    KivoError(Trans(QStringLiteral("Data connection \"%1\": there is no column %2")).arg(Connection().Name()).arg(column));
  Close();
  const QString sql = QStringLiteral("SELECT * FROM (") + SourceSQL() + QStringLiteral(") AS kivo_rows WHERE ") +
                      QuotedColumn(Connection().Name(), FColumns[column].Name) + QStringLiteral(" = ?");
  FQuery = std::make_unique<QSqlQuery>(QSqlDatabase::database(FSession->FDbName, false));
  FQuery->setForwardOnly(true);
  FSession->Wait(KivoDataOperation::First, [&] {
    if (!FQuery->prepare(sql)) {
      if (FSession->IsTimeout(FQuery->lastError()))
        return TKivoDataSession::TAttempt::TimedOut;
      FSession->FailQuery(FQuery->lastError());
    }
    FQuery->addBindValue(key);
    if (!FQuery->exec()) {
      if (FSession->IsTimeout(FQuery->lastError()))
        return TKivoDataSession::TAttempt::TimedOut;
      FSession->FailQuery(FQuery->lastError());
    }
    return TKivoDataSession::TAttempt::Done;
  });
}

bool TKivoDataRows::FetchBatch() {
  Run(*FQuery, QStringLiteral("FETCH FORWARD %1 FROM kivo_rows").arg(BatchRows));
  const int got = FQuery->size();
  FCursorEnd = got < BatchRows;
  return got > 0;
}

bool TKivoDataRows::Next() {
  if (!FQuery)
    return false;
  for (;;) {
    if (FQuery->next())
      return true;
    // A failure while fetching ends the rows as an error, never as their end.
    if (FQuery->lastError().isValid())
      FSession->FailQuery(FQuery->lastError());
    if (!FCursor || FCursorEnd || !FetchBatch())
      return false;
  }
}

QVariant TKivoDataRows::Value(int column) const { return FQuery ? FQuery->value(column) : QVariant(); }
