// What the preview window stands on, without the window: the page store that keeps a
// run's pages in a file and gives them back as they were, where pages lie at a zoom,
// the search through the pages, and the CSV rows of a data band.

#include "engine_fixture.h"

#include "engine/kidecsvwriter.h"
#include "preview/kidepagestore.h"
#include "preview/kidepreviewlayout.h"
#include "preview/kidepreviewsearch.h"
#include "preview/kidepngexportdialog.h"

#include <QBuffer>
#include <QImage>

namespace {

class PreviewPages : public EngineTest {
protected:
  // Both connections open the same file: the first makes people.db and the second names it through
  // FDir, so it has to come second. Only the People view is made here; the Orders view is left to
  // the test that prints orders.
  void SetUp() override {
    EngineTest::SetUp();
    QStringList sql = {QStringLiteral("CREATE TABLE people (id INTEGER PRIMARY KEY, name VARCHAR(40), team VARCHAR(10), "
                                      "amount NUMERIC(10, 2), note TEXT)"),
                       QStringLiteral("CREATE TABLE orders (id INTEGER PRIMARY KEY, person_id INTEGER, item VARCHAR(40))")};
    // Names carry three digits, so "Person 19" matches 190 to 199 but not person 19, who is
    // "Person 019". Amounts are i * 10.5 and null for multiples of 7: person 3 has 31.5, person 7
    // none. Notes 3 and 4 hold a comma, quotes and a line break for the CSV tests.
    for (int i = 1; i <= 200; ++i)
      sql << QStringLiteral("INSERT INTO people VALUES (%1, 'Person %2', '%3', %4, %5)")
                 .arg(i)
                 .arg(i, 3, 10, QLatin1Char('0'))
                 .arg(i % 2 ? QStringLiteral("Odd") : QStringLiteral("Even"))
                 .arg(i % 7 == 0 ? QStringLiteral("NULL") : QString::number(i * 10.5))
                 .arg(i == 3 ? QStringLiteral("'says \"hi\", twice'") : (i == 4 ? QStringLiteral("'two\nlines'") : QStringLiteral("NULL")));
    // Person 1 has no order, person 2 has two, and person 9 lies beyond the three masters that the
    // detail test prints.
    sql << QStringLiteral("INSERT INTO orders VALUES (1, 2, 'Lamp'), (2, 2, 'Desk'), (3, 3, 'Pen'), (4, 9, 'Ink')");
    Connect(QStringLiteral("People"), MakeDatabase(QStringLiteral("people.db"), sql), QStringLiteral("people"));
    Connect(QStringLiteral("Orders"), FDir.filePath(QStringLiteral("people.db")), QStringLiteral("orders"));
    People = View(QStringLiteral("People"), QStringLiteral("PeopleView"));
  }
  // 200 people, 20 a page, with "Page N of M" at the foot of each.
  void PeopleList() {
    // The amount, at 4, is placed before the name, at 0.1, so the order of making differs from the
    // order left to right. The CSV test needs that difference to show which of the two the columns
    // follow.
    TKivoDataBand *band = DataBand(Page, "PeopleBand", People, 2, 0.45);
    Field(band, "AmountText", "amount", 4, 0.05, {{"DisplayFormat", QStringLiteral("#,##0.00")}});
    Field(band, "NameText", "name", 0.1, 0.05);
    TKivoBand *footer = Band(Page, "Foot", TKivoBandType::btPageFooter, 9, 1);
    auto *number = Place<TKivoSystemText>(footer, "TKivoSystemText", "PageNumber", 5, 0.1, 2, 0.25);
    number->SetSystemValue(TKivoSystemValue::svPageNofM);
  }
  // With CountPagesFirst off, the pages come out before the total is known. The footer then reads
  // "Page 3 of ?" until a count is supplied, which the store tests depend on.
  TEngineResult RunPreviewStyle() {
    TKideRunOptions options;
    options.CountPagesFirst = false;
    return RunReport(options);
  }
  static QImage Render(const TKidePage &page, int pageCount) { return KideRenderPage(page, 48, pageCount); }

