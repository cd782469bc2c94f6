// The window styles: the eighteen named themes, finding one by its name or style name,
// and applying one to the application so that an open window changes at once.

#include "kivo_test.h"

#include "shell/imagemanager.h"
#include "shell/kidetheme.h"

#include <QApplication>
#include <QLabel>
#include <QSignalSpy>
#include <QStyle>
#include <QStyleFactory>
#include <QTest>

namespace {

// Checks the theme table and its name lookup, a theme applied to the running application, and the
// image manager's theme name, which leads to the same change. A theme lives in state shared by the
// whole process: the style, palette and style sheet of QApplication. The fixture therefore saves
// these three before a test and puts them back afterwards, so that one test's theme does not reach
// the next. The lookup tests change none of this and run on the plain base fixture.
class ThemeTest : public KivoTest {
protected:
  // Open windows take the new palette when the event loop passes it on.
  static bool Apply(const QString &name) {
    const bool applied = KivoApplyTheme(name);
    QCoreApplication::processEvents();
    return applied;
  }

  void SetUp() override {
    KivoTest::SetUp();
    // The style is kept by name, not by pointer, because QApplication owns its style and deletes
    // it when another one is set.
    FStyle = QApplication::style()->name();
    FPalette = QApplication::palette();
    FSheet = qApp->styleSheet();
  }
  void TearDown() override {
    qApp->setStyleSheet(FSheet);
    // An empty name cannot be given to the factory, so Fusion, which is built into Qt Widgets,
    // stands in for it. The palette is restored after the style, since a style change can bring a
    // palette of its own.
    QApplication::setStyle(QStyleFactory::create(FStyle.isEmpty() ? QStringLiteral("Fusion") : FStyle));
    QApplication::setPalette(FPalette);
    KivoTest::TearDown();
  }

private:
  QString FStyle;
  QPalette FPalette;
  QString FSheet;
};

using Themes = KivoTest;

TEST_F(Themes, EighteenNamedThemesWithTheirStyleNames) {
  // The list must be written in the order of a case-sensitive sort, because the names found are
  // sorted that way before the comparison. The underscore sorts after the capital letters, which
  // puts WINDOWS10_CHARCOAL last.
  const QStringList styles = {
      QStringLiteral("COPPER"),           QStringLiteral("COPPERDARK"),        QStringLiteral("ICEBERGCLASSICO"),
      QStringLiteral("LAVENDERCLASSICO"), QStringLiteral("SLATECLASSICO"),     QStringLiteral("STELLAR"),
      QStringLiteral("STELLARDARK"),      QStringLiteral("WEDGEWOODLIGHT"),    QStringLiteral("WINDOWS10"),
      QStringLiteral("WINDOWS10BLACKPEARL"), QStringLiteral("WINDOWS10BLUE"),  QStringLiteral("WINDOWS10CLEARDAY"),
      QStringLiteral("WINDOWS10DARK"),    QStringLiteral("WINDOWS10GREEN"),    QStringLiteral("WINDOWS10MALIBU"),
      QStringLiteral("WINDOWS10PURPLE"),  QStringLiteral("WINDOWS10SLATEGRAY"), QStringLiteral("WINDOWS10_CHARCOAL")};
  QStringList found;
  for (const TKideTheme &t : KivoThemes())
    found << t.StyleName;
  found.sort();
  EXPECT_EQ(found, styles);
  // removeDuplicates returns how many entries it removed, so 0 means that no name occurs twice.
  EXPECT_EQ(KivoThemeNames().removeDuplicates(), 0);
  EXPECT_EQ(KivoThemeNames().size(), 18);
  // The names must already arrive in alphabetical order without regard to case; sorting a copy
  // must change nothing.
  QStringList sorted = KivoThemeNames();
  sorted.sort(Qt::CaseInsensitive);
  EXPECT_EQ(KivoThemeNames(), sorted);
}

TEST_F(Themes, TheDefaultIsTheDarkCharcoalTheme) {
  const TKideTheme *theme = KivoFindTheme(KivoDefaultThemeName);
  ASSERT_NE(theme, nullptr);
  EXPECT_EQ(theme->Name, QStringLiteral("Windows10 Charcoal"));
  EXPECT_EQ(theme->StyleName, QStringLiteral("WINDOWS10_CHARCOAL"));
  EXPECT_TRUE(theme->Dark);
  // Lightness runs from 0 to 255, so these two limits also keep more than 100 steps between window
  // and text.
  EXPECT_LT(theme->Palette.color(QPalette::Window).lightness(), 80);
  EXPECT_GT(theme->Palette.color(QPalette::WindowText).lightness(), 180);
}

struct FindCase {
  const char *Name;
  QString Asked;
  QString Found; // empty: none
};

// GoogleTest finds this function through the namespace of FindCase, so it has to stay beside the
// struct. Failures then print the case's name instead of its raw bytes.
void PrintTo(const FindCase &c, std::ostream *os) { *os << c.Name; }

class FindThemeTest : public KivoTest, public ::testing::WithParamInterface<FindCase> {};

TEST_P(FindThemeTest, IgnoresLetterCaseSpacesAndUnderscores) {
  const TKideTheme *theme = KivoFindTheme(GetParam().Asked);
  // With no theme expected the case ends here, before the pointer is used below.
  if (GetParam().Found.isEmpty()) {
    EXPECT_EQ(theme, nullptr);
    return;
  }
  ASSERT_NE(theme, nullptr);
  EXPECT_EQ(theme->Name, GetParam().Found);
}

// A match needs the whole name: "Windows" begins several theme names and still finds none, while
// "CopperDark" finds "Copper Dark" because only the space differs. The case names become part of
// the test names, so they must be unique and free of spaces.
INSTANTIATE_TEST_SUITE_P(
    Names, FindThemeTest,
    ::testing::Values(FindCase{"DisplayName", QStringLiteral("Windows10 Charcoal"), QStringLiteral("Windows10 Charcoal")},
                      FindCase{"StyleName", QStringLiteral("WINDOWS10_CHARCOAL"), QStringLiteral("Windows10 Charcoal")},
                      FindCase{"LowerCase", QStringLiteral("windows10 slategray"), QStringLiteral("Windows10 SlateGray")},
                      FindCase{"WithoutSpace", QStringLiteral("CopperDark"), QStringLiteral("Copper Dark")},
                      FindCase{"ShortNameIsNotAPrefix", QStringLiteral("Windows"), QString()},
                      FindCase{"Unknown", QStringLiteral("Neon"), QString()},
                      FindCase{"Empty", QString(), QString()}),
    [](const auto &info) { return std::string(info.param.Name); });

TEST_F(ThemeTest, ApplyingAThemeRestylesAnOpenWindow) {
  QLabel window(QStringLiteral("Open"));
  window.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));

  ASSERT_TRUE(Apply(QStringLiteral("Windows10")));
  EXPECT_EQ(window.palette().color(QPalette::Window), QColor(0xF0, 0xF0, 0xF0));
  EXPECT_EQ(window.palette().color(QPalette::Highlight), QColor(0x00, 0x78, 0xD7));
  EXPECT_EQ(KivoActiveThemeName(), QStringLiteral("Windows10"));
  auto *style = qobject_cast<TKideThemeStyle *>(QApplication::style());
  ASSERT_NE(style, nullptr);
  EXPECT_EQ(style->ThemeName(), QStringLiteral("Windows10"));
  // A widget without a style of its own answers with the application's, so the open window has
  // followed the change.
  EXPECT_EQ(window.style(), QApplication::style());

  ASSERT_TRUE(Apply(QStringLiteral("windows10_charcoal")));
  EXPECT_EQ(window.palette().color(QPalette::Window), QColor(0x2D, 0x2D, 0x30));
  EXPECT_EQ(window.palette().color(QPalette::WindowText), QColor(0xE6, 0xE6, 0xE6));
  // The theme was asked for by its style name in small letters, but the active name is reported as
  // the display name.
  EXPECT_EQ(KivoActiveThemeName(), QStringLiteral("Windows10 Charcoal"));
  EXPECT_TRUE(qApp->styleSheet().contains(QStringLiteral("QToolTip")));

  // Back to a light theme: the dark theme's sheet goes with it.
  ASSERT_TRUE(Apply(QStringLiteral("Copper")));
  EXPECT_EQ(qApp->styleSheet(), QString());
  EXPECT_EQ(window.palette().color(QPalette::Window), QColor(0xEF, 0xE4, 0xD8));
}

