// The line toolbar in the whole environment: the width and style boxes showing the line of
// the selection's first control, a choice in them setting the line of every unlocked
// selected control, styles offered only for the hairline, and nothing selected.

#include "test_toolbar_fixture.h"

#include "shell/linecombobox.h"
#include "shell/linetoolbar.h"
#include "shell/linetoolbarform.h"

#include "kvcore/components/kvshape.h"
#include "kvcore/components/kvstyle.h"

namespace {

// A fatal assert in SetUp makes gtest skip the test body, so the tests can use Lines, A and B
// without checking them. What is selected is left to each test.
class LineToolbarTest : public ToolbarFixture {
protected:
  void SetUp() override {
    ToolbarFixture::SetUp();
    Lines = LineEditorForm();
    ASSERT_NE(Lines, nullptr);
    ASSERT_NE(ShowToolbar(TLineEditorToolbar::StaticClass()), nullptr);
    // Items 0 to 11: the hairline, ten widths in points and None. The item numbers used in the
    // tests below depend on this order.
    ASSERT_EQ(Lines->LineWidthCB->count(), 12);
    A = Add<TKivoRectangle>(QStringLiteral("A"), 1, 1, 1, 1);
    B = Add<TKivoRectangle>(QStringLiteral("B"), 3, 1, 1, 1);
  }
  // Writes the line straight into the shape, past the boxes; a Select after it is what brings the
  // values into the boxes.
  static void SetLine(TKivoShape *c, TKivoLineWidthType type, double width, TKivoLineStyle style) {
    c->SetLineWidthType(type);
    c->SetLineWidth(width);
    c->SetLineStyle(style);
  }
  TLineComboBox *Width() const { return Lines->LineWidthCB; }
  TLineComboBox *Style() const { return Lines->LineStyleCB; }
  TLineEditorForm *Lines = nullptr;
  TKivoRectangle *A = nullptr, *B = nullptr;
};

using W = TKivoLineWidthType;
using S = TKivoLineStyle;

// One line given to A and what the boxes must then show. An item of -1 means that the box shows
// nothing, as in any QComboBox.
struct TShowCase {
  const char *Name;
  W Type;
  double Width;
  S Style;
  int WidthItem, StyleItem;
  bool StyleEnabled;
};

// The style counts only for a line one pixel wide: the 2.25 points row stores a dash, yet its
// style box shows item 0 and is disabled. A width of 0 is None in either unit, while a width that
// matches no item, such as 2.0 points, empties both boxes.
const TShowCase ShowCases[] = {
    {"APointsWidthShowsItsItemAndASolidStyleOnly", W::wtPoints, 2.25, S::psDash, 6, 0, false},
    {"TheHairlineOffersItsStyle", W::wtPixels, 1, S::psDot, 0, 2, true},
    {"AHairlineOfNoWidthShowsNone", W::wtPixels, 0, S::psSolid, 11, 0, false},
    {"APointsWidthOfNoneShowsNone", W::wtPoints, 0, S::psSolid, 11, 0, false},
    {"AWidthOnNoItemShowsNeitherBox", W::wtPoints, 2.0, S::psSolid, -1, -1, false},
    {"APixelWidthOtherThanOneShowsNeitherBox", W::wtPixels, 3, S::psDash, -1, -1, false},
    {"TheWidestItem", W::wtPoints, 7.5, S::psSolid, 10, 0, false},
};

class LineShowTest : public LineToolbarTest, public ::testing::WithParamInterface<TShowCase> {};

} // namespace

TEST_P(LineShowTest, TheBoxesShowTheFirstSelectedControlsLine) {
  const TShowCase &c = GetParam();
  SetLine(A, c.Type, c.Width, c.Style);
  // No row has this width, so boxes that followed the last control, or a mix of the two, would not
  // match.
  SetLine(B, W::wtPoints, 4.5, S::psSolid);
  Select({A, B});
  EXPECT_TRUE(Width()->isEnabled());
  EXPECT_EQ(Width()->currentIndex(), c.WidthItem);
  EXPECT_EQ(Style()->currentIndex(), c.StyleItem);
  EXPECT_EQ(Style()->isEnabled(), c.StyleEnabled);
}

// The case name becomes part of the test name, so it may hold only letters, digits and underscores
// and must be unique.
INSTANTIATE_TEST_SUITE_P(Table, LineShowTest, ::testing::ValuesIn(ShowCases),
                         [](const ::testing::TestParamInfo<TShowCase> &info) { return std::string(info.param.Name); });

TEST_F(LineToolbarTest, NothingSelectedLeavesBothBoxesEmptyAndDisabled) {
  SetLine(A, W::wtPixels, 1, S::psDot);
  Select({A});
  // Both boxes are filled first, so the checks below see them being emptied and not merely their
  // state at the start.
  ASSERT_TRUE(Style()->isEnabled());
  Select({});
  EXPECT_EQ(Width()->currentIndex(), -1);
  EXPECT_FALSE(Width()->isEnabled());
  EXPECT_EQ(Style()->currentIndex(), -1);
  EXPECT_FALSE(Style()->isEnabled());
}

