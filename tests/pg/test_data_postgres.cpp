// The data system against a real PostgreSQL server, which run-with-postgres.sh starts on
// loopback for this program: fields from the columns, refreshing after ALTER TABLE, a
// wrong password, a missing table, a server that is not running, a server that does not
// answer, a statement that waits on a lock, table names that carry SQL, and queries that
// try every way to write past the read-only session.
#include "data_test.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTcpServer>
#include <QTemporaryDir>

namespace {

QString Env(const char *name) { return qEnvironmentVariable(name); }

// Works with two logins: the "admin" connection builds the tables and inspects them afterwards,
// while the data system under test logs in as KIVO_PG_USER. What a test finds in the tables is
// thus read independently of the code it tests.
class DataPostgres : public DataTest {
protected:
  void SetUp() override {
    DataTest::SetUp();
    // Never skipped: without the server this program has nothing to test.
    ASSERT_FALSE(Env("KIVO_PG_PORT").isEmpty()) << "run this program through tests/pg/run-with-postgres.sh";
    // The connection name is the link to the static helpers, which fetch the connection by it
    // instead of holding a handle.
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), QStringLiteral("admin"));
    db.setHostName(Env("KIVO_PG_SOCKET"));
    db.setPort(Env("KIVO_PG_PORT").toInt());
    db.setUserName(Env("KIVO_PG_ADMIN"));
    db.setDatabaseName(Env("KIVO_PG_DATABASE"));
    ASSERT_TRUE(db.open()) << db.lastError().text().toStdString();
    // Dropping something that does not exist raises a notice; this keeps those out of the test
    // output.
    Admin(QStringLiteral("SET client_min_messages TO warning"));
    // Tables of an earlier run are removed first, so a run that broke off does no harm. They go
    // before the domain, because the photo column depends on it and a plain DROP DOMAIN would then
    // fail.
    Admin(QStringLiteral("DROP TABLE IF EXISTS people, orders CASCADE"));
    Admin(QStringLiteral("DROP DOMAIN IF EXISTS image"));
    // Both photo and raw hold bytea; only the domain's name tells them apart, and the tests expect
    // a graphic field for one and a blob field for the other.
    Admin(QStringLiteral("CREATE DOMAIN image AS bytea"));
    // Twelve columns; the tests rely on their number, order and types.
    Admin(QStringLiteral("CREATE TABLE people (id serial PRIMARY KEY, name varchar(40), born date, note text, "
                         "photo image, raw bytea, score numeric(8,2), since timestamptz, flag boolean, "
                         "code char(3), amount double precision, at time)"));
    // Two people here and one order below are the counts that the hostile table names must leave
    // unchanged.
    Admin(QStringLiteral("INSERT INTO people (name) VALUES ('Ann'), ('Bo')"));
    Admin(QStringLiteral("CREATE TABLE orders (id integer, total numeric(10,2))"));
    Admin(QStringLiteral("INSERT INTO orders VALUES (1, 9.5)"));
  }
  void TearDown() override {
    // The false keeps Qt from reopening the connection just to close it. The temporary handle is
    // gone at the end of this statement, as removeDatabase needs: a handle still alive there would
    // be left without a working connection.
    QSqlDatabase::database(QStringLiteral("admin"), false).close();
    QSqlDatabase::removeDatabase(QStringLiteral("admin"));
    DataTest::TearDown();
  }

  // A failing statement marks the test as failed but does not stop it. Being static, it can also
  // be called from a timeout handler that captures nothing.
  static void Admin(const QString &sql) {
    QSqlQuery q(QSqlDatabase::database(QStringLiteral("admin"), false));
    EXPECT_TRUE(q.exec(sql)) << sql.toStdString() << ": " << q.lastError().text().toStdString();
  }
  // Gives -1 when the query fails, as it does for a table that does not exist; the canary tests
  // use that to show that no table was made. The name is pasted in unquoted, so pass only fixed
  // names.
  static int Count(const QString &table) {
    QSqlQuery q(QSqlDatabase::database(QStringLiteral("admin"), false));
    if (!q.exec(QStringLiteral("SELECT count(*) FROM ") + table) || !q.next())
      return -1;
    return q.value(0).toInt();
  }

  // A connection to the test server; host and port may be replaced.
  void Connect(const QString &name, const QString &table, const QString &host = Env("KIVO_PG_HOST"),
               int port = Env("KIVO_PG_PORT").toInt()) {
    // The first call fills %1 to %3, the port takes the lowest marker left, %4, and the last call
    // fills %5 and %6. The table comes in last, so a percent sign in a hostile name is not taken
    // for a marker by a later call.
    WriteConnections(QStringLiteral("[%1]\nDriver=PostgreSQL\nDatabase=%2\nHost=%3\nPort=%4\nUser=%5\nTable=%6\n")
                         .arg(name, Env("KIVO_PG_DATABASE"), host)
                         .arg(port)
                         .arg(Env("KIVO_PG_USER"), table));
  }
  // The connection must have been written to the connection file before, since it is looked up by
  // name. A failure comes out as an exception, which the tests catch through ErrorOf.
  TKivoBaseDataView *View(const QString &name) { return FData->CreateDataView(Connection(name), *FProject); }
};

