/*
 * Turns the bytes of a connection file into a list of connections. The bytes pass a size check and
 * UTF-8 decoding, then a parser takes them line by line. Settings gather in a map until the next
 * section name or the end of the text, when they are checked together and become one connection.
 * The first fault raises an error and drops what was parsed, so a caller gets the whole list or
 * nothing.
 */
#include "kvcore/kvdataconfig.h"

#include "kvcore/kverror.h"
#include "kvcore/kvregularfile.h"
#include "kvcore/kvsqlstatement.h"
#include "kvcore/kvtrans.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QStringDecoder>
#include <optional>

namespace {

// Meant for one Parse call, which moves the result out. FCurrent is set exactly while a section is
// open, and FValues holds that section's settings under lower-case keys.
class TConfigParser {
public:
  TConfigParser(const QString &fileName, const QString &baseDir) : FFileName(fileName), FBaseDir(baseDir) {}

  std::vector<std::unique_ptr<TKivoDataConnection>> Parse(const QString &text) {
    const QStringList lines = text.split(QLatin1Char('\n'));
    for (qsizetype i = 0; i < lines.size(); ++i) {
      FLine = static_cast<int>(i + 1);
      // Trimming also removes the carriage return that Windows line ends leave behind after the
      // split.
      ParseLine(lines[i].trimmed());
    }
    // No section name follows the last section, so it has to be closed here or it would be lost.
    FinishSection();
    return std::move(FResult);
  }

private:
  [[noreturn]] void Fail(const QString &what) const {
    KivoError(Trans(QStringLiteral("The data connection file %1, line %2: %3")).arg(FFileName).arg(FLine).arg(what));
  }

  static bool HasControlCharacters(const QString &s) {
    for (QChar c : s)
      if (c.unicode() < 0x20 && c != QLatin1Char('\t'))
        return true;
    return false;
  }

  void ParseLine(const QString &line) {
    // Comments are skipped before the checks below, so they may be of any length. The marks count
    // only at the start of a line: in "Database=a#b" the "#" belongs to the value.
    if (line.isEmpty() || line.startsWith(QLatin1Char('#')) || line.startsWith(QLatin1Char(';')))
      return;
    if (line.size() > KivoDataConfigLimits::MaxValueLength)
      Fail(Trans(QStringLiteral("the line is longer than %1 characters")).arg(KivoDataConfigLimits::MaxValueLength));
    if (HasControlCharacters(line))
      Fail(Trans(QStringLiteral("the line holds control characters")));
    if (line.startsWith(QLatin1Char('['))) {
      if (!line.endsWith(QLatin1Char(']')))
        Fail(Trans(QStringLiteral("a connection name must be closed with \"]\"")));
      // "[ Sales ]" gives "Sales", and "[]" gives an empty name, which StartSection refuses.
      StartSection(line.mid(1, line.size() - 2).trimmed());
      return;
    }
    const qsizetype eq = line.indexOf(QLatin1Char('='));
    // Covers both a missing "=" (-1) and an empty key (0). Only the first "=" separates, so
    // "Query=SELECT a FROM t WHERE b=1" keeps its second one in the value.
    if (eq <= 0)
      Fail(Trans(QStringLiteral("expected \"[name]\" or \"key=value\"")));
    if (!FCurrent)
      Fail(Trans(QStringLiteral("a setting stands before the first connection name")));
    const QString key = line.left(eq).trimmed().toLower();
    const QString value = line.mid(eq + 1).trimmed();
    // Tested before the list of known keys, so that the user reads where a password belongs
    // instead of "unknown setting".
    if (key == QLatin1String("password"))
      Fail(Trans(QStringLiteral("a password is never kept in this file; the PostgreSQL client reads it from its "
                                "password file (PGPASSFILE or ~/.pgpass) or from PGPASSWORD")));
    static const QStringList keys = {QStringLiteral("driver"), QStringLiteral("database"), QStringLiteral("host"),
                                     QStringLiteral("port"),   QStringLiteral("user"),     QStringLiteral("table"),
                                     QStringLiteral("query")};
    if (!keys.contains(key))
      Fail(Trans(QStringLiteral("unknown setting \"%1\"")).arg(line.left(eq).trimmed()));
    // Keys are compared in lower case, so "Host" and "HOST" are duplicates; an empty first value
    // counts too.
    if (FValues.contains(key))
      Fail(Trans(QStringLiteral("the setting \"%1\" is given twice")).arg(key));
    FValues.insert(key, value);
  }

  void StartSection(const QString &name) {
    // Closes the previous section first, so its faults are reported before those of the new name
    // and its settings cannot leak into the new section.
    FinishSection();
    if (name.isEmpty())
      Fail(Trans(QStringLiteral("the connection name is empty")));
    if (name.size() > KivoDataConfigLimits::MaxNameLength)
      Fail(Trans(QStringLiteral("the connection name is longer than %1 characters")).arg(KivoDataConfigLimits::MaxNameLength));
    if (static_cast<int>(FResult.size()) >= KivoDataConfigLimits::MaxConnections)
      Fail(Trans(QStringLiteral("more than %1 connections")).arg(KivoDataConfigLimits::MaxConnections));
    FCurrent = std::make_unique<TKivoDataConnection>();
    FCurrent->SetName(name);
    FSectionLine = FLine;
  }