TEST_F(ThemeTest, AnUnknownThemeChangesNothing) {
  ASSERT_TRUE(Apply(QStringLiteral("Stellar")));
  QWidget window;
  const QColor before = window.palette().color(QPalette::Window);
  QStyle *style = QApplication::style();
  EXPECT_FALSE(Apply(QStringLiteral("No Such Theme")));
  EXPECT_EQ(window.palette().color(QPalette::Window), before);
  // Comparing the pointers shows that the style object itself stayed in place, not just that an
  // equal one is set.
  EXPECT_EQ(QApplication::style(), style);
  EXPECT_EQ(KivoActiveThemeName(), QStringLiteral("Stellar"));
}

TEST_F(ThemeTest, AHostsOwnStyleSheetIsLeftAlone) {
  const QString hostSheet = QStringLiteral("QLabel { margin: 1px; }");
  qApp->setStyleSheet(hostSheet);
  ASSERT_TRUE(Apply(QStringLiteral("Windows10 Dark")));
  // A dark theme is used because a dark one can bring a sheet, as the charcoal theme does above.
  // The host's text must come back exactly, with nothing added.
  EXPECT_EQ(qApp->styleSheet(), hostSheet);
}

TEST_F(ThemeTest, EveryThemeKeepsTextReadable) {
  for (const TKideTheme &t : KivoThemes()) {
    // Contrast here is only the distance in lightness. For example, #2D2D30 has 46 and #E6E6E6 has
    // 230, which gives 184 and passes the limit of 120.
    const auto contrast = [](const QColor &a, const QColor &b) { return std::abs(a.lightness() - b.lightness()); };
    EXPECT_GT(contrast(t.Palette.color(QPalette::Window), t.Palette.color(QPalette::WindowText)), 120) << t.Name.toStdString();
    EXPECT_GT(contrast(t.Palette.color(QPalette::Base), t.Palette.color(QPalette::Text)), 120) << t.Name.toStdString();
    EXPECT_GT(contrast(t.Palette.color(QPalette::Button), t.Palette.color(QPalette::ButtonText)), 100) << t.Name.toStdString();
    // The Dark flag has to agree with the palette: a window colour in the lower half of the
    // lightness range means a dark theme.
    EXPECT_EQ(t.Dark, t.Palette.color(QPalette::Window).lightness() < 128) << t.Name.toStdString();
  }
}

