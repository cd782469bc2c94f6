// The zoom toolbar in the whole environment: the zoom box's typing rules, a choice from its
// list, the commands on the toolbar and in the "&Zoom" menu, the zoom tool's button, Zoom
// Selected following the selection, no page open, and the shortcut entries.

#include "test_toolbar_fixture.h"

#include "context/kidedesignerprefs.h"
#include "designer/kidedesignerlist.h"
#include "designer/kidedesignerview.h"
#include "shell/kideshortcutlist.h"
#include "shell/zoomtoolbar.h"
#include "shell/zoomtoolbarform.h"

#include "kvcore/components/kvshape.h"
#include "kvcore/kvdesignerview.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QLineEdit>
#include <QMenuBar>

namespace {

// Fixture for the tests below: it brings up the toolbar and keeps two pointers, Zoom for the form
// that holds the box and the actions, and Bar for the panel whose buttons are clicked. The helpers
// act on the box through keys and focus, as a user would, and Factor reads the result back from
// the designer.
class ZoomToolbarTest : public ToolbarFixture {
protected:
  // A failed ASSERT here makes the framework skip the test body, so the tests use Zoom and Bar
  // without checking them again.
  void SetUp() override {
    ToolbarFixture::SetUp();
    Zoom = ZoomToolbarForm();
    ASSERT_NE(Zoom, nullptr);
    Bar = ShowToolbar(TZoomToolbar::StaticClass());
    ASSERT_NE(Bar, nullptr);
    // The box has to be visible, since a hidden widget can't take the keyboard focus that Type
    // gives it.
    ASSERT_TRUE(Zoom->ZoomCB && Zoom->ZoomCB->isVisible());
  }
  QLineEdit *Box() const { return Zoom->ZoomCB->lineEdit(); }
  // Selecting all first makes the first key replace the old text; otherwise "5" would be added to
  // the "75" already there. No Enter is sent, so the caller decides how the entry ends.
  void Type(const QString &text) {
    Box()->setFocus();
    Box()->selectAll();
    QTest::keyClicks(Box(), text);
  }
  // Ends editing by moving the focus to the designer, then lets pending events run, so that the
  // checks that follow see the outcome.
  void LeaveBox() {
    Designer->setFocus();
    QApplication::processEvents();
  }
  double Factor() const { return Designer->ZoomFactor(); }
  TZoomToolbarForm *Zoom = nullptr;
  TToolbarPanel *Bar = nullptr;
};

// One typed text and its outcome. Expected is the designer's factor and Shown the text of the box;
// they differ when rounding is for display only, as with 87.46 and "87.5".
struct TTypingCase {
  const char *Name;
  const char *Text;
  bool Enter; // or else the box is left
  double Expected;
  const char *Shown;
};

class ZoomTypingTest : public ZoomToolbarTest, public ::testing::WithParamInterface<TTypingCase> {};

// The limits are 10 and 1600. A number outside them is moved to the nearer limit, so "-20" gives
// 10, while text that is no number leaves the starting 75 in force.
const TTypingCase TypingCases[] = {
    {"FiveAndEnterGoesToTheLowerLimit", "5", true, 10, "10"},
    {"TwoThousandAndLeavingGoesToTheUpperLimit", "2000", false, 1600, "1600"},
    {"LettersAndEnterKeepTheZoomAndShowItAgain", "abc", true, 75, "75"},
    {"LettersAndLeavingKeepTheZoomAndShowItAgain", "x1", false, 75, "75"},
    {"AFractionIsKeptAndShownWithOneDecimal", "87.46", true, 87.46, "87.5"},
    {"SpacesAroundTheNumberDoNotMatter", " 150 ", true, 150, "150"},
    {"ANegativeNumberGoesToTheLowerLimit", "-20", false, 10, "10"},
};

} // namespace

TEST_P(ZoomTypingTest, TypedFactorTakesEffectOnEnterOrLeaving) {
  const TTypingCase &c = GetParam();
  // The cases with letters expect 75 because it is the factor before typing, so the start is
  // checked first.
  ASSERT_EQ(Factor(), 75);
  ASSERT_EQ(Zoom->ZoomCB->currentText(), QStringLiteral("75"));
  Type(QString::fromLatin1(c.Text));
  EXPECT_EQ(Factor(), 75) << "typing alone changes nothing";
  if (c.Enter)
    QTest::keyClick(Box(), Qt::Key_Return);
  else
    LeaveBox();
  // This comparison allows only rounding noise, so 87.46 must reach the designer unrounded
  // although the box shows 87.5.
  EXPECT_DOUBLE_EQ(Factor(), c.Expected);
  EXPECT_EQ(Zoom->ZoomCB->currentText(), QString::fromLatin1(c.Shown));
  // An editable combo box by default inserts the typed text into its list on Enter; the count of 8
  // shows that this does not happen.
  EXPECT_EQ(Zoom->ZoomCB->count(), 8) << "a typed factor never becomes a list entry";
  EXPECT_TRUE(Messages.isEmpty());
}

