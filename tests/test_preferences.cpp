// The preferences in the whole environment: what every page of the preference dialog
// sets survives a restart; the pages' edits, notes and questions; packages loaded and
// unloaded by file; and settings files that cannot be read, or only in part, start the
// environment with defaults and say so once.
#include "preferences_fixture.h"

#include "kivolang.h"
#include "languagewriter.h"

#include "context/kidedesignerprefs.h"
#include "context/kideenvironmentprefs.h"
#include "kvcore/kvdefine.h"
#include "language/loadlanguage.h"
#include "preferences/kidecolorswatch.h"
#include "preferences/kidenumberedit.h"
#include "registry/formpackagecontents.h"
#include "registry/kidepackages.h"
#include "registry/kideregcomponent.h"
#include "shell/colorpicker.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QLabel>
#include <QListWidget>
#include <QLocale>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTemporaryDir>
#include <unistd.h>
#include <sys/fsuid.h>

namespace {

// Gives the shortest text that reads back as the same number, with the decimal separator of the
// current locale. The tests both type and expect numbers through it, so they hold where 0.25 is
// written 0,25.
QString Dec(double v) { return QLocale().toString(v, 'g', QLocale::FloatingPointShortest); }
QString PackagePath(const char *name) {
  return QStringLiteral(KIVO_BINARY_DIR "/packages/") + QString::fromLatin1(name) + QStringLiteral(".so");
}

// Gives each test a new project, a shown window and a language folder with known contents. The
// helpers work the dialog's controls the way a user does, and AnswerDialog replies to whatever
// dialogs these actions open: the number it returns is the dialog's result.
class PreferencesDialogTest : public PreferencesTest {
protected:
  void SetUp() override {
    ASSERT_TRUE(FLanguages.isValid());
    // Languages that translate nothing, so the dialog stays in English after a restart.
    TPoFile templ;
    templ.Entries.push_back(TPoEntry{{}, {}, {}, {}, QStringLiteral("Never shown"), QString()});
    // Builds a language file that differs from the others in its header's name alone. The template
    // is copied for each, so the names do not mix.
    auto language = [&templ](const char *name) {
      TPoFile po = templ;
      po.Header.Str = PoHeader(QString(), QLatin1String(name));
      return WriteLanguageFile(templ, po, QStringLiteral("test.po"));
    };
    // Two of the four are there to be left out of the language list: the base table, with its name
    // in capitals, and a file of no bytes. Together with the built-in English entry, deutsch and
    // francais make the three entries a later test counts.
    const std::pair<const char *, QByteArray> files[] = {{"deutsch.rlf", language("deutsch")},
                                                         {"BASE.RLF", WriteBaseTable(templ)},
                                                         {"Blank.rlf", QByteArray()},
                                                         {"francais.rlf", language("francais")}};
    for (const auto &[name, bytes] : files) {
      // The file closes when it goes out of scope at the end of each round, so all bytes are on
      // disk before the environment starts below.
      QFile f(FLanguages.path() + QLatin1Char('/') + QLatin1String(name));
      ASSERT_TRUE(f.open(QIODevice::WriteOnly));
      f.write(bytes);
    }
    PreferencesTest::SetUp();
    // After the fixture's, which keeps every test to an empty folder of its own.
    SetKideLanguageFolder(FLanguages.path());
    LoadNewProject();
    ShowWindow();
  }
  void TearDown() override {
    PreferencesTest::TearDown();
    // The folder is a global setting, so it is cleared for the tests that follow; the directory
    // itself goes with FLanguages, after this.
    SetKideLanguageFolder(QString());
  }
  // Answers the file dialog with a file and the colour picker with a colour.
  void AnswerWith(const QString &file, const QColor &color) {
    // File and colour are captured by value, because the answer runs long after this call has
    // returned. It tells the dialogs apart by type, says Yes to message boxes and accepts any
    // other dialog.
    AnswerDialog = [file, color](QDialog *d) {
      if (auto *f = qobject_cast<QFileDialog *>(d)) {
        f->selectFile(file);
        return static_cast<int>(QDialog::Accepted);
      }
      if (auto *p = qobject_cast<TColorPickerDialog *>(d)) {
        // A TColor holds red in its lowest byte, then green, then blue. QColor(0x12, 0x34, 0x56)
        // thus becomes 0x563412, the value the tests expect back.
        p->LoadColor(static_cast<TColor>(color.red() | (color.green() << 8) | (color.blue() << 16)));
        return static_cast<int>(QDialog::Accepted);
      }
      if (qobject_cast<QMessageBox *>(d))
        return static_cast<int>(QMessageBox::Yes);
      return static_cast<int>(QDialog::Accepted);
    };
  }
  // Picks an entry by its text. A failed assertion leaves just this helper, and the test goes on
  // with the old choice.
  static void Choose(QComboBox *combo, const QString &text) {
    const int i = combo->findText(text);
    ASSERT_GE(i, 0) << text.toStdString();
    combo->setCurrentIndex(i);
    // Setting the index from code does not emit activated, which Qt reserves for choices made by
    // the user. It is emitted by hand so that whatever the dialog does on a user's choice happens
    // here too.
    emit combo->activated(i);
  }
  static void Click(QAbstractButton *b) { b->click(); }
  // A click toggles, so it is sent only if the box is not yet in the wanted state. The check after
  // it catches a box that is disabled or that the dialog has set back.
  static void SetChecked(QCheckBox *b, bool on) {
    if (b->isChecked() != on)
      Click(b);
    ASSERT_EQ(b->isChecked(), on);
  }
  // Goes through key presses and not setText, so the edit's own filtering of characters and its
  // signals for user edits take part. Backspace removes the whole selection first.
  static void Retype(TKideNumberEdit *edit, const QString &text) {
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Backspace);
    QTest::keyClicks(edit, text);
  }