  TKivoDataObject *People = nullptr;
};

// ---------------------------------------------------------------------------------------
// The page store

TEST_F(PreviewPages, TheStoreGivesBackEveryPageAsItWasAndPaintsTheSamePixels) {
  PeopleList();
  // A shape among the text items makes the round trip cover more than text.
  Place(Page, "TKivoRectangle", "Box", 0.5, 0.5, 2, 1);
  const TEngineResult r = RunPreviewStyle();
  ASSERT_TRUE(r.Error.isEmpty()) << r.Error.toStdString();
  ASSERT_EQ(r.Pages.size(), 10u);
  TKidePageStore store;
  for (const auto &page : r.Pages)
    store.Append(*page);
  ASSERT_EQ(store.Count(), 10);
  EXPECT_GT(store.FileBytes(), 0);
  EXPECT_EQ(store.Project(), r.Pages[0]->Project());
  // Read back in an order that leaves the few pages kept in memory behind more than once.
  for (int round = 0; round < 2; ++round)
    for (int i = 9; i >= 0; --i) {
      const TKidePage &original = *r.Pages[static_cast<size_t>(i)];
      // The shared pointer keeps the page alive during the comparison, even if the store lets go
      // of its own copy meanwhile.
      const std::shared_ptr<const TKidePage> back = store.Page(i);
      ASSERT_EQ(back->Number(), original.Number());
      EXPECT_EQ(store.PageSize(i), QSizeF(original.Width(), original.Height()));
      EXPECT_EQ(back->Layout(), original.Layout());
      // The sizes must agree before the loop reads both lists with the same index.
      ASSERT_EQ(back->Items().size(), original.Items().size());
      for (size_t n = 0; n < original.Items().size(); ++n) {
        const TKidePageItem &a = original.Items()[n], &b = back->Items()[n];
        EXPECT_EQ(a.Control, b.Control);
        EXPECT_TRUE(a.Rect == b.Rect);
        EXPECT_EQ(a.Print, b.Print);
        EXPECT_EQ(a.Text, b.Text);
        // Clip is an index into the page's own Clips(), and a page read back may number them
        // otherwise. So the test compares whether there is a clip, and then the clips themselves,
        // but not the two indexes.
        EXPECT_EQ(a.Clip == TKidePageItem::NoClip, b.Clip == TKidePageItem::NoClip);
        if (a.Clip != TKidePageItem::NoClip) {
          EXPECT_TRUE(original.Clips()[a.Clip] == back->Clips()[b.Clip]);
        }
      }
      EXPECT_EQ(Render(*back, 10), Render(original, 10)) << "page " << i + 1;
    }
}

TEST_F(PreviewPages, PagesReadOnceTheCountIsKnownPrintIt) {
  PeopleList();
  const TEngineResult r = RunPreviewStyle();
  ASSERT_TRUE(r.Error.isEmpty()) << r.Error.toStdString();
  TKidePageStore store;
  for (const auto &page : r.Pages)
    store.Append(*page);
  // Page(2) is the third page. Reading it before the count is set means that SetPageCount must
  // also reach a page that was already read once.
  EXPECT_TRUE(store.Page(2)->Texts().contains(QStringLiteral("Page 3 of ?")));
  store.SetPageCount(10);
  EXPECT_TRUE(store.Page(2)->Texts().contains(QStringLiteral("Page 3 of 10")));
  EXPECT_EQ(store.PageCount(), 10);
}

TEST_F(PreviewPages, TheStoreRefusesThePagesOfAnotherRun) {
  PeopleList();
  // Both runs print the same report, so the refusal cannot rest on what the pages show.
  const TEngineResult first = RunPreviewStyle(), second = RunPreviewStyle();
  TKidePageStore store;
  store.Append(*first.Pages[0]);
  EXPECT_THROW(store.Append(*second.Pages[0]), EKivoError);
  // The refused page must leave nothing behind: the count stays 1, and index 1 is therefore still
  // past the end.
  EXPECT_EQ(store.Count(), 1);
  EXPECT_THROW(store.Page(1), EKivoError);
}

// ---------------------------------------------------------------------------------------
// Where the pages lie

TEST(PreviewLayout, PagesStandOneBelowTheOtherCentredAndAreFoundByHeight) {
  TKidePreviewLayout layout;
  layout.SetFactor(10); // ten pixels an inch
  layout.Append({8.5, 11});
  layout.Append({11, 8.5}); // a page turned on its side
  layout.Append({8.5, 11});
  const int m = TKidePreviewLayout::Margin, g = TKidePreviewLayout::Gap;
  EXPECT_EQ(layout.PageRect(0), QRect(m + 12, m, 85, 110)); // centred in the widest, 110 wide
  EXPECT_EQ(layout.PageRect(1), QRect(m, m + 110 + g, 110, 85));
  // Tops add up from the margin: page 0 is 110 high and page 1 is 85, with a gap after each.
  EXPECT_EQ(layout.PageRect(2).top(), m + 110 + g + 85 + g);
  EXPECT_EQ(layout.ContentSize(), QSize(110 + 2 * m, m + 110 + g + 85 + g + 110 + m));
  // Page 0 covers m to m + 109, so m + 111 lies in the gap and belongs to the page below it.
  // Heights above the first page give page 0, and those past the end give the last page, so the
  // answer is a page even where none lies.
  const struct {
    int Y, Page;
  } heights[] = {{0, 0}, {m + 109, 0}, {m + 111, 1}, {m + 110 + g, 1}, {m + 110 + g + 84, 1}, {100000, 2}};
  for (const auto &h : heights)
    EXPECT_EQ(layout.PageAt(h.Y), h.Page) << "at " << h.Y;
  // Unlike PageAt, this takes a range of heights and gives the first and last page it meets. For a
  // range inside a gap the first is greater than the last, (1, 0), so a loop from first to last
  // does not run.
  EXPECT_EQ(layout.PagesBetween(m + 120, m + 130), (std::pair<int, int>(1, 1)));
  EXPECT_EQ(layout.PagesBetween(0, m + 110 + g + 1), (std::pair<int, int>(0, 1)));
  EXPECT_EQ(layout.PagesBetween(m + 110 + 1, m + 110 + 2), (std::pair<int, int>(1, 0))) << "a gap meets no page";

  // A new zoom moves every page; one page at a time shows only that page.
  layout.SetFactor(20);
  // Only the pages grow with the factor: 11 inches become 220 and 8.5 become 170, while margin and
  // gap stay in pixels.
  EXPECT_EQ(layout.PageRect(2).top(), m + 220 + g + 170 + g);
  layout.SetContinuous(false);
  layout.SetSingle(1);
  // The size now comes from page 1 alone, so it is no longer centred in a wider one and starts at
  // the margin on both sides. A page that is not shown has an empty rectangle.
  EXPECT_EQ(layout.ContentSize(), QSize(220 + 2 * m, 170 + 2 * m));
  EXPECT_EQ(layout.PageRect(1), QRect(m, m, 220, 170));
  EXPECT_TRUE(layout.PageRect(0).isEmpty());
  EXPECT_EQ(layout.PageAt(0), 1);
}

TEST(PreviewLayout, TenThousandPagesAreFoundWithoutWalkingThem) {
  TKidePreviewLayout layout;
  // At 384 pixels an inch a page is 4224 high, so ten thousand of them pass 42 million pixels.
  // Heights must stay exact at that size for the last page to be found one pixel below its top.
  layout.SetFactor(96 * 4);
  for (int i = 0; i < 10000; ++i)
    layout.Append({8.5, 11});
  const QRect last = layout.PageRect(9999);
  EXPECT_EQ(layout.PageAt(last.top() + 1), 9999);
  EXPECT_EQ(layout.PageAt(layout.PageRect(4999).center().y()), 4999);
  EXPECT_GT(layout.ContentSize().height(), last.bottom());
}

TEST(PreviewPageList, ListsOfPagesAreReadAsTyped) {
  // Typed numbers count from 1 and the result from 0: "3-5" of 7 pages gives 2, 3, 4.
  EXPECT_EQ(KidePageList(QStringLiteral("1,3-5"), 7), (std::vector<int>{0, 2, 3, 4}));
  EXPECT_EQ(KidePageList(QStringLiteral(" 7 "), 7), std::vector<int>{6});
  // Zero, a page past the last, a range that runs backwards and text that is no range give an
  // empty list, not a corrected one.
  for (const char *wrong : {"0", "8", "3-2", "a", "1-2-3", "-4", ""})
    EXPECT_TRUE(KidePageList(QLatin1String(wrong), 7).empty()) << wrong;
}

// ---------------------------------------------------------------------------------------
// Search

TEST_F(PreviewPages, SearchFindsTheNextAndThePreviousTextRoundTheEnd) {
  PeopleList();
  const TEngineResult r = RunPreviewStyle();
  TKidePageStore store;
  for (const auto &page : r.Pages)
    store.Append(*page);
  store.SetPageCount(10);
  // The page count is passed so that a footer reads as it prints, with the total in place of the
  // question mark.
  const auto text = [&](const TKidePreviewMatch &m) {
    const std::shared_ptr<const TKidePage> page = store.Page(m.Page);
    return page->ItemText(page->Items()[static_cast<size_t>(m.Item)], store.PageCount());
  };
  // Any case; the first from the start of a page.
  TKidePreviewMatch m = KidePreviewFind(store, QStringLiteral("person 021"), {0, -1}, true);
  // Twenty people fill a page, so person 021 is the first on the second page, index 1.
  ASSERT_TRUE(m.Found());
  EXPECT_EQ(m.Page, 1);
  EXPECT_EQ(text(m), QStringLiteral("Person 021"));
  // "Person 19" is in 190 to 199 only: from the last of them on, the search goes round.
  m = KidePreviewFind(store, QStringLiteral("Person 19"), {0, -1}, true);
  ASSERT_TRUE(m.Found());
  EXPECT_EQ(text(m), QStringLiteral("Person 190"));
  // The search starts after the match it is given, so passing the last result steps on from 190 to
  // 191.
  TKidePreviewMatch next = KidePreviewFind(store, QStringLiteral("Person 19"), m, true);
  EXPECT_EQ(text(next), QStringLiteral("Person 191"));
  TKidePreviewMatch back = KidePreviewFind(store, QStringLiteral("Person 19"), m, false);
  EXPECT_EQ(text(back), QStringLiteral("Person 199")) << "back from the first goes round to the last";
  // The only match is found again from itself.
  const TKidePreviewMatch only = KidePreviewFind(store, QStringLiteral("Person 007"), {5, -1}, true);
  ASSERT_TRUE(only.Found());
  EXPECT_EQ(only.Page, 0);
  const TKidePreviewMatch again = KidePreviewFind(store, QStringLiteral("Person 007"), only, true);
  EXPECT_EQ(again.Page, only.Page);
  EXPECT_EQ(again.Item, only.Item);
  // The page count is printed text too; what is nowhere is not found.
  EXPECT_EQ(KidePreviewFind(store, QStringLiteral("Page 10 of 10"), {0, -1}, true).Page, 9);
  EXPECT_FALSE(KidePreviewFind(store, QStringLiteral("Person 201"), {3, 2}, true).Found());
  EXPECT_FALSE(KidePreviewFind(store, QString(), {0, -1}, true).Found());
}

// ---------------------------------------------------------------------------------------
// CSV rows

TEST(PreviewCsv, FieldsAreQuotedWhereASpreadsheetNeedsIt) {
  // A comma, a quote, a line break or a leading space brings quotes, and inner quotes are doubled.
  // An invalid variant and a null string both give an empty field without quotes. Numbers and
  // dates are written in a fixed form, and bytes as Base64.
  const struct {
    QVariant Value;
    const char *Field;
  } cases[] = {{QStringLiteral("plain"), "plain"},
               {QStringLiteral("a, b"), "\"a, b\""},
               {QStringLiteral("says \"hi\""), "\"says \"\"hi\"\"\""},
               {QStringLiteral("two\nlines"), "\"two\nlines\""},
               {QStringLiteral(" padded"), "\" padded\""},
               {QVariant(), ""},
               {QVariant(QMetaType(QMetaType::QString)), ""},
               {12, "12"},
               {1234.5, "1234.5"},
               {0.1, "0.1"},
               {QDate(2024, 2, 29), "2024-02-29"},
               {QByteArray("\x01\x02", 2), "AQI="}};
  for (const auto &c : cases)
    EXPECT_EQ(TKideCsvWriter::Field(c.Value), QString::fromUtf8(c.Field)) << c.Field;
}

TEST_F(PreviewPages, TheCsvHoldsTheRowsTheBandPrintsWithTheFieldsItShowsLeftToRight) {
  PeopleList();
  // The note is made last but stands at 2.2, between name and amount, and must become the middle
  // column.
  Field(Page->FindComponent(QStringLiteral("PeopleBand")), "NoteText", "note", 2.2, 0.05);
  QBuffer out;
  out.open(QIODevice::WriteOnly);
  // The band is called PeopleBand; the lower-case name checks that it is found in any case.
  TKideCsvWriter csv(&out, QStringLiteral("peopleband"));
  TKideReportRun run(Bytes(), Connections());
  // The writer takes part twice: it is attached to the run before the start, and it is also what
  // Run is given.
  csv.Attach(run);
  run.Run(csv);
  // Rows end in CR LF while the note of person 4 holds a bare LF, so splitting at CR LF keeps that
  // row whole. The last row's ending adds one empty string, which makes 202 parts.
  const QStringList lines = QString::fromUtf8(out.data()).split(QStringLiteral("\r\n"));
  ASSERT_EQ(lines.size(), 1 + 200 + 1) << "names, a line a row, and the end of the last line";
  EXPECT_EQ(lines[0], QStringLiteral("name,note,amount"));
  EXPECT_EQ(lines[1], QStringLiteral("Person 001,,10.5"));
  EXPECT_EQ(lines[3], QStringLiteral("Person 003,\"says \"\"hi\"\", twice\",31.5"));
  EXPECT_EQ(lines[4], QStringLiteral("Person 004,\"two\nlines\",42"));
  EXPECT_EQ(lines[7], QStringLiteral("Person 007,,")) << "a null is an empty field";
  // The field's display format would print 2,100.00, but the CSV takes the plain value, 200 *
  // 10.5.
  EXPECT_EQ(lines[200], QStringLiteral("Person 200,,2100"));
  EXPECT_EQ(csv.Rows(), 200);
}

TEST_F(PreviewPages, ADetailBandGivesTheRowsItPrintsUnderItsMasters) {
  // MaxRows stops the masters at person 3, so only orders 1 to 3 have a master on paper.
  TKivoDataBand *master = DataBand(Page, "PeopleBand", People, 1, 0.3, {{"MaxRows", 3}});
  Field(master, "NameText", "name", 0.1, 0.05);
  TKivoDataBand *detail = DataBand(Page, "OrderBand", View(QStringLiteral("Orders"), QStringLiteral("OrdersView")), 2, 0.3);
  detail->SetMasterBand(master);
  detail->SetMasterKey(QStringLiteral("id"));
  detail->SetDetailKey(QStringLiteral("person_id"));
  QBuffer out, all;
  out.open(QIODevice::WriteOnly);
  all.open(QIODevice::WriteOnly);
  TKideCsvWriter orders(&out, QStringLiteral("OrderBand"));
  {
    TKideReportRun run(Bytes(), Connections());
    orders.Attach(run);
    run.Run(orders);
  }
  // The order of person 9 is not under any master the report prints; a band that shows no
  // field lists every column.
  EXPECT_EQ(QString::fromUtf8(out.data()), QStringLiteral("id,person_id,item\r\n1,2,Lamp\r\n2,2,Desk\r\n3,3,Pen\r\n"));
  TKideCsvWriter missing(&all, QStringLiteral("NoSuchBand"));
  TKideReportRun run(Bytes(), Connections());
  missing.Attach(run);
  // Attach accepts the unknown band name; the error comes from Run.
  EXPECT_THROW(run.Run(missing), EKivoError);
  EXPECT_EQ(TKideCsvWriter::DataBands(*Report), (QStringList{QStringLiteral("PeopleBand"), QStringLiteral("OrderBand")}));
}

} // namespace
