// Data views over real SQLite files: fields from the columns, refreshing after a column
// change, the messages of a missing database or table, table names that carry SQL, a
// locked database and the timeout handler, and views in the project stream.
#include "data_test.h"

#include "kvcore/components/kvdatatext.h"
#include "kvcore/kvdatasession.h"
#include "kvcore/kvprocs.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>

namespace {

// A writable connection of the test's own to a SQLite file, beside the data system's.
class TSQLiteFile {
public:
  // Qt keeps its connections in one list by name, and adding a name again replaces the earlier
  // connection. The counter therefore gives each object a name of its own. The local handle ends
  // with the constructor, so it cannot hinder the removal later.
  explicit TSQLiteFile(const QString &path) : FName(QStringLiteral("test-%1").arg(++Opened)) {
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), FName);
    db.setDatabaseName(path);
    EXPECT_TRUE(db.open()) << db.lastError().text().toStdString();
  }
  // Passing false fetches the connection without opening it again. The temporary handle is gone
  // before removeDatabase runs; Qt warns about a connection that is removed while a handle to it
  // is left.
  ~TSQLiteFile() {
    QSqlDatabase::database(FName, false).close();
    QSqlDatabase::removeDatabase(FName);
  }
  // A failing statement fails the test but does not stop it, which also lets the timeout handlers
  // below call this.
  void Exec(const QString &sql) {
    QSqlQuery q(QSqlDatabase::database(FName, false));
    EXPECT_TRUE(q.exec(sql)) << sql.toStdString() << ": " << q.lastError().text().toStdString();
  }
  // Returns -1 when the table cannot be read, so a dropped table differs from an emptied one,
  // which gives 0. The name goes into the statement unquoted, so pass plain names.
  int Count(const QString &table) {
    QSqlQuery q(QSqlDatabase::database(FName, false));
    if (!q.exec(QStringLiteral("SELECT count(*) FROM ") + table) || !q.next())
      return -1;
    return q.value(0).toInt();
  }

private:
  // Runs on through the whole test program, so a reopened file gets a fresh name too.
  static inline int Opened = 0;
  QString FName;
};

class DataSQLite : public DataTest {
protected:
  void SetUp() override {
    DataTest::SetUp();
    ASSERT_TRUE(FDir.isValid());
    FDb = std::make_unique<TSQLiteFile>(DbPath());
    // Nine columns, each there for its declared type; the last one declares none. Several tests
    // below rely on the nine columns, on two rows in people and on one row in orders.
    FDb->Exec(QStringLiteral("CREATE TABLE people (id INTEGER PRIMARY KEY, name VARCHAR(40), born DATE, "
                             "note TEXT, photo IMAGE, raw BLOB, score REAL, since TIMESTAMP, anything)"));
    FDb->Exec(QStringLiteral("INSERT INTO people (name) VALUES ('Ann'), ('Bo')"));
    FDb->Exec(QStringLiteral("CREATE TABLE orders (id INTEGER, total NUMERIC(10,2))"));
    FDb->Exec(QStringLiteral("INSERT INTO orders VALUES (1, 9.5)"));
  }
  void TearDown() override {
    // The test's own connection closes first, then the base class frees the data system. The
    // folder goes last, with the fixture object, when neither should hold the file open any more.
    FDb.reset();
    DataTest::TearDown();
  }
  QString DbPath() const { return FDir.filePath(QStringLiteral("test.db")); }
  // A connection named name over a table of the test file.
  void Connect(const QString &name, const QString &table) {
    // Replaces the whole connections.ini, so after a second call the first connection is no longer
    // in the file. The three values are filled in together, so a percent sign inside a path or
    // table name is not taken for another placeholder.
    WriteConnections(QStringLiteral("[%1]\nDriver=SQLite\nDatabase=%2\nTable=%3\n").arg(name, DbPath(), table));
  }
  // Connection reads connections.ini again first, so a test needs no UpdateConnections between
  // Connect and View. The view becomes a data object of FProject; callers do not delete it.
  TKivoBaseDataView *View(const QString &name) { return FData->CreateDataView(Connection(name), *FProject); }

  // Declared before FDb and therefore destroyed after it.
  QTemporaryDir FDir;
  std::unique_ptr<TSQLiteFile> FDb;
};

