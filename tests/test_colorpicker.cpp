// The colour picker on its own: loading a colour into its parts, the named colours and the
// hexadecimal form in its label, the shade percentage, the arrows' steps through the
// multiples of 16 and 255, the platform's colour dialog, and OK and Cancel.

#include "kivo_test.h"

#include "context/kidecontext.h"
#include "kivo_test_dialogs.h"
#include "shell/colorpicker.h"

#include <QApplication>
#include <QColorDialog>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>
#include <QTimer>
#include <functional>

namespace {

// A test puts a colour into Picker, runs Execute and plays the user in a callback: Door passes the
// shown dialog to AnswerDialog, and what that returns becomes the dialog's result. Checks on the
// controls therefore sit inside the callback, while checks on UserColor follow once Execute has
// returned.
class ColorPickerTest : public KivoTest {
protected:
  void SetUp() override {
    KivoTest::SetUp();
    Context.SetDialogs(&Door);
  }
  // Runs the picker on a colour; answer changes the shown dialog and gives its result.
  bool Run(TColor start, const std::function<int(TColorPickerDialog &)> &answer) {
    // The lambda holds answer by reference, which is enough because Execute shows the dialog
    // before Run returns. A dialog of another class gets 0, the value of QDialog::Rejected.
    Door.AnswerDialog = [&](QDialog *d) {
      auto *picker = qobject_cast<TColorPickerDialog *>(d);
      return picker ? answer(*picker) : 0;
    };
    Picker.UserColor = start;
    return Picker.Execute();
  }
  // Reads the sample's painted colour, which can differ from the colour the picker returns.
  static QColor Shown(const TColorPickerDialog &p) { return p.ColorShape->palette().color(QPalette::Window); }
  // The user answers the picker's dialogs through the context's door.
  TKideTestDialogs Door;
  // Both doors are declared before Context, so they are destroyed after it and the pointer given
  // to SetDialogs stays valid for its whole life.
  TKideDialogs Modal; // the user's own door, for the real modal loop
  TKideContext Context;
  TColorPickerDialog Picker;
};

struct TLoadCase {
  const char *Name;
  TColor Start;
  int Red, Green, Blue;
  const char *Label;
};

// Red is the lowest byte of a TColor: 0x123456 gives red 0x56, green 0x34 and blue 0x12. The label
// writes the number itself, padded to eight digits.
const TLoadCase LoadCases[] = {
    {"RedIsNamedRed", 0x0000FF, 255, 0, 0, "Current Color - Red"},
    {"AColorWithoutANameShowsItsHexadecimalForm", 0x123456, 0x56, 0x34, 0x12, "Current Color - $00123456"},
    {"BitsAboveTheThreeBytesAreDropped", static_cast<TColor>(0x7F123456), 0x56, 0x34, 0x12,
     "Current Color - $00123456"},
    {"TheFirstNameOfTheListWins", 0x808080, 0x80, 0x80, 0x80, "Current Color - Gray"},
    {"ANameFromTheLongerList", 0xC080FF, 0xFF, 0x80, 0xC0, "Current Color - BubbleGum"},
};

class ColorPickerLoadTest : public ColorPickerTest, public ::testing::WithParamInterface<TLoadCase> {};

} // namespace

TEST_P(ColorPickerLoadTest, ShowsTheColoursPartsAndNameAtFullStrength) {
  const TLoadCase &c = GetParam();
  bool ran = false;
  const bool ok = Run(c.Start, [&](TColorPickerDialog &p) {
    ran = true;
    EXPECT_EQ(p.spinRed->value(), c.Red);
    EXPECT_EQ(p.spinGreen->value(), c.Green);
    EXPECT_EQ(p.spinBlue->value(), c.Blue);
    EXPECT_EQ(p.spinPercent->value(), 100);
    EXPECT_EQ(p.ColorLabel->text(), QString::fromLatin1(c.Label));
    EXPECT_EQ(Shown(p), QColor(c.Red, c.Green, c.Blue));
    return int(QDialog::Accepted);
  });
  // Without this, a picker that showed no dialog would skip the checks in the callback unnoticed.
  ASSERT_TRUE(ran);
  EXPECT_TRUE(ok);
  // The top byte is lost in the result too: 0x7F123456 comes back as 0x123456.
  EXPECT_EQ(Picker.UserColor, c.Start & 0xFFFFFF);
}

// The Name of a case becomes part of the test's name, so it must be unique and hold just letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Table, ColorPickerLoadTest, ::testing::ValuesIn(LoadCases),
                         [](const ::testing::TestParamInfo<TLoadCase> &info) { return std::string(info.param.Name); });

TEST_F(ColorPickerTest, AShadeBelowFullStrengthIsNamedWithItsPercentageAndReturned) {
  const bool ok = Run(0x0000FF, [](TColorPickerDialog &p) {
    p.spinPercent->setValue(50);
    EXPECT_EQ(p.ColorLabel->text(), QStringLiteral("Current Color - Red (50%)"));
    EXPECT_EQ(p.CurrentColor(), KivoShadeToColor(0x0000FF, 50));
    // At half strength red stays 255, while green and blue go from 0 halfway to 255, rounded to
    // 128.
    EXPECT_EQ(Shown(p), QColor(255, 128, 128));
    return int(QDialog::Accepted);
  });
  EXPECT_TRUE(ok);
  EXPECT_EQ(Picker.UserColor, KivoShadeToColor(0x0000FF, 50));
  // The literal pins the result independently of KivoShadeToColor, which the line above relies on.
  EXPECT_EQ(Picker.UserColor, 0x8080FF);
}

