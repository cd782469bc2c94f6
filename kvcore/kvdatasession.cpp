#include "kvcore/kvdatasession.h"

#include "kvcore/kvdefine.h"
#include "kvcore/kverror.h"
#include "kvcore/kvsqlstatement.h"
#include "kvcore/kvtrans.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QHash>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlField>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QThread>
#include <algorithm>
#include <libpq-fe.h>
#include <memory>
#include <vector>

namespace {

// Both values count tenths of a second: 600 is a limit of 60 seconds, 50 a first report after 5
// seconds.
constexpr int DefaultLimitTenths = 600;
constexpr int DefaultWarnTenths = 50;

// A zero or negative entry means the default, so the result is at least 1. SliceTenths relies on
// that for its clamp.
int LimitTenths(int operation) {
  const int v = EventDelays[operation];
  return v > 0 ? v : DefaultLimitTenths;
}

// How long one attempt may wait before the handler hears of it.
int SliceTenths(int operation) {
  const int v = LargeTimeouts[operation];
  // A slice is never longer than the whole limit: a warning time of 50 with a limit of 30 gives
  // 30.
  return std::clamp(v > 0 ? v : DefaultWarnTenths, 1, LimitTenths(operation));
}

QString DriverName(TKivoDataDriver driver) {
  return driver == TKivoDataDriver::ddPostgreSQL ? QStringLiteral("QPSQL") : QStringLiteral("QSQLITE");
}

QString DriverTitle(TKivoDataDriver driver) {
  return driver == TKivoDataDriver::ddPostgreSQL ? QStringLiteral("PostgreSQL") : QStringLiteral("SQLite");
}

// Each session gets a new number, so sessions that are open together do not share a Qt connection
// name.
int NextSessionNumber() {
  static int n = 0;
  return ++n;
}

// The handler is the main window's dialog: a report run in a thread of its own waits
// without it.
bool OnMainThread() { return QCoreApplication::instance() && QThread::currentThread() == QCoreApplication::instance()->thread(); }

// Ends a wait the handler has heard of, however the wait ends.
class TWaitNotice {
public:
  TWaitNotice(int operation, const QString &name) : FOperation(operation), FName(name) {}
  ~TWaitNotice() { End(FSucceeded ? 0 : -1); }
  // Returns the result the handler set.
  std::uint8_t Report(int progress, int limit) {
    std::uint8_t result = 0;
    if (!DataConTimeoutHandler || !OnMainThread())
      return result;
    DataConTimeoutHandler(std::max(progress, 1), limit, FOperation, FName, !FCalled, result);
    FCalled = true;
    // The handler's dialog paints and takes its Abort and Pause clicks only while events run.
    if (QCoreApplication::instance())
      QCoreApplication::processEvents();
    return result;
  }
  void Succeeded() { FSucceeded = true; }

private:
  void End(int progress) {
    if (!FCalled || !DataConTimeoutHandler || !OnMainThread())
      return;
    std::uint8_t ignored = 0;
    DataConTimeoutHandler(progress, LimitTenths(FOperation), FOperation, FName, false, ignored);
  }
  int FOperation;
  QString FName;
  bool FCalled = false;
  bool FSucceeded = false;
};

// The fallback when no type name is known. It cannot produce fkMemo or fkGraphic, since the Qt
// type does not tell those apart.
TKivoFieldKind KindOfMetaType(const QMetaType &type) {
  switch (type.id()) {
  case QMetaType::Bool:
  case QMetaType::Int:
  case QMetaType::UInt:
  case QMetaType::LongLong:
  case QMetaType::ULongLong:
  case QMetaType::Short:
  case QMetaType::UShort:
  case QMetaType::Double:
  case QMetaType::Float: return TKivoFieldKind::fkNumber;
  case QMetaType::QDate:
  case QMetaType::QTime:
  case QMetaType::QDateTime: return TKivoFieldKind::fkDateTime;
  case QMetaType::QByteArray: return TKivoFieldKind::fkBlob;
  default: return TKivoFieldKind::fkString;
  }
}

// Expects upper case and matches anywhere in the name, so a type called USER_PICTURE counts as a
// graphic.
bool NamesAGraphic(const QString &upperTypeName) {
  return upperTypeName.contains(QLatin1String("IMAGE")) || upperTypeName.contains(QLatin1String("PICTURE")) ||
         upperTypeName.contains(QLatin1String("GRAPHIC"));
}

TKivoFieldKind KindOfPostgreSQLType(const QString &typeName) {
  const QString t = typeName.toLower();
  // Tested before the exact names below, so a domain called image_data over bytea becomes a
  // graphic and not a blob.
  if (NamesAGraphic(t.toUpper()))
    return TKivoFieldKind::fkGraphic;
  if (t == QLatin1String("text"))
    return TKivoFieldKind::fkMemo;
  if (t == QLatin1String("bytea"))
    return TKivoFieldKind::fkBlob;
  static const QStringList dates = {QStringLiteral("date"), QStringLiteral("time"), QStringLiteral("timetz"),
                                    QStringLiteral("timestamp"), QStringLiteral("timestamptz")};
  if (dates.contains(t))
    return TKivoFieldKind::fkDateTime;
  static const QStringList numbers = {QStringLiteral("int2"),   QStringLiteral("int4"),    QStringLiteral("int8"),
                                      QStringLiteral("float4"), QStringLiteral("float8"),  QStringLiteral("numeric"),
                                      QStringLiteral("money"),  QStringLiteral("oid"),     QStringLiteral("bool")};
  if (numbers.contains(t))
    return TKivoFieldKind::fkNumber;
  // Everything not listed above ends here, for example varchar, bpchar, uuid or json.
  return TKivoFieldKind::fkString;
}

} // namespace

