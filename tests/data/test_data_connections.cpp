// The run-time connection list: the sample connections, then connections.ini in its
// order, and what a faulty file does.
#include "data_test.h"

#include "kvcore/kvdataconfig.h"

namespace {

// Keeps list order and repeated names, so comparing the result checks order and count as well as
// the names.
QStringList Names(const TKivoDataSystem &data) {
  QStringList names;
  for (int i = 0; i < data.ConnectionCount(); ++i)
    names << data.Connection(i)->Name();
  return names;
}

// These come ahead of the connections from the file, so their number, four, is also the index of
// the first file connection.
const QStringList SampleNames = {QStringLiteral("Sample Customers"), QStringLiteral("Sample Orders"),
                                 QStringLiteral("Sample Order Lines"), QStringLiteral("Sample Customers by Country")};

using DataConnections = DataTest;

TEST_F(DataConnections, WithoutAFileOnlyTheSampleIsOffered) {
  FData->UpdateConnections();
  EXPECT_EQ(Names(*FData), SampleNames);
  // A sample connection must point at the path SetUp gave the data system, not at a default of its
  // own.
  for (int i = 0; i < FData->ConnectionCount(); ++i) {
    EXPECT_EQ(FData->Connection(i)->Driver(), TKivoDataDriver::ddSQLite);
    EXPECT_EQ(FData->Connection(i)->DatabaseName(), SampleDatabase());
  }
}

TEST_F(DataConnections, FileConnectionsFollowInTheirOrderDuplicatesIncluded) {
  // The text mixes LF with CRLF line ends, and capitalised with lower-case settings and driver
  // names, so that one reading covers these spellings.
  WriteConnections(QStringLiteral("# two of one name\n"
                                  "[A]\nDriver=SQLite\nDatabase=a.db\nTable=t\n\n"
                                  "[A]\nDriver=sqlite\nDatabase=/data/other.db\nQuery=select 1 as x;\n"
                                  "[B]\r\ndriver=PostgreSQL\r\ndatabase=sales\r\nhost=db.example.invalid\r\n"
                                  "port=6543\r\nuser=report\r\ntable=public.customers\r\n"));
  FData->UpdateConnections();
  EXPECT_EQ(Names(*FData), SampleNames + QStringList({QStringLiteral("A"), QStringLiteral("A"), QStringLiteral("B")}));

  // With four sample names, index 4 is the first [A] and index 5 the second.
  const TKivoDataConnection *first = FData->Connection(static_cast<int>(SampleNames.size()));
  EXPECT_EQ(first->DatabaseName(), ConfigDir() + QStringLiteral("/kivo/a.db")); // beside the file
  EXPECT_EQ(first->TableName(), QStringLiteral("t"));
  const TKivoDataConnection *second = FData->Connection(static_cast<int>(SampleNames.size()) + 1);
  EXPECT_EQ(second->DatabaseName(), QStringLiteral("/data/other.db"));
  // The semicolon that ends the query in the file is dropped.
  EXPECT_EQ(second->SQL(), QStringLiteral("select 1 as x"));
  EXPECT_TRUE(second->TableName().isEmpty());
  // Of two connections with one name the earlier wins, so the second [A] is reached here by its
  // index.
  EXPECT_EQ(FData->FindConnection(QStringLiteral("A")), first);

  const TKivoDataConnection *b = FData->FindConnection(QStringLiteral("B"));
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(b->Driver(), TKivoDataDriver::ddPostgreSQL);
  EXPECT_EQ(b->DatabaseName(), QStringLiteral("sales"));
  EXPECT_EQ(b->HostName(), QStringLiteral("db.example.invalid"));
  EXPECT_EQ(b->Port(), 6543);
  EXPECT_EQ(b->UserName(), QStringLiteral("report"));
  EXPECT_EQ(b->TableName(), QStringLiteral("public.customers"));
}

TEST_F(DataConnections, AssignCopiesEverySetting) {
  WriteConnections(QStringLiteral("[B]\nDriver=PostgreSQL\nDatabase=sales\nHost=h\nPort=7\nUser=u\nQuery=select 2\n"));
  TKivoDataConnection copy;
  // The list owns what Connection returns, and the next UpdateConnections may free it; Assign
  // takes the settings over before that can happen.
  copy.Assign(Connection(QStringLiteral("B")));
  EXPECT_EQ(copy.Name(), QStringLiteral("B"));
  EXPECT_EQ(copy.Driver(), TKivoDataDriver::ddPostgreSQL);
  EXPECT_EQ(copy.DatabaseName(), QStringLiteral("sales"));
  EXPECT_EQ(copy.HostName(), QStringLiteral("h"));
  EXPECT_EQ(copy.Port(), 7);
  EXPECT_EQ(copy.UserName(), QStringLiteral("u"));
  EXPECT_EQ(copy.SQL(), QStringLiteral("select 2"));
}

// One faulty file and the message it must give. Name becomes part of the test's name, so it has to
// be unique and made of letters, digits and underscores.
struct TFileFault {
  const char *Name;
  const char *Text;
  const char *Message; // a part of the message
};

class DataConnectionFileFaults : public DataTest, public ::testing::WithParamInterface<TFileFault> {};

TEST_P(DataConnectionFileFaults, AreReportedWithTheirLineAndLeaveTheSample) {
  const TFileFault &f = GetParam();
  // Bytes are written instead of a QString so that the 0xFF of the NotUtf8 row reaches the file
  // unchanged. The array ends at the first zero byte, so a row cannot hold one.
  WriteConnectionBytes(QByteArray(f.Text));
  const QString message = ErrorOf([&] { FData->UpdateConnections(); });
  EXPECT_TRUE(message.contains(QString::fromUtf8(f.Message))) << message.toStdString();
  EXPECT_TRUE(message.contains(TKivoDataSystem::ConnectionsFile())) << message.toStdString();
  // The reading fails as a whole: no connection of the faulty file gets into the list, and the
  // sample ones stay in place.
  EXPECT_EQ(Names(*FData), SampleNames);
}

const TFileFault FileFaults[] = {
    {"APasswordIsRefused", "[A]\nDriver=PostgreSQL\nDatabase=d\nTable=t\nPassword=secret\n", "line 5: a password is never kept"},
    {"AnUnknownSetting", "[A]\nDriver=SQLite\nDatabase=d\nTable=t\nColour=red\n", "line 5: unknown setting \"Colour\""},
    {"ASettingGivenTwice", "[A]\nDriver=SQLite\nDriver=SQLite\nDatabase=d\nTable=t\n", "line 3: the setting \"driver\" is given twice"},
    {"ASettingBeforeAnyName", "Driver=SQLite\n[A]\n", "line 1: a setting stands before the first connection name"},
    {"AnUnknownDriver", "[A]\nDriver=Oracle\nDatabase=d\nTable=t\n", "line 1: connection \"A\" needs Driver=SQLite"},
    {"NoDatabase", "\n[A]\nDriver=SQLite\nTable=t\n", "line 2: connection \"A\" names no Database"},
    {"NeitherTableNorQuery", "[A]\nDriver=SQLite\nDatabase=d\n", "needs either a Table or a Query"},
    {"BothTableAndQuery", "[A]\nDriver=SQLite\nDatabase=d\nTable=t\nQuery=select 1\n", "needs either a Table or a Query"},
    {"AQueryOfOnlySemicolons", "[A]\nDriver=SQLite\nDatabase=d\nQuery= ; ;\n", "needs either a Table or a Query"},
    {"AQueryThatIsNoSelect", "[A]\nDriver=SQLite\nDatabase=d\nQuery=delete from t\n",
     "line 1: Data connection \"A\": the query is not a SELECT"},
    {"AQueryOfTwoStatements", "[A]\nDriver=SQLite\nDatabase=d\nQuery=select 1; delete from t\n",
     "line 1: Data connection \"A\": the query holds a second statement"},
    {"APortOutOfRange", "[A]\nDriver=PostgreSQL\nDatabase=d\nTable=t\nPort=70000\n", "port outside 1 to 65535"},
    {"APortThatIsNoNumber", "[A]\nDriver=PostgreSQL\nDatabase=d\nTable=t\nPort=5432x\n", "port outside 1 to 65535"},
    {"AnEmptyName", "[ ]\nDriver=SQLite\nDatabase=d\nTable=t\n", "line 1: the connection name is empty"},
    {"AnUnclosedName", "[A\nDriver=SQLite\n", "line 1: a connection name must be closed"},
    {"ALineWithoutEquals", "[A]\nDriver SQLite\n", "line 2: expected"},
    {"ControlCharacters", "[A]\nDriver=SQ\x01Lite\n", "line 2: the line holds control characters"},
    {"NotUtf8", "[A\xff]\n", "is not UTF-8 text"},
};

INSTANTIATE_TEST_SUITE_P(Cases, DataConnectionFileFaults, ::testing::ValuesIn(FileFaults),
                         [](const auto &info) { return std::string(info.param.Name); });

TEST_F(DataConnections, SizeLimitsHold) {
  // One byte over the limit. The filler is the comment sign, so no setting in the text can be what
  // is refused.
  const QByteArray huge(KivoDataConfigLimits::MaxFileSize + 1, '#');
  EXPECT_TRUE(ErrorOf([&] { ParseDataConnections(huge, QStringLiteral("f"), QStringLiteral("/")); }).contains(QStringLiteral("larger than")));

  QByteArray many;
  // The loop includes the limit itself, which gives the 1001 connections C0 to C1000, one too
  // many.
  for (int i = 0; i <= KivoDataConfigLimits::MaxConnections; ++i)
    many += "[C" + QByteArray::number(i) + "]\nDriver=SQLite\nDatabase=d\nTable=t\n";
  EXPECT_TRUE(ErrorOf([&] { ParseDataConnections(many, QStringLiteral("f"), QStringLiteral("/")); })
                  .contains(QStringLiteral("more than 1000 connections")));
  // Cutting at the last bracket takes C1000 away and leaves C0 to C999, exactly the limit, which
  // must still be accepted.
  many.truncate(many.lastIndexOf('['));
  EXPECT_EQ(ParseDataConnections(many, QStringLiteral("f"), QStringLiteral("/")).size(), 1000u);

  // The connection has no settings either, so the length of its name must be reported before the
  // missing driver.
  const QByteArray longName = "[" + QByteArray(KivoDataConfigLimits::MaxNameLength + 1, 'n') + "]\n";
  EXPECT_TRUE(ErrorOf([&] { ParseDataConnections(longName, QStringLiteral("f"), QStringLiteral("/")); }).contains(QStringLiteral("longer than")));
}

} // namespace