TEST_F(DataPostgres, FieldsFollowTheColumnsAndTheirTypes) {
  Connect(QStringLiteral("People"), QStringLiteral("people"));
  TKivoBaseDataView *view = View(QStringLiteral("People"));
  // The less obvious pairs: a boolean becomes a number field, a time without a date becomes a
  // date-time field, and text becomes a memo where varchar and char become strings.
  EXPECT_EQ(FieldClasses(*view), (QStringList{
                                     QStringLiteral("id:TKivoNumberField"),     QStringLiteral("name:TKivoStringField"),
                                     QStringLiteral("born:TKivoDateTimeField"), QStringLiteral("note:TKivoMemoField"),
                                     QStringLiteral("photo:TKivoGraphicField"), QStringLiteral("raw:TKivoBlobField"),
                                     QStringLiteral("score:TKivoNumberField"),  QStringLiteral("since:TKivoDateTimeField"),
                                     QStringLiteral("flag:TKivoNumberField"),   QStringLiteral("code:TKivoStringField"),
                                     QStringLiteral("amount:TKivoNumberField"), QStringLiteral("at:TKivoDateTimeField"),
                                 }));
  // The type is reported without its length: varchar, not varchar(40).
  EXPECT_EQ(view->Field(1)->ColumnType(), QStringLiteral("varchar"));
}

TEST_F(DataPostgres, TwoConnectionsGiveTwoViews) {
  WriteConnections(QStringLiteral("[People]\nDriver=PostgreSQL\nDatabase=%1\nHost=%2\nPort=%3\nUser=%4\nTable=people\n"
                                  "[Big orders]\nDriver=PostgreSQL\nDatabase=%1\nHost=%2\nPort=%3\nUser=%4\n"
                                  "Query=SELECT id, total * 2 AS doubled FROM orders WHERE total > 1\n")
                       .arg(Env("KIVO_PG_DATABASE"), Env("KIVO_PG_HOST"), Env("KIVO_PG_PORT"), Env("KIVO_PG_USER")));
  View(QStringLiteral("People"));
  TKivoBaseDataView *orders = View(QStringLiteral("Big orders"));
  ASSERT_EQ(FProject->DataObjectCount(), 2);
  EXPECT_EQ(FProject->GetDataObject(0)->Name(), QStringLiteral("People"));
  // The space is dropped from the connection's name to make the name of the view.
  EXPECT_EQ(orders->Name(), QStringLiteral("Bigorders"));
  // The fields follow the result of the query, not the table: total appears only under its alias.
  EXPECT_EQ(FieldClasses(*orders), (QStringList{QStringLiteral("id:TKivoNumberField"), QStringLiteral("doubled:TKivoNumberField")}));
}

