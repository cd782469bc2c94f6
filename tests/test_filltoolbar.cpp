// The fill toolbar in the whole environment: the shapes showing whether the selection has
// a fill style and which panel is lowered, a press on a shape setting the fill style of
// every unlocked selected control after a value typed in the property panel is committed,
// and no page open.

#include "test_toolbar_fixture.h"

#include "shell/fillshape.h"
#include "shell/filltoolbar.h"
#include "shell/filltoolbarform.h"

#include "kvcore/components/kvshape.h"
#include "kvcore/components/kvstyle.h"

#include <QFrame>

namespace {

// Real mouse presses on the fill shapes are checked against two rectangles that SetUp places on a
// page: the tests read back the controls' fill styles, the shapes' ink and the lowered panels. The
// base set-up runs first, because the form, the toolbar and the rectangles are all taken from the
// environment it builds. One number serves for a fill throughout: the index into FillShape, the
// entry LoweredPanels returns and the integer value of TKivoFillStyle agree, so a test can cast a
// style and compare it with the lowered panel.
class FillToolbarTest : public ToolbarFixture {
protected:
  void SetUp() override {
    ToolbarFixture::SetUp();
    Fills = FillEditorForm();
    ASSERT_NE(Fills, nullptr);
    Bar = ShowToolbar(TFillEditorToolbar::StaticClass());
    ASSERT_NE(Bar, nullptr);
    A = Add<TKivoRectangle>(QStringLiteral("A"), 1, 1, 1, 1);
    B = Add<TKivoRectangle>(QStringLiteral("B"), 3, 1, 1, 1);
  }
  // Every shape's look: pen and brush grey (or black), the no-fill shape's brush untouched.
  void ExpectShapes(TColor ink, const char *when) {
    for (int style = 0; style < TFillEditorForm::StyleCount; ++style) {
      TFillShape *shape = Fills->FillShape[static_cast<size_t>(style)];
      EXPECT_EQ(shape->PenColor(), ink) << when << " style " << style;
      if (style != TFillEditorForm::ClearStyle) {
        EXPECT_EQ(shape->BrushColor(), ink) << when << " style " << style;
      }
    }
  }
  // Gathers every lowered index in ascending order, so a vector of one element proves both which
  // panel is down and that the others are up.
  std::vector<int> LoweredPanels() const {
    std::vector<int> out;
    for (int style = 0; style < TFillEditorForm::StyleCount; ++style)
      if (Fills->Lowered(style))
        out.push_back(style);
    return out;
  }
  TFillEditorForm *Fills = nullptr;
  TToolbarPanel *Bar = nullptr;
  TKivoRectangle *A = nullptr, *B = nullptr;
};

} // namespace

TEST_F(FillToolbarTest, ACrossHatchedSelectionBlackensTheShapesAndLowersItsPanel) {
  ExpectShapes(0x828282, "at start");
  EXPECT_TRUE(LoweredPanels().empty());
  A->SetFillStyle(TKivoFillStyle::bsCross);
  B->SetFillStyle(TKivoFillStyle::bsSolid);
  Select({A, B});
  ExpectShapes(0x000000, "with a fill");
  // A comes first in the selection and is cross-hatched, which is 6; B is solid, which is 0. The
  // lone 6 shows that the first control decides and B adds nothing.
  EXPECT_EQ(LoweredPanels(), std::vector<int>{6});
  // Being lowered does not recolour a panel: panel 6 is down here and still has the same grey as
  // the rest.
  for (QFrame *panel : Fills->FillPanel)
    EXPECT_EQ(panel->palette().color(QPalette::Window), QColor(0xC0, 0xC0, 0xC0));
  Select({B});
  EXPECT_EQ(LoweredPanels(), std::vector<int>{0}) << "one panel is lowered at a time";
  Select({});
  ExpectShapes(0x828282, "after the selection is cleared");
  EXPECT_TRUE(LoweredPanels().empty());
  // No style is -1, because 0 already means solid.
  EXPECT_EQ(Fills->FillStyleIndex, -1);
}

TEST_F(FillToolbarTest, ThePanelsStandInTheToolbarsOrder) {
  std::vector<int> order;
  // children() lists objects in the order they were added, so the tags read out in sequence give
  // the order of the panels on the bar. Frames without a tag are passed over.
  for (QObject *child : Bar->children())
    if (auto *panel = qobject_cast<QFrame *>(child); panel && panel->property("tag").isValid())
      order.push_back(panel->property("tag").toInt());
  EXPECT_EQ(order, (std::vector<int>{0, 2, 4, 3, 5, 6, 7, 1}));
  EXPECT_EQ(Fills->CrossFillShape->toolTip(), QStringLiteral("Crosshatch Fill"));
}

TEST_F(FillToolbarTest, APressOnAShapeSetsTheFillOfEveryUnlockedSelectedControl) {
  B->SetLocked(true);
  auto *C = Add<TKivoRectangle>(QStringLiteral("C"), 5, 1, 1, 1);
  Select({A, B, C});
  // The three styles differ, so each pass has to change what the pass before it left behind.
  for (const auto &[shape, style] : {std::pair{Fills->DCrossFillShape.data(), TKivoFillStyle::bsDiagCross},
                                     {Fills->ClearFillShape.data(), TKivoFillStyle::bsClear},
                                     {Fills->VertFillShape.data(), TKivoFillStyle::bsVertical}}) {
    QTest::mousePress(shape, Qt::LeftButton, {}, shape->rect().center());
    QTest::mouseRelease(shape, Qt::LeftButton, {}, shape->rect().center());
    EXPECT_EQ(A->FillStyle(), style);
    EXPECT_EQ(C->FillStyle(), style);
    EXPECT_EQ(B->FillStyle(), TKivoFillStyle::bsSolid) << "a locked control keeps its fill";
    EXPECT_EQ(LoweredPanels(), std::vector<int>{static_cast<int>(style)});
  }
  // Any button sets it.
  QTest::mousePress(Fills->HorizFillShape, Qt::RightButton, {}, Fills->HorizFillShape->rect().center());
  // No release has been sent for this press, so the press alone sets the style.
  EXPECT_EQ(A->FillStyle(), TKivoFillStyle::bsHorizontal);
  EXPECT_TRUE(ProjectManager->DataChanged());
}

TEST_F(FillToolbarTest, AValueTypedInThePanelIsCommittedBeforeTheFillChanges) {
  TypeInPanel(A, QStringLiteral("Width"), QStringLiteral("2.75"));
  QTest::mousePress(Fills->BDiagFillShape, Qt::LeftButton, {}, Fills->BDiagFillShape->rect().center());
  // If the press did not commit the edit first, A would take the new fill but keep the width of 1
  // from SetUp.
  EXPECT_DOUBLE_EQ(A->Width(), 2.75) << "the typed width reached the control";
  EXPECT_EQ(A->FillStyle(), TKivoFillStyle::bsBDiagonal);
  EXPECT_FALSE(Panel->EditorModified());
  EXPECT_TRUE(Messages.isEmpty());
}

TEST_F(FillToolbarTest, WithNoPageOpenAPressChangesNothing) {
  LoadEmptyProject();
  ASSERT_EQ(Context()->CurrentDesigner(), nullptr);
  QTest::mousePress(Fills->SolidFillShape, Qt::LeftButton, {}, Fills->SolidFillShape->rect().center());
  EXPECT_FALSE(ProjectManager->DataChanged());
  EXPECT_TRUE(LoweredPanels().empty());
  EXPECT_TRUE(Messages.isEmpty());
}
