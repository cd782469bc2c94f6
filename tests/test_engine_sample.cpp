// The sample project's report run into a PDF, read back with the poppler tools as a user's
// PDF reader would read it: the pages, the texts (searchable), the embedded fonts.

#include "engine_fixture.h"

#include "engine/kidepdfwriter.h"

#include <QRegularExpression>
#include <QSaveFile>
#include <QSqlQuery>
#include <QStandardPaths>

namespace {

class EngineSample : public EngineTest {
protected:
  void SetUp() override {
    EngineTest::SetUp();
    // Figures with the signs the sample's formats expect, whatever the machine's language.
    QLocale::setDefault(QLocale::c());
  }
  void TearDown() override {
    QLocale::setDefault(QLocale::system());
    EngineTest::TearDown();
  }
  static QByteArray SampleBytes() {
    QFile f(SampleProject());
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
  }
  // Runs the sample's report into a PDF in the test's folder.
  QString RunSample(TKideReportRun **keep = nullptr) {
    const QString path = FDir.filePath(QStringLiteral("sample.pdf"));
    TKivoDataSystem data(SampleDatabase());
    FRun = std::make_unique<TKideReportRun>(SampleBytes(), data);
    QSaveFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    TKidePdfWriter pdf(&file);
    FRun->Run(pdf);
    EXPECT_TRUE(file.commit());
    if (keep)
      *keep = FRun.get();
    return path;
  }
  static QString Tool(const char *name) {
    const QString path = QStandardPaths::findExecutable(QLatin1String(name));
    EXPECT_FALSE(path.isEmpty()) << name << " is missing: scripts/setup-debian.sh installs poppler-utils";
    return path;
  }
  // The text of one page, as pdftotext reads it.
  static QString PageText(const QString &pdf, int page) {
    return Run(Tool("pdftotext"), {QStringLiteral("-f"), QString::number(page), QStringLiteral("-l"), QString::number(page),
                                   QStringLiteral("-layout"), pdf, QStringLiteral("-")});
  }
  std::unique_ptr<TKideReportRun> FRun;
};

struct TCountry {
  QString Name;
  int Customers;
  double Balance;
};

// The groups as the database itself computes them.
std::vector<TCountry> Countries() {
  std::vector<TCountry> out;
  {
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("sample-check"));
    db.setDatabaseName(QStringLiteral(KIVO_BINARY_DIR "/examples/sample.db"));
    EXPECT_TRUE(db.open());
    QSqlQuery q(QStringLiteral("SELECT country, count(*), sum(balance) FROM customers GROUP BY country ORDER BY country"), db);
    while (q.next())
      out.push_back({q.value(0).toString(), q.value(1).toInt(), q.value(2).toDouble()});
    db.close();
  }
  QSqlDatabase::removeDatabase(QStringLiteral("sample-check"));
  return out;
}

QString Grouped(double v) {
  QLocale c = QLocale::c();
  c.setNumberOptions(QLocale::DefaultNumberOptions);
  return c.toString(v, 'f', 2);
}

} // namespace

TEST_F(EngineSample, TheCustomerListPrintsEachCountryWithItsTotalsAndPageNofMOnEveryPage) {
  TKideReportRun *run = nullptr;
  const QString pdf = RunSample(&run);
  ASSERT_NE(run, nullptr);
  EXPECT_TRUE(run->Warnings().isEmpty()) << run->Warnings().join(QLatin1Char('\n')).toStdString();
  const int pages = run->PageCount();
  ASSERT_GE(pages, 4);
  EXPECT_TRUE(Run(Tool("pdfinfo"), {pdf}).contains(QRegularExpression(QStringLiteral("Pages:\\s+%1\\n").arg(pages))));

  // The list's pages are those with a page footer; the label pages come after them.
  int listPages = 0;
  QString list;
  for (int p = 1; p <= pages; ++p) {
    const QString text = PageText(pdf, p);
    if (!text.contains(QStringLiteral("Page %1 of %2").arg(p).arg(pages)))
      break;
    EXPECT_TRUE(text.contains(QStringLiteral("Kivo Sample Company"))) << "the footer mirrors the letterhead, page " << p;
    ++listPages;
    list += text;
  }
  ASSERT_GE(listPages, 2);
  EXPECT_EQ(list.count(QStringLiteral("Customer List")), 1) << "the title once, at the start";

  qsizetype at = 0;
  int all = 0;
  double total = 0;
  for (const TCountry &c : Countries()) {
    SCOPED_TRACE(c.Name.toStdString());
    // The header, then the footer with the group's count and sum, in the database's order.
    const qsizetype header = list.indexOf(QRegularExpression(QStringLiteral("^\\s*%1\\s*$").arg(c.Name), QRegularExpression::MultilineOption), at);
    ASSERT_GT(header, -1);
    const qsizetype footer = list.indexOf(QRegularExpression(QStringLiteral("%1 customers\\s+%2").arg(c.Customers).arg(QRegularExpression::escape(Grouped(c.Balance)))), header);
    ASSERT_GT(footer, header);
    at = footer;
    all += c.Customers;
    total += c.Balance;
  }
  EXPECT_TRUE(list.contains(QRegularExpression(QStringLiteral("All %1 customers\\s+%2").arg(all).arg(QRegularExpression::escape(Grouped(total))))));
  // The last row of the list is on its last page, and the last label on the last page.
  QString last;
  {
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("sample-last"));
    db.setDatabaseName(SampleDatabase());
    ASSERT_TRUE(db.open());
    QSqlQuery q(QStringLiteral("SELECT name FROM customers ORDER BY country DESC, name DESC LIMIT 1"), db);
    ASSERT_TRUE(q.next());
    last = q.value(0).toString();
    db.close();
  }
  QSqlDatabase::removeDatabase(QStringLiteral("sample-last"));
  EXPECT_TRUE(PageText(pdf, listPages).contains(last));
  EXPECT_FALSE(PageText(pdf, listPages - 1).contains(last));
  EXPECT_TRUE(PageText(pdf, pages).contains(last));
  EXPECT_EQ(pages - listPages, (all + 9) / 10) << "ten labels a sheet";
}

TEST_F(EngineSample, TheTextCanBeSearchedAndEveryFontIsEmbedded) {
  const QString pdf = RunSample();
  const QString fonts = Run(Tool("pdffonts"), {pdf});
  const QStringList rows = fonts.split(QLatin1Char('\n'), Qt::SkipEmptyParts).mid(2);
  ASSERT_FALSE(rows.isEmpty()) << fonts.toStdString();
  for (const QString &row : rows)
    EXPECT_TRUE(row.contains(QRegularExpression(QStringLiteral("\\s+yes\\s+(yes|no)\\s+yes\\s+"))))
        << "embedded, with a map back to the text: " << row.toStdString();
  EXPECT_TRUE(PageText(pdf, 1).contains(QStringLiteral("Austria")));
}