  // Checks the open section as a whole and moves it to the result. Does nothing when none is open,
  // as before the first section name or in a file of comments.
  void FinishSection() {
    if (!FCurrent)
      return;
    const int line = FLine;
    FLine = FSectionLine; // faults of a whole connection are reported at its name
    TKivoDataConnection &c = *FCurrent;
    const QString driver = FValues.value(QStringLiteral("driver")).toLower();
    if (driver == QLatin1String("sqlite"))
      c.SetDriver(TKivoDataDriver::ddSQLite);
    else if (driver == QLatin1String("postgresql"))
      c.SetDriver(TKivoDataDriver::ddPostgreSQL);
    else
      Fail(Trans(QStringLiteral("connection \"%1\" needs Driver=SQLite or Driver=PostgreSQL")).arg(c.Name()));
    QString database = FValues.value(QStringLiteral("database"));
    if (database.isEmpty())
      Fail(Trans(QStringLiteral("connection \"%1\" names no Database")).arg(c.Name()));
    // Only SQLite names a file here; a PostgreSQL database name must stay as written. With the
    // base "/home/me/kivo", "sales.db" becomes "/home/me/kivo/sales.db".
    if (c.Driver() == TKivoDataDriver::ddSQLite && QDir::isRelativePath(database))
      database = QDir(FBaseDir).filePath(database);
    c.SetDatabaseName(database);
    c.SetHostName(FValues.value(QStringLiteral("host")));
    c.SetUserName(FValues.value(QStringLiteral("user")));
    // Without the key the port stays 0, the default. "Port=" with nothing after it is an error,
    // because an empty text is no number.
    if (FValues.contains(QStringLiteral("port"))) {
      bool ok = false;
      const int port = FValues.value(QStringLiteral("port")).toInt(&ok);
      if (!ok || port < 1 || port > 65535)
        Fail(Trans(QStringLiteral("connection \"%1\" has a port outside 1 to 65535")).arg(c.Name()));
      c.SetPort(port);
    }
    const QString table = FValues.value(QStringLiteral("table"));
    // Closing semicolons end the statement and are no part of it: a query of nothing but
    // them is no query.
    QString query = FValues.value(QStringLiteral("query")).trimmed();
    // Trimming again after each cut handles spaces between semicolons: "SELECT 1 ; ;" ends as
    // "SELECT 1".
    while (query.endsWith(QLatin1Char(';')))
      query = query.chopped(1).trimmed();
    // The two are equal when both are given or both are missing, so this one test refuses either
    // case.
    if (table.isEmpty() == query.isEmpty())
      Fail(Trans(QStringLiteral("connection \"%1\" needs either a Table or a Query")).arg(c.Name()));
    if (!query.isEmpty()) {
      // An error about the statement is raised again through Fail, which adds the file name and
      // the line of the section.
      try {
        query = KivoSingleStatement(query, c.Driver(), c.Name());
      } catch (const EKivoError &e) {
        Fail(e.Message());
      }
    }
    c.SetTableName(table);
    c.SetSQL(query);
    // Moving leaves FCurrent null, which marks the section as closed. The line number is then put
    // back, so that StartSection reports its own faults at the new name.
    FResult.push_back(std::move(FCurrent));
    FValues.clear();
    FLine = line;
  }

  QString FFileName;
  QString FBaseDir;
  int FLine = 0;
  int FSectionLine = 0;
  std::unique_ptr<TKivoDataConnection> FCurrent;
  QHash<QString, QString> FValues;
  std::vector<std::unique_ptr<TKivoDataConnection>> FResult;
};

} // namespace

std::vector<std::unique_ptr<TKivoDataConnection>> ParseDataConnections(const QByteArray &bytes, const QString &fileName,
                                                                       const QString &baseDir) {
  if (bytes.size() > KivoDataConfigLimits::MaxFileSize)
    KivoError(Trans(QStringLiteral("The data connection file %1 is larger than %2 bytes"))
                  .arg(fileName)
                  .arg(KivoDataConfigLimits::MaxFileSize));
  // Stateless makes a character cut off at the end of the bytes an error instead of something to
  // be continued later. The decoder works only when its result is converted, so the text must be
  // stored in a QString before hasError is asked.
  QStringDecoder decode(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
  const QString text = decode(bytes);
  if (decode.hasError())
    KivoError(Trans(QStringLiteral("The data connection file %1 is not UTF-8 text")).arg(fileName));
  return TConfigParser(fileName, baseDir).Parse(text);
}

std::vector<std::unique_ptr<TKivoDataConnection>> ReadDataConnectionsFile(const QString &fileName) {
  QFile file(fileName);
  if (!file.exists())
    return {};
  QString why;
  if (!KivoOpenRegularFile(file, why))
    KivoError(Trans(QStringLiteral("The data connection file %1 cannot be read: %2")).arg(fileName, why));
  // One byte past the limit is enough to tell that the file is too large.
  const QByteArray bytes = file.read(KivoDataConfigLimits::MaxFileSize + 1);
  // Passing the file's own folder makes relative SQLite paths independent of the current
  // directory.
  return ParseDataConnections(bytes, fileName, QFileInfo(fileName).absolutePath());
}
