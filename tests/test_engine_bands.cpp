// The report engine's layout, band by band: each case builds a small report over its own
// SQLite rows and checks the pages the run made.

#include "engine_fixture.h"

#include <QFile>
#include <atomic>
#include <functional>
#include <thread>

namespace {

// Shared ground for the cases: SetUp fills a fresh SQLite database and opens a view on the people,
// a test adds bands and fields to Page, and RunReport hands back the pages, warnings and error to
// check. Lengths are in inches. The expected positions rest on a page 11 inches high with
// half-inch margins.
class EngineBands : public EngineTest {
protected:
  void SetUp() override {
    // GoogleTest calls just the most derived SetUp, so the base one has to be called by hand,
    // before the helpers it prepares are used.
    EngineTest::SetUp();
    QStringList sql = {QStringLiteral("CREATE TABLE people (id INTEGER PRIMARY KEY, name VARCHAR(40), team VARCHAR(10), "
                                      "amount NUMERIC(10, 2), born DATE, note TEXT)"),
                       QStringLiteral("CREATE TABLE orders (id INTEGER PRIMARY KEY, person_id INTEGER, item VARCHAR(40))"),
                       QStringLiteral("CREATE TABLE nobody (id INTEGER PRIMARY KEY, name VARCHAR(40))")};
    // Rows 1 to 10 are team A, 11 to 20 team B, 21 to 30 team C. The amount is i * 10.5, but NULL
    // for 7, 14, 21 and 28. The birth day is i % 28 + 1, so row 1 has the 2nd and row 28 the 1st,
    // and each is a valid day in February. Row 3 alone has a note. The sums, page breaks and texts
    // expected below are worked out from these rows, so a change here moves them.
    for (int i = 1; i <= 30; ++i)
      sql << QStringLiteral("INSERT INTO people VALUES (%1, 'Person %2', '%3', %4, '2001-02-%5', %6)")
                 .arg(i)
                 .arg(i, 2, 10, QLatin1Char('0'))
                 .arg(QChar(QLatin1Char('A').unicode() + (i - 1) / 10))
                 .arg(i % 7 == 0 ? QStringLiteral("NULL") : QString::number(i * 10.5))
                 .arg(i % 28 + 1, 2, 10, QLatin1Char('0'))
                 .arg(i == 3 ? QStringLiteral("'") + QStringLiteral("a long note that needs many lines ").repeated(12) + QLatin1Char('\'')
                             : QStringLiteral("NULL"));
    // Persons 2 and 3 have orders and the rest have none, which gives the master and detail case
    // both kinds of master row.
    sql << QStringLiteral("INSERT INTO orders VALUES (1, 2, 'Lamp'), (2, 2, 'Desk'), (3, 3, 'Pen'), (4, 3, 'Ink'), (5, 3, 'Paper')");
    FDatabase = MakeDatabase(QStringLiteral("people.db"), sql);
    Connect(QStringLiteral("People"), FDatabase, QStringLiteral("people"));
    Connect(QStringLiteral("Orders"), FDatabase, QStringLiteral("orders"));
    Connect(QStringLiteral("Nobody"), FDatabase, QStringLiteral("nobody"));
    // SQLite makes these rows one by one as they are fetched, so the query costs nothing until a
    // report reads from it.
    Connect(QStringLiteral("Billion"), FDatabase, QString(),
            QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 1000000000) SELECT i FROM n"));
    People = View(QStringLiteral("People"), QStringLiteral("PeopleView"));
  }
  // A data band of the people, one text of their name.
  TKivoDataBand *PeopleBand(double height = 0.3, TEngineProps props = {}) {
    // The props go to the band itself, for example MaxRows to cut the run short. The name text
    // starts 0.05 below the band's top, an offset that the position checks add in.
    TKivoDataBand *band = DataBand(Page, "PeopleBand", People, 2, height, props);
    Field(band, "NameText", "name", 0.1, 0.05);
    return band;
  }
  // Must pad to two digits just as the INSERT does, since the tests look texts up by the whole
  // name. The padding also makes text order match number order: without it "Person 9" would be the
  // greatest name of team A, not "Person 10".
  static QString Name(int i) { return QStringLiteral("Person %1").arg(i, 2, 10, QLatin1Char('0')); }