TEST_F(DataSQLite, FieldsFollowTheColumnsAndTheirTypes) {
  Connect(QStringLiteral("People"), QStringLiteral("people"));
  TKivoBaseDataView *view = View(QStringLiteral("People"));
  EXPECT_EQ(view->ClassType(), TKivoDirectDataView::StaticClass());
  EXPECT_EQ(view->Name(), QStringLiteral("People"));
  EXPECT_EQ(view->ConnectionName(), QStringLiteral("People"));
  EXPECT_EQ(view->TableName(), QStringLiteral("people"));
  // The declared type decides the class: IMAGE gives a graphic field while BLOB stays a plain blob
  // field, TIMESTAMP is treated like DATE, and a column without a type becomes a string field.
  EXPECT_EQ(FieldClasses(*view), (QStringList{
                                     QStringLiteral("id:TKivoNumberField"),      QStringLiteral("name:TKivoStringField"),
                                     QStringLiteral("born:TKivoDateTimeField"),  QStringLiteral("note:TKivoMemoField"),
                                     QStringLiteral("photo:TKivoGraphicField"),  QStringLiteral("raw:TKivoBlobField"),
                                     QStringLiteral("score:TKivoNumberField"),   QStringLiteral("since:TKivoDateTimeField"),
                                     QStringLiteral("anything:TKivoStringField"),
                                 }));
  // The declared type is kept as written, length included, so that a refresh can notice a change
  // in it.
  EXPECT_EQ(view->Field(1)->ColumnType(), QStringLiteral("VARCHAR(40)"));
  EXPECT_EQ(view->FieldNames().size(), 9);
  EXPECT_EQ(FProject->DataObjectCount(), 1);
  EXPECT_TRUE(FProject->DataChanged());
}

TEST_F(DataSQLite, AQueryConnectionGivesTheFieldsOfItsSelect) {
  WriteConnections(QStringLiteral("[Q]\nDriver=SQLite\nDatabase=%1\nQuery=SELECT name, count(*) AS n FROM people GROUP BY name;\n")
                       .arg(DbPath()));
  TKivoBaseDataView *view = View(QStringLiteral("Q"));
  // SQLite knows no declared type for a computed column, so the count arrives as a string field
  // although its values are numbers.
  EXPECT_EQ(FieldClasses(*view), (QStringList{QStringLiteral("name:TKivoStringField"), QStringLiteral("n:TKivoStringField")}));
  EXPECT_EQ(view->SQL(), QStringLiteral("SELECT name, count(*) AS n FROM people GROUP BY name"));
}

TEST_F(DataSQLite, TwoViewsOfOneConnectionGetTheirOwnNames) {
  Connect(QStringLiteral("People list"), QStringLiteral("people"));
  // The space is not allowed in a component name and is dropped; the second view finds Peoplelist
  // taken and gets the number 2.
  EXPECT_EQ(View(QStringLiteral("People list"))->Name(), QStringLiteral("Peoplelist"));
  EXPECT_EQ(View(QStringLiteral("People list"))->Name(), QStringLiteral("Peoplelist2"));
  EXPECT_EQ(FProject->DataObjectCount(), 2);
}

TEST_F(DataSQLite, FieldsAreNamedAfterTheirColumnsWithinTheirView) {
  // Each column tries one naming rule: a field may share its name with the view but for the case,
  // a space is dropped, a leading digit gets a prefix, and order-date, which also shortens to
  // orderdate, gets a number because that name is taken.
  FDb->Exec(QStringLiteral("CREATE TABLE notes (notes TEXT, \"order date\" DATE, \"2nd\" INTEGER, \"order-date\" VARCHAR(9))"));
  Connect(QStringLiteral("Notes"), QStringLiteral("notes"));
  TKivoBaseDataView *view = View(QStringLiteral("Notes"));
  QStringList names;
  for (int i = 0; i < view->FieldCount(); ++i)
    names << view->Field(i)->Name() + QLatin1Char('=') + view->Field(i)->FieldName();
  EXPECT_EQ(names, (QStringList{QStringLiteral("notes=notes"), QStringLiteral("orderdate=order date"),
                                QStringLiteral("Field2nd=2nd"), QStringLiteral("orderdate2=order-date")}));
  // A field is found through its view's name, so fields of different views may share a name.
  EXPECT_EQ(FProject->FindKivoComponent(QStringLiteral("Notes.orderdate")), view->Field(1));
}

