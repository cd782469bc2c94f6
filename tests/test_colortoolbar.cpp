// The colour toolbar in the whole environment: which swatches carry the selection's
// colours ("1", "2", "B") and what the large swatches show, left and right clicks on the
// swatches setting the foreground and background of every unlocked selected control, the
// custom swatches edited in the colour picker and kept across a restart, and no page open.

#include "test_toolbar_fixture.h"

#include "context/kideguard.h"
#include "shell/colorpaintbox.h"
#include "shell/colorpicker.h"
#include "shell/colortoolbar.h"
#include "shell/colortoolbarform.h"

#include "kvcore/components/kvband.h"
#include "kvcore/components/kvshape.h"
#include "kvcore/kvsettings.h"

#include <QSpinBox>
#include <map>
#include <optional>

namespace {

// SetUp opens the toolbar and puts two rectangles on the page. Tests then colour the controls
// directly with Paint, select them, click swatches, and read the outcome from the controls, the
// captions and the large swatches. Dialogs opened on the way are answered through
// KivoExecDialogHook, which AnswerPicker fills and TearDown empties.
class ColorToolbarTest : public ToolbarFixture {
protected:
  void SetUp() override {
    ToolbarFixture::SetUp();
    Colors = ColorToolbarForm();
    ASSERT_NE(Colors, nullptr);
    Bar = ShowToolbar(TColorToolbar::StaticClass());
    ASSERT_NE(Bar, nullptr);
    // Swatch indexes ColorBox without a check of its own, so the tests need the boxes to exist
    // from here on.
    ASSERT_TRUE(Colors->HasSwatches());
    A = Add<TKivoRectangle>(QStringLiteral("A"), 1, 1, 1, 1);
    B = Add<TKivoRectangle>(QStringLiteral("B"), 3, 1, 1, 1);
  }
  void TearDown() override {
    // The hook is global and its lambda holds this fixture, so it must go before the fixture does.
    KivoExecDialogHook = nullptr;
    ToolbarFixture::TearDown();
  }
  // Indexes 0 to 15 are the named colours; the custom swatches start at 16.
  TColorPaintBox *Swatch(int i) const { return Colors->ColorBox[static_cast<size_t>(i)]; }
  // The swatches that carry a caption, by index.
  std::map<int, QString> Captions() const {
    // Collecting the captioned swatches into a map lets one comparison catch a missing mark, a
    // wrong one and a mark left over on another swatch.
    std::map<int, QString> out;
    for (int i = 0; i < TColorToolbarForm::SwatchCount; ++i)
      if (!Swatch(i)->Caption().isEmpty())
        out[i] = Swatch(i)->Caption();
    return out;
  }
  static void Paint(TKivoShape *c, TColor fore, TColor back) {
    c->SetForeColor(fore);
    c->SetBackColor(back);
  }
  // Answers the colour picker with a colour, or cancels it.
  void AnswerPicker(std::optional<TColor> choice) {
    // The choice is captured by value because the hook is called long after AnswerPicker has
    // returned. It stays in place for later dialogs until it is replaced.
    KivoExecDialogHook = [this, choice](QDialog *d) {
      // The name is noted before the decision, so a cancelled dialog is listed as well.
      Dialogs << d->objectName();
      auto *picker = qobject_cast<TColorPickerDialog *>(d);
      if (!picker || !choice)
        return int(QDialog::Rejected);
      picker->LoadColor(*choice);
      return int(QDialog::Accepted);
    };
  }
  TColorToolbarForm *Colors = nullptr;
  TToolbarPanel *Bar = nullptr;
  TKivoRectangle *A = nullptr, *B = nullptr;
};

struct TMarkCase {
  const char *Name;
  bool Selected;
  TColor Fore, Back;
  std::optional<TColor> FirstCustom; // swatch 16's colour, when the case sets one
  std::map<int, QString> Captions;
  bool ForeShown, BackShown; // the large swatches show a colour rather than the grey cross
};

// Foreground is marked "1", background "2", and a swatch that is both gets "B". Colours have red
// in the low byte, so 0x0000FF is red on swatch 9 and 0x00FFFF is yellow on swatch 11.
const TMarkCase MarkCases[] = {
    {"NothingSelectedShowsNoColourAnywhere", false, 0, 0, std::nullopt, {}, false, false},
    {"BlackOnWhiteMarksBlackOneAndWhiteTwo", true, 0x000000, 0xFFFFFF, std::nullopt, {{0, "1"}, {15, "2"}}, true, true},
    {"RedOnRedMarksRedWithB", true, 0x0000FF, 0x0000FF, std::nullopt, {{9, "B"}}, true, true},
    {"WhiteMarksTheNamedWhiteRatherThanAWhiteCustomSwatch",
     true,
     0xFFFFFF,
     0x000000,
     0xFFFFFF,
     {{15, "1"}, {0, "2"}},
     true,
     true},
    {"AColourOnNoSwatchIsShownOnlyInTheLargeSwatch", true, 0x123456, 0x00FFFF, std::nullopt, {{11, "2"}}, true, true},
    {"ACustomColourIsMarkedOnItsSwatch", true, 0xC080FF, 0x8000FF, std::nullopt, {{16, "1"}, {23, "2"}}, true, true},
    {"TheNoneBackgroundShowsTheCross", true, 0x808080, KivoNoneColor, std::nullopt, {{8, "1"}}, true, false},
};

class ColorMarkTest : public ColorToolbarTest, public ::testing::WithParamInterface<TMarkCase> {};

} // namespace