// ---------------------------------------------------------------------------------------

TKivoDataSession::TKivoDataSession(const TKivoDataConnection &connection)
    : FDbName(QStringLiteral("kivo-data-%1").arg(NextSessionNumber())) {
  FConnection.Assign(connection);
  // Fixed for the life of the session: Open hands it to the database as the time one statement may
  // wait.
  FSliceTenths = SliceTenths(KivoDataOperation::GetColumns);
  try {
    Open();
  } catch (...) {
    // The destructor does not run when a constructor throws, so the registered name must be
    // removed here. Qt ignores a name that was not added yet, as when the driver is missing.
    QSqlDatabase::removeDatabase(FDbName);
    throw;
  }
}

TKivoDataSession::~TKivoDataSession() {
  {
    // The inner block destroys this handle before removeDatabase, which expects that no
    // QSqlDatabase object for the name is still in use. The false argument keeps the lookup from
    // opening the database again.
    QSqlDatabase db = QSqlDatabase::database(FDbName, false);
    db.close();
  }
  QSqlDatabase::removeDatabase(FDbName);
}

void TKivoDataSession::Open() {
  const QString driver = DriverName(FConnection.Driver());
  if (!QSqlDatabase::isDriverAvailable(driver))
    KivoError(Trans(QStringLiteral("Data connection \"%1\": the %2 database driver is not installed"))
                  .arg(FConnection.Name(), DriverTitle(FConnection.Driver())));
  QSqlDatabase db = QSqlDatabase::addDatabase(driver, FDbName);
  db.setDatabaseName(FConnection.DatabaseName());
  const QString statementMs = QString::number(FSliceTenths * 100);
  if (FConnection.Driver() == TKivoDataDriver::ddSQLite) {
    // Opening read-only also keeps a missing file from being created as an empty database.
    if (!QFileInfo(FConnection.DatabaseName()).isFile())
      KivoError(Trans(QStringLiteral("Data connection \"%1\": the database \"%2\" does not exist"))
                    .arg(FConnection.Name(), FConnection.DatabaseName()));
    db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY;QSQLITE_BUSY_TIMEOUT=") + statementMs);
    if (!db.open())
      KivoError(Trans(QStringLiteral("Data connection \"%1\": the database \"%2\" cannot be opened: %3"))
                    .arg(FConnection.Name(), FConnection.DatabaseName(), db.lastError().text()));
    MakeReadOnly();
    return;
  }
  db.setHostName(FConnection.HostName());
  if (FConnection.Port() > 0)
    db.setPort(FConnection.Port());
  db.setUserName(FConnection.UserName());
  // No password is given: the client library reads its password file or PGPASSWORD. The
  // session only reads, and a statement that waits longer than a slice is cancelled by
  // the server so that the wait can be reported.
  const int connectSeconds = std::max(2, (SliceTenths(KivoDataOperation::Open) + 9) / 10);
  db.setConnectOptions(QStringLiteral("connect_timeout=%1;options='-c statement_timeout=%2 -c default_transaction_read_only=on -c standard_conforming_strings=on'")
                           .arg(connectSeconds)
                           .arg(statementMs));
  Wait(KivoDataOperation::Open, [this] { return TryOpen(); });
  MakeReadOnly();
}