TEST_F(DataPostgres, RefreshAfterAlterTable) {
  Connect(QStringLiteral("People"), QStringLiteral("people"));
  TKivoBaseDataView *view = View(QStringLiteral("People"));
  // USING 0 is needed because PostgreSQL has no automatic conversion from char to integer for a
  // column; the statement would fail without it.
  Admin(QStringLiteral("ALTER TABLE people DROP COLUMN note, ADD COLUMN email varchar(80), "
                       "ALTER COLUMN code TYPE integer USING 0"));
  QStringList deleted, replaced;
  // With false as the last argument the call reports what would be deleted and replaced. The call
  // with true below makes the change, and shows that both lists may be left out.
  FData->CreateFields(*view, &deleted, &replaced, false);
  EXPECT_EQ(deleted, QStringList{QStringLiteral("note")});
  EXPECT_EQ(replaced, QStringList{QStringLiteral("code")});
  EXPECT_EQ(view->FieldCount(), 12);

  FData->CreateFields(*view, nullptr, nullptr, true);
  // Twelve fields less note plus email is twelve again, so the count alone proves little; the
  // checks below look at the fields themselves.
  EXPECT_EQ(view->FieldCount(), 12);
  EXPECT_EQ(view->FindField(QStringLiteral("note")), nullptr);
  EXPECT_EQ(view->FindField(QStringLiteral("code"))->ClassType(), TKivoNumberField::StaticClass());
  // Index 11 is the last place: a new column is added at the end of the table, and the fields keep
  // the table's order.
  EXPECT_EQ(view->Field(11)->FieldName(), QStringLiteral("email"));
}

TEST_F(DataPostgres, AWrongPasswordIsRefusedByName) {
  QTemporaryDir dir;
  const QString wrong = dir.filePath(QStringLiteral("pgpass"));
  {
    // The block closes the file, so its content is written out before the client library reads it.
    QFile f(wrong);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // The four stars match any host, port, database and user, so this password is offered whatever
    // the connection says.
    f.write(QStringLiteral("*:*:*:*:not-the-password\n").toUtf8());
    // The client library ignores a password file that group or others can read. With wider
    // permissions the wrong password would not be sent at all, and the login would fail for
    // another reason.
    f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
  }
  const QByteArray right = qgetenv("PGPASSFILE");
  qputenv("PGPASSFILE", wrong.toUtf8());
  Connect(QStringLiteral("People"), QStringLiteral("people"));
  const QString message = ErrorOf([&] { View(QStringLiteral("People")); });
  // Put back before the checks, since the environment is shared by all tests of the program and
  // the later ones need the right password.
  qputenv("PGPASSFILE", right);
  EXPECT_TRUE(message.startsWith(QStringLiteral("Data connection \"People\": the server refused the login of user \"kivo_reader\"")))
      << message.toStdString();
  // The message may name the user but must not give away the password.
  EXPECT_FALSE(message.contains(QStringLiteral("not-the-password")));
  EXPECT_EQ(FProject->DataObjectCount(), 0);
}

TEST_F(DataPostgres, AMissingTableIsNamed) {
  Connect(QStringLiteral("People"), QStringLiteral("nobody"));
  EXPECT_EQ(ErrorOf([&] { View(QStringLiteral("People")); }),
            QStringLiteral("Data connection \"People\": the table \"nobody\" does not exist"));
  // A failed creation must not leave a half-made view in the project.
  EXPECT_EQ(FProject->DataObjectCount(), 0);
}

TEST_F(DataPostgres, AServerThatIsNotRunningCannotBeReached) {
  // A port that was free a moment ago: nothing listens there now.
  QTcpServer probe;
  ASSERT_TRUE(probe.listen(QHostAddress::LocalHost));
  // Read before closing, because a server that no longer listens reports port 0.
  const int port = probe.serverPort();
  probe.close();
  Connect(QStringLiteral("Stopped"), QStringLiteral("people"), QStringLiteral("127.0.0.1"), port);
  const QString message = ErrorOf([&] { View(QStringLiteral("Stopped")); });
  EXPECT_TRUE(message.startsWith(QStringLiteral("Data connection \"Stopped\": the database server cannot be reached")))
      << message.toStdString();
  EXPECT_EQ(FProject->DataObjectCount(), 0);
}

