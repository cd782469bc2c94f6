// Builds the sample SQLite database from its SQL script through Qt SQL:
//
//   kivo-make-sample-db SCRIPT.sql OUTPUT.db
//
// The database is made in a temporary folder and then written over OUTPUT in one step,
// so a build that stops halfway never leaves half a database behind.
#include <QCoreApplication>
#include <QFile>
#include <QSaveFile>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>
#include <QTemporaryDir>
#include <cstdio>

namespace {

// The script's statements: each ends with a semicolon at the end of a line.
QStringList Statements(const QString &script) {
  QStringList statements;
  QString current;
  for (const QString &line : script.split(QLatin1Char('\n'))) {
    const QString trimmed = line.trimmed();
    if (trimmed.isEmpty() || trimmed.startsWith(QLatin1String("--")))
      continue;
    current += line + QLatin1Char('\n');
    if (trimmed.endsWith(QLatin1Char(';'))) {
      statements << current.trimmed().chopped(1);
      current.clear();
    }
  }
  if (!current.trimmed().isEmpty())
    statements << current.trimmed();
  return statements;
}

bool Build(const QString &scriptFile, const QString &dbFile, QString &error) {
  QFile script(scriptFile);
  if (!script.open(QIODevice::ReadOnly)) {
    error = QStringLiteral("cannot read %1").arg(scriptFile);
    return false;
  }
  const QStringList statements = Statements(QString::fromUtf8(script.readAll()));
  QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("make-sample-db"));
  db.setDatabaseName(dbFile);
  if (!db.open()) {
    error = db.lastError().text();
    return false;
  }
  bool ok = db.transaction();
  for (const QString &statement : statements) {
    if (!ok)
      break;
    QSqlQuery query(db);
    if (!query.exec(statement)) {
      error = query.lastError().text() + QStringLiteral("\nin: ") + statement;
      ok = false;
    }
  }
  ok = ok && db.commit();
  if (!ok && error.isEmpty())
    error = db.lastError().text();
  db.close();
  return ok;
}

} // namespace

int main(int argc, char **argv) {
  QCoreApplication app(argc, argv);
  if (argc != 3) {
    std::fprintf(stderr, "usage: kivo-make-sample-db SCRIPT.sql OUTPUT.db\n");
    return 2;
  }
  const QString scriptFile = QString::fromLocal8Bit(argv[1]);
  const QString outFile = QString::fromLocal8Bit(argv[2]);
  QTemporaryDir work;
  if (!work.isValid()) {
    std::fprintf(stderr, "kivo-make-sample-db: no temporary folder\n");
    return 1;
  }
  const QString tempDb = work.filePath(QStringLiteral("sample.db"));
  QString error;
  const bool built = Build(scriptFile, tempDb, error);
  QSqlDatabase::removeDatabase(QStringLiteral("make-sample-db"));
  if (!built) {
    std::fprintf(stderr, "kivo-make-sample-db: %s\n", qPrintable(error));
    return 1;
  }
  QFile made(tempDb);
  QSaveFile out(outFile);
  if (!made.open(QIODevice::ReadOnly) || !out.open(QIODevice::WriteOnly) || out.write(made.readAll()) != made.size() ||
      !out.commit()) {
    std::fprintf(stderr, "kivo-make-sample-db: cannot write %s\n", argv[2]);
    return 1;
  }
  return 0;
}
