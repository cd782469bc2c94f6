// The font toolbar in the whole environment: the boxes and buttons showing the font of the
// selection's first control, the size box's rules (Enter, a choice from the list, leaving
// after an edit and leaving without one, sizes refused), bold, italic and underline turning
// with the button or a shortcut, justification, the name box, no font selected; and the
// property panel's font dialog keeping a name whose typeface is not installed.

#include "test_toolbar_fixture.h"

#include "context/kideguard.h"
#include "propertypanel/kidefontdialog.h"
#include "propertypanel/kidepropeditors.h"
#include "shell/fonttoolbar.h"
#include "shell/fonttoolbarform.h"
#include "shell/kideshortcutlist.h"

#include "kvcore/components/kvfont.h"
#include "kvcore/components/kvshape.h"
#include "kvcore/components/kvtext.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFontDatabase>
#include <QLineEdit>

namespace {

// Puts the font toolbar on screen with two texts that differ in size and style: A is 10 and plain,
// B is 20 and italic. Whatever the toolbar writes to both can thus be told from a value that B
// merely kept.
class FontToolbarTest : public ToolbarFixture {
protected:
  void SetUp() override {
    ToolbarFixture::SetUp();
    Fonts = FontEditorForm();
    ASSERT_NE(Fonts, nullptr);
    Bar = ShowToolbar(TFontEditorToolbar::StaticClass());
    ASSERT_NE(Bar, nullptr);
    // A machine without typefaces would leave the list empty. The name test counts on at least one
    // entry when it takes the item at count() - 1.
    ASSERT_GT(Fonts->FontNameCB->count(), 0) << "the screen's typefaces are listed";
    A = AddText("A", 10, 0);
    B = AddText("B", 20, fsItalic);
  }
  // Sets size and style straight on the font, not through the toolbar. Tests that later expect
  // DataChanged to be false rely on this preparation leaving the project unmarked.
  TKivoText *AddText(const char *name, double size, std::int64_t style) {
    auto *t = Add<TKivoText>(QString::fromLatin1(name), 1, 1, 2, 0.5);
    t->Font().SetSize(size);
    t->Font().SetStyle(style);
    return t;
  }
  QLineEdit *SizeBox() const { return Fonts->FontSizeCB->lineEdit(); }
  // Selecting everything first makes the keys replace the shown text; otherwise typing 13 into a
  // box showing 10 would leave both numbers in it. Real key clicks are used because setText does
  // not count as an edit by the user in a QLineEdit.
  void TypeSize(const QString &text) {
    SizeBox()->setFocus();
    SizeBox()->selectAll();
    QTest::keyClicks(SizeBox(), text);
  }
  // Moving the focus to the designer is what ends the edit, just as a click on the page would. The
  // events are then processed so that nothing is still pending when the fonts are read.
  void LeaveSizeBox() {
    Designer->setFocus();
    QApplication::processEvents();
  }
  // The fixture only borrows these pointers and deletes none of them.
  TFontEditorForm *Fonts = nullptr;
  TToolbarPanel *Bar = nullptr;
  TKivoText *A = nullptr, *B = nullptr;
};

// One row of the size table: what is typed, how the box is left, and the sizes both controls have
// afterwards.
struct TSizeCase {
  // Becomes part of the test's name, so it must be unique in the table and hold only letters,
  // digits and underscores, as GoogleTest demands.
  const char *Name;
  const char *Text;
  // True presses Return in the box, false moves the focus away, so both ways of ending an edit go
  // through the same checks.
  bool Enter;
  double SizeA, SizeB; // afterwards; A shows 10 and B has 20 before
};

// Accepted rows end with the same size on both controls, refused rows with the untouched 10 and
// 20. The limit is tested from both sides with 1638 and 1639, and the last row is a number too
// large for a 32-bit integer.
const TSizeCase SizeCases[] = {
    {"ThirteenAndEnterGoesToEveryControl", "13", true, 13, 13},
    {"ThirteenAndLeavingGoesToEveryControl", "13", false, 13, 13},
    {"TheLargestSizeIsTaken", "1638", true, 1638, 1638},
    {"ALetterAndLeavingIsRefused", "x", false, 10, 20},
    {"AFractionIsRefused", "12.5", true, 10, 20},
    {"ZeroIsRefused", "0", true, 10, 20},
    {"ANegativeSizeIsRefused", "-3", false, 10, 20},
    {"ASizeBeyondWhatIsDrawnIsRefused", "1639", true, 10, 20},
    {"AHugeNumberIsRefused", "99999999999", true, 10, 20},
};

class FontSizeTest : public FontToolbarTest, public ::testing::WithParamInterface<TSizeCase> {};

} // namespace