TEST_F(ThemeTest, TheImageManagersThemeNameAppliesTheTheme) {
  TImageManager images;
  QSignalSpy styled(&images, &TImageManager::ThemeStyleChanged);
  images.SetThemeName(QStringLiteral("Windows10 Green"));
  ASSERT_EQ(styled.count(), 1);
  EXPECT_EQ(KivoActiveThemeName(), QStringLiteral("Windows10 Green"));
  EXPECT_EQ(QApplication::palette().color(QPalette::Window), QColor(0xE3, 0xF0, 0xE3));

  images.SetThemeName(QStringLiteral("Windows10 Green"));
  EXPECT_EQ(styled.count(), 1);
  // Letter case counts for the theme name.
  images.SetThemeName(QStringLiteral("windows10 green"));
  EXPECT_EQ(styled.count(), 2);
  // An unknown name is kept but leaves the style as it was.
  images.SetThemeName(QStringLiteral("Nothing"));
  EXPECT_EQ(styled.count(), 2);
  // After an unknown name the manager's own name and the active theme differ, so one cannot be
  // read for the other.
  EXPECT_EQ(images.ThemeName(), QStringLiteral("Nothing"));
  EXPECT_EQ(KivoActiveThemeName(), QStringLiteral("Windows10 Green"));
}

} // namespace