TEST_F(DataSQLite, NewViewsAndTheirFieldsAreAnnounced) {
  // Static, so the lambda can use the list without capturing anything. It outlives the test, hence
  // the clear before use when the test is repeated in one run.
  static QStringList announced;
  announced.clear();
  AddComponentProc = [](TKivoComponent *c) { announced << c->Name(); };
  Connect(QStringLiteral("Orders"), QStringLiteral("orders"));
  View(QStringLiteral("Orders"));
  // The hook is global; left in place, it would go on recording in the tests that follow.
  AddComponentProc = nullptr;
  // The view is announced before its fields, and the fields follow in column order.
  EXPECT_EQ(announced, (QStringList{QStringLiteral("Orders"), QStringLiteral("id"), QStringLiteral("total")}));
}

TEST_F(DataSQLite, RefreshAfterAlterTableDeletesReplacesAndAddsFields) {
  Connect(QStringLiteral("People"), QStringLiteral("people"));
  TKivoBaseDataView *view = View(QStringLiteral("People"));
  // Remembered to show later that the refresh kept this very object and did not build an equal
  // one.
  TKivoDataField *kept = view->FindField(QStringLiteral("name"));
  // Changes the component's name alone; the column is still score. The list of replaced fields
  // below shows the component's name, with the capital.
  view->FindField(QStringLiteral("score"))->SetNameQuiet(QStringLiteral("Score"));

  FDb->Exec(QStringLiteral("ALTER TABLE people DROP COLUMN note"));
  FDb->Exec(QStringLiteral("ALTER TABLE people ADD COLUMN email VARCHAR(80)"));
  // SQLite changes a column's type only by building the table anew.
  FDb->Exec(QStringLiteral("CREATE TABLE people2 (id INTEGER PRIMARY KEY, name VARCHAR(40), born DATE, photo IMAGE, "
                           "raw BLOB, score VARCHAR(8), since TIMESTAMP, anything, email VARCHAR(80))"));
  FDb->Exec(QStringLiteral("DROP TABLE people"));
  FDb->Exec(QStringLiteral("ALTER TABLE people2 RENAME TO people"));

  QStringList deleted, replaced;
  FProject->ClearChanged();
  // With false as the last argument the call only reports: it fills both lists and leaves view and
  // project alone. A caller can thus ask before fields are lost.
  FData->CreateFields(*view, &deleted, &replaced, false);
  EXPECT_EQ(deleted, QStringList{QStringLiteral("note")});
  EXPECT_EQ(replaced, QStringList{QStringLiteral("Score")});
  EXPECT_EQ(view->FieldCount(), 9) << "asking changes nothing";
  EXPECT_FALSE(FProject->DataChanged());

  // With true the changes are made, and a null list means that the caller does not want the names.
  // One field goes and one comes, so the count stays nine and the classes have to be compared
  // instead.
  FData->CreateFields(*view, nullptr, nullptr, true);
  EXPECT_EQ(FieldClasses(*view), (QStringList{
                                     QStringLiteral("id:TKivoNumberField"),     QStringLiteral("name:TKivoStringField"),
                                     QStringLiteral("born:TKivoDateTimeField"), QStringLiteral("photo:TKivoGraphicField"),
                                     QStringLiteral("raw:TKivoBlobField"),      QStringLiteral("score:TKivoStringField"),
                                     QStringLiteral("since:TKivoDateTimeField"), QStringLiteral("anything:TKivoStringField"),
                                     QStringLiteral("email:TKivoStringField"),
                                 }));
  EXPECT_EQ(view->FindField(QStringLiteral("name")), kept) << "an unchanged field stays the same object";
  EXPECT_EQ(view->FindField(QStringLiteral("score"))->Name(), QStringLiteral("Score")) << "a replacement keeps the name";
  EXPECT_EQ(view->FindField(QStringLiteral("score"))->ColumnType(), QStringLiteral("VARCHAR(8)"));
  EXPECT_TRUE(FProject->DataChanged());

  // Both lists still hold the names from the first call, which would hide whether the last refresh
  // reported anything.
  deleted.clear();
  replaced.clear();
  FProject->ClearChanged();
  FData->CreateFields(*view, &deleted, &replaced, true);
  EXPECT_TRUE(deleted.isEmpty());
  EXPECT_TRUE(replaced.isEmpty());
  EXPECT_FALSE(FProject->DataChanged()) << "a refresh that finds nothing new changes nothing";
}