TKivoDataSession::TAttempt TKivoDataSession::TryOpen() {
  QSqlDatabase db = QSqlDatabase::database(FDbName, false);
  QElapsedTimer clock;
  clock.start();
  if (db.open())
    return TAttempt::Done;
  const qint64 spent = clock.elapsed();
  const QSqlError error = db.lastError();
  db.close();
  // The client library gives up with its own text once connect_timeout has passed; the
  // time spent tells that case apart in every language. It counts that timeout on a clock
  // of whole seconds and anew at each step of the handshake, so it may give up almost a
  // second early; a server that refuses or is not there answers at once.
  const int connectSeconds = std::max(2, (SliceTenths(KivoDataOperation::Open) + 9) / 10);
  if (spent >= (connectSeconds - 1) * 1000 - 100)
    return TAttempt::TimedOut;
  const QString text = error.databaseText().trimmed();
  const QString lower = text.toLower();
  if (lower.contains(QLatin1String("authentication")) || lower.contains(QLatin1String("no password")))
    KivoError(Trans(QStringLiteral("Data connection \"%1\": the server refused the login of user \"%2\": %3"))
                  .arg(FConnection.Name(), FConnection.UserName(), text));
  if (lower.contains(QLatin1String("does not exist")))
    KivoError(Trans(QStringLiteral("Data connection \"%1\": the database \"%2\" does not exist: %3"))
                  .arg(FConnection.Name(), FConnection.DatabaseName(), text));
  KivoError(Trans(QStringLiteral("Data connection \"%1\": the database server cannot be reached: %2"))
                .arg(FConnection.Name(), text));
}

// Runs attempt until it is done, the limit is reached or the handler aborts. An attempt must
// return TimedOut only for a wait worth repeating and raise for everything else. With a slice of
// 50 and a limit of 600, the handler hears of about 50, then 100 and so on, and the error comes
// near 600.
void TKivoDataSession::Wait(int operation, const std::function<TAttempt()> &attempt) {
  const int limit = LimitTenths(operation);
  TWaitNotice notice(operation, FConnection.Name());
  QElapsedTimer clock;
  clock.start();
  qint64 pausedMs = 0;
  for (;;) {
    // Taken before the attempt, so that a pause can cover the attempt as well as the time spent in
    // the handler.
    const qint64 before = clock.elapsed();
    if (attempt() == TAttempt::Done) {
      notice.Succeeded();
      return;
    }
    // Tenths of a second since the start, less the paused time. The limit is checked only after an
    // attempt, so at least one is made and the total can overrun by part of a slice.
    const int progress = static_cast<int>((clock.elapsed() - pausedMs) / 100);
    if (progress >= limit) {
      const QString seconds = QString::number((limit + 9) / 10);
      if (operation == KivoDataOperation::Open)
        KivoError(Trans(QStringLiteral("Data connection \"%1\": the server did not answer within %2 seconds"))
                      .arg(FConnection.Name(), seconds));
      if (FConnection.Driver() == TKivoDataDriver::ddSQLite)
        KivoError(Trans(QStringLiteral("Data connection \"%1\": the database stayed locked for %2 seconds"))
                      .arg(FConnection.Name(), seconds));
      KivoError(Trans(QStringLiteral("Data connection \"%1\": the query did not finish within %2 seconds"))
                    .arg(FConnection.Name(), seconds));
    }
    // The handler answers 1 to abort and 2 to pause; any other value means keep waiting.
    const std::uint8_t result = notice.Report(progress, limit);
    if (result == 1)
      KivoError(Trans(QStringLiteral("Data connection \"%1\": the wait for the database was aborted")).arg(FConnection.Name()));
    // If the round began at 5000 ms and the handler returns at 12000 ms, 7000 ms are left out of
    // later progress.
    if (result == 2)
      pausedMs += clock.elapsed() - before; // a paused wait does not run out
  }
}