TEST_F(LineToolbarTest, ChoosingTheHairlineOffersTheStylesAndSetsPixelWidthOne) {
  SetLine(A, W::wtPoints, 2.25, S::psSolid);
  SetLine(B, W::wtPoints, 6, S::psSolid);
  // The locked control stands between two unlocked ones in the selection, so passing over it must
  // not keep C from being set.
  B->SetLocked(true);
  auto *C = Add<TKivoRectangle>(QStringLiteral("C"), 5, 1, 1, 1);
  Select({A, B, C});
  ASSERT_EQ(Width()->currentIndex(), 6);
  ChooseItem(Width(), 0);
  for (TKivoShape *c : {static_cast<TKivoShape *>(A), static_cast<TKivoShape *>(C)}) {
    EXPECT_EQ(c->LineWidthType(), W::wtPixels) << c->Name().toStdString();
    // The hairline is stored as a width of 1 with the pixel type, not as a fraction of a point.
    EXPECT_DOUBLE_EQ(c->LineWidth(), 1.0);
  }
  EXPECT_EQ(B->LineWidthType(), W::wtPoints) << "a locked control keeps its line";
  EXPECT_DOUBLE_EQ(B->LineWidth(), 6);
  EXPECT_TRUE(Style()->isEnabled());
  EXPECT_EQ(Style()->currentIndex(), 0);
  EXPECT_TRUE(ProjectManager->DataChanged());
}

TEST_F(LineToolbarTest, ADashDotChoiceOnAHairlineSetsStyleThree) {
  SetLine(A, W::wtPixels, 1, S::psDot);
  Select({A});
  ASSERT_EQ(Style()->currentIndex(), 2);
  ASSERT_EQ(Style()->currentText(), QStringLiteral("Dot"));
  ChooseItem(Style(), 3);
  EXPECT_EQ(A->LineStyle(), S::psDashDot);
  EXPECT_EQ(Style()->currentIndex(), 3);
}

// None only sets the width to 0 and leaves the unit alone. The line then no longer counts as a
// hairline, so the style box falls back to item 0 and is disabled.
TEST_F(LineToolbarTest, ChoosingNoneOnAHairlineKeepsThePixelTypeAndShowsNone) {
  SetLine(A, W::wtPixels, 1, S::psDash);
  Select({A});
  ChooseItem(Width(), TLineEditorForm::NoneItem);
  EXPECT_DOUBLE_EQ(A->LineWidth(), 0);
  EXPECT_EQ(A->LineWidthType(), W::wtPixels);
  EXPECT_EQ(Width()->currentIndex(), TLineEditorForm::NoneItem);
  EXPECT_FALSE(Style()->isEnabled());
  EXPECT_EQ(Style()->currentIndex(), 0);
}

TEST_F(LineToolbarTest, EachPointsItemSetsItsWidthInPoints) {
  // Starting from pixels makes the first pass change the unit as well as the width.
  SetLine(A, W::wtPixels, 1, S::psDot);
  Select({A});
  for (int item = 1; item <= 10; ++item) {
    ChooseItem(Width(), item);
    EXPECT_EQ(A->LineWidthType(), W::wtPoints) << item;
    EXPECT_DOUBLE_EQ(A->LineWidth(), LineWidths[item]) << item;
    EXPECT_EQ(Width()->currentIndex(), item);
    // The text is the width with two decimals and the unit, so item 6 reads "2.25 points"; item 4
    // alone takes the singular.
    EXPECT_EQ(Width()->itemText(item).trimmed(),
              QStringLiteral("%1 %2").arg(LineWidths[item], 0, 'f', 2).arg(item == 4 ? "point" : "points"));
  }
  EXPECT_EQ(Width()->itemText(0), QStringLiteral(" Hairline"));
  EXPECT_EQ(Width()->itemText(11), QStringLiteral(" None"));
}

TEST_F(LineToolbarTest, EveryItemIsDrawnWithItsSampleLine) {
  Width()->resize(100, 22);
  for (int item : {0, 5, 10, 11}) {
    QImage image(100, 15, QImage::Format_RGB32);
    // A colour that the box does not use: a pixel that DrawItem leaves unpainted then counts as
    // ink and spoils the result.
    image.fill(Qt::magenta);
    QPainter p(&image);
    Width()->DrawItem(p, item, image.rect());
    p.end();
    // Left of the text the sample line runs across the item's middle, as thick as its pen.
    int inked = 0;
    // Counts down one column at x = 10. A line three pixels thick gives 3, provided the rest of
    // the column has the button colour.
    for (int y = 0; y < 15; ++y)
      inked += image.pixelColor(10, y) != Width()->palette().color(QPalette::Button);
    EXPECT_EQ(inked, TLineComboBox::SamplePenWidth(item)) << item;
  }
}