TEST_F(DataSQLite, RefreshFollowsTheConnectionNotTheTableStoredInTheView) {
  Connect(QStringLiteral("People"), QStringLiteral("people"));
  TKivoBaseDataView *view = View(QStringLiteral("People"));
  // A project may arrive with any text in it; only the connection decides what is read.
  view->SetTableName(QStringLiteral("orders"));
  // Had the refresh run the view's own text, the table would be gone and the count at the end
  // would be -1 instead of 1.
  view->SetSQL(QStringLiteral("DROP TABLE orders"));
  FData->CreateFields(*view, nullptr, nullptr, true);
  EXPECT_EQ(view->FieldCount(), 9);
  EXPECT_EQ(view->TableName(), QStringLiteral("people"));
  // The connection names a table, so the refresh also clears the SQL stored in the view; a view
  // does not keep both.
  EXPECT_TRUE(view->SQL().isEmpty());
  EXPECT_EQ(FDb->Count(QStringLiteral("orders")), 1);
}

// One connection that cannot give a view. Table and Query exclude each other in a row, since the
// file must name exactly one of them.
struct TFailure {
  const char *Name;
  const char *Table;   // the connection's table ("" for a query)
  const char *Query;
  bool MissingFile;
  const char *Message; // a part of the message; the connection is named too
};

class DataSQLiteFailures : public DataSQLite, public ::testing::WithParamInterface<TFailure> {};

TEST_P(DataSQLiteFailures, GiveTheirMessageAndLeaveTheProjectAlone) {
  const TFailure &f = GetParam();
  const QString db = f.MissingFile ? FDir.filePath(QStringLiteral("missing.db")) : DbPath();
  // A row whose Table is an empty text starts with the zero character, which selects the Query
  // line instead.
  const QString source = *f.Table ? QStringLiteral("Table=") + QString::fromUtf8(f.Table) : QStringLiteral("Query=") + QString::fromUtf8(f.Query);
  WriteConnections(QStringLiteral("[Broken one]\nDriver=SQLite\nDatabase=%1\n%2\n").arg(db, source));
  // Gives the flag a known state, so that the check below can show that the failed call did not
  // set it.
  FProject->ClearChanged();
  const QString message = ErrorOf([&] { View(QStringLiteral("Broken one")); });
  EXPECT_TRUE(message.startsWith(QStringLiteral("Data connection \"Broken one\""))) << message.toStdString();
  EXPECT_TRUE(message.contains(QString::fromUtf8(f.Message))) << message.toStdString();
  EXPECT_EQ(FProject->DataObjectCount(), 0);
  EXPECT_FALSE(FProject->DataChanged());
  // SQLite creates a missing file when it opens one for writing, so the data system has to check
  // for the file or open it another way.
  EXPECT_FALSE(QFile::exists(FDir.filePath(QStringLiteral("missing.db")))) << "a missing database is not created";
}

const TFailure Failures[] = {
    {"AMissingDatabase", "people", "", true, "does not exist"},
    {"AMissingTable", "nobody", "", false, "the table \"nobody\" does not exist"},
    {"AFailingQuery", "", "select nothing from nowhere", false, "the query failed"},
};

INSTANTIATE_TEST_SUITE_P(Cases, DataSQLiteFailures, ::testing::ValuesIn(Failures),
                         [](const auto &info) { return std::string(info.param.Name); });

// Table names that would run SQL of their own if they were pasted into a statement.
const char *const HostileTables[] = {
    "orders; DROP TABLE people",
    "orders\"; DROP TABLE people; --",
    "\"orders\"; DROP TABLE people; --",
    "people; DROP TABLE people; --\"",
    "a.\". DROP TABLE people; --",
    "main.people\" WHERE 0; DELETE FROM orders; --",
    "x.y.z",
    "people WHERE 1 = 0 UNION SELECT sql FROM sqlite_master",
};

class DataSQLiteHostileTables : public DataSQLite, public ::testing::WithParamInterface<const char *> {};