TEST_P(FontSizeTest, ATypedSizeIsTakenOrRefusedWithTheSelectionsSizeShownAgain) {
  const TSizeCase &c = GetParam();
  Select({A, B});
  // A, selected first, decides what the box shows. B's 20 must not appear.
  ASSERT_EQ(Fonts->FontSizeCB->currentText(), QStringLiteral("10"));
  TypeSize(QString::fromLatin1(c.Text));
  if (c.Enter)
    QTest::keyClick(SizeBox(), Qt::Key_Return);
  else
    LeaveSizeBox();
  EXPECT_DOUBLE_EQ(A->Font().Size(), c.SizeA);
  EXPECT_DOUBLE_EQ(B->Font().Size(), c.SizeB);
  // For a refused entry this means that the typed text is gone and 10 stands there again.
  EXPECT_EQ(Fonts->FontSizeCB->currentText(), QString::number(c.SizeA)) << "the box shows the first control's size";
  // B starts at 20, so a different expected size marks a row that was accepted. A row that
  // accepted 20 itself would need another way to say so.
  EXPECT_EQ(ProjectManager->DataChanged(), c.SizeB != 20);
  // A refusal is silent: the old size returning is the only sign.
  EXPECT_TRUE(Messages.isEmpty());
}

// The name function puts each row's own name into the test's name, where GoogleTest would
// otherwise show a bare index.
INSTANTIATE_TEST_SUITE_P(Table, FontSizeTest, ::testing::ValuesIn(SizeCases),
                         [](const ::testing::TestParamInfo<TSizeCase> &info) { return std::string(info.param.Name); });

TEST_F(FontToolbarTest, LeavingTheSizeBoxWithoutAnEditChangesNothing) {
  Select({A, B});
  SizeBox()->setFocus();
  // The End key moves the cursor without touching the text, so the box has had the focus and a key
  // press but no edit.
  QTest::keyClick(SizeBox(), Qt::Key_End);
  LeaveSizeBox();
  EXPECT_DOUBLE_EQ(A->Font().Size(), 10);
  EXPECT_DOUBLE_EQ(B->Font().Size(), 20) << "passing through the box must not give B the size A shows";
  EXPECT_FALSE(ProjectManager->DataChanged());
}

TEST_F(FontToolbarTest, ASizeChosenFromTheListGoesToEveryUnlockedControlAtOnce) {
  auto *locked = AddText("L", 8, 0);
  locked->SetLocked(true);
  Select({A, B, locked});
  // 36 is the size of none of the three texts, so every 36 afterwards came from this choice and
  // the 8 shows that the locked one was passed over.
  ChooseItem(Fonts->FontSizeCB, Fonts->FontSizeCB->findText(QStringLiteral("36")));
  EXPECT_DOUBLE_EQ(A->Font().Size(), 36);
  EXPECT_DOUBLE_EQ(B->Font().Size(), 36);
  EXPECT_DOUBLE_EQ(locked->Font().Size(), 8);
}

TEST_F(FontToolbarTest, TheButtonsShowTheFirstControlsStyleAndJustification) {
  // A is bold and underlined but not italic while B is italic. The unchecked italic action
  // therefore proves that the state comes from the first control and is no mixture of the
  // selection.
  A->Font().SetStyle(fsBold | fsUnderline);
  A->SetFontJustify(TKivoJustify::kjRight);
  Select({A, B});
  EXPECT_TRUE(Fonts->actnFontBold->isChecked());
  EXPECT_FALSE(Fonts->actnFontItalic->isChecked());
  EXPECT_TRUE(Fonts->actnFontUnderline->isChecked());
  EXPECT_TRUE(Fonts->actnFontJustifyRight->isChecked());
  EXPECT_FALSE(Fonts->actnFontJustifyLeft->isChecked());
  // Action and toolbar button are checked separately, because a checked action does not by itself
  // prove that the button is drawn pressed.
  EXPECT_TRUE(ButtonOf(Bar, Fonts->actnFontBold)->Down());
  EXPECT_TRUE(ButtonOf(Bar, Fonts->actnFontJustifyRight)->Down());
  EXPECT_FALSE(ButtonOf(Bar, Fonts->actnFontJustifyCenter)->Down());
  // This change bypasses the toolbar, so A is selected again before the actions are read.
  A->SetFontJustify(TKivoJustify::kjBlock);
  Select({A});
  for (QAction *justify : {Fonts->actnFontJustifyLeft, Fonts->actnFontJustifyCenter, Fonts->actnFontJustifyRight})
    EXPECT_FALSE(justify->isChecked()) << "block justification checks none of the three";
}