  QTemporaryDir FLanguages;
};

} // namespace

// Fixes the start values that the restart test must move away from. Colours are in TColor order:
// 0xC08000 is blue C0, green 80, red 00.
TEST_F(PreferencesDialogTest, AFreshStoreStartsWithTheDefaults) {
  EXPECT_EQ(GridStyle, 0);
  EXPECT_TRUE(SnapToGrid);
  EXPECT_EQ(ZoomIncrement, 25);
  EXPECT_EQ(BGTopColor, 0);
  EXPECT_EQ(BGMiddleColor, 0xC08000);
  EXPECT_EQ(BGBottomColor, 0xF0F0D0);
  EXPECT_EQ(WasteMode, 1);
  EXPECT_EQ(WasteRect.Left, 0.5);
  EXPECT_EQ(WasteRect.Bottom, 0.5);
  EXPECT_EQ(KidePreferences()->Appearance().ThemeName, QStringLiteral("Windows10 Charcoal"));
  EXPECT_EQ(KidePreferences()->Appearance().ThemeTags, QStringLiteral("DM"));
  EXPECT_TRUE(Messages.isEmpty());
}

// Sets values other than the defaults on every page, accepts, wipes the variables, restarts and
// compares. It looks twice, at the variables and then at a newly opened dialog, since a value may
// be stored well and still be shown wrongly.
TEST_F(PreferencesDialogTest, EveryPagesValuesSurviveARestart) {
  AnswerNotes();
  AnswerWith(PackagePath("kivoextras"), QColor(0x12, 0x34, 0x56));
  TPreferencesForm *d = OpenDialog();
  // Environment
  Click(d->UserLevelRG->button(0));
  SetChecked(d->AdminModeCB, true);
  SetChecked(d->AlwaysShowHeadersCB, false);
  SetChecked(d->SaveEnvOnlyCB, false);
  SetChecked(d->DisplayRulersCB, false);
  d->FloatPrecisionUD->setValue(5);
  EXPECT_EQ(d->LanguageCB->count(), 3) << "Base (English) and the two files other than BASE and BLANK";
  EXPECT_EQ(d->LanguageCB->itemText(0), QStringLiteral("Base (English)"));
  Choose(d->LanguageCB, QStringLiteral("francais"));
  // Designer
  d->ShowPage(QStringLiteral("Designer"));
  SetChecked(d->ShowWasteCB, false);
  // Changes WasteMode from its default of 1 to 2, which is checked after the restart.
  Click(d->WasteValuesRB);
  // Four different numbers, so that two sides swapped on the way to the store or back would show.
  Retype(d->WasteLeftE, Dec(0.25));
  Retype(d->WasteTopE, Dec(0.3));
  Retype(d->WasteRightE, Dec(0.35));
  Retype(d->WasteBottomE, Dec(0.4));
  Click(d->GridColorSW); // the colour dialog answers 0x563412
  // All nine bytes of the three colours differ, so both exchanged colours and exchanged channels
  // would be noticed.
  d->BGTopSW->SetColor(0x010203);
  d->BGMiddleSW->SetColor(0x040506);
  d->BGBottomSW->SetColor(0x070809);
  SetChecked(d->GridOnTopCB, true);
  SetChecked(d->SnapToGridCB, false);
  // There is no separate variable for this box among those checked: a hidden grid comes back as
  // GridStyle 3, where the default is 0.
  SetChecked(d->ShowGridCB, false);
  d->ZoomIncUD->setValue(50);
  SetChecked(d->ShowTapCB, false);
  SetChecked(d->ShowOrderCB, false);
  Retype(d->TapDistE, Dec(0.05));
  // Defaults
  d->ShowPage(QStringLiteral("Defaults"));
  Retype(d->GridSpacingE, Dec(0.2));
  d->GridLineUD->setValue(4);
  // The units are kept as a factor per inch, so mm must fill in 25.4, and that factor is what is
  // compared after the restart.
  Choose(d->UnitsCB, QStringLiteral("mm"));
  EXPECT_EQ(d->UnitsFactorE->text(), Dec(25.4));
  Choose(d->PaperSizeCB, QStringLiteral("A4"));
  // Printing
  d->ShowPage(QStringLiteral("Printing"));
  Click(d->DestinationRG->button(1));
  SetChecked(d->AllowSetupCB, false);
  d->ShadowDepthUD->setValue(3);
  d->WindowStateCB->setCurrentIndex(2);
  Retype(d->PreviewGridHorizE, Dec(0.5));
  Retype(d->PreviewGridVertE, Dec(0.7));
  Retype(d->PreviewZoomE, Dec(150));
  d->PreviewZoomIncUD->setValue(20);
  d->PreviewGridColorSW->SetColor(0x0000FF);
  d->PenStyleCB->setCurrentIndex(2);
  d->RulerTypeCB->setCurrentIndex(6);
  // Theme
  d->ShowPage(QStringLiteral("Theme"));
  // At least two themes are needed, or there would be none to choose besides the default.
  ASSERT_TRUE(d->ThemeList->isEnabled());
  ASSERT_GT(d->ThemeList->count(), 1);
  // Takes the first theme that is not the default one. With the default chosen, the check after
  // the restart would pass even if the theme had not been stored.
  QListWidgetItem *theme = d->ThemeList->item(0)->text() == QStringLiteral("Windows10 Charcoal") ? d->ThemeList->item(1)
                                                                                                  : d->ThemeList->item(0);
  const QString themeName = theme->text();
  d->ThemeList->setCurrentItem(theme);
  Click(d->LightModeRB);
  // Packages
  d->ShowPage(QStringLiteral("Packages"));
  // Opens the file dialog, which AnswerWith answers with the kivoextras package.
  Click(d->AddPackageBtn);
  ASSERT_EQ(d->PackageList->count(), 1);
  EXPECT_EQ(d->PackagePathL->text(), QLatin1Char(' ') + PackagePath("kivoextras"));
  ASSERT_TRUE(PressOk());
  EXPECT_EQ(Messages, QStringList{QStringLiteral("Please restart Kivo for the package changes to take effect.")});

  // Every variable goes back to its default, to be read again from the store.
  ResetPreferenceDefaults();
  ResetDesignerPreferenceDefaults();
  // Emptied by hand, so that francais.rlf can come back only from what was stored.
  LangFile.clear();
  Restart();
  ShowWindow();
  EXPECT_EQ(UserLevel, 0);
  EXPECT_TRUE(AdminMode);
  EXPECT_FALSE(AlwaysShowHeaders);
  EXPECT_FALSE(SaveEnvOnly);
  EXPECT_FALSE(DisplayRulers);
  EXPECT_EQ(FloatPropPrecision, 5);
  EXPECT_EQ(LangFile, QStringLiteral("francais.rlf"));
  EXPECT_FALSE(DisplayWasteArea);
  EXPECT_EQ(WasteMode, 2);
  EXPECT_DOUBLE_EQ(WasteRect.Left, 0.25);
  EXPECT_DOUBLE_EQ(WasteRect.Top, 0.3);
  EXPECT_DOUBLE_EQ(WasteRect.Right, 0.35);
  EXPECT_DOUBLE_EQ(WasteRect.Bottom, 0.4);
  EXPECT_EQ(GridColor, 0x563412);
  EXPECT_EQ(BGTopColor, 0x010203);
  EXPECT_EQ(BGMiddleColor, 0x040506);
  EXPECT_EQ(BGBottomColor, 0x070809);
  EXPECT_TRUE(DrawGridOnTop);
  EXPECT_FALSE(SnapToGrid);
  EXPECT_EQ(GridStyle, 3);
  EXPECT_EQ(ZoomIncrement, 50);
  EXPECT_FALSE(ShowTapButtons);
  EXPECT_FALSE(ShowOrderButtons);
  EXPECT_DOUBLE_EQ(TapDist, 0.05);
  EXPECT_DOUBLE_EQ(GridSpacing, 0.2);
  EXPECT_EQ(GridLines, 4);
  EXPECT_DOUBLE_EQ(ProjectUnitsFactor, 25.4);
  EXPECT_EQ(PaperSize, 9);
  // The inch sizes are rounded to three decimals: 210 / 25.4 = 8.2677 gives 8.268, and 297 / 25.4
  // = 11.6929 gives 11.693.
  EXPECT_NEAR(PaperWidth, 8.268, 1e-9) << "A4's width, with three decimals";
  EXPECT_NEAR(PaperHeight, 11.693, 1e-9);
  EXPECT_EQ(PrintDestination, 1);
  EXPECT_FALSE(AllowSetup);
  EXPECT_EQ(PreviewShadowDepth, 3);
  EXPECT_EQ(PreviewWindowState, 2);
  EXPECT_DOUBLE_EQ(PreviewGridHoriz, 0.5);
  EXPECT_DOUBLE_EQ(PreviewGridVert, 0.7);
  EXPECT_DOUBLE_EQ(PreviewZoomFactor, 150);
  EXPECT_EQ(PreviewZoomInc, 20);
  // The shift gives 0x0000FF, the value set on the swatch above, which is pure red in TColor
  // order.
  EXPECT_EQ(PreviewGridColor, 0xFF0000 >> 16);
  EXPECT_EQ(PreviewGridPenStyle, 2);
  EXPECT_EQ(PreviewRulerType, 6);
  EXPECT_EQ(KidePreferences()->Appearance().ThemeName, themeName);
  EXPECT_EQ(KidePreferences()->Appearance().ThemeTags, QStringLiteral("LM"));
  ASSERT_EQ(PackageManager()->PackageCount(), 1) << "the added package is loaded again";
  EXPECT_EQ(PackageManager()->PackageList().front()->FileName(), PackagePath("kivoextras"));

  // And the dialog shows them as they were set.
  TPreferencesForm *again = OpenDialog();
  EXPECT_TRUE(again->UserLevelRG->button(0)->isChecked());
  EXPECT_EQ(again->LanguageCB->currentText(), QStringLiteral("francais"));
  EXPECT_TRUE(again->WasteValuesRB->isChecked());
  EXPECT_EQ(again->WasteTopE->text(), Dec(0.3));
  EXPECT_FALSE(again->ShowGridCB->isChecked());
  EXPECT_EQ(again->UnitsCB->currentText(), QStringLiteral("mm"));
  EXPECT_EQ(again->PaperSizeCB->currentText(), QStringLiteral("A4"));
  // The page size is shown with three decimals and the preview grid with one, whatever number of
  // digits was typed.
  EXPECT_EQ(again->PageWidthE->text(), QLocale().toString(8.268, 'f', 3));
  EXPECT_EQ(again->PreviewGridVertE->text(), QLocale().toString(0.7, 'f', 1));
  ASSERT_NE(again->ThemeList->currentItem(), nullptr);
  EXPECT_EQ(again->ThemeList->currentItem()->text(), themeName);
  EXPECT_TRUE(again->LightModeRB->isChecked());
  EXPECT_EQ(again->PackageList->count(), 1);
  EXPECT_EQ(again->GridColorSW->Color(), 0x563412);
}