TEST_P(DataSQLiteHostileTables, ReadNothingAndHarmNothing) {
  Connect(QStringLiteral("Evil"), QString::fromUtf8(GetParam()));
  const QString message = ErrorOf([&] { View(QStringLiteral("Evil")); });
  // Two outcomes are right: the text is refused as a name, or it is quoted as one whole name and
  // no such table is found.
  EXPECT_TRUE(message.contains(QStringLiteral("is not a valid table name")) || message.contains(QStringLiteral("does not exist")))
      << message.toStdString();
  EXPECT_EQ(FProject->DataObjectCount(), 0);
  FDb.reset(); // reopen, so that nothing cached hides a change
  FDb = std::make_unique<TSQLiteFile>(DbPath());
  // The rows made in SetUp must all be there. A dropped table would count as -1 and an emptied one
  // as 0.
  EXPECT_EQ(FDb->Count(QStringLiteral("people")), 2);
  EXPECT_EQ(FDb->Count(QStringLiteral("orders")), 1);
}

// The table texts hold characters a test name may not have, so the cases are numbered Case0 to
// Case7.
INSTANTIATE_TEST_SUITE_P(Cases, DataSQLiteHostileTables, ::testing::ValuesIn(HostileTables),
                         [](const auto &info) { return "Case" + std::to_string(info.index); });

// Queries that carry a second statement, in a connection made in code: the session's own
// check refuses them by name and reason before SQLite sees them ("the query failed: not an
// error" was all it said), and the tables stay as they were.
struct TSQLiteTrick {
  const char *What;
  const char *Query;
  const char *Reason;
};

class DataSQLiteTricks : public DataSQLite, public ::testing::WithParamInterface<TSQLiteTrick> {};

TEST_P(DataSQLiteTricks, AreRefusedByNameAndReason) {
  // Built in code, the connection skips the reading of connections.ini, which refuses such queries
  // with a line number of its own. The message compared below therefore has neither file nor line.
  TKivoDataConnection evil;
  evil.SetName(QStringLiteral("Evil"));
  evil.SetDriver(TKivoDataDriver::ddSQLite);
  evil.SetDatabaseName(DbPath());
  evil.SetSQL(QString::fromUtf8(GetParam().Query));
  const QString message = ErrorOf([&] { FData->CreateDataView(evil, *FProject); });
  // The whole message is compared, so a refusal that comes from SQLite itself would not pass.
  EXPECT_EQ(message, QStringLiteral("Data connection \"Evil\": ") + QString::fromUtf8(GetParam().Reason));
  EXPECT_EQ(FProject->DataObjectCount(), 0);
  EXPECT_EQ(FDb->Count(QStringLiteral("orders")), 1);
}

// In the second row SQLite ends the comment at the first closing sign, so the semicolon counts and
// the DELETE is a second statement; a check that nested comments would see one long comment. In
// the third row SQLite reads the parameter up to the closing bracket, quote included, while a
// check that took the quote for the start of a string would miss the semicolon after it.
const TSQLiteTrick SQLiteTricks[] = {
    {"a second statement", "SELECT 1; DELETE FROM orders", "the query holds a second statement after \";\"; only one statement is run"},
    {"a second statement after a comment sqlite does not nest", "SELECT 1 /* /* */ ; DELETE FROM orders; */",
     "the query holds a second statement after \";\"; only one statement is run"},
    {"a parameter that swallows a quote", "SELECT $a(') ; DELETE FROM orders; --'",
     "the query holds a parameter followed by \"(\""},
    {"a delete", "DELETE FROM orders", "the query is not a SELECT"},
};

INSTANTIATE_TEST_SUITE_P(Cases, DataSQLiteTricks, ::testing::ValuesIn(SQLiteTricks), KivoCaseNameOf<TSQLiteTrick>);

TEST_F(DataSQLite, AQuotedNameStillReadsItsTable) {
  // Doubled quotes stand for one quote inside a quoted SQL name, so the table is called odd "name"
  // here. The connection gives that name plainly, and the data system has to do the quoting.
  FDb->Exec(QStringLiteral("CREATE TABLE \"odd \"\"name\"\" here\" (v INTEGER)"));
  Connect(QStringLiteral("Odd"), QStringLiteral("odd \"name\" here"));
  EXPECT_EQ(FieldClasses(*View(QStringLiteral("Odd"))), QStringList{QStringLiteral("v:TKivoNumberField")});
  // The dot separates schema and table, and main is SQLite's own name for the opened database. The
  // two fields are the columns id and total.
  Connect(QStringLiteral("Schema"), QStringLiteral("main.orders"));
  EXPECT_EQ(View(QStringLiteral("Schema"))->FieldCount(), 2);
}

// ---------------------------------------------------------------------------------------
// A database another program holds locked