// The last argument names each instance after its case instead of its index, so Name must be
// unique and hold only letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Table, ZoomTypingTest, ::testing::ValuesIn(TypingCases),
                         [](const ::testing::TestParamInfo<TTypingCase> &info) {
                           return std::string(info.param.Name);
                         });

TEST_F(ZoomToolbarTest, LeavingTheBoxUntouchedChangesNothing) {
  // Another page's designer may be the current one by the time the focus leaves; a box
  // that was not edited must not carry its factor over.
  Box()->setFocus();
  ASSERT_EQ(Zoom->ZoomCB->currentText(), QStringLiteral("75"));
  // The designer's zoom changes behind the box's back, as when another page's designer
  // becomes the current one before the box hears of it.
  Designer->TKivoDesigner::SetZoomFactor(130);
  LeaveBox();
  // Had leaving the box applied its text, the factor would be back at 75.
  EXPECT_EQ(Factor(), 130);
  // Nor does a box showing a factor that is no list entry.
  Designer->SetZoomFactor(130);
  Box()->setFocus();
  // The qualified call runs the base class's version, so the box is still showing 130 when the
  // focus leaves it.
  Designer->TKivoDesigner::SetZoomFactor(90);
  LeaveBox();
  EXPECT_EQ(Factor(), 90);
}

TEST_F(ZoomToolbarTest, AChoiceFromTheListZoomsAtOnce) {
  Zoom->ZoomCB->showPopup();
  QAbstractItemView *list = Zoom->ZoomCB->view();
  // The popup must be on screen before the click, or the click could miss the item.
  ASSERT_TRUE(QTest::qWaitForWindowExposed(list->window()));
  // Rows count from zero: 25, 50, 75, 100, 150, 200, so row 5 is "200". visualRect gives viewport
  // coordinates, which is why the click goes to the viewport.
  const QRect item = list->visualRect(list->model()->index(5, 0));
  ASSERT_EQ(list->model()->index(5, 0).data().toString(), QStringLiteral("200"));
  QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, item.center());
  QApplication::processEvents();
  EXPECT_EQ(Factor(), 200);
  EXPECT_FALSE(Zoom->FJustSelected);
  EXPECT_EQ(Zoom->ZoomCB->currentText(), QStringLiteral("200"));
}

TEST_F(ZoomToolbarTest, TheBoxFollowsEveryZoomChange) {
  Designer->SetZoomFactor(333.33);
  EXPECT_EQ(Zoom->ZoomCB->currentText(), QStringLiteral("333.3"));
  Designer->View()->ZoomOut();
  // One step out is 25: 333.33 - 25 = 308.33, shown as "308.3".
  EXPECT_EQ(Zoom->ZoomCB->currentText(), QStringLiteral("308.3"));
}