TEST_F(PreferencesDialogTest, NumberEditsTakeDigitsAndOneSeparatorOnly) {
  TPreferencesForm *d = OpenDialog();
  d->ShowPage(QStringLiteral("Designer"));
  const QString sep = QLocale().decimalPoint();
  TKideNumberEdit *tap = d->TapDistE;
  tap->clear();
  // With a point as separator the keys are 1.2.3-x and the edit keeps 1.23: the characters are
  // refused one by one, and the digits after a refused one still go in.
  QTest::keyClicks(tap, QStringLiteral("1") + sep + QStringLiteral("2") + sep + QStringLiteral("3-x"));
  EXPECT_EQ(tap->text(), QStringLiteral("1") + sep + QStringLiteral("23")) << "a second separator, a minus and letters are dropped";
  // The waste edits take anything; a text that is no number gives 0.5 when saved.
  d->WasteLeftE->setText(QStringLiteral("abc"));
  // Empty edits are no numbers either. On OK each falls back to a value of its own: 0.01 for the
  // tap distance, 100 for the preview zoom and 0.5 for the grid.
  tap->clear();
  d->ShowPage(QStringLiteral("Printing"));
  d->PreviewZoomE->clear();
  d->PreviewGridHorizE->clear();
  ASSERT_TRUE(PressOk());
  EXPECT_DOUBLE_EQ(TapDist, 0.01);
  EXPECT_DOUBLE_EQ(WasteRect.Left, 0.5);
  EXPECT_DOUBLE_EQ(PreviewZoomFactor, 100);
  EXPECT_DOUBLE_EQ(PreviewGridHoriz, 0.5);
}