bool TKivoDataSession::IsTimeout(const QString &code) const {
  if (FConnection.Driver() == TKivoDataDriver::ddSQLite) {
    // SQLITE_BUSY and SQLITE_LOCKED, also as extended codes.
    const int primary = code.toInt() & 0xFF;
    return primary == 5 || primary == 6;
  }
  // query_canceled (the statement timeout) and lock_not_available.
  return code == QLatin1String("57014") || code == QLatin1String("55P03");
}

void TKivoDataSession::FailQuery(const QString &code, const QString &reason, bool connectionLost) const {
  const QString text = reason.isEmpty() ? Trans(QStringLiteral("the database gave no reason")) : reason;
  const bool missingTable = code == QLatin1String("42P01") || text.startsWith(QLatin1String("no such table"));
  if (missingTable && !FConnection.TableName().isEmpty())
    KivoError(Trans(QStringLiteral("Data connection \"%1\": the table \"%2\" does not exist"))
                  .arg(FConnection.Name(), FConnection.TableName()));
  if (connectionLost)
    KivoError(Trans(QStringLiteral("Data connection \"%1\": the database server cannot be reached: %2"))
                  .arg(FConnection.Name(), text));
  KivoError(Trans(QStringLiteral("Data connection \"%1\": the query failed: %2")).arg(FConnection.Name(), text));
}

void TKivoDataSession::FailQuery(const QSqlError &error) const {
  // SQLite leaves "not an error" as its own text when the driver refused the statement
  // itself; the driver's text says why then.
  QString text = error.databaseText().trimmed();
  if (text.isEmpty() || text == QLatin1String("not an error"))
    text = error.driverText().trimmed();
  FailQuery(error.nativeErrorCode(), text, false);
}

TKivoDataSession::TAttempt TKivoDataSession::TryExec(QSqlQuery &query, const QString &sql, const QVariantList &values) {
  // Preparing reads the schema, which a lock can hold up as much as the statement.
  if (!query.prepare(sql)) {
    if (IsTimeout(query.lastError().nativeErrorCode()))
      return TAttempt::TimedOut;
    FailQuery(query.lastError());
  }
  for (const QVariant &v : values)
    query.addBindValue(v);
  if (!query.exec()) {
    if (IsTimeout(query.lastError().nativeErrorCode()))
      return TAttempt::TimedOut;
    FailQuery(query.lastError());
  }
  return TAttempt::Done;
}

// Splits the name at the dots and quotes each part: sales.order becomes "sales"."order", and a
// quote inside a part is doubled, so a"b becomes "a""b".
QString TKivoDataSession::QuoteTableName(const QSqlDriver *driver, const QString &connectionName, const QString &tableName) {
  auto invalid = [&]() {
    KivoError(Trans(QStringLiteral("Data connection \"%1\": \"%2\" is not a valid table name")).arg(connectionName, tableName));
  };
  // At most a schema and a table are accepted. Splitting keeps empty parts, so an empty name,
  // ".orders" and "sales." are refused in the loop.
  const QStringList parts = tableName.split(QLatin1Char('.'));
  if (parts.size() > 2)
    invalid();
  QStringList quoted;
  for (const QString &part : parts) {
    // The driver passes a name that starts or ends with a quote on as it stands, so such
    // a name could carry SQL of its own: it is refused, and the result is checked to be
    // exactly one quoted identifier.
    if (part.isEmpty() || part.startsWith(QLatin1Char('"')) || part.endsWith(QLatin1Char('"')) ||
        part.contains(QChar(0)))
      invalid();
    const QString q = driver->escapeIdentifier(part, QSqlDriver::TableName);
    QString expected = part;
    expected.replace(QLatin1Char('"'), QLatin1String("\"\""));
    if (q != QLatin1Char('"') + expected + QLatin1Char('"'))
      invalid();
    quoted << q;
  }
  return quoted.join(QLatin1Char('.'));
}

