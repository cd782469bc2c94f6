// The page tabs of a report with many pages: every page gets a tab, only the pages shown
// get a designer, and the tabs stay reachable by mouse and keys when they overflow.
#include "environment_fixture.h"

#include "designer/kidepagecontrol.h"
#include "designer/kidepagetab.h"
#include "kvcore/kvproj.h"

#include <QHelpEvent>
#include <QTest>
#include <QToolTip>

namespace {

// One report of Count pages, named Page1 ... PageN without asking the report for free
// names (which walks the whole project for each).
QByteArray ManyPages(int count, const QString &name = QString()) {
  TKivoProjectManager pm;
  pm.SetNameQuiet(QStringLiteral("KivoProject"));
  TKivoReport *report = pm.NewReport();
  const TKivoClassInfo *pageClass = FindKivoClass(QStringLiteral("TKivoPage"));
  for (int i = 0; i < count; ++i) {
    std::unique_ptr<TKivoComponent> page = CreateKivoComponent(pageClass);
    page->SetNameQuiet(name.isEmpty() ? QStringLiteral("Page%1").arg(i + 1) : name + QString::number(i + 1));
    page->SetOwner(report);
    report->InsertChild(std::move(page));
  }
  TMemoryStream stream;
  pm.SaveToStream(stream);
  return stream.ToByteArray();
}

int Built() {
  int n = 0;
  TKidePageControl *pc = EnvironmentTest::Pages()->EditorPC;
  for (int i = 0; i < pc->count(); ++i)
    n += qobject_cast<TKidePageTab *>(pc->widget(i))->HasDesigner() ? 1 : 0;
  return n;
}

class PageControlTest : public EnvironmentTest {};

TEST_F(PageControlTest, AReportOfTenThousandPagesOpensWithOneDesigner) {
  Load(ManyPages(10000));
  TKidePageControl *pc = Pages()->EditorPC;
  ASSERT_EQ(pc->count(), 10000);
  EXPECT_EQ(pc->tabText(9999), QStringLiteral("Page10000"));
  EXPECT_EQ(Built(), 1) << "only the shown page has a designer";
  EXPECT_EQ(Page()->Name(), QStringLiteral("Page1"));

  // Moving to another page makes its designer, and leaves the others unbuilt.
  pc->setCurrentIndex(5000);
  EXPECT_EQ(Page()->Name(), QStringLiteral("Page5001"));
  EXPECT_EQ(Built(), 2);
  EXPECT_EQ(Context()->CurrentDesigner(), Page()->Designer());

  // Closing the project frees every tab.
  LoadNewProject();
  EXPECT_EQ(pc->count(), 1);
}

TEST_F(PageControlTest, OverflowingTabsScrollToTheCurrentAndTakeClicksAndKeys) {
  ShowWindow();
  Load(ManyPages(300));
  QApplication::processEvents();
  TKidePageControl *pc = Pages()->EditorPC;
  TKidePageTabBar *bar = pc->tabBar();
  ASSERT_GT(bar->width(), 0);
  EXPECT_TRUE(bar->tabRect(299).isEmpty()) << "the last of 300 tabs is out of view";

  // Ctrl+Shift+Tab from the first page rounds to the last, which scrolls into view.
  QTest::keyClick(pc, Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier);
  EXPECT_EQ(pc->currentIndex(), 299);
  const QRect last = bar->tabRect(299);
  ASSERT_FALSE(last.isEmpty());
  EXPECT_LE(last.right(), bar->width());
  EXPECT_EQ(bar->tabAt(last.center()), 299);

  // A click on the tab before it shows that page.
  const QRect before = bar->tabRect(298);
  ASSERT_FALSE(before.isEmpty());
  QTest::mouseClick(bar, Qt::LeftButton, {}, before.center());
  EXPECT_EQ(Page()->Name(), QStringLiteral("Page299"));

  // Home on the focused bar goes back to the first page.
  bar->setFocus();
  QTest::keyClick(bar, Qt::Key_Home);
  EXPECT_EQ(pc->currentIndex(), 0);
  EXPECT_FALSE(bar->tabRect(0).isEmpty());
}

struct TRemoval {
  const char *What;
  int Current;   // the tab shown before
  int Removed;   // the tab closed
  int Expected;  // the tab shown after
};

void PrintTo(const TRemoval &c, std::ostream *os) { *os << c.What; }

class PageTabRemovalTest : public EnvironmentTest, public ::testing::WithParamInterface<TRemoval> {};

TEST_P(PageTabRemovalTest, ShowsTheRightTab) {
  // The bar on its own: four tabs A B C D, the second hidden where a case says so.
  TKidePageTabBar bar(Pages(), nullptr);
  for (const char *text : {"A", "B", "C", "D"})
    bar.insertTab(-1, QString::fromLatin1(text));
  bar.setCurrentIndex(GetParam().Current);
  bar.removeTab(GetParam().Removed);
  EXPECT_EQ(bar.count(), 3);
  EXPECT_EQ(bar.currentIndex(), GetParam().Expected);
}

const TRemoval Removals[] = {
    {"closing the current tab shows the one to its right", 1, 1, 1},
    {"closing the current last tab shows the one before", 3, 3, 2},
    {"closing a tab before the current keeps the current", 2, 0, 1},
    {"closing a tab after the current keeps the current", 1, 3, 1},
};

INSTANTIATE_TEST_SUITE_P(Cases, PageTabRemovalTest, ::testing::ValuesIn(Removals),
                         [](const ::testing::TestParamInfo<TRemoval> &info) {
                           std::string name;
                           for (const char *c = info.param.What; *c; ++c)
                             if (std::isalnum(static_cast<unsigned char>(*c)))
                               name += *c;
                           return name;
                         });

TEST_F(PageControlTest, HiddenTabsTakeNoRoomAndNoClicks) {
  TKidePageTabBar bar(Pages(), nullptr);
  bar.resize(800, 30);
  for (const char *text : {"One", "Two", "Three"})
    bar.insertTab(-1, QString::fromLatin1(text));
  const QRect two = bar.tabRect(1);
  bar.setTabVisible(1, false);
  EXPECT_TRUE(bar.tabRect(1).isEmpty());
  EXPECT_EQ(bar.tabRect(2).left(), two.left()) << "the third tab moves into the hidden one's place";
  EXPECT_EQ(bar.tabAt(bar.tabRect(2).center()), 2);
  EXPECT_EQ(bar.tabAt(QPoint(bar.tabRect(2).right() + 5, 5)), -1);
}

TEST_F(PageControlTest, ALongNameIsElidedOnItsTabAndShownWholeInItsTip) {
  TKidePageTabBar bar(Pages(), nullptr);
  bar.resize(2000, 30);
  const QString name = QString(120, QLatin1Char('A')) + QStringLiteral("middle") + QString(129, QLatin1Char('Z'));
  bar.insertTab(-1, name);
  bar.insertTab(-1, QStringLiteral("Page2"));
  bar.show();
  const int average = bar.fontMetrics().averageCharWidth();
  EXPECT_LT(bar.tabRect(0).width(), 60 * average) << "255 characters on one tab";
  EXPECT_GT(bar.tabRect(0).width(), bar.tabRect(1).width());
  EXPECT_EQ(bar.tabText(0), name) << "the page keeps its whole name";

  QHelpEvent tip(QEvent::ToolTip, bar.tabRect(0).center(), bar.mapToGlobal(bar.tabRect(0).center()));
  QApplication::sendEvent(&bar, &tip);
  EXPECT_EQ(QToolTip::text(), name);
  QHelpEvent shortTip(QEvent::ToolTip, bar.tabRect(1).center(), bar.mapToGlobal(bar.tabRect(1).center()));
  QApplication::sendEvent(&bar, &shortTip);
  EXPECT_TRUE(QTest::qWaitFor([] { return !QToolTip::isVisible(); }, 2000)) << "a name shown whole needs no tip";
}

} // namespace