TEST_F(ZoomToolbarTest, ButtonsAndMenuItemsZoomTheCurrentPage) {
  ASSERT_EQ(ZoomIncrement, 25);
  // Fixes the resolution at the 96 used in the formulas below, whatever the screen has.
  Designer->ViewEx()->SetDPI(96, 96);
  TKivoRectangle *shape = Add<TKivoRectangle>(QStringLiteral("Shape"), 2, 3, 1, 0.5);
  auto button = [&](QAction *a) { return ButtonOf(Bar, a); };
  TKivoDesignerView *view = Designer->View();

  const double cx = view->CenterWidth(), cy = view->CenterHeight();
  Click(button(Zoom->actnZoomIn));
  EXPECT_EQ(Factor(), 100);
  EXPECT_NEAR(view->CenterWidth(), cx, 2.0 / view->XFactor()) << "zooming in keeps the middle in the middle";
  EXPECT_NEAR(view->CenterHeight(), cy, 2.0 / view->YFactor());
  Click(button(Zoom->actnZoomOut));
  EXPECT_EQ(Factor(), 75);

  // A percentage item sets its factor outright: 75 becomes 200, not 75 plus a step.
  Zoom->N2001->trigger();
  EXPECT_EQ(Factor(), 200);
  Zoom->N251->trigger();
  EXPECT_EQ(Factor(), 25);

  // The page and its border of an inch each side across the designer.
  Click(button(Zoom->actnZoomPageWidth));
  // 10.5 inches at 96 DPI are 1008 pixels at full size, so a designer 1009 pixels wide would give
  // 100.
  EXPECT_NEAR(Factor(), (Designer->width() - 1) / (10.5 * 96) * 100, 1e-9);
  Click(button(Zoom->actnZoomToPage));
  // The smaller of the two ratios is taken, so that both the width and the height fit.
  const double wholePage =
      std::min((Designer->width() - 1) / (10.5 * 96), (Designer->height() - 1) / (13.0 * 96)) * 100;
  EXPECT_NEAR(Factor(), std::clamp(wholePage, 10.0, 1600.0), 1e-9);

  Select({shape});
  Click(button(Zoom->actnZoomSelected));
  // The shape with 2 % to spare on each side fills the designer's width or height.
  const double fit = std::min((Designer->width() - 1) / (1.04 * 96), (Designer->height() - 1) / (0.52 * 96)) * 100;
  // The shape is 1 by 0.5 inches, with the margins 1.04 by 0.52. A designer of 600 by 400 pixels
  // gives about 600 from the width and 799 from the height, so the width decides.
  EXPECT_NEAR(Factor(), std::min(fit, 1600.0), 1e-9);
  // The shape starts at 2 and is 1 wide, so its middle is at 2.5.
  EXPECT_NEAR(view->CenterWidth(), 2.5, 0.05);
  EXPECT_TRUE(Messages.isEmpty());
}

TEST_F(ZoomToolbarTest, TheZoomToolButtonSwitchesTheToolAndShowsItsState) {
  TKivoDesignButton *tool = ButtonOf(Bar, Zoom->actnZoomTool);
  ASSERT_NE(tool, nullptr);
  ASSERT_FALSE(Designer->ZoomTool());
  Click(tool);
  EXPECT_TRUE(Designer->ZoomTool());
  EXPECT_TRUE(tool->Down());
  EXPECT_TRUE(Zoom->ZoomToolBtn->isChecked());
  Click(tool);
  EXPECT_FALSE(Designer->ZoomTool());
  EXPECT_FALSE(tool->Down());
  // The tool ends itself after one zoom; the button comes up with it.
  Click(tool);
  QTest::mouseClick(Designer, Qt::LeftButton, {}, Designer->rect().center());
  EXPECT_FALSE(Designer->ZoomTool());
  // One click with the tool zooms in one step, from 75 to 100, which shows that the tool did its
  // work before it ended.
  EXPECT_EQ(Factor(), 100);
  EXPECT_FALSE(tool->Down());
  EXPECT_FALSE(Zoom->actnZoomTool->isChecked());
}

TEST_F(ZoomToolbarTest, ZoomSelectedFollowsWhetherAnythingIsSelected) {
  TKivoRectangle *shape = Add<TKivoRectangle>(QStringLiteral("Shape"), 1, 1, 1, 1);
  Select({});
  EXPECT_FALSE(Zoom->actnZoomSelected->isEnabled());
  // The toolbar button has to follow its action, not just the action itself change.
  EXPECT_FALSE(ButtonOf(Bar, Zoom->actnZoomSelected)->isEnabled());
  Select({shape});
  EXPECT_TRUE(Zoom->actnZoomSelected->isEnabled());
  Select({});
  EXPECT_FALSE(Zoom->actnZoomSelected->isEnabled());
}

TEST_F(ZoomToolbarTest, WithNoPageOpenTheBoxIsEmptyAndEveryCommandDoesNothing) {
  LoadEmptyProject();
  ASSERT_EQ(Context()->CurrentDesigner(), nullptr);
  EXPECT_FALSE(Zoom->ZoomCB->isEnabled());
  EXPECT_TRUE(Zoom->ZoomCB->currentText().isEmpty());
  // Triggering a disabled action does nothing, and an enabled one has to cope with there being no
  // current designer; both outcomes pass.
  for (QAction *a : Zoom->alstZoom)
    a->trigger();
  for (QAction *item : Zoom->ZoomValueItems)
    item->trigger();
  // Called directly, because a disabled box can't gain the focus and so can't lose it.
  Zoom->ZoomEditExit();
  EXPECT_FALSE(KivoZoomTool()) << "the tool stays off with no page to zoom";
  EXPECT_FALSE(Zoom->actnZoomTool->isChecked());
  EXPECT_TRUE(Messages.isEmpty());
  EXPECT_EQ(Context()->CurrentDesigner(), nullptr);
}