TEST_F(ColorPickerTest, ShadingKeepsTheColourAtFullStrengthAndFadesItToWhite) {
  const struct {
    TColor Color;
    int Percent;
    // A channel moves towards 255 by the missing share: black at 25 gives 255 * 0.75 = 191, or
    // 0xBF. Percentages of 150 and -5 count as 100 and 0.
    TColor Expected;
  } cases[] = {{0x123456, 100, 0x123456}, {0x123456, 0, 0xFFFFFF},   {0x000000, 25, 0xBFBFBF},
               {0xFF0000, 50, 0xFF8080},  {0x123456, 150, 0x123456}, {0x123456, -5, 0xFFFFFF}};
  for (const auto &c : cases)
    EXPECT_EQ(KivoShadeToColor(c.Color, c.Percent), c.Expected)
        << std::hex << c.Color << " at " << std::dec << c.Percent;
}

TEST_F(ColorPickerTest, TheArrowsStepThroughTheMultiplesOf16And255) {
  Run(0x0000FF, [](TColorPickerDialog &p) {
    // The step depends on the value: 255 lies 15 above 240, the nearest multiple of 16, while 0
    // lies 16 below the next one.
    EXPECT_EQ(p.spinRed->singleStep(), 15);
    EXPECT_EQ(p.spinGreen->singleStep(), 16);
    p.spinRed->stepDown();
    EXPECT_EQ(p.spinRed->value(), 240);
    EXPECT_EQ(p.spinRed->singleStep(), 16);
    p.spinRed->stepUp();
    // A full step of 16 from 240 would give 256; the expected stop is 255.
    EXPECT_EQ(p.spinRed->value(), 255);
    p.spinGreen->stepUp();
    EXPECT_EQ(p.spinGreen->value(), 16);
    EXPECT_EQ(p.ColorLabel->text(), QStringLiteral("Current Color - $000010FF"));
    return int(QDialog::Rejected);
  });
}

TEST_F(ColorPickerTest, TheTransparentColourOfBitmapsShowsAsTheNextOne) {
  Run(0xFF00FF, [](TColorPickerDialog &p) {
    EXPECT_EQ(Shown(p), QColor(0xFE, 0x00, 0xFF));
    EXPECT_EQ(p.ColorLabel->text(), QStringLiteral("Current Color - Fuchsia"));
    return int(QDialog::Accepted);
  });
  EXPECT_EQ(Picker.UserColor, 0xFF00FF) << "only the sample shows another colour";
}

TEST_F(ColorPickerTest, ANewColourFromThePlatformDialogComesInAtFullStrength) {
  QStringList dialogs;
  // One handler answers both dialogs. The click below opens the platform's dialog and enters this
  // lambda a second time before the first call has returned.
  Door.AnswerDialog = [&](QDialog *d) {
    dialogs << d->objectName();
    if (auto *platform = qobject_cast<QColorDialog *>(d)) {
      // Blue at 60 percent: red and green rise from 0 to 255 * 0.4 = 102, which is 0x66.
      EXPECT_EQ(platform->currentColor(), QColor(0x66, 0x66, 0xFF)) << "it starts with the shaded colour shown";
      platform->setCurrentColor(QColor(0x12, 0x34, 0x56));
      return int(QDialog::Accepted);
    }
    auto *p = qobject_cast<TColorPickerDialog *>(d);
    p->spinPercent->setValue(60);
    p->btnColorDialog->click();
    EXPECT_EQ(p->spinRed->value(), 0x12);
    EXPECT_EQ(p->spinGreen->value(), 0x34);
    EXPECT_EQ(p->spinBlue->value(), 0x56);
    // Left at 60, the percentage would fade the newly chosen colour.
    EXPECT_EQ(p->spinPercent->value(), 100);
    return int(QDialog::Accepted);
  };
  Picker.UserColor = 0xFF0000;
  EXPECT_TRUE(Picker.Execute());
  EXPECT_EQ(dialogs, (QStringList{QStringLiteral("ColorPickerDialog"), QStringLiteral("ColorDialog")}));
  EXPECT_EQ(Picker.UserColor, 0x563412);
}

TEST_F(ColorPickerTest, CancelKeepsTheColourGiven) {
  const bool ok = Run(0x123456, [](TColorPickerDialog &p) {
    p.spinRed->setValue(0);
    return int(QDialog::Rejected);
  });
  EXPECT_FALSE(ok);
  EXPECT_EQ(Picker.UserColor, 0x123456);
}

TEST_F(ColorPickerTest, OkAndCancelButtonsCloseTheDialogAsTheirNamesSay) {
  // The real modal loop, closed by the buttons a user clicks.
  Context.SetDialogs(&Modal);
  for (const bool ok : {true, false}) {
    TColorPickerDialog picker;
    picker.UserColor = 0x00FF00;
    // The shot is queued before Execute blocks and fires inside its modal loop. With the picker as
    // context object, it cannot fire after the picker is gone.
    QTimer::singleShot(0, &picker, [&picker, ok] {
      // The edit makes the two results differ: OK returns 0x20FF00, Cancel leaves 0x00FF00.
      picker.spinBlue->setValue(0x20);
      (ok ? picker.btnOk : picker.btnCancel)->click();
    });
    EXPECT_EQ(picker.Execute(), ok);
    EXPECT_EQ(picker.UserColor, ok ? 0x20FF00 : 0x00FF00);
  }
}