QString TKivoDataSession::ColumnStatement() const {
  if (!FConnection.TableName().isEmpty())
    return QStringLiteral("SELECT * FROM ") +
           QuoteTableName(QSqlDatabase::database(FDbName, false).driver(), FConnection.Name(), FConnection.TableName());
  // The checked statement's parentheses match, and the line breaks end a comment in it.
  return QStringLiteral("SELECT * FROM (\n") + KivoSingleStatement(FConnection.SQL(), FConnection.Driver(), FConnection.Name()) +
         QStringLiteral("\n) AS kivo_columns");
}

// ---------------------------------------------------------------------------------------
// Read-only, and staying so

namespace {
using TPgResultPtr = std::unique_ptr<PGresult, decltype(&PQclear)>;

// The connection Qt's driver opened, for the statements it would send in a form that takes
// more than one.
PGconn *PgConnection(const QString &dbName) {
  const QVariant handle = QSqlDatabase::database(dbName, false).driver()->handle();
  // Qt names the type by the structure behind the library's typedef.
  if (!handle.isValid() || (qstrcmp(handle.typeName(), "PGconn*") != 0 && qstrcmp(handle.typeName(), "pg_conn*") != 0))
    return nullptr;
  return *static_cast<PGconn *const *>(handle.constData());
}

QString PgErrorText(PGconn *conn, const PGresult *result) {
  if (result)
    if (const char *primary = PQresultErrorField(result, PG_DIAG_MESSAGE_PRIMARY); primary && *primary)
      return QString::fromUtf8(primary).trimmed();
  return conn ? QString::fromUtf8(PQerrorMessage(conn)).trimmed() : QString();
}

// One fixed statement of the session's own, with no parameters.
TPgResultPtr PgExecFixed(PGconn *conn, const char *sql) {
  return TPgResultPtr(PQexecParams(conn, sql, 0, nullptr, nullptr, nullptr, nullptr, 0), &PQclear);
}
} // namespace

void TKivoDataSession::MakeReadOnly() {
  if (FConnection.Driver() == TKivoDataDriver::ddSQLite) {
    // Opened read-only already; query_only refuses writes on top, and is what the check
    // after each statement reads.
    QSqlQuery query(QSqlDatabase::database(FDbName, false));
    Wait(KivoDataOperation::Open, [&] { return TryExec(query, QStringLiteral("PRAGMA query_only = ON")); });
    CheckStillReadOnly();
    return;
  }
  // The start-up options say the same, but a connection pooler may drop them; standard
  // strings keep the server reading backslashes as the statement check does.
  PGconn *conn = PgConnection(FDbName);
  const QByteArray timeout = "SET statement_timeout = " + QByteArray::number(FSliceTenths * 100);
  for (const QByteArray &sql : {QByteArray("SET SESSION CHARACTERISTICS AS TRANSACTION READ ONLY"),
                                QByteArray("SET standard_conforming_strings = on"), timeout}) {
    const TPgResultPtr r = PgExecFixed(conn, sql.constData());
    if (PQresultStatus(r.get()) != PGRES_COMMAND_OK)
      FailQuery(QString::fromLatin1(PQresultErrorField(r.get(), PG_DIAG_SQLSTATE)), PgErrorText(conn, r.get()),
                !conn || PQstatus(conn) != CONNECTION_OK);
  }
  CheckStillReadOnly();
}

void TKivoDataSession::CheckStillReadOnly() {
  bool readOnly = false;
  if (FConnection.Driver() == TKivoDataDriver::ddSQLite) {
    QSqlQuery query(QSqlDatabase::database(FDbName, false));
    readOnly = query.exec(QStringLiteral("PRAGMA query_only")) && query.next() && query.value(0).toInt() == 1;
  } else if (PGconn *conn = PgConnection(FDbName)) {
    const TPgResultPtr r = PgExecFixed(conn, "SELECT pg_catalog.current_setting('default_transaction_read_only'), "
                                             "pg_catalog.current_setting('standard_conforming_strings')");
    readOnly = PQresultStatus(r.get()) == PGRES_TUPLES_OK && PQntuples(r.get()) == 1 && PQnfields(r.get()) == 2 &&
               qstrcmp(PQgetvalue(r.get(), 0, 0), "on") == 0 && qstrcmp(PQgetvalue(r.get(), 0, 1), "on") == 0 &&
               PQtransactionStatus(conn) == PQTRANS_IDLE;
  }
  if (readOnly)
    return;
  QSqlDatabase::database(FDbName, false).close();
  KivoError(Trans(QStringLiteral("Data connection \"%1\": the database session no longer only reads; it was closed"))
                .arg(FConnection.Name()));
}