// Units and factor follow each other both ways: choosing units writes the factor, and typing a
// factor looks up the units that have it. The paper size and the page width are linked in the same
// manner.
TEST_F(PreferencesDialogTest, TypingTheFactorChoosesTheUnitsAndTypingASizeChoosesCustom) {
  AnswerNotes();
  TPreferencesForm *d = OpenDialog();
  d->ShowPage(QStringLiteral("Defaults"));
  Choose(d->UnitsCB, QStringLiteral("mm"));
  TKideNumberEdit *factor = d->UnitsFactorE;
  ASSERT_EQ(factor->text(), Dec(25.4));
  // Typing 4 over the selected 4 is an edit that leaves 25.4 as it was, so the units must stay mm:
  // the value decides, not the fact that a key was pressed.
  factor->setSelection(static_cast<int>(factor->text().size()) - 1, 1); // the last character
  QTest::keyClick(factor, Qt::Key_4);
  EXPECT_EQ(d->UnitsCB->currentText(), QStringLiteral("mm"));
  factor->setCursorPosition(2); // after the 2 of 25.4
  factor->deselect();
  // The cursor now stands between the 2 and the 5, so Backspace takes the 2 and leaves 5.4, a
  // factor of none of the named units.
  factor->setCursorPosition(1);
  QTest::keyClick(factor, Qt::Key_Backspace);
  EXPECT_EQ(factor->text(), Dec(5.4));
  EXPECT_EQ(d->UnitsCB->currentText(), QStringLiteral("User"));
  Choose(d->UnitsCB, QStringLiteral("Point"));
  EXPECT_EQ(factor->text(), QLocale().toString(72.0, 'f', 1));
  Choose(d->PaperSizeCB, QStringLiteral("Letter"));
  EXPECT_EQ(d->PageWidthE->text(), QLocale().toString(8.5, 'f', 3));
  // One typed digit is enough to make the width differ from Letter's, and the choice turns to
  // Custom.
  QTest::keyClick(d->PageWidthE, Qt::Key_1);
  EXPECT_EQ(d->PaperSizeCB->currentText(), QStringLiteral("Custom"));
}

