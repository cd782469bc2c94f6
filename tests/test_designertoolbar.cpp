// The designer toolbar in the whole environment: each switch flips its setting, saves it
// under the preferences' key, repaints the page and shows its state; the settings come
// back at the next start; Preferences waits for the preferences room.
#include "environment_fixture.h"

#include "context/kidedesignerprefs.h"
#include "designer/kideruler.h"
#include "kvcore/kvdefine.h"
#include "registry/kideregtoolbar.h"
#include "shell/designbutton.h"
#include "shell/designertoolbar.h"
#include "shell/designertoolbarform.h"

#include <QToolButton>

namespace {

// Drives the live toolbar form through its actions and buttons and compares what must agree: the
// global setting, the action's check mark, the button's Down state and the value in the settings
// store. The settings are globals that outlive a test, so the fixture puts their defaults back
// before and after each one. A table runs the same two-press test for the six switches. A derived
// fixture writes stored values before the designer starts, and its test then checks the state
// without triggering anything.
TDesignerToolbarForm *Tb() { return DesignerToolbarForm(); }

// The design button on the designer toolbar for an image name.
TKivoDesignButton *ToolbarButton(const QString &imageBase) {
  // Gives null when the toolbar is not registered, has no toolbar yet, or holds no design button
  // with this image.
  TKivoProjectToolbarReg *reg = KivoProjectToolbarList->Find(TDesignerToolbar::StaticClass());
  if (!reg || !reg->ToolbarReg())
    return nullptr;
  for (QWidget *item : reg->ToolbarReg()->Items())
    if (auto *b = qobject_cast<TKivoDesignButton *>(item); b && b->ImageBase() == imageBase)
      return b;
  return nullptr;
}

class DesignerToolbarTest : public EnvironmentTest {
protected:
  void SetUp() override {
    // The defaults go back before the base set-up, because that is where stored settings get
    // loaded. Resetting afterwards would overwrite the loaded values that the stored-settings test
    // expects to find.
    ResetPreferenceDefaults();
    ResetDesignerPreferenceDefaults();
    EnvironmentTest::SetUp();
    Load(Sample());
    // A fatal failure here makes the test framework skip the test body, so the tests can use the
    // form without checking it again.
    ASSERT_NE(Tb(), nullptr);
  }
  void TearDown() override {
    EnvironmentTest::TearDown();
    ResetPreferenceDefaults();
    ResetDesignerPreferenceDefaults();
  }
};

// One row per switch. Action is a pointer to member because no form exists when the table is
// built; the test binds it to the current form. State is a function, so each call reads the
// setting as it is then.
struct TSwitchCase {
  const char *What;
  const char *ImageBase;
  QAction *TDesignerToolbarForm::*Action;
  bool (*State)();
  const char *Section;
  const char *Key;
};

// The grid row differs from the others: its setting is a number and counts as on only at 0, while
// the other five read a bool directly.
const TSwitchCase SwitchCases[] = {
    {"grid", "ActivateGrid", &TDesignerToolbarForm::actnActivateGrid, [] { return GridStyle == 0; }, "Designer",
     "GridStyle"},
    {"snap to grid", "SnapToGrid", &TDesignerToolbarForm::actnSnapToGrid, [] { return SnapToGrid; }, "Designer",
     "SnapToGrid"},
    {"grid on top", "GridOnTop", &TDesignerToolbarForm::actnGridOnTop, [] { return DrawGridOnTop; }, "Designer",
     "DrawGridOnTop"},
    {"band headers", "BandHeaders", &TDesignerToolbarForm::actnBandHeaders, [] { return AlwaysShowHeaders; },
     "Environment", "AlwaysShowHeaders"},
    {"rulers", "DisplayRulers", &TDesignerToolbarForm::actnDisplayRulers, [] { return DisplayRulers; }, "Environment",
     "DisplayRulers"},
    {"waste area", "DisplayWaste", &TDesignerToolbarForm::actnDisplayWaste, [] { return DisplayWasteArea; },
     "Environment", "DisplayWasteArea"},
};

class DesignerSwitchTest : public DesignerToolbarTest, public ::testing::WithParamInterface<TSwitchCase> {};

} // namespace