TKivoDataSession::TPgResult TKivoDataSession::PgRun(const QString &sql, const QStringList &params) {
  TPgResult out;
  Wait(KivoDataOperation::GetColumns, [&] {
    PGconn *conn = PgConnection(FDbName);
    if (!conn || PQstatus(conn) != CONNECTION_OK)
      FailQuery(QString(), conn ? PgErrorText(conn, nullptr) : QString(), true);
    const QByteArray text = sql.toUtf8();
    std::vector<QByteArray> values;
    values.reserve(static_cast<size_t>(params.size()));
    for (const QString &p : params)
      values.push_back(p.toUtf8());
    std::vector<const char *> pointers;
    for (const QByteArray &v : values)
      pointers.push_back(v.constData());
    // The extended protocol: the server parses exactly one statement out of the text.
    const TPgResultPtr r(PQexecParams(conn, text.constData(), static_cast<int>(pointers.size()), nullptr,
                                      pointers.empty() ? nullptr : pointers.data(), nullptr, nullptr, 0),
                         &PQclear);
    const ExecStatusType status = r ? PQresultStatus(r.get()) : PGRES_FATAL_ERROR;
    if (status != PGRES_TUPLES_OK && status != PGRES_COMMAND_OK) {
      const QString code = r ? QString::fromLatin1(PQresultErrorField(r.get(), PG_DIAG_SQLSTATE)) : QString();
      if (IsTimeout(code))
        return TAttempt::TimedOut;
      FailQuery(code, PgErrorText(conn, r.get()), PQstatus(conn) != CONNECTION_OK);
    }
    out = TPgResult();
    for (int c = 0; c < PQnfields(r.get()); ++c) {
      out.Names << QString::fromUtf8(PQfname(r.get(), c));
      out.Types << static_cast<quint32>(PQftype(r.get(), c));
    }
    for (int row = 0; row < PQntuples(r.get()); ++row) {
      QStringList values;
      for (int c = 0; c < PQnfields(r.get()); ++c)
        values << QString::fromUtf8(PQgetvalue(r.get(), row, c));
      out.Rows << values;
    }
    return TAttempt::Done;
  });
  CheckStillReadOnly();
  return out;
}

// ---------------------------------------------------------------------------------------
// Columns

TKivoFieldKind TKivoDataSession::KindOfSQLiteType(const QString &declared) const {
  // The affinity rules of SQLite, with dates, long texts and pictures told apart.
  const QString t = declared.toUpper();
  if (NamesAGraphic(t))
    return TKivoFieldKind::fkGraphic;
  // The order of the tests decides names that match several: DATETIME is caught before any text
  // test, VARCHAR(20) is a string, and POINT counts as a number because it contains INT.
  if (t.contains(QLatin1String("INT")))
    return TKivoFieldKind::fkNumber;
  if (t.contains(QLatin1String("DATE")) || t.contains(QLatin1String("TIME")))
    return TKivoFieldKind::fkDateTime;
  if (t.contains(QLatin1String("CHAR")))
    return TKivoFieldKind::fkString;
  if (t.contains(QLatin1String("CLOB")) || t.contains(QLatin1String("TEXT")))
    return TKivoFieldKind::fkMemo;
  if (t.contains(QLatin1String("BLOB")))
    return TKivoFieldKind::fkBlob;
  if (t.contains(QLatin1String("REAL")) || t.contains(QLatin1String("FLOA")) || t.contains(QLatin1String("DOUB")) ||
      t.contains(QLatin1String("NUM")) || t.contains(QLatin1String("DEC")) || t.contains(QLatin1String("BOOL")))
    return TKivoFieldKind::fkNumber;
  // Also the result for a column declared without a type.
  return TKivoFieldKind::fkString;
}