// Each of the two notes has its cause twice here, the Defaults page shown again and a second
// language chosen, yet two notes come in all, in the order of their first causes. Opening the
// dialog anew starts the count again, which gives the third.
TEST_F(PreferencesDialogTest, NotesShowOncePerShowingOfTheDialog) {
  AnswerNotes();
  TPreferencesForm *d = OpenDialog();
  d->ShowPage(QStringLiteral("Defaults"));
  d->ShowPage(QStringLiteral("Printing"));
  d->ShowPage(QStringLiteral("Defaults"));
  d->ShowPage(QStringLiteral("Environment"));
  Choose(d->LanguageCB, QStringLiteral("deutsch"));
  Choose(d->LanguageCB, QStringLiteral("francais"));
  ASSERT_EQ(Notes.size(), 2) << Notes.join(QLatin1Char('\n')).toStdString();
  EXPECT_TRUE(Notes[0].startsWith(QStringLiteral("Changing the project or page defaults will only effect new")));
  EXPECT_TRUE(Notes[1].startsWith(QStringLiteral("The new language setting will not take effect")));
  ASSERT_TRUE(PressOk());
  OpenDialog()->ShowPage(QStringLiteral("Defaults"));
  EXPECT_EQ(Notes.size(), 3) << "a new showing shows the note again";
}