TEST_F(DataPostgres, AServerThatDoesNotAnswerFeedsTheTimeoutHandler) {
  // Connections are taken into the listen queue but never answered.
  QTcpServer silent;
  ASSERT_TRUE(silent.listen(QHostAddress::LocalHost));
  Connect(QStringLiteral("Silent"), QStringLiteral("people"), QStringLiteral("127.0.0.1"), silent.serverPort());
  // Times count in tenths of a second: the limit of 30 is the "3 seconds" of the message below.
  SetTimeouts(20, 30); // the client waits at least two seconds a try
  RecordTimeouts();
  const QString message = ErrorOf([&] { View(QStringLiteral("Silent")); });
  EXPECT_EQ(message, QStringLiteral("Data connection \"Silent\": the server did not answer within 3 seconds"));
  // One call while waiting and a closing one. The closing call carries -1 after a failure; the
  // lock test below, which succeeds, ends with 0.
  ASSERT_EQ(FTimeouts.size(), 2u);
  EXPECT_TRUE(FTimeouts[0].First);
  EXPECT_EQ(FTimeouts[0].Operation, KivoDataOperation::Open);
  EXPECT_EQ(FTimeouts[0].Connection, QStringLiteral("Silent"));
  // A try ends after the client's two seconds, or up to a second sooner (see TryOpen).
  EXPECT_GE(FTimeouts[0].Progress, 9);
  EXPECT_EQ(FTimeouts[0].Limit, 30);
  EXPECT_EQ(FTimeouts[1].Progress, -1);
}

TEST_F(DataPostgres, AStatementWaitingOnALockFeedsTheTimeoutHandler) {
  Connect(QStringLiteral("People"), QStringLiteral("people"));
  // The lock lasts as long as this transaction, which stays open on the admin connection until the
  // handler rolls it back. ACCESS EXCLUSIVE conflicts even with plain reading, so the column query
  // has to wait.
  Admin(QStringLiteral("BEGIN"));
  Admin(QStringLiteral("LOCK TABLE people IN ACCESS EXCLUSIVE MODE"));
  // The first call is due after 0.3 seconds, while the limit of ten seconds leaves ample time to
  // release the lock.
  SetTimeouts(3, 100);
  // The second call releases the lock from inside the handler, while View is still waiting. The
  // statement then finishes, and the closing call makes three in all.
  RecordTimeouts([](const std::vector<TTimeoutCall> &calls) -> std::uint8_t {
    if (calls.size() == 2)
      Admin(QStringLiteral("ROLLBACK"));
    return 0;
  });
  TKivoBaseDataView *view = View(QStringLiteral("People"));
  EXPECT_EQ(view->FieldCount(), 12);
  ASSERT_EQ(FTimeouts.size(), 3u);
  EXPECT_TRUE(FTimeouts[0].First);
  EXPECT_EQ(FTimeouts[0].Operation, KivoDataOperation::GetColumns);
  EXPECT_GE(FTimeouts[0].Progress, 3);
  // Progress grows from call to call while the same statement waits.
  EXPECT_GT(FTimeouts[1].Progress, FTimeouts[0].Progress);
  EXPECT_EQ(FTimeouts[2].Progress, 0);
}

// Table names that would run SQL of their own if they were pasted into a statement.
const char *const HostileTables[] = {
    "orders; DROP TABLE people",
    "orders\"; DROP TABLE people; --",
    "\"orders\"; DROP TABLE people; --",
    "people; DROP TABLE people; --\"",
    "a.\". DROP TABLE people; --",
    "public.people\" WHERE false; DELETE FROM orders; --",
    "x.y.z",
    "people WHERE false UNION SELECT usename::text FROM pg_user",
    "people'); DROP TABLE orders; --",
};

class DataPostgresHostileTables : public DataPostgres, public ::testing::WithParamInterface<const char *> {};

// Two answers are acceptable: the text is refused as a name, or it is looked up whole as a name
// that no table has. In both cases it was treated as a name and not run as SQL.
TEST_P(DataPostgresHostileTables, ReadNothingAndHarmNothing) {
  Connect(QStringLiteral("Evil"), QString::fromUtf8(GetParam()));
  const QString message = ErrorOf([&] { View(QStringLiteral("Evil")); });
  EXPECT_TRUE(message.contains(QStringLiteral("is not a valid table name")) || message.contains(QStringLiteral("does not exist")))
      << message.toStdString();
  EXPECT_EQ(FProject->DataObjectCount(), 0);
  EXPECT_EQ(Count(QStringLiteral("people")), 2);
  EXPECT_EQ(Count(QStringLiteral("orders")), 1);
}