TEST_P(ColorMarkTest, TheSwatchesMarkTheSelectionsColours) {
  const TMarkCase &c = GetParam();
  if (c.FirstCustom)
    Swatch(16)->SetColor(*c.FirstCustom);
  // A selection shown before leaves marks the new one must clear.
  Paint(A, 0x00FF00, 0xFF0000);
  // Puts marks for green and blue on the swatches first, so a selection that fails to clear them
  // is caught by the map comparison.
  Select({A});
  Paint(A, c.Fore, c.Back);
  Paint(B, 0x00FF00, 0x00FF00); // the first selected control's colours are the ones shown
  if (c.Selected)
    Select({A, B});
  else
    Select({});
  EXPECT_EQ(Captions(), c.Captions);
  EXPECT_EQ(Colors->ForeColorBox->Active(), c.ForeShown);
  EXPECT_EQ(Colors->BackColorBox->Active(), c.BackShown);
  // An inactive large swatch shows the cross, so its colour is compared just for cases that expect
  // one.
  if (c.ForeShown) {
    EXPECT_EQ(Colors->ForeColorBox->Color(), c.Fore);
  }
  if (c.BackShown) {
    EXPECT_EQ(Colors->BackColorBox->Color(), c.Back);
  }
}

INSTANTIATE_TEST_SUITE_P(Table, ColorMarkTest, ::testing::ValuesIn(MarkCases),
                         [](const ::testing::TestParamInfo<TMarkCase> &info) { return std::string(info.param.Name); });

TEST_F(ColorToolbarTest, ALeftClickSetsTheForegroundAndARightClickTheBackgroundOfUnlockedControls) {
  Paint(A, 0, 0xFFFFFF);
  Paint(B, 0, 0xFFFFFF);
  B->SetLocked(true);
  auto *C = Add<TKivoRectangle>(QStringLiteral("C"), 5, 1, 1, 1);
  Select({A, B, C});
  // Adding, painting and locking came before this, so a change reported later stems from the
  // clicks.
  ProjectManager->ClearChanged();
  // Taken after the selection is made: the count must stay equal while two clicks alter colours.
  const long long rebuilds = Context()->SelectionRebuildCount();

  Click(Swatch(9)); // red
  EXPECT_EQ(A->ForeColor(), 0x0000FF);
  EXPECT_EQ(C->ForeColor(), 0x0000FF);
  EXPECT_EQ(B->ForeColor(), 0) << "a locked control keeps its colour";
  EXPECT_EQ(A->BackColor(), 0xFFFFFF);
  Click(Swatch(12), Qt::RightButton); // blue
  EXPECT_EQ(A->BackColor(), 0xFF0000);
  EXPECT_EQ(C->BackColor(), 0xFF0000);
  EXPECT_EQ(B->BackColor(), 0xFFFFFF);
  EXPECT_EQ(A->ForeColor(), 0x0000FF) << "the right click leaves the foreground";

  EXPECT_TRUE(ProjectManager->DataChanged());
  EXPECT_EQ(Captions(), (std::map<int, QString>{{9, "1"}, {12, "2"}}));
  EXPECT_EQ(Context()->SelectionRebuildCount(), rebuilds) << "the rows stay; only their values change";
  // Narrowed to A, because the locked B still has another colour and the row is read for one
  // control.
  Select({A});
  GoTo(QStringLiteral("ForeColor"));
  EXPECT_EQ(Panel->RowValue(Panel->ItemIndex()), QStringLiteral("$000000FF"));
  EXPECT_TRUE(Messages.isEmpty());
}