  // Path of the database file; one of the fault cases deletes the file through it.
  QString FDatabase;
  // The view on the people table, set at the end of SetUp and null before that.
  TKivoDataObject *People = nullptr;
};

// The names are compared as one list over both pages, so a row that is lost, doubled or out of
// order at the page break fails the test. Row 20 ends at exactly 10 inches and must still count as
// fitting.
TEST_F(EngineBands, EveryRowPrintsOnceInOrderAcrossThePages) {
  PeopleBand(0.5);
  const TEngineResult r = RunReport();
  ASSERT_TRUE(r.Error.isEmpty()) << r.Error.toStdString();
  // 10 inches between the margins hold 20 bands of half an inch.
  ASSERT_EQ(r.PageCount, 2);
  QStringList expected;
  for (int i = 1; i <= 30; ++i)
    expected << Name(i);
  EXPECT_EQ(r.AllTexts(), expected);
  EXPECT_EQ(r.PageOf(Name(20)), 1);
  EXPECT_EQ(r.PageOf(Name(21)), 2);
  // The first band sits at the top margin, the next right below it.
  EXPECT_DOUBLE_EQ(r.Item(Name(1))->Rect.Top, 0.5 + 0.05);
  EXPECT_DOUBLE_EQ(r.Item(Name(2))->Rect.Top, 1.0 + 0.05);
}

// Page 1 gives half an inch each to header, title and footer, which leaves 8.5 inches for 17 rows.
// Page 2 has no title and takes the other 13 rows and the summary.
TEST_F(EngineBands, TitleHeadersFootersAndSummaryStandWhereTheirTypeSays) {
  Band(Page, "Head", TKivoBandType::btPageHeader, 0.5, 0.5);
  Place(Page->FindComponent(QStringLiteral("Head")), "TKivoText", "HeadText", 0.1, 0.1, 2, 0.2, {{"Text", QStringLiteral("head")}});
  Band(Page, "Title", TKivoBandType::btTitle, 1.0, 0.5);
  Place(Page->FindComponent(QStringLiteral("Title")), "TKivoText", "TitleText", 0.1, 0.1, 2, 0.2, {{"Text", QStringLiteral("title")}});
  PeopleBand(0.5);
  Band(Page, "Summary", TKivoBandType::btSummary, 3, 0.5);
  Place(Page->FindComponent(QStringLiteral("Summary")), "TKivoText", "SummaryText", 0.1, 0.1, 2, 0.2, {{"Text", QStringLiteral("summary")}});
  Band(Page, "Foot", TKivoBandType::btPageFooter, 8, 0.5);
  Place(Page->FindComponent(QStringLiteral("Foot")), "TKivoSystemText", "Pages", 0.1, 0.1, 2, 0.2);
  const TEngineResult r = RunReport();
  ASSERT_TRUE(r.Error.isEmpty()) << r.Error.toStdString();
  ASSERT_EQ(r.PageCount, 2);
  // Texts come in the order the bands are laid out, so the first three show the header above the
  // title and the title above the first row.
  EXPECT_EQ(r.Texts(1).mid(0, 3), (QStringList{QStringLiteral("head"), QStringLiteral("title"), Name(1)}));
  EXPECT_EQ(r.Texts(1).count(QStringLiteral("title")), 1);
  EXPECT_EQ(r.Texts(2).first(), QStringLiteral("head"));
  EXPECT_FALSE(r.Texts(2).contains(QStringLiteral("title")));
  // The summary follows the last row, while the page footer comes after it as the last text of the
  // page.
  EXPECT_EQ(r.Texts(2).mid(r.Texts(2).size() - 2), (QStringList{QStringLiteral("summary"), QStringLiteral("Page 2 of 2")}));
  EXPECT_TRUE(r.Texts(1).contains(QStringLiteral("Page 1 of 2")));
  // The footer stands on the bottom margin of every page.
  int page = 0;
  const TKidePageItem *footer = r.Item(QStringLiteral("Page 1 of 2"), &page);
  ASSERT_NE(footer, nullptr);
  // Page height less the bottom margin less the footer's height, plus the text's offset in the
  // band: 10.0 inches. The 8 given as the band's design position plays no part.
  EXPECT_DOUBLE_EQ(footer->Rect.Top, 11 - 0.5 - 0.5 + 0.1);
}

// Page counts come right however the run is made: counted first, or filled in as the
// page is painted once the run knows them.
TEST_F(EngineBands, PageNofMIsRightOnEveryPageWithOrWithoutACountingPass) {
  // The footer leaves 9.5 inches, which hold 11 bands of 0.8, so 30 rows make pages of 11, 11 and
  // 8.
  PeopleBand(0.8);
  Band(Page, "Foot", TKivoBandType::btPageFooter, 8, 0.5);
  Place(Page->FindComponent(QStringLiteral("Foot")), "TKivoSystemText", "Pages", 0.1, 0.1, 2, 0.2);
  for (bool counted : {true, false}) {
    SCOPED_TRACE(counted);
    TKideRunOptions options;
    options.CountPagesFirst = counted;
    const TEngineResult r = RunReport(options);
    ASSERT_EQ(r.PageCount, 3);
    // Page numbers count from 1 but the Pages vector from 0. The result's Texts gives the right
    // total in both modes, while the page's own PageCount stays 0 when no counting pass was made.
    for (int p = 1; p <= 3; ++p) {
      EXPECT_TRUE(r.Texts(p).contains(QStringLiteral("Page %1 of 3").arg(p))) << p;
      EXPECT_EQ(r.Pages[static_cast<size_t>(p - 1)]->PageCount(), counted ? 3 : 0);
    }
    // Without a count, the page itself knows only what it is told when it is painted.
    if (!counted) {
      EXPECT_TRUE(r.Pages[0]->Texts().contains(QStringLiteral("Page 1 of ?")));
    }
  }
}

// Each header and footer pair is tied together by the same GroupKey. The groups rely on the rows
// arriving sorted by team, as the ids put them. Calculation 1 counts, 2 averages and 4 takes the
// greatest value; without it the text sums. The 37 bands of 0.3 inch do not fit one page, so group
// C runs over the break, and its header must still print just once.
TEST_F(EngineBands, GroupsBreakWhereTheKeyChangesWithTheirOwnTotals) {
  TKivoBand *header = Band(Page, "TeamHead", TKivoBandType::btGroupHeader, 1, 0.3, {{"GroupKey", QStringLiteral("team")}});
  Place(header, "TKivoText", "TeamLabel", 0.1, 0.05, 1, 0.2, {{"Text", QStringLiteral("Team")}});
  Field(header, "TeamName", "team", 1, 0.05);
  PeopleBand();
  TKivoBand *footer = Band(Page, "TeamFoot", TKivoBandType::btGroupFooter, 3, 0.3, {{"GroupKey", QStringLiteral("team")}});
  Field(footer, "TeamCount", "id", 0.1, 0.05, {{"Calculation", 1}, {"DisplayFormat", QStringLiteral("0 \"people\"")}}, "TKivoCalcText");
  Field(footer, "TeamSum", "amount", 3, 0.05, {{"DisplayFormat", QStringLiteral("0.00")}}, "TKivoCalcText");
  Field(footer, "TeamMax", "name", 5, 0.05, {{"Calculation", 4}}, "TKivoCalcText");
  TKivoBand *summary = Band(Page, "All", TKivoBandType::btSummary, 4, 0.3);
  Field(summary, "AllSum", "amount", 3, 0.05, {{"DisplayFormat", QStringLiteral("0.00")}}, "TKivoCalcText");
  Field(summary, "AllAverage", "amount", 5, 0.05, {{"Calculation", 2}, {"DisplayFormat", QStringLiteral("0.00")}}, "TKivoCalcText");
  const TEngineResult r = RunReport();
  ASSERT_TRUE(r.Error.isEmpty()) << r.Error.toStdString();
  const QStringList all = r.AllTexts();
  // Team A: people 1 to 10, of whom 7 has no amount.
  double sumA = 0, sumAll = 0;
  // Counts the rows that have an amount, 26 of the 30. The average divides by these, because a
  // NULL adds neither to the sum nor to the count: 4147.50 / 26 = 159.52.
  int counted = 0;
  for (int i = 1; i <= 30; ++i)
    if (i % 7 != 0) {
      sumAll += i * 10.5;
      ++counted;
      if (i <= 10)
        sumA += i * 10.5;
    }
  // indexOf compares whole strings, so "B" finds the team name text in the second group's header,
  // with its "Team" label right before it.
  const qsizetype a = all.indexOf(QStringLiteral("Team")), b = all.indexOf(QStringLiteral("B"));
  ASSERT_GE(a, 0);
  EXPECT_EQ(all.mid(a, 3), (QStringList{QStringLiteral("Team"), QStringLiteral("A"), Name(1)}));
  // The footer of team A, then the header of team B.
  EXPECT_EQ(all.mid(b - 5, 5),
            (QStringList{Name(10), QStringLiteral("10 people"), QString::number(sumA, 'f', 2), Name(10), QStringLiteral("Team")}));
  // The count runs over id, which has no NULL, so each team shows 10 even where an amount is
  // missing.
  EXPECT_EQ(all.count(QStringLiteral("10 people")), 3);
  EXPECT_EQ(all.count(QStringLiteral("Team")), 3);
  EXPECT_EQ(all.mid(all.size() - 2), (QStringList{QString::number(sumAll, 'f', 2), QString::number(sumAll / counted, 'f', 2)}));
}

// For each master row the detail band prints the orders whose person_id equals that row's id.
// Persons 1 and 4 have no orders and still print their own name. MaxRows limits the master to four
// rows, not the details.
TEST_F(EngineBands, MasterAndDetailPrintEachPersonsOrdersUnderThem) {
  TKivoDataBand *master = PeopleBand(0.3, {{"MaxRows", 4}});
  TKivoDataObject *orders = View(QStringLiteral("Orders"), QStringLiteral("OrdersView"));
  TKivoDataBand *detail = DataBand(Page, "OrderBand", orders, 3, 0.3);
  detail->SetMasterBand(master);
  detail->SetMasterKey(QStringLiteral("id"));
  detail->SetDetailKey(QStringLiteral("person_id"));
  Field(detail, "ItemText", "item", 1, 0.05);
  const TEngineResult r = RunReport();
  ASSERT_TRUE(r.Error.isEmpty()) << r.Error.toStdString();
  EXPECT_EQ(r.AllTexts(), (QStringList{Name(1), Name(2), QStringLiteral("Lamp"), QStringLiteral("Desk"), Name(3), QStringLiteral("Pen"),
                                       QStringLiteral("Ink"), QStringLiteral("Paper"), Name(4)}));
}

TEST_F(EngineBands, ColumnsFillTheFirstColumnThenTheNext) {
  // Two columns with half an inch between them leave (7.5 - 0.5) / 2 = 3.5 inches each, the width
  // of the label band. A height of 5 inches holds five labels of one inch.
  auto *region = Place<TKivoRegion>(Page, "TKivoRegion", "Sheet", 0.5, 0.5, 7.5, 5, {{"Columns", 2}, {"ColumnSpacing", 0.5}});
  auto *band = Place<TKivoDataBand>(region, "TKivoDataBand", "Label", 0, 0, 3.5, 1, {{"MaxRows", 12}});
  band->SetDataView(People);
  Field(band, "LabelName", "name", 0.2, 0.1);
  const TEngineResult r = RunReport();
  ASSERT_TRUE(r.Error.isEmpty()) << r.Error.toStdString();
  ASSERT_EQ(r.PageCount, 2); // five labels a column, ten a page
  EXPECT_DOUBLE_EQ(r.Item(Name(1))->Rect.Left, 0.5 + 0.2);
  EXPECT_DOUBLE_EQ(r.Item(Name(5))->Rect.Top, 0.5 + 4 + 0.1);
  // The second column starts at the region's left plus one column and one gap, 0.5 + 3.5 + 0.5,
  // and the label's own offset brings the text to 4.7. Its top is back at the top of the region.
  EXPECT_DOUBLE_EQ(r.Item(Name(6))->Rect.Left, 0.5 + 3.5 + 0.5 + 0.2);
  EXPECT_DOUBLE_EQ(r.Item(Name(6))->Rect.Top, 0.5 + 0.1);
  EXPECT_EQ(r.PageOf(Name(11)), 2);
  EXPECT_EQ(r.Texts(2).size(), 2);
}

// The rest of a band that does not fit goes on, between its items or whole.
struct TBreakCase {
  const char *What;
  bool KeepTogether;
  bool NewPage;
  double Height;
  int PageOfTop, PageOfBottom; // of the 17th row's top and bottom texts
  int Pages;
};

// Adds the case parameter to the people fixture, which TEST_P needs in order to call GetParam.
class EngineBreaks : public EngineBands, public ::testing::WithParamInterface<TBreakCase> {};

// Row 17 is the one to watch. With bands of 0.6 inch it starts 9.6 inches down, and its bottom
// text, 0.4 further, would start right at the end of the page. With bands of 12.5 inches run on,
// it starts at 16 * 12.5 = 200 inches, the top of page 21, and its bottom text lies at 212.3, on
// page 22.
TEST_P(EngineBreaks, BandsBreakAsTheirPropertiesSay) {
  const TBreakCase &c = GetParam();
  TKivoDataBand *band = DataBand(Page, "Rows", People, 2, c.Height, {{"KeepTogether", c.KeepTogether}, {"NewPage", c.NewPage}, {"MaxRows", 20}});
  Field(band, "Top", "name", 0.1, 0.0);
  Field(band, "Bottom", "id", 0.1, c.Height - 0.2);
  const TEngineResult r = RunReport();
  ASSERT_TRUE(r.Error.isEmpty()) << r.Error.toStdString();
  EXPECT_EQ(r.PageCount, c.Pages);
  EXPECT_EQ(r.PageOf(Name(17)), c.PageOfTop);
  EXPECT_EQ(r.PageOf(QStringLiteral("17")), c.PageOfBottom);
  // Every row prints, each of its texts once.
  for (int i = 1; i <= 20; ++i) {
    // The count matches whole texts, so "1" is not found inside "Person 01" or "10". A text
    // printed on both sides of a split would count 2, and one lost in the split 0.
    EXPECT_EQ(r.AllTexts().count(Name(i)), 1) << i;
    EXPECT_EQ(r.AllTexts().count(QString::number(i)), 1) << i;
  }
  // Splitting a band that could never fit is reported as a warning. An ordinary split or move to
  // the next page is not.
  if (c.Height > 10) {
    EXPECT_TRUE(r.Warnings.join(QLatin1Char('\n')).contains(QStringLiteral("taller than the page")));
  } else {
    EXPECT_TRUE(r.Warnings.isEmpty()) << r.Warnings.join(QLatin1Char('\n')).toStdString();
  }
}

// Ten inches between the margins: 0.6 inch bands fit 16 to a page, and the 17th has room
// for its top text only. Bands of 12.5 inches run on without a gap (4 in 5 pages), or, kept
// together, each starts a page and takes two.
const TBreakCase BreakCases[] = {
    {"a band that does not fit is split between its items", false, false, 0.6, 1, 2, 2},
    {"a band kept together moves whole to the next page", true, false, 0.6, 2, 2, 2},
    {"a band on a new page starts a page of its own each row", false, true, 0.6, 17, 17, 20},
    {"a band taller than the page is split across pages and never loops", false, false, 12.5, 21, 22, 25},
    {"a band taller than the page is split even when kept together", true, false, 12.5, 33, 34, 40},
};

// The last argument names the cases. GoogleTest needs those names to be unique within the suite
// and made of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Cases, EngineBreaks, ::testing::ValuesIn(BreakCases), KivoCaseNameOf<TBreakCase>);

// With no rows the data band leaves no trace, yet the title, summary and footer still make one
// full page, and a count over nothing prints 0 rather than an empty text.
TEST_F(EngineBands, AnEmptyDataViewPrintsItsOtherBandsOnOnePage) {
  TKivoDataObject *nobody = View(QStringLiteral("Nobody"), QStringLiteral("NobodyView"));
  Band(Page, "Title", TKivoBandType::btTitle, 1, 0.5);
  Place(Page->FindComponent(QStringLiteral("Title")), "TKivoText", "TitleText", 0.1, 0.1, 2, 0.2, {{"Text", QStringLiteral("title")}});
  TKivoDataBand *band = DataBand(Page, "NobodyBand", nobody, 2, 0.3);
  Field(band, "NobodyName", "name", 0.1, 0.05);
  TKivoBand *summary = Band(Page, "Summary", TKivoBandType::btSummary, 3, 0.3);
  Field(summary, "NobodyCount", "id", 0.1, 0.05, {{"Calculation", 1}}, "TKivoCalcText");
  Band(Page, "Foot", TKivoBandType::btPageFooter, 8, 0.5);
  Place(Page->FindComponent(QStringLiteral("Foot")), "TKivoSystemText", "Pages", 0.1, 0.1, 2, 0.2);
  const TEngineResult r = RunReport();
  ASSERT_TRUE(r.Error.isEmpty()) << r.Error.toStdString();
  ASSERT_EQ(r.PageCount, 1);
  EXPECT_EQ(r.Texts(1), (QStringList{QStringLiteral("title"), QStringLiteral("0"), QStringLiteral("Page 1 of 1")}));
}

TEST_F(EngineBands, NullsPrintTheNullValueAndValuesTheirFormat) {
  // Seven rows, because row 7 is the first whose amount is NULL.
  TKivoDataBand *band = PeopleBand(0.3, {{"MaxRows", 7}});
  Field(band, "Amount", "amount", 2, 0.05, {{"DisplayFormat", QStringLiteral("#,##0.00;(#,##0.00)")}, {"NullValue", QStringLiteral("none")}});
  Field(band, "Born", "born", 4, 0.05, {{"DisplayFormat", QStringLiteral("dd.MM.yyyy")}});
  const TEngineResult r = RunReport();
  ASSERT_TRUE(r.Error.isEmpty()) << r.Error.toStdString();
  const QStringList all = r.AllTexts();
  EXPECT_EQ(all.mid(0, 3), (QStringList{Name(1), QStringLiteral("10.50"), QStringLiteral("02.02.2001")}));
  // Each row prints three texts, so the seventh starts at index 6 * 3 = 18.
  EXPECT_EQ(all.mid(18, 3), (QStringList{Name(7), QStringLiteral("none"), QStringLiteral("08.02.2001")}));
  // A NULL replaced by its NullValue is not a format mismatch and must not warn.
  EXPECT_TRUE(r.Warnings.isEmpty()) << r.Warnings.join(QLatin1Char('\n')).toStdString();
}

TEST_F(EngineBands, AValueThatDoesNotFitItsFormatPrintsAsItIsWithOneWarning) {
  TKivoDataBand *band = PeopleBand(0.3, {{"MaxRows", 3}});
  Field(band, "NameAsNumber", "name", 2, 0.05, {{"DisplayFormat", QStringLiteral("0.00")}});
  const TEngineResult r = RunReport();
  ASSERT_TRUE(r.Error.isEmpty()) << r.Error.toStdString();
  // The name appears twice, once from the band's plain text and once from the field whose number
  // format could not be applied.
  EXPECT_EQ(r.AllTexts().count(Name(2)), 2);
  // Three rows fail the same format, but the run reports the field once and not per row.
  ASSERT_EQ(r.Warnings.size(), 1) << r.Warnings.join(QLatin1Char('\n')).toStdString();
  for (const char *named : {"TestReport", "NameAsNumber", "name", "0.00"})
    EXPECT_TRUE(r.Warnings[0].contains(QLatin1String(named))) << named << ": " << r.Warnings[0].toStdString();
}

// Faults in the data stop the run with a message that names where they are.
struct TFaultCase {
  const char *What;
  std::function<void(EngineBands &)> Make;
  QStringList Named;
};

// The case functions are lambdas outside the class and cannot reach protected members, so the
// using declarations and the accessors open up what they need.
class EngineFaults : public EngineBands, public ::testing::WithParamInterface<TFaultCase> {
public:
  using EngineBands::Band;
  using EngineBands::Connect;
  using EngineBands::DataBand;
  using EngineBands::Field;
  using EngineBands::PeopleBand;
  using EngineBands::View;
  TKivoDataObject *PeopleView() const { return People; }
  TKivoPage *ReportPage() const { return Page; }
  // Gives out the connections themselves, so that a case can alter one after the report was built
  // on it.
  std::vector<std::unique_ptr<TKivoDataConnection>> &Links() { return FConnections; }
  const QString &Database() const { return FDatabase; }
};

// The fault is built into a report that otherwise works, and the run must return an error and no
// pages at all. Each name listed has to appear somewhere in the message.
TEST_P(EngineFaults, AFaultInTheDataNamesTheReportTheComponentAndTheField) {
  GetParam().Make(*this);
  const TEngineResult r = RunReport();
  ASSERT_FALSE(r.Error.isEmpty());
  EXPECT_TRUE(r.Pages.empty());
  for (const QString &named : GetParam().Named)
    EXPECT_TRUE(r.Error.contains(named)) << named.toStdString() << " in " << r.Error.toStdString();
}

const TFaultCase FaultCases[] = {
    {"a field that no longer exists",
     [](EngineBands &t) {
       auto &f = static_cast<EngineFaults &>(t);
       f.Field(f.PeopleBand(), "Gone", "nickname", 3, 0.05);
     },
     {"TestReport", "Gone", "nickname", "PeopleView"}},
    {"a group key that no longer exists",
     [](EngineBands &t) {
       auto &f = static_cast<EngineFaults &>(t);
       f.PeopleBand();
       // The people table has no column of this name, so the key cannot be resolved.
       f.Band(f.ReportPage(), "ByShoe", TKivoBandType::btGroupHeader, 1, 0.3, {{"GroupKey", QStringLiteral("shoe")}});
     },
     {"TestReport", "ByShoe", "shoe"}},
    {"a data view whose connection is gone",
     [](EngineBands &t) {
       auto &f = static_cast<EngineFaults &>(t);
       f.PeopleBand();
       // The view was opened on a real connection and is then pointed at a name that was not
       // registered, so the run is what meets the fault.
       f.PeopleView()->SetConnectionName(QStringLiteral("Vanished"));
     },
     {"TestReport", "PeopleBand", "PeopleView", "Vanished"}},
    {"a query of two statements",
     [](EngineBands &t) {
       auto &f = static_cast<EngineFaults &>(t);
       f.Connect(QStringLiteral("Both"), f.Database(), QString(), QStringLiteral("SELECT * FROM people"));
       auto *band = f.DataBand(f.ReportPage(), "BothBand", f.View(QStringLiteral("Both"), QStringLiteral("BothView")), 2, 0.3);
       f.Field(band, "BothName", "name", 0.1, 0.05);
       // The band and field are built while the query is still a single SELECT, and the second
       // statement is put in afterwards. back() is the right connection because "Both" was the
       // last one connected.
       f.Links().back()->SetSQL(QStringLiteral("SELECT * FROM people; DELETE FROM people"));
     },
     {"TestReport", "BothBand", "Both"}},
    {"a database file that is gone",
     [](EngineBands &t) {
       auto &f = static_cast<EngineFaults &>(t);
       f.PeopleBand();
       // Deleted after the band is built, so that it is the run that finds the file missing.
       QFile::remove(f.Database());
     },
     {"TestReport", "PeopleBand", "people.db"}},
};

INSTANTIATE_TEST_SUITE_P(Cases, EngineFaults, ::testing::ValuesIn(FaultCases), KivoCaseNameOf<TFaultCase>);

// The same report runs twice with just MayGrow changed. Row 3 has a note of 408 characters in a
// memo 2 inches wide and 0.2 high, and row 4 is there to measure from: both names have the same
// offset, so the distance between them is the height of row 3's band.
TEST_F(EngineBands, MemosGrowTheirBandUnlessItMayNot) {
  TKivoDataBand *band = PeopleBand(0.3, {{"MaxRows", 4}});
  Field(band, "Note", "note", 3, 0.05, {}, "TKivoDataMemo")->SetBounds(3, 0.05, 2, 0.2);
  for (bool grows : {true, false}) {
    SCOPED_TRACE(grows);
    band->SetMayGrow(grows);
    const TEngineResult r = RunReport();
    ASSERT_TRUE(r.Error.isEmpty()) << r.Error.toStdString();
    const double third = r.Item(Name(3))->Rect.Top, fourth = r.Item(Name(4))->Rect.Top;
    // The item is found by its full text in both runs, so a band that may not grow limits the
    // memo's rectangle and not the text stored in it.
    const TKidePageItem *note = r.Item(QStringLiteral("a long note that needs many lines ").repeated(12));
    ASSERT_NE(note, nullptr);
    if (grows) {
      EXPECT_GT(fourth - third, 1.0); // a dozen lines of 10 points need more than an inch
      EXPECT_GT(note->Rect.Height(), 1.0);
    } else {
      EXPECT_DOUBLE_EQ(fourth - third, 0.3);
      EXPECT_DOUBLE_EQ(note->Rect.Height(), 0.2);
    }
  }
}

TEST_F(EngineBands, ComponentsOutsideBandsPrintOnEveryPageAndMirrorsWhatTheyMirror) {
  PeopleBand(0.5);
  TKivoGlobalPage *global = FProject->NewGlobalPage();
  auto *company = Place<TKivoText>(global, "TKivoText", "Company", 1, 1, 3, 0.3, {{"Text", QStringLiteral("Company Ltd")}});
  auto *stamp = Place<TKivoText>(Page, "TKivoText", "Stamp", 5, 0.1, 3, 0.3);
  // The stamp has no text of its own. It takes the company's text but keeps its own place, which
  // is why the left edge below must be 5 and not 1.
  stamp->SetMirror(company);
  Field(Page, "FirstName", "name", 1, 10.6)->SetDataView(People);
  const TEngineResult r = RunReport();
  ASSERT_TRUE(r.Error.isEmpty()) << r.Error.toStdString();
  ASSERT_EQ(r.PageCount, 2);
  for (int p = 1; p <= 2; ++p) {
    EXPECT_EQ(r.Texts(p).count(QStringLiteral("Company Ltd")), 1) << p;
    EXPECT_DOUBLE_EQ(r.Pages[static_cast<size_t>(p - 1)]->Items().front().Rect.Left, 5);
  }
  // Outside its band, a data text shows the row of the last band on the page.
  EXPECT_TRUE(r.Texts(1).mid(0, 2).contains(Name(20)));
  // Just the first two texts are searched, because these are the stamp and the data text. The band
  // prints the same name further down, and that copy must not satisfy the check.
  EXPECT_TRUE(r.Texts(2).mid(0, 2).contains(Name(30)));
}

// The handler is set before the run starts and cancels from within it, once 2000 rows are
// reported. A run that fetched or counted the rows up front would not get there in reasonable
// time.
TEST_F(EngineBands, AQueryOfABillionRowsCanBeCancelled) {
  TKivoDataObject *billion = View(QStringLiteral("Billion"), QStringLiteral("BillionView"));
  TKivoDataBand *band = DataBand(Page, "Numbers", billion, 2, 0.25);
  Field(band, "Number", "i", 0.1, 0.0);
  std::int64_t seen = 0;
  const TEngineResult r = RunReport({}, [&](TKideReportRun &run) {
    run.SetProgressHandler([&run, &seen](const TKideRunProgress &p) {
      seen = p.Rows;
      if (p.Rows >= 2000)
        run.Cancel();
    });
  });
  EXPECT_EQ(r.Error, EKideRunCancelled().Message());
  EXPECT_GE(seen, 2000);
  // Leaves room for rows handled between two progress reports, yet shows that the run stops soon
  // after Cancel.
  EXPECT_LT(seen, 100000);
}

TEST_F(EngineBands, APageHeaderShowsTheFirstRowOfItsPageAndTheFooterTheLast) {
  PeopleBand(0.5);
  TKivoBand *head = Band(Page, "Head", TKivoBandType::btPageHeader, 0.5, 0.5);
  Field(head, "From", "name", 0.1, 0.1, {{"DisplayFormat", QString()}})->SetDataView(People);
  TKivoBand *foot = Band(Page, "Foot", TKivoBandType::btPageFooter, 8, 0.5);
  Field(foot, "To", "id", 0.1, 0.1)->SetDataView(People);
  // Sums the ids of its own page alone: 1 to 18 make 171, and page 2 starts afresh with 19 to 30,
  // 465 - 171 = 294.
  Field(foot, "PageSum", "id", 3, 0.1, {}, "TKivoCalcText")->SetDataView(People);
  const TEngineResult r = RunReport();
  ASSERT_TRUE(r.Error.isEmpty()) << r.Error.toStdString();
  ASSERT_EQ(r.PageCount, 2); // 9 inches hold 18 rows
  EXPECT_EQ(r.Texts(1).first(), Name(1));
  EXPECT_EQ(r.Texts(2).first(), Name(19));
  EXPECT_EQ(r.Texts(1).mid(r.Texts(1).size() - 2), (QStringList{QStringLiteral("18"), QString::number(18 * 19 / 2)}));
  EXPECT_EQ(r.Texts(2).mid(r.Texts(2).size() - 2), (QStringList{QStringLiteral("30"), QString::number(30 * 31 / 2 - 18 * 19 / 2)}));
}

} // namespace