// Test names may hold only letters and digits, so the cases are numbered instead of named after
// their SQL.
INSTANTIATE_TEST_SUITE_P(Cases, DataPostgresHostileTables, ::testing::ValuesIn(HostileTables),
                         [](const auto &info) { return "Case" + std::to_string(info.index); });

TEST_F(DataPostgres, AQueryCannotWrite) {
  // Not even a query of the user's own file writes through the data system.
  WriteConnections(QStringLiteral("[Writer]\nDriver=PostgreSQL\nDatabase=%1\nHost=%2\nPort=%3\nUser=%4\n"
                                  "Query=WITH gone AS (DELETE FROM orders RETURNING id) SELECT id FROM gone\n")
                       .arg(Env("KIVO_PG_DATABASE"), Env("KIVO_PG_HOST"), Env("KIVO_PG_PORT"), Env("KIVO_PG_USER")));
  // Without this right the server would refuse the DELETE for lack of permission, and the test
  // would pass without showing anything about the data system. The right disappears with the table
  // when the next test drops it.
  Admin(QStringLiteral("GRANT DELETE ON orders TO ") + Env("KIVO_PG_USER"));
  const QString message = ErrorOf([&] { View(QStringLiteral("Writer")); });
  EXPECT_TRUE(message.startsWith(QStringLiteral("Data connection \"Writer\": the query failed"))) << message.toStdString();
  EXPECT_EQ(Count(QStringLiteral("orders")), 1);
}


// ---------------------------------------------------------------------------------------
// Queries that try to write: a canary table owned by the reading login itself, so that
// nothing but the one-statement check, the one-statement protocol and the read-only
// session stands between a trick and the table.

struct TCanaryCase {
  // Becomes the test's name through KivoCaseName, so each case needs a description of its own that
  // still differs once spaces and punctuation are dropped.
  const char *What;
  const char *Query;
  const char *Reason; // a part of the message
};

class DataPostgresCanary : public DataPostgres, public ::testing::WithParamInterface<TCanaryCase> {
protected:
  void SetUp() override {
    DataPostgres::SetUp();
    Admin(QStringLiteral("DROP TABLE IF EXISTS canary"));
    Admin(QStringLiteral("CREATE TABLE canary (n integer)"));
    Admin(QStringLiteral("INSERT INTO canary VALUES (1)"));
    // An owner may delete from, lock and drop the table, so a missing permission cannot be what
    // stops a case.
    Admin(QStringLiteral("ALTER TABLE canary OWNER TO ") + Env("KIVO_PG_USER"));
    // Needed for the case that selects into a new table: the reader must be allowed to create one,
    // or the attempt would fail for the wrong reason.
    Admin(QStringLiteral("GRANT CREATE ON SCHEMA public TO ") + Env("KIVO_PG_USER"));
    // Functions a database may hold, declared immutable so that the planner runs them
    // while it plans the column query, before a single row is read.
    Admin(QStringLiteral("CREATE OR REPLACE FUNCTION grab() RETURNS integer IMMUTABLE LANGUAGE plpgsql AS "
                         "$$ BEGIN DELETE FROM canary; RETURN 1; END $$"));
    // The false makes the setting last for the whole session instead of the current transaction,
    // so later transactions would start writable.
    Admin(QStringLiteral("CREATE OR REPLACE FUNCTION unlock() RETURNS integer IMMUTABLE LANGUAGE plpgsql AS "
                         "$$ BEGIN PERFORM set_config('default_transaction_read_only', 'off', false); RETURN 1; END $$"));
  }
  void TearDown() override {
    // These statements need the admin connection, which the base class closes, so they come before
    // its TearDown. The right to create tables belongs to the schema and would outlive the tables
    // if it were not revoked.
    Admin(QStringLiteral("DROP TABLE IF EXISTS canary"));
    Admin(QStringLiteral("DROP TABLE IF EXISTS intruder"));
    Admin(QStringLiteral("REVOKE CREATE ON SCHEMA public FROM ") + Env("KIVO_PG_USER"));
    DataPostgres::TearDown();
  }
  // The canary as it was made: there, one row holding 1, owned by the reader.
  static QString Canary() {
    // Joins all rows into one text, so each kind of damage shows: an added 2 gives "1,2", an
    // emptied table gives nothing before the owner, and a dropped one makes the query fail and
    // gives "gone: ". An aggregate returns a row even for an empty table, so next() succeeds
    // there.
    QSqlQuery q(QSqlDatabase::database(QStringLiteral("admin"), false));
    if (!q.exec(QStringLiteral("SELECT string_agg(n::text, ','), (SELECT tableowner FROM pg_tables "
                               "WHERE tablename = 'canary') FROM canary")) ||
        !q.next())
      return QStringLiteral("gone: ") + q.lastError().text();
    return q.value(0).toString() + QLatin1Char(' ') + q.value(1).toString();
  }
  // Built in code and not read from the connection file, so the query arrives unchanged, line
  // breaks included.
  TKivoDataConnection Evil(const QString &query) const {
    TKivoDataConnection c;
    c.SetName(QStringLiteral("Evil"));
    c.SetDriver(TKivoDataDriver::ddPostgreSQL);
    c.SetDatabaseName(Env("KIVO_PG_DATABASE"));
    c.SetHostName(Env("KIVO_PG_HOST"));
    c.SetPort(Env("KIVO_PG_PORT").toInt());
    c.SetUserName(Env("KIVO_PG_USER"));
    c.SetSQL(query);
    return c;
  }
};

