// What the property panel does with hostile numbers and names: it edits through the
// core's editors and name setter, so it refuses what they refuse, shows their message
// with the range or the limit, and leaves the value as it was.
#include "test_propertypanel_fixture.h"

#include <QTest>

namespace {

class HostilePanelTest : public PanelFixture {};

TEST_F(HostilePanelTest, NumbersOutsideTheirRangeAreRefusedWithTheRange) {
  auto *r = Add<TKivoRectangle>("R1", 1, 1, 2, 1);
  Select({r});
  const struct {
    const char *row;
    const char *typed;
    const char *message;
  } cases[] = {
      {"Width", "1e9", "Width must be between 0 and 1,000 inches"},
      {"Width", "-5", "Width must be between 0 and 1,000 inches"},
      {"Height", "-2", "Height must be between 0 and 1,000 inches"},
      {"Left", "1e9", "Left must be between -1,000 and 1,000 inches"},
      {"LineWidth", "1e6", "LineWidth must be between 0 and 100"},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(std::string(c.row) + " " + c.typed);
    Messages.clear();
    GoTo(QLatin1String(c.row));
    const QString shown = Edit()->text();
    Edit()->selectAll();
    QTest::keyClicks(Edit(), QLatin1String(c.typed));
    QTest::keyClick(Edit(), Qt::Key_Return);
    EXPECT_EQ(Messages, QStringList{QLatin1String(c.message)});
    EXPECT_EQ(Edit()->text(), shown);
  }
  EXPECT_DOUBLE_EQ(r->Left(), 1);
  EXPECT_DOUBLE_EQ(r->Width(), 2);
  EXPECT_DOUBLE_EQ(r->Height(), 1);
  EXPECT_FALSE(DataChanged());
}

TEST_F(HostilePanelTest, ANameBeyondTheLimitIsRefused) {
  auto *r = Add<TKivoRectangle>("R1", 1, 1, 2, 1);
  Select({r});
  GoTo(QStringLiteral("Name"));
  Edit()->selectAll();
  Edit()->insert(QString(300, QLatin1Char('N')));
  QTest::keyClick(Edit(), Qt::Key_Return);
  EXPECT_EQ(Messages, QStringList{QStringLiteral("A name can have at most 255 characters; this one has 300")});
  EXPECT_EQ(r->Name(), QStringLiteral("R1"));
}

} // namespace