TEST_F(ZoomToolbarTest, TheZoomMenuStandsBetweenFileAndEdit) {
  QStringList titles;
  for (QAction *a : MainForm()->menuMainForm->actions())
    if (a->isVisible() && a->menu())
      titles << a->text();
  const qsizetype file = titles.indexOf(QStringLiteral("&File")), zoom = titles.indexOf(QStringLiteral("&Zoom")),
                  edit = titles.indexOf(QStringLiteral("&Edit"));
  // indexOf returns -1 for a title that is not found; the test then stops and prints the titles
  // that are there.
  ASSERT_GE(zoom, 0) << titles.join(QLatin1Char(' ')).toStdString();
  EXPECT_LT(file, zoom);
  EXPECT_LT(zoom, edit);
  QStringList items;
  for (QAction *a : Zoom->Zoom1->actions())
    items << a->text();
  // The whole list is compared, so order and number count too: six commands, then eight
  // percentages. A separator would add an empty text and fail.
  EXPECT_EQ(items, (QStringList{QStringLiteral("Zoom Tool"), QStringLiteral("Zoom In"), QStringLiteral("Zoom Out"),
                                QStringLiteral("Zoom Selected"), QStringLiteral("Page Width"),
                                QStringLiteral("Whole Page"), QStringLiteral("25%"), QStringLiteral("50%"),
                                QStringLiteral("75%"), QStringLiteral("100%"), QStringLiteral("150%"),
                                QStringLiteral("200%"), QStringLiteral("400%"), QStringLiteral("800%")}));
}

TEST_F(ZoomToolbarTest, EveryZoomCommandButTheToolHasAShortcutEntryWithoutDefaultKeys) {
  // The shortcut list has to be built before it can be searched.
  MainForm()->BuildActionList();
  const TKideShortCutList &list = MainForm()->ActionList();
  // The order matters: the entries are compared one after another with those that follow the
  // header in the list.
  const std::pair<const char *, QAction *> expected[] = {{"Zoom 25%", Zoom->N251},
                                                         {"Zoom 50%", Zoom->N501},
                                                         {"Zoom 75%", Zoom->N751},
                                                         {"Zoom 100%", Zoom->N1001},
                                                         {"Zoom 150%", Zoom->N1501},
                                                         {"Zoom 200%", Zoom->N2001},
                                                         {"Zoom 400%", Zoom->N4001},
                                                         {"Zoom 800%", Zoom->N8001},
                                                         {"Zoom Page Width", Zoom->PageWidth1},
                                                         {"Zoom Whole Page", Zoom->WholePage1},
                                                         {"Zoom Selection", Zoom->ZoomSelected1},
                                                         {"Zoom In", Zoom->ZoomIn1},
                                                         {"Zoom Out", Zoom->ZoomOut1}};
  TKivoShortCut *header = list.FindName(QStringLiteral("Kivo@Zoom Actions"));
  ASSERT_NE(header, nullptr);
  ASSERT_TRUE(header->IsHeader());
  int index = -1;
  for (int i = 0; i < list.Count(); ++i)
    if (list.Items(i) == header)
      index = i;
  for (const auto &[desc, command] : expected) {
    // The index is raised before use, so the first entry read is the one right after the header.
    // With the header at 40, "Zoom 25%" is at 41 and "Zoom Out" at 53.
    const TKivoShortCut *entry = list.Items(++index);
    EXPECT_EQ(entry->Desc(), QString::fromLatin1(desc));
    EXPECT_EQ(entry->ActionItem(), command) << desc;
    EXPECT_EQ(entry->Key1(), 0) << desc;
    EXPECT_EQ(entry->Key2(), 0) << desc;
  }
  EXPECT_EQ(list.FindCommand(Zoom->actnZoomTool), nullptr);
  // A key the user gives an entry runs it.
  TKivoShortCut *zoom200 = list.FindCommand(Zoom->N2001);
  // Execute stands in for the key press, so no key has to be assigned first.
  zoom200->Execute();
  EXPECT_EQ(Factor(), 200);
}