// The question comes up while the box is being clicked, so the answer must be in place before each
// click. No has to take the check mark back as well as keep the depth of 5; Yes keeps the mark and
// sets the depth to 0.
TEST_F(PreferencesDialogTest, MonochromeWithAShadowAsksAndNoLeavesBoth) {
  TPreferencesForm *d = OpenDialog();
  d->ShowPage(QStringLiteral("Printing"));
  d->ShadowDepthUD->setValue(5);
  AnswerDialog = [](QDialog *) { return static_cast<int>(QMessageBox::No); };
  Click(d->MonochromeCB);
  EXPECT_EQ(Dialogs, QStringList{QStringLiteral("PreferencesQuestion")});
  EXPECT_FALSE(d->MonochromeCB->isChecked());
  EXPECT_EQ(d->ShadowDepthUD->value(), 5);
  AnswerDialog = [](QDialog *) { return static_cast<int>(QMessageBox::Yes); };
  Click(d->MonochromeCB);
  EXPECT_TRUE(d->MonochromeCB->isChecked());
  EXPECT_EQ(d->ShadowDepthUD->value(), 0);
}

TEST_F(PreferencesDialogTest, CancelStoresNothingButAClickedUserLevelStillRebuildsThePanel) {
  TPreferencesForm *d = OpenDialog();
  // Set up once the dialog is open, so it counts just the signals that the clicks and the cancel
  // cause.
  QSignalSpy modified(Context(), &TKideContext::modified);
  Click(d->UserLevelRG->button(1));
  SetChecked(d->SnapToGridCB, false);
  d->reject();
  // The clicked level holds in the running program after the cancel, while the grid setting does
  // not. The single modified signal with true goes with this change.
  EXPECT_EQ(UserLevel, 2);
  EXPECT_TRUE(SnapToGrid);
  ASSERT_EQ(modified.count(), 1);
  EXPECT_TRUE(modified[0][0].toBool());
  // The lock names the section, which the calls on KivoSettings do not. The level is absent there:
  // it was applied for this run but not stored.
  TKivoSettingsLock lock(QStringLiteral("Environment"));
  EXPECT_FALSE(KivoSettings->ValueExists(QStringLiteral("UserLevel")));
}

TEST_F(PreferencesDialogTest, PackagesAreAddedByFileListedAndRemoved) {
  AnswerWith(PackagePath("kivoextras"), QColor());
  TPreferencesForm *d = OpenDialog();
  d->ShowPage(QStringLiteral("Packages"));
  EXPECT_EQ(d->CurrentPage(), QStringLiteral("Packages"));
  Click(d->AddPackageBtn);
  ASSERT_EQ(PackageManager()->PackageCount(), 1);
  // A plain pointer into the manager's list, good only until the package is removed further down.
  TPackageReg *package = PackageManager()->PackageList().front().get();
  EXPECT_EQ(d->PackageList->currentItem()->text(), package->Description());

  // Its components are listed in the contents dialog, opened with the package.
  QStringList rows;
  // Replaces the answer that chose the file. It copies the rows out as text while the contents
  // dialog exists, since the dialog need not outlive its answer.
  AnswerDialog = [&rows](QDialog *dialog) {
    if (auto *contents = dynamic_cast<TPackageContentsDialog *>(dialog)) {
      contents->Fill();
      for (int i = 0; i < contents->List()->count(); ++i)
        rows << contents->List()->item(i)->text();
    }
    return static_cast<int>(QDialog::Accepted);
  };
  Click(d->ComponentsBtn);
  EXPECT_FALSE(rows.isEmpty());
  // The blank after the name matters: it matches the class TKivoText alone and not a class whose
  // longer name begins the same way.
  for (const QString &row : rows)
    EXPECT_FALSE(row.startsWith(QStringLiteral("TKivoText "))) << "only the package's own components";
  Click(d->FunctionsBtn);
  // Compares the last two entries only, so dialogs recorded earlier in the test do not count.
  EXPECT_EQ(Dialogs.mid(Dialogs.size() - 2),
            (QStringList{QStringLiteral("PackageComponentsDialog"), QStringLiteral("PackageFunctionsDialog")}));

  // Removing asks first; No keeps it.
  AnswerDialog = [](QDialog *) { return static_cast<int>(QMessageBox::No); };
  Click(d->RemovePackageBtn);
  EXPECT_EQ(PackageManager()->PackageCount(), 1);
  AnswerDialog = [](QDialog *) { return static_cast<int>(QMessageBox::Yes); };
  Click(d->RemovePackageBtn);
  EXPECT_EQ(PackageManager()->PackageCount(), 0);
  EXPECT_EQ(d->PackageList->count(), 0);
  EXPECT_TRUE(d->PackagePathL->text().isEmpty());

  // Adding and removing act on the package manager at once, so cancelling does not undo them.
  // Saving then writes the list as the manager has it, which is empty.
  d->reject();
  KidePreferences()->SavePreferences();
  TKivoSettingsLock lock(QStringLiteral("Packages"));
  EXPECT_TRUE(KivoSettings->ReadSectionValues().isEmpty()) << "written anew after the changes, though cancelled";
}