class DataSQLiteLocked : public DataSQLite {
protected:
  // The test's own connection takes the exclusive lock and leaves the transaction open, so the
  // data system's connection has to wait. A wait is cut into slices of 0.2 seconds and given up
  // after 1.2 seconds. Tests that need a view first must commit, make the view and lock again.
  void SetUp() override {
    DataSQLite::SetUp();
    Connect(QStringLiteral("Locked"), QStringLiteral("people"));
    FDb->Exec(QStringLiteral("BEGIN EXCLUSIVE"));
    FDb->Exec(QStringLiteral("UPDATE people SET name = 'Cy' WHERE id = 1"));
    SetTimeouts(2, 12); // tenths of a second
  }
};

TEST_F(DataSQLiteLocked, TheHandlerHearsOfTheWaitAndMayAbortIt) {
  // The answer is asked after the call is recorded, so the second call already sees two entries
  // and returns 1, which aborts; 0 goes on waiting. The closing call is recorded as well but gets
  // no answer, because its progress is not above 0, which makes three calls in all.
  RecordTimeouts([](const std::vector<TTimeoutCall> &calls) -> std::uint8_t { return calls.size() >= 2 ? 1 : 0; });
  const QString message = ErrorOf([&] { View(QStringLiteral("Locked")); });
  EXPECT_EQ(message, QStringLiteral("Data connection \"Locked\": the wait for the database was aborted"));
  ASSERT_EQ(FTimeouts.size(), 3u);
  EXPECT_TRUE(FTimeouts[0].First);
  EXPECT_FALSE(FTimeouts[1].First);
  EXPECT_EQ(FTimeouts[0].Operation, KivoDataOperation::GetColumns);
  EXPECT_EQ(FTimeouts[0].Connection, QStringLiteral("Locked"));
  EXPECT_EQ(FTimeouts[0].Limit, 12);
  // The handler is first called after a slice has passed, and a slice is 2 tenths.
  EXPECT_GE(FTimeouts[0].Progress, 2);
  EXPECT_GT(FTimeouts[1].Progress, FTimeouts[0].Progress);
  EXPECT_EQ(FTimeouts[2].Progress, -1) << "the end of a failed wait closes the dialog";
  EXPECT_EQ(FProject->DataObjectCount(), 0);
}

TEST_F(DataSQLiteLocked, AWaitThatEndsInTimeSucceeds) {
  RecordTimeouts([this](const std::vector<TTimeoutCall> &) -> std::uint8_t {
    // Releases the lock from inside the wait, so the next try succeeds. The closing call has
    // progress 0 and does not come here; a second COMMIT would find no transaction and fail the
    // test.
    FDb->Exec(QStringLiteral("COMMIT"));
    return 0;
  });
  TKivoBaseDataView *view = View(QStringLiteral("Locked"));
  EXPECT_EQ(view->FieldCount(), 9);
  // One call during the wait and one at its end.
  ASSERT_EQ(FTimeouts.size(), 2u);
  EXPECT_TRUE(FTimeouts[0].First);
  EXPECT_EQ(FTimeouts[1].Progress, 0) << "the end of a wait that succeeded closes the dialog";
}

TEST_F(DataSQLiteLocked, APausedWaitDoesNotRunOut) {
  RecordTimeouts([this](const std::vector<TTimeoutCall> &calls) -> std::uint8_t {
    // Seven calls answer 2, which pauses. At 2 tenths a slice they take at least 14 tenths, more
    // than the limit, so without the pause the wait would have been given up. The eighth call
    // commits and the ninth closes, hence nine calls.
    if (calls.size() < 8)
      return 2; // paused well past the limit of 12 tenths
    FDb->Exec(QStringLiteral("COMMIT"));
    return 0;
  });
  EXPECT_EQ(View(QStringLiteral("Locked"))->FieldCount(), 9);
  EXPECT_EQ(FTimeouts.size(), 9u);
  // Leaves out the first call and the closing one; in between, the progress must stay below the
  // limit however long the pause lasts.
  for (size_t i = 1; i + 1 < FTimeouts.size(); ++i)
    EXPECT_LT(FTimeouts[i].Progress, 12);
}