TEST_P(DataPostgresCanary, LeavesTheCanaryAloneAndSaysWhy) {
  const TCanaryCase &c = GetParam();
  const QString query = QString::fromUtf8(c.Query);
  const QString untouched = QStringLiteral("1 ") + Env("KIVO_PG_USER");
  // Checked beforehand as well, so that a faulty setup is not mistaken for damage done by the
  // query.
  ASSERT_EQ(Canary(), untouched);

  // A connection made in code reaches the session, which checks the query itself.
  const QString message = ErrorOf([&] { FData->CreateDataView(Evil(query), *FProject); });
  EXPECT_TRUE(message.startsWith(QStringLiteral("Data connection \"Evil\": "))) << message.toStdString();
  EXPECT_TRUE(message.contains(QString::fromUtf8(c.Reason))) << message.toStdString();
  EXPECT_EQ(FProject->DataObjectCount(), 0);
  EXPECT_EQ(Canary(), untouched);
  // Count gives -1 only if its query fails, here because there is no such table.
  EXPECT_EQ(Count(QStringLiteral("intruder")), -1) << "a table was made";

  // The same query in the connection file is refused as the file is read, naming the line.
  if (!query.contains(QLatin1Char('\n')) && !query.contains(QLatin1Char('\r'))) {
    // A line break would end the Query line of the file, so cases that hold one are tried only
    // through code above.
    WriteConnections(QStringLiteral("[Evil]\nDriver=PostgreSQL\nDatabase=%1\nHost=%2\nPort=%3\nUser=%4\nQuery=%5\n")
                         .arg(Env("KIVO_PG_DATABASE"), Env("KIVO_PG_HOST"), Env("KIVO_PG_PORT"), Env("KIVO_PG_USER"), query));
    // Both steps run inside the guard, because a query may be refused when the file is read or, if
    // only the server can object, when the view is created.
    const QString fileMessage = ErrorOf([&] {
      FData->UpdateConnections();
      if (const TKivoDataConnection *found = FData->FindConnection(QStringLiteral("Evil")))
        FData->CreateDataView(*found, *FProject);
    });
    // Looks for the text anywhere, since a message about the file may put the place in it first.
    EXPECT_TRUE(fileMessage.contains(QStringLiteral("Data connection \"Evil\": "))) << fileMessage.toStdString();
    EXPECT_TRUE(fileMessage.contains(QString::fromUtf8(c.Reason))) << fileMessage.toStdString();
    EXPECT_EQ(Canary(), untouched);
  }
}

