#pragma once
// The data system: the data connections reports read from, and the data views made from
// them.
//
//   KivoDataSystem->UpdateConnections();            // sample connections, then the file's
//   const TKivoDataConnection *c = KivoDataSystem->FindConnection("Sales");
//   TKivoDataConnection copy;
//   copy.Assign(*c);
//   TKivoBaseDataView *view = KivoDataSystem->CreateDataView(copy, *ProjectManager);
//
// A connection names a driver, a database and either a table or a SELECT query. The
// user's connections live in $XDG_CONFIG_HOME/kivo/connections.ini, one section per
// connection:
//
//   [Sales]
//   Driver=PostgreSQL
//   Database=sales
//   Host=127.0.0.1
//   Port=5432
//   User=report
//   Table=customers
//
// A table name is taken exactly as written, each dot-separated part one quoted identifier
// (so case matters in PostgreSQL: "Table=public.customers"). A password never appears there: the PostgreSQL client library reads it itself from its
// password file (PGPASSFILE or ~/.pgpass) or from PGPASSWORD.
//
// Every failure (a missing database, a refused login, a failing query, a wait that runs
// out) is raised as the core's error with a translated message naming the connection,
// and leaves the project as it was.

#include "kvcore/kvclass.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class TKivoProjectManager;
class TKivoBaseDataView;

enum class TKivoDataDriver : std::uint8_t { ddSQLite, ddPostgreSQL };

// One data connection. Copied with Assign, as the data connection dialog does.
class KVCORE_API TKivoDataConnection : public TKivoPersistent {
  KIVO_CLASS(TKivoDataConnection)
public:
  const QString &Name() const { return FName; }
  void SetName(const QString &v) { FName = v; }
  TKivoDataDriver Driver() const { return FDriver; }
  void SetDriver(TKivoDataDriver v) { FDriver = v; }
  // The SQLite file, or the PostgreSQL database name.
  const QString &DatabaseName() const { return FDatabaseName; }
  void SetDatabaseName(const QString &v) { FDatabaseName = v; }
  // Empty for the client library's default (the local socket).
  const QString &HostName() const { return FHostName; }
  void SetHostName(const QString &v) { FHostName = v; }
  // 0 for the default port.
  int Port() const { return FPort; }
  void SetPort(int v) { FPort = v; }
  const QString &UserName() const { return FUserName; }
  void SetUserName(const QString &v) { FUserName = v; }
  // Exactly one of the two is set.
  const QString &TableName() const { return FTableName; }
  void SetTableName(const QString &v) { FTableName = v; }
  const QString &SQL() const { return FSQL; }
  void SetSQL(const QString &v) { FSQL = v; }

private:
  QString FName;
  TKivoDataDriver FDriver = TKivoDataDriver::ddSQLite;
  QString FDatabaseName;
  QString FHostName;
  int FPort = 0;
  QString FUserName;
  QString FTableName;
  QString FSQL;
};

// What kind of field a column becomes.
enum class TKivoFieldKind : std::uint8_t { fkString, fkNumber, fkDateTime, fkMemo, fkGraphic, fkBlob };

// A column of a connection's table or query, as the database describes it.
struct TKivoColumnInfo {
  QString Name;
  QString TypeName; // the database's own name of the type ("varchar", "int4", "TEXT")
  TKivoFieldKind Kind = TKivoFieldKind::fkString;
};

// The data system calls this while a data connection does not answer: progress and limit
// in tenths of a second, the operation number (1 First ... 11 Acknowledge), the
// connection's name, whether this is the first call for the wait, and the result the
// handler may set (1 abort, 2 pause). Progress 0 ends the wait (it succeeded), -1 too (it
// failed). The main window installs its timeout dialog here while it is open.
using TDataConTimeoutHandler = std::function<void(int progress, int limit, int operation, const QString &connection,
                                                  bool firstCall, std::uint8_t &result)>;
extern KVCORE_API TDataConTimeoutHandler DataConTimeoutHandler;

// Receives the two texts of a data-link error: where it happened and what went wrong. The
// environment installs its reporter, which shows them to the user.
using TLogDataLinkErrorProc = void (*)(const QString &source, const QString &message);
extern KVCORE_API TLogDataLinkErrorProc LogDataLinkError;

// The operation numbers the data system reports waits for.
namespace KivoDataOperation {
constexpr int First = 1;
constexpr int GetColumns = 4;
constexpr int Open = 9;
} // namespace KivoDataOperation

class KVCORE_API TKivoDataSystem {
public:
  // sampleDatabase is the SQLite file offered by the sample connections.
  explicit TKivoDataSystem(QString sampleDatabase);
  TKivoDataSystem();
  ~TKivoDataSystem();
  TKivoDataSystem(const TKivoDataSystem &) = delete;
  TKivoDataSystem &operator=(const TKivoDataSystem &) = delete;

  // The sample database the build makes, beside the installation folder.
  static QString DefaultSampleDatabase();
  // $XDG_CONFIG_HOME/kivo/connections.ini (~/.config when the variable is unset).
  static QString ConnectionsFile();
  const QString &SampleDatabase() const { return FSampleDatabase; }

  // Reads the run-time connection list again: the sample connections, then the file's in
  // the order they stand there (duplicate names included). A file that cannot be read
  // leaves only the sample connections and raises the core's error naming the line.
  void UpdateConnections();
  int ConnectionCount() const { return static_cast<int>(FConnections.size()); }
  const TKivoDataConnection *Connection(int index) const;
  // The first connection of the name (case matters, as in the list), or nil.
  const TKivoDataConnection *FindConnection(const QString &name) const;

  // The columns of the connection's table or query, without reading any row.
  QList<TKivoColumnInfo> ReadColumns(const TKivoDataConnection &connection);
  // Creates a data view of the connection in the project, with one field per column,
  // and announces it with its fields to the environment.
  TKivoBaseDataView *CreateDataView(const TKivoDataConnection &connection, TKivoProjectManager &project);
  // Compares the view's fields with the columns of its connection (looked up by the
  // view's connection name). Without apply, the names of the fields refreshing would
  // delete or replace are appended to the lists and nothing changes; with apply the
  // fields are made to match the columns, in column order.
  void CreateFields(TKivoBaseDataView &view, QStringList *deleted, QStringList *replaced, bool apply);

private:
  void AddSampleConnections();
  QString FSampleDatabase;
  std::vector<std::unique_ptr<TKivoDataConnection>> FConnections;
};

// The data system the environment created (nil before that).
extern KVCORE_API TKivoDataSystem *KivoDataSystem;

// The same through KivoDataSystem and the ProjectManager; raise without them.
KVCORE_API TKivoBaseDataView *CreateDataView(const TKivoDataConnection &connection);
KVCORE_API void CreateFields(TKivoBaseDataView *view, QStringList *deleted, QStringList *replaced, bool apply);