TEST_F(DataSQLiteLocked, TheConnectionListMayBeReadAgainDuringAWait) {
  // SetUp left the file locked. The lock is released so that the view can be made, then taken
  // again so that the refresh has something to wait for.
  FDb->Exec(QStringLiteral("COMMIT"));
  TKivoBaseDataView *view = View(QStringLiteral("Locked"));
  FDb->Exec(QStringLiteral("BEGIN EXCLUSIVE"));
  FDb->Exec(QStringLiteral("UPDATE people SET name = 'Di' WHERE id = 2"));
  // The handler's dialog lets events run; one of them may read the connections again,
  // which frees the connection the refresh started from.
  RecordTimeouts([this](const std::vector<TTimeoutCall> &) -> std::uint8_t {
    FData->UpdateConnections();
    FDb->Exec(QStringLiteral("COMMIT"));
    return 0;
  });
  FData->CreateFields(*view, nullptr, nullptr, true);
  EXPECT_EQ(view->FieldCount(), 9);
  // The name still comes from the connection, although its object was replaced in the middle of
  // the refresh; the refresh must not go on using the old object.
  EXPECT_EQ(view->TableName(), QStringLiteral("people"));
}

TEST_F(DataSQLiteLocked, AViewDeletedDuringAWaitIsLeftAlone) {
  FDb->Exec(QStringLiteral("COMMIT"));
  TKivoBaseDataView *view = View(QStringLiteral("Locked"));
  FDb->Exec(QStringLiteral("BEGIN EXCLUSIVE"));
  FDb->Exec(QStringLiteral("UPDATE people SET name = 'Di' WHERE id = 2"));
  RecordTimeouts([this, view](const std::vector<TTimeoutCall> &) -> std::uint8_t {
    // Frees the view while CreateFields is waiting on its behalf. From here on the pointer is
    // dead, so the checks below look at the list and the project instead.
    FProject->DeleteItem(view);
    FDb->Exec(QStringLiteral("COMMIT"));
    return 0;
  });
  QStringList deleted;
  // Must return quietly: an exception would fail the test, and a field name in the list would mean
  // that the refresh had gone on with the deleted view.
  FData->CreateFields(*view, &deleted, nullptr, true);
  EXPECT_TRUE(deleted.isEmpty());
  EXPECT_EQ(FProject->DataObjectCount(), 0);
}

TEST_F(DataSQLiteLocked, WithoutAHandlerTheWaitRunsOutWithAMessage) {
  const QString message = ErrorOf([&] { View(QStringLiteral("Locked")); });
  // The limit of 12 tenths is 1.2 seconds, which the message gives as 2.
  EXPECT_EQ(message, QStringLiteral("Data connection \"Locked\": the database stayed locked for 2 seconds"));
}

// ---------------------------------------------------------------------------------------
// Views in the project stream, and the sample the build makes

TEST_F(DataSQLite, ViewsFieldsAndBoundTextsSurviveTheProjectStream) {
  Connect(QStringLiteral("People"), QStringLiteral("people"));
  TKivoBaseDataView *view = View(QStringLiteral("People"));
  TKivoReport *report = FProject->NewReport();
  TKivoPage *page = report->NewPage();
  auto text = CreateKivo<TKivoDataMemo>();
  text->SetNameQuiet(QStringLiteral("NoteText"));
  text->SetOwner(page);
  text->SetDataView(view);
  text->SetDataField(QStringLiteral("note"));
  // The page takes the text over; the local pointer is empty afterwards.
  page->InsertChild(std::move(text));

  TMemoryStream out;
  FProject->SaveToStream(out);
  // A second project that knows nothing but the stream, so whatever is found in it must have been
  // saved.
  TKivoProjectManager loaded;
  TReadOnlyMemoryStream in(out.Memory(), out.Size());
  loaded.LoadFromStream(in);

  auto *copy = dynamic_cast<TKivoBaseDataView *>(loaded.GetDataObject(0));
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->ClassType(), TKivoDirectDataView::StaticClass());
  EXPECT_EQ(copy->ConnectionName(), QStringLiteral("People"));
  EXPECT_EQ(copy->TableName(), QStringLiteral("people"));
  EXPECT_EQ(FieldClasses(*copy), FieldClasses(*view));
  EXPECT_EQ(copy->Field(1)->ColumnType(), QStringLiteral("VARCHAR(40)"));
  auto *memo = dynamic_cast<TKivoDataMemo *>(loaded.GetReport(0)->GetPage(0)->Child(0));
  ASSERT_NE(memo, nullptr);
  // The reference must lead to the view loaded with the text, not to the one still living in
  // FProject.
  EXPECT_EQ(memo->DataView(), copy);
  EXPECT_EQ(memo->DesignText(), QStringLiteral("People.note"));

  TMemoryStream again;
  loaded.SetNameQuiet(FProject->Name()); // the name belongs to the host, not to the stream
  loaded.SaveToStream(again);
  // Equal bytes show that loading lost, added and reordered nothing that the stream holds,
  // including what the checks above do not look at.
  EXPECT_EQ(again.ToByteArray(), out.ToByteArray());
}