TEST_F(ColorToolbarTest, ASelectionWithoutColoursChangesNothingAndStaysSaved) {
  auto *band = Add<TKivoBand>(QStringLiteral("Band"), 0, 5, 7, 1);
  Select({band});
  // Cleared after the band was added and selected, so the clicks alone could set the flag again.
  ProjectManager->ClearChanged();
  Click(Swatch(9));
  Click(Swatch(12), Qt::RightButton);
  EXPECT_FALSE(ProjectManager->DataChanged()) << "a band has no colour to change";
  EXPECT_FALSE(Colors->ForeColorBox->Active());
}

TEST_F(ColorToolbarTest, AValueTypedInThePanelIsCommittedBeforeTheColourIsSet) {
  // The text is still being edited when the swatch is clicked. The click has to commit it first,
  // so both the position and the colour must arrive.
  TypeInPanel(A, QStringLiteral("Left"), QStringLiteral("2.5"));
  Click(Swatch(2));
  EXPECT_DOUBLE_EQ(A->Left(), 2.5);
  EXPECT_EQ(A->ForeColor(), 0x008000);
}

TEST_F(ColorToolbarTest, ASwatchOfTheBitmapTransparentColourIsFilledWithTheNextOne) {
  ASSERT_EQ(Swatch(13)->Color(), 0xFF00FF);
  const QImage image = Swatch(13)->grab().toImage();
  // Sampled three pixels above the bottom edge, in the fill. Red is 0xFE here although Color()
  // above still reports 0xFF00FF.
  EXPECT_EQ(QColor(image.pixel(image.width() / 2, image.height() - 3)), QColor(0xFE, 0x00, 0xFF));
  EXPECT_EQ(QColor(Swatch(9)->grab().toImage().pixel(5, 20)), QColor(0xFF, 0x00, 0x00));
}

TEST_F(ColorToolbarTest, DoubleClickingACustomSwatchRedefinesItAndGivesTheSelectionTheNewColour) {
  Paint(A, 0, 0xFFFFFF);
  Select({A});
  AnswerPicker(0x3366CC);
  const TColor old = Swatch(18)->Color();
  // A double click starts with an ordinary click, which gives A the swatch's old colour; the
  // picker's answer then has to reach both the swatch and A.
  DoubleClick(Swatch(18));
  EXPECT_EQ(Dialogs, QStringList{QStringLiteral("ColorPickerDialog")});
  EXPECT_EQ(Swatch(18)->Color(), 0x3366CC);
  EXPECT_EQ(A->ForeColor(), 0x3366CC) << "the new colour replaces the old one the first click set";
  EXPECT_EQ(Swatch(18)->Caption(), QStringLiteral("1")) << "the mark follows the colour";
  EXPECT_TRUE(Colors->ForeColorBox->Active());
  EXPECT_EQ(Colors->ForeColorBox->Color(), 0x3366CC);
  // A cancelled picker leaves the swatch, and the selection has the colour of the click.
  AnswerPicker(std::nullopt);
  // A goes back to the old colour so that the first click's effect shows: it must become 0x3366CC
  // although the picker is cancelled.
  Paint(A, old, 0xFFFFFF);
  DoubleClick(Swatch(18));
  EXPECT_EQ(Swatch(18)->Color(), 0x3366CC);
  EXPECT_EQ(A->ForeColor(), 0x3366CC);
  // The named swatches open nothing.
  Dialogs.clear();
  DoubleClick(Swatch(3));
  EXPECT_TRUE(Dialogs.isEmpty());
}