// Works on a copy in a temporary folder, so the build's own package keeps its permissions. The
// copy is a valid package, and the added write rights for group and others are all that sets it
// apart from the one accepted in the other tests.
TEST_F(PreferencesDialogTest, AddRefusesAPackageOthersCanChangeAndNamesIt) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QString path = dir.filePath(QStringLiteral("extras.so"));
  ASSERT_TRUE(QFile::copy(PackagePath("kivoextras"), path));
  ASSERT_TRUE(QFile::setPermissions(path, QFile::permissions(path) | QFileDevice::WriteOther | QFileDevice::WriteGroup));
  AnswerWith(path, QColor());
  TPreferencesForm *d = OpenDialog();
  d->ShowPage(QStringLiteral("Packages"));
  Click(d->AddPackageBtn);
  EXPECT_EQ(PackageManager()->PackageCount(), 0);
  EXPECT_EQ(d->PackageList->count(), 0);
  ASSERT_EQ(Messages.size(), 1);
  EXPECT_EQ(Messages[0], QStringLiteral("The package file %1 can be written by others than its owner; it is not loaded")
                             .arg(QDir::toNativeSeparators(path)));
  d->reject();
}

// ---------------------------------------------------------------------------------------
// Settings files that cannot be read

namespace {

// The ways a settings file can fail to be read: bytes that are no settings, valid lines in too
// large a file, a folder under the file's name, and a file without any permission.
enum class TDamage { Garbage, Huge, Directory, NoPermission };

struct TDamageCase {
  const char *What;
  TDamage Damage;
  const char *Told; // a part of the one message
};

// GoogleTest finds this by its name and argument type and prints the case's description in place
// of the raw bytes of the struct.
void PrintTo(const TDamageCase &c, std::ostream *os) { *os << c.What; }

// Has no set-up of its own: the test body puts the damage in place after the fixture has started,
// and the following Restart is what meets it.
class DamagedSettingsTest : public PreferencesTest, public ::testing::WithParamInterface<TDamageCase> {
protected:
  QString IniPath() const { return ConfigDir() + QStringLiteral("/kivo/kivo.ini"); }
  void TearDown() override {
    // A failed assertion can end the test while the rights are still dropped. They are restored
    // first, as the clean-up after this needs them.
    if (FDroppedRights)
      setfsuid(0);
    QFile::setPermissions(IniPath(), QFile::ReadOwner | QFile::WriteOwner);
    PreferencesTest::TearDown();
  }
  // True while file access runs under the other user id, so that the test and TearDown undo the
  // change just when it was made.
  bool FDroppedRights = false;
};

} // namespace