TEST_F(FontToolbarTest, BoldOnABoldFirstControlRemovesBoldFromEveryUnlockedControl) {
  A->Font().SetStyle(fsBold);
  // B carries italic next to bold, which shows that taking bold away clears one flag and does not
  // overwrite the whole style.
  B->Font().SetStyle(fsBold | fsItalic);
  auto *locked = AddText("L", 8, fsBold);
  locked->SetLocked(true);
  Select({A, B, locked});
  ASSERT_TRUE(Fonts->actnFontBold->isChecked());
  Click(ButtonOf(Bar, Fonts->actnFontBold));
  EXPECT_FALSE(Fonts->actnFontBold->isChecked());
  EXPECT_FALSE(A->Font().HasStyle(fsBold));
  EXPECT_FALSE(B->Font().HasStyle(fsBold));
  EXPECT_TRUE(B->Font().HasStyle(fsItalic)) << "only the one style turns";
  EXPECT_TRUE(locked->Font().HasStyle(fsBold));
  // Now A has no italic and B has it. The first control decides the direction for all, so both end
  // italic; turning each control on its own would have taken it from B.
  Click(ButtonOf(Bar, Fonts->actnFontItalic));
  EXPECT_TRUE(A->Font().HasStyle(fsItalic));
  EXPECT_TRUE(B->Font().HasStyle(fsItalic));
  EXPECT_TRUE(Fonts->actnFontItalic->isChecked());
}

TEST_F(FontToolbarTest, AStyleShortcutTurnsTheStyleAsTheButtonDoes) {
  Select({A, B});
  // The list of commands is built before the search, and the command is then found by its action,
  // not by its description or keys.
  MainForm()->BuildActionList();
  TKivoShortCut *underline = MainForm()->ActionList().FindCommand(Fonts->actnFontUnderline);
  ASSERT_NE(underline, nullptr);
  EXPECT_EQ(underline->Desc(), QStringLiteral("Set Font Underline"));
  underline->Execute();
  EXPECT_TRUE(A->Font().HasStyle(fsUnderline));
  EXPECT_TRUE(B->Font().HasStyle(fsUnderline));
  EXPECT_TRUE(Fonts->actnFontUnderline->isChecked());
  // The second run shows that the shortcut turns the style both ways and does not merely set it.
  underline->Execute();
  EXPECT_FALSE(A->Font().HasStyle(fsUnderline));
  EXPECT_FALSE(Fonts->actnFontUnderline->isChecked());
}

TEST_F(FontToolbarTest, TheJustifyButtonsSetTheJustificationOfEveryUnlockedControl) {
  Select({A, B});
  // Left comes last, so it is reached from right and cannot pass just because a text may start out
  // left-justified.
  const std::pair<QAction *, TKivoJustify> cases[] = {{Fonts->actnFontJustifyCenter, TKivoJustify::kjCenter},
                                                      {Fonts->actnFontJustifyRight, TKivoJustify::kjRight},
                                                      {Fonts->actnFontJustifyLeft, TKivoJustify::kjLeft}};
  for (const auto &[action, justify] : cases) {
    Click(ButtonOf(Bar, action));
    EXPECT_EQ(A->FontJustify(), justify);
    EXPECT_EQ(B->FontJustify(), justify);
    EXPECT_TRUE(action->isChecked());
    int down = 0;
    // Adds up the pressed states as 0 or 1. A total of 1 together with the checked action means
    // that the other two buttons came up again.
    for (QAction *a : {Fonts->actnFontJustifyLeft, Fonts->actnFontJustifyCenter, Fonts->actnFontJustifyRight})
      down += ButtonOf(Bar, a)->Down();
    EXPECT_EQ(down, 1);
  }
}

TEST_F(FontToolbarTest, ANameChosenFromTheListGoesToEveryControlAndAMissingOneIsStillNamed) {
  // The last entry of the list, remembered before the selection changes, so that the fonts can be
  // compared with it after the choice.
  const QString family = Fonts->FontNameCB->itemText(Fonts->FontNameCB->count() - 1);
  // Only A gets the missing name. The box has to show it as placeholder text, because an index of
  // -1 leaves a combo box with no item of its own to show.
  A->Font().SetName(QStringLiteral("No Such Face Sans"));
  Select({A, B});
  EXPECT_EQ(Fonts->FontNameCB->currentIndex(), -1) << "a typeface the screen lacks is no item";
  EXPECT_EQ(Fonts->FontNameCB->placeholderText(), QStringLiteral("No Such Face Sans"));
  ChooseItem(Fonts->FontNameCB, Fonts->FontNameCB->count() - 1);
  EXPECT_EQ(A->Font().Name(), family);
  EXPECT_EQ(B->Font().Name(), family);
  EXPECT_EQ(Fonts->FontNameCB->currentText(), family);
  EXPECT_DOUBLE_EQ(B->Font().Size(), 20) << "only the name changes";
}