namespace {

// What the preview will do: the run goes on in a thread of its own while this thread
// keeps making and freeing components of its own.
TEST_F(EngineBands, ARunGoesOnInAThreadOfItsOwnAsItDoesHere) {
  TKivoDataBand *band = PeopleBand(0.3);
  Field(band, "Amount", "amount", 2, 0.05, {{"DisplayFormat", QStringLiteral("#,##0.00")}});
  // The run in this thread comes first and gives the texts that the other one has to match.
  const TEngineResult here = RunReport();
  ASSERT_TRUE(here.Error.isEmpty()) << here.Error.toStdString();
  // The worker builds its report from these bytes, so it shares no component with this thread. The
  // connections are passed as plain pointers that the fixture owns, and they have to outlive the
  // worker.
  const QByteArray bytes = Bytes();
  const std::vector<const TKivoDataConnection *> links = Connections();
  QStringList there;
  QString error;
  std::atomic<bool> done{false};
  std::thread worker([&] {
    try {
      TKideReportRun run(bytes, links);
      TKidePageList pages;
      run.Run(pages);
      for (const auto &p : pages.Pages)
        there += p->Texts();
    } catch (const EKivoError &e) {
      // An exception that left the thread function would end the whole program, so the message is
      // carried out in a string instead.
      error = e.Message();
    }
    // Set after the try block, so a failed run ends the loop below as well. Otherwise this thread
    // would wait forever.
    done = true;
  });
  while (!done) {
    auto scratch = CreateKivo<TKivoText>();
    scratch->SetText(QStringLiteral("meanwhile"));
  }
  // The texts and the error are plain variables written by the worker, so they are read after the
  // join and not as soon as done is set.
  worker.join();
  EXPECT_TRUE(error.isEmpty()) << error.toStdString();
  EXPECT_EQ(there, here.AllTexts());
}

} // namespace