TEST_P(DamagedSettingsTest, StartsWithDefaultsAndSaysSoOnce) {
  const TDamageCase &c = GetParam();
  ASSERT_TRUE(QDir().mkpath(ConfigDir() + QStringLiteral("/kivo")));
  QByteArray original;
  switch (c.Damage) {
  case TDamage::Garbage:
    // A fixed series, the same in each run: it starts with 0x8D, 0xFC. The high bit is set in
    // every byte, so no line break, bracket or equals sign can occur in these 4096 bytes.
    for (int i = 0; i < 4096; ++i)
      original += static_cast<char>((i * 7919 + 13) % 256 | 0x80);
    // The length is given because the text opens with a zero byte, at which QByteArray would
    // otherwise stop and take nothing.
    original += QByteArray("\0\xFF\n\xC3(\n[Designer\x80]\nGridColor=\xFE\n", 27);
    break;
  case TDamage::Huge: {
    // The lines are valid on purpose: if the file were read in spite of its size, ZoomIncrement
    // would be 50 and not the default checked below. One round adds 28 bytes, so the loop ends at
    // most 27 bytes past 100 MB, and the reserve covers that without a new allocation.
    const QByteArray line = "[Designer]\nZoomIncrement=50\n";
    original.reserve(100 * 1024 * 1024 + line.size());
    while (original.size() < 100 * 1024 * 1024)
      original += line;
    break;
  }
  // Makes a folder with the name of the settings file itself, so nothing is written in the block
  // below.
  case TDamage::Directory: ASSERT_TRUE(QDir().mkpath(IniPath())); break;
  case TDamage::NoPermission: original = "[Designer]\nZoomIncrement=50\n"; break;
  }
  if (c.Damage != TDamage::Directory) {
    QFile f(IniPath());
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    ASSERT_EQ(f.write(original), original.size());
  }
  if (c.Damage == TDamage::NoPermission) {
    ASSERT_TRUE(QFile::setPermissions(IniPath(), QFileDevice::Permissions()));
    // Root reads every file; the store is read as an ordinary user would read it.
    QFile::setPermissions(ConfigDir(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ExeOther);
    QFile::setPermissions(ConfigDir() + QStringLiteral("/kivo"),
                          QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ExeOther);
    // Other users were given passage through both folders above, so the other id reaches the file
    // and is stopped by the file's own permissions. setfsuid changes the id for file access only,
    // which lets the process go back to 0 afterwards. Without root no switch is needed: an owner
    // without read permission is refused as well.
    if (geteuid() == 0) {
      setfsuid(65534);
      FDroppedRights = true;
    }
  }
  // Values that are neither the defaults nor in any of the files. For the zoom step, 99 would mean
  // the start left it alone, 50 that the file was read, and 25 that the default was set.
  GridColor = 1234;
  ZoomIncrement = 99;
  Restart();
  // Only the restart runs with the lowered rights. With them restored, the later save could write
  // the file, so finding it unchanged shows that the save held back.
  if (FDroppedRights) {
    setfsuid(0);
    FDroppedRights = false;
  }
  EXPECT_TRUE(Messages.isEmpty()) << "nothing is told before the window is up";
  ShowWindow();
  // The message comes by way of the event loop after the window is shown, so the test waits for
  // it.
  QTRY_COMPARE(Messages.size(), 1);
  EXPECT_TRUE(Messages[0].contains(QString::fromLatin1(c.Told))) << Messages[0].toStdString();
  EXPECT_EQ(GridColor, 0xE0E0E0);
  EXPECT_EQ(ZoomIncrement, 25);
  EXPECT_EQ(KidePreferences()->Appearance().ThemeName, QStringLiteral("Windows10 Charcoal"));

  // Once told, saving raises nothing more, and showing the window again tells nothing again.
  KidePreferences()->SavePreferences();
  Form()->hide();
  ShowWindow();
  // Gives a second message the chance to arrive before the count is checked.
  QApplication::processEvents();
  EXPECT_EQ(Messages.size(), 1);
  if (c.Damage == TDamage::Garbage) {
    // The damaged file is kept beside the new one.
    QFile backup(IniPath() + QStringLiteral(".bak"));
    ASSERT_TRUE(backup.open(QIODevice::ReadOnly));
    EXPECT_EQ(backup.readAll(), original);
  } else if (c.Damage == TDamage::Directory) {
    EXPECT_TRUE(QFileInfo(IniPath()).isDir());
  } else {
    // Holds for the large file and the one without permission. The size can be asked for without
    // the right to read the contents.
    EXPECT_EQ(QFileInfo(IniPath()).size(), original.size()) << "a file that could not be read is left as it is";
  }
}

const TDamageCase DamageCases[] = {
    {"binary garbage", TDamage::Garbage, "damaged lines"},
    {"a 100 MB file", TDamage::Huge, "larger than 16 MB"},
    {"a directory in its place", TDamage::Directory, "it is a folder"},
    {"a file without read permission", TDamage::NoPermission, "Permission denied"},
};

// Test names may hold letters, digits and underscores only, so each description is joined into one
// word, with a capital after each gap: "a 100 MB file" becomes A100MBFile. The descriptions must
// stay different after this, as GoogleTest refuses equal names.
INSTANTIATE_TEST_SUITE_P(Table, DamagedSettingsTest, ::testing::ValuesIn(DamageCases),
                         [](const ::testing::TestParamInfo<TDamageCase> &info) {
                           std::string out;
                           bool upper = true;
                           for (const char *p = info.param.What; *p; ++p) {
                             // The cast is needed because plain char may be negative, and isalnum
                             // is undefined for negative values other than EOF.
                             if (!std::isalnum(static_cast<unsigned char>(*p))) {
                               upper = true;
                               continue;
                             }
                             out += upper ? static_cast<char>(std::toupper(static_cast<unsigned char>(*p))) : *p;
                             upper = false;
                           }
                           return out;
                         });
