// The report engine reading from PostgreSQL: rows come a batch at a time from a cursor on
// the server, details per master row through a bound key, all in the order of the query.
#include "data_test.h"

#include "engine/kidepagerecord.h"
#include "engine/kidepagesink.h"
#include "engine/kidereportrun.h"

#include "kvcore/components/kvcomponents.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>

namespace {

// Builds a one-page master/detail report over two freshly filled PostgreSQL tables and checks the
// text the engine puts on its pages. The fixture writes the tables over an administrator
// connection, then prepares one report connection per table under its own user. The views find
// those connections by name, so each connection is named after its table. The test saves the
// project to bytes, and the run gets those bytes and the connections, not the live project. Server
// address, port and users come from environment variables.
QString Env(const char *name) { return qEnvironmentVariable(name); }

class EnginePostgres : public DataTest {
protected:
  // A fatal assertion here skips the test body, but TearDown still runs.
  void SetUp() override {
    DataTest::SetUp();
    ASSERT_FALSE(Env("KIVO_PG_PORT").isEmpty()) << "run this program through tests/pg/run-with-postgres.sh";
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), QStringLiteral("engine-admin"));
    db.setHostName(Env("KIVO_PG_SOCKET"));
    db.setPort(Env("KIVO_PG_PORT").toInt());
    db.setUserName(Env("KIVO_PG_ADMIN"));
    db.setDatabaseName(Env("KIVO_PG_DATABASE"));
    ASSERT_TRUE(db.open()) << db.lastError().text().toStdString();
    // The numbers are padded to five digits, so 1 gives "Item 00001" and text order equals id
    // order. Items 2 and 4001 alone have details, two and one.
    for (const char *sql : {"DROP TABLE IF EXISTS items, parts",
                            "CREATE TABLE items (id integer PRIMARY KEY, name varchar(20))",
                            "INSERT INTO items SELECT i, 'Item ' || lpad(i::text, 5, '0') FROM generate_series(1, 4500) i",
                            "CREATE TABLE parts (item_id integer, part varchar(20))",
                            "INSERT INTO parts VALUES (2, 'Bolt'), (2, 'Nut'), (4001, 'Gear')"}) {
      QSqlQuery q(db);
      ASSERT_TRUE(q.exec(QLatin1String(sql))) << sql << ": " << q.lastError().text().toStdString();
    }
    for (const char *table : {"items", "parts"}) {
      auto c = std::make_unique<TKivoDataConnection>();
      c->SetName(QLatin1String(table));
      c->SetDriver(TKivoDataDriver::ddPostgreSQL);
      c->SetHostName(Env("KIVO_PG_HOST"));
      c->SetPort(Env("KIVO_PG_PORT").toInt());
      c->SetUserName(Env("KIVO_PG_USER"));
      c->SetDatabaseName(Env("KIVO_PG_DATABASE"));
      c->SetTableName(QLatin1String(table));
      FLinks.push_back(std::move(c));
    }
  }
  void TearDown() override {
    // The false keeps the lookup from opening the connection. The temporary handle is gone by the
    // end of the statement, as removeDatabase needs: Qt warns when a connection is removed while a
    // handle to it lives.
    QSqlDatabase::database(QStringLiteral("engine-admin"), false).close();
    QSqlDatabase::removeDatabase(QStringLiteral("engine-admin"));
    DataTest::TearDown();
  }
  TKivoDataObject *View(const char *connection) {
    auto *view = FProject->NewDataObject(TKivoDirectDataView::StaticClass());
    view->SetNameQuiet(QLatin1String(connection) + QStringLiteral("View"));
    view->SetConnectionName(QLatin1String(connection));
    return view;
  }
  // Ownership passes to the parent, so the returned pointer is only borrowed. The bounds are set
  // before the insertion.
  template <class T> static T *Add(TKivoComponent *parent, const char *name, double top, double height) {
    auto c = CreateKivo<T>();
    c->SetNameQuiet(QLatin1String(name));
    c->SetOwner(parent->Page());
    c->SetBounds(0.5, top, 3, height);
    return static_cast<T *>(parent->InsertChild(std::move(c)));
  }
  // Owns the connections; the run gets bare pointers to them, so they have to outlive it.
  std::vector<std::unique_ptr<TKivoDataConnection>> FLinks;
};

TEST_F(EnginePostgres, RowsComeInBatchesInTheirOrderWithTheDetailsOfEachRow) {
  TKivoReport *report = FProject->NewReport();
  TKivoPage *page = report->NewPage();
  auto *items = Add<TKivoDataBand>(page, "Items", 1, 0.2);
  items->SetDataView(View("items"));
  Add<TKivoDataText>(items, "Name", 0, 0.2)->SetDataField(QStringLiteral("name"));
  auto *parts = Add<TKivoDataBand>(page, "Parts", 2, 0.2);
  parts->SetDataView(View("parts"));
  parts->SetMasterBand(items);
  // Neither key column is shown by a text; they only tie the two bands together.
  parts->SetMasterKey(QStringLiteral("id"));
  parts->SetDetailKey(QStringLiteral("item_id"));
  Add<TKivoDataText>(parts, "Part", 0, 0.2)->SetDataField(QStringLiteral("part"));
  TMemoryStream bytes;
  // Changes made to the bands after this point would not reach the run.
  FProject->SaveToStream(bytes);

  std::vector<const TKivoDataConnection *> links;
  for (const auto &c : FLinks)
    links.push_back(c.get());
  TKideReportRun run(bytes.ToByteArray(), links);
  TKidePageList pages;
  run.Run(pages);
  QStringList all;
  for (const auto &p : pages.Pages)
    all += p->Texts();
  // 4500 items and 3 parts, one text for each row.
  ASSERT_EQ(all.size(), 4503);
  EXPECT_EQ(all.mid(0, 5), (QStringList{QStringLiteral("Item 00001"), QStringLiteral("Item 00002"), QStringLiteral("Bolt"),
                                        QStringLiteral("Nut"), QStringLiteral("Item 00003")}));
  // Past the second batch of the cursor, in order still.
  const qsizetype gear = all.indexOf(QStringLiteral("Gear"));
  // Were "Gear" missing, indexOf would give -1 and value(-2) an empty string, so the check fails
  // without reading out of range.
  EXPECT_EQ(all.value(gear - 1), QStringLiteral("Item 04001"));
  EXPECT_EQ(all.last(), QStringLiteral("Item 04500"));
  // Master and detail rows are counted together: 4500 + 3.
  EXPECT_EQ(run.RowCount(), 4503);
}

} // namespace