QHash<QString, QString> TKivoDataSession::DeclaredTypes() {
  // The declared type names of the table's columns: they tell dates, long texts and
  // pictures apart where the values alone do not (and a domain from the type beneath).
  QHash<QString, QString> types;
  if (FConnection.Driver() == TKivoDataDriver::ddPostgreSQL) {
    const QString quoted =
        QuoteTableName(QSqlDatabase::database(FDbName, false).driver(), FConnection.Name(), FConnection.TableName());
    const TPgResult r = PgRun(QStringLiteral("SELECT a.attname, t.typname FROM pg_catalog.pg_attribute a "
                                             "JOIN pg_catalog.pg_type t ON t.oid = a.atttypid "
                                             "WHERE a.attrelid = CAST($1 AS pg_catalog.regclass) AND a.attnum > 0 "
                                             "AND NOT a.attisdropped"),
                              {quoted}); // the quoted name, parsed by the server as a name
    for (const QStringList &row : r.Rows)
      if (row.size() == 2)
        types.insert(row[0], row[1]);
    return types;
  }
  QSqlQuery query(QSqlDatabase::database(FDbName, false));
  query.setForwardOnly(true);
  const QStringList parts = FConnection.TableName().split(QLatin1Char('.'));
  const QString sql = parts.size() == 2 ? QStringLiteral("SELECT name, type FROM pragma_table_info(?, ?)")
                                        : QStringLiteral("SELECT name, type FROM pragma_table_info(?)");
  QVariantList values{parts.last()};
  if (parts.size() == 2)
    values << parts.first();
  Wait(KivoDataOperation::GetColumns, [&] { return TryExec(query, sql, values); });
  while (query.next())
    types.insert(query.value(0).toString(), query.value(1).toString());
  query.finish();
  CheckStillReadOnly();
  return types;
}

QString TKivoDataSession::PostgreSQLTypeName(quint32 oid, QHash<quint32, QString> &cache) {
  if (oid == 0)
    return QString();
  const auto it = cache.constFind(oid);
  if (it != cache.cend())
    return *it;
  const TPgResult r = PgRun(QStringLiteral("SELECT typname FROM pg_catalog.pg_type WHERE oid = $1"), {QString::number(oid)});
  const QString name = !r.Rows.isEmpty() && !r.Rows.first().isEmpty() ? r.Rows.first().first() : QString();
  cache.insert(oid, name);
  return name;
}

QList<TKivoColumnInfo> TKivoDataSession::ReadColumns() {
  const QString statement = ColumnStatement() + QStringLiteral(" LIMIT 0");
  return FConnection.Driver() == TKivoDataDriver::ddSQLite ? ReadSQLiteColumns(statement)
                                                           : ReadPostgreSQLColumns(statement);
}

QList<TKivoColumnInfo> TKivoDataSession::ReadSQLiteColumns(const QString &statement) {
  QSqlQuery query(QSqlDatabase::database(FDbName, false));
  query.setForwardOnly(true);
  Wait(KivoDataOperation::GetColumns, [&] { return TryExec(query, statement); });
  const QSqlRecord record = query.record();
  query.finish();
  CheckStillReadOnly();

  QHash<QString, QString> declared;
  if (!FConnection.TableName().isEmpty())
    declared = DeclaredTypes();
  QList<TKivoColumnInfo> columns;
  for (int i = 0; i < record.count(); ++i) {
    const QSqlField field = record.field(i);
    TKivoColumnInfo c;
    c.Name = field.name();
    if (declared.contains(c.Name)) {
      c.TypeName = declared.value(c.Name);
      c.Kind = KindOfSQLiteType(c.TypeName);
    } else {
      c.TypeName = QString::fromLatin1(field.metaType().name());
      c.Kind = KindOfMetaType(field.metaType());
    }
    columns.append(c);
  }
  return columns;
}

QList<TKivoColumnInfo> TKivoDataSession::ReadPostgreSQLColumns(const QString &statement) {
  const TPgResult described = PgRun(statement);
  QHash<QString, QString> declared;
  if (!FConnection.TableName().isEmpty())
    declared = DeclaredTypes();
  QHash<quint32, QString> pgTypes;
  QList<TKivoColumnInfo> columns;
  for (qsizetype i = 0; i < described.Names.size(); ++i) {
    TKivoColumnInfo c;
    c.Name = described.Names[i];
    c.TypeName = declared.contains(c.Name) ? declared.value(c.Name) : PostgreSQLTypeName(described.Types[i], pgTypes);
    c.Kind = KindOfPostgreSQLType(c.TypeName);
    columns.append(c);
  }
  return columns;
}