TEST_F(FontToolbarTest, WithoutAFontInTheSelectionEverythingIsDisabled) {
  auto *shape = Add<TKivoRectangle>(QStringLiteral("Shape"), 4, 4, 1, 1);
  // Starts from a selection with a font, so that the disabled boxes below are a change and not the
  // state they began in.
  Select({A});
  ASSERT_TRUE(Fonts->FontSizeCB->isEnabled());
  // Two ways to have no font: a rectangle is selected, or nothing is.
  for (const std::vector<TKivoComponent *> &selection :
       {std::vector<TKivoComponent *>{shape}, std::vector<TKivoComponent *>{}}) {
    {
      // The bracket ends with the inner block, before anything is checked. Clearing and selecting
      // thus count as one change of the selection.
      TKideSelectionUpdate bracket(Context());
      Sel()->ClearSelection();
      for (TKivoComponent *c : selection)
        Sel()->SelectControl(c);
    }
    EXPECT_FALSE(Fonts->FontNameCB->isEnabled());
    EXPECT_FALSE(Fonts->FontSizeCB->isEnabled());
    EXPECT_EQ(Fonts->FontNameCB->currentIndex(), -1);
    EXPECT_TRUE(Fonts->FontSizeCB->currentText().isEmpty());
    // Unchecked matters as much as disabled: a button left pressed would still show the style of
    // A, which is no longer selected.
    for (QAction *a : Fonts->alstFont) {
      EXPECT_FALSE(a->isEnabled()) << a->objectName().toStdString();
      EXPECT_FALSE(a->isChecked()) << a->objectName().toStdString();
    }
  }
  // A shortcut runs a disabled command all the same; with no font it changes nothing.
  MainForm()->BuildActionList();
  // Execute is called on the command directly, so the disabled action does not stand in the way
  // and the command itself has to cope with the empty selection.
  MainForm()->ActionList().FindCommand(Fonts->actnFontBold)->Execute();
  EXPECT_FALSE(ProjectManager->DataChanged());
}

TEST_F(FontToolbarTest, TheFontDialogKeepsANameWhoseTypefaceIsNotInstalled) {
  // The whole test rests on this typeface being absent, so it stops here on a machine that has one
  // of that name.
  ASSERT_FALSE(QFontDatabase::families().contains(QStringLiteral("No Such Face Sans")));
  TKivoFont font;
  font.SetName(QStringLiteral("No Such Face Sans"));
  font.SetSize(14);
  font.SetStyle(fsItalic | fsStrikeOut);
  // OK with nothing changed: the font stays as it was, name, size and style.
  AnswerDialog = [](QDialog *d) { return qobject_cast<TKideFontDialog *>(d) ? int(QDialog::Accepted) : 0; };
  // The handler accepts a TKideFontDialog and answers 0 to any other dialog, so a true result also
  // shows that the right dialog opened.
  ASSERT_TRUE(KideFontDialog(nullptr, font));
  EXPECT_EQ(font.Name(), QStringLiteral("No Such Face Sans"));
  EXPECT_DOUBLE_EQ(font.Size(), 14);
  EXPECT_EQ(font.Style(), fsItalic | fsStrikeOut);
  // A family and a style the user changes do reach it.
  QString family;
  // Looks for a scalable family that has a bold face, since the test is about to ask for bold.
  // There is no break, so the last match is used; which one it is does not matter.
  for (const QString &f : QFontDatabase::families())
    if (QFontDatabase::styles(f).contains(QStringLiteral("Bold")) && QFontDatabase::isSmoothlyScalable(f))
      family = f;
  ASSERT_FALSE(family.isEmpty()) << "a typeface with a bold face";
  // The family is captured by value, so the stored handler keeps its own copy of the name.
  AnswerDialog = [family](QDialog *d) {
    auto *dialog = qobject_cast<TKideFontDialog *>(d);
    dialog->FamilyCB->setCurrentText(family);
    dialog->BoldCB->setChecked(true);
    return int(QDialog::Accepted);
  };
  ASSERT_TRUE(KideFontDialog(nullptr, font));
  EXPECT_EQ(font.Name(), family);
  EXPECT_TRUE(font.HasStyle(fsBold));
  // Italic was set before the dialog opened and is not touched in it, so it has to survive the
  // change of family and the added bold.
  EXPECT_TRUE(font.HasStyle(fsItalic));
  // Cancel changes nothing.
  AnswerDialog = [](QDialog *) { return int(QDialog::Rejected); };
  // The rejected dialog must give false and leave the family from the previous step in the font.
  EXPECT_FALSE(KideFontDialog(nullptr, font));
  EXPECT_EQ(font.Name(), family);
}