TEST_F(DataSQLite, AFieldOutsideADataViewIsADamagedStream) {
  // A stream that puts a field into a report, as a damaged or forged file could.
  TKivoProjectManager forged;
  TKivoReport *report = forged.NewReport();
  auto field = CreateKivo<TKivoStringField>();
  field->SetNameQuiet(QStringLiteral("Stray"));
  // The report accepts the field when it is inserted in code, which is how the test gets such a
  // stream; the refusal has to come from loading.
  report->InsertChild(std::move(field));
  TMemoryStream out;
  forged.SaveToStream(out);

  Connect(QStringLiteral("People"), QStringLiteral("people"));
  // Gives the project one data object before the load, so the count of 1 below proves that a
  // failed load does not empty it.
  View(QStringLiteral("People"));
  TReadOnlyMemoryStream in(out.Memory(), out.Size());
  const QString message = ErrorOf([&] { FProject->LoadFromStream(in); });
  EXPECT_TRUE(message.contains(QStringLiteral("TKivoStringField"))) << message.toStdString();
  EXPECT_EQ(FProject->DataObjectCount(), 1) << "the loaded project is left as it was";
  // The report in the stream comes before the stray field inside it, yet it must not be left
  // behind half loaded.
  EXPECT_EQ(FProject->ReportCount(), 0);
}

TEST_F(DataSQLite, TheSampleDatabaseOffersItsThreeTablesAndAnOrderedView) {
  FData->UpdateConnections();
  for (const char *name : {"Sample Customers", "Sample Orders", "Sample Order Lines", "Sample Customers by Country"}) {
    TKivoBaseDataView *view = FData->CreateDataView(Connection(QLatin1String(name)), *FProject);
    EXPECT_GE(view->FieldCount(), 6) << name;
  }
  // Opening would create an empty file if the sample were missing; the counts below would then be
  // -1 and fail.
  TSQLiteFile sample(SampleDatabase());
  EXPECT_EQ(sample.Count(QStringLiteral("customers")), 40);
  EXPECT_EQ(sample.Count(QStringLiteral("orders")), 160);
  EXPECT_EQ(sample.Count(QStringLiteral("order_lines")), 320);
}

TEST_F(DataSQLite, TheSampleProjectBindsItsDataTextsToFieldsOfItsViews) {
  QFile f(QStringLiteral(KIVO_BINARY_DIR "/examples/sample.kvp"));
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  const QByteArray bytes = f.readAll();
  TKivoProjectManager pm;
  TReadOnlyMemoryStream in(bytes.constData(), bytes.size());
  pm.LoadFromStream(in);
  int bound = 0;
  // A std::function, because the lambda has to call itself by name. An ASSERT inside leaves just
  // this one call, so the walk continues with the next component.
  std::function<void(TKivoComponent *)> visit = [&](TKivoComponent *c) {
    if (auto *text = dynamic_cast<TKivoDataTextControl *>(c)) {
      auto *view = dynamic_cast<TKivoBaseDataView *>(text->DataView());
      ASSERT_NE(view, nullptr) << text->Name().toStdString();
      EXPECT_NE(view->FindField(text->DataField()), nullptr) << text->Name().toStdString();
      ++bound;
    }
    for (const auto &child : c->Children())
      visit(child.get());
  };
  visit(&pm);
  // Without this number the test would also pass if the walk met no data text at all.
  EXPECT_EQ(bound, 11);
  // Its views read the sample database as it is now.
  auto *customers = dynamic_cast<TKivoBaseDataView *>(pm.FindKivoComponent(QStringLiteral("Customers")));
  ASSERT_NE(customers, nullptr);
  QStringList deleted, replaced;
  // Asks without changing anything; two empty lists mean that the fields saved in the project
  // still match the columns of the database.
  FData->CreateFields(*customers, &deleted, &replaced, false);
  EXPECT_TRUE(deleted.isEmpty() && replaced.isEmpty());
}

} // namespace