TEST_F(ColorToolbarTest, DoubleClickingALargeSwatchPicksThatColourForTheSelection) {
  Paint(A, 0x000000, 0xFFFFFF);
  Paint(B, 0x000000, 0xFFFFFF);
  Select({A, B});
  AnswerPicker(0x204060);
  // The large swatch recolours both selected controls, in the foreground alone; the second half
  // does the same for the background.
  DoubleClick(Colors->ForeColorBox);
  EXPECT_EQ(A->ForeColor(), 0x204060);
  EXPECT_EQ(B->ForeColor(), 0x204060);
  EXPECT_EQ(A->BackColor(), 0xFFFFFF);
  AnswerPicker(0x0A0B0C);
  DoubleClick(Colors->BackColorBox);
  EXPECT_EQ(B->BackColor(), 0x0A0B0C);
  EXPECT_EQ(B->ForeColor(), 0x204060);
  EXPECT_EQ(Colors->BackColorBox->Color(), 0x0A0B0C);
}

TEST_F(ColorToolbarTest, CustomColoursSurviveARestart) {
  for (int i = 0; i < 8; ++i)
    EXPECT_EQ(Swatch(16 + i)->Color(), KivoCustomColorDefaults[static_cast<size_t>(i)]) << "default " << i + 1;
  AnswerPicker(0x112233);
  DoubleClick(Swatch(16));
  AnswerPicker(0x445566);
  DoubleClick(Swatch(23));
  // The user closes the window; the designer starts again from what reached the file.
  MainForm()->close();
  KideDesignerFree();
  // Reopening makes the reads below come from what was saved rather than from values still in
  // memory.
  KivoSettingsReopen();
  {
    // The block ends the lock on the settings section before the designer is created again.
    // CustomColor1 belongs to swatch 16 and CustomColor8 to swatch 23.
    TKivoSettingsLock lock(QStringLiteral("Editor"));
    EXPECT_EQ(KivoSettings->ReadInteger(QStringLiteral("CustomColor1"), 0), 0x112233);
    EXPECT_EQ(KivoSettings->ReadInteger(QStringLiteral("CustomColor8"), 0), 0x445566);
  }
  KideDesignerCreate(this, nullptr, nullptr);
  ASSERT_TRUE(Colors->HasSwatches());
  EXPECT_EQ(Swatch(16)->Color(), 0x112233);
  EXPECT_EQ(Swatch(23)->Color(), 0x445566);
  // A swatch nobody edited must come back with its default.
  EXPECT_EQ(Swatch(17)->Color(), KivoCustomColorDefaults[1]);
}

TEST_F(ColorToolbarTest, WithNoPageOpenTheSwatchesChangeNothingButCustomColoursCanBeEdited) {
  LoadEmptyProject();
  ASSERT_EQ(Context()->CurrentDesigner(), nullptr);
  ShowToolbar(TColorToolbar::StaticClass());
  Click(Swatch(9));
  Click(Swatch(9), Qt::RightButton);
  EXPECT_FALSE(ProjectManager->DataChanged());
  EXPECT_FALSE(Colors->ForeColorBox->Active());
  AnswerPicker(0x010203);
  DoubleClick(Swatch(20));
  EXPECT_EQ(Swatch(20)->Color(), 0x010203);
  // The picker would answer with a colour, but there is no selection to receive it, so the project
  // stays unchanged.
  DoubleClick(Colors->ForeColorBox);
  EXPECT_FALSE(ProjectManager->DataChanged());
  EXPECT_TRUE(Messages.isEmpty());
}