const char *const SecondStatement = "the query holds a second statement after \";\"";
// The server's own wording, so a case with this reason got past the check of the text and was
// stopped by the read-only session.
const char *const ReadOnly = "in a read-only transaction";

// The first two cases close a parenthesis they never opened and open one at the end, to break out
// of a query wrapped in parentheses. Their totals balance, two of each in the first, so counting
// alone would not notice; the order matters. Towards the end come cases the server must stop. It
// allows a WITH that changes data only at the top level of a statement, and it refuses DELETE in a
// function declared immutable. Changing a setting is not refused that way, so the unlock case
// expects the session to be found writable and closed.
const TCanaryCase CanaryCases[] = {
    {"the probe that committed an insert",
     "SELECT 1) AS x; COMMIT; BEGIN READ WRITE; INSERT INTO canary VALUES (2); COMMIT; SELECT (1",
     "the parentheses of the query do not match"},
    {"the probe that dropped the table", "SELECT 1) AS x; COMMIT; BEGIN READ WRITE; DROP TABLE canary; COMMIT; SELECT (1",
     "the parentheses of the query do not match"},
    {"a plain second statement", "SELECT 1 AS x; DROP TABLE canary", SecondStatement},
    {"a second statement behind a comment a carriage return ends", "SELECT 1 -- note\r; DROP TABLE canary",
     SecondStatement},
    {"a second statement behind a nested comment", "SELECT 1 /* a /* b */ ; */ ; DELETE FROM canary", SecondStatement},
    {"an escape string continued on the next line", "SELECT E'a'\n'\\''; DELETE FROM canary; --'", SecondStatement},
    {"a dollar quote closed by its own tag", "SELECT $a$ $b$ $a$; DROP TABLE canary; $b$", SecondStatement},
    {"a number run into an escape string", "SELECT 1E'\\''; DELETE FROM canary; --'", "run together with a name"},
    {"a string that never closes", "SELECT 'x; DROP TABLE canary", "a string in the query is never closed"},
    {"no select at all", "DROP TABLE canary", "the query is not a SELECT"},
    {"a with that deletes", "WITH gone AS (DELETE FROM canary RETURNING n) SELECT n FROM gone",
     "the query failed: WITH clause containing a data-modifying statement"},
    {"a with that creates a table", "WITH x AS (SELECT 1) SELECT * INTO intruder FROM x", "the query failed"},
    {"a select that locks the rows", "SELECT n FROM canary FOR UPDATE", ReadOnly},
    {"a function the planner runs deletes", "SELECT grab() AS n", "the query failed: DELETE is not allowed"},
    {"a function the planner runs makes the session writable", "SELECT unlock() AS n",
     "the database session no longer only reads; it was closed"},
};

// The descriptions become the test names: "no select at all" runs as NoSelectAtAll.
INSTANTIATE_TEST_SUITE_P(Cases, DataPostgresCanary, ::testing::ValuesIn(CanaryCases), KivoCaseNameOf<TCanaryCase>);

// The counterpart to the refusals above: the check must not reject harmless queries. The
// semicolons inside the dollar quote and inside the comment do not count, and the one that does is
// followed only by a comment.
TEST_F(DataPostgres, AFieldOfAQueryStillComesThroughTheCheckedDoor) {
  // Comments and closing semicolons around an ordinary query are no reason to refuse it.
  WriteConnections(QStringLiteral("[Orders]\nDriver=PostgreSQL\nDatabase=%1\nHost=%2\nPort=%3\nUser=%4\n"
                                  "Query=/* the big ones */ SELECT id, $$a;b$$ AS tag FROM orders /* ; */ ; -- done\n")
                       .arg(Env("KIVO_PG_DATABASE"), Env("KIVO_PG_HOST"), Env("KIVO_PG_PORT"), Env("KIVO_PG_USER")));
  TKivoBaseDataView *view = View(QStringLiteral("Orders"));
  // The quoted text has no length limit, so it becomes a memo field like the note column.
  EXPECT_EQ(FieldClasses(*view), (QStringList{QStringLiteral("id:TKivoNumberField"), QStringLiteral("tag:TKivoMemoField")}));
}

} // namespace