TEST_P(DesignerSwitchTest, FlipsItsSettingSavesItAndShowsIt) {
  const TSwitchCase &c = GetParam();
  ShowWindow();
  TKivoDesignButton *button = ToolbarButton(QString::fromLatin1(c.ImageBase));
  ASSERT_NE(button, nullptr);
  QAction *action = Tb()->*c.Action;
  // The starting state is read, not assumed, so the test holds whichever way a switch's default is
  // set.
  const bool before = c.State();
  EXPECT_EQ(action->isChecked(), before);
  EXPECT_EQ(button->Down(), before);

  // Two presses cover both directions: a switch that starts on must be off after the first and on
  // again after the second.
  for (int press = 1; press <= 2; ++press) {
    SCOPED_TRACE(press);
    QTest::mouseClick(button, Qt::LeftButton);
    const bool now = c.State();
    EXPECT_EQ(now, press == 1 ? !before : before);
    EXPECT_EQ(action->isChecked(), now);
    EXPECT_EQ(button->Down(), now);
    // Saved to the file at once, as the next start reads it.
    const QString section = QString::fromLatin1(c.Section), key = QString::fromLatin1(c.Key);
    KivoSettingsReopen();
    // The lock selects the section for the key lookups below and ends with each pass, before the
    // next click has to save.
    TKivoSettingsLock lock(section);
    ASSERT_TRUE(KivoSettings->ValueExists(key)) << c.Section << "/" << c.Key;
    // The fallback values are deliberately wrong answers, so a value that cannot be read fails the
    // check: with now true, the bool fallback is false. The grid is stored as 0 for on and 3 for
    // off.
    if (key == QLatin1String("GridStyle"))
      EXPECT_EQ(KivoSettings->ReadInteger(key, -1), now ? 0 : 3);
    else
      EXPECT_EQ(KivoSettings->ReadBool(key, !now), now);
  }
  EXPECT_TRUE(Messages.isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Table, DesignerSwitchTest, ::testing::ValuesIn(SwitchCases),
                         KivoCaseNameOf<TSwitchCase>);

// The style goes 1, 3, 0: any style other than 3 is hidden first, and showing the grid again gives
// 0, not the earlier 1.
TEST_F(DesignerToolbarTest, ActivateGridHidesAnyShownGridAndShowsLinesAgain) {
  GridStyle = 1; // crosses, set by someone else
  Tb()->actnActivateGrid->trigger();
  EXPECT_EQ(GridStyle, 3);
  Tb()->actnActivateGrid->trigger();
  EXPECT_EQ(GridStyle, 0);
}

TEST_F(DesignerToolbarTest, HidingTheRulersTakesThemOffThePageAtTheNextPaint) {
  ShowWindow();
  TKideRulerBox *ruler = Designer()->XRuler();
  ASSERT_NE(ruler, nullptr);
  ASSERT_TRUE(ruler->isVisible());
  Tb()->actnDisplayRulers->trigger();
  // The ruler changes only when the page paints, so the wait keeps events running for up to two
  // seconds and returns as soon as the condition holds. The same ruler object is expected to come
  // back.
  EXPECT_TRUE(QTest::qWaitFor([&] { return !ruler->isVisible(); }, 2000));
  Tb()->actnDisplayRulers->trigger();
  EXPECT_TRUE(QTest::qWaitFor([&] { return ruler->isVisible(); }, 2000));
}

TEST_F(DesignerToolbarTest, ToolbarHoldsTheSevenSwitchesThenPreferences) {
  TKivoProjectToolbarReg *reg = KivoProjectToolbarList->Find(TDesignerToolbar::StaticClass());
  ASSERT_NE(reg, nullptr);
  QStringList images;
  QList<int> groups;
  for (QWidget *item : reg->ToolbarReg()->Items())
    if (auto *b = qobject_cast<TKivoDesignButton *>(item)) {
      images << b->ImageBase();
      groups << b->GroupIndex() * (b->AllowAllUp() ? -1 : 1);
    }
  EXPECT_EQ(images, (QStringList{"ActivateGrid", "SnapToGrid", "GridOnTop", "BandHeaders", "DisplayRulers",
                                 "DisplayWaste", "AlignGuides", "Preferences"}));
  EXPECT_EQ(groups, (QList<int>{-3001, -3002, -3003, -3004, -3005, -3006, -3007, 0}));
  EXPECT_EQ(reg->ToolbarReg()->Description(), QStringLiteral("Designer"));
}

TEST_F(DesignerToolbarTest, PreferencesOpensThePreferenceDialog) {
  ASSERT_NE(Context()->Preferences(), nullptr);
  EXPECT_TRUE(Tb()->actnPreferences->isEnabled());
  TKivoDesignButton *button = ToolbarButton(QStringLiteral("Preferences"));
  ASSERT_NE(button, nullptr);
  EXPECT_TRUE(button->isEnabled());
  Tb()->actnPreferences->trigger();
  // The whole list is compared, so a second dialog would fail the test too.
  EXPECT_EQ(Dialogs, QStringList{QStringLiteral("PreferencesForm")});
}

TEST_F(DesignerToolbarTest, ShortCutEntriesRunTheSwitchesThroughTheirMenuItems) {
  const TKideShortCutList &list = Form()->ActionList();
  const TKivoShortCut *header = list.FindName(QStringLiteral("Kivo@Designer Settings Actions"));
  ASSERT_NE(header, nullptr);
  int index = -1;
  for (int i = 0; i < list.Count(); ++i)
    if (list.Items(i) == header)
      index = i;
  const QList<QObject *> commands = {Tb()->ShowGrid1,   Tb()->SnapToGrid1, Tb()->GridonTop1,      Tb()->ShowBandHeaders1,
                                     Tb()->ShowRulers1, Tb()->ShowWasteArea1, Tb()->ShowGuides1, Tb()->butnPreferences};
  for (int i = 0; i < commands.size(); ++i) {
    ASSERT_LT(index + 1 + i, list.Count());
    EXPECT_EQ(list.Items(index + 1 + i)->ActionItem(), commands[i]) << i;
    EXPECT_EQ(list.Items(index + 1 + i)->Key1(), 0) << "no default keys";
  }
  // Run as a shortcut runs it: the command without the action toggling itself.
  const bool snap = SnapToGrid;
  list.FindCommand(Tb()->SnapToGrid1)->Execute();
  EXPECT_EQ(SnapToGrid, !snap);
  EXPECT_EQ(Tb()->actnSnapToGrid->isChecked(), !snap) << "the check mark follows the setting";
}

namespace {

// The settings a user left behind, there before the designer starts.
class DesignerToolbarStoredTest : public DesignerToolbarTest {
protected:
  // Runs during the base set-up. The inner braces release the Designer section before the
  // Environment section is locked, so each group of values is written under its own section.
  void BeforeDesigner() override {
    {
      TKivoSettingsLock lock(QStringLiteral("Designer"));
      KivoSettings->WriteInteger(QStringLiteral("GridStyle"), 3);
      KivoSettings->WriteBool(QStringLiteral("SnapToGrid"), false);
      KivoSettings->WriteBool(QStringLiteral("DrawGridOnTop"), true);
    }
    TKivoSettingsLock lock(QStringLiteral("Environment"));
    KivoSettings->WriteBool(QStringLiteral("AlwaysShowHeaders"), false);
    KivoSettings->WriteBool(QStringLiteral("DisplayRulers"), false);
    KivoSettings->WriteBool(QStringLiteral("DisplayWasteArea"), false);
  }
};

} // namespace

// Checks the loaded settings first, then that the actions took their check marks from them: grid
// style 3 must leave its action unchecked. The last two lines sample one pressed and one released
// button.
TEST_F(DesignerToolbarStoredTest, SwitchesComeBackAsTheUserLeftThem) {
  EXPECT_EQ(GridStyle, 3);
  EXPECT_FALSE(SnapToGrid);
  EXPECT_TRUE(DrawGridOnTop);
  EXPECT_FALSE(AlwaysShowHeaders);
  EXPECT_FALSE(DisplayRulers);
  EXPECT_FALSE(DisplayWasteArea);
  EXPECT_FALSE(Tb()->actnActivateGrid->isChecked());
  EXPECT_FALSE(Tb()->actnSnapToGrid->isChecked());
  EXPECT_TRUE(Tb()->actnGridOnTop->isChecked());
  EXPECT_FALSE(Tb()->actnBandHeaders->isChecked());
  EXPECT_FALSE(Tb()->actnDisplayRulers->isChecked());
  EXPECT_FALSE(Tb()->actnDisplayWaste->isChecked());
  EXPECT_TRUE(ToolbarButton(QStringLiteral("GridOnTop"))->Down());
  EXPECT_FALSE(ToolbarButton(QStringLiteral("ActivateGrid"))->Down());
}
